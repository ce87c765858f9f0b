#pragma once
// A fast reader and writer of binary property lists ("bplist00"), used for the
// keyed archives of the database, where a general property-list library is too
// slow for tens of thousands of records. The reader checks every offset, count
// and reference, and refuses cycles, so hostile files give an error, never a crash.
#include "platform/result.h"
#include "platform/value.h"

#include <QByteArray>
#include <QHash>

#include <cstdint>
#include <vector>

namespace selvano {

class BinaryPlistWriter {
public:
    using Ref = quint32;

    Ref addBool(bool b);
    Ref addInt(qint64 v);
    Ref addFloat(float f);
    Ref addDouble(double d);
    Ref addDate(double secondsSince2001);
    Ref addString(const QString& s);
    Ref addData(const QByteArray& d);
    Ref addUid(quint64 v);
    Ref addArray(const std::vector<Ref>& items);
    Ref addDict(const std::vector<Ref>& keys, const std::vector<Ref>& values);
    // Adds a whole value tree (images are written as their names).
    Ref addValue(const Value& v);

    quint32 objectCount() const { return quint32(m_objects.size()); }
    QByteArray finish(Ref top) const;

private:
    struct Object {
        quint8 kind;    // 0 leaf, 1 array, 2 dict
        quint32 start;  // into m_leafBytes or m_refs
        quint32 length; // bytes, or number of refs (dict: keys + values)
    };
    Ref addLeaf(const QByteArray& encoded);
    Ref addContainer(quint8 kind, const Ref* refs, size_t count);

    std::vector<Object> m_objects;
    QByteArray m_leafBytes;
    std::vector<Ref> m_refs;
    QHash<QByteArray, Ref> m_unique;
};

// Serialises a value tree as a binary property list.
QByteArray writeBinaryPlist(const Value& root);

// Parses a binary property list into a value tree; UIDs come back as uid values.
Result<Value> readBinaryPlist(const QByteArray& bytes);

bool isBinaryPlist(const QByteArray& bytes);

} // namespace selvano
