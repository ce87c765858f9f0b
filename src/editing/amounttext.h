#pragma once
// Amounts as the user types and reads them in an amount field: in the user's
// locale ("12,50" in German, "12.50" in English), positive, held as a
// single-precision number.
#include <QLocale>
#include <QString>

#include <optional>

namespace selvano {

// The largest amount a field takes, exclusive: amounts are single-precision
// numbers, and beyond this their VAT steps and the sums of a database lose
// whole units (and from about 3.4e36 overflow).
inline constexpr double kMaxAmount = 1e9;

// The amount a typed text names, or nothing when the text is not a
// non-negative finite number below kMaxAmount. The text is read in the locale first (grouping
// allowed where the locale puts it), then with "." as decimal point, so
// "12.50" is understood in a German locale too. Blanks around it are ignored.
// An empty text names no amount either; callers tell "empty" apart themselves.
std::optional<float> parseAmountText(const QString& text, const QLocale& locale);

// The text an amount field shows for a number: the shortest decimal that reads
// back as the same single-precision number, with at least two fraction digits
// and the locale's decimal point, without grouping ("12,50", "59,500004").
QString amountFieldText(float amount, const QLocale& locale);

// The text the entry window's amount field shows for a number: two fraction
// digits, rounded, the locale's decimal point, without grouping ("39,98").
// The entry keeps the number itself: only what is shown is rounded.
QString amountDisplayText(float amount, const QLocale& locale);

} // namespace selvano
