#pragma once
// What a file holds, in 64 bits: a digest of its bytes (XXH64, seed 0), so that a file whose
// stamp changed (touched, copied back, given a new inode by its file system) can be told from
// one whose content changed, without keeping the content.
#include "platform/fileio.h"

#include <QString>
#include <QtGlobal>

#include <cstddef>
#include <optional>

namespace selvano {

// The digest of a stream of bytes fed in parts of any size: the same bytes give the same digest
// however they are cut.
class ContentDigest {
public:
    void add(const void* data, size_t size);
    quint64 result() const;

private:
    quint64 m_v[4];
    quint64 m_total = 0;
    unsigned char m_buffer[32];
    size_t m_buffered = 0;
    bool m_started = false;
};

// The digest of the bytes of an open file, read from its start to its end with pread (the
// file's offset is left alone); nothing when it cannot be read.
std::optional<quint64> digestOfOpenFile(int fd);

// A file's stamp together with the digest of its content, read between two equal stamps.
struct FileContent {
    FileStamp stamp;
    quint64 digest = 0;
};
// Nothing when there is no such file, it cannot be read, or it changed while it was read.
std::optional<FileContent> fileContent(const QString& path);

} // namespace selvano
