#pragma once
// A file read through a read-only map of its pages instead of a copy in memory: the
// pages come from the system's file cache as they are used, and dropPages() gives the
// ones used so far back (they come again from the cache when used again), so reading
// a large file costs little more memory than the part being read.
//
// A file that another program shortens while it is mapped would end the process
// (the system signals a bus error when a page past the new end is touched). The
// pages of such a file read as zeros instead, and changedWhileRead() tells: the
// reader refuses what it read then. The bytes must not be kept or pointed into
// once the map is gone: whatever is read from them is copied.
#include "platform/result.h"

#include <QByteArray>
#include <QString>

#include <memory>

namespace selvano {

class MappedFile {
public:
    // Maps the whole file, with a message naming the file when it cannot be read. A file
    // that cannot be mapped (an empty one, some network folders) is read into memory instead.
    static Result<std::unique_ptr<MappedFile>> open(const QString& path, qint64 maxBytes = qint64(1) << 31);
    ~MappedFile();
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    // The file's bytes, without a copy: valid while this object lives.
    const QByteArray& bytes() const { return m_bytes; }
    qint64 size() const { return m_bytes.size(); }
    // Gives the pages read so far back to the system.
    void dropPages();
    // Whether the file was shortened while it was mapped: part of what was read were zeros.
    bool changedWhileRead() const;
    bool isMapped() const { return m_map != nullptr; }

private:
    MappedFile() = default;
    QByteArray m_bytes;      // over the map, or the copy read
    void* m_map = nullptr;   // null when read into memory
    size_t m_length = 0;
    int m_guard = -1;        // the slot that watches the map for bus errors
};

} // namespace selvano
