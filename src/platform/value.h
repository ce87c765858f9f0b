#pragma once
// Dynamic values: what a record's properties dictionary, a property list, the
// settings store and the keyed archive hold. Copying a Value is cheap (arrays
// and dictionaries are shared until one side changes them).
#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

namespace selvano {

// A point in time, kept as the seconds since 2001-01-01 00:00:00 UTC that the
// archive stores, so that it survives a round trip bit for bit.
struct Date {
    double seconds = 0.0;

    static constexpr qint64 kReferenceUnixSeconds = 978307200; // 2001-01-01T00:00:00Z

    static Date now();
    static Date fromDateTime(const QDateTime& dt);
    static Date fromUnixSeconds(double unixSeconds) { return Date{unixSeconds - double(kReferenceUnixSeconds)}; }
    QDateTime toDateTime() const;
    double unixSeconds() const { return seconds + double(kReferenceUnixSeconds); }

    friend bool operator==(const Date& a, const Date& b) = default;
};

// The clock that Date::now() reads. Tests set their own.
using ClockFunction = double (*)(); // unix seconds
void setClock(ClockFunction clock);
ClockFunction clock();
double systemClock();

class Value;
class Dict;
using Array = QList<Value>;

struct ImageName {
    QString name;
    friend bool operator==(const ImageName&, const ImageName&) = default;
};

struct Uid {
    quint64 index = 0;
    friend bool operator==(const Uid&, const Uid&) = default;
};

class Value {
public:
    enum class Kind { Null, String, Float, Double, Int32, Int64, Bool, Date, Image, Data, Array, Dict, Uid };

    Value() = default;

    static Value string(const QString& s) { return Value(Storage(s)); }
    static Value float32(float f) { return Value(Storage(f)); }
    static Value real(double d) { return Value(Storage(d)); }
    static Value int32(qint32 i) { return Value(Storage(i)); }
    static Value int64(qint64 i) { return Value(Storage(i)); }
    static Value boolean(bool b) { return Value(Storage(b)); }
    static Value date(Date d) { return Value(Storage(d)); }
    static Value now() { return date(Date::now()); }
    static Value image(const QString& name) { return Value(Storage(ImageName{name})); }
    static Value data(const QByteArray& d) { return Value(Storage(d)); }
    static Value array(Array a);
    static Value dict(Dict d);
    static Value uid(quint64 index) { return Value(Storage(Uid{index})); }

    Kind kind() const { return Kind(m_v.index()); }
    bool isNull() const { return kind() == Kind::Null; }
    bool isString() const { return kind() == Kind::String; }
    bool isNumber() const;
    bool isDict() const { return kind() == Kind::Dict; }
    bool isArray() const { return kind() == Kind::Array; }

    // Readers. Absent or unsuitable values read as empty text, 0, NO or no date.
    // A number read from a text takes the decimal number at its start after
    // blanks, with "." as decimal point whatever the locale.
    QString toString() const;           // a text, else empty
    // The text of a text value without a copy; null for other kinds.
    const QString* stringIf() const { return std::get_if<QString>(&m_v); }
    double toDouble() const;
    float toFloat() const;
    qint32 toInt() const;
    qint64 toInt64() const;
    bool toBool() const;                // YES only for a true boolean or a non-zero number
    std::optional<Date> toDate() const;
    QString imageName() const;          // the name of an image value, else empty
    QByteArray toData() const;
    quint64 uidIndex() const;
    const Array& toArray() const;       // empty when not an array
    const Dict& toDict() const;         // empty when not a dictionary
    // Changeable access; turns the value into an empty array / dictionary first when it is none.
    Array& mutableArray();
    Dict& mutableDict();

    // The text of a number or a text (for display and settings), else empty.
    QString displayText() const;

    bool operator==(const Value& other) const;
    bool operator!=(const Value& other) const { return !(*this == other); }

    // Leading decimal number of a text: optional blanks, sign, digits, "." fraction, exponent.
    static double leadingNumber(QStringView text);
    static qint64 leadingInteger(QStringView text);

private:
    using Storage = std::variant<std::monostate, QString, float, double, qint32, qint64, bool, Date, ImageName,
                                 QByteArray, std::shared_ptr<Array>, std::shared_ptr<Dict>, Uid>;
    explicit Value(Storage s) : m_v(std::move(s)) {}
    Storage m_v;
};

// Dictionary with text keys that keeps the order in which keys were put in.
class Dict {
public:
    using Entry = std::pair<QString, Value>;

    Dict() = default;
    Dict(std::initializer_list<Entry> entries);

    bool contains(const QString& key) const { return indexOf(key) >= 0; }
    // The value under key; an absent key reads as the null value and is not inserted.
    const Value& value(const QString& key) const;
    const Value& operator[](const QString& key) const { return value(key); }
    // Replaces the value in place, or appends the key at the end.
    void set(const QString& key, Value value);
    // Appends without looking for the key: for readers that build a fresh dictionary.
    void append(const QString& key, Value value) { m_entries.emplace_back(key, std::move(value)); }
    bool remove(const QString& key);
    // A value to change in place; appends a null value when the key is absent.
    Value& ref(const QString& key);

    qsizetype size() const { return qsizetype(m_entries.size()); }
    bool isEmpty() const { return m_entries.empty(); }
    QStringList keys() const;
    void reserve(qsizetype n) { m_entries.reserve(size_t(n)); }
    void clear() { m_entries.clear(); }

    auto begin() const { return m_entries.begin(); }
    auto end() const { return m_entries.end(); }

    bool operator==(const Dict& other) const;

private:
    qsizetype indexOf(const QString& key) const;
    std::vector<Entry> m_entries;
};

QString kindName(Value::Kind kind);
// Readable form for test failure messages and logs.
QString debugString(const Value& v);

} // namespace selvano
