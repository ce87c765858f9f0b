#include "model/archive.h"

#include "platform/filedigest.h"
#include "platform/fileio.h"
#include "platform/mappedfile.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>
#include <memory>
#include <vector>
#include <functional>
#include <unordered_map>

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

constexpr int kMaxRecordDepth = 32;
constexpr quint64 kMaxWeight = quint64(1) << 62;

quint64 addWeight(quint64 a, quint64 b)
{
    return std::min(a + b, kMaxWeight);
}

// The fields a record of a class is read from: "properties", then its lists in archive order.
const QStringList& fieldNames(const RecordClass& cls)
{
    static const std::vector<QStringList> names = [] {
        std::vector<QStringList> out;
        for (const RecordClass* c : RecordClass::all()) {
            QStringList n{kProperties};
            for (const ListInfo& l : c->lists)
                n << l.name;
            out.push_back(n);
        }
        return out;
    }();
    return names[size_t(cls.type)];
}

// Items in blocks that stay in place while more are added: 64, 128, … 16,384 items, then 16,384
// each. The large blocks come straight from the system and go back to it when the reader is
// done, rather than leave holes between the records read.
template <typename T>
class StableBlocks {
public:
    quint32 size() const { return m_size; }
    T& operator[](quint32 i) const
    {
        const auto [block, offset] = place(i);
        return m_blocks[block][offset];
    }
    T& emplaceBack()
    {
        const auto [block, offset] = place(m_size);
        if (block == m_blocks.size())
            m_blocks.push_back(std::make_unique<T[]>(size_t(1) << (kFirstBits + std::min<size_t>(block, kDoublings))));
        ++m_size;
        return m_blocks[block][offset];
    }

private:
    static constexpr quint32 kFirstBits = 6, kDoublings = 8;
    static constexpr quint32 kSmall = ((1u << kDoublings) - 1) << kFirstBits; // items in the growing blocks
    static std::pair<size_t, size_t> place(quint32 i)
    {
        if (i < kSmall) {
            const quint32 block = quint32(std::bit_width((i >> kFirstBits) + 1) - 1);
            return {block, i - (((1u << block) - 1) << kFirstBits)};
        }
        const quint32 j = i - kSmall;
        return {kDoublings + (j >> (kFirstBits + kDoublings)), j & ((1u << (kFirstBits + kDoublings)) - 1)};
    }
    std::vector<std::unique_ptr<T[]>> m_blocks;
    quint32 m_size = 0;
};

// Reads the records of one archive. Every record and every list of records is read
// once, however often the file refers to it, and shared where the file shares it
// (a client keeps a list it shares; a year, tab or cash book copies it when it is set).
// What the sharing adds up to is counted against the reader's budget, and a record
// or list that contains itself is refused.
class RecordReader {
public:
    using Uid = KeyedUnarchiver::Uid;
    explicit RecordReader(const KeyedUnarchiver& u) : m_u(u), m_marks(u.takeMarks()) {}

