#include "platform/keyedarchive.h"

#include <cstring>

namespace selvano {

namespace {
const QString kClass = QStringLiteral("$class");
const QString kNSObject = QStringLiteral("NSObject");

QString err(const QString& what)
{
    return QStringLiteral("Not a readable archive: ") + what;
}
} // namespace

// ---- writing ----------------------------------------------------------------

KeyedArchiver::KeyedArchiver()
{
    m_objects.push_back(m_writer.addString(QStringLiteral("$null")));
    m_classKey = m_writer.addString(kClass);
    m_nsKeys = m_writer.addString(QStringLiteral("NS.keys"));
    m_nsObjects = m_writer.addString(QStringLiteral("NS.objects"));
}

KeyedArchiver::Uid KeyedArchiver::addPlain(BinaryPlistWriter::Ref ref)
{
    auto it = m_leafUids.constFind(ref);
    if (it != m_leafUids.constEnd())
        return it.value();
    const Uid uid = Uid(m_objects.size());
    m_objects.push_back(ref);
    m_leafUids.insert(ref, uid);
    return uid;
}

KeyedArchiver::Uid KeyedArchiver::addContainer(BinaryPlistWriter::Ref ref)
{
    const Uid uid = Uid(m_objects.size());
    m_objects.push_back(ref);
    return uid;
}

KeyedArchiver::Uid KeyedArchiver::classUid(const QString& className, const QStringList& superclasses)
{
    auto it = m_classUids.constFind(className);
    if (it != m_classUids.constEnd())
        return it.value();
    std::vector<BinaryPlistWriter::Ref> chain;
    chain.push_back(m_writer.addString(className));
    for (const auto& s : superclasses)
        chain.push_back(m_writer.addString(s));
    chain.push_back(m_writer.addString(kNSObject));
    const auto classes = m_writer.addArray(chain);
    const auto dict = m_writer.addDict({m_writer.addString(QStringLiteral("$classes")), m_writer.addString(QStringLiteral("$classname"))},
                                       {classes, chain.front()});
    const Uid uid = addContainer(dict);
    m_classUids.insert(className, uid);
    return uid;
}

KeyedArchiver::Uid KeyedArchiver::addObject(const QString& className, const QStringList& superclasses,
                                            const std::vector<std::pair<QString, Uid>>& fields)
{
    const Uid cls = classUid(className, superclasses);
    std::vector<BinaryPlistWriter::Ref> keys, values;
    keys.reserve(fields.size() + 1);
    values.reserve(fields.size() + 1);
    keys.push_back(m_classKey);
    values.push_back(m_writer.addUid(cls));
    for (const auto& [k, u] : fields) {
        keys.push_back(m_writer.addString(k));
        values.push_back(m_writer.addUid(u));
    }
    return addContainer(m_writer.addDict(keys, values));
}

KeyedArchiver::Uid KeyedArchiver::encodeArrayOfUids(const std::vector<Uid>& uids)
{
    const Uid cls = classUid(QStringLiteral("NSMutableArray"), {QStringLiteral("NSArray")});
    std::vector<BinaryPlistWriter::Ref> refs;
    refs.reserve(uids.size());
    for (Uid u : uids)
        refs.push_back(m_writer.addUid(u));
    const auto array = m_writer.addArray(refs);
    return addContainer(m_writer.addDict({m_classKey, m_nsObjects}, {m_writer.addUid(cls), array}));
}

KeyedArchiver::Uid KeyedArchiver::encodeDictOfUids(const std::vector<std::pair<QString, Uid>>& entries)
{
    const Uid cls = classUid(QStringLiteral("NSMutableDictionary"), {QStringLiteral("NSDictionary")});
    std::vector<BinaryPlistWriter::Ref> keyRefs, valueRefs;
    keyRefs.reserve(entries.size());
    valueRefs.reserve(entries.size());
    for (const auto& [k, u] : entries) {
        keyRefs.push_back(m_writer.addUid(addPlain(m_writer.addString(k))));
        valueRefs.push_back(m_writer.addUid(u));
    }
    const auto keys = m_writer.addArray(keyRefs);
    const auto objects = m_writer.addArray(valueRefs);
    return addContainer(m_writer.addDict({m_classKey, m_nsKeys, m_nsObjects}, {m_writer.addUid(cls), keys, objects}));
}

KeyedArchiver::Uid KeyedArchiver::encodeDict(const Dict& d)
{
    std::vector<std::pair<QString, Uid>> entries;
    entries.reserve(size_t(d.size()));
    for (const auto& [k, v] : d)
        entries.emplace_back(k, encode(v));
    return encodeDictOfUids(entries);
}

KeyedArchiver::Uid KeyedArchiver::encode(const Value& v)
{
    switch (v.kind()) {
    case Value::Kind::Null: return 0;
    case Value::Kind::String: return addPlain(m_writer.addString(v.toString()));
    case Value::Kind::Float: return addPlain(m_writer.addFloat(v.toFloat()));
    case Value::Kind::Double: return addPlain(m_writer.addDouble(v.toDouble()));
    case Value::Kind::Int32:
    case Value::Kind::Int64: return addPlain(m_writer.addInt(v.toInt64()));
    case Value::Kind::Bool: return addPlain(m_writer.addBool(v.toBool()));
    case Value::Kind::Data: return addPlain(m_writer.addData(v.toData()));
    case Value::Kind::Uid: return addPlain(m_writer.addInt(qint64(v.uidIndex())));
    case Value::Kind::Date: {
        const double s = v.toDate()->seconds;
        quint64 bits;
        std::memcpy(&bits, &s, 8);
        auto it = m_dateUids.constFind(bits);
        if (it != m_dateUids.constEnd())
            return it.value();
        const Uid cls = classUid(QStringLiteral("NSDate"), {});
        const Uid uid = addContainer(m_writer.addDict({m_classKey, m_writer.addString(QStringLiteral("NS.time"))},
                                                      {m_writer.addUid(cls), m_writer.addDouble(s)}));
        m_dateUids.insert(bits, uid);
        return uid;
    }
    case Value::Kind::Image: {
        const QString name = v.imageName();
        auto it = m_imageUids.constFind(name);
        if (it != m_imageUids.constEnd())
            return it.value();
        const Uid nameUid = addPlain(m_writer.addString(name));
        const Uid uid = addObject(QStringLiteral("NSImage"), {}, {{QStringLiteral("NSName"), nameUid}});
        m_imageUids.insert(name, uid);
        return uid;
    }
    case Value::Kind::Array: {
        std::vector<Uid> uids;
        uids.reserve(size_t(v.toArray().size()));
        for (const auto& e : v.toArray())
            uids.push_back(encode(e));
        return encodeArrayOfUids(uids);
    }
    case Value::Kind::Dict: return encodeDict(v.toDict());
    }
    return 0;
}

QByteArray KeyedArchiver::finish(Uid root, const QString& topKey)
{
    const auto objects = m_writer.addArray(m_objects);
    const auto top = m_writer.addDict({m_writer.addString(topKey)}, {m_writer.addUid(root)});
    const auto dict = m_writer.addDict(
        {m_writer.addString(QStringLiteral("$version")), m_writer.addString(QStringLiteral("$archiver")),
         m_writer.addString(QStringLiteral("$top")), m_writer.addString(QStringLiteral("$objects"))},
        {m_writer.addInt(100000), m_writer.addString(QStringLiteral("NSKeyedArchiver")), top, objects});
    return m_writer.finish(dict);
}

// ---- reading ----------------------------------------------------------------

Status KeyedUnarchiver::open(const QByteArray& bytes)
{
    m_objects.clear();
    if (!isBinaryPlist(bytes))
        return Status::failure(err(QStringLiteral("the file is not a binary property list")));
    auto parsed = readBinaryPlist(bytes);
    if (!parsed)
        return Status::failure(err(parsed.error()));
    const Dict& top = parsed->toDict();
    if (!parsed->isDict() || top.value(QStringLiteral("$archiver")).toString() != QStringLiteral("NSKeyedArchiver"))
        return Status::failure(err(QStringLiteral("the file is not a keyed archive")));
    const Value& objects = top.value(QStringLiteral("$objects"));
    if (!objects.isArray() || objects.toArray().isEmpty())
        return Status::failure(err(QStringLiteral("the archive holds no objects")));
    if (!top.value(QStringLiteral("$top")).isDict())
        return Status::failure(err(QStringLiteral("the archive has no top object")));
    m_objects = objects.toArray();
    m_objects.append(top.value(QStringLiteral("$top"))); // kept at the end for top()
    return Status::success();
}

KeyedUnarchiver::Uid KeyedUnarchiver::top(const QString& key) const
{
    if (m_objects.isEmpty())
        return 0;
    const Value& v = m_objects.last().toDict().value(key);
    if (v.kind() != Value::Kind::Uid)
        return 0;
    return v.uidIndex();
}

QString KeyedUnarchiver::errorFor(Uid uid, const QString& what) const
{
    return err(QStringLiteral("object %1: %2").arg(uid).arg(what));
}

const Dict& KeyedUnarchiver::objectDict(Uid uid) const
{
    static const Dict empty;
    if (uid == 0 || uid + 1 >= quint64(m_objects.size()))
        return empty;
    return m_objects[qsizetype(uid)].toDict();
}

QString KeyedUnarchiver::className(Uid uid) const
{
    const Dict& d = objectDict(uid);
    const Value& c = d.value(kClass);
    if (c.kind() != Value::Kind::Uid)
        return {};
    return objectDict(c.uidIndex()).value(QStringLiteral("$classname")).toString();
}

KeyedUnarchiver::Uid KeyedUnarchiver::field(Uid object, const QString& key) const
{
    const Value& v = objectDict(object).value(key);
    return v.kind() == Value::Kind::Uid ? v.uidIndex() : 0;
}

bool KeyedUnarchiver::isArray(Uid uid) const
{
    const QString c = className(uid);
    return c == QStringLiteral("NSMutableArray") || c == QStringLiteral("NSArray");
}

bool KeyedUnarchiver::isDictionary(Uid uid) const
{
    const QString c = className(uid);
    return c == QStringLiteral("NSMutableDictionary") || c == QStringLiteral("NSDictionary");
}

Result<std::vector<KeyedUnarchiver::Uid>> KeyedUnarchiver::arrayElements(Uid uid) const
{
    using R = Result<std::vector<Uid>>;
    if (!isArray(uid))
        return R::failure(errorFor(uid, QStringLiteral("not a list")));
    const Value& objs = objectDict(uid).value(QStringLiteral("NS.objects"));
    if (!objs.isArray())
        return R::failure(errorFor(uid, QStringLiteral("list without elements")));
    std::vector<Uid> out;
    out.reserve(size_t(objs.toArray().size()));
    const quint64 count = quint64(m_objects.size()) - 1;
    for (const auto& e : objs.toArray()) {
        if (e.kind() != Value::Kind::Uid || e.uidIndex() >= count)
            return R::failure(errorFor(uid, QStringLiteral("reference out of range")));
        out.push_back(e.uidIndex());
    }
    return out;
}

Result<QString> KeyedUnarchiver::decodeString(Uid uid) const
{
    const quint64 count = quint64(m_objects.size()) - 1;
    if (uid == 0 || uid >= count)
        return Result<QString>::failure(errorFor(uid, QStringLiteral("reference out of range")));
    const Value& v = m_objects[qsizetype(uid)];
    if (v.isString())
        return v.toString();
    const QString c = className(uid);
    if (c == QStringLiteral("NSString") || c == QStringLiteral("NSMutableString")) {
        const Value& s = v.toDict().value(QStringLiteral("NS.string"));
        if (s.isString())
            return s.toString();
        if (s.kind() == Value::Kind::Data)
            return QString::fromUtf8(s.toData());
    }
    return Result<QString>::failure(errorFor(uid, QStringLiteral("expected a text")));
}

Result<std::vector<std::pair<QString, KeyedUnarchiver::Uid>>> KeyedUnarchiver::dictionaryEntries(Uid uid) const
{
    using R = Result<std::vector<std::pair<QString, Uid>>>;
    if (!isDictionary(uid))
        return R::failure(errorFor(uid, QStringLiteral("not a dictionary")));
    const Dict& d = objectDict(uid);
    const Array& keys = d.value(QStringLiteral("NS.keys")).toArray();
    const Array& objs = d.value(QStringLiteral("NS.objects")).toArray();
    if (keys.size() != objs.size())
        return R::failure(errorFor(uid, QStringLiteral("keys and values do not match")));
    const quint64 count = quint64(m_objects.size()) - 1;
    std::vector<std::pair<QString, Uid>> out;
    out.reserve(size_t(keys.size()));
    for (qsizetype i = 0; i < keys.size(); ++i) {
        if (keys[i].kind() != Value::Kind::Uid || objs[i].kind() != Value::Kind::Uid || objs[i].uidIndex() >= count)
            return R::failure(errorFor(uid, QStringLiteral("reference out of range")));
        auto key = decodeString(keys[i].uidIndex());
        if (!key)
            return R::failure(key.error());
        out.emplace_back(*key, objs[i].uidIndex());
    }
    return out;
}

Result<Value> KeyedUnarchiver::decode(Uid uid, int depth) const
{
    using R = Result<Value>;
    const quint64 count = quint64(m_objects.size()) - 1;
    if (uid >= count)
        return R::failure(errorFor(uid, QStringLiteral("reference out of range")));
    if (uid == 0)
        return Value();
    if (depth > 256)
        return R::failure(errorFor(uid, QStringLiteral("nested too deeply")));
    const Value& v = m_objects[qsizetype(uid)];
    if (!v.isDict()) {
        if (v.isArray() || v.kind() == Value::Kind::Uid)
            return R::failure(errorFor(uid, QStringLiteral("unexpected element")));
        return v; // string, number, boolean, data
    }
    const QString c = className(uid);
    if (c.isEmpty())
        return R::failure(errorFor(uid, QStringLiteral("object without a class")));
    if (c == QStringLiteral("NSString") || c == QStringLiteral("NSMutableString")) {
        auto s = decodeString(uid);
        if (!s)
            return R::failure(s.error());
        return Value::string(*s);
    }
    if (c == QStringLiteral("NSDate")) {
        const Value& t = v.toDict().value(QStringLiteral("NS.time"));
        if (!t.isNumber())
            return R::failure(errorFor(uid, QStringLiteral("date without a time")));
        return Value::date(Date{t.toDouble()});
    }
    if (c == QStringLiteral("NSImage")) {
        // An image in a form we do not know reads as an image without a name;
        // the record that holds it falls back to its default icon.
        const Uid nameUid = field(uid, QStringLiteral("NSName"));
        auto name = nameUid ? decodeString(nameUid) : Result<QString>(QString());
        return Value::image(name ? *name : QString());
    }
    if (c == QStringLiteral("NSData") || c == QStringLiteral("NSMutableData")) {
        const Value& d = v.toDict().value(QStringLiteral("NS.data"));
        return Value::data(d.toData());
    }
    if (isArray(uid)) {
        auto elems = arrayElements(uid);
        if (!elems)
            return R::failure(elems.error());
        Array a;
        a.reserve(qsizetype(elems->size()));
        for (Uid e : *elems) {
            auto ev = decode(e, depth + 1);
            if (!ev)
                return ev;
            a.append(std::move(*ev));
        }
        return Value::array(std::move(a));
    }
    if (isDictionary(uid)) {
        auto entries = dictionaryEntries(uid);
        if (!entries)
            return R::failure(entries.error());
        Dict d;
        d.reserve(qsizetype(entries->size()));
        for (const auto& [k, e] : *entries) {
            auto ev = decode(e, depth + 1);
            if (!ev)
                return ev;
            d.append(k, std::move(*ev));
        }
        return Value::dict(std::move(d));
    }
    return R::failure(errorFor(uid, QStringLiteral("unknown class \"%1\"").arg(c)));
}

} // namespace selvano
