#pragma once
// The published keyed-archiver form: a binary property list
//   {"$archiver": "NSKeyedArchiver", "$version": 100000, "$top": {"root": UID},
//    "$objects": ["$null", ...]}
// in which every archived object is a dictionary whose "$class" points at
// {"$classname": NAME, "$classes": [NAME, ..., "NSObject"]}.
//
// Plain values are written the way the platform writes them: texts as strings,
// numbers as integers, reals or booleans, dates as NSDate with NS.time, data as
// data, arrays as NSMutableArray, dictionaries as NSMutableDictionary, images as
// an NSImage holding the image's name. Other objects (the records) are written by
// their owners through addObject().
#include "platform/bplist.h"
#include "platform/result.h"
#include "platform/value.h"

#include <QHash>
#include <QStringList>

#include <utility>
#include <vector>

namespace selvano {

class KeyedArchiver {
public:
    using Uid = quint32; // index into $objects; 0 is "$null"

    KeyedArchiver();

    Uid encode(const Value& v);
    Uid encodeDict(const Dict& d);
    Uid encodeArrayOfUids(const std::vector<Uid>& uids);
    Uid encodeDictOfUids(const std::vector<std::pair<QString, Uid>>& entries);
    // An object of the given class chain (most derived first, "NSObject" is appended).
    Uid addObject(const QString& className, const QStringList& superclasses,
                  const std::vector<std::pair<QString, Uid>>& fields);

    // The finished archive with $top {topKey: root}.
    QByteArray finish(Uid root, const QString& topKey = QStringLiteral("root"));

private:
    Uid classUid(const QString& className, const QStringList& superclasses);
    Uid addPlain(BinaryPlistWriter::Ref ref); // a leaf shared by value
    Uid addContainer(BinaryPlistWriter::Ref ref);

    BinaryPlistWriter m_writer;
    std::vector<BinaryPlistWriter::Ref> m_objects; // $objects, by uid
    QHash<BinaryPlistWriter::Ref, Uid> m_leafUids; // the same leaf is stored once
    QHash<QString, Uid> m_classUids;
    QHash<quint64, Uid> m_dateUids;
    QHash<QString, Uid> m_imageUids;
    BinaryPlistWriter::Ref m_classKey, m_nsKeys, m_nsObjects;
};

// Reads a keyed archive. Plain values are decoded by decode(); the owners of
// other classes walk their objects with className() and fields().
class KeyedUnarchiver {
public:
    using Uid = quint64;

    // Checks the form; an error names what is wrong.
    Status open(const QByteArray& bytes);

    // The uid under $top[key]; 0 when absent.
    Uid top(const QString& key = QStringLiteral("root")) const;
    quint64 objectCount() const { return quint64(m_objects.size()); }

    bool isNull(Uid uid) const { return uid == 0; }
    // "$classname" of an object, empty for plain values (strings, numbers, data).
    QString className(Uid uid) const;
    // The fields of an object (without "$class"), each as a uid; plain values inside
    // an object's fields (inline numbers) come back as uid 0 with the value in inlineValue.
    const Dict& objectDict(Uid uid) const;
    // The uid a field refers to; 0 when absent or not a reference.
    Uid field(Uid object, const QString& key) const;

    bool isArray(Uid uid) const;
    bool isDictionary(Uid uid) const;
    // Elements of an NSArray / NSMutableArray.
    Result<std::vector<Uid>> arrayElements(Uid uid) const;
    // Keys and element uids of an NSDictionary / NSMutableDictionary.
    Result<std::vector<std::pair<QString, Uid>>> dictionaryEntries(Uid uid) const;

    // Decodes a plain value tree: texts, numbers, data, dates, images, arrays and
    // dictionaries of such. Any other class is an error.
    Result<Value> decode(Uid uid, int depth = 0) const;

    QString errorFor(Uid uid, const QString& what) const;

private:
    Result<QString> decodeString(Uid uid) const;
    Array m_objects;
};

} // namespace selvano