    // `into`: 1 + the index in m_lists of the list the caller puts the record in next; 0 for none.
    Result<RecordPtr> record(Uid uid, int depth, quint32 into = 0);
    Result<RecordListPtr> list(Uid uid, int depth);
    // Called after every `records` records read.
    void setProgress(quint64 records, std::function<void()> progress)
    {
        m_progressEvery = records;
        m_progress = std::move(progress);
    }

private:
    // What was read of an object: one of these for every record and list of the archive. A
    // record read is found in the list it was first put in, which m_lists keeps (with every
    // record in it) while the reader lives, or in m_loose; a list read is in m_lists.
    struct Known {
        quint32 place = 0;    // a list: its index in m_lists; a record: 1 + the index in m_lists of its list, or 0 (m_loose)
        quint32 position = 0; // a record: its index in that list, or in m_loose
        quint32 weight = 0;   // kBigWeight: the weight is in m_bigWeights
        quint16 height = 0;
        bool busy = false;
        quint8 read = kUnread;
    };
    static_assert(sizeof(Known) == 16);
    static constexpr quint8 kUnread = 0, kRecord = 1, kList = 2;
    static constexpr quint32 kBigWeight = ~quint32(0);
    RecordPtr recordOf(const Known& k) const { return k.place ? (*m_lists[k.place - 1])[k.position] : m_loose[k.position]; }
    const RecordListPtr& listOf(const Known& k) const { return m_lists[k.place]; }
    void setList(Known& k, Uid id, RecordListPtr list, quint64 weight, int height)
    {
        k.place = quint32(m_lists.size());
        m_lists.push_back(std::move(list));
        k.read = kList;
        setSize(k, id, weight, height);
    }
    void setSize(Known& k, Uid id, quint64 weight, int height)
    {
        k.weight = weight < kBigWeight ? quint32(weight) : kBigWeight;
        if (weight >= kBigWeight)
            m_bigWeights[id] = weight;
        k.height = quint16(height);
    }
    quint64 weightOf(const Known& k, Uid id) const { return k.weight == kBigWeight ? m_bigWeights.at(id) : k.weight; }
    // A record or list read before: shared, its whole size counted again.
    bool reuse(const Known& k, Uid id, int depth, QString& error) const;
    // What is known of an object (by identity); null when nothing is.
    Known* find(Uid id)
    {
        quint32 i = m_marks ? m_u.mark(id) : 0;
        if (i == 0) {
            const auto it = m_index.find(id);
            if (it == m_index.end())
                return nullptr;
            i = it->second;
        }
        return &m_known[i - 1];
    }
    Known& at(Uid id)
    {
        if (Known* k = find(id))
            return *k;
        Known& k = m_known.emplaceBack();
        if (!m_marks || !m_u.setMark(id, m_known.size()))
            m_index.emplace(id, m_known.size());
        return k;
    }

    const KeyedUnarchiver& m_u;
    StableBlocks<Known> m_known;
    // Where in m_known an object is (1 + its index): the unarchiver's mark of a record (a
    // number it keeps for an object of a class it does not read, when this reader was the
    // first to ask for them), else (lists) by identity here.
    const bool m_marks;
    std::unordered_map<Uid, quint32> m_index;
    std::unordered_map<quint64, Uid> m_byContent; // the first list read of each stored content
    std::vector<RecordListPtr> m_lists; // every list read or being read, as read
    std::vector<RecordPtr> m_loose;     // the records read that no list holds (the one read first)
    std::unordered_map<Uid, quint64> m_bigWeights; // by identity, the weights that need more than 32 bits
    std::function<void()> m_progress;
    quint64 m_progressEvery = 0;
    quint64 m_recordsRead = 0;
};

bool RecordReader::reuse(const Known& k, Uid id, int depth, QString& error) const
{
    if (depth + k.height > kMaxRecordDepth) {
        error = broken(QStringLiteral("records nested too deeply"));
        return false;
    }
    if (!m_u.charge(weightOf(k, id))) {
        error = broken(QStringLiteral("too many objects"));
        return false;
    }
    return true;
}

