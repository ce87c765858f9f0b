/*
 * Opens a binary property list as a keyed archive and gives out its objects by uid, decoding each
 * from the file when it is asked for. readObjects() has to succeed first: it checks the root
 * dictionary, records the $objects array and sizes the state table that objectAt() indexes. After
 * that objectAt() is the gate: it checks an object once, and the lookups then walk its references
 * without range checks. The const methods write to shared mutable caches, so even reads from
 * several threads need a lock.
 */
#include "platform/keyedarchiveobjects.h"

#include <algorithm>
#include <iterator>
#include <limits>

namespace selvano {

namespace {
QString err(const QString& what)
{
    return QStringLiteral("Not a readable archive: ") + what;
}
} // namespace

Status KeyedArchiveObjects::readObjects(const QByteArray& bytes)
{
    if (!isBinaryPlist(bytes))
        return Status::failure(err(QStringLiteral("the file is not a binary property list")));
    BinaryPlistView view;
    if (auto st = view.open(bytes); !st)
        return Status::failure(err(st.error));
    const auto broken = [](const QString& why) { return Status::failure(err(QStringLiteral("Broken property list: ") + why)); };
    QString why;
    Object root;
    if (!view.object(view.top(), root, &why))
        return broken(why);
    m_view = view;
    // A reference number has meaning within one file only, so both caches are emptied before
    // checkDictionary() first runs on this one.
    std::fill(std::begin(m_knownKeys), std::end(m_knownKeys), 0);
    std::fill(std::begin(m_knownValues), std::end(m_knownValues), 0);
    if (root.type != BinaryPlistView::Type::Dict)
        return Status::failure(err(QStringLiteral("the file is not a keyed archive")));
    // Has to come before the lookups below, which follow references without checking their range.
    if (!checkDictionary(root, &why))
        return broken(why);
    Object archiver, objects;
    if (!lookup(root, QStringView(u"$archiver"), archiver) || !m_view.stringEquals(archiver, QLatin1String("NSKeyedArchiver")))
        return Status::failure(err(QStringLiteral("the file is not a keyed archive")));
    if (!lookup(root, QStringView(u"$objects"), objects) || objects.type != BinaryPlistView::Type::Array || objects.count == 0)
        return Status::failure(err(QStringLiteral("the archive holds no objects")));
    if (!lookup(root, QStringView(u"$top"), m_top) || m_top.type != BinaryPlistView::Type::Dict)
        return Status::failure(err(QStringLiteral("the archive has no top object")));
    if (!checkDictionary(m_top, &why))
        return broken(why);
    // canon() and m_canon hold uids in 32 bits; a larger count would be cut off there.
    if (objects.count >= quint64(std::numeric_limits<quint32>::max()))
        return broken(QStringLiteral("too many objects"));
    if (m_view.count() >= quint64(std::numeric_limits<quint32>::max()))
        return broken(QStringLiteral("too many objects"));
    // Every uid's object lies within the file. Uids that name the same object of the file are
    // one object: it is read once. ("$null", uid 0, stays apart: a text "$null" may share its bytes.)
    const size_t n = size_t(objects.count);
    std::vector<bool> seen(size_t(m_view.count()), false);
    bool shared = false;
    for (quint64 i = 0; i < objects.count; ++i) {
        const quint64 ref = m_view.ref(objects, i);
        if (ref >= m_view.count())
            return broken(QStringLiteral("reference out of range"));
        if (i > 0) {
            shared = shared || seen[size_t(ref)];
            seen[size_t(ref)] = true;
        }
    }
    // With references 5, 7, 9, 7 for uids 0 to 3, uid 3 repeats the object of uid 1, so m_canon
    // becomes 0, 1, 2, 1.
    if (shared) {
        std::vector<quint32> first(size_t(m_view.count()), 0);
        m_canon.resize(n);
        for (size_t uid = 1; uid < n; ++uid) {
            quint32& f = first[size_t(m_view.ref(objects, uid))];
            // 0 can mean "not met yet" because this loop starts at uid 1.
            if (f == 0)
                f = quint32(uid);
            m_canon[uid] = f;
        }
        m_canon[0] = 0;
    }
    m_objects = objects;
    m_count = objects.count;
    m_states.assign((n >> 2) + 1, 0); // State::Unread
    return Status::success();
}

// The references of a dictionary are all its keys, then all its values: with count 3, key 0 is at
// 0 and its value at 3. Values are checked one level deep; a nested dictionary's own entries are
// not visited.
bool KeyedArchiveObjects::checkDictionary(const Object& dict, QString* why) const
{
    const quint64 total = m_view.count();
    Object o;
    for (quint64 i = 0; i < dict.count; ++i) {
        const quint64 k = m_view.ref(dict, i), v = m_view.ref(dict, dict.count + i);
        if (k >= total || v >= total) {
            if (why)
                *why = QStringLiteral("reference out of range");
            return false;
        }
        // Reference 130 uses slot 2 and is stored as 131. Reference 2 shares that slot, and a
        // clash costs just another read.
        quint64& knownKey = m_knownKeys[k % kKnown];
        if (knownKey != k + 1) {
            if (!m_view.object(k, o, why))
                return false;
            if (!o.isString()) {
                if (why)
                    *why = QStringLiteral("dictionary key is not a text");
                return false;
            }
            knownKey = k + 1;
        }
        // Kept apart from the keys: a sound value need not be a text.
        quint64& knownValue = m_knownValues[v % kKnown];
        if (knownValue != v + 1) {
            if (!m_view.object(v, o, why))
                return false;
            knownValue = v + 1;
        }
    }
    return true;
}

bool KeyedArchiveObjects::objectAt(Uid uid, Object& o, QString* why) const
{
    if (uid == 0 || uid >= count()) {
        if (why)
            *why = QStringLiteral("reference out of range");
        return false;
    }
    const size_t i = canon(uid);
    Header& known = m_headers[i % kHeaders];
    if (known.identity == i) { // read and found good before
        o = known.object;
        return true;
    }
    // The verdict outlasts the header cache: a good object pushed out of its slot is decoded
    // again, but its dictionary is not checked again.
    if (stateOf(i) == State::Unread) {
        const bool good = m_view.object(objectRef(i), o) && (o.type != BinaryPlistView::Type::Dict || checkDictionary(o, nullptr));
        setState(i, good ? State::Good : State::Broken);
        if (good) {
            known = Header{i, o};
            return true;
        }
    } else if (stateOf(i) == State::Good && m_view.object(objectRef(i), o)) {
        known = Header{i, o};
        return true;
    }
    if (why) {
        // Read again for the reason: broken objects are the rare case.
        Object again;
        *why = QStringLiteral("broken object");
        if (m_view.object(objectRef(i), again, why))
            checkDictionary(again, why);
        *why = QStringLiteral("Broken property list: ") + *why;
    }
    return false;
}

bool KeyedArchiveObjects::lookup(const Object& dict, const Key& key, Object& value) const
{
    const quint64 ref = lookupIndex(dict, key);
    return ref != ~quint64(0) && m_view.object(ref, value);
}

// Compares the text of each key in turn and remembers nothing between calls; the first match wins.
bool KeyedArchiveObjects::lookup(const Object& dict, QStringView key, Object& value) const
{
    for (quint64 i = 0; i < dict.count; ++i) {
        Object text;
        if (m_view.object(m_view.ref(dict, i), text) && m_view.stringEquals(text, key))
            return m_view.object(m_view.ref(dict, dict.count + i), value);
    }
    return false;
}

// The uid comes back as the file states it, not compared with count(); objectAt() does that.
KeyedArchiveObjects::Uid KeyedArchiveObjects::top(const QString& key) const
{
    if (m_count == 0)
        return 0;
    Object v;
    if (!lookup(m_top, QStringView(key), v) || v.type != BinaryPlistView::Type::Uid)
        return 0;
    return m_view.uid(v);
}

QString KeyedArchiveObjects::errorFor(Uid uid, const QString& what) const
{
    return err(QStringLiteral("object %1: %2").arg(uid).arg(what));
}

// Trees are built on first use and kept by uid, not identity. One that can't be built is kept as
// an empty Dict. Later insertions leave returned references valid, as unordered_map does not move
// its elements.
const Dict& KeyedArchiveObjects::objectDict(Uid uid) const
{
    static const Dict empty;
    if (uid == 0 || uid >= count())
        return empty;
    auto it = m_dicts.find(uid);
    if (it == m_dicts.end()) {
        auto tree = m_view.tree(objectRef(uid));
        it = m_dicts.emplace(uid, tree ? tree->toDict() : Dict()).first;
    }
    return it->second;
}

// A field that refers to uid 0 and a missing field both give 0.
KeyedArchiveObjects::Uid KeyedArchiveObjects::field(Uid object, const QString& key) const
{
    Object o, v;
    if (!objectAt(object, o) || o.type != BinaryPlistView::Type::Dict || !lookup(o, QStringView(key), v)
        || v.type != BinaryPlistView::Type::Uid)
        return 0;
    return m_view.uid(v);
}

// Compares reference numbers before texts. If the keys are 12 and 15 and the text is found at 15,
// key.other becomes 12 and key.ref 15; the next dictionary with these keys is searched without
// decoding a text. A Key must therefore stay with one file.
quint64 KeyedArchiveObjects::lookupIndex(const Object& dict, const Key& key) const
{
    for (quint64 i = 0; i < dict.count; ++i) {
        const quint64 k = m_view.ref(dict, i);
        if (k != key.ref) {
            if (k == key.other)
                continue;
            Object text;
            if (!m_view.object(k, text) || !m_view.stringEquals(text, key.text)) {
                key.other = k;
                continue;
            }
            key.ref = k;
        }
        return m_view.ref(dict, dict.count + i);
    }
    // No real reference equals this, since readObjects() keeps the object count below the 32-bit
    // limit.
    return ~quint64(0);
}

} // namespace selvano
