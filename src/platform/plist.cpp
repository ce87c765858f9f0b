#include "platform/plist.h"

#include "platform/bplist.h"
#include "platform/fileio.h"
#include "platform/mappedfile.h"
#include "platform/numericlocale.h"
#include "platform/xmlplistreader.h"

#include <plist/plist.h>

#include <QStringDecoder>

#include <cmath>
#include <cstdlib>
#include <memory>

namespace selvano {

namespace {

struct PlistDeleter {
    void operator()(void* p) const { plist_free(static_cast<plist_t>(p)); }
};
using PlistPtr = std::unique_ptr<void, PlistDeleter>;

// libplist's own date calls take 32-bit seconds (1932 to 2069). Its nodes keep
// the full range, and so does the binary form: dates go through a binary
// property list of one date, written and read by our own code.
std::optional<Date> dateOfNode(plist_t node)
{
    char* bin = nullptr;
    uint32_t length = 0;
    plist_to_bin(node, &bin, &length);
    if (!bin)
        return std::nullopt;
    const QByteArray bytes(bin, qsizetype(length));
    free(bin);
    const Result<Value> v = readBinaryPlist(bytes);
    return v ? v->toDate() : std::nullopt;
}

plist_t nodeOfDate(double secondsSince2001)
{
    BinaryPlistWriter writer;
    const QByteArray bytes = writer.finish(writer.addDate(secondsSince2001));
    plist_t node = nullptr;
    plist_from_bin(bytes.constData(), uint32_t(bytes.size()), &node);
    return node ? node : plist_new_date(0, 0);
}

// A text as the file holds it: without NUL characters, which no property list may hold.
QByteArray utf8WithoutNul(QString text)
{
    text.remove(QChar(0));
    return text.toUtf8();
}

bool fromNode(plist_t node, int depth, Value& out, QString& error)
{
    if (depth > 512) {
        error = QStringLiteral("nested too deeply");
        return false;
    }
    switch (plist_get_node_type(node)) {
    case PLIST_BOOLEAN: {
        uint8_t b = 0;
        plist_get_bool_val(node, &b);
        out = Value::boolean(b != 0);
        return true;
    }
    case PLIST_UINT: {
        uint64_t u = 0;
        plist_get_uint_val(node, &u);
        const qint64 v = qint64(u);
        out = (v >= INT32_MIN && v <= INT32_MAX) ? Value::int32(qint32(v)) : Value::int64(v);
        return true;
    }
    case PLIST_REAL: {
        double d = 0;
        plist_get_real_val(node, &d);
        out = Value::real(d);
        return true;
    }
    case PLIST_STRING: {
        // With its length: the text may hold a NUL, which stops libplist's other getter.
        uint64_t length = 0;
        const char* s = plist_get_string_ptr(node, &length);
        const QByteArrayView bytes(s ? s : "", s ? qsizetype(length) : 0);
        if (bytes.contains('\0')) {
            error = QStringLiteral("a text holds a NUL character");
            return false;
        }
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        QString text = utf8.decode(bytes);
        if (utf8.hasError()) {
            error = QStringLiteral("a text is not valid UTF-8");
            return false;
        }
        out = Value::string(std::move(text));
        return true;
    }
    case PLIST_KEY: {
        // Only reached for a key outside a dictionary; the file holds no NUL (see readPlist).
        char* s = nullptr;
        plist_get_key_val(node, &s);
        out = Value::string(s ? QString::fromUtf8(s) : QString());
        free(s);
        return true;
    }
    case PLIST_DATE: {
        const std::optional<Date> date = dateOfNode(node);
        if (!date) {
            error = QStringLiteral("a date cannot be read");
            return false;
        }
        out = Value::date(*date);
        return true;
    }
    case PLIST_DATA: {
        char* d = nullptr;
        uint64_t len = 0;
        plist_get_data_val(node, &d, &len);
        out = Value::data(QByteArray(d, qsizetype(len)));
        free(d);
        return true;
    }
    case PLIST_UID: {
        uint64_t u = 0;
        plist_get_uid_val(node, &u);
        out = Value::uid(u);
        return true;
    }
    case PLIST_ARRAY: {
        Array a;
        const uint32_t n = plist_array_get_size(node);
        a.reserve(n);
        for (uint32_t i = 0; i < n; ++i) {
            Value e;
            if (!fromNode(plist_array_get_item(node, i), depth + 1, e, error))
                return false;
            a.append(std::move(e));
        }
        out = Value::array(std::move(a));
        return true;
    }
    case PLIST_DICT: {
        Dict d;
        plist_dict_iter it = nullptr;
        plist_dict_new_iter(node, &it);
        for (;;) {
            char* key = nullptr;
            plist_t item = nullptr;
            plist_dict_next_item(node, it, &key, &item);
            if (!item) {
                free(key);
                break;
            }
            Value e;
            const bool ok = fromNode(item, depth + 1, e, error);
            const QString k = QString::fromUtf8(key ? key : "");
            free(key);
            if (!ok) {
                free(it);
                return false;
            }
            d.set(k, std::move(e));
        }
        free(it);
        out = Value::dict(std::move(d));
        return true;
    }
    default:
        error = QStringLiteral("unknown element");
        return false;
    }
}

plist_t toNode(const Value& v)
{
    switch (v.kind()) {
    case Value::Kind::Null: return plist_new_string("");
    case Value::Kind::String: return plist_new_string(utf8WithoutNul(v.toString()).constData());
    case Value::Kind::Image: return plist_new_string(utf8WithoutNul(v.imageName()).constData());
    case Value::Kind::Float:
    case Value::Kind::Double: return plist_new_real(v.toDouble());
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
            plist_array_append_item(a, toNode(e));
        return a;
    }
    case Value::Kind::Dict: {
        plist_t d = plist_new_dict();
        for (const auto& [k, e] : v.toDict())
            plist_dict_set_item(d, utf8WithoutNul(k).constData(), toNode(e));
        return d;
    }
    }
    return plist_new_string("");
}

} // namespace

