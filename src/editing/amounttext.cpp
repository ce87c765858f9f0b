/*
 * Turns typed amounts into single-precision numbers and such numbers back into text, exact for the
 * field and rounded for display. The functions keep no state and take the locale from their
 * caller.
 */
#include "editing/amounttext.h"

#include <charconv>
#include <cmath>

namespace selvano {

std::optional<float> parseAmountText(const QString& text, const QLocale& locale)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    bool ok = false;
    double d = locale.toDouble(t, &ok);
    if (!ok)
        d = QLocale::c().toDouble(t, &ok);
    // A typed "-0" passes, since negative zero is not below 0.0; the next test makes it a plain 0.
    if (!ok || !std::isfinite(d) || d < 0.0 || d >= kMaxAmount)
        return std::nullopt;
    if (d == 0.0)
        return 0.0f; // never a negative zero
    return float(d);
}

QString amountFieldText(float amount, const QLocale& locale)
{
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, amount, std::chars_format::fixed);
    if (res.ec != std::errc())
        return {};
    QString s = QString::fromLatin1(buf, int(res.ptr - buf));
    qsizetype dot = s.indexOf(QLatin1Char('.'));
    if (dot < 0) {
        dot = s.size();
        s += QLatin1Char('.');
    }
    // "12." gains two zeros and "12.5" one.
    while (s.size() - dot - 1 < 2)
        s += QLatin1Char('0');
    return s.left(dot) + locale.decimalPoint() + s.mid(dot + 1);
}

QString amountDisplayText(float amount, const QLocale& locale)
{
    QLocale plain = locale;
    plain.setNumberOptions(plain.numberOptions() | QLocale::OmitGroupSeparator);
    const double rounded = std::round(double(amount) * 100.0) / 100.0;
    // An amount of -0.001 rounds to negative zero, which would otherwise show a minus sign.
    return plain.toString(rounded == 0.0 ? 0.0 : rounded, 'f', 2);
}

} // namespace selvano
