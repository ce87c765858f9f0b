#include "platform/bplist.h"

#include <QtEndian>

#include <cstring>
#include <limits>

namespace selvano {

namespace {

void appendBigEndian(QByteArray& out, quint64 v, int bytes)
{
    for (int i = bytes - 1; i >= 0; --i)
        out.append(char((v >> (8 * i)) & 0xff));
}

// Marker byte with a 4-bit count, followed by an int object when the count is 15 or more.
void appendMarker(QByteArray& out, quint8 high, quint64 count)
{
    if (count < 15) {
        out.append(char(high | quint8(count)));
        return;
    }
    out.append(char(high | 0x0f));
    if (count <= 0xff) {
        out.append(char(0x10));
        appendBigEndian(out, count, 1);
    } else if (count <= 0xffff) {
        out.append(char(0x11));
        appendBigEndian(out, count, 2);
    } else if (count <= 0xffffffffULL) {
        out.append(char(0x12));
        appendBigEndian(out, count, 4);
    } else {
        out.append(char(0x13));
        appendBigEndian(out, count, 8);
    }
}

int bytesFor(quint64 v)
{
    if (v <= 0xff)
        return 1;
    if (v <= 0xffff)
        return 2;
    if (v <= 0xffffffffULL)
        return 4;
    return 8;
}

} // namespace

BinaryPlistWriter::Ref BinaryPlistWriter::addLeaf(const QByteArray& encoded)
{
    auto it = m_unique.constFind(encoded);
    if (it != m_unique.constEnd())
        return it.value();
    const Ref ref = Ref(m_objects.size());
    m_objects.push_back(Object{0, quint32(m_leafBytes.size()), quint32(encoded.size())});
    m_leafBytes.append(encoded);
    m_unique.insert(encoded, ref);
    return ref;
}

BinaryPlistWriter::Ref BinaryPlistWriter::addContainer(quint8 kind, const Ref* refs, size_t count)
{
    const Ref ref = Ref(m_objects.size());
    m_objects.push_back(Object{kind, quint32(m_refs.size()), quint32(count)});
    m_refs.insert(m_refs.end(), refs, refs + count);
    return ref;
}

BinaryPlistWriter::Ref BinaryPlistWriter::addBool(bool b)
{
    return addLeaf(QByteArray(1, b ? char(0x09) : char(0x08)));
}

BinaryPlistWriter::Ref BinaryPlistWriter::addInt(qint64 v)
{
    QByteArray e;
    if (v < 0) {
        e.append(char(0x13));
        appendBigEndian(e, quint64(v), 8);
    } else {
        const int n = bytesFor(quint64(v));
        e.append(char(0x10 | (n == 1 ? 0 : n == 2 ? 1 : n == 4 ? 2 : 3)));
        appendBigEndian(e, quint64(v), n);
    }
    return addLeaf(e);
}

BinaryPlistWriter::Ref BinaryPlistWriter::addFloat(float f)
{
    quint32 bits;
    std::memcpy(&bits, &f, 4);
    QByteArray e(1, char(0x22));
    appendBigEndian(e, bits, 4);
    return addLeaf(e);
}

BinaryPlistWriter::Ref BinaryPlistWriter::addDouble(double d)
{
    quint64 bits;
    std::memcpy(&bits, &d, 8);
    QByteArray e(1, char(0x23));
    appendBigEndian(e, bits, 8);
    return addLeaf(e);
}

BinaryPlistWriter::Ref BinaryPlistWriter::addDate(double secondsSince2001)
{
    quint64 bits;
    std::memcpy(&bits, &secondsSince2001, 8);
    QByteArray e(1, char(0x33));
    appendBigEndian(e, bits, 8);
    return addLeaf(e);
}

BinaryPlistWriter::Ref BinaryPlistWriter::addString(const QString& s)
{
    QByteArray e;
    bool ascii = true;
    for (QChar c : s)
        if (c.unicode() >= 0x80) {
            ascii = false;
            break;
        }
    if (ascii) {
        appendMarker(e, 0x50, quint64(s.size()));
        e.append(s.toLatin1());
    } else {
        appendMarker(e, 0x60, quint64(s.size()));
        e.reserve(e.size() + 2 * s.size());
        for (QChar c : s) {
            e.append(char(c.unicode() >> 8));
            e.append(char(c.unicode() & 0xff));
        }
    }
    return addLeaf(e);
}

BinaryPlistWriter::Ref BinaryPlistWriter::addData(const QByteArray& d)
{
    QByteArray e;
    appendMarker(e, 0x40, quint64(d.size()));
    e.append(d);
    return addLeaf(e);
}

BinaryPlistWriter::Ref BinaryPlistWriter::addUid(quint64 v)
{
    const int n = bytesFor(v);
    QByteArray e(1, char(0x80 | (n - 1)));
    appendBigEndian(e, v, n);
    return addLeaf(e);
}

BinaryPlistWriter::Ref BinaryPlistWriter::addArray(const std::vector<Ref>& items)
{
    return addContainer(1, items.data(), items.size());
}

BinaryPlistWriter::Ref BinaryPlistWriter::addDict(const std::vector<Ref>& keys, const std::vector<Ref>& values)
{
    std::vector<Ref> both;
    both.reserve(keys.size() * 2);
    both.insert(both.end(), keys.begin(), keys.end());
    both.insert(both.end(), values.begin(), values.end());
    return addContainer(2, both.data(), both.size());
}

BinaryPlistWriter::Ref BinaryPlistWriter::addValue(const Value& v)
{
    switch (v.kind()) {
    case Value::Kind::Null: return addString(QString());
    case Value::Kind::String: return addString(v.toString());
    case Value::Kind::Float: return addFloat(v.toFloat());
    case Value::Kind::Double: return addDouble(v.toDouble());
    case Value::Kind::Int32:
    case Value::Kind::Int64: return addInt(v.toInt64());
    case Value::Kind::Bool: return addBool(v.toBool());
    case Value::Kind::Date: return addDate(v.toDate()->seconds);
    case Value::Kind::Image: return addString(v.imageName());
    case Value::Kind::Data: return addData(v.toData());
    case Value::Kind::Uid: return addUid(v.uidIndex());
    case Value::Kind::Array: {
        std::vector<Ref> refs;
        refs.reserve(size_t(v.toArray().size()));
        for (const auto& e : v.toArray())
            refs.push_back(addValue(e));
        return addArray(refs);
    }
    case Value::Kind::Dict: {
        std::vector<Ref> keys, values;
        for (const auto& [k, e] : v.toDict()) {
            keys.push_back(addString(k));
            values.push_back(addValue(e));
        }
        return addDict(keys, values);
    }
    }
    return addString(QString());
}

QByteArray BinaryPlistWriter::finish(Ref top) const
{
    const quint64 count = m_objects.size();
    const int refSize = bytesFor(count ? count - 1 : 0);
    QByteArray out;
    out.reserve(int(8 + m_leafBytes.size() + qsizetype(m_refs.size()) * refSize + qsizetype(count) * 6 + 32));
    out.append("bplist00", 8);
    std::vector<quint64> offsets;
    offsets.reserve(count);
    for (const Object& o : m_objects) {
        offsets.push_back(quint64(out.size()));
        if (o.kind == 0) {
            out.append(m_leafBytes.constData() + o.start, o.length);
            continue;
        }
        const quint64 n = o.kind == 1 ? o.length : o.length / 2;
        appendMarker(out, o.kind == 1 ? 0xa0 : 0xd0, n);
        for (quint32 i = 0; i < o.length; ++i)
            appendBigEndian(out, m_refs[o.start + i], refSize);
    }
    const quint64 tableOffset = quint64(out.size());
    const int offsetSize = bytesFor(tableOffset);
    for (quint64 off : offsets)
        appendBigEndian(out, off, offsetSize);
    out.append(QByteArray(6, '\0'));
    out.append(char(offsetSize));
    out.append(char(refSize));
    appendBigEndian(out, count, 8);
    appendBigEndian(out, top, 8);
    appendBigEndian(out, tableOffset, 8);
    return out;
}

QByteArray writeBinaryPlist(const Value& root)
{
    BinaryPlistWriter w;
    const auto top = w.addValue(root);
    return w.finish(top);
}

bool isBinaryPlist(const QByteArray& bytes)
{
    return bytes.startsWith("bplist00");
}

// ---- reading ----------------------------------------------------------------

namespace {

class Reader {
public:
    explicit Reader(const QByteArray& bytes) : m_data(reinterpret_cast<const quint8*>(bytes.constData())), m_size(quint64(bytes.size())) {}

