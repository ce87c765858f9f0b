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

QString xmlText(QString text)
{
    if (std::any_of(text.cbegin(), text.cend(), lackedByXml))
        text.removeIf(lackedByXml);
    return text;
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
    // XML reads a carriage return in a text as a line feed; a reference keeps it.
    if (out.contains('\r'))
        out.replace("\r", "&#13;");
    return out;
}

} // namespace selvano
