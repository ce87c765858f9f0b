/*
 * Turns Value trees into binary property lists (bplist00) and back. When writing, each object is
 * appended to one growing body, in memory or in a mapped file, and is known from then on by a Ref,
 * its index; children have to be added before the container that lists them. Equal leaves share
 * one object, while containers are stored anew on each call. The finishing calls narrow the
 * four-byte references if the object count allows it and add the offset table and trailer. When
 * reading, open() checks the trailer, object() checks one object at a time, and a recursive Reader
 * builds the tree, caching leaves and refusing cycles.
 */
#include "platform/bplist.h"

#include "platform/daterange.h"
#include "platform/fileio.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>
#include <cstring>
#include <limits>
#include <unordered_map>
#include <utility>

namespace selvano {

namespace {

// Rounds up to a width of 1, 2, 4 or 8: 255 takes one byte, 256 two, 65536 four. Int objects,
// UIDs, references and table offsets are all sized by this rule.
int bytesFor(quint64 v)
{
    if (v <= 0xff)
        return 1;
    if (v <= 0xffff)
        return 2;
    if (v <= 0xffffffffULL)
        return 4;
    return 8;
}

// The size of a marker byte with a 4-bit count, followed by an int object when the count is 15 or more.
size_t markerSize(quint64 count)
{
    // The 2 stands for the marker itself and the marker of the int behind it: a count of 300 gives
    // 2 + 2 = 4 bytes.
    return count < 15 ? 1 : 2 + size_t(bytesFor(count));
}

// Writes the low `bytes` bytes of v, highest first, and returns the position behind them so that
// calls can be chained. Higher bytes are dropped without notice, so the caller has to pick a width
// that holds v.
inline char* putBigEndian(char* p, quint64 v, int bytes)
{
    for (int i = bytes - 1; i >= 0; --i)
        *p++ = char((v >> (8 * i)) & 0xff);
    return p;
}

// Has to write exactly markerSize(count) bytes, since callers ask for room by that figure. With
// high 0x50 a count of 14 gives 5e, 15 gives 5f 10 0f and 300 gives 5f 11 01 2c.
inline char* putMarker(char* p, quint8 high, quint64 count)
{
    if (count < 15) {
        *p++ = char(high | quint8(count));
        return p;
    }
    *p++ = char(high | 0x0f);
    const int n = bytesFor(count);
    *p++ = char(0x10 | (n == 1 ? 0 : n == 2 ? 1 : n == 4 ? 2 : 3));
    return putBigEndian(p, count, n);
}

// Copies the bytes because p may stand at an unaligned address. The result depends on the
// machine's byte order, which does not matter here: the hash is never written to the archive.
inline quint64 load64(const char* p)
{
    quint64 w;
    std::memcpy(&w, p, 8);
    return w;
}

// Takes eight bytes per round, then the remaining zero to seven as one zero-padded word. Equal
// hashes do not prove equal bytes, so intern() still compares length and content.
quint32 hashBytes(const char* p, size_t n)
{
    // The length goes into the seed because the zero padding of the tail would otherwise make one
    // zero byte and two zero bytes hash alike.
    quint64 h = 0x9e3779b97f4a7c15ULL ^ (quint64(n) * 0xff51afd7ed558ccdULL);
    while (n >= 8) {
        h = (h ^ load64(p)) * 0xbf58476d1ce4e5b9ULL;
        h ^= h >> 31;
        p += 8;
        n -= 8;
    }
    quint64 tail = 0;
    for (size_t i = 0; i < n; ++i)
        tail |= quint64(quint8(p[i])) << (8 * i);
    h = (h ^ tail) * 0x94d049bb133111ebULL;
    h ^= h >> 29;
    h *= 0xbf58476d1ce4e5b9ULL;
    return quint32(h >> 32);
}

// References as four big-endian bytes, the way the body holds them.
char* putRefs(char* p, const quint32* refs, size_t n)
{
    // With n == 0 refs is not read and may be null, as addContainer() gets it for the second list
    // of an array.
    for (size_t i = 0; i < n; ++i) {
        const quint32 r = refs[i];
        *p++ = char(r >> 24);
        *p++ = char(r >> 16);
        *p++ = char(r >> 8);
        *p++ = char(r);
    }
    return p;
}

} // namespace

// ---- writing ----------------------------------------------------------------

BinaryPlistWriter::~BinaryPlistWriter()
{
    // In memory there is nothing to unmap, as m_body frees itself. The descriptor is not closed
    // here; that is left to whoever opened it.
    if (m_fd >= 0 && m_mapped)
        ::munmap(m_base, m_mapped);
}

// The assignment looks at m_fd and m_mapped before it overwrites them, so both must already hold
// their idle values when this body starts.
BinaryPlistWriter::BinaryPlistWriter(BinaryPlistWriter&& other) noexcept
{
    *this = std::move(other);
}

// Takes over the body, the mapping and the lookup state. The source is left without objects,
// header or mapping, so it is fit only to be destroyed or assigned to. finishFile() and take() use
// this to reset themselves with a fresh writer.
BinaryPlistWriter& BinaryPlistWriter::operator=(BinaryPlistWriter&& other) noexcept
{
    if (this == &other)
        return *this;
    // The old mapping has to go first: the assignments below overwrite the only record of its
    // address and length.
    if (m_fd >= 0 && m_mapped)
        ::munmap(m_base, m_mapped);
    m_groupStarts = std::move(other.m_groupStarts);
    m_nearStarts = std::move(other.m_nearStarts);
    m_farStarts = std::move(other.m_farStarts);
    m_count = std::exchange(other.m_count, 0);
    other.m_groupStarts.clear();
    other.m_nearStarts.clear();
    other.m_farStarts.clear();
    m_body = std::move(other.m_body);
    // In memory m_base points into m_body's buffer. Moving the QByteArray hands that buffer over
    // without copying it, so the pointer stays right.
    m_base = other.m_base;
    m_size = other.m_size;
    m_capacity = other.m_capacity;
    m_fd = other.m_fd;
    m_mapped = other.m_mapped;
    m_dropped = other.m_dropped;
    m_fileError = std::move(other.m_fileError);
    m_table = std::move(other.m_table);
    m_leafCount = other.m_leafCount;
    m_lastHash = other.m_lastHash;
    m_boolMarks[0] = other.m_boolMarks[0];
    m_boolMarks[1] = other.m_boolMarks[1];
    m_uidRefs = std::move(other.m_uidRefs);
    m_recent = std::move(other.m_recent);
    m_boolRefs[0] = other.m_boolRefs[0];
    m_boolRefs[1] = other.m_boolRefs[1];
    // With these cleared, the source's destructor does not unmap pages that now belong to this
    // writer.
    other.m_fd = -1;
    other.m_mapped = 0;
    other.m_base = nullptr;
    other.m_size = 0;
    other.m_capacity = 0;
    return *this;
}

BinaryPlistWriter::BinaryPlistWriter()
{
    // The table size must be a power of two, since slots are found with hash & (size - 1).
    // growTable() keeps it so by doubling.
    m_table.assign(1024, Slot{0, kNone, kNoMark});
    // The header is part of the body, so an offset into the body is also the offset in the
    // finished file, and no object starts below 8.
    std::memcpy(room(8), "bplist00", 8);
    m_size = 8;
}

// Makes room for n more bytes behind m_size. This can move m_base, so a pointer into the body must
// not be kept across a call; offsets stay valid.
void BinaryPlistWriter::grow(size_t n)
{
    if (m_fd >= 0) {
        if (m_size + n + tableRoom() <= m_mapped) {
            // A step written within the mapping: what lies far enough back goes to the file cache.
            dropWrittenPages(m_size);
            m_capacity = mappedCapacity(n);
            return;
        }
        // A failed growFile() has already brought the body back into memory and cleared m_fd. The
        // code below then enlarges it there, and adding goes on.
        growFile(n);
        if (m_fd >= 0)
            return;
    }
    // The body only grows at its end: realloc can often keep it in place. Past a few
    // megabytes it grows by a quarter, so that it does not end up far larger than the file.
    const size_t capacity = m_capacity;
    // Below 4 MiB the capacity doubles; from there on it grows by a quarter, so 8 MiB becomes 10
    // MiB. A writer without any capacity yet gets at least 64 KiB.
    const size_t step = capacity < (size_t(4) << 20) ? capacity : capacity / 4;
    const size_t wanted = std::max({capacity + step, m_size + n + tableRoom(), size_t(1) << 16});
    m_body.reserve(qsizetype(wanted)); // exactly this much: resize() alone would round up
    m_body.resize(qsizetype(wanted));
    m_base = m_body.data();
    m_capacity = wanted;
}

// `bytes` is meant for the whole body, so what is already written is taken off again. The
// difference cannot wrap: the sum is above m_capacity, which is at least m_size. A mapped writer
// ignores the call.
void BinaryPlistWriter::reserve(size_t bytes)
{
    if (m_fd < 0 && bytes + tableRoom() > m_capacity)
        grow(bytes + tableRoom() - m_size);
}

namespace {
// A mapped file grows by this much at a time; what lies further back than this is handed
// to the file cache when it grows.
constexpr size_t kFileStep = size_t(4) << 20;
// Leaves written recently stay mapped, so sameBytes() can compare with them directly.
constexpr size_t kKeptBack = size_t(1) << 20;
// Written pages are handed to the file cache each time the body has grown by this much, so that
// no more than about kKeptBack + kDropStep of the file is in the program's memory at a time.
constexpr size_t kDropStep = size_t(1) << 20;

// madvise() wants a start address on a page boundary. The mapping itself begins on one, so
// rounding the offset down is enough: with pages of 4096 bytes, 10000 becomes 8192.
size_t pageFloor(size_t n)
{
    static const size_t page = size_t(::sysconf(_SC_PAGESIZE));
    return n / page * page;
}
} // namespace

// Moves the body from memory into the file; a writer that is already mapped refuses. The
// descriptor must be open for reading and writing, as a shared writable mapping needs both. If the
// mapping fails, the writer stays usable in memory, but finishFile() will report the failure.
bool BinaryPlistWriter::mapToFile(int fd)
{
    if (fd < 0 || m_fd >= 0)
        return false;
    m_fd = fd;
    m_mapped = 0;
    m_dropped = 0;
    growFile(0);
    return m_fd >= 0;
}

void BinaryPlistWriter::growFile(size_t n)
{
    // Either one step more than now or the needed size rounded up to whole steps, whichever is
    // larger: a need of 9 MiB with 4 MiB mapped gives max(8, 12) = 12 MiB.
    const size_t wanted = std::max(m_mapped + kFileStep, (m_size + n + tableRoom() + kFileStep - 1) / kFileStep * kFileStep);
    // The blocks are taken on the disk first: writing to a page of a mapped file that has no
    // block behind it would end the program when the disk is full.
    int taken = injectedFileWriteFailure(FileWriteStep::Allocate);
    // posix_fallocate() returns its error code and does not set errno, which is why the message
    // below chooses between the two. Only the range from m_mapped on is new.
    if (taken == 0)
        taken = ::posix_fallocate(m_fd, off_t(m_mapped), off_t(wanted - m_mapped));
    void* base = MAP_FAILED;
    if (taken == 0)
        base = m_mapped == 0 ? ::mmap(nullptr, wanted, PROT_READ | PROT_WRITE, MAP_SHARED, m_fd, 0)
                             : ::mremap(m_base, m_mapped, wanted, MREMAP_MAYMOVE);
    // A failed mremap() leaves the old mapping in place, so leaveFile() can still copy the body
    // out of it.
    if (base == MAP_FAILED) {
        m_fileError = systemErrorText(taken != 0 ? taken : errno);
        leaveFile();
        return;
    }
    // m_body may be released only after this copy, because m_base still points into it.
    if (m_mapped == 0) {
        std::memcpy(base, m_base, m_size); // what was written in memory so far: the header
        m_body = QByteArray();
    }
    m_base = static_cast<char*>(base);
    m_mapped = wanted;
    dropWrittenPages(m_size);
    m_capacity = mappedCapacity(n);
}

// The result is capped by the mapping. If 100 bytes are asked for and the mapping is large enough,
// it is m_size + tableRoom() + 1 MiB.
size_t BinaryPlistWriter::mappedCapacity(size_t n) const
{
    // room() comes back to grow() a step further on, where the pages behind are given back;
    // the n bytes asked for always fit (the mapping has room for them).
    return std::min(m_mapped, m_size + tableRoom() + std::max(n, kDropStep));
}

// On a shared file mapping MADV_DONTNEED only unmaps the pages; a later access through the map
// brings the same data back. With 3 MiB written, everything below 2 MiB is given back. m_dropped
// remembers how far this has gone, so that the next call starts there.
void BinaryPlistWriter::dropWrittenPages(size_t written)
{
    // The pages stay in the file cache (dirty ones are written out by the system). An old
    // leaf compared with an equal one being added is read from there (sameBytes), so what
    // was given back stays unmapped.
    const size_t upTo = written > kKeptBack ? pageFloor(written - kKeptBack) : 0;
    if (upTo > m_dropped) {
        ::madvise(m_base + m_dropped, upTo - m_dropped, MADV_DONTNEED);
        m_dropped = upTo;
    }
}

void BinaryPlistWriter::leaveFile()
{
    // Carries on in memory with what was written so far; finishFile() reports the failure.
    if (m_mapped) {
        QByteArray body(qsizetype(m_size + tableRoom()), Qt::Uninitialized);
        // This also reads the pages given back earlier, which the system maps in again from the
        // file.
        std::memcpy(body.data(), m_base, m_size);
        ::munmap(m_base, m_mapped);
        m_body = std::move(body);
    }
    // If not even the first mapping worked, m_body was never emptied and m_base simply stays with
    // it.
    m_base = m_body.data();
    m_capacity = size_t(m_body.size());
    m_mapped = 0;
    // Once m_fd is cleared, sameBytes() compares in memory and no longer looks at m_dropped.
    m_fd = -1;
}

// Doubles the table and places each used slot anew, because the mask has changed. The stored
// hashes save reading the leaves again, and nothing has to be compared, since the entries all
// differ. References returned by markOf() are void afterwards.
void BinaryPlistWriter::growTable()
{
    std::vector<Slot> bigger(m_table.size() * 2, Slot{0, kNone, kNoMark});
    const size_t mask = bigger.size() - 1;
    for (const Slot& s : m_table) {
        if (s.ref == kNone)
            continue;
        size_t i = s.hash & mask;
        while (bigger[i].ref != kNone)
            i = (i + 1) & mask;
        bigger[i] = s;
    }
    m_table.swap(bigger);
}

// Turns the `length` bytes already written at the end of the body into an object. addStart() has
// to run first, while m_size is still the place where the object begins.
BinaryPlistWriter::Ref BinaryPlistWriter::keep(size_t length)
{
    const Ref ref = addStart();
    m_size += length;
    return ref;
}

// Tells whether the stored leaf at `start` equals the new bytes. The caller must have checked that
// both have the same length.
bool BinaryPlistWriter::sameBytes(Ref ref, quint32 hash, quint64 start, const char* bytes, size_t length)
{
    // The start alone decides: a leaf that begins in the part given back takes the slower way even
    // if its end is still mapped.
    if (m_fd < 0 || start >= m_dropped)
        return std::memcmp(m_base + start, bytes, length) == 0;
    // A leaf in the part handed to the file cache is not looked at through the map, which
    // would map its pages (and those around them) again until the next step gives them back.
    // Small leaves found again are kept here: most of them are found again many times.
    if (m_recent.empty())
        m_recent.resize(kRecentLeaves);
    // The low bits of the hash pick the slot. Leaves that share a slot push each other out, which
    // costs only another read of the file.
    RecentLeaf& recent = m_recent[hash & (kRecentLeaves - 1)];
    if (recent.ref == ref && recent.length == length)
        return std::memcmp(recent.bytes, bytes, length) == 0;
    // Else it is read from the file cache.
    char buffer[4096];
    size_t done = 0;
    // A long leaf is compared in pieces of at most 4096 bytes, ending at the first difference.
    // pread() sees bytes written through the map even before they reach the disk, as both go
    // through the file cache.
    while (done < length) {
        const size_t n = std::min(length - done, sizeof buffer);
        const ssize_t got = ::pread(m_fd, buffer, n, off_t(start + done));
        if (got <= 0) {
            if (got < 0 && errno == EINTR)
                continue;
            // Not readable as a file: the map holds the same bytes.
            return std::memcmp(m_base + start + done, bytes + done, length - done) == 0;
        }
        if (std::memcmp(buffer, bytes + done, size_t(got)) != 0)
            return false;
        if (length <= sizeof recent.bytes) {
            recent.ref = ref;
            recent.length = quint32(length);
            std::memcpy(recent.bytes, buffer, length);
        }
        done += size_t(got);
    }
    return true;
}

// Expects an encoded leaf at the end of the body, not yet counted in m_size. If an equal one is
// stored, its Ref is returned and m_size stays as it is; otherwise the new bytes are kept. The
// marker is compared too, so the int 1 and the double 1.0 remain two objects.
BinaryPlistWriter::Ref BinaryPlistWriter::intern(size_t length)
{
    const char* bytes = m_base + m_size;
    const quint32 hash = hashBytes(bytes, length);
    // markOf() finds the slot of this leaf again from here.
    m_lastHash = hash;
    const size_t mask = m_table.size() - 1;
    size_t i = hash & mask;
    // Linear probing. The table is never full, so an empty slot ends the search, and as entries
    // are never removed, an equal leaf cannot lie behind that slot.
    for (;;) {
        const Slot& s = m_table[i];
        if (s.ref == kNone)
            break;
        if (s.hash == hash) {
            const quint64 start = startOf(s.ref);
            if (endOf(s.ref) - start == length && sameBytes(s.ref, hash, start, bytes, length))
                return s.ref; // the new bytes past m_size are simply overwritten later
        }
        i = (i + 1) & mask;
    }
    const Ref ref = keep(length);
    m_table[i] = Slot{hash, ref, kNoMark};
    // With 1024 slots the 769th leaf makes the table grow, as 3076 > 3072. The slot is filled
    // before that, so the new leaf moves along with the others.
    if (++m_leafCount * 4 > m_table.size() * 3) // at most three quarters full
        growTable();
    return ref;
}

// Writes an array (kind 1) or a dictionary: the marker, then both lists of references. A
// dictionary lists its keys before its values, so its count is half the number of references.
// Nothing is looked up here: the same contents added twice make two objects.
BinaryPlistWriter::Ref BinaryPlistWriter::addContainer(quint8 kind, const Ref* first, size_t firstCount, const Ref* second,
                                                       size_t secondCount)
{
    const size_t refs = firstCount + secondCount;
    const quint64 count = kind == 1 ? refs : refs / 2;
    // Each reference takes four bytes for now, since the final object count, which decides the
    // width, is not known yet.
    char* start = room(markerSize(count) + 4 * refs);
    char* p = putMarker(start, kind == 1 ? 0xa0 : 0xd0, count);
    p = putRefs(p, first, firstCount);
    p = putRefs(p, second, secondCount);
    const Ref ref = addStart();
    m_size += size_t(p - start);
    return ref;
}

// Returns the mark of a leaf for reading and changing. Besides the two booleans it finds only the
// leaf that last went through intern(); UIDs kept in m_uidRefs have no slot in the table. Use the
// reference before adding another leaf, as the table may grow and move.
quint32& BinaryPlistWriter::markOf(Ref leaf)
{
    if (leaf == m_boolRefs[0] || leaf == m_boolRefs[1])
        return m_boolMarks[leaf == m_boolRefs[1] ? 1 : 0];
    // The leaf last interned: found again from its hash.
    const size_t mask = m_table.size() - 1;
    // The search starts where intern() started and takes the same steps, so it meets the leaf
    // before an empty slot.
    size_t i = m_lastHash & mask;
    while (m_table[i].ref != leaf) {
        Q_ASSERT(m_table[i].ref != kNone);
        i = (i + 1) & mask;
    }
    return m_table[i].mark;
}

BinaryPlistWriter::Ref BinaryPlistWriter::addBool(bool b)
{
    // A boolean does not touch m_lastHash, so markOf() could not find it by hash and keeps
    // separate marks for the two.
    Ref& known = m_boolRefs[b ? 1 : 0];
    if (known == kNone) {
        // Only this function writes booleans: each is stored once without the table.
        *room(1) = b ? char(0x09) : char(0x08);
        known = keep(1);
    }
    return known;
}

// Negative values take eight bytes because shorter ints are read back as unsigned: 200 becomes 10
// c8, while -1 becomes 13 and eight ff bytes.
BinaryPlistWriter::Ref BinaryPlistWriter::addInt(qint64 v)
{
    char* start = room(9);
    char* p = start;
    if (v < 0) {
        *p++ = char(0x13);
        p = putBigEndian(p, quint64(v), 8);
    } else {
        const int n = bytesFor(quint64(v));
        *p++ = char(0x10 | (n == 1 ? 0 : n == 2 ? 1 : n == 4 ? 2 : 3));
        p = putBigEndian(p, quint64(v), n);
    }
    return intern(size_t(p - start));
}

// Stores the bit pattern, so the sign of zero survives, and 0.0 and -0.0 are two different leaves.
// 1.0f becomes 22 3f 80 00 00.
BinaryPlistWriter::Ref BinaryPlistWriter::addFloat(float f)
{
    quint32 bits;
    std::memcpy(&bits, &f, 4);
    char* p = room(5);
    p[0] = char(0x22);
    putBigEndian(p + 1, bits, 4);
    return intern(5);
}

// Keeps eight bytes even where a float could hold the value, so that leafValue() gives back a
// double and not a float.
BinaryPlistWriter::Ref BinaryPlistWriter::addDouble(double d)
{
    quint64 bits;
    std::memcpy(&bits, &d, 8);
    char* p = room(9);
    p[0] = char(0x23);
    putBigEndian(p + 1, bits, 8);
    return intern(9);
}

// Holds the same eight bytes as a double, but the marker 33 keeps a date from being merged with an
// equal number.
BinaryPlistWriter::Ref BinaryPlistWriter::addDate(double secondsSince2001)
{
    quint64 bits;
    std::memcpy(&bits, &secondsSince2001, 8);
    char* p = room(9);
    p[0] = char(0x33);
    putBigEndian(p + 1, bits, 8);
    return intern(9);
}

BinaryPlistWriter::Ref BinaryPlistWriter::addString(const QString& s)
{
    const size_t n = size_t(s.size());
    const char16_t* c = reinterpret_cast<const char16_t*>(s.constData());
    char16_t all = 0;
    // One unit of 0x80 or more is enough to store the whole string as UTF-16: "abc" becomes 53 61
    // 62 63, while "é" becomes 61 00 e9. The count is in UTF-16 units, so a surrogate pair counts
    // as two.
    for (size_t i = 0; i < n; ++i)
        all |= c[i];
    const bool ascii = all < 0x80;
    char* start = room(markerSize(n) + (ascii ? n : 2 * n));
    char* p = putMarker(start, ascii ? 0x50 : 0x60, n);
    if (ascii) {
        for (size_t i = 0; i < n; ++i)
            p[i] = char(c[i]);
        p += n;
    } else {
        for (size_t i = 0; i < n; ++i) {
            *p++ = char(c[i] >> 8);
            *p++ = char(c[i] & 0xff);
        }
    }
    return intern(size_t(p - start));
}

// The bytes go into the body before the lookup, so even data that turns out to be a repeat needs
// room for its full length.
BinaryPlistWriter::Ref BinaryPlistWriter::addData(const QByteArray& d)
{
    const size_t n = size_t(d.size());
    char* start = room(markerSize(n) + n);
    char* p = putMarker(start, 0x40, n);
    if (n)
        std::memcpy(p, d.constData(), n);
    return intern(size_t(p - start) + n);
}

// UIDs below kDirect are looked up in m_uidRefs, a vector of blocks indexed by value; larger ones
// go through intern(). The low nibble of the marker is the width less one, so 300 becomes 81 01
// 2c.
BinaryPlistWriter::Ref BinaryPlistWriter::addUid(quint64 v)
{
    const size_t block = size_t(v / kUidBlock);
    if (block < m_uidRefs.size() && m_uidRefs[block] && m_uidRefs[block][v % kUidBlock] != kNone)
        return m_uidRefs[block][v % kUidBlock];
    const int n = bytesFor(v);
    char* p = room(9);
    p[0] = char(0x80 | (n - 1));
    putBigEndian(p + 1, v, n);
    // UIDs index the archive's objects: small and dense, so they are found by value.
    // Only this function writes UID leaves and a UID below the limit never goes to
    // the table, so each is still stored once.
    constexpr quint64 kDirect = quint64(1) << 24;
    if (v >= kDirect)
        return intern(size_t(n) + 1);
    if (block >= m_uidRefs.size())
        m_uidRefs.resize(block + 1);
    if (!m_uidRefs[block]) {
        // The block is allocated without initial values, so each entry has to be set to kNone
        // before any is read.
        m_uidRefs[block] = std::make_unique_for_overwrite<Ref[]>(kUidBlock);
        std::fill_n(m_uidRefs[block].get(), kUidBlock, kNone);
    }
    return m_uidRefs[block][v % kUidBlock] = keep(size_t(n) + 1);
}

BinaryPlistWriter::Ref BinaryPlistWriter::addArray(const std::vector<Ref>& items)
{
    return addContainer(1, items.data(), items.size(), nullptr, 0);
}

BinaryPlistWriter::Ref BinaryPlistWriter::addArray(const Ref* items, size_t count)
{
    return addContainer(1, items, count, nullptr, 0);
}

BinaryPlistWriter::Ref BinaryPlistWriter::addDict(const std::vector<Ref>& keys, const std::vector<Ref>& values)
{
    // Lists of unequal length stop a program built with assertions; otherwise the surplus entries
    // are ignored.
    Q_ASSERT(keys.size() == values.size());
    return addDict(keys.data(), values.data(), std::min(keys.size(), values.size()));
}

// keys[i] belongs to values[i]. Neither the type of the keys nor repeated keys are checked here.
BinaryPlistWriter::Ref BinaryPlistWriter::addDict(const Ref* keys, const Ref* values, size_t count)
{
    return addContainer(2, keys, count, values, count);
}

// Adds a tree depth first, since a container can list only Refs that already exist, and returns
// the Ref of its root. Not every kind survives a round trip: null is written as an empty string
// and an image as its name, so both are read back as strings.
BinaryPlistWriter::Ref BinaryPlistWriter::addValue(const Value& v)
{
    switch (v.kind()) {
    case Value::Kind::Null: return addString(QString());
    case Value::Kind::String: return addString(v.toString());
    case Value::Kind::Float: return addFloat(v.toFloat());
    case Value::Kind::Double: return addDouble(v.toDouble());
    case Value::Kind::Int32:
    case Value::Kind::Int64: return addInt(v.toInt64());
    case Value::Kind::Bool: return addBool(v.toBool());
    case Value::Kind::Date: return addDate(v.toDate()->seconds);
    case Value::Kind::Image: return addString(v.imageName());
    case Value::Kind::Data: return addData(v.toData());
    case Value::Kind::Uid: return addUid(v.uidIndex());
    case Value::Kind::Array: {
        std::vector<Ref> refs;
        refs.reserve(size_t(v.toArray().size()));
        for (const auto& e : v.toArray())
            refs.push_back(addValue(e));
        return addArray(refs);
    }
    case Value::Kind::Dict: {
        std::vector<Ref> keys, values;
        for (const auto& [k, e] : v.toDict()) {
            keys.push_back(addString(k));
            values.push_back(addValue(e));
        }
        return addDict(keys, values);
    }
    }
    return addString(QString());
}

// The switch stands outside the loops so that each loop passes a constant width, for which the
// inlined putBigEndian() can be specialised.
template <typename OffsetAt>
char* BinaryPlistWriter::putOffsets(char* p, quint64 from, quint64 to, int offsetSize, OffsetAt offsetAt)
{
    switch (offsetSize) {
    case 1: for (quint64 i = from; i < to; ++i) p = putBigEndian(p, offsetAt(i), 1); break;
    case 2: for (quint64 i = from; i < to; ++i) p = putBigEndian(p, offsetAt(i), 2); break;
    case 4: for (quint64 i = from; i < to; ++i) p = putBigEndian(p, offsetAt(i), 4); break;
    default: for (quint64 i = from; i < to; ++i) p = putBigEndian(p, offsetAt(i), 8); break;
    }
    return p;
}

// Writes the offset table and the trailer at p and returns the end. There must be room for count *
// offsetSize + 32 bytes.
template <typename OffsetAt>
char* BinaryPlistWriter::putTable(char* p, quint64 count, quint64 tableOffset, int refSize, Ref top, OffsetAt offsetAt,
                                  const std::function<void(char*)>& written)
{
    // Every object starts below tableOffset, so a width that holds tableOffset holds each offset.
    // The callers size their space by the same expression, so the two must change together.
    const int offsetSize = bytesFor(tableOffset);
    // After each 65536 entries, and after the last ones, `written` learns how far the table has
    // got, so finishFile() can give pages back along the way.
    constexpr quint64 kPart = 1 << 16;
    for (quint64 i = 0; i < count; i += kPart) {
        p = putOffsets(p, i, std::min(count, i + kPart), offsetSize, offsetAt);
        if (written)
            written(p);
    }
    // The trailer is 6 + 2 + 3 * 8 = 32 bytes long. open() reads the widths at 6 and 7 and the
    // three numbers at 8, 16 and 24.
    std::memset(p, 0, 6);
    p += 6;
    *p++ = char(offsetSize);
    *p++ = char(refSize);
    p = putBigEndian(p, count, 8);
    p = putBigEndian(p, top, 8);
    p = putBigEndian(p, tableOffset, 8);
    return p;
}

// Builds the complete archive. With `adopt` and four-byte references the table is appended in the
// body's own buffer; otherwise a new array is filled and the writer stays as it was.
QByteArray BinaryPlistWriter::finishBody(QByteArray* adopt, Ref top) const
{
    const quint64 count = m_count;
    // The largest reference is count - 1, so 256 objects still do with one byte per reference and
    // 257 need two.
    const int refSize = bytesFor(count ? count - 1 : 0);
    const char* const source = m_base;
    // The header of a container in the body: its marker bytes and its references.
    const auto container = [&](quint64 i, size_t& markerBytes, quint64& refs) {
        const quint64 start = startOf(Ref(i));
        const quint8 marker = quint8(source[start]);
        if ((marker & 0xf0) != 0xa0 && (marker & 0xf0) != 0xd0)
            return false;
        // An extended count has its width in the low nibble of the int marker: af 11 01 2c has 2 +
        // 2 = 4 marker bytes.
        markerBytes = (marker & 0x0f) != 0x0f ? 1 : 2 + (size_t(1) << (quint8(source[start + 1]) & 0x0f));
        refs = (endOf(Ref(i)) - start - markerBytes) / 4;
        return true;
    };
    // The final body size has to be known first, as it decides the offset width and the size of
    // the buffer. An array of three takes 1 + 12 bytes; with one-byte references it loses 3 * 3
    // and ends up with 4.
    quint64 tableOffset = m_size;
    if (refSize != 4) {
        // The body is written again with references of refSize bytes.
        for (quint64 i = 0; i < count; ++i) {
            size_t markerBytes;
            quint64 refs;
            if (container(i, markerBytes, refs))
                tableOffset -= refs * quint64(4 - refSize);
        }
    }
    const int offsetSize = bytesFor(tableOffset);
    const quint64 total = tableOffset + count * quint64(offsetSize) + 32;
    // Taking the body over keeps its bytes where they are (or lets realloc move them).
    const bool inPlace = refSize == 4 && adopt;
    QByteArray out;
    if (inPlace) {
        // `source` must not be read from here on, because resize() may move the buffer. The table
        // needs only the recorded starts.
        out = std::move(*adopt);
        out.resize(qsizetype(total));
    } else {
        out = QByteArray(qsizetype(total), Qt::Uninitialized);
    }
    char* const base = out.data();
    char* p = base + tableOffset;
    if (refSize == 4) {
        if (!inPlace)
            std::memcpy(base, source, m_size);
        p = putTable(p, count, tableOffset, refSize, top, [&](quint64 i) { return startOf(Ref(i)); });
    } else {
        // Narrowing shifts the objects, so their new offsets are noted while copying. Their order
        // stays the same, so the references keep their values and change only in width.
        std::vector<quint64> offsets;
        offsets.reserve(count);
        char* q = base;
        std::memcpy(q, "bplist00", 8);
        q += 8;
        for (quint64 i = 0; i < count; ++i) {
            offsets.push_back(quint64(q - base));
            const quint64 start = startOf(Ref(i));
            size_t markerBytes;
            quint64 refs;
            if (!container(i, markerBytes, refs)) {
                const quint64 length = endOf(Ref(i)) - start;
                std::memcpy(q, source + start, length);
                q += length;
                continue;
            }
            std::memcpy(q, source + start, markerBytes);
            q += markerBytes;
            const quint8* r = reinterpret_cast<const quint8*>(source + start + markerBytes);
            for (quint64 j = 0; j < refs; ++j, r += 4)
                q = putBigEndian(q, quint64(r[0]) << 24 | quint64(r[1]) << 16 | quint64(r[2]) << 8 | r[3], refSize);
        }
        Q_ASSERT(q == p);
        p = putTable(p, count, tableOffset, refSize, top, [&](quint64 i) { return offsets[i]; });
    }
    Q_ASSERT(p == base + total);
    return out;
}

// Works on a copy, so the writer can go on adding afterwards.
QByteArray BinaryPlistWriter::finish(Ref top) const
{
    return finishBody(nullptr, top);
}

// Completes the mapped file and leaves the writer empty, whether it succeeds or fails. It does not
// close the descriptor.
Status BinaryPlistWriter::finishFile(Ref top)
{
    // The reason is taken before the writer is emptied: it may be the writer's own (m_fileError).
    const auto failed = [this](QString why) {
        *this = BinaryPlistWriter();
        return Status::failure(std::move(why));
    };
    if (!m_fileError.isEmpty())
        return failed(m_fileError);
    if (m_fd < 0)
        return failed(QStringLiteral("the archive was not given a file"));
    // Only needed while adding.
    std::vector<Slot>().swap(m_table);
    std::vector<std::unique_ptr<Ref[]>>().swap(m_uidRefs);
    std::vector<RecentLeaf>().swap(m_recent);
    const int fd = m_fd;
    const quint64 count = m_count;
    const int refSize = bytesFor(count ? count - 1 : 0);
    quint64 total = 0;
    if (refSize == 4) {
        // The references keep their four bytes: the table goes after the body, in the file.
        total = m_size + count * quint64(bytesFor(m_size)) + 32;
        // The table may need more disk space than is taken so far. If growFile() fails, it has
        // gone back to memory and cleared m_fd, which is what the next check looks for.
        if (total > m_mapped)
            growFile(size_t(total - m_size));
        if (m_fd < 0)
            return failed(m_fileError);
        // The table is as large as a part of the body: its pages go to the file cache as it is written.
        char* const end = putTable(m_base + m_size, count, m_size, refSize, top, [&](quint64 i) { return startOf(Ref(i)); },
                                   [this](char* upTo) { dropWrittenPages(size_t(upTo - m_base)); });
        Q_ASSERT(quint64(end - m_base) == total);
        (void)end;
        ::munmap(m_base, m_mapped);
    } else {
        // A small archive: its references are narrowed in a copy, written over the body.
        const QByteArray bytes = finishBody(nullptr, top);
        ::munmap(m_base, m_mapped);
        total = quint64(bytes.size());
        // The mapping is gone already; without this, the reset in failed() would unmap it a second
        // time.
        m_mapped = 0;
        if (const Status written = writeAllAt(fd, bytes.constData(), bytes.size(), 0); !written)
            return failed(written.error);
    }
    m_mapped = 0;
    m_fd = -1;
    if (const int injected = injectedFileWriteFailure(FileWriteStep::Truncate))
        return failed(systemErrorText(injected));
    // The file was extended in whole steps, so the unused rest has to be cut off: open() expects
    // the trailer in the last 32 bytes.
    if (::ftruncate(fd, off_t(total)) != 0)
        return failed(systemErrorText(errno));
    *this = BinaryPlistWriter();
    return Status::success();
}

QByteArray BinaryPlistWriter::take(Ref top)
{
    // Cuts off the spare capacity. This needs the body in m_body, which growFile() empties, so
    // take() is for a writer in memory only.
    m_body.resize(qsizetype(m_size));
    QByteArray out = finishBody(&m_body, top);
    *this = BinaryPlistWriter();
    return out;
}

QByteArray writeBinaryPlist(const Value& root)
{
    BinaryPlistWriter w;
    const auto top = w.addValue(root);
    return w.take(top);
}

// Looks at the header only; a damaged archive passes here and fails in open() or later.
bool isBinaryPlist(const QByteArray& bytes)
{
    return bytes.startsWith("bplist00");
}

// ---- the view ---------------------------------------------------------------

namespace {
QString broken(const QString& why)
{
    return QStringLiteral("Broken property list: ") + why;
}

bool validSize(quint8 s)
{
    return s == 1 || s == 2 || s == 4 || s == 8;
}

// Puts the bits together by shifting, so the byte order of the machine does not matter. Eight
// readable bytes at p are the caller's duty.
double dateSeconds(const quint8* p)
{
    quint64 bits = 0;
    for (int i = 0; i < 8; ++i)
        bits = bits << 8 | p[i];
    double d;
    std::memcpy(&d, &bits, 8);
    return d;
}
} // namespace

// Checks the header, the trailer and the extent of the offset table; the objects are checked one
// by one in object(). The view is reset first, so a failed open() leaves it empty.
Status BinaryPlistView::open(const QByteArray& bytes)
{
    *this = BinaryPlistView();
    const quint64 size = quint64(bytes.size());
    const quint8* data = reinterpret_cast<const quint8*>(bytes.constData());
    // Header and trailer make 40 bytes the least possible size. This also keeps the subtractions
    // of 32 below from wrapping.
    if (size < 8 + 32 || std::memcmp(data, "bplist00", 8) != 0)
        return Status::failure(broken(QStringLiteral("not a binary property list")));
    const quint8* t = data + size - 32;
    const quint8 offsetSize = t[6];
    const quint8 refSize = t[7];
    const quint64 count = bigEndian(t + 8, 8);
    const quint64 top = bigEndian(t + 16, 8);
    const quint64 tableOffset = bigEndian(t + 24, 8);
    if (!validSize(offsetSize) || !validSize(refSize))
        return Status::failure(broken(QStringLiteral("bad trailer")));
    // An object takes at least one byte, so a count above the file size cannot be right. The limit
    // also bounds what Reader allocates per object.
    if (count == 0 || top >= count || count > size)
        return Status::failure(broken(QStringLiteral("bad object count")));
    // Dividing the space by offsetSize avoids the overflow that multiplying a huge count could
    // cause.
    if (tableOffset < 8 || tableOffset > size - 32 || count > (size - 32 - tableOffset) / offsetSize)
        return Status::failure(broken(QStringLiteral("offset table out of range")));
    // m_data points into m_bytes, so the view has to hold on to the array for as long as it is
    // used.
    m_bytes = bytes;
    m_data = reinterpret_cast<const quint8*>(m_bytes.constData());
    m_size = size;
    m_offsetSize = offsetSize;
    m_refSize = refSize;
    m_count = count;
    m_top = top;
    m_tableOffset = tableOffset;
    return Status::success();
}

// Decodes the marker and count of one object and checks that its content fits. string() and
// leafValue() rely on this and do not check again. `out` is complete only if true is returned, and
// `why` may be null. The references inside a container are not checked here.
bool BinaryPlistView::object(quint64 index, Object& out, QString* why) const
{
    const auto fail = [why](const char* reason) {
        if (why)
            *why = QString::fromLatin1(reason);
        return false;
    };
    if (index >= m_count)
        return fail("reference out of range");
    quint64 pos = offsetOf(index);
    // Objects lie between the 8-byte header and the offset table.
    if (pos < 8 || pos >= m_tableOffset)
        return fail("object offset out of range");
    const quint8 marker = m_data[pos++];
    out.marker = marker;
    // The count of a marker whose low nibble may be 15 (then an int object follows).
    const auto readCount = [&](quint64& count, const char*& reason) {
        // A marker of 5e holds the count 14 itself. For 5f 11 01 2c the nibble is 15, the next
        // marker gives n = 2, and the count is 300.
        count = marker & 0x0f;
        if (count != 0x0f)
            return true;
        if (!need(pos, 1)) {
            reason = "object runs past its end";
            return false;
        }
        const quint8 m = m_data[pos++];
        const int n = 1 << (m & 0x0f);
        if ((m & 0xf0) != 0x10 || n > 8) {
            reason = "bad length";
            return false;
        }
        if (!need(pos, quint64(n))) {
            reason = "object runs past its end";
            return false;
        }
        count = bigEndian(m_data + pos, n);
        pos += quint64(n);
        return true;
    };
    const char* reason = "object runs past its end";
    switch (marker & 0xf0) {
    case 0x00:
        if (marker == 0x08 || marker == 0x09)
            out.type = Type::Bool;
        else if (marker == 0x00)
            out.type = Type::Null;
        else
            return fail("unknown object");
        out.count = 0;
        break;
    case 0x10: {
        const int n = 1 << (marker & 0x0f);
        if (n > 16 || !need(pos, quint64(n)))
            return fail("bad integer");
        // A 16-byte integer is signed: its high half repeats the sign of the low half, or the
        // value lies outside the 64 bits every integer is read into.
        if (n == 16) {
            const quint64 high = bigEndian(m_data + pos, 8);
            const bool negative = (m_data[pos + 8] & 0x80) != 0;
            if (high != (negative ? ~quint64(0) : quint64(0)))
                return fail("integer out of range");
        }
        out.type = Type::Int;
        // For numbers, dates and UIDs count is the width in bytes; for strings it is the number of
        // units, for arrays that of elements and for dictionaries that of pairs.
        out.count = quint64(n);
        break;
    }
    case 0x20: {
        const int n = 1 << (marker & 0x0f);
        if ((n != 4 && n != 8) || !need(pos, quint64(n)))
            return fail("bad real");
        out.type = Type::Real;
        out.count = quint64(n);
        break;
    }
    case 0x30:
        if (marker != 0x33 || !need(pos, 8))
            return fail("bad date");
        if (!isHandledDate(dateSeconds(m_data + pos)))
            return fail("date out of range");
        out.type = Type::Date;
        out.count = 8;
        break;
    case 0x40:
    case 0x50: {
        quint64 n;
        if (!readCount(n, reason) || !need(pos, n))
            return fail(reason);
        out.type = (marker & 0xf0) == 0x40 ? Type::Data : Type::Ascii;
        out.count = n;
        break;
    }
    case 0x60: {
        quint64 n;
        if (!readCount(n, reason))
            return fail(reason);
        // The bound comes first so that 2 * n cannot wrap around to a small number that fits.
        if (n > (quint64(1) << 40) || !need(pos, 2 * n))
            return fail("object runs past its end");
        out.type = Type::Utf16;
        out.count = n;
        break;
    }
    case 0x80: {
        // Accepts each width from 1 to 8, including ones that addUid() does not write, such as 3.
        const int n = (marker & 0x0f) + 1;
        if (n > 8 || !need(pos, quint64(n)))
            return fail("bad uid");
        out.type = Type::Uid;
        out.count = quint64(n);
        break;
    }
    case 0xa0:
    case 0xd0: {
        quint64 n;
        if (!readCount(n, reason))
            return fail(reason);
        const bool dict = (marker & 0xf0) == 0xd0;
        // Once n is at most the file size, the product with at most 2 * 8 cannot overflow.
        if (n > m_size || !need(pos, (dict ? 2 * n : n) * m_refSize))
            return fail("object runs past its end");
        out.type = dict ? Type::Dict : Type::Array;
        out.count = n;
        break;
    }
    default:
        return fail("unknown object");
    }
    out.pos = pos;
    return true;
}

// Gives an empty string for an object that is no string. Bytes from 0x80 on in an Ascii object are
// not refused but read as Latin-1.
QString BinaryPlistView::string(const Object& o) const
{
    const quint8* p = m_data + o.pos;
    if (o.type == Type::Ascii)
        return QString::fromLatin1(reinterpret_cast<const char*>(p), qsizetype(o.count));
    if (o.type != Type::Utf16)
        return {};
    QString s(qsizetype(o.count), Qt::Uninitialized);
    char16_t* d = reinterpret_cast<char16_t*>(s.data());
    for (quint64 i = 0; i < o.count; ++i)
        d[i] = char16_t(p[2 * i] << 8 | p[2 * i + 1]);
    return s;
}

// Compares in place, without building a QString. The count is in units for both string types, so
// different lengths are told apart before any content is read.
bool BinaryPlistView::stringEquals(const Object& o, QLatin1String s) const
{
    if (o.count != quint64(s.size()))
        return false;
    const quint8* p = m_data + o.pos;
    if (o.type == Type::Ascii)
        return std::memcmp(p, s.data(), size_t(o.count)) == 0;
    if (o.type != Type::Utf16)
        return false;
    // The cast to quint8 keeps characters from 0x80 on from turning negative, which would never
    // match.
    for (quint64 i = 0; i < o.count; ++i)
        if ((p[2 * i] << 8 | p[2 * i + 1]) != quint8(s.data()[i]))
            return false;
    return true;
}

// Compares UTF-16 units without normalising, so a composed and a decomposed "é" are different.
bool BinaryPlistView::stringEquals(const Object& o, QStringView s) const
{
    if (o.count != quint64(s.size()))
        return false;
    const quint8* p = m_data + o.pos;
    const char16_t* c = s.utf16();
    if (o.type == Type::Ascii) {
        for (quint64 i = 0; i < o.count; ++i)
            if (p[i] != c[i])
                return false;
        return true;
    }
    if (o.type != Type::Utf16)
        return false;
    for (quint64 i = 0; i < o.count; ++i)
        if ((p[2 * i] << 8 | p[2 * i + 1]) != c[i])
            return false;
    return true;
}

// Expects an object that object() has accepted. A container gives a null value.
Value BinaryPlistView::leafValue(const Object& o) const
{
    const quint8* p = m_data + o.pos;
    switch (o.type) {
    case Type::Null: return Value();
    case Type::Bool: return Value::boolean(o.marker == 0x09);
    case Type::Int: {
        // A 16-byte integer holds its value in the low 8 bytes.
        const quint64 raw = o.count == 16 ? bigEndian(p + 8, 8) : bigEndian(p, int(o.count));
        // The kind follows the value and not the stored width: 12 ff ff ff ff is 4294967295 and
        // becomes an int64, while 13 with eight ff bytes is -1 and becomes an int32.
        const qint64 v = qint64(raw);
        if (v >= std::numeric_limits<qint32>::min() && v <= std::numeric_limits<qint32>::max())
            return Value::int32(qint32(v));
        return Value::int64(v);
    }
    case Type::Real:
        if (o.count == 4) {
            const quint32 bits = quint32(bigEndian(p, 4));
            float f;
            std::memcpy(&f, &bits, 4);
            return Value::float32(f);
        } else {
            const quint64 bits = bigEndian(p, 8);
            double d;
            std::memcpy(&d, &bits, 8);
            return Value::real(d);
        }
    case Type::Date: return Value::date(Date{dateSeconds(p)});
    case Type::Data: return Value::data(QByteArray(reinterpret_cast<const char*>(p), qsizetype(o.count)));
    case Type::Ascii:
    case Type::Utf16: return Value::string(string(o));
    case Type::Uid: return Value::uid(uid(o));
    case Type::Array:
    case Type::Dict: break;
    }
    return Value();
}

// ---- reading a whole tree ---------------------------------------------------

namespace {

// Builds a Value by recursive descent. Leaves are decoded once and cached by index, while a
// container is decoded again wherever it is listed. An instance is meant for one run(): the
// states, the visit count and the error are not reset.
class Reader {
public:
    // A sparse reader keeps its bookkeeping in maps: for reading one object of a large file.
    Reader(const BinaryPlistView& view, bool sparse) : m_view(view), m_sparse(sparse) {}