Result<RecordPtr> RecordReader::record(Uid uid, int depth, quint32 into)
{
    using R = Result<RecordPtr>;
    if (depth > kMaxRecordDepth)
        return R::failure(broken(QStringLiteral("records nested too deeply")));
    const Uid id = m_u.identity(uid);
    if (const Known* k = find(id)) {
        if (k->busy)
            return R::failure(broken(QStringLiteral("object %1 contains itself").arg(uid)));
        if (k->read == kRecord) {
            QString error;
            if (!reuse(*k, id, depth, error))
                return R::failure(error);
            return recordOf(*k);
        }
    }
    const QString className = m_u.className(uid);
    const RecordClass* cls = RecordClass::named(className);
    if (!cls)
        return R::failure(broken(className.isEmpty() ? QStringLiteral("object %1 is not a record").arg(uid)
                                                     : QStringLiteral("unknown record class \"%1\"").arg(className)));
    const auto fields = m_u.references(uid, fieldNames(*cls));
    if (!fields)
        return R::failure(fields.error());
    Known& known = at(id);
    known.busy = true;
    const auto fail = [&](const QString& error) {
        known.busy = false;
        return R::failure(error);
    };
    RecordPtr record = Record::createBare(cls->type);
    quint64 weight = 1;
    int height = 0;
    if (const auto p = fields->front()) {
        if (!m_u.isDictionary(p))
            return fail(broken(QStringLiteral("the properties of a %1 are not a dictionary").arg(className)));
        quint64 propertiesWeight = 0;
        {
            // Taken over: the record holds the only copy.
            auto props = m_u.takeDictionary(p, cls->layout, &propertiesWeight);
            if (!props)
                return fail(props.error());
            record->setProperties(*props);
        }
        weight = addWeight(weight, propertiesWeight);
        // An icon in a form we do not know reads as the class's own icon.
        // (Through the dictionary: a file may hold the key on a class that has none.)
        const Value& img = record->properties().value(kImage);
        if (img.kind() == Value::Kind::Image && img.imageName().isEmpty() && !cls->defaultImage.isEmpty())
            record->properties().set(kImage, Value::image(cls->defaultImage));
        else if (img.isNull() && record->properties().contains(kImage))
            record->properties().remove(kImage);
    }
    for (size_t i = 0; i < cls->lists.size(); ++i) {
        const Uid l = (*fields)[i + 1];
        if (!l)
            continue;
        auto children = list(l, depth);
        if (!children)
            return fail(children.error());
        const Uid listId = m_u.identity(l);
        const Known& k = at(listId);
        weight = addWeight(weight, weightOf(k, listId));
        height = std::max(height, int(k.height));
        record->setList(cls->lists[i].name, *children);
    }
    known.busy = false;
    if (into) {
        known.place = into;
        known.position = quint32(m_lists[into - 1]->size()); // where the caller puts it
    } else {
        known.place = 0;
        known.position = quint32(m_loose.size());
        m_loose.push_back(record);
    }
    known.read = kRecord;
    setSize(known, id, weight, height);
    if (m_progress && ++m_recordsRead % m_progressEvery == 0)
        m_progress();
    return record;
}

Result<RecordListPtr> RecordReader::list(Uid uid, int depth)
{
    using R = Result<RecordListPtr>;
    const Uid id = m_u.identity(uid);
    if (const Known* k = find(id)) {
        if (k->busy)
            return R::failure(broken(QStringLiteral("object %1 contains itself").arg(uid)));
        if (k->read == kList) {
            QString error;
            if (!reuse(*k, id, depth, error))
                return R::failure(error);
            return listOf(*k);
        }
    }
    // Another list object that holds the very same stored elements: the same records, a list of its own.
    if (const quint64 content = m_u.contentIdentity(uid)) {
        const auto [it, first] = m_byContent.try_emplace(content, id);
        if (!first && it->second != id) {
            const Known* same = find(it->second);
            if (same && same->busy)
                return R::failure(broken(QStringLiteral("object %1 contains itself").arg(uid)));
            if (same && same->read == kList) {
                QString error;
                if (!reuse(*same, it->second, depth, error))
                    return R::failure(error);
                const quint64 sameWeight = weightOf(*same, it->second);
                const int sameHeight = same->height;
                auto copy = std::make_shared<RecordList>(*listOf(*same)); // shares the records, not the list
                setList(at(id), id, copy, sameWeight, sameHeight);
                return copy;
            }
        }
    }
    auto elems = m_u.arrayElements(uid);
    if (!elems)
        return R::failure(elems.error());
    Known& known = at(id);
    known.busy = true;
    // Filled in place: a record read into it is found there when it is used again, even
    // further down this list.
    const quint32 place = quint32(m_lists.size());
    auto read = std::make_shared<RecordList>();
    read->reserve(qsizetype(elems->size()));
    m_lists.push_back(read);
    quint64 weight = 1;
    int height = 0;
    for (auto e : *elems) {
        auto r = record(e, depth + 1, place + 1);
        if (!r) {
            known.busy = false;
            return R::failure(r.error());
        }
        const Uid recordId = m_u.identity(e);
        const Known& k = at(recordId);
        weight = addWeight(weight, weightOf(k, recordId));
        height = std::max(height, k.height + 1);
        read->append(std::move(*r));
    }
    known.busy = false;
    known.place = place;
    known.read = kList;
    setSize(known, id, weight, height);
    return read;
}
} // namespace

