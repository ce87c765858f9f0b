#pragma once
// The MoneyMoney hand-over file: a property list (XML or binary) whose root is
// a dictionary holding the account transactions under "items". Reading checks
// the whole file before anything is made of it; the first fault is named by
// file and transaction in a sentence for the user.
#include "model/record.h"
#include "platform/result.h"
#include "platform/value.h"

#include <QString>

namespace selvano {

class Localizer;

// The transactions of the file, each a dictionary that passed the checks:
// "amount" a finite number below 1e9 in size, "bookingDate" a date,
// "valueDate" a date when present, "name", "purpose", "category" and
// "comment" texts when present.
Result<Array> readMoneyMoneyFile(const QString& path, const Localizer* localizer);

// Fills a new entry from a checked transaction: an expense (kind 1) of the
// positive amount for money going out, an income (kind 2) otherwise, no VAT,
// the title "name | purpose", the category as "group" (removed when the
// transaction has none), the comment when it has one, the empty account, the
// booking date and the transaction in "misc6".
void fillMoneyMoneyEntry(Record& entry, const Dict& transaction);

} // namespace selvano
