#pragma once
// The texts and modal alerts of the application delegate's features (start-up,
// database file, clients): a text looked up in the user's language, and an alert
// run on the services.
#include "platform/alerts.h"
#include "platform/services.h"

#include <QString>
#include <QStringList>

namespace selvano::delegatealerts {

// The text for `key` in the user's language; the key itself without a localizer.
QString loc(const Services& services, const QString& key);

// A modal alert; `cancelButton` as Alert::cancelButton
// (-1: none of several buttons changes nothing). Answers the button chosen.
int alert(const Services& services, Alert::Style style, const QString& title, const QString& message,
          const QStringList& buttons, int cancelButton = -1);

} // namespace selvano::delegatealerts
