#include "platform/valuetransformer.h"

#include <QLocale>

#include <charconv>
#include <cmath>

namespace selvano {

namespace {

QString shortestFloat(float f)
{
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, f);
    return res.ec == std::errc() ? QString::fromLatin1(buf, int(res.ptr - buf)) : QString();
}

QString shortestDouble(double d)
{
    // A rate that came from a single-precision field reads as that number ("19.6", not 19.600000381...).
    if (double(float(d)) == d)
        return shortestFloat(float(d));
    return QString::number(d, 'g', QLocale::FloatingPointShortest);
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