    // `index` must be below the object count, since parse() uses it on m_state before object()
    // could refuse it.
    Result<Value> run(quint64 index)
    {
        if (!m_sparse) {
            m_state.assign(m_view.count(), 0);
            m_cache.resize(m_view.count());
        }
        Value v;
        if (!parse(index, 0, v))
            return Result<Value>::failure(broken(m_error));
        return v;
    }

private:
    // Keeps the first reason and returns false, so that callers can fail in one statement.
    bool error(const QString& why)
    {
        if (m_error.isEmpty())
            m_error = why;
        return false;
    }

    // Reads one object into `out`. The depth limit bounds the use of the stack. The visit limit
    // counts cached leaves too, as the counter goes up before the lookup: a file of 1000 bytes
    // allows 3024 visits.
    bool parse(quint64 index, int depth, Value& out)
    {
        if (depth > 512)
            return error(QStringLiteral("nested too deeply"));
        // Containers shared many times over would multiply without end.
        if (++m_visits > m_view.size() * 2 + 1024)
            return error(QStringLiteral("too many objects"));
        const quint8 state = stateOf(index);
        if (state == 2) {
            out = m_sparse ? m_sparseCache[index] : m_cache[index];
            return true;
        }
        // State 1 means that the object is still being read further up the call chain, as with an
        // array that lists itself.
        if (state == 1)
            return error(QStringLiteral("object refers to itself"));
        BinaryPlistView::Object o;
        QString why;
        if (!m_view.object(index, o, &why))
            return error(why);
        if (!o.isContainer()) {
            out = m_view.leafValue(o);
            setState(index, 2);
            if (m_sparse)
                m_sparseCache[index] = out;
            else
                m_cache[index] = out;
            return true;
        }
        const quint64 n = o.count;
        const quint64 count = m_view.count();
        setState(index, 1);
        if (o.type == BinaryPlistView::Type::Array) {
            Array a;
            a.reserve(qsizetype(n));
            for (quint64 i = 0; i < n; ++i) {
                const quint64 r = m_view.ref(o, i);
                // Has to come before parse(), which would otherwise index m_state out of its
                // range.
                if (r >= count)
                    return error(QStringLiteral("reference out of range"));
                Value e;
                if (!parse(r, depth + 1, e))
                    return false;
                a.append(std::move(e));
            }
            out = Value::array(std::move(a));
        } else {
            Dict d;
            d.reserve(qsizetype(n));
            for (quint64 i = 0; i < n; ++i) {
                const quint64 kr = m_view.ref(o, i);
                // The n value references follow the n key references: with three pairs, the key at
                // 1 belongs to the value at 4.
                const quint64 vr = m_view.ref(o, n + i);
                if (kr >= count || vr >= count)
                    return error(QStringLiteral("reference out of range"));
                Value k, e;
                if (!parse(kr, depth + 1, k) || !parse(vr, depth + 1, e))
                    return false;
                if (!k.isString())
                    return error(QStringLiteral("dictionary key is not a text"));
                d.append(k.toString(), std::move(e));
            }
            out = Value::dict(std::move(d));
        }
        // Goes back to 0 so that the container may be listed again elsewhere, which is no cycle.
        // The error exits above leave it at 1, which has no effect because the whole run ends
        // there.
        setState(index, 0);
        return true;
    }

