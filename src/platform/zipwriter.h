#pragma once
// Zip archives, written and read through libzip.
//
// ZipWriter never leaves a half-written archive at its target: the archive is
// written under a temporary name in the target's folder (the target's name
// followed by ".part-" and a random tail) and renamed over the target only
// after libzip has finished it without error and it is on disk. A failed or
// abandoned archive removes its temporary file; an older file at the target
// stays as it was.
//
// Entry names are UTF-8 ("brevalo/brevalo.kxdb4"); a folder's entry ends in
// "/". Files added by path are read when the archive is committed, not before.
//
// zipFolder() writes a whole folder stored under its own name, the way
// "zip -r" does: symbolic links are followed, except links that lead back to a
// folder being zipped or above it (no loops); broken links and special files
// (pipes, sockets, devices) are left out and named in the notes.
//
// Every call may run on any thread; one writer is used by one thread at a time.
#include "platform/result.h"

#include <QByteArray>
#include <QDateTime>
#include <QFileInfo>
#include <QString>
#include <QStringList>

#include <functional>

typedef struct zip zip_t;

namespace selvano {

// How an entry's bytes are kept: deflated, or stored as they are (an
// e-book's "mimetype" entry must be stored).
enum class ZipCompression { Deflate, Store };

class ZipWriter {
public:
    explicit ZipWriter(QString targetPath);
    // An archive not committed is discarded.
    ~ZipWriter();
    ZipWriter(const ZipWriter&) = delete;
    ZipWriter& operator=(const ZipWriter&) = delete;

    // Creates the temporary archive beside the target.
    Status open();

    // A folder entry; the name gets its "/" when it lacks one. The time and
    // permissions are taken from `info` when it names an existing folder.
    Status addDirectory(const QString& entryName, const QFileInfo& info = QFileInfo());
    // A file entry read from `filePath` at commit, with its time and permissions.
    Status addFile(const QString& entryName, const QString& filePath);
    // A file entry holding the bytes.
    Status addData(const QString& entryName, const QByteArray& bytes, const QDateTime& modified = QDateTime(),
                   ZipCompression compression = ZipCompression::Deflate);

    // Asked again and again while the archive is written: a non-empty answer
    // stops the writing, and commit() fails with that answer as its reason.
    // Used to give up a backup when the program quits, and by tests to make
    // the writing fail half-way as a full disk would.
    void setStopCheck(std::function<QString()> check) { m_stopCheck = std::move(check); }

    // Finishes the archive and renames it over the target.
    Status commit();
    // Gives the archive up and removes its temporary file.
    void discard();

    QString targetPath() const { return m_target; }
    QString temporaryPath() const { return m_temp; }
    int entryCount() const { return m_entries; }

    // The suffix of temporary archives: "<target name>.part-<random>", and
    // libzip's own working file "<that>.<random>".
    static bool isTemporaryName(const QString& fileName);

private:
    Status failure(const QString& what);
    void setTimeAndMode(qint64 index, const QDateTime& modified, quint32 mode);
    static int cancelCallback(zip_t*, void* self);

    QString m_target;
    QString m_temp;
    zip_t* m_zip = nullptr;
    int m_entries = 0;
    std::function<QString()> m_stopCheck;
    QString m_stopReason;
};

struct FolderZipOptions {
    // Entries left out: gets the entry's path as found in the folder (a link
    // not resolved) and its resolved, canonical path. Not asked for the folder
    // itself.
    std::function<bool(const QFileInfo& found, const QString& canonicalPath)> exclude;
    // Handed to the writer (see ZipWriter::setStopCheck).
    std::function<QString()> stopCheck;
    // Also handed the writer before anything is added (tests).
    std::function<void(ZipWriter&)> prepareWriter;
};

struct FolderZipResult {
    Status status;
    QStringList notes;    // what was left out and why, one line each
    int files = 0;        // file entries written
    int folders = 0;      // folder entries written, the folder itself included
};

// Zips `folder` into `targetPath`, every entry under the folder's own name
// ("Documents/...", "brevalo/brevalo.kxdb4"), through a ZipWriter.
FolderZipResult zipFolder(const QString& folder, const QString& targetPath, const FolderZipOptions& options = {});

// Reads a zip archive: its entry names and the bytes of an entry.
class ZipReader {
public:
    ZipReader() = default;
    ~ZipReader();
    ZipReader(const ZipReader&) = delete;
    ZipReader& operator=(const ZipReader&) = delete;

    // Opens the archive, checking its structure.
    Status open(const QString& path);
    void close();

    QStringList entryNames() const;
    bool contains(const QString& entryName) const;
    // The entry's bytes, its checksum verified.
    Result<QByteArray> read(const QString& entryName, qint64 maxBytes = qint64(1) << 31) const;
    // Reads every entry and checks its checksum.
    Status verify() const;

private:
    zip_t* m_zip = nullptr;
    QString m_path;
};

} // namespace selvano
