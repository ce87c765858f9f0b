#include "platform/plist.h"

#include "platform/bplist.h"
#include "platform/fileio.h"
#include "platform/mappedfile.h"
#include "platform/numericlocale.h"
#include "platform/xmlplistreader.h"

#include <plist/plist.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

namespace selvano {

namespace {

struct PlistDeleter {
    void operator()(void* p) const { plist_free(static_cast<plist_t>(p)); }
};
using PlistPtr = std::unique_ptr<void, PlistDeleter>;

// libplist's own date calls take 32-bit seconds (1932 to 2069). Its nodes keep the full
// range, and so does the binary form: dates go in through a binary property list of one date
// written by our own code.
plist_t nodeOfDate(double secondsSince2001)
{
    BinaryPlistWriter writer;
    const QByteArray bytes = writer.finish(writer.addDate(secondsSince2001));
    plist_t node = nullptr;
    plist_from_bin(bytes.constData(), uint32_t(bytes.size()), &node);
    return node ? node : plist_new_date(0, 0);
}

bool lackedByXml(QChar c)
{
    const char16_t u = c.unicode();
    return (u < 0x20 && u != u'\t' && u != u'\n' && u != u'\r') || u == 0xfffe || u == 0xffff;
}

// A text as the file holds it.
QByteArray utf8WithoutNul(const QString& text)
{
    return xmlText(text).toUtf8();
}

// `negativeZeros` counts the reals of -0: libplist writes them as "0.0".
plist_t toNode(const Value& v, int& negativeZeros)
{
    switch (v.kind()) {
    case Value::Kind::Null: return plist_new_string("");
    case Value::Kind::String: return plist_new_string(utf8WithoutNul(v.toString()).constData());
    case Value::Kind::Image: return plist_new_string(utf8WithoutNul(v.imageName()).constData());
    case Value::Kind::Float:
    case Value::Kind::Double:
        if (v.toDouble() == 0 && std::signbit(v.toDouble()))
            ++negativeZeros;
        return plist_new_real(v.toDouble());
    case Value::Kind::Int32:
    case Value::Kind::Int64: return plist_new_uint(quint64(v.toInt64()));
    case Value::Kind::Bool: return plist_new_bool(v.toBool() ? 1 : 0);
    case Value::Kind::Date: return nodeOfDate(v.toDate()->seconds);
    case Value::Kind::Data: {
        const QByteArray d = v.toData();
        return plist_new_data(d.constData(), quint64(d.size()));
    }
    case Value::Kind::Uid: return plist_new_uid(v.uidIndex());
    case Value::Kind::Array: {
        plist_t a = plist_new_array();
        for (const auto& e : v.toArray())
            plist_array_append_item(a, toNode(e, negativeZeros));
        return a;
    }
    case Value::Kind::Dict: {
        plist_t d = plist_new_dict();
        for (const auto& [k, e] : v.toDict())
            plist_dict_set_item(d, utf8WithoutNul(k).constData(), toNode(e, negativeZeros));
        return d;
    }
    }
    return plist_new_string("");
}

// Whether each real of the tree is -0, in the order the XML writer writes the reals (the
// order of the nodes: a key given twice holds its value where the key came first).
void negativeZerosInOrder(plist_t node, std::vector<bool>& reals)
{
    switch (plist_get_node_type(node)) {
    case PLIST_REAL: {
        double d = 0;
        plist_get_real_val(node, &d);
        reals.push_back(d == 0 && std::signbit(d));
        break;
    }
    case PLIST_ARRAY:
        for (uint32_t i = 0, n = plist_array_get_size(node); i < n; ++i)
            negativeZerosInOrder(plist_array_get_item(node, i), reals);
        break;
    case PLIST_DICT: {
        plist_dict_iter it = nullptr;
        plist_dict_new_iter(node, &it);
        for (;;) {
            plist_t value = nullptr;
            plist_dict_next_item(node, it, nullptr, &value);
            if (!value)
                break;
            negativeZerosInOrder(value, reals);
        }
        free(it);
        break;
    }
    default: break;
    }
}

// libplist writes a real of -0 as "0.0", as it writes every whole number without its sign's
// zero: the sign is put back. A text never holds "<real>" (its "<" is written as "&lt;"),
// so the n-th "<real>" of the XML is the n-th real of the tree.
QByteArray withSignedZeros(const QByteArray& xml, plist_t root)
{
    std::vector<bool> reals;
    negativeZerosInOrder(root, reals);
    static constexpr QByteArrayView kOpen = "<real>";
    QByteArray out;
    out.reserve(xml.size() + 16);
    qsizetype from = 0;
    for (const bool negativeZero : reals) {
        const qsizetype at = xml.indexOf(kOpen, from);
        if (at < 0)
            break;
        const qsizetype value = at + kOpen.size();
        out.append(QByteArrayView(xml).sliced(from, value - from));
        if (negativeZero && QByteArrayView(xml).sliced(value).startsWith("0"))
            out += '-';
        from = value;
    }
    out.append(QByteArrayView(xml).sliced(from));
    return out;
}

// A binary property list read as readBinaryPlist() reads it (with the same limits on depth and
// on objects visited, and refusing the same cycles, bad references and keys), but with the
// elements of the list under `list.key` of the root dictionary handed over one at a time. Only
// the containers on the way down are remembered, and a few recent texts, not every leaf read:
// the reader holds little more than the element being read.
class BinaryListReader {
public:
    BinaryListReader(const BinaryPlistView& view, const PlistListReader& list, const std::function<void()>& readSoFar)
        : m_view(view), m_list(list), m_readSoFar(readSoFar), m_onPath(size_t(view.count()), false)
    {
    }