    Result<Value> run()
    {
        if (m_size < 8 + 32 || std::memcmp(m_data, "bplist00", 8) != 0)
            return fail(QStringLiteral("not a binary property list"));
        const quint8* t = m_data + m_size - 32;
        m_offsetSize = t[6];
        m_refSize = t[7];
        m_count = be(t + 8, 8);
        const quint64 top = be(t + 16, 8);
        m_tableOffset = be(t + 24, 8);
        if (!validSize(m_offsetSize) || !validSize(m_refSize))
            return fail(QStringLiteral("bad trailer"));
        if (m_count == 0 || top >= m_count || m_count > m_size)
            return fail(QStringLiteral("bad object count"));
        if (m_tableOffset < 8 || m_tableOffset > m_size - 32
            || m_count > (m_size - 32 - m_tableOffset) / m_offsetSize)
            return fail(QStringLiteral("offset table out of range"));
        m_state.assign(m_count, 0);
        m_cache.resize(m_count);
        Value v;
        if (!parse(top, 0, v))
            return fail(m_error);
        return v;
    }

private:
    static bool validSize(quint8 s) { return s == 1 || s == 2 || s == 4 || s == 8; }
    static quint64 be(const quint8* p, int n)
    {
        quint64 v = 0;
        for (int i = 0; i < n; ++i)
            v = (v << 8) | p[i];
        return v;
    }
    Result<Value> fail(const QString& why) { return Result<Value>::failure(QStringLiteral("Broken property list: ") + why); }
    bool error(const QString& why)
    {
        if (m_error.isEmpty())
            m_error = why;
        return false;
    }

