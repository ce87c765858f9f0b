#pragma once
// A fast reader and writer of binary property lists ("bplist00"), used for the
// keyed archives of the database, where a general property-list library is too
// slow for tens of thousands of records. The reader checks every offset, count
// and reference, and refuses cycles, so hostile files give an error, never a crash.
#include "platform/result.h"
#include "platform/value.h"

#include <QByteArray>
#include <QLatin1String>
#include <QStringView>

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

namespace selvano {

// Builds a binary property list object by object. Leaves (numbers, texts, data,
// dates, UIDs) with the same bytes are stored once; containers are never shared.
// Objects are written in the order they were added.
//
// The objects are encoded straight into the body of the file as they are added,
// references as four bytes; finishing adds the offset table and the trailer, and
// narrows the references only for files of fewer than 65536 objects.
class BinaryPlistWriter {
public:
    using Ref = quint32;

    BinaryPlistWriter();
    ~BinaryPlistWriter();
    BinaryPlistWriter(BinaryPlistWriter&& other) noexcept;
    BinaryPlistWriter& operator=(BinaryPlistWriter&& other) noexcept;
    BinaryPlistWriter(const BinaryPlistWriter&) = delete;
    BinaryPlistWriter& operator=(const BinaryPlistWriter&) = delete;

    Ref addBool(bool b);
    Ref addInt(qint64 v);
    Ref addFloat(float f);
    Ref addDouble(double d);
    Ref addDate(double secondsSince2001);
    Ref addString(const QString& s);
    Ref addData(const QByteArray& d);
    Ref addUid(quint64 v);
    Ref addArray(const std::vector<Ref>& items);
    Ref addArray(const Ref* items, size_t count);
    Ref addDict(const std::vector<Ref>& keys, const std::vector<Ref>& values);
    Ref addDict(const Ref* keys, const Ref* values, size_t count);
    // Adds a whole value tree (images are written as their names).
    Ref addValue(const Value& v);

    // Room for a file of about this many bytes, taken at once: a writer that knows the size of
    // what it writes (the database saved before) never moves its bytes while it grows.
    void reserve(size_t bytes);

    quint32 objectCount() const { return m_count; }

    // A number the owner keeps with a leaf (a text, number, date, data or boolean), kNoMark
    // until set: `leaf` is what the last add call gave. Equal leaves are one leaf, so the mark
    // set for one is found again for the next equal one.
    static constexpr quint32 kNoMark = ~quint32(0);
    quint32& markOf(Ref leaf);
    QByteArray finish(Ref top) const;
    // Like finish(), handing over the bytes without a copy; the writer is empty afterwards.
    QByteArray take(Ref top);

    // Writes the body into the empty file open for reading and writing as fd instead of
    // memory, to be ended by finishFile(): the file's pages are mapped, and those written
    // more than a few megabytes ago are left to the system's file cache, so that writing a
    // file of any size holds only the writer's tables and its last few megabytes. Space on
    // the disk is taken before it is written, so a full disk is an error, not a crash.
    // What was added before is moved into the file. False when the file cannot be mapped;
    // the writer then keeps writing into memory.
    bool mapToFile(int fd);
    // Ends a writer given a file: the file holds exactly the bytes take() would give (cut to
    // their length); the writer is empty afterwards. Fails when the disk was full or the file
    // could not be grown, mapped or written.
    Status finishFile(Ref top);

private:
    static constexpr Ref kNone = ~Ref(0);

    struct Slot {
        quint32 hash;
        Ref ref; // kNone when free
        quint32 mark;
    };