    Result<Value> read()
    {
        Value root;
        if (!parse(m_view.top(), 0, root, true))
            return Result<Value>::failure(QStringLiteral("Broken property list: ") + m_error);
        return root;
    }

private:
    static constexpr quint64 kElementsBetweenDrops = 16384;
    static constexpr size_t kRecentTexts = 4096;

    bool error(const QString& why)
    {
        if (m_error.isEmpty())
            m_error = why;
        return false;
    }

    bool parse(quint64 index, int depth, Value& out, bool isRoot = false)
    {
        if (depth > 512)
            return error(QStringLiteral("nested too deeply"));
        // Containers shared many times over would multiply without end.
        if (++m_visits > m_view.size() * 2 + 1024)
            return error(QStringLiteral("too many objects"));
        if (m_onPath[index])
            return error(QStringLiteral("object refers to itself"));
        BinaryPlistView::Object o;
        QString why;
        if (!m_view.object(index, o, &why))
            return error(why);
        if (!o.isContainer()) {
            out = leaf(index, o);
            return true;
        }
        const quint64 n = o.count;
        const quint64 count = m_view.count();
        m_onPath[index] = true;
        if (o.type == BinaryPlistView::Type::Array) {
            Array a;
            a.reserve(qsizetype(n));
            if (!parseElements(o, depth, [&a](quint64, Value&& e) { a.append(std::move(e)); }))
                return false;
            out = Value::array(std::move(a));
        } else {
            Dict d;
            d.reserve(qsizetype(n));
            bool listSeen = false;
            for (quint64 i = 0; i < n; ++i) {
                const quint64 kr = m_view.ref(o, i);
                const quint64 vr = m_view.ref(o, n + i);
                if (kr >= count || vr >= count)
                    return error(QStringLiteral("reference out of range"));
                Value k, e;
                if (!parse(kr, depth + 1, k))
                    return false;
                // The root's first value under the key is the one its value() gives.
                const bool handOver = isRoot && !listSeen && k.isString() && k.textView() == m_list.key;
                listSeen = listSeen || handOver;
                if (!(handOver ? parseList(vr, depth + 1, e) : parse(vr, depth + 1, e)))
                    return false;
                if (!k.isString())
                    return error(QStringLiteral("dictionary key is not a text"));
                d.append(k.toString(), std::move(e));
            }
            out = Value::dict(std::move(d));
        }
        m_onPath[index] = false;
        return true;
    }

    // Each element of the list `o`, read in order and handed to `take` with its place.
    template <typename Take>
    bool parseElements(const BinaryPlistView::Object& o, int depth, Take&& take)
    {
        const quint64 count = m_view.count();
        for (quint64 i = 0; i < o.count; ++i) {
            const quint64 r = m_view.ref(o, i);
            if (r >= count)
                return error(QStringLiteral("reference out of range"));
            Value e;
            if (!parse(r, depth + 1, e))
                return false;
            take(i, std::move(e));
        }
        return true;
    }

    // The value under the root's key: when it is a list, its elements go to m_list.
    bool parseList(quint64 index, int depth, Value& out)
    {
        BinaryPlistView::Object o;
        if (depth > 512 || m_onPath[index] || !m_view.object(index, o) || o.type != BinaryPlistView::Type::Array)
            return parse(index, depth, out);
        if (++m_visits > m_view.size() * 2 + 1024)
            return error(QStringLiteral("too many objects"));
        if (m_list.begin)
            m_list.begin();
        m_onPath[index] = true;
        const bool read = parseElements(o, depth, [this](quint64 i, Value&& e) {
            m_list.take(std::move(e));
            if (m_readSoFar && (i + 1) % kElementsBetweenDrops == 0)
                m_readSoFar();
        });
        if (!read)
            return false;
        m_onPath[index] = false;
        out = Value::array(Array());
        return true;
    }

