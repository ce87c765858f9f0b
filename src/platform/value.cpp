#include "platform/value.h"

#include <QTimeZone>

#include <algorithm>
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

const QString& nullText()
{
    static const QString t;
    return t;
}

const QString& emptyText()
{
    static const QString t = QStringLiteral("");
    return t;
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

// ---- DictLayout ---------------------------------------------------------------

DictLayout::DictLayout(const QStringList& keys) : DictLayout(keys, std::vector<Value>{})
{
}

DictLayout::DictLayout(const QStringList& keys, std::vector<Value> defaults) : m_keys(keys), m_defaults(std::move(defaults))
{
    Q_ASSERT(m_defaults.empty() || m_defaults.size() == size_t(keys.size()));
    Q_ASSERT(keys.size() < Dict::Data::kDefault);
    size_t cells = 8;
    while (cells < size_t(keys.size()) * 2)
        cells *= 2;
    m_table.assign(cells, -1);
    for (qsizetype slot = 0; slot < keys.size(); ++slot) {
        if (indexOf(keys[slot]) >= 0)
            continue; // a key named twice keeps its first place
        size_t i = hash(keys[slot]) & (cells - 1);
        while (m_table[i] >= 0)
            i = (i + 1) & (cells - 1);
        m_table[i] = qint32(slot);
    }
}

// ---- Dict ---------------------------------------------------------------------

Dict::Dict(const DictLayout* layout)
{
    if (!layout)
        return;
    d = new Data;
    d->layout = layout;
    d->where.assign(size_t(layout->size()), Data::kAbsent);
}

Dict::Dict(std::initializer_list<Entry> entries)
{
    for (const auto& e : entries)
        set(e.first, e.second);
}

Dict& Dict::operator=(const Dict& other) noexcept
{
    if (other.d != d) {
        Dict copy(other);
        std::swap(d, copy.d);
    }
    return *this;
}

Dict& Dict::operator=(Dict&& other) noexcept
{
    if (this != &other) {
        Dict gone(std::move(*this));
        d = std::exchange(other.d, nullptr);
    }
    return *this;
}

void Dict::destroy(Data* data) noexcept
{
    delete data;
}

Dict::Data* Dict::detach()
{
    if (!d) {
        d = new Data;
    } else if (d->ref.load(std::memory_order_acquire) > 1) {
        Data* copy = new Data;
        copy->layout = d->layout;
        copy->ordered = d->ordered;
        copy->present = d->present;
        copy->lastSlot = d->lastSlot;
        copy->where = d->where;
        copy->own = d->own;
        copy->order = d->order;
        copy->entries = d->entries;
        Dict gone;
        gone.d = d;
        d = copy;
    }
    if (d->layout)
        d->layout->noteChange();
    return d;
}

void Dict::compactOwn(Data& data)
{
    // Values of removed slots leave their places behind; now and then they are given back.
    if (data.own.size() < 2 * data.where.size() + 8)
        return;
    std::vector<Value> kept;
    kept.reserve(size_t(data.present));
    for (quint16& w : data.where) {
        if (w == Data::kAbsent || w == Data::kDefault)
            continue;
        kept.push_back(std::move(data.own[w]));
        w = quint16(kept.size() - 1);
    }
    data.own.swap(kept);
}

Value& Dict::held(Data& data, qsizetype slot)
{
    quint16& w = data.where[size_t(slot)];
    if (w == Data::kDefault) {
        compactOwn(data);
        // About to change: the slot gets a value of its own. A record's values are set one
        // by one (an entry made by an import, say, gets twenty): room for a few more at a
        // time, not twice as much.
        if (data.own.size() == data.own.capacity())
            data.own.reserve(data.own.size() + 8);
        w = quint16(data.own.size());
        data.own.push_back(*data.layout->defaultAt(slot));
    }
    return data.own[w];
}

const Value* Dict::find(const QString& key) const
{
    if (!d)
        return nullptr;
    if (d->layout) {
        const qsizetype slot = d->layout->indexOf(key);
        if (slot >= 0 && d->hasSlot(size_t(slot)))
            return &d->slotValue(size_t(slot));
    }
    for (const Entry& e : d->entries)
        if (e.first == key)
            return &e.second;
    return nullptr;
}

const Value& Dict::value(const QString& key) const
{
    const Value* v = find(key);
    return v ? *v : nullValue();
}

// Gives a layout dictionary its explicit order, from the present slots in slot order.
void Dict::makeOrdered(Data& data)
{
    if (data.ordered)
        return;
    data.order.clear();
    data.order.reserve(size_t(data.present) + 1);
    for (size_t i = 0; i < data.where.size(); ++i)
        if (data.hasSlot(i))
            data.order.push_back(quint32(i));
    data.ordered = true;
}

bool Dict::appendSlot(qsizetype slot, const Value& value)
{
    return appendSlotValue(slot, value);
}

bool Dict::appendSlot(qsizetype slot, Value&& value)
{
    return appendSlotValue(slot, std::move(value));
}

void Dict::appendDefaultSlot(qsizetype slot, const Value& value)
{
    Data* data = d;
    // A dictionary being read, in slot order so far, without pairs: what appendSlot() would do.
    if (data && data->ref.load(std::memory_order_relaxed) == 1 && !data->ordered && slot > data->lastSlot &&
        data->entries.empty() && !data->hasSlot(size_t(slot))) {
        data->lastSlot = slot;
        data->where[size_t(slot)] = Data::kDefault;
        ++data->present;
        return;
    }
    appendSlot(slot, value);
}

template <typename V>
bool Dict::appendSlotValue(qsizetype slot, V&& value)
{
    Data* data = detach();
    const size_t n = data->where.size();
    if (data->hasSlot(size_t(slot))) {
        // Read twice: the second one is kept as a pair, after the first.
        data->entries.emplace_back(data->layout->keyAt(slot), std::forward<V>(value));
        makeOrdered(*data);
        data->order.push_back(quint32(n + data->entries.size() - 1));
        return false;
    }
    if (!data->entries.empty()) {
        // A key removed from its slot may live on among the pairs: it stays the first one.
        const QString& key = data->layout->keyAt(slot);
        for (const Entry& e : data->entries) {
            if (e.first == key) {
                data->entries.emplace_back(key, std::forward<V>(value));
                makeOrdered(*data);
                data->order.push_back(quint32(n + data->entries.size() - 1));
                return false;
            }
        }
    }
    if (data->ordered || slot <= data->lastSlot) {
        makeOrdered(*data);
        data->order.push_back(quint32(slot));
    } else {
        // After every key put in so far: the slot order is still the order.
        data->lastSlot = slot;
    }
    const Value* shared = data->layout->defaultAt(slot);
    const bool isDefault = shared && shared->identical(value);
    if (isDefault) {
        data->where[size_t(slot)] = Data::kDefault;
    } else {
        compactOwn(*data);
        data->where[size_t(slot)] = quint16(data->own.size());
        data->own.push_back(std::forward<V>(value));
    }
    ++data->present;
    return isDefault;
}

void Dict::append(const QString& key, Value value)
{
    if (d && d->layout) {
        const qsizetype slot = d->layout->indexOf(key);
        if (slot >= 0) {
            appendSlot(slot, std::move(value));
            return;
        }
    }
    Data* data = detach();
    data->entries.emplace_back(key, std::move(value));
    if (data->layout) {
        makeOrdered(*data);
        data->order.push_back(quint32(data->where.size() + data->entries.size() - 1));
    }
}

Value& Dict::ref(const QString& key)
{
    Data* data = detach();
    const qsizetype slot = data->layout ? data->layout->indexOf(key) : -1;
    if (slot >= 0 && data->hasSlot(size_t(slot)))
        return held(*data, slot);
    for (Entry& e : data->entries)
        if (e.first == key)
            return e.second;
    append(key, Value());
    if (slot >= 0 && data->hasSlot(size_t(slot)))
        return held(*data, slot);
    return data->entries.back().second;
}

void Dict::set(const QString& key, Value value)
{
    ref(key) = std::move(value);
}

bool Dict::remove(const QString& key)
{
    if (!find(key))
        return false;
    Data* data = detach();
    if (data->layout) {
        const qsizetype slot = data->layout->indexOf(key);
        if (slot >= 0 && data->hasSlot(size_t(slot))) {
            quint16& w = data->where[size_t(slot)];
            if (w != Data::kDefault)
                data->own[w] = Value(); // its place stays unused
            w = Data::kAbsent;
            --data->present;
            if (data->ordered)
                data->order.erase(std::find(data->order.begin(), data->order.end(), quint32(slot)));
            return true;
        }
    }
    const auto it = std::find_if(data->entries.begin(), data->entries.end(), [&](const Entry& e) { return e.first == key; });
    const size_t index = size_t(it - data->entries.begin());
    data->entries.erase(it);
    if (data->layout) {
        const quint32 gone = quint32(data->where.size() + index);
        data->order.erase(std::find(data->order.begin(), data->order.end(), gone));
        for (quint32& o : data->order)
            if (o > gone)
                --o;
    }
    return true;
}

void Dict::squeeze()
{
    if (!d || d->ref.load(std::memory_order_acquire) > 1)
        return;
    d->own.shrink_to_fit();
    d->order.shrink_to_fit();
    d->entries.shrink_to_fit();
}

qsizetype Dict::size() const
{
    if (!d)
        return 0;
    return d->present + qsizetype(d->entries.size());
}

QStringList Dict::keys() const
{
    QStringList out;
    out.reserve(size());
    for (const auto& e : *this)
        out << e.first;
    return out;
}

void Dict::reserve(qsizetype n)
{
    if (!d || !d->layout)
        detach()->entries.reserve(size_t(n));
}

void Dict::clear()
{
    if (const DictLayout* l = layout())
        l->noteChange();
    *this = Dict(layout());
}

bool Dict::operator==(const Dict& other) const
{
    if (d == other.d)
        return true;
    if (size() != other.size())
        return false;
    auto a = begin(), b = other.begin();
    for (const auto ae = end(); a != ae; ++a, ++b) {
        const EntryRef x = *a, y = *b;
        if (x.first != y.first || x.second != y.second)
            return false;
    }
    return true;
}

// ---- Value --------------------------------------------------------------------

Value Value::string(const QString& s)
{
    Value v;
    v.m_kind = quint8(Kind::String);
    if (s.isEmpty())
        v.m_flags = s.isNull() ? kNullText : 0; // the empty texts need no box
    else
        v.m_u.box = new TextBox(s);
    return v;
}

Value Value::float32(float f)
{
    Value v;
    v.m_kind = quint8(Kind::Float);
    v.m_u.f = f;
    return v;
}

Value Value::real(double d)
{
    Value v;
    v.m_kind = quint8(Kind::Double);
    v.m_u.d = d;
    return v;
}

Value Value::int32(qint32 i)
{
    Value v;
    v.m_kind = quint8(Kind::Int32);
    v.m_u.i = i;
    return v;
}

Value Value::int64(qint64 i)
{
    Value v;
    v.m_kind = quint8(Kind::Int64);
    v.m_u.l = i;
    return v;
}

Value Value::boolean(bool b)
{
    Value v;
    v.m_kind = quint8(Kind::Bool);
    v.m_u.b = b;
    return v;
}

Value Value::date(Date d)
{
    Value v;
    v.m_kind = quint8(Kind::Date);
    v.m_u.d = d.seconds;
    return v;
}

Value Value::image(const QString& name)
{
    Value v;
    v.m_kind = quint8(Kind::Image);
    v.m_u.box = new TextBox(name);
    return v;
}

Value Value::data(const QByteArray& d)
{
    Value v;
    v.m_kind = quint8(Kind::Data);
    v.m_u.box = new DataBox(d);
    return v;
}

Value Value::array(Array a)
{
    Value v;
    v.m_kind = quint8(Kind::Array);
    v.m_u.box = new ArrayBox(std::move(a));
    return v;
}

Value Value::dict(Dict d)
{
    Value v;
    v.m_kind = quint8(Kind::Dict);
    new (&v.m_u.bits) Dict(std::move(d));
    return v;
}

Value Value::uid(quint64 index)
{
    Value v;
    v.m_kind = quint8(Kind::Uid);
    v.m_u.bits = index;
    return v;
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

const QString* Value::stringIf() const
{
    if (kind() != Kind::String)
        return nullptr;
    if (m_u.box)
        return &box<TextBox>()->value;
    return (m_flags & kNullText) ? &nullText() : &emptyText();
}

QString Value::toString() const
{
    if (const QString* s = stringIf())
        return *s;
    return {};
}

double Value::toDouble() const
{
    switch (kind()) {
    case Kind::Float: return double(m_u.f);
    case Kind::Double: return m_u.d;
    case Kind::Int32: return double(m_u.i);
    case Kind::Int64: return double(m_u.l);
    case Kind::Bool: return m_u.b ? 1.0 : 0.0;
    case Kind::String: return leadingNumber(*stringIf());
    default: return 0.0;
    }
}

float Value::toFloat() const
{
    if (kind() == Kind::Float)
        return m_u.f;
    return float(toDouble());
}

qint64 Value::toInt64() const
{
    switch (kind()) {
    case Kind::Int32: return m_u.i;
    case Kind::Int64: return m_u.l;
    case Kind::Bool: return m_u.b ? 1 : 0;
    case Kind::String: return leadingInteger(*stringIf());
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
    case Kind::Bool: return m_u.b;
    case Kind::Float: return m_u.f != 0.0f;
    case Kind::Double: return m_u.d != 0.0;
    case Kind::Int32: return m_u.i != 0;
    case Kind::Int64: return m_u.l != 0;
    default: return false;
    }
}

std::optional<Date> Value::toDate() const
{
    if (kind() == Kind::Date)
        return Date{m_u.d};
    return std::nullopt;
}

QString Value::imageName() const
{
    if (kind() == Kind::Image)
        return box<TextBox>()->value;
    return {};
}

QByteArray Value::toData() const
{
    if (kind() == Kind::Data)
        return box<DataBox>()->value;
    return {};
}

quint64 Value::uidIndex() const
{
    return kind() == Kind::Uid ? m_u.bits : 0;
}

const Array& Value::toArray() const
{
    static const Array empty;
    return kind() == Kind::Array ? box<ArrayBox>()->value : empty;
}

const Dict& Value::toDict() const
{
    static const Dict empty;
    return kind() == Kind::Dict ? dictSlot() : empty;
}

Array& Value::mutableArray()
{
    if (kind() != Kind::Array) {
        *this = array(Array());
    } else if (m_u.box->ref.load(std::memory_order_acquire) > 1) {
        // Shared: this value gets its own copy before it changes.
        *this = array(box<ArrayBox>()->value);
    }
    return box<ArrayBox>()->value;
}

Dict& Value::mutableDict()
{
    // The dictionary copies its pairs itself when it is shared and changed.
    if (kind() != Kind::Dict)
        *this = dict(Dict());
    return dictSlot();
}

QString Value::displayText() const
{
    switch (kind()) {
    case Kind::String: return *stringIf();
    case Kind::Float: return QString::number(double(m_u.f), 'g', 9);
    case Kind::Double: return QString::number(m_u.d, 'g', 17);
    case Kind::Int32: return QString::number(m_u.i);
    case Kind::Int64: return QString::number(m_u.l);
    case Kind::Bool: return m_u.b ? QStringLiteral("1") : QStringLiteral("0");
    default: return {};
    }
}

bool Value::operator==(const Value& other) const
{
    if (kind() != other.kind())
        return false;
    switch (kind()) {
    case Kind::Null: return true;
    case Kind::String: return *stringIf() == *other.stringIf();
    case Kind::Image: return imageName() == other.imageName();
    case Kind::Data: return m_u.box == other.m_u.box || toData() == other.toData();
    case Kind::Array: return m_u.box == other.m_u.box || toArray() == other.toArray();
    case Kind::Dict: return toDict() == other.toDict();
    // Compare the bits so that -0 and +0 (and NaNs) are told apart.
    case Kind::Float: return std::memcmp(&m_u.f, &other.m_u.f, sizeof m_u.f) == 0;
    case Kind::Double: return std::memcmp(&m_u.d, &other.m_u.d, sizeof m_u.d) == 0;
    case Kind::Date: return m_u.d == other.m_u.d;
    case Kind::Int32: return m_u.i == other.m_u.i;
    case Kind::Int64: return m_u.l == other.m_u.l;
    case Kind::Bool: return m_u.b == other.m_u.b;
    case Kind::Uid: return m_u.bits == other.m_u.bits;
    }
    return false;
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
