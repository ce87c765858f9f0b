/*
 * Looks settings up and converts them to the type asked for. The typed getters all go through
 * value(), which holds the mutex for the lookup only and returns its own Value, so the conversions
 * run without the lock. A stored value wins over the registered default.
 */
#include "platform/settingsvalues.h"

#include <QLocale>
#include <QMutexLocker>

namespace selvano {

namespace {

// Text of a number the way the platform prints it: integers plainly, reals in
// their shortest exact form ("0.1", "20").
QString numberText(const Value& v)
{
    switch (v.kind()) {
    case Value::Kind::Int32:
    case Value::Kind::Int64:
        return QString::number(v.toInt64());
    case Value::Kind::Bool:
        return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case Value::Kind::Float:
    case Value::Kind::Double:
        return QString::number(v.toDouble(), 'g', QLocale::FloatingPointShortest);
    default:
        return {};
    }
}

} // namespace

Value SettingsValues::value(const QString& key) const
{
    QMutexLocker lock(&m_mutex);
    if (const auto it = m_values.constFind(key); it != m_values.cend())
        return *it;
    return m_defaults.value(key);
}

bool SettingsValues::contains(const QString& key) const
{
    // A key in neither map gives a default-constructed Value, which has to read as null for this
    // to work.
    return !value(key).isNull();
}

bool SettingsValues::boolValue(const QString& key) const
{
    const Value v = value(key);
    if (!v.isString())
        return v.toBool();
    const QString text = v.toString().trimmed();
    // Only the first character after trimming decides here: " yes" is true at once, while "1" goes
    // on to the number. The test for empty text must come first, as front() needs a character.
    if (!text.isEmpty() && QStringLiteral("YyTt").contains(text.front()))
        return true;
    return Value::leadingNumber(text) != 0.0;
}

qint64 SettingsValues::integerValue(const QString& key) const
{
    return value(key).toInt64();
}

double SettingsValues::doubleValue(const QString& key) const
{
    return value(key).toDouble();
}

float SettingsValues::floatValue(const QString& key) const
{
    return value(key).toFloat();
}

QString SettingsValues::stringValue(const QString& key) const
{
    const Value v = value(key);
    return v.isString() ? v.toString() : numberText(v);
}

} // namespace selvano
