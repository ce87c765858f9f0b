#pragma once
// How the export writers read an entry's values. An absent key reads as empty
// text, 0 or no date; a date or amount that is not a finite number (a damaged
// archive) reads as no date or 0, never as "nan" in a file.
#include "model/record.h"

#include <QDate>
#include <QDateTime>
#include <QString>

namespace selvano {

// The entry's `date` in local time; invalid when it has none.
QDateTime entryDateTime(const Record& entry);
QDate entryDate(const Record& entry);

// A single-precision amount of an entry as written; 0 when not finite.
float finiteAmount(float amount);

// The amount rounded to whole cents the way every report and list rounds
// (half to even on its shortest decimal form), as the nearest double, so a
// formatter that rounds otherwise prints the same cents.
double roundedToCents(double amount);

} // namespace selvano

namespace selvano {

// The code points of a text, in order; an unpaired surrogate is passed as itself.
template <class F>
void forEachCodePoint(QStringView text, F&& f)
{
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = text[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(text[i + 1].unicode())) {
            f(QChar::surrogateToUcs4(c, text[i + 1].unicode()));
            ++i;
        } else {
            f(char32_t(c));
        }
    }
}

} // namespace selvano