    bool offsetOf(quint64 index, quint64& off)
    {
        off = be(m_data + m_tableOffset + index * m_offsetSize, m_offsetSize);
        if (off < 8 || off >= m_tableOffset)
            return error(QStringLiteral("object offset out of range"));
        return true;
    }

    bool need(quint64 pos, quint64 n)
    {
        if (pos > m_tableOffset || n > m_tableOffset - pos)
            return error(QStringLiteral("object runs past its end"));
        return true;
    }

    // Reads the count of a marker whose low nibble may be 15 (then an int object follows).
    bool readCount(quint64& pos, quint8 marker, quint64& count)
    {
        count = marker & 0x0f;
        if (count != 0x0f)
            return true;
        if (!need(pos, 1))
            return false;
        const quint8 m = m_data[pos++];
        if ((m & 0xf0) != 0x10)
            return error(QStringLiteral("bad length"));
        const int n = 1 << (m & 0x0f);
        if (n > 8 || !need(pos, quint64(n)))
            return error(QStringLiteral("bad length"));
        count = be(m_data + pos, n);
        pos += quint64(n);
        return true;
    }

    bool parse(quint64 index, int depth, Value& out)
    {
        if (depth > 512)
            return error(QStringLiteral("nested too deeply"));
        // Containers shared many times over would multiply without end.
        if (++m_visits > m_size * 2 + 1024)
            return error(QStringLiteral("too many objects"));
        if (m_state[index] == 2) {
            out = m_cache[index];
            return true;
        }
        if (m_state[index] == 1)
            return error(QStringLiteral("object refers to itself"));
        quint64 pos;
        if (!offsetOf(index, pos) || !need(pos, 1))
            return false;
        const quint8 marker = m_data[pos++];
        const quint8 high = marker & 0xf0;
        bool leaf = true;
        switch (high) {
        case 0x00:
            if (marker == 0x08 || marker == 0x09)
                out = Value::boolean(marker == 0x09);
            else if (marker == 0x00)
                out = Value();
            else
                return error(QStringLiteral("unknown object"));
            break;
        case 0x10: {
            const int n = 1 << (marker & 0x0f);
            if (n > 16 || !need(pos, quint64(n)))
                return error(QStringLiteral("bad integer"));
            // A 16-byte integer holds its value in the low 8 bytes.
            const quint64 raw = n == 16 ? be(m_data + pos + 8, 8) : be(m_data + pos, n);
            const qint64 v = n >= 8 ? qint64(raw) : qint64(raw);
            if (v >= std::numeric_limits<qint32>::min() && v <= std::numeric_limits<qint32>::max())
                out = Value::int32(qint32(v));
            else
                out = Value::int64(v);
            break;
        }
        case 0x20: {
            const int n = 1 << (marker & 0x0f);
            if ((n != 4 && n != 8) || !need(pos, quint64(n)))
                return error(QStringLiteral("bad real"));
            if (n == 4) {
                const quint32 bits = quint32(be(m_data + pos, 4));
                float f;
                std::memcpy(&f, &bits, 4);
                out = Value::float32(f);
            } else {
                const quint64 bits = be(m_data + pos, 8);
                double d;
                std::memcpy(&d, &bits, 8);
                out = Value::real(d);
            }
            break;
        }
        case 0x30: {
            if (marker != 0x33 || !need(pos, 8))
                return error(QStringLiteral("bad date"));
            const quint64 bits = be(m_data + pos, 8);
            double d;
            std::memcpy(&d, &bits, 8);
            out = Value::date(Date{d});
            break;
        }
        case 0x40: {
            quint64 n;
            if (!readCount(pos, marker, n) || !need(pos, n))
                return false;
            out = Value::data(QByteArray(reinterpret_cast<const char*>(m_data + pos), qsizetype(n)));
            break;
        }
        case 0x50: {
            quint64 n;
            if (!readCount(pos, marker, n) || !need(pos, n))
                return false;
            out = Value::string(QString::fromLatin1(reinterpret_cast<const char*>(m_data + pos), qsizetype(n)));
            break;
        }
        case 0x60: {
            quint64 n;
            if (!readCount(pos, marker, n) || n > (quint64(1) << 40) || !need(pos, 2 * n))
                return false;
            QString s(qsizetype(n), Qt::Uninitialized);
            for (quint64 i = 0; i < n; ++i)
                s[qsizetype(i)] = QChar(char16_t(be(m_data + pos + 2 * i, 2)));
            out = Value::string(s);
            break;
        }
        case 0x80: {
            const int n = (marker & 0x0f) + 1;
            if (n > 8 || !need(pos, quint64(n)))
                return error(QStringLiteral("bad uid"));
            out = Value::uid(be(m_data + pos, n));
            break;
        }
        case 0xa0:
        case 0xd0: {
            leaf = false;
            quint64 n;
            if (!readCount(pos, marker, n))
                return false;
            const quint64 refs = high == 0xd0 ? 2 * n : n;
            if (n > m_size || !need(pos, refs * m_refSize))
                return false;
            m_state[index] = 1;
            if (high == 0xa0) {
                Array a;
                a.reserve(qsizetype(n));
                for (quint64 i = 0; i < n; ++i) {
                    const quint64 r = be(m_data + pos + i * m_refSize, m_refSize);
                    if (r >= m_count)
                        return error(QStringLiteral("reference out of range"));
                    Value e;
                    if (!parse(r, depth + 1, e))
                        return false;
                    a.append(std::move(e));
                }
                out = Value::array(std::move(a));
            } else {
                Dict d;
                d.reserve(qsizetype(n));
                for (quint64 i = 0; i < n; ++i) {
                    const quint64 kr = be(m_data + pos + i * m_refSize, m_refSize);
                    const quint64 vr = be(m_data + pos + (n + i) * m_refSize, m_refSize);
                    if (kr >= m_count || vr >= m_count)
                        return error(QStringLiteral("reference out of range"));
                    Value k, e;
                    if (!parse(kr, depth + 1, k) || !parse(vr, depth + 1, e))
                        return false;
                    if (!k.isString())
                        return error(QStringLiteral("dictionary key is not a text"));
                    d.append(k.toString(), std::move(e));
                }
                out = Value::dict(std::move(d));
            }
            m_state[index] = 0;
            break;
        }
        default:
            return error(QStringLiteral("unknown object"));
        }
        if (leaf) {
            m_state[index] = 2;
            m_cache[index] = out;
        }
        return true;
    }

    const quint8* m_data;
    quint64 m_size;
    quint8 m_offsetSize = 0, m_refSize = 0;
    quint64 m_count = 0, m_tableOffset = 0;
    std::vector<quint8> m_state; // 0 not cached, 1 being read, 2 cached leaf
    std::vector<Value> m_cache;
    quint64 m_visits = 0;
    QString m_error;
};

} // namespace

Result<Value> readBinaryPlist(const QByteArray& bytes)
{
    Reader r(bytes);
    return r.run();
}

} // namespace selvano