KeyedArchiver::Uid encodeRecord(KeyedArchiver& archiver, const Record& record)
{
    // A record that appears in several lists is written once and referred to from each.
    if (const auto known = archiver.knownObject(&record))
        return known;
    std::vector<std::pair<QString, KeyedArchiver::Uid>> fields;
    fields.emplace_back(kProperties, archiver.encodeDict(record.properties()));
    for (const auto& [name, list] : record.presentLists()) {
        if (const auto known = archiver.knownObject(list.get())) {
            fields.emplace_back(name, known); // a list object that two records share
            continue;
        }
        std::vector<KeyedArchiver::Uid> uids;
        uids.reserve(size_t(list->size()));
        for (const auto& child : *list)
            uids.push_back(child ? encodeRecord(archiver, *child) : 0);
        const auto uid = archiver.encodeArrayOfUids(uids);
        archiver.rememberObject(list.get(), uid);
        fields.emplace_back(name, uid);
    }
    const auto uid = archiver.addObject(record.className(), {}, fields);
    archiver.rememberObject(&record, uid);
    return uid;
}

Result<RecordPtr> decodeRecord(const KeyedUnarchiver& u, KeyedUnarchiver::Uid uid, int depth)
{
    const UncountedChanges reading; // new records only
    RecordReader reader(u);
    return reader.record(uid, depth);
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

namespace {
KeyedArchiver::Uid encodeRecordList(KeyedArchiver& a, const QString& key, const RecordList& records)
{
    std::vector<KeyedArchiver::Uid> uids;
    uids.reserve(size_t(records.size()));
    for (const auto& r : records)
        uids.push_back(encodeRecord(a, *r));
    const auto list = a.encodeArrayOfUids(uids);
    return a.encodeDictOfUids({{key, list}});
}
} // namespace

QByteArray archiveRecordList(const QString& key, const RecordList& records, qsizetype expectedSize)
{
    KeyedArchiver a;
    if (expectedSize > 0)
        a.reserve(size_t(expectedSize) + size_t(expectedSize) / 8); // room for some growth; untouched room costs nothing
    const auto root = encodeRecordList(a, key, records);
    return a.finish(root);
}

Status writeRecordListFile(const QString& path, const QString& key, const RecordList& records,
                           const std::function<Status()>& mayReplace, quint64* digest, std::optional<FileStamp>* stamp)
{
    return writeFileAtomically(
        path,
        [&](int fd) {
            KeyedArchiver a;
            Status written;
            if (a.writeInto(fd)) {
                written = a.finishFile(encodeRecordList(a, key, records));
            } else {
                // A file that cannot be mapped is written from memory.
                const QByteArray bytes = a.finish(encodeRecordList(a, key, records));
                written = writeAllAt(fd, bytes.constData(), bytes.size(), 0);
            }
            if (written && digest) {
                // Read back from the system's file cache, where the pages just written still are.
                const auto d = digestOfOpenFile(fd);
                if (!d)
                    return Status::failure(systemErrorText(errno));
                *digest = *d;
            }
            return written;
        },
        mayReplace, stamp);
}

namespace {
Result<RecordList> readRecordList(const QByteArray& bytes, const QString& key, const std::function<void()>& progress)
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
    const UncountedChanges reading; // new records only
    RecordReader reader(u);
    if (progress)
        reader.setProgress(1024, progress);
    auto list = reader.list(*entry, 0);
    if (!list)
        return R::failure(list.error());
    return RecordList(**list);
}
} // namespace

Result<RecordList> unarchiveRecordList(const QByteArray& bytes, const QString& key)
{
    return readRecordList(bytes, key, {});
}

Result<RecordList> readRecordListFile(const QString& path, const QString& key, qint64* size)
{
    using R = Result<RecordList>;
    auto file = MappedFile::open(path);
    if (!file)
        return R::failure(file.error());
    MappedFile& mapped = **file;
    if (size)
        *size = mapped.size();
    // The pages read so far go back every 1,024 records (about a megabyte of the file):
    // what is read again (the keys and classes near the start, the offset table's next part)
    // comes back from the system's file cache. A drop costs about a third of a millisecond
    // whatever it gives back; every 256 records would keep at most half a megabyte less mapped
    // in a book of 144,000 entries, for a tenth of a second more. The reader keeps the uids of
    // the references it read, so a value used again far from where it was first stored is
    // found without going back to its place in the file.
    auto records = readRecordList(mapped.bytes(), key, [&mapped] { mapped.dropPages(); });
    if (mapped.changedWhileRead())
        return R::failure(QStringLiteral("\"%1\" was changed by another program while it was read.").arg(path));
    return records;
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
