#pragma once
// The objects of a keyed archive (see platform/keyedarchive.h): the form checked
// when it is read ($archiver, $objects, $top), the plist object of each uid, and
// each object's header checked when it is first used (a dictionary: every key a
// text, every reference within the file). Uids that name the same object of the
// file are one object. What the objects mean is the unarchiver's.
#include "platform/bplist.h"
#include "platform/result.h"
#include "platform/value.h"

#include <QString>

#include <unordered_map>
#include <vector>

namespace selvano {

class KeyedArchiveObjects {
public:
    using Uid = quint64;

    // The uid under $top[key]; 0 when absent.
    Uid top(const QString& key = QStringLiteral("root")) const;
    // The number of $objects, plus one for the $top dictionary; 0 before the archive is read.
    quint64 objectCount() const { return m_count == 0 ? 0 : m_count + 1; }

    bool isNull(Uid uid) const { return uid == 0; }
    // The fields of an object (with "$class"), references as uid values.
    const Dict& objectDict(Uid uid) const;
    // The uid a field refers to; 0 when absent or not a reference.
    Uid field(Uid object, const QString& key) const;

    // The object a uid stands for: uids of one object of the file give the same identity
    // (0 for 0 and for uids out of range).
    Uid identity(Uid uid) const { return uid < m_count ? canon(uid) : 0; }

    QString errorFor(Uid uid, const QString& what) const;

protected:
    using Object = BinaryPlistView::Object;
    // A key looked up in many dictionaries; remembers the text object it was found as.
    struct Key {
        QLatin1String text;
        mutable quint64 ref = ~quint64(0);
        mutable quint64 other = ~quint64(0); // a text object found to be another key
    };

    // Checks the form and reads the table of objects; an error names what is wrong.
    Status readObjects(const QByteArray& bytes);
    quint64 count() const { return m_count; }
    // identity() of a uid below count().
    quint32 canon(Uid uid) const { return m_canon.empty() ? quint32(uid) : m_canon[size_t(uid)]; }
    // The plist object of a uid below count(), as the $objects list of the file gives it.
    quint64 objectRef(Uid uid) const { return m_view.ref(m_objects, uid); }
    // The header of $objects[uid], checked on first use (a dictionary: every key a text,
    // every reference within the file). False for uid 0, out of range, or broken (reason in *why).
    bool objectAt(Uid uid, Object& out, QString* why = nullptr) const;
    bool checkDictionary(const Object& dict, QString* why) const;
    // The header of the object that key refers to in a checked dictionary.
    bool lookup(const Object& dict, const Key& key, Object& value) const;
    bool lookup(const Object& dict, QStringView key, Object& value) const;
    // The plist object that key refers to in a checked dictionary; ~0 when absent.
    quint64 lookupIndex(const Object& dict, const Key& key) const;

    BinaryPlistView m_view;

private:
    // The plist objects of the uids are read from the $objects list in the file, where they
    // were checked when it was opened.
    Object m_objects;
    quint64 m_count = 0; // uids
    // The first uid of the same plist object, by uid; empty when every uid names an object
    // of its own (as in every archive the program writes).
    std::vector<quint32> m_canon;
    enum class State : quint8 { Unread, Good, Broken };

    Object m_top;
    // By identity, four to a byte.
    mutable std::vector<quint8> m_states;
    State stateOf(size_t i) const { return State((m_states[i >> 2] >> ((i & 3) * 2)) & 3); }
    void setState(size_t i, State s) const
    {
        quint8& b = m_states[i >> 2];
        b = quint8((b & ~(3u << ((i & 3) * 2))) | (unsigned(s) << ((i & 3) * 2)));
    }
    // The headers of the objects read last (a record, its properties, their values are each
    // looked at several times in a row), by identity: kHeaders of them, at identity % kHeaders.
    static constexpr size_t kHeaders = 8;
    struct Header {
        quint64 identity = ~quint64(0); // none (identity 0 is an object like any other)
        Object object;
    };
    mutable Header m_headers[kHeaders];
    // References checkDictionary() found sound, plus one (0: none), at ref % kKnown: a key's
    // text, a value's header (records name the same keys, and mostly the same classes, over
    // and over).
    static constexpr size_t kKnown = 128;
    mutable quint64 m_knownKeys[kKnown] = {};
    mutable quint64 m_knownValues[kKnown] = {};
    mutable std::unordered_map<Uid, Dict> m_dicts; // for objectDict()
};

} // namespace selvano
