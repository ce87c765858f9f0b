#pragma once
// Small helpers the readers of the hand-over files (Bill, MoneyMoney) share.
#include "platform/value.h"

#include <QString>

namespace selvano {

class Localizer;

// The text of a key through the localizer (the key itself without one).
QString importText(const Localizer* localizer, const char* key);

// A number (not a flag) that is finite and below 1e9 in size: an amount the
// program can book.
bool isUsableAmount(const Value& value);

} // namespace selvano
