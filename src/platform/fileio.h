#pragma once
// File helpers that never leave a half-written file behind.
#include "platform/result.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

namespace selvano {

// What tells one state of a file on disk from another: a file written, replaced or
// changed in any way since gets another stamp.
struct FileStamp {
    qint64 size = 0;
    qint64 modifiedNs = 0; // content changed
    qint64 changedNs = 0;  // content or attributes changed
    quint64 inode = 0;     // replaced by a rename
    quint64 device = 0;
    friend bool operator==(const FileStamp&, const FileStamp&) = default;
};

// Writes the bytes to a temporary file in the same folder and renames it over
// the target, so a crash or a full disk never leaves half a file. A failure names
// the file and the system's reason: 'Cannot write "<path>": <reason>'.
Status writeFileAtomically(const QString& path, const QByteArray& bytes);
// The same for a file written through its descriptor (open for reading and writing, empty):
// fill writes it; the file replaces the target only when fill succeeds, and then only when
// `mayReplace` (when given), asked right before, agrees; its failure is returned as it is.
// `written`, when given, gets the stamp of the file this write put in place, taken from the
// file itself, not from whatever is at the path after the rename: another program may rename
// its own file over the target at once.
Status writeFileAtomically(const QString& path, const std::function<Status(int fd)>& fill,
                           const std::function<Status()>& mayReplace = {}, std::optional<FileStamp>* written = nullptr);
// A new name for the temporary file of an atomic write of `targetName` (in the same folder):
// a dot, the target's name, ".selvano-tmp-" and 13 random lower-case letters and digits. Of a
// target whose name is too long for that under the 255 bytes a name may have, only as much of
// its beginning as fits.
QString atomicWriteTemporaryName(const QString& targetName);
// Whether `fileName` is a temporary file the atomic write of `targetName` (in the same
// folder) leaves behind when it is killed where files cannot be written without a name:
// exactly a name of the form above. Any other name is someone else's file.
bool isAtomicWriteLeftOver(const QString& fileName, const QString& targetName);
// Writes all the bytes into the open file at the offset (a full disk is an error).
Status writeAllAt(int fd, const char* data, qint64 size, qint64 offset);
// The system's reason for the error number, in the user's language.
QString systemErrorText(int code);

// The steps of a file write that can fail: making the temporary file, taking room on the disk,
// writing, setting the length, syncing, closing, giving the file its temporary name and
// renaming it into place.
enum class FileWriteStep { Create, Allocate, Write, Truncate, Sync, Close, Link, Rename };
// The error (an errno value) a test has made the step fail with this time, 0 when none: the
// writers ask before each step and fail as the system would.
int injectedFileWriteFailure(FileWriteStep step);
// For tests: from now on the step fails with `code` the (skip + 1)-th time a write of this
// process reaches it, once. Until clearFileWriteFailures().
void injectFileWriteFailure(FileWriteStep step, int code, int skip = 0);
void clearFileWriteFailures();
// For tests: run on the writing thread right after an atomic write has renamed its file over
// the target (the target's path), before anything else; empty clears.
void setAfterAtomicRename(std::function<void(const QString& target)> hook);

// The stamp of the file at path; nothing when there is no such file.
std::optional<FileStamp> fileStamp(const QString& path);
// The stamp of an open file; nothing when it is no regular file.
std::optional<FileStamp> fileStamp(int fd);
// Whether two stamps show the same content: the same file (not replaced), of the same size,
// not written since. A change of attributes alone (permissions, a hard link made by a backup
// tool) does not count.
bool sameContentStamp(const FileStamp& a, const FileStamp& b);

// Reads a whole file, with a message naming the file when it cannot.
Result<QByteArray> readWholeFile(const QString& path, qint64 maxBytes = qint64(1) << 31);
// The bytes of whole files read in this process so far (all threads): by readWholeFile and
// through a MappedFile.
qint64 wholeFileBytesRead();
void countWholeFileBytesRead(qint64 bytes);

} // namespace selvano