    // A leaf; a text read again lately is shared rather than copied.
    Value leaf(quint64 index, const BinaryPlistView::Object& o)
    {
        if (!o.isString())
            return m_view.leafValue(o);
        Recent& r = m_recent[index % kRecentTexts];
        if (r.index != index || r.value.isNull()) {
            r.index = index;
            r.value = m_view.leafValue(o);
        }
        return r.value;
    }

    struct Recent {
        quint64 index = 0;
        Value value;
    };
    const BinaryPlistView& m_view;
    const PlistListReader& m_list;
    const std::function<void()>& m_readSoFar;
    std::vector<bool> m_onPath; // the containers being read, by object
    std::vector<Recent> m_recent = std::vector<Recent>(kRecentTexts);
    quint64 m_visits = 0;
    QString m_error;
};

// A binary property list read from `bytes` with the elements of a list handed over.
Result<Value> readBinaryPlistList(const QByteArray& bytes, const PlistListReader& list,
                                  const std::function<void()>& readSoFar = {})
{
    BinaryPlistView view;
    if (const Status st = view.open(bytes); !st)
        return Result<Value>::failure(st.error);
    return BinaryListReader(view, list, readSoFar).read();
}

} // namespace

Result<Value> readPlist(const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return Result<Value>::failure(QStringLiteral("The property list is empty."));
    if (isBinaryPlist(bytes))
        return readBinaryPlist(bytes);
    return readXmlPlist(bytes);
}

Result<Value> readPlistFile(const QString& path)
{
    const auto failed = [&path](const QString& why) {
        return Result<Value>::failure(QStringLiteral("\"%1\": %2").arg(path, why));
    };
    // An XML file is read from a map of its pages, given back as they are read.
    if (auto file = MappedFile::open(path, qint64(512) << 20); file && !(*file)->bytes().isEmpty() &&
                                                              !isBinaryPlist((*file)->bytes())) {
        MappedFile& mapped = **file;
        Result<Value> v = readXmlPlist(mapped.bytes(), [&mapped] { mapped.dropPages(); });
        if (!mapped.changedWhileRead())
            return v ? std::move(v) : failed(v.error());
    }
    auto bytes = readWholeFile(path, qint64(512) << 20);
    if (!bytes)
        return Result<Value>::failure(bytes.error());
    Result<Value> v = readPlist(*bytes);
    return v ? std::move(v) : failed(v.error());
}

Result<Value> readPlistFile(const QString& path, const PlistListReader& list)
{
    const auto failed = [&path](const QString& why) {
        return Result<Value>::failure(QStringLiteral("\"%1\": %2").arg(path, why));
    };
    // Read from a map of the file's pages, given back as they are read.
    if (auto file = MappedFile::open(path, qint64(512) << 20); file && !(*file)->bytes().isEmpty()) {
        MappedFile& mapped = **file;
        const auto readSoFar = [&mapped] { mapped.dropPages(); };
        Result<Value> v = isBinaryPlist(mapped.bytes()) ? readBinaryPlistList(mapped.bytes(), list, readSoFar)
                                                        : readXmlPlist(mapped.bytes(), readSoFar, &list);
        if (!mapped.changedWhileRead())
            return v ? std::move(v) : failed(v.error());
    }
    // A file changed while it was read (or one that cannot be mapped) is read again from a copy.
    auto bytes = readWholeFile(path, qint64(512) << 20);
    if (!bytes)
        return Result<Value>::failure(bytes.error());
    if (bytes->isEmpty())
        return failed(QStringLiteral("The property list is empty."));
    Result<Value> v = isBinaryPlist(*bytes) ? readBinaryPlistList(*bytes, list) : readXmlPlist(*bytes, {}, &list);
    return v ? std::move(v) : failed(v.error());
}

QString xmlText(QString text)
{
    if (std::any_of(text.cbegin(), text.cend(), lackedByXml))
        text.removeIf(lackedByXml);
    return text;
}

QByteArray writeXmlPlist(const Value& root)
{
    int negativeZeros = 0;
    PlistPtr node(toNode(root, negativeZeros));
    char* xml = nullptr;
    uint32_t len = 0;
    const CNumbersScope points;
    plist_to_xml(static_cast<plist_t>(node.get()), &xml, &len);
    QByteArray out(xml, qsizetype(len));
    plist_to_xml_free(xml);
    if (negativeZeros > 0)
        out = withSignedZeros(out, static_cast<plist_t>(node.get()));
    // XML reads a carriage return in a text as a line feed; a reference keeps it.
    if (out.contains('\r'))
        out.replace("\r", "&#13;");
    return out;
}

} // namespace selvano
