/*
 * Turns Values into the object table of a binary keyed archive, and such an archive back into
 * Values. When writing, each encode call returns a uid, the object's index in m_objects; an
 * object's parts are encoded before the object itself, and finish() or finishFile() wraps the
 * table and leaves the archiver as new. When reading, open() comes first and sizes the per-object
 * tables. Decoding then recurses through decodeValue() and decodeDictionaryInto(), which keep what
 * they decode so that a second reference shares it. A state per object tells unread, busy, taken
 * and done apart, and visit() charges the work to one limit for the whole archive.
 */
#include "platform/keyedarchive.h"

#include "platform/daterange.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>

namespace selvano {

namespace {
const QString kClass = QStringLiteral("$class");
const QString kNSObject = QStringLiteral("NSObject");
} // namespace

// ---- writing ----------------------------------------------------------------
//
// The order in which objects are added decides the bytes of the file; reading a
// file and writing it again must give the same bytes, so the order below is
// part of the format: the values of a dictionary before its keys, a class the
// first time it is used.

KeyedArchiver::KeyedArchiver()
{
    // The null object must be the first entry: uid 0 then stands for null in encode() and in the
    // reader, and also serves as "not made yet" for the class and image uids kept here.
    m_objects.push_back(m_writer.addString(QStringLiteral("$null")));
    m_classKey = m_writer.addString(kClass);
    m_nsKeys = m_writer.addString(QStringLiteral("NS.keys"));
    m_nsObjects = m_writer.addString(QStringLiteral("NS.objects"));
}

// Gives a leaf its uid. The writer's mark for the leaf doubles as the lookup, so a leaf that comes
// back with the same ref gets the uid it had before and m_objects does not grow.
KeyedArchiver::Uid KeyedArchiver::addPlain(Ref ref)
{
    // The leaf's uid is kept beside the leaf in the writer's table of leaves.
    static_assert(kNoUid == BinaryPlistWriter::kNoMark);
    // A reference into the writer's table: the assignment below is what records the uid for the
    // next call.
    Uid& known = m_writer.markOf(ref);
    if (known == kNoUid) {
        known = Uid(m_objects.size());
        m_objects.push_back(ref);
    }
    return known;
}

// Appends without any lookup, so two containers of equal content get two uids. Sharing is left to
// the callers: classUid(), the date and image tables in encode(), and knownObject().
KeyedArchiver::Uid KeyedArchiver::addContainer(Ref ref)
{
    const Uid uid = Uid(m_objects.size());
    m_objects.push_back(ref);
    return uid;
}

// Finds the class by its name alone in a linear search, so the superclasses given at the first use
// of a name are the ones written. Later calls with that name return the same uid whatever
// superclasses they pass.
KeyedArchiver::Uid KeyedArchiver::classUid(const QString& className, const QStringList& superclasses)
{
    for (const auto& [name, uid] : m_classUids)
        if (name == className)
            return uid;
    // The chain runs from the class up to the root: NSMutableArray with the superclass NSArray
    // gives NSMutableArray, NSArray, NSObject.
    std::vector<Ref> chain;
    chain.push_back(m_writer.addString(className));
    for (const auto& s : superclasses)
        chain.push_back(m_writer.addString(s));
    chain.push_back(m_writer.addString(kNSObject));
    const Ref classes = m_writer.addArray(chain);
    const Ref classesKey = m_writer.addString(QStringLiteral("$classes"));
    const Ref classNameKey = m_writer.addString(QStringLiteral("$classname"));
    const Ref keys[] = {classesKey, classNameKey};
    // The first text of the chain is the class name itself, so its ref is used again for
    // $classname.
    const Ref values[] = {classes, chain.front()};
    const Uid uid = addContainer(m_writer.addDict(keys, values, 2));
    m_classUids.emplace_back(className, uid);
    return uid;
}

// The class is made at the first list and its uid kept. Zero can mean "not made" because index 0
// is taken by the null object.
KeyedArchiver::Uid KeyedArchiver::arrayClass()
{
    if (!m_arrayClass)
        m_arrayClass = classUid(QStringLiteral("NSMutableArray"), {QStringLiteral("NSArray")});
    return m_arrayClass;
}

KeyedArchiver::Uid KeyedArchiver::dictionaryClass()
{
    if (!m_dictionaryClass)
        m_dictionaryClass = classUid(QStringLiteral("NSMutableDictionary"), {QStringLiteral("NSDictionary")});
    return m_dictionaryClass;
}

// The uids in `fields` are of objects already added, so these come before the class (when it is
// new) and before the object. The $class entry is written first, then the fields in the order
// given; nothing is sorted.
KeyedArchiver::Uid KeyedArchiver::addObject(const QString& className, const QStringList& superclasses,
                                            const std::vector<std::pair<QString, Uid>>& fields)
{
    const Uid cls = classUid(className, superclasses);
    std::vector<Ref> keys, values;
    keys.reserve(fields.size() + 1);
    values.reserve(fields.size() + 1);
    keys.push_back(m_classKey);
    values.push_back(m_writer.addUid(cls));
    for (const auto& [k, u] : fields) {
        keys.push_back(m_writer.addString(k));
        values.push_back(m_writer.addUid(u));
    }
    return addContainer(m_writer.addDict(keys.data(), values.data(), keys.size()));
}

// Expects the elements to be encoded already. That is why the shared buffer m_valueRefs can be
// used here: nothing in this method encodes another list or dictionary that would overwrite it.
KeyedArchiver::Uid KeyedArchiver::encodeArrayOfUids(const std::vector<Uid>& uids)
{
    const Uid cls = arrayClass();
    m_valueRefs.resize(uids.size());
    for (size_t i = 0; i < uids.size(); ++i)
        m_valueRefs[i] = m_writer.addUid(uids[i]);
    // The count is passed on its own, as the buffer is shared with the other encoders and is
    // resized for each use.
    const Ref array = m_writer.addArray(m_valueRefs.data(), uids.size());
    const Ref keys[] = {m_classKey, m_nsObjects};
    const Ref values[] = {m_writer.addUid(cls), array};
    return addContainer(m_writer.addDict(keys, values, 2));
}

// Returns the ref of the uid that points to the key's text. The last key seen at each position is
// remembered, so a run of dictionaries with the same keys in the same order costs one text
// comparison per key instead of three lookups in the writer.
KeyedArchiver::Ref KeyedArchiver::keyRef(size_t i, const QString& key)
{
    if (i < m_keyCache.size() && m_keyCache[i].first == key)
        return m_keyCache[i].second;
    // Only a text never seen before adds objects here, so the cache changes nothing in the file.
    const Ref ref = m_writer.addUid(addPlain(m_writer.addString(key)));
    // Positions from kRemembered on are looked up in the writer each time, which bounds the cache
    // for very large dictionaries.
    if (i < kRemembered) {
        if (i >= m_keyCache.size())
            m_keyCache.resize(i + 1);
        m_keyCache[i] = {key, ref};
    }
    return ref;
}

// Writes a dictionary whose values already have uids; keyAt(i) gives the text and uidAt(i) the uid
// of entry i. The key texts are added here, after the caller has encoded the values, which keeps
// the order the format needs. The callbacks must only read: encoding inside them would overwrite
// m_keyRefs and m_valueRefs.
template <class KeyAt, class UidAt>
KeyedArchiver::Uid KeyedArchiver::encodeKeyedDict(size_t count, KeyAt keyAt, UidAt uidAt)
{
    const Uid cls = dictionaryClass();
    m_keyRefs.resize(count);
    m_valueRefs.resize(count);
    // Both refs of an entry are made before those of the next one: key 0, value 0, key 1, value 1.
    // Two separate loops would add the objects to the writer in another order.
    for (size_t i = 0; i < count; ++i) {
        m_keyRefs[i] = keyRef(i, keyAt(i));
        m_valueRefs[i] = m_writer.addUid(uidAt(i));
    }
    const Ref keys = m_writer.addArray(m_keyRefs.data(), count);
    const Ref objects = m_writer.addArray(m_valueRefs.data(), count);
    const Ref dictKeys[] = {m_classKey, m_nsKeys, m_nsObjects};
    const Ref dictValues[] = {m_writer.addUid(cls), keys, objects};
    return addContainer(m_writer.addDict(dictKeys, dictValues, 3));
}

// Keeps the entries in the order given and does not look for a key that occurs twice.
KeyedArchiver::Uid KeyedArchiver::encodeDictOfUids(const std::vector<std::pair<QString, Uid>>& entries)
{
    return encodeKeyedDict(
        entries.size(), [&](size_t i) -> const QString& { return entries[i].first; },
        [&](size_t i) { return entries[i].second; });
}

namespace {
// Plain values that are written as the same object: same kind, same bits.
bool samePlainValue(const Value& a, const Value& b)
{
    // The kinds are compared first, so an Int32 and an Int64 of the same number do not match here
    // and the second goes through encode() again.
    if (a.kind() != b.kind())
        return false;
    switch (a.kind()) {
    case Value::Kind::String:
    case Value::Kind::Float:
    case Value::Kind::Double:
    case Value::Kind::Int32:
    case Value::Kind::Int64:
    case Value::Kind::Bool: return a == b; // texts by content, reals by their bits
    case Value::Kind::Date: {
        // Compared as bytes, like the key of m_dateUids: 0.0 and -0.0 are different dates here,
        // while a NaN matches a NaN of the same bits.
        const double x = a.toDate()->seconds, y = b.toDate()->seconds;
        return std::memcmp(&x, &y, sizeof x) == 0;
    }
    // Lists, dictionaries, images and data never match, so each of them is passed to encode().
    default: return false;
    }
}

// The kinds must be the ones samePlainValue() compares. A kind listed only here would be put into
// the cache and never be found there.
bool isPlainValue(Value::Kind kind)
{
    switch (kind) {
    case Value::Kind::String:
    case Value::Kind::Float:
    case Value::Kind::Double:
    case Value::Kind::Int32:
    case Value::Kind::Int64:
    case Value::Kind::Bool:
    case Value::Kind::Date: return true;
    default: return false;
    }
}
} // namespace

// Collects the uids and key pointers on two stacks shared with nested calls. If the outer
// dictionary has pushed two entries and its third value is a dictionary, the inner call works from
// base + 2 and cuts the stacks back to there, so the outer entries stay next to each other. The
// key pointers lead into `d`, which must stay unchanged until the end.
KeyedArchiver::Uid KeyedArchiver::encodeDict(const Dict& d)
{
    // The values first (they may hold dictionaries of their own), then the dictionary.
    // A plain value equal to the one before at its position has the same uid: encoding
    // it again would find the objects already there and add nothing.
    const size_t base = m_uidStack.size();
    size_t position = 0;
    for (const auto& entry : d) {
        const Value& v = entry.second;
        Uid u;
        if (position < m_valueCache.size() && samePlainValue(m_valueCache[position].first, v)) {
            u = m_valueCache[position].second;
        } else {
            // Encoding a nested dictionary fills this same cache and may resize it, so no
            // reference into it is held across the call and its size is checked again below.
            // Entries left by the nested dictionary do no harm, because a uid holds for the whole
            // archive.
            u = encode(v);
            if (position < kRemembered && isPlainValue(v.kind())) {
                if (position >= m_valueCache.size())
                    m_valueCache.resize(position + 1);
                m_valueCache[position] = {v, u};
            }
        }
        m_uidStack.push_back(u);
        m_keyStack.push_back(&entry.first);
        ++position;
    }
    const Uid uid = encodeKeyedDict(
        position, [&](size_t i) -> const QString& { return *m_keyStack[base + i]; },
        [&](size_t i) { return m_uidStack[base + i]; });
    // Cutting back to `base` gives a caller further up its own entries again as the last ones on
    // the stacks.
    m_uidStack.resize(base);
    m_keyStack.resize(base);
    return uid;
}

// Returns the uid of the value, adding objects only where it is not shared with an earlier one.
// Both integer kinds go through the same addInt() call, so the archive does not record which of
// the two a Value was.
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
        // Dates are containers, which addContainer() does not share, so equal dates are found by
        // the bits of their seconds.
        auto it = m_dateUids.constFind(bits);
        if (it != m_dateUids.constEnd())
            return it.value();
        // The class, the time and the key are added in this order. Moving a line changes the bytes
        // of the file even though the object would read the same.
        const Uid cls = classUid(QStringLiteral("NSDate"), {});
        const Ref clsRef = m_writer.addUid(cls);
        const Ref time = m_writer.addDouble(s);
        const Ref timeKey = m_writer.addString(QStringLiteral("NS.time"));
        const Ref keys[] = {m_classKey, timeKey};
        const Ref values[] = {clsRef, time};
        const Uid uid = addContainer(m_writer.addDict(keys, values, 2));
        m_dateUids.insert(bits, uid);
        return uid;
    }
    case Value::Kind::Image: {
        const QString name = v.imageName();
        // Checks the name used last before the hash, for runs of records with the same image. The
        // uid is tested too: with no image written yet it is 0, and an empty name must not match
        // the empty pair.
        if (m_lastImage.second && m_lastImage.first == name)
            return m_lastImage.second;
        if (auto it = m_imageUids.constFind(name); it != m_imageUids.constEnd()) {
            m_lastImage = {name, it.value()};
            return it.value();
        }
        // The name gets its uid before the image. With 7 objects in the table and a new name, the
        // first image gives the name uid 7, the class NSImage 8 and the image itself 9.
        const Uid nameUid = addPlain(m_writer.addString(name));
        const Uid uid = addObject(QStringLiteral("NSImage"), {}, {{QStringLiteral("NSName"), nameUid}});
        m_imageUids.insert(name, uid);
        m_lastImage = {name, uid};
        return uid;
    }
    case Value::Kind::Array: {
        // A vector of its own for each call, since an element may be a list and come back here.
        // The elements get their uids before the list does.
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

// Returns the slot that holds `identity`, or the empty one where it belongs. The table size must
// be a power of two for the mask to work, and at least one slot must be empty or the search for an
// absent address would not end; rememberObject() and growObjects() see to both.
size_t KeyedArchiver::objectSlot(const void* identity) const
{
    // Fibonacci hashing: the top bits of the product spread the aligned addresses evenly.
    const size_t mask = m_objectIds.size() - 1;
    // The mask picks the bits used: with 1024 slots it is 1023, so bits 32 to 41 of the product
    // give the first slot. The search wraps from the last slot to slot 0.
    size_t i = size_t((quint64(quintptr(identity)) * 0x9e3779b97f4a7c15ULL) >> 32) & mask;
    while (m_objectIds[i] != nullptr && m_objectIds[i] != identity)
        i = (i + 1) & mask;
    return i;
}

// Returns 0 for an object not remembered. The address is all that is compared, so an object must
// stay alive while it is remembered: another one made at the same address would be taken for it.
KeyedArchiver::Uid KeyedArchiver::knownObject(const void* identity) const
{
    // An empty table has to be caught before objectSlot(), which would compute its mask from size
    // 0. A null address marks an empty slot and so cannot be a key.
    if (m_objectIds.empty() || !identity)
        return 0;
    const size_t i = objectSlot(identity);
    return m_objectIds[i] ? m_objectUids[i] : 0;
}

// Remembering the same address again replaces its uid and does not count it twice.
void KeyedArchiver::rememberObject(const void* identity, Uid uid)
{
    if (!identity)
        return;
    // Keeps at most seven eighths of the slots in use. With 1024 slots, the 896th object gives
    // 7168 against 7168 and fits; the 897th gives 7176 and doubles the table first. The empty
    // table grows at its first object.
    if ((m_objectCount + 1) * 8 > m_objectIds.size() * 7)
        growObjects();
    // Looked up after growing, since growing moves the entries to other slots.
    const size_t i = objectSlot(identity);
    if (!m_objectIds[i]) {
        m_objectIds[i] = identity;
        ++m_objectCount;
    }
    m_objectUids[i] = uid;
}

// Starts at 1024 slots and doubles, which keeps the size a power of two. Each address is placed
// anew because the larger mask changes its slot; the number of objects stays as it was.
void KeyedArchiver::growObjects()
{
    std::vector<const void*> ids = std::move(m_objectIds);
    std::vector<Uid> uids = std::move(m_objectUids);
    const size_t size = std::max<size_t>(1024, ids.size() * 2);
    m_objectIds.assign(size, nullptr);
    m_objectUids.assign(size, 0);
    for (size_t j = 0; j < ids.size(); ++j) {
        if (!ids[j])
            continue;
        const size_t i = objectSlot(ids[j]);
        m_objectIds[i] = ids[j];
        m_objectUids[i] = uids[j];
    }
}

// Builds the outermost dictionary. The object array is copied from m_objects at this point, so
// whatever is to be in the archive must be encoded before. The texts added below belong to the
// property list around the table and get no uid.
BinaryPlistWriter::Ref KeyedArchiver::addTop(Uid root, const QString& topKey)
{
    const Ref objects = m_writer.addArray(m_objects);
    const Ref rootRef = m_writer.addUid(root);
    const Ref topKeyRef = m_writer.addString(topKey);
    const Ref top = m_writer.addDict(&topKeyRef, &rootRef, 1);
    const Ref version = m_writer.addInt(100000);
    const Ref archiver = m_writer.addString(QStringLiteral("NSKeyedArchiver"));
    // The elements of a braced list are evaluated from left to right, which fixes the order in
    // which these texts are added; as arguments of one function call their order would be open.
    const Ref keys[] = {m_writer.addString(QStringLiteral("$version")), m_writer.addString(QStringLiteral("$archiver")),
                        m_writer.addString(QStringLiteral("$top")), m_writer.addString(QStringLiteral("$objects"))};
    const Ref values[] = {version, archiver, top, objects};
    return m_writer.addDict(keys, values, 4);
}

// Ends the archive and leaves this archiver as newly made. Uids from before mean nothing in the
// next archive.
QByteArray KeyedArchiver::finish(Uid root, const QString& topKey)
{
    const Ref top = addTop(root, topKey);
    // The archiver's tables go before the file is finished: they are as large as a part of it.
    BinaryPlistWriter writer = std::move(m_writer);
    *this = KeyedArchiver();
    return writer.take(top);
}

// Ends the archive as finish() does, but through the writer's finishFile(), whose status is
// returned in place of the bytes.
Status KeyedArchiver::finishFile(Uid root, const QString& topKey)
{
    const Ref top = addTop(root, topKey);
    BinaryPlistWriter writer = std::move(m_writer);
    *this = KeyedArchiver();
    return writer.finishFile(top);
}

// ---- reading ----------------------------------------------------------------

Status KeyedUnarchiver::open(const QByteArray& bytes)
{
    *this = KeyedUnarchiver();
    Status st = readObjects(bytes);
    // On failure the reader is reset, so its tables never describe an archive that was only partly
    // read.
    if (!st) {
        *this = KeyedUnarchiver();
        return st;
    }
    if (count() >= kNoMemoBase) { // a memo's number (at most one per object) stays below kNoMemoBase
        *this = KeyedUnarchiver();
        return Status::failure(QStringLiteral("Not a readable archive: Broken property list: too many objects"));
    }
    // Each table has one entry per object and is not resized while decoding, so references into
    // m_state stay valid through the recursion. The bases are kept per block of objects; the extra
    // one covers the last, incomplete block.
    const size_t n = size_t(count());
    m_state.assign(n, kUnread);
    m_slots.assign(n, 0);
    m_slotBases.assign((n >> kSlotBlockBits) + 1, SlotBases{});
    m_classOf.assign(n, kClassUnread);
    // Every key and element examined counts, and every use of a shared object its whole
    // size again: what a file can make the reader build stays proportional to the file.
    m_visitLimit = 8 * m_view.size() + (quint64(1) << 16);
    return st;
}

// Finds the class of an object and remembers the answer in one byte per object: the index of the
// class, kManyClasses when the index is in m_manyClasses instead, or kNoClass. An object without a
// usable class gives an empty ClassInfo.
const KeyedUnarchiver::ClassInfo& KeyedUnarchiver::classOf(Uid uid) const
{
    static const ClassInfo none;
    if (uid == 0 || uid >= count())
        return none;
    quint8& known = m_classOf[canon(uid)];
    if (known != kClassUnread) {
        if (known == kNoClass)
            return none;
        return m_classes[size_t(known == kManyClasses ? m_manyClasses.at(canon(uid)) : known)];
    }
    // Set before the checks, so that each early return below leaves "no class" as the remembered
    // answer and the object is not examined again.
    known = kNoClass;
    Object o, cls;
    if (!objectAt(uid, o) || o.type != BinaryPlistView::Type::Dict || !lookup(o, m_kClass, cls) || cls.type != BinaryPlistView::Type::Uid)
        return none;
    const Uid c = m_view.uid(cls);
    if (c == 0 || c >= count())
        return none;
    // Records in a row are mostly of one class.
    const quint32 classObject = canon(c);
    qint32 index = -1;
    // The class of the record before is compared first; the map is searched only when the class
    // changes.
    if (m_lastClass.first == classObject) {
        index = m_lastClass.second;
    } else if (const auto it = m_classIndex.find(classObject); it != m_classIndex.end()) {
        index = it->second;
    }
    if (index < 0) {
        // Only $classname decides the kind; the list of superclasses is not read. A class object
        // without a readable name is remembered too, with the kind None.
        ClassInfo info;
        Object d, name;
        if (objectAt(c, d) && d.type == BinaryPlistView::Type::Dict && lookup(d, m_kClassName, name) && name.isString())
            info.name = m_view.string(name);
        const QString& n = info.name;
        if (n.isEmpty())
            info.kind = ClassKind::None;
        else if (n == QLatin1String("NSMutableArray") || n == QLatin1String("NSArray"))
            info.kind = ClassKind::Array;
        else if (n == QLatin1String("NSMutableDictionary") || n == QLatin1String("NSDictionary"))
            info.kind = ClassKind::Dictionary;
        else if (n == QLatin1String("NSString") || n == QLatin1String("NSMutableString"))
            info.kind = ClassKind::String;
        else if (n == QLatin1String("NSDate"))
            info.kind = ClassKind::Date;
        else if (n == QLatin1String("NSImage"))
            info.kind = ClassKind::Image;
        else if (n == QLatin1String("NSData") || n == QLatin1String("NSMutableData"))
            info.kind = ClassKind::Data;
        else
            info.kind = ClassKind::Other;
        // Taken before push_back(), so it is the position the new entry gets.
        index = qint32(m_classes.size());
        m_classes.push_back(std::move(info));
        m_classIndex.emplace(classObject, index);
    }
    m_lastClass = {classObject, index};
    // A small index fits into the byte itself: class 3 is stored as 3. From kManyClasses on, the
    // byte only says that the map has the index.
    if (index < kManyClasses) {
        known = quint8(index);
    } else {
        known = kManyClasses;
        m_manyClasses[canon(uid)] = index;
    }
    return m_classes[size_t(index)];
}

// Marks and memos share one slot per object. An object that is not markable is refused here, and
// the assertions in the keep methods check the other side, that a markable object gets no memo.
bool KeyedUnarchiver::setMark(Uid uid, quint32 mark) const
{
    if (!isMarkable(uid))
        return false;
    setSlotValue(canon(uid), kMarkSlot, mark);
    return true;
}

// Stores a number in an object's slot as its distance from a base of the block, plus one, so that
// 0 stays free for "none". With a base of 100, the number 130 is stored as 31 and read back as 100
// + 31 - 1. A block whose numbers lie too far apart is moved to m_wideSlots, where they are kept
// whole.
void KeyedUnarchiver::setSlotValueFar(quint32 id, SlotKind kind, quint32 value) const
{
    const quint32 block = id >> kSlotBlockBits;
    SlotBases& b = m_slotBases[block];
    if (b.wide()) {
        m_wideSlots[b.wideIndex() << kSlotBlockBits | (id & (kSlotBlock - 1))] = value;
        return;
    }
    // Clearing comes before the base is looked at: a 0 must not become the first number that sets
    // the base of a block.
    if (value == 0) {
        m_slots[id] = 0;
        return;
    }
    quint32& base = b.of(kind);
    // The first number of its kind kept in a block sets its base a little below it: memos are
    // made, and marks set, mostly in the order of their objects.
    if (base == (kind == kMarkSlot ? kNoMarkBase : kNoMemoBase))
        base = value > kSlotBack ? value - kSlotBack : 0;
    // The first comparison is needed because the numbers are unsigned: below the base, the
    // difference would wrap round to a huge one.
    if (value >= base && value - base < kSlotReach) {
        m_slots[id] = Slot(value - base + 1);
        return;
    }
    // Too far from the base: the block's numbers are kept whole from now on. A slot holds a
    // memo exactly when its object was decoded and kept (a mark is never set for one).
    const size_t wide = m_wideSlots.size() >> kSlotBlockBits;
    m_wideSlots.resize(m_wideSlots.size() + kSlotBlock, 0);
    const quint32 first = block << kSlotBlockBits;
    // The last block may be shorter than kSlotBlock, so the end is cut to the number of objects.
    const quint32 end = quint32(std::min<size_t>(size_t(first) + kSlotBlock, m_slots.size()));
    // Turns each distance back into its number before the slot is overwritten. Which base a slot
    // counts from is told by the object's state, so the state must fit what its slot holds;
    // callers therefore change a state only next to its slot.
    for (quint32 other = first; other < end; ++other) {
        if (const Slot d = m_slots[other])
            m_wideSlots[wide << kSlotBlockBits | (other - first)] = b.of(slotKindOf(m_state[other])) + d - 1;
        m_slots[other] = kWideSlot;
    }
    // Replaces the memo base by the index of the wide block, so it must come after the loop, which
    // still needs that base. The new number is stored last and overrides whatever was carried over
    // for this object.
    b.of(kMemoSlot) = kWideBlock | quint32(wide);
    m_wideSlots[wide << kSlotBlockBits | (id - first)] = value;
}

QString KeyedUnarchiver::className(Uid uid) const
{
    return classOf(uid).name;
}

// Looks up one field by way of references(). A missing field gives 0 and is no failure, as 0 also
// stands for a stored null.
Result<KeyedUnarchiver::Uid> KeyedUnarchiver::reference(Uid object, const QString& key) const
{
    using R = Result<Uid>;
    auto refs = references(object, QStringList{key});
    if (!refs)
        return R::failure(refs.error());
    return refs->front();
}

// Goes over the object's fields once for all the names and returns the uids in the order of
// `names`. A missing field, or an object that is no dictionary, gives 0; a field that is present
// but holds no uid within range is a failure.
Result<std::vector<KeyedUnarchiver::Uid>> KeyedUnarchiver::references(Uid object, const QStringList& names) const
{
    using R = Result<std::vector<Uid>>;
    QString why;
    Object o;
    if (!objectAt(object, o, &why))
        return R::failure(errorFor(object, why));
    std::vector<Uid> out(size_t(names.size()), 0);
    if (o.type != BinaryPlistView::Type::Dict)
        return out;
    // Charged before the loop, so that an object with a huge number of fields is refused before
    // they are read.
    if (!visit(o.count))
        return R::failure(errorFor(object, QStringLiteral("too many objects")));
    std::vector<bool> found(size_t(names.size()), false);
    for (quint64 i = 0; i < o.count; ++i) {
        Object key;
        if (!m_view.object(m_view.ref(o, i), key))
            continue;
        for (qsizetype j = 0; j < names.size(); ++j) {
            if (found[size_t(j)] || !m_view.stringEquals(key, QStringView(names[j])))
                continue;
            // The first field of a name counts, as a lookup would find it.
            found[size_t(j)] = true;
            // A stored dictionary lists all its keys and then all its values. With 3 fields, the
            // value of key 1 is at position 3 + 1 = 4.
            Object v;
            if (!m_view.object(m_view.ref(o, o.count + i), v) || v.type != BinaryPlistView::Type::Uid || m_view.uid(v) >= count())
                return R::failure(errorFor(object, QStringLiteral("\"%1\" is not a reference").arg(names[j])));
            out[size_t(j)] = m_view.uid(v);
            break;
        }
    }
    return out;
}

bool KeyedUnarchiver::isArray(Uid uid) const
{
    return kindOf(uid) == ClassKind::Array;
}

bool KeyedUnarchiver::isDictionary(Uid uid) const
{
    return kindOf(uid) == ClassKind::Dictionary;
}

// Checks the range here so that callers can use the uid as an index. Uid 0 passes: it is a null
// element.
bool KeyedUnarchiver::elementAt(Uid uid, const Object& array, quint64 i, Uid& element, QString& error) const
{
    if (!m_view.uidAt(m_view.ref(array, i), element) || element >= count()) {
        error = errorFor(uid, QStringLiteral("reference out of range"));
        return false;
    }
    return true;
}

// Returns the uids without decoding them. A list without its element array is an error, while
// dictionaryArrays() reads a dictionary without both arrays as empty.
Result<std::vector<KeyedUnarchiver::Uid>> KeyedUnarchiver::arrayElements(Uid uid) const
{
    using R = Result<std::vector<Uid>>;
    if (!isArray(uid))
        return R::failure(errorFor(uid, QStringLiteral("not a list")));
    Object o, objs;
    if (!objectAt(uid, o) || !lookup(o, m_kObjects, objs) || objs.type != BinaryPlistView::Type::Array)
        return R::failure(errorFor(uid, QStringLiteral("list without elements")));
    // Must come before the vector is made: its size is a number from the file, and the limit keeps
    // it from asking for any amount of memory.
    if (!visit(objs.count))
        return R::failure(errorFor(uid, QStringLiteral("too many objects")));
    std::vector<Uid> out(size_t(objs.count));
    QString error;
    for (quint64 i = 0; i < objs.count; ++i)
        if (!elementAt(uid, objs, i, out[size_t(i)], error))
            return R::failure(error);
    return out;
}

// Identifies the stored element array by its index in the property list plus one, so that 0 can
// mean "no list or dictionary, or no elements". An array stored at index 41 gives 42, and the
// callers subtract the 1 again. Two objects with the same result share their stored elements.
quint64 KeyedUnarchiver::contentIdentity(Uid uid) const
{
    if (uid == 0 || uid >= count())
        return 0;
    const ClassKind kind = kindOf(uid);
    if (kind != ClassKind::Array && kind != ClassKind::Dictionary)
        return 0;
    Object o;
    if (!objectAt(uid, o))
        return 0;
    const quint64 elements = lookupIndex(o, m_kObjects);
    return elements == ~quint64(0) ? 0 : elements + 1;
}

// Replaces the bits of m_storedSeen by the uid of the first object over each stored array, found
// by going over all objects that are no longer unread. Objects that share a table entry are
// counted once, by their canon() uid.
void KeyedUnarchiver::rememberFirstByStored() const
{
    // A second object over a stored list already marked: from now on the first object over
    // each list is kept. So far, exactly one object was decoded (or is being decoded) over
    // each marked list.
    m_firstByStored.assign(size_t(m_view.count()), 0);
    for (size_t id = 1; id < m_state.size(); ++id) {
        if (canon(id) != id || m_state[id] == kUnread)
            continue;
        const quint64 content = contentIdentity(id);
        if (content && m_storedSeen[size_t(content - 1)] && m_firstByStored[size_t(content - 1)] == 0)
            m_firstByStored[size_t(content - 1)] = quint32(id);
    }
    // Frees the bits. From here on, a filled m_firstByStored tells takeSameContent() which of the
    // two tables is in use.
    m_storedSeen = std::vector<bool>();
}

namespace {
// The eight bytes of a number, boolean or date (see KeyedUnarchiver::numberOf()).
quint64 numberBits(const Value& v)
{
    // A float uses the low four bytes and the rest stays 0. An Int32 is widened with its sign: -1
    // becomes all ones, and numberOf() cuts it back to -1.
    quint64 bits = 0;
    switch (v.kind()) {
    case Value::Kind::Float: {
        const float f = v.toFloat();
        quint32 b;
        std::memcpy(&b, &f, sizeof b);
        bits = b;
        break;
    }
    case Value::Kind::Double: {
        const double d = v.toDouble();
        std::memcpy(&bits, &d, sizeof bits);
        break;
    }
    case Value::Kind::Date: {
        const double d = v.toDate()->seconds;
        std::memcpy(&bits, &d, sizeof bits);
        break;
    }
    case Value::Kind::Int32:
    case Value::Kind::Int64: bits = quint64(v.toInt64()); break;
    case Value::Kind::Bool: bits = v.toBool() ? 1 : 0; break;
    default: break;
    }
    return bits;
}
} // namespace

// The reverse of numberBits(), so both must treat a kind alike. The bits alone do not tell the
// kind; it has to come from the object's state.
Value KeyedUnarchiver::numberOf(Value::Kind kind, quint64 bits)
{
    double d;
    std::memcpy(&d, &bits, sizeof d);
    switch (kind) {
    case Value::Kind::Float: {
        const quint32 b = quint32(bits);
        float f;
        std::memcpy(&f, &b, sizeof f);
        return Value::float32(f);
    }
    case Value::Kind::Double: return Value::real(d);
    case Value::Kind::Date: return Value::date(Date{d});
    case Value::Kind::Int32: return Value::int32(qint32(bits));
    case Value::Kind::Int64: return Value::int64(qint64(bits));
    case Value::Kind::Bool: return Value::boolean(bits != 0);
    default: return Value();
    }
}

// The reverse of the four-byte form made in keep(). A date's bits are read as a signed number, so
// 0xffffffff gives -1.0 seconds.
Value KeyedUnarchiver::smallNumberOf(Value::Kind kind, quint32 bits)
{
    switch (kind) {
    case Value::Kind::Float: return Value::float32(std::bit_cast<float>(bits));
    case Value::Kind::Int32: return Value::int32(qint32(bits));
    case Value::Kind::Bool: return Value::boolean(bits != 0);
    case Value::Kind::Date: return Value::date(Date{double(qint32(bits))}); // whole seconds
    default: return Value();
    }
}

// Stores a decoded value in the smallest form that gives it back exactly, and returns the state
// that says which form it is. The caller must set that state at once, since the slot cannot be
// read correctly without it. A null needs no store; its state says everything.
quint8 KeyedUnarchiver::keep(Uid uid, const Value& v) const
{
    const quint8 state = doneState(v.kind());
    if (state == kDoneNull)
        return state;
    // Amounts (reals of four bytes), small integers, booleans and dates at a whole second (most
    // of them) in four bytes.
    bool small = false;
    quint32 smallBits = 0;
    switch (v.kind()) {
    case Value::Kind::Float: small = true, smallBits = std::bit_cast<quint32>(v.toFloat()); break;
    case Value::Kind::Int32: small = true, smallBits = quint32(v.toInt()); break;
    case Value::Kind::Bool: small = true, smallBits = v.toBool() ? 1 : 0; break;
    case Value::Kind::Date: {
        const double seconds = v.toDate()->seconds;
        // The range is tested before the conversion, because converting a double that does not fit
        // an integer is undefined. A NaN fails both comparisons and is kept in eight bytes.
        if (seconds >= double(std::numeric_limits<qint32>::min()) && seconds <= double(std::numeric_limits<qint32>::max())) {
            const qint32 whole = qint32(seconds);
            // A date is small only if it comes back with the same bits: 12.0 does, while 12.5
            // would come back as 12.0 and so goes to the eight-byte store.
            small = std::bit_cast<quint64>(double(whole)) == std::bit_cast<quint64>(seconds); // not -0.0
            smallBits = quint32(whole);
        }
        break;
    }
    default: break;
    }
    if (small) {
        Q_ASSERT(slotValue(canon(uid), kSmallSlot) == 0 && !isMarkable(uid));
        const quint32 i = m_smallMemos.add();
        m_smallMemos[i] = smallBits;
        // Stored as the index plus one, as 0 in a slot means that nothing is kept.
        setSlotValue(canon(uid), kSmallSlot, i + 1);
        // The state for the four-byte form has the same offset from kDoneSmall as the eight-byte
        // one has from kDoneNumber, so both ranges must list the kinds in the same order.
        return quint8(kDoneSmall + state - kDoneNumber);
    }
    if (state != kDone) {
        static_assert(sizeof(quintptr) == sizeof(quint64));
        Q_ASSERT(slotValue(canon(uid), kNumberSlot) == 0 && !isMarkable(uid));
        const quint32 i = m_numbers.add();
        m_numbers[i] = numberBits(v);
        setSlotValue(canon(uid), kNumberSlot, i + 1);
        return state;
    }
    if (v.kind() == Value::Kind::String)
        keepText(uid, v);
    else
        keepValue(uid) = v;
    return kDone;
}

// Makes room for a value that is neither text nor number. The word in m_memos holds its index in
// m_values shifted left by one, with kOtherMemo in the freed bit: index 5 becomes 10 with that
// tag. The caller fills the returned value and then sets the state.
Value& KeyedUnarchiver::keepValue(Uid uid) const
{
    Q_ASSERT(slotValue(canon(uid), kMemoSlot) == 0 && !isMarkable(uid));
    const quint32 v = m_values.add();
    const quint32 i = m_memos.add(quintptr(v) << 1 | kOtherMemo);
    setSlotValue(canon(uid), kMemoSlot, i + 1);
    return m_values[v];
}

// Keeps the text's own word as the memo, with no entry in m_values, and returns it so the caller
// need not look it up again.
quintptr KeyedUnarchiver::keepText(Uid uid, const Value& text) const
{
    Q_ASSERT(slotValue(canon(uid), kMemoSlot) == 0 && !isMarkable(uid));
    const quintptr word = text.takeTextWord();
    setSlotValue(canon(uid), kMemoSlot, m_memos.add(word) + 1);
    return word;
}

// Lets an object take over what was decoded for another one over the same stored elements. Without
// this, many small objects pointing at one long list would each build it again. It returns false
// only with an error; `taken` tells whether the object is now done or still has to be decoded by
// the caller.
bool KeyedUnarchiver::takeSameContent(Uid uid, const DictLayout* layout, int depth, bool& taken, QString& error) const
{
    taken = false;
    const quint64 content = contentIdentity(uid);
    if (!content)
        return true;
    const quint32 self = canon(uid);
    if (m_firstByStored.empty()) {
        // Each object over a stored list of its own (what the program writes): a mark is enough.
        if (m_storedSeen.empty())
            m_storedSeen.assign(size_t(m_view.count()), false);
        // Until a stored array is met a second time, one bit for each is enough and no uids are
        // kept.
        if (!m_storedSeen[size_t(content - 1)]) {
            m_storedSeen[size_t(content - 1)] = true;
            return true; // the first over it
        }
        // An object asked for again after it was taken over, or after its decoding failed, also
        // comes here. It then ends up as the first over its own elements and is decoded as usual.
        rememberFirstByStored();
    }
    // This reference stays valid through the decoding below, as the table is filled with its full
    // size once and not resized later.
    quint32& first = m_firstByStored[size_t(content - 1)];
    if (first == 0)
        first = self;
    if (first == self)
        return true;
    // The same stored elements: the same content when the kind and (for a dictionary) the stored keys agree too.
    const ClassKind kind = kindOf(uid);
    // A list and a dictionary can share stored elements but do not have the same content, so this
    // object is decoded on its own.
    if (kindOf(first) != kind)
        return true;
    if (kind == ClassKind::Dictionary) {
        // Both positions are compared, not the keys themselves. Two dictionaries with equal keys
        // stored in separate arrays are simply decoded separately.
        Object mine, theirs;
        if (!objectAt(uid, mine) || !objectAt(first, theirs) || lookupIndex(mine, m_kKeys) != lookupIndex(theirs, m_kKeys))
            return true;
    }
    // The first object is still being decoded, so this one lies somewhere inside it and has the
    // same elements: following them would lead back here again and again.
    if (stateOf(first) == kBusy) {
        error = errorFor(uid, QStringLiteral("a list or dictionary contains itself"));
        return false;
    }
    if (stateOf(first) == kTaken) {
        // Taken over by a caller (a dictionary): decoded again, and kept from now on.
        Dict again;
        if (!decodeDict(first, layout, depth, again, error))
            return false;
    }
    if (!isDone(stateOf(first)))
        return true; // its decoding failed before: this one is decoded (and fails) on its own
    // The caller uses it as decoded before: checked and counted.
    Value scratch;
    // A copy, because keep() adds to the same stores the memo may lie in.
    const Value other = *memoOf(first, scratch);
    const quint8 done = keep(self, other);
    // The sizes go over with the content, so that each later use of this object is charged and
    // checked for depth like one of the first.
    setContainerSize(self, memoWeight(first), memoHeight(first));
    stateOf(self) = done;
    taken = true;
    return true;
}

// The number of values an object stands for when it is used again, 0 if it is not decoded. A list
// of three numbers weighs 1 + 1 + 1 + 1 = 4.
quint64 KeyedUnarchiver::weight(Uid uid) const
{
    if (uid == 0 || uid >= count() || !isDone(stateOf(uid)))
        return 0;
    return memoWeight(uid);
}

// How many levels lie below an object: 0 for a number or text, 1 for a list of numbers. Added to
// the depth of a new use, it gives the deepest level reached there.
int KeyedUnarchiver::height(Uid uid) const
{
    if (uid == 0 || uid >= count() || !isDone(stateOf(uid)))
        return 0;
    return memoHeight(uid);
}

namespace {
// Weights are kept in 32 bits and stop at this number instead of wrapping round to a small one,
// which would make a huge object cheap to use again.
constexpr quint64 kMaxWeight = std::numeric_limits<quint32>::max();
} // namespace

// Texts and numbers have no entry in m_containerSizes; their weight of 1 is given without a
// search.
quint32 KeyedUnarchiver::memoWeight(Uid uid) const
{
    if (!keptContainer(uid))
        return 1;
    const auto it = m_containerSizes.find(canon(uid));
    return it == m_containerSizes.end() ? 1 : it->second.weight;
}

int KeyedUnarchiver::memoHeight(Uid uid) const
{
    if (!keptContainer(uid))
        return 0;
    const auto it = m_containerSizes.find(canon(uid));
    return it == m_containerSizes.end() ? 0 : int(it->second.height);
}

void KeyedUnarchiver::setContainerSize(Uid uid, quint64 weight, int height) const
{
    m_containerSizes[canon(uid)] = ContainerSize{quint32(std::min(weight, kMaxWeight)), quint16(height)};
}

namespace {

// The sum is made in 64 bits and then cut: 4294967295 + 1 stays 4294967295.
quint32 addWeight(quint64 a, quint64 b)
{
    return quint32(std::min(a + b, kMaxWeight));
}
} // namespace

// Gives the word of a text and keeps it at the first use, so that dictionary keys and repeated
// values are read from the file once. It sets the object's state itself; callers must not keep the
// text a second time.
bool KeyedUnarchiver::text(Uid uid, quintptr& word, QString& error) const
{
    if (uid == 0 || uid >= count()) {
        error = errorFor(uid, QStringLiteral("reference out of range"));
        return false;
    }
    // A text is kept as the decoded value of its object.
    quint8& state = stateOf(uid);
    if (isDone(state)) {
        if (keptText(uid, word))
            return true;
        error = errorFor(uid, QStringLiteral("expected a text"));
        return false;
    }
    // Only lists and dictionaries are ever busy or taken, so the object cannot be a text.
    if (state == kBusy || state == kTaken) {
        error = errorFor(uid, QStringLiteral("expected a text"));
        return false;
    }
    QString why;
    Object o;
    if (!objectAt(uid, o, &why)) {
        error = errorFor(uid, why);
        return false;
    }
    // A text is stored either as a plain string or as an object of a string class, whose field
    // holds a string or UTF-8 data. Any other form leaves `found` false, so an empty text is not
    // mistaken for a missing one.
    bool found = false;
    QString t;
    if (o.isString()) {
        t = m_view.string(o);
        found = true;
    } else if (o.type == BinaryPlistView::Type::Dict && kindOf(uid) == ClassKind::String) {
        Object s;
        if (lookup(o, m_kString, s)) {
            if (s.isString()) {
                t = m_view.string(s);
                found = true;
            } else if (s.type == BinaryPlistView::Type::Data) {
                t = QString::fromUtf8(m_view.leafValue(s).toData());
                found = true;
            }
        }
    }
    if (!found) {
        error = errorFor(uid, QStringLiteral("expected a text"));
        return false;
    }
    word = keepText(uid, Value::string(t));
    state = kDone;
    return true;
}

Result<QString> KeyedUnarchiver::decodeString(Uid uid) const
{
    QString error;
    quintptr t;
    if (!text(uid, t, error))
        return Result<QString>::failure(error);
    return textOfWord(t);
}

bool KeyedUnarchiver::dictionaryArrays(Uid uid, Object& keys, Object& objects, QString& error) const
{
    // A dictionary without its arrays reads as empty, as long as both are missing.
    Object o;
    if (!objectAt(uid, o)) {
        error = errorFor(uid, QStringLiteral("not a dictionary"));
        return false;
    }
    // Setting the count is enough: the entries are read by count, so nothing else of an absent
    // array is used. If only one array is missing and the other has entries, the comparison below
    // fails.
    if (!lookup(o, m_kKeys, keys) || keys.type != BinaryPlistView::Type::Array)
        keys.count = 0;
    if (!lookup(o, m_kObjects, objects) || objects.type != BinaryPlistView::Type::Array)
        objects.count = 0;
    if (keys.count != objects.count) {
        error = errorFor(uid, QStringLiteral("keys and values do not match"));
        return false;
    }
    // Charged before any caller reserves room for this number of entries.
    if (!visit(keys.count)) {
        error = errorFor(uid, QStringLiteral("too many objects"));
        return false;
    }
    return true;
}

// Reads the uid from the file and remembers it where that is possible. The uid may still be out of
// range when this returns true, so callers check it.
bool KeyedUnarchiver::readUidOfRef(quint64 ref, Uid& uid) const
{
    // Values are used again far from where they were first stored (an amount, a text, a date
    // first met years of entries before): reading the uid object and the offset table's entry
    // for it again would touch pages of the file long passed, all over the file. The uid each
    // stored reference holds is kept instead, once read.
    if (m_uidOfRef.empty()) {
        // Two references share a byte, rounded up: 5 references need 3 bytes.
        m_uidOfRef.assign((size_t(m_view.count()) + 1) / 2, 0);
        m_uidBase.assign((size_t(m_view.count()) >> kUidBlockBits) + 1, kNoBase);
    }
    if (!m_view.uidAt(ref, uid))
        return false;
    if (uid < count() && (ref >> 1) < m_uidOfRef.size()) // (a uid out of range is refused by the caller)
        keepUidOfRef(ref, quint32(uid));
    return true;
}

// Remembers the uid as a distance from its block's base, plus one, in four bits; 0 means "not
// kept". With a base of 100, uid 104 is stored as 5. The one added means kUidReach can be at most
// 15. A uid that cannot be kept is no error, as it is read from the file again.
void KeyedUnarchiver::keepUidOfRef(quint64 ref, quint32 uid) const
{
    const size_t block = size_t(ref >> kUidBlockBits);
    quint32& base = m_uidBase[block];
    // An odd reference uses the upper half of its byte: reference 7 is in byte 3, shifted by 4.
    // The old four bits are cleared first, since a moved base rewrites distances already stored.
    const auto setDistance = [this](size_t r, quint32 d) {
        const int shift = int(r & 1) << 2;
        m_uidOfRef[r >> 1] = quint8((m_uidOfRef[r >> 1] & ~(0xf << shift)) | (d << shift));
    };
    if (base != kNoBase && uid - base < kUidReach) { // (below the base: far above it, unsigned)
        setDistance(size_t(ref), uid - base + 1);
        return;
    }
    const auto distanceAt = [this](size_t r) { return quint32(m_uidOfRef[r >> 1] >> ((r & 1) << 2)) & 0xf; };
    if (base == kNoBase) {
        // The first uid kept in a block sets its base, half the reach below it.
        base = uid > kUidReach / 2 ? uid - kUidReach / 2 : 0;
    } else {
        // Out of reach of the base: the base moves when the uids kept in the block and this one
        // lie within reach of one another.
        const size_t first = block << kUidBlockBits;
        // The last block may reach past the table, so its end is cut to the references the table
        // has room for.
        const size_t end = std::min(first + (size_t(1) << kUidBlockBits), size_t(m_uidOfRef.size()) * 2);
        quint32 low = uid, high = uid;
        for (size_t r = first; r < end; ++r) {
            if (const quint32 d = distanceAt(r)) {
                low = std::min(low, base + d - 1);
                high = std::max(high, base + d - 1);
            }
        }
        if (high - low >= kUidReach)
            return; // read from the file each time
        // The reach left over is split to both sides, as the next uids may lie below or above. If
        // the uids span four less than the largest distance allowed, the new base goes 2 below the
        // lowest and 2 are left above the highest.
        const quint32 spare = kUidReach - 1 - (high - low);
        const quint32 moved = low > spare / 2 ? low - spare / 2 : 0;
        // The distances are converted while `base` still has its old value; it may change only
        // after this loop.
        for (size_t r = first; r < end; ++r) {
            if (const quint32 d = distanceAt(r))
                setDistance(r, base + d - 1 - moved + 1);
        }
        base = moved;
    }
    setDistance(size_t(ref), uid - base + 1);
}

// The range of the key is not checked here, because callers pass it to text(), which refuses one
// out of range. The element is checked, as callers may use it without another look.
bool KeyedUnarchiver::entryAt(Uid uid, const Object& keys, const Object& objects, quint64 i, Uid& key, Uid& element,
                              QString& error) const
{
    if (!m_view.uidAt(m_view.ref(keys, i), key) || !m_view.uidAt(m_view.ref(objects, i), element) || element >= count()) {
        error = errorFor(uid, QStringLiteral("reference out of range"));
        return false;
    }
    return true;
}

// Returns the keys as texts and the values as uids still to be decoded, in stored order. A key
// stored twice appears twice.
Result<std::vector<std::pair<QString, KeyedUnarchiver::Uid>>> KeyedUnarchiver::dictionaryEntries(Uid uid) const
{
    using R = Result<std::vector<std::pair<QString, Uid>>>;
    if (!isDictionary(uid))
        return R::failure(errorFor(uid, QStringLiteral("not a dictionary")));
    Object keys, objects;
    QString error;
    if (!dictionaryArrays(uid, keys, objects, error))
        return R::failure(error);
    std::vector<std::pair<QString, Uid>> out;
    out.reserve(size_t(keys.count));
    for (quint64 i = 0; i < keys.count; ++i) {
        Uid k, e;
        if (!entryAt(uid, keys, objects, i, k, e, error))
            return R::failure(error);
        quintptr key;
        if (!text(k, key, error))
            return R::failure(error);
        out.emplace_back(textOfWord(key), e);
    }
    return out;
}

// Decodes the entries of a dictionary and adds up its weight and height. The caller has checked
// the class and set the state to busy, and resets it on failure. For each entry it finds the key's
// text and slot, then takes a value already decoded if it can, and calls decodeValue() only for
// the rest.
bool KeyedUnarchiver::decodeDictionaryInto(Uid uid, const DictLayout* layout, int depth, Dict& out, quint64& weight,
                                           int& height, QString& error) const
{
    Object keys, objects;
    if (!dictionaryArrays(uid, keys, objects, error))
        return false;
    // A dictionary of a layout is filled in the room kept for its layout and then handed over
    // in a block of its size; nested in one being filled (not so in any file the program
    // writes), in room for every key stored (within the layout's slots), given back at the end.
    Scratch* scratch = layout ? scratchFor(layout) : nullptr;
    struct Release {
        Scratch* scratch;
        bool done = false;
        ~Release()
        {
            // Runs on every way out, errors included; otherwise the room would stay busy and later
            // dictionaries of the layout could not use it.
            if (!scratch)
                return;
            if (!done)
                scratch->dict = Dict(); // left half filled: made afresh when next needed
            scratch->busy = false;
        }
    } release{scratch};
    if (!scratch)
        out = Dict(layout, qsizetype(keys.count));
    if (!layout)
        out.reserve(qsizetype(keys.count));
    Dict& fill = scratch ? scratch->dict : out;
    weight = 1;
    height = 0;
    // Dictionaries of the same kind list the same key objects in the same order.
    constexpr quint64 kRemembered = 256;
    // The list grows to at most 256 entries and does not shrink after a shorter dictionary, so the
    // keys of the longer ones stay remembered.
    if (m_lastKeys.size() < std::min(keys.count, kRemembered))
        m_lastKeys.resize(size_t(std::min(keys.count, kRemembered)));
    if (m_lastValues.size() < std::min(keys.count, kRemembered))
        m_lastValues.resize(size_t(std::min(keys.count, kRemembered)));
    Value number; // a text's or number's memo, made
    for (quint64 i = 0; i < keys.count; ++i) {
        const quint64 keyRef = m_view.ref(keys, i);
        // A copy: decoding the value below reads nested dictionaries, which rewrite (and may
        // grow) the remembered keys.
        KeyAt at = i < kRemembered ? m_lastKeys[size_t(i)] : KeyAt{};
        // The layout is compared as well as the key, since the same key has another slot in
        // another layout.
        if (at.ref != keyRef || at.layout != layout || at.text == kNoText) {
            Uid k;
            if (!uidOfRef(keyRef, k)) {
                error = errorFor(uid, QStringLiteral("reference out of range"));
                return false;
            }
            quintptr key;
            if (!text(k, key, error))
                return false;
            // Slot -1 means that the key is not in the layout or that there is none; such an entry
            // is appended with its text.
            at = KeyAt{keyRef, key, layout, layout ? layout->indexOf(ValueStorage::textWordView(key)) : -1};
            if (i < kRemembered)
                m_lastKeys[size_t(i)] = at;
        }
        const quint64 valueRef = m_view.ref(objects, i);
        // Mostly the very value the dictionary before held at this place (a default): the
        // same stored reference, so the same object, read before.
        const Value* same = nullptr;
        quint32 sameWeight = 0;
        // Points into lists that a nested dictionary may rewrite or grow, so the value is used
        // before anything is decoded and is not followed afterwards. Here `e` stays 0, as the uid
        // is not needed unless a limit is reached.
        if (i < kRemembered && m_lastValues[size_t(i)].ref == valueRef) {
            same = m_lastValues[size_t(i)].value();
            sameWeight = m_lastValues[size_t(i)].weight;
        }
        Uid e = 0;
        if (!same) {
            if (!uidOfRef(valueRef, e) || e >= count()) {
                error = errorFor(uid, QStringLiteral("reference out of range"));
                return false;
            }
            // A memo exists exactly for what was decoded and kept.
            Value& made = i < kRemembered ? m_lastValues[size_t(i)].made : number; // a text's or number's memo
            if (const Value* known = e != 0 ? memoOf(e, made) : nullptr) {
                const bool container = known->kind() == Value::Kind::Dict || known->kind() == Value::Kind::Array;
                // A container with levels below it goes through decodeValue(), which checks how
                // deep it reaches from here. For the others the test of depth + 1 below is enough.
                if (!container || memoHeight(e) == 0) {
                    same = known;
                    sameWeight = container ? memoWeight(e) : 1;
                    if (i < kRemembered) {
                        ValueAt& last = m_lastValues[size_t(i)];
                        last.ref = valueRef;
                        last.weight = sameWeight;
                        // Whether the new value is the default of a slot is not known yet, so what
                        // was found for the value before must go.
                        last.layout = nullptr;
                        last.defaultSlot = -1;
                        last.memo = known == &made ? nullptr : known;
                    }
                }
            }
        }
        // Mostly a text, number or date read before: shared, counted, no call.
        if (same && depth + 1 <= kMaxDepth && visit(sameWeight)) {
            // The 1 is for the key, the rest for the value with all that it holds.
            weight = addWeight(weight, 1 + sameWeight);
            if (at.slot < 0) {
                fill.append(textOfWord(at.text), *same);
                continue;
            }
            // Null unless the remembered value is the one at hand; a result noted for another
            // value would later pass that one off as a default.
            ValueAt* last = i < kRemembered && m_lastValues[size_t(i)].ref == valueRef ? &m_lastValues[size_t(i)] : nullptr;
            if (last && last->layout == layout && last->defaultSlot == at.slot) {
                fill.appendDefaultSlot(at.slot, *same); // the slot's default, as found before
                continue;
            }
            const bool isDefault = fill.appendSlot(at.slot, *same);
            // appendSlot() has just compared the value with the slot's default. Noting the answer
            // with its layout and slot saves that comparison in the next dictionary.
            if (last) {
                last->layout = layout;
                last->defaultSlot = isDefault ? at.slot : -1;
            }
            continue;
        }
        // With `same` set, this is reached only when the depth or the visits were refused above.
        // decodeValue() needs the uid to check again and to word the error.
        if (same && e == 0)
            uidOfRef(valueRef, e); // remembered: checked then
        Value value;
        if (!decodeValue(e, depth + 1, value, error))
            return false;
        // Read after decoding, as the memo has its size only then. A null value has no memo and
        // counts just its key.
        if (e != 0) {
            // decoded now, and kept
            weight = addWeight(weight, 1 + memoWeight(e));
            height = std::max(height, 1 + memoHeight(e));
        } else {
            weight = addWeight(weight, 1);
        }
        if (at.slot >= 0)
            fill.appendSlot(at.slot, std::move(value));
        else
            fill.append(textOfWord(at.text), std::move(value));
    }
    if (scratch) {
        // Marked as done only after the content has been handed over, so that the emptied
        // dictionary can be filled again for the next one of its layout.
        out = fill.takeSqueezed();
        release.done = true;
    } else {
        out.squeeze();
    }
    return true;
}

// Finds the room for a layout or makes it at the first use. Null means that it is being filled
// further up the recursion; the caller then fills its own dictionary directly.
KeyedUnarchiver::Scratch* KeyedUnarchiver::scratchFor(const DictLayout* layout) const
{
    for (const auto& s : m_scratch) {
        if (s->layout != layout)
            continue;
        if (s->busy)
            return nullptr;
        // After a failure the dictionary was replaced by one without a layout, so it is made anew
        // here.
        if (!s->dict.layout())
            s->dict = Dict(layout, layout->size());
        s->busy = true;
        return s.get();
    }
    auto s = std::make_unique<Scratch>();
    s->layout = layout;
    s->dict = Dict(layout, layout->size());
    s->busy = true;
    // The list holds pointers, so the room handed out stays where it is when a nested dictionary
    // of another layout adds an entry.
    m_scratch.push_back(std::move(s));
    return m_scratch.back().get();
}

// Decodes a dictionary, or shares it if it is known. With `keepIt` false, the result goes to the
// caller alone and only the state kTaken remains, which saves the memory of a memo for records
// read once.
bool KeyedUnarchiver::decodeDict(Uid uid, const DictLayout* layout, int depth, Dict& out, QString& error, bool keepIt,
                                 quint64* weightOut) const
{
    const auto fail = [&](const QString& what) {
        error = errorFor(uid, what);
        return false;
    };
    if (uid == 0 || uid >= count())
        return fail(QStringLiteral("reference out of range"));
    if (depth > kMaxDepth)
        return fail(QStringLiteral("nested too deeply"));
    if (!isDictionary(uid))
        return fail(QStringLiteral("not a dictionary"));
    quint8& state = stateOf(uid);
    if (state == kBusy)
        return fail(QStringLiteral("a dictionary contains itself"));
    if (isDone(state)) {
        Value scratch;
        const Value& m = *memoOf(uid, scratch);
        // A dictionary first decoded near the top may be used again further down, so its height is
        // checked from the new depth: with a height of 3 at depth 5 it reaches level 8.
        if (depth + memoHeight(uid) > kMaxDepth)
            return fail(QStringLiteral("nested too deeply"));
        if (!visit(memoWeight(uid)))
            return fail(QStringLiteral("too many objects"));
        if (weightOut)
            *weightOut = memoWeight(uid);
        const Dict& known = m.toDict();
        if (!layout || known.layout() == layout) {
            out = known; // shared until one side changes
            return true;
        }
        // Known, but built for another layout or none: the entries are put into a new dictionary
        // of this layout. The memo keeps the form it had, so each such request builds it again.
        Dict d(layout);
        for (const auto& [k, v] : known)
            d.append(k, v);
        out = std::move(d);
        return true;
    }
    // Asked for again after a caller took it over: decoded once more, and kept from now on.
    keepIt = keepIt || state == kTaken;
    bool taken = false;
    if (!takeSameContent(uid, layout, depth, taken, error))
        return false;
    // The state is done now, so this second call ends in the branch for known dictionaries above
    // and does not come back here.
    if (taken)
        return decodeDict(uid, layout, depth, out, error, true, weightOut); // now known: shared as any use again
    if (!visit(1))
        return fail(QStringLiteral("too many objects"));
    // Busy while the entries are decoded: a reference back to this dictionary finds the state and
    // fails instead of recursing.
    state = kBusy;
    Dict d;
    quint64 weight = 0;
    int height = 0;
    if (!decodeDictionaryInto(uid, layout, depth, d, weight, height, error)) {
        // Leaves no trace of the attempt, so asking again gives the real error rather than a false
        // report that it contains itself.
        state = kUnread;
        return false;
    }
    if (weightOut)
        *weightOut = weight;
    if (!keepIt) {
        state = kTaken;
        out = std::move(d);
        return true;
    }
    // The memo and its size are stored before the state says so, because a state of done promises
    // that both can be read.
    keepValue(uid) = Value::dict(d);
    setContainerSize(uid, weight, height);
    state = kDone;
    out = std::move(d);
    return true;
}

Result<Dict> KeyedUnarchiver::decodeDictionary(Uid uid, int depth) const
{
    return decodeDictionaryWithLayout(uid, nullptr, depth);
}

Result<Dict> KeyedUnarchiver::decodeDictionaryWithLayout(Uid uid, const DictLayout* layout, int depth) const
{
    Dict d;
    QString error;
    if (!decodeDict(uid, layout, depth, d, error))
        return Result<Dict>::failure(error);
    return d;
}

// For a dictionary read once: if nobody decoded it before, no memo is kept. One already decoded is
// shared from its memo as usual.
Result<Dict> KeyedUnarchiver::takeDictionary(Uid uid, const DictLayout* layout, quint64* weight) const
{
    Dict d;
    QString error;
    if (!decodeDict(uid, layout, 0, d, error, false, weight))
        return Result<Dict>::failure(error);
    return d;
}

Result<Value> KeyedUnarchiver::decode(Uid uid, int depth) const
{
    // A reader with no archive open has no objects, and decodeValue() would call uid 0 out of
    // range; null is returned instead.
    if (uid == 0 && count() == 0)
        return Value();
    Value v;
    QString error;
    if (!decodeValue(uid, depth, v, error))
        return Result<Value>::failure(error);
    return v;
}

// Decodes any object and keeps the result. The order of the checks matters: a known object is
// shared before anything is read, a busy one means a loop, and the depth and visits are checked
// before the recursion can go further. On failure `error` is set and the state is not left busy.
bool KeyedUnarchiver::decodeValue(Uid uid, int depth, Value& out, QString& error) const
{
    const auto fail = [&](const QString& what) {
        error = errorFor(uid, what);
        return false;
    };
    if (uid >= count())
        return fail(QStringLiteral("reference out of range"));
    if (uid == 0) {
        out = Value();
        return true;
    }
    quint8& state = stateOf(uid);
    // Decoded before: shared, and its whole size counted again.
    const auto reuse = [&] {
        Value scratch;
        const Value& m = *memoOf(uid, scratch);
        if (depth + memoHeight(uid) > kMaxDepth)
            return fail(QStringLiteral("nested too deeply"));
        if (!visit(memoWeight(uid)))
            return fail(QStringLiteral("too many objects"));
        // A number or text was made in `scratch` and can be moved out. Any other value is the memo
        // itself, which must stay for later uses, so it is copied.
        if (&m == &scratch)
            out = std::move(scratch);
        else
            out = m;
        return true;
    };
    if (isDone(state))
        return reuse();
    // A dictionary in the state kTaken passes this point and is decoded again, and this time kept.
    if (state == kBusy)
        return fail(QStringLiteral("a list or dictionary contains itself"));
    if (depth > kMaxDepth)
        return fail(QStringLiteral("nested too deeply"));
    if (!visit(1))
        return fail(QStringLiteral("too many objects"));
    QString why;
    Object o;
    if (!objectAt(uid, o, &why))
        return fail(why);
    const auto done = [&](Value v) {
        // keep() fills the slot and names the state that fits it, so both are set together here.
        state = keep(uid, v);
        out = std::move(v);
        return true;
    };
    // Objects that are no dictionary are plain leaves. A bare array or uid in the object table is
    // refused, as lists are stored as objects with a class.
    if (o.type != BinaryPlistView::Type::Dict) {
        if (o.type == BinaryPlistView::Type::Array || o.type == BinaryPlistView::Type::Uid)
            return fail(QStringLiteral("unexpected element"));
        // string, number, boolean, data: read once, shared by every reference
        if (o.isString()) {
            quintptr t;
            // text() keeps the value and sets the state, so done() must not be called as well.
            if (!text(uid, t, error))
                return false;
            out.setTextWord(t);
            return true;
        }
        return done(m_view.leafValue(o));
    }
    const ClassInfo& c = classOf(uid);
    switch (c.kind) {
    case ClassKind::None:
        return fail(QStringLiteral("object without a class"));
    case ClassKind::String: {
        quintptr t;
        if (!text(uid, t, error))
            return false;
        out.setTextWord(t);
        return true;
    }
    case ClassKind::Date: {
        Object t;
        Value time;
        // A container in the time field is not read as a leaf; `time` then stays null and fails
        // the number check below.
        if (lookup(o, m_kTime, t) && !t.isContainer())
            time = m_view.leafValue(t);
        if (!time.isNumber())
            return fail(QStringLiteral("date without a time"));
        if (!isHandledDate(time.toDouble()))
            return fail(QStringLiteral("date out of range"));
        return done(Value::date(Date{time.toDouble()}));
    }
    case ClassKind::Image: {
        // An image in a form we do not know reads as an image without a name;
        // the record that holds it falls back to its default icon. A broken file is an error.
        const Uid nameUid = field(uid, QStringLiteral("NSName"));
        Object nameObject;
        if (nameUid && nameUid < count() && !objectAt(nameUid, nameObject, &why)) {
            error = errorFor(nameUid, why);
            return false;
        }
        QString ignored;
        quintptr name;
        // The error of text() is dropped on purpose: a name that is no text counts as no name. An
        // unreadable name object has already been reported above.
        const bool named = nameUid && text(nameUid, name, ignored);
        return done(Value::image(named ? textOfWord(name) : QString()));
    }
    case ClassKind::Data: {
        Object d;
        if (lookup(o, m_kData, d) && d.type == BinaryPlistView::Type::Data)
            return done(Value::data(m_view.leafValue(d).toData()));
        // Data without its bytes reads as empty data, unlike a date without its time.
        return done(Value::data(QByteArray()));
    }
    case ClassKind::Array:
    case ClassKind::Dictionary: {
        // Asked before the state becomes busy: otherwise this object could be found as the first
        // over its own elements and be reported as containing itself.
        bool taken = false;
        if (!takeSameContent(uid, nullptr, depth, taken, error))
            return false;
        if (taken)
            return reuse();
        break;
    }
    default: break;
    }
    switch (c.kind) {
    case ClassKind::Array: {
        auto elems = arrayElements(uid);
        if (!elems) {
            error = elems.error();
            return false;
        }
        // Set only after the elements are read, so the failure above can return without resetting
        // it.
        state = kBusy;
        Array a;
        a.reserve(qsizetype(elems->size()));
        quint64 weight = 1;
        int height = 0;
        for (Uid e : *elems) {
            Value ev;
            if (!decodeValue(e, depth + 1, ev, error)) {
                state = kUnread;
                return false;
            }
            // The local names hide the methods, hence `this`. Both are asked after the element is
            // decoded, as they give 0 before; a null element adds no weight.
            weight = addWeight(weight, this->weight(e));
            height = std::max(height, 1 + this->height(e));
            a.append(std::move(ev));
        }
        // The list is stored and then shared with `out`, so the caller and later references use
        // one copy. The size is set before the state, as for a dictionary.
        Value& m = keepValue(uid);
        m = Value::array(std::move(a));
        setContainerSize(uid, weight, height);
        state = kDone;
        out = m;
        return true;
    }
    case ClassKind::Dictionary: {
        state = kBusy;
        Dict d;
        quint64 weight = 0;
        int height = 0;
        // No layout is known for a dictionary met as a plain value; a caller who wants one goes
        // through decodeDictionaryWithLayout() or takeDictionary().
        if (!decodeDictionaryInto(uid, nullptr, depth, d, weight, height, error)) {
            state = kUnread;
            return false;
        }
        Value& m = keepValue(uid);
        m = Value::dict(std::move(d));
        setContainerSize(uid, weight, height);
        state = kDone;
        out = m;
        return true;
    }
    default: break; // the other kinds were handled above, or are no plain value
    }
    // Reached by objects of a class with a name but no known kind. The name is put into the
    // message so that a file with a new kind of object can be told from a broken one.
    return fail(QStringLiteral("unknown class \"%1\"").arg(c.name));
}

} // namespace selvano