namespace {
// readPlist() of bytes the caller lets go of: they are dropped as soon as libplist has read them.
// The plain form of XML is read by our own reader first, unless that was tried already.
Result<Value> readPlistTaking(QByteArray bytes, bool plainFirst)
{
    if (bytes.isEmpty())
        return Result<Value>::failure(QStringLiteral("The property list is empty."));
    if (isBinaryPlist(bytes))
        return readBinaryPlist(bytes);
    if (bytes.size() > 0x7fffffff)
        return Result<Value>::failure(QStringLiteral("The property list is too large."));
    // No XML text may hold a NUL; libplist would stop the program on one in a text or key.
    if (bytes.contains('\0'))
        return Result<Value>::failure(QStringLiteral("The property list cannot be read: it holds a NUL character."));
    if (plainFirst) {
        if (std::optional<Value> plain = readPlainXmlPlist(bytes))
            return std::move(*plain);
    }
    plist_t root = nullptr;
    {
        const CNumbersScope points; // <real>0.19</real> is 0.19 in every session
        plist_from_xml(bytes.constData(), uint32_t(bytes.size()), &root);
    }
    bytes = QByteArray();
    if (!root)
        return Result<Value>::failure(QStringLiteral("The property list cannot be read."));
    PlistPtr guard(root);
    Value v;
    QString error;
    if (!fromNode(root, 0, v, error))
        return Result<Value>::failure(QStringLiteral("The property list cannot be read: ") + error);
    return v;
}
} // namespace

Result<Value> readPlist(const QByteArray& bytes)
{
    return readPlistTaking(bytes, true);
}

Result<Value> readPlistThroughLibrary(const QByteArray& bytes)
{
    return readPlistTaking(bytes, false);
}

namespace {
// An XML property list of the plain form read from a map of the file's pages, given back as
// they are read; nothing for any other file, or when the file changed while it was read.
std::optional<Value> readPlainXmlPlistFile(const QString& path)
{
    auto file = MappedFile::open(path, qint64(512) << 20);
    if (!file || (*file)->bytes().isEmpty() || (*file)->bytes().startsWith("bplist"))
        return std::nullopt;
    MappedFile& mapped = **file;
    std::optional<Value> v = readPlainXmlPlist(mapped.bytes(), [&mapped] { mapped.dropPages(); });
    if (mapped.changedWhileRead())
        return std::nullopt;
    return v;
}
} // namespace

Result<Value> readPlistFile(const QString& path)
{
    if (std::optional<Value> plain = readPlainXmlPlistFile(path))
        return std::move(*plain);
    auto bytes = readWholeFile(path, qint64(512) << 20);
    if (!bytes)
        return Result<Value>::failure(bytes.error());
    auto v = readPlistTaking(std::move(*bytes), false);
    if (!v)
        return Result<Value>::failure(QStringLiteral("\"%1\": %2").arg(path, v.error()));
    return v;
}

QByteArray writeXmlPlist(const Value& root)
{
    PlistPtr node(toNode(root));
    char* xml = nullptr;
    uint32_t len = 0;
    const CNumbersScope points;
    plist_to_xml(static_cast<plist_t>(node.get()), &xml, &len);
    QByteArray out(xml, qsizetype(len));
    plist_to_xml_free(xml);
    return out;
}

} // namespace selvano