    // Space for n more bytes at the end of the body. There is always room left for the
    // offset table as well, so that finishing need not move the body again.
    char* room(size_t n)
    {
        if (n + tableRoom() > m_capacity - m_size)
            grow(n);
        return m_base + m_size;
    }
    size_t tableRoom() const { return 4 * size_t(m_count) + 64; }
    void grow(size_t n);
    // Keeps the leaf of `length` bytes just encoded at the end of the body, or returns
    // the equal one already there (and forgets the new bytes).
    Ref intern(size_t length);
    // Keeps the leaf just encoded at the end of the body without looking for an equal one.
    Ref keep(size_t length);
    // Whether the leaf `ref` (with this hash, at `start`) holds `bytes`.
    bool sameBytes(Ref ref, quint32 hash, quint64 start, const char* bytes, size_t length);
    void growTable();
    quint64 startOf(Ref ref) const
    {
        const quint16 near = m_nearStarts[ref / kNearBlock][ref % kNearBlock];
        return near == kFar ? m_farStarts.at(ref) : m_groupStarts[ref / kGroup] + near;
    }
    quint64 endOf(Ref ref) const { return ref + 1 < m_count ? startOf(ref + 1) : m_size; }
    // Notes where the next object starts.
    Ref addStart()
    {
        const Ref ref = m_count;
        if (ref % kGroup == 0)
            m_groupStarts.push_back(m_size);
        if (ref % kNearBlock == 0)
            m_nearStarts.push_back(std::make_unique_for_overwrite<quint16[]>(kNearBlock));
        const quint64 near = m_size - m_groupStarts.back();
        m_nearStarts.back()[ref % kNearBlock] = near < kFar ? quint16(near) : kFar;
        if (near >= kFar)
            m_farStarts.emplace(ref, m_size);
        ++m_count;
        return ref;
    }
    Ref addContainer(quint8 kind, const Ref* first, size_t firstCount, const Ref* second, size_t secondCount);
    // The file: body, offset table and trailer, in the bytes of *adopt when given (then taken over).
    QByteArray finishBody(QByteArray* adopt, Ref top) const;
    // Writes the offset table (from the objects' offsets) and the trailer at p; returns their end.
    // `written`, when given, is told how far the table is written after each part of it.
    template <typename OffsetAt>
    static char* putTable(char* p, quint64 count, quint64 tableOffset, int refSize, Ref top, OffsetAt offsetAt,
                          const std::function<void(char*)>& written = {});
    template <typename OffsetAt>
    static char* putOffsets(char* p, quint64 from, quint64 to, int offsetSize, OffsetAt offsetAt);
    // The file behind a mapped writer: growing it, leaving written pages to the file cache,
    // and falling back to memory when it cannot be grown.
    void growFile(size_t n);
    // Hands the pages of the mapping up to kKeptBack before `written` to the file cache.
    void dropWrittenPages(size_t written);
    // How far a mapped body is written, with n more bytes, before grow() is called again.
    size_t mappedCapacity(size_t n) const;
    void leaveFile();

    // Where each object starts in the body (it ends where the next one starts): for each group
    // of kGroup objects where the first one starts, and for each object how far it starts
    // from there in two bytes, in blocks; kFar for one that starts too far (after a large
    // object), kept apart. About 2.5 bytes an object, found at once.
    static constexpr Ref kGroup = 16;
    static constexpr Ref kNearBlock = 65536;
    static constexpr quint16 kFar = 0xffff;
    std::vector<quint64> m_groupStarts;
    std::vector<std::unique_ptr<quint16[]>> m_nearStarts;
    std::unordered_map<Ref, quint64> m_farStarts;
    Ref m_count = 0; // objects
    QByteArray m_body;     // "bplist00" and the objects; its size is the capacity
    char* m_base = nullptr; // m_body's bytes, or the mapped file's
    int m_fd = -1;          // the file the body is mapped from, -1 when in memory
    size_t m_mapped = 0;    // bytes of the file mapped (and taken on the disk)
    size_t m_dropped = 0;   // bytes of the mapping handed to the file cache
    QString m_fileError;    // why the file could not be grown; the body then is in memory
    size_t m_size = 0;      // bytes in use
    size_t m_capacity = 0;  // bytes at m_base
    std::vector<Slot> m_table; // open addressing over the leaves, power-of-two size
    size_t m_leafCount = 0;
    quint32 m_lastHash = 0;       // of the leaf last interned
    quint32 m_boolMarks[2] = {kNoMark, kNoMark};
    // The leaf of each small UID, by value, in blocks made as the values reach them.
    static constexpr quint64 kUidBlock = 4096;
    std::vector<std::unique_ptr<Ref[]>> m_uidRefs;
    Ref m_boolRefs[2] = {kNone, kNone};
    // Small leaves of the part of a mapped file handed to the file cache, as last read, by hash.
    struct RecentLeaf {
        Ref ref = kNone;
        quint32 length = 0;
        char bytes[56];
    };
    static constexpr size_t kRecentLeaves = 8192;
    std::vector<RecentLeaf> m_recent;
};

// Serialises a value tree as a binary property list.
QByteArray writeBinaryPlist(const Value& root);

// Parses a binary property list into a value tree; UIDs come back as uid values.
Result<Value> readBinaryPlist(const QByteArray& bytes);

bool isBinaryPlist(const QByteArray& bytes);

// Reads the objects of a binary property list where they lie, one at a time,
// without building a value tree. Every header is checked against the bounds of
// the file before it is used; references are plain numbers that the caller
// checks against count() before following them.
class BinaryPlistView {
public:
    enum class Type : quint8 { Null, Bool, Int, Real, Date, Data, Ascii, Utf16, Uid, Array, Dict };