    quint8 stateOf(quint64 index) const
    {
        if (!m_sparse)
            return m_state[index];
        const auto it = m_sparseState.find(index);
        return it == m_sparseState.end() ? 0 : it->second;
    }
    void setState(quint64 index, quint8 state)
    {
        if (m_sparse)
            m_sparseState[index] = state;
        else
            m_state[index] = state;
    }

    const BinaryPlistView& m_view;
    const bool m_sparse;
    std::unordered_map<quint64, quint8> m_sparseState;
    std::unordered_map<quint64, Value> m_sparseCache;
    std::vector<quint8> m_state; // 0 not cached, 1 being read, 2 cached leaf
    std::vector<Value> m_cache;
    quint64 m_visits = 0;
    QString m_error;
};

} // namespace

Result<Value> readBinaryPlist(const QByteArray& bytes)
{
    BinaryPlistView view;
    if (auto st = view.open(bytes); !st)
        return Result<Value>::failure(st.error);
    // top() was checked against the count in open(). Errors of open() already carry the prefix,
    // while those of the Reader get it in run().
    Reader r(view, /*sparse=*/false);
    return r.run(view.top());
}

Result<Value> BinaryPlistView::tree(quint64 index) const
{
    if (index >= m_count)
        return Result<Value>::failure(broken(QStringLiteral("reference out of range")));
    // The sparse mode spends memory only on the objects reached from `index`. Nothing is kept
    // between calls, so shared leaves are decoded again in the next one.
    Reader r(*this, /*sparse=*/true);
    return r.run(index);
}

} // namespace selvano
