#include "platform/valuetransformer.h"

#include <QLocale>

#include <charconv>
#include <cmath>
#include <limits>

namespace selvano {

namespace {

QString shortestFloat(float f)
{
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, f);
    return res.ec == std::errc() ? QString::fromLatin1(buf, int(res.ptr - buf)) : QString();
}

// The digits of a number's text without its leading and trailing zeros.
int significantDigits(const QString& text)
{
    QString digits;
    for (const QChar c : text) {
        if (c == QLatin1Char('e') || c == QLatin1Char('E'))
            break;
        if (c.isDigit())
            digits += c;
    }
    qsizetype first = 0, last = digits.size();
    while (first < last && digits[first] == QLatin1Char('0'))
        ++first;
    while (last > first && digits[last - 1] == QLatin1Char('0'))
        --last;
    return int(last - first);
}

QString shortestDouble(double d)
{
    const QString text = QString::number(d, 'g', QLocale::FloatingPointShortest);
    // A rate that came from a single-precision field reads as that field's number ("19.6", not
    // 19.600000381469727); a double whose own text needs no more digits than a float's is that text
    // (1234567.25 is not the float text "1234567.2").
    if (double(float(d)) == d && significantDigits(text) > std::numeric_limits<float>::max_digits10)
        return shortestFloat(float(d));
    return text;
}

} // namespace

QString percentStringFromNumber(const Value& n)
{
    QString text;
    switch (n.kind()) {
    case Value::Kind::Float:
        if (!std::isfinite(n.toFloat()))
            return {};
        text = shortestFloat(n.toFloat());
        break;
    case Value::Kind::Double:
    case Value::Kind::String:
        if (!std::isfinite(n.toDouble()))
            return {};
        text = shortestDouble(n.toDouble());
        break;
    case Value::Kind::Int32:
    case Value::Kind::Int64:
    case Value::Kind::Bool:
        text = n.displayText();
        break;
    default:
        return {};
    }
    return text + QStringLiteral(" %");
}

} // namespace selvano
