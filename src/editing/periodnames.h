#pragma once
// The accounting periods a tab can stand for. A tab's `title` is one of these
// German names (as the VAT hand-over expects them, whatever the interface
// language) or any other text the user kept; only the seventeen have a code.
#include <QString>
#include <QStringList>

namespace selvano {

// "Jahr", the four quarters "1. Kalendervierteljahr" .. "4. Kalendervierteljahr",
// then the months "Januar" .. "Dezember".
const QStringList& periodNames();

// The VAT period code of a tab title: "19" for the year, "41" to "44" for the
// quarters, "01" to "12" for the months; empty for any other title.
QString periodCode(const QString& title);

// The years the year popup offers: from two years after the current one down to 2000.
QStringList yearChoices(int currentYear);

} // namespace selvano
