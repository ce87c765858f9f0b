/*
 * Computes XXH64 over bytes that arrive in parts, and ties the digest of a file to the stamp it
 * had while it was read. Input is consumed in 32-byte blocks spread over four running values; what
 * does not fill a block waits in a buffer for the next part or for the final mixing. The file
 * functions feed that digest one part at a time, so memory use does not grow with the file.
 */
#include "platform/filedigest.h"

#include <QFile>
#include <QtEndian>

#include <cerrno>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace selvano {

namespace {

constexpr quint64 kP1 = 11400714785074694791ull;
constexpr quint64 kP2 = 14029467366897019727ull;
constexpr quint64 kP3 = 1609587929392839161ull;
constexpr quint64 kP4 = 9650029242287828579ull;
constexpr quint64 kP5 = 2870177450012600261ull;

// r must lie between 1 and 63: a shift by 64 would be undefined.
inline quint64 rotl(quint64 x, int r)
{
    return (x << r) | (x >> (64 - r));
}
// Copied because p may be unaligned, and read as little-endian so that the digest is the same on
// every machine.
inline quint64 read64(const unsigned char* p)
{
    quint64 v;
    std::memcpy(&v, p, 8);
    return qFromLittleEndian(v);
}
inline quint32 read32(const unsigned char* p)
{
    quint32 v;
    std::memcpy(&v, p, 4);
    return qFromLittleEndian(v);
}
inline quint64 round(quint64 acc, quint64 input)
{
    acc += input * kP2;
    return rotl(acc, 31) * kP1;
}
inline quint64 mergeRound(quint64 acc, quint64 value)
{
    acc ^= round(0, value);
    return acc * kP1 + kP4;
}

// How much of a file is read at a time.
constexpr size_t kPart = size_t(1) << 20;

} // namespace

void ContentDigest::add(const void* data, size_t size)
{
    if (!m_started) {
        m_v[0] = kP1 + kP2;
        m_v[1] = kP2;
        m_v[2] = 0;
        m_v[3] = 0 - kP1;
        m_started = true;
    }
    const auto* p = static_cast<const unsigned char*>(data);
    m_total += size;
    // Fewer than 32 bytes are buffered between calls. With 20 waiting and 50 arriving, 12 complete
    // the block, 32 go straight through the loop and 6 are kept.
    if (m_buffered + size < 32) {
        std::memcpy(m_buffer + m_buffered, p, size);
        m_buffered += size;
        return;
    }
    if (m_buffered) {
        const size_t fill = 32 - m_buffered;
        std::memcpy(m_buffer + m_buffered, p, fill);
        for (int i = 0; i < 4; ++i)
            m_v[i] = round(m_v[i], read64(m_buffer + 8 * i));
        p += fill;
        size -= fill;
        m_buffered = 0;
    }
    quint64 v0 = m_v[0], v1 = m_v[1], v2 = m_v[2], v3 = m_v[3];
    for (; size >= 32; p += 32, size -= 32) {
        v0 = round(v0, read64(p));
        v1 = round(v1, read64(p + 8));
        v2 = round(v2, read64(p + 16));
        v3 = round(v3, read64(p + 24));
    }
    m_v[0] = v0, m_v[1] = v1, m_v[2] = v2, m_v[3] = v3;
    std::memcpy(m_buffer, p, size);
    m_buffered = size;
}

quint64 ContentDigest::result() const
{
    quint64 h;
    // Below 32 bytes no block was ever mixed, so the four values hold nothing of the input and a
    // constant starts the hash instead.
    if (m_total >= 32) {
        h = rotl(m_v[0], 1) + rotl(m_v[1], 7) + rotl(m_v[2], 12) + rotl(m_v[3], 18);
        for (int i = 0; i < 4; ++i)
            h = mergeRound(h, m_v[i]);
    } else {
        h = kP5;
    }
    h += m_total;
    const unsigned char* p = m_buffer;
    size_t left = m_buffered;
    // The tail goes in steps of 8, 4 and 1 bytes: 15 left over make one of eight, one of four and
    // three single ones.
    for (; left >= 8; p += 8, left -= 8) {
        h ^= round(0, read64(p));
        h = rotl(h, 27) * kP1 + kP4;
    }
    if (left >= 4) {
        h ^= quint64(read32(p)) * kP1;
        h = rotl(h, 23) * kP2 + kP3;
        p += 4;
        left -= 4;
    }
    for (; left > 0; ++p, --left) {
        h ^= quint64(*p) * kP5;
        h = rotl(h, 11) * kP1;
    }
    h ^= h >> 33;
    h *= kP2;
    h ^= h >> 29;
    h *= kP3;
    h ^= h >> 32;
    return h;
}

std::optional<quint64> digestOfOpenFile(int fd)
{
    ContentDigest digest;
    std::vector<char> part(kPart);
    for (off_t offset = 0;;) {
        const ssize_t n = ::pread(fd, part.data(), part.size(), offset);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return std::nullopt;
        if (n == 0)
            break;
        // A short read is harmless, since the offset advances by what was really read; only 0 ends
        // the file.
        digest.add(part.data(), size_t(n));
        offset += n;
    }
    return digest.result();
}

std::optional<FileContent> fileContent(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    // The stamp of the file opened, so that a file put in its place meanwhile is not taken for it.
    const auto before = fileStamp(fd);
    const std::optional<quint64> digest = before ? digestOfOpenFile(fd) : std::nullopt;
    const auto after = fileStamp(fd);
    ::close(fd);
    // The path is stamped again too, because a file renamed over it leaves the open one readable;
    // a path now gone yields no stamp and so differs as well.
    if (!digest || !after || *after != *before || fileStamp(path) != before)
        return std::nullopt;
    return FileContent{*before, *digest};
}

} // namespace selvano
