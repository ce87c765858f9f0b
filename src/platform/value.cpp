#include "platform/value.h"

#include <QTimeZone>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <limits>

namespace selvano {

namespace {
std::atomic<ClockFunction> g_clock{&systemClock};

const Value& nullValue()
{
    static const Value v;
    return v;
}

// The integer part of d, truncated towards zero like the platform's intValue;
// 0 for NaN and infinities, the nearest limit beyond the range of qint64.
qint64 truncatedInteger(double d)
{
    if (!std::isfinite(d))
        return 0;
    if (d >= 9.2e18)
        return std::numeric_limits<qint64>::max();
    if (d <= -9.2e18)
        return std::numeric_limits<qint64>::min();
    return qint64(d);
}

// The container of type T the storage holds, for writing: a new empty one when
// it holds something else, a private copy when the container is shared.
template <typename T, typename Storage>
T& writableContainer(Storage& storage)
{
    auto* held = std::get_if<std::shared_ptr<T>>(&storage);
    if (!held) {
        storage = std::make_shared<T>();
        held = std::get_if<std::shared_ptr<T>>(&storage);
    } else if (held->use_count() > 1) {
        *held = std::make_shared<T>(**held);
    }
    return **held;
}
} // namespace

double systemClock()
{
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

void setClock(ClockFunction c)
{
    g_clock.store(c ? c : &systemClock);
}

ClockFunction clock()
{
    return g_clock.load();
}

Date Date::now()
{
    return fromUnixSeconds(clock()());
}

Date Date::fromDateTime(const QDateTime& dt)
{
    return fromUnixSeconds(double(dt.toMSecsSinceEpoch()) / 1000.0);
}

QDateTime Date::toDateTime() const
{
    const double ms = std::floor(unixSeconds() * 1000.0 + 0.5);
    return QDateTime::fromMSecsSinceEpoch(qint64(ms));
}

// ---- Dict -------------------------------------------------------------------

Dict::Dict(std::initializer_list<Entry> entries)
{
    for (const auto& e : entries)
        set(e.first, e.second);
}

qsizetype Dict::indexOf(const QString& key) const
{
    for (size_t i = 0; i < m_entries.size(); ++i)
        if (m_entries[i].first == key)
            return qsizetype(i);
    return -1;
}

const Value& Dict::value(const QString& key) const
{
    const qsizetype i = indexOf(key);
    return i < 0 ? nullValue() : m_entries[size_t(i)].second;
}

void Dict::set(const QString& key, Value value)
{
    const qsizetype i = indexOf(key);
    if (i < 0)
        m_entries.emplace_back(key, std::move(value));
    else
        m_entries[size_t(i)].second = std::move(value);
}

Value& Dict::ref(const QString& key)
{
    const qsizetype i = indexOf(key);
    if (i >= 0)
        return m_entries[size_t(i)].second;
    m_entries.emplace_back(key, Value());
    return m_entries.back().second;
}

bool Dict::remove(const QString& key)
{
    const qsizetype i = indexOf(key);
    if (i < 0)
        return false;
    m_entries.erase(m_entries.begin() + i);
    return true;
}

QStringList Dict::keys() const
{
    QStringList out;
    out.reserve(size());
    for (const auto& e : m_entries)
        out << e.first;
    return out;
}

bool Dict::operator==(const Dict& other) const
{
    return m_entries == other.m_entries;
}

// ---- Value ------------------------------------------------------------------

Value Value::array(Array a)
{
    return Value(Storage(std::make_shared<Array>(std::move(a))));
}

Value Value::dict(Dict d)
{
    return Value(Storage(std::make_shared<Dict>(std::move(d))));
}

bool Value::isNumber() const
{
    switch (kind()) {
    case Kind::Float: case Kind::Double: case Kind::Int32: case Kind::Int64: case Kind::Bool:
        return true;
    default:
        return false;
    }
}

double Value::leadingNumber(QStringView text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && (text[i] == u' ' || text[i] == u'\t' || text[i] == u'\n' || text[i] == u'\r'))
        ++i;
    const qsizetype start = i;
    if (i < n && (text[i] == u'+' || text[i] == u'-'))
        ++i;
    qsizetype digits = 0;
    while (i < n && text[i].isDigit() && text[i].unicode() < 0x80) {
        ++i;
        ++digits;
    }
    if (i < n && text[i] == u'.') {
        ++i;
        while (i < n && text[i].unicode() >= '0' && text[i].unicode() <= '9') {
            ++i;
            ++digits;
        }
    }
    if (digits == 0)
        return 0.0;
    qsizetype end = i;
    if (i < n && (text[i] == u'e' || text[i] == u'E')) {
        qsizetype j = i + 1;
        if (j < n && (text[j] == u'+' || text[j] == u'-'))
            ++j;
        qsizetype expDigits = 0;
        while (j < n && text[j].unicode() >= '0' && text[j].unicode() <= '9') {
            ++j;
            ++expDigits;
        }
        if (expDigits > 0)
            end = j;
    }
    bool ok = false;
    const double v = text.mid(start, end - start).toString().toDouble(&ok);
    return ok ? v : 0.0;
}

qint64 Value::leadingInteger(QStringView text)
{
    return truncatedInteger(leadingNumber(text));
}

QString Value::toString() const
{
    if (const auto* s = std::get_if<QString>(&m_v))
        return *s;
    return {};
}

double Value::toDouble() const
{
    switch (kind()) {
    case Kind::Float: return double(std::get<float>(m_v));
    case Kind::Double: return std::get<double>(m_v);
    case Kind::Int32: return double(std::get<qint32>(m_v));
    case Kind::Int64: return double(std::get<qint64>(m_v));
    case Kind::Bool: return std::get<bool>(m_v) ? 1.0 : 0.0;
    case Kind::String: return leadingNumber(std::get<QString>(m_v));
    default: return 0.0;
    }
}

float Value::toFloat() const
{
    if (const auto* f = std::get_if<float>(&m_v))
        return *f;
    return float(toDouble());
}

qint64 Value::toInt64() const
{
    switch (kind()) {
    case Kind::Int32: return std::get<qint32>(m_v);
    case Kind::Int64: return std::get<qint64>(m_v);
    case Kind::Bool: return std::get<bool>(m_v) ? 1 : 0;
    case Kind::String: return leadingInteger(std::get<QString>(m_v));
    case Kind::Float:
    case Kind::Double: return truncatedInteger(toDouble());
    default: return 0;
    }
}

qint32 Value::toInt() const
{
    const qint64 v = toInt64();
    if (v > std::numeric_limits<qint32>::max())
        return std::numeric_limits<qint32>::max();
    if (v < std::numeric_limits<qint32>::min())
        return std::numeric_limits<qint32>::min();
    return qint32(v);
}

bool Value::toBool() const
{
    switch (kind()) {
    case Kind::Bool: return std::get<bool>(m_v);
    case Kind::Float: return std::get<float>(m_v) != 0.0f;
    case Kind::Double: return std::get<double>(m_v) != 0.0;
    case Kind::Int32: return std::get<qint32>(m_v) != 0;
    case Kind::Int64: return std::get<qint64>(m_v) != 0;
    default: return false;
    }
}

std::optional<Date> Value::toDate() const
{
    if (const auto* d = std::get_if<Date>(&m_v))
        return *d;
    return std::nullopt;
}

QString Value::imageName() const
{
    if (const auto* i = std::get_if<ImageName>(&m_v))
        return i->name;
    return {};
}

QByteArray Value::toData() const
{
    if (const auto* d = std::get_if<QByteArray>(&m_v))
        return *d;
    return {};
}

quint64 Value::uidIndex() const
{
    if (const auto* u = std::get_if<Uid>(&m_v))
        return u->index;
    return 0;
}

const Array& Value::toArray() const
{
    static const Array empty;
    if (const auto* a = std::get_if<std::shared_ptr<Array>>(&m_v))
        return **a;
    return empty;
}

const Dict& Value::toDict() const
{
    static const Dict empty;
    if (const auto* d = std::get_if<std::shared_ptr<Dict>>(&m_v))
        return **d;
    return empty;
}

Array& Value::mutableArray()
{
    return writableContainer<Array>(m_v);
}

Dict& Value::mutableDict()
{
    return writableContainer<Dict>(m_v);
}

QString Value::displayText() const
{
    switch (kind()) {
    case Kind::String: return std::get<QString>(m_v);
    case Kind::Float: return QString::number(double(std::get<float>(m_v)), 'g', 9);
    case Kind::Double: return QString::number(std::get<double>(m_v), 'g', 17);
    case Kind::Int32: return QString::number(std::get<qint32>(m_v));
    case Kind::Int64: return QString::number(std::get<qint64>(m_v));
    case Kind::Bool: return std::get<bool>(m_v) ? QStringLiteral("1") : QStringLiteral("0");
    default: return {};
    }
}

bool Value::operator==(const Value& other) const
{
    if (kind() != other.kind())
        return false;
    switch (kind()) {
    case Kind::Array: return toArray() == other.toArray();
    case Kind::Dict: return toDict() == other.toDict();
    case Kind::Float: {
        // Compare the bits so that -0 and +0 (and NaNs) are told apart.
        const float a = std::get<float>(m_v), b = std::get<float>(other.m_v);
        return std::memcmp(&a, &b, sizeof a) == 0;
    }
    case Kind::Double: {
        const double a = std::get<double>(m_v), b = std::get<double>(other.m_v);
        return std::memcmp(&a, &b, sizeof a) == 0;
    }
    default: return m_v == other.m_v;
    }
}

QString kindName(Value::Kind kind)
{
    static const char* names[] = {"null", "text", "float", "double", "int32", "int64", "bool",
                                  "date", "image", "data", "array", "dictionary", "uid"};
    return QString::fromLatin1(names[int(kind)]);
}

QString debugString(const Value& v)
{
    switch (v.kind()) {
    case Value::Kind::Null: return QStringLiteral("null");
    case Value::Kind::String: return QLatin1Char('"') + v.toString() + QLatin1Char('"');
    case Value::Kind::Date: return QStringLiteral("date(%1)").arg(v.toDate()->seconds, 0, 'g', 17);
    case Value::Kind::Image: return QStringLiteral("image(%1)").arg(v.imageName());
    case Value::Kind::Data: return QStringLiteral("data(%1 bytes)").arg(v.toData().size());
    case Value::Kind::Uid: return QStringLiteral("uid(%1)").arg(v.uidIndex());
    case Value::Kind::Array: {
        QStringList parts;
        for (const auto& e : v.toArray())
            parts << debugString(e);
        return QLatin1Char('[') + parts.join(QStringLiteral(", ")) + QLatin1Char(']');
    }
    case Value::Kind::Dict: {
        QStringList parts;
        for (const auto& [k, e] : v.toDict())
            parts << k + QStringLiteral(": ") + debugString(e);
        return QLatin1Char('{') + parts.join(QStringLiteral(", ")) + QLatin1Char('}');
    }
    default: return kindName(v.kind()) + QLatin1Char('(') + v.displayText() + QLatin1Char(')');
    }
}

} // namespace selvano