    struct Object {
        Type type = Type::Null;
        quint8 marker = 0;
        quint64 pos = 0;   // first byte after the header
        quint64 count = 0; // bytes of data, characters of a text, elements, or key-value pairs
        bool isString() const { return type == Type::Ascii || type == Type::Utf16; }
        bool isContainer() const { return type == Type::Array || type == Type::Dict; }
    };

    // Checks the header and the trailer. The bytes are kept (shared) while the view lives.
    Status open(const QByteArray& bytes);
    bool isOpen() const { return m_count != 0; }

    quint64 count() const { return m_count; }
    quint64 top() const { return m_top; }
    quint64 size() const { return m_size; }

    // The header of object `index` (below count()). False, with the reason in *why,
    // when the object does not lie within the file or is of no known kind.
    bool object(quint64 index, Object& out, QString* why = nullptr) const;

    // Reference i of an array; for a dictionary, key i, and value i at count + i.
    // Not checked against count().
    Q_ALWAYS_INLINE quint64 ref(const Object& container, quint64 i) const
    {
        const quint8* p = m_data + container.pos + i * m_refSize;
        switch (m_refSize) {
        case 1: return p[0];
        case 2: return quint64(p[0]) << 8 | p[1];
        case 4: return quint64(p[0]) << 24 | quint64(p[1]) << 16 | quint64(p[2]) << 8 | p[3];
        default: return bigEndian(p, 8);
        }
    }

    // The value of object `index` when it is a UID; false for anything else or a broken object.
    bool uidAt(quint64 index, quint64& value) const
    {
        if (index >= m_count)
            return false;
        const quint64 pos = offsetOf(index);
        if (pos < 8 || pos >= m_tableOffset)
            return false;
        const quint8 marker = m_data[pos];
        const int n = (marker & 0x0f) + 1;
        if ((marker & 0xf0) != 0x80 || n > 8 || !need(pos + 1, quint64(n)))
            return false;
        value = bigEndian(m_data + pos + 1, n);
        return true;
    }

    // The value of a leaf (texts, numbers, booleans, data, dates, UIDs, null).
    Value leafValue(const Object& leaf) const;
    QString string(const Object& text) const;
    quint64 uid(const Object& o) const { return bigEndian(m_data + o.pos, int(o.count)); }
    bool stringEquals(const Object& text, QLatin1String s) const;
    // The whole value tree under object `index`, read with the checks of readBinaryPlist().
    Result<Value> tree(quint64 index) const;
    bool stringEquals(const Object& text, QStringView s) const;

    static quint64 bigEndian(const quint8* p, int n)
    {
        quint64 v = 0;
        for (int i = 0; i < n; ++i)
            v = (v << 8) | p[i];
        return v;
    }

private:
    quint64 offsetOf(quint64 index) const
    {
        const quint8* t = m_data + m_tableOffset + index * m_offsetSize;
        switch (m_offsetSize) {
        case 1: return t[0];
        case 2: return quint64(t[0]) << 8 | t[1];
        case 4: return quint64(t[0]) << 24 | quint64(t[1]) << 16 | quint64(t[2]) << 8 | t[3];
        default: return bigEndian(t, 8);
        }
    }
    bool need(quint64 pos, quint64 n) const { return pos <= m_tableOffset && n <= m_tableOffset - pos; }

    QByteArray m_bytes;
    const quint8* m_data = nullptr;
    quint64 m_size = 0;
    quint8 m_offsetSize = 0, m_refSize = 0;
    quint64 m_count = 0, m_top = 0, m_tableOffset = 0;
};

} // namespace selvano
