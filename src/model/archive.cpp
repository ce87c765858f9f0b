#include "model/archive.h"

namespace selvano {

namespace {
const QString kProperties = QStringLiteral("properties");
const QString kImage = QStringLiteral("image");

QString broken(const QString& why)
{
    return QStringLiteral("The archive cannot be read: ") + why;
}

Result<KeyedUnarchiver::Uid> rootDictionaryEntry(const KeyedUnarchiver& u, const QString& key)
{
    using R = Result<KeyedUnarchiver::Uid>;
    const auto root = u.top();
    if (!u.isDictionary(root))
        return R::failure(broken(QStringLiteral("its root is not a dictionary")));
    auto entries = u.dictionaryEntries(root);
    if (!entries)
        return R::failure(entries.error());
    for (const auto& [k, uid] : *entries)
        if (k == key)
            return uid;
    return R::failure(broken(QStringLiteral("it holds no \"%1\"").arg(key)));
}

Result<RecordList> decodeRecordArray(const KeyedUnarchiver& u, KeyedUnarchiver::Uid uid, int depth)
{
    using R = Result<RecordList>;
    auto elems = u.arrayElements(uid);
    if (!elems)
        return R::failure(elems.error());
    RecordList list;
    list.reserve(qsizetype(elems->size()));
    for (auto e : *elems) {
        auto r = decodeRecord(u, e, depth + 1);
        if (!r)
            return R::failure(r.error());
        list.append(std::move(*r));
    }
    return list;
}
} // namespace

KeyedArchiver::Uid encodeRecord(KeyedArchiver& archiver, const Record& record)
{
    std::vector<std::pair<QString, KeyedArchiver::Uid>> fields;
    fields.emplace_back(kProperties, archiver.encodeDict(record.properties()));
    for (const auto& [name, list] : record.presentLists()) {
        std::vector<KeyedArchiver::Uid> uids;
        uids.reserve(size_t(list->size()));
        for (const auto& child : *list)
            uids.push_back(child ? encodeRecord(archiver, *child) : 0);
        fields.emplace_back(name, archiver.encodeArrayOfUids(uids));
    }
    return archiver.addObject(record.className(), {}, fields);
}

Result<RecordPtr> decodeRecord(const KeyedUnarchiver& u, KeyedUnarchiver::Uid uid, int depth)
{
    using R = Result<RecordPtr>;
    if (depth > 32)
        return R::failure(broken(QStringLiteral("records nested too deeply")));
    const QString className = u.className(uid);
    const RecordClass* cls = RecordClass::named(className);
    if (!cls)
        return R::failure(broken(className.isEmpty() ? QStringLiteral("object %1 is not a record").arg(uid)
                                                     : QStringLiteral("unknown record class \"%1\"").arg(className)));
    RecordPtr record = Record::createBare(cls->type);
    const auto properties = u.reference(uid, kProperties);
    if (!properties)
        return R::failure(properties.error());
    if (const auto p = *properties) {
        if (!u.isDictionary(p))
            return R::failure(broken(QStringLiteral("the properties of a %1 are not a dictionary").arg(className)));
        auto props = u.decodeDictionary(p);
        if (!props)
            return R::failure(props.error());
        record->properties() = std::move(*props);
        // An icon in a form we do not know reads as the class's own icon.
        Value& img = record->properties().ref(kImage);
        if (img.kind() == Value::Kind::Image && img.imageName().isEmpty() && !cls->defaultImage.isEmpty())
            img = Value::image(cls->defaultImage);
        else if (img.isNull())
            record->properties().remove(kImage);
    }
    for (const ListSpec& listSpec : cls->lists) {
        const auto l = u.reference(uid, listSpec.name);
        if (!l)
            return R::failure(l.error());
        if (!*l)
            continue;
        auto list = decodeRecordArray(u, *l, depth);
        if (!list)
            return R::failure(list.error());
        record->setList(listSpec.name, std::make_shared<RecordList>(std::move(*list)));
    }
    return record;
}

QByteArray archiveRecord(const Record& record)
{
    KeyedArchiver a;
    const auto root = encodeRecord(a, record);
    return a.finish(root);
}

Result<RecordPtr> unarchiveRecord(const QByteArray& bytes, std::optional<RecordType> expected)
{
    using R = Result<RecordPtr>;
    KeyedUnarchiver u;
    if (auto st = u.open(bytes); !st)
        return R::failure(st.error);
    const auto root = u.top();
    if (root == 0)
        return R::failure(broken(QStringLiteral("it has no root object")));
    auto r = decodeRecord(u, root);
    if (!r)
        return r;
    if (expected && (*r)->type() != *expected)
        return R::failure(broken(QStringLiteral("it holds a %1, not a %2").arg((*r)->className(), RecordClass::of(*expected).name)));
    return r;
}

QByteArray archiveRecordList(const QString& key, const RecordList& records)
{
    KeyedArchiver a;
    std::vector<KeyedArchiver::Uid> uids;
    uids.reserve(size_t(records.size()));
    for (const auto& r : records)
        uids.push_back(encodeRecord(a, *r));
    const auto list = a.encodeArrayOfUids(uids);
    const auto root = a.encodeDictOfUids({{key, list}});
    return a.finish(root);
}

Result<RecordList> unarchiveRecordList(const QByteArray& bytes, const QString& key)
{
    using R = Result<RecordList>;
    KeyedUnarchiver u;
    if (auto st = u.open(bytes); !st)
        return R::failure(st.error);
    auto entry = rootDictionaryEntry(u, key);
    if (!entry)
        return R::failure(entry.error());
    if (!u.isArray(*entry))
        return R::failure(broken(QStringLiteral("\"%1\" is not a list").arg(key)));
    return decodeRecordArray(u, *entry, 0);
}

QByteArray archiveRecordUnderKey(const QString& key, const Record& record)
{
    KeyedArchiver a;
    const auto r = encodeRecord(a, record);
    const auto root = a.encodeDictOfUids({{key, r}});
    return a.finish(root);
}

Result<RecordPtr> unarchiveRecordUnderKey(const QByteArray& bytes, const QString& key, RecordType expected)
{
    using R = Result<RecordPtr>;
    KeyedUnarchiver u;
    if (auto st = u.open(bytes); !st)
        return R::failure(st.error);
    auto entry = rootDictionaryEntry(u, key);
    if (!entry)
        return R::failure(entry.error());
    auto r = decodeRecord(u, *entry);
    if (!r)
        return r;
    if ((*r)->type() != expected)
        return R::failure(broken(QStringLiteral("it holds a %1, not a %2").arg((*r)->className(), RecordClass::of(expected).name)));
    return r;
}

RecordPtr deepCopy(const Record& record)
{
    auto copy = unarchiveRecord(archiveRecord(record));
    Q_ASSERT(copy.ok());
    return copy.ok() ? *copy : Record::createBare(record.type());
}

} // namespace selvano
