/*
 * Packs single entries or a whole folder into a zip archive through libzip, and reads such
 * archives back. A ZipWriter goes through open(), the add calls and commit(); the add calls only
 * register entries, and libzip reads, compresses and writes them inside zip_close. An archive with
 * entries is built under a temporary name beside the target, synced and then renamed over it, so
 * that a failure before the rename leaves an earlier target as it was. zipFolder drives a writer
 * with a recursive FolderWalk, which notes what it leaves out. ZipReader opens an archive
 * read-only and reads an entry whole into memory. In both classes a null m_zip means that no
 * archive is open.
 */
#include "platform/zipwriter.h"

#include "platform/fileio.h"
#include "platform/systemlibrary.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>

#include <zip.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace selvano {

namespace {

// libzip, loaded by the first archive written or read (platform/systemlibrary.h).
SystemLibrary zipLibrary{SELVANO_LIBZIP_SONAME};
// Each libzip function called below has its line here. The two open() methods load the library
// before their first libzip call, and the other methods reach libzip only with an m_zip that such
// an open() has set.
SELVANO_LIBRARY_FUNCTION(zipLibrary, zip_close);
SELVANO_LIBRARY_FUNCTION(zipLibrary, zip_dir_add);
SELVANO_LIBRARY_FUNCTION(zipLibrary, zip_discard);
SELVANO_LIBRARY_FUNCTION(zipLibrary, zip_error_fini);
SELVANO_LIBRARY_FUNCTION(zipLibrary, zip_error_init);
SELVANO_LIBRARY_FUNCTION(zipLibrary, zip_error_init_with_code);
SELVANO_LIBRARY_FUNCTION(zipLibrary, zip_error_strerror);
SELVANO_LIBRARY_FUNCTION(zipLibrary, zip_fclose);
SELVANO_LIBRARY_FUNCTION(zipLibrary, zip_file_add);
SELVANO_LIBRARY_FUNCTION(zipLibrary, zip_file_get_error);
SELVANO_LIBRARY_FUNCTION(zipLibrary, zip_file_set_external_attributes);
SELVANO_LIBRARY_FUNCTION(zipLibrary, zip_file_set_mtime);
SELVANO_LIBRARY_FUNCTION(zipLibrary, zip_fopen_index);
SELVANO_LIBRARY_FUNCTION(zipLibrary, zip_fread);
SELVANO_LIBRARY_FUNCTION(zipLibrary, zip_get_error);
SELVANO_LIBRARY_FUNCTION(zipLibrary, zip_get_name);
SELVANO_LIBRARY_FUNCTION(zipLibrary, zip_get_num_entries);
SELVANO_LIBRARY_FUNCTION(zipLibrary, zip_name_locate);
SELVANO_LIBRARY_FUNCTION(zipLibrary, zip_open);
SELVANO_LIBRARY_FUNCTION(zipLibrary, zip_register_cancel_callback_with_state);
SELVANO_LIBRARY_FUNCTION(zipLibrary, zip_set_file_compression);
SELVANO_LIBRARY_FUNCTION(zipLibrary, zip_source_buffer_create);
SELVANO_LIBRARY_FUNCTION(zipLibrary, zip_source_file_create);
SELVANO_LIBRARY_FUNCTION(zipLibrary, zip_source_free);
SELVANO_LIBRARY_FUNCTION(zipLibrary, zip_stat_index);
SELVANO_LIBRARY_FUNCTION(zipLibrary, zip_stat_init);

// Stands between the target's name and a random suffix in the name of a temporary archive. open()
// builds names with it and isTemporaryName() looks for it, so both depend on the same text.
const QString kPartMarker = QStringLiteral(".part-");
// The deflate level of "zip" without options.
constexpr zip_uint32_t kDeflateLevel = 6;

// For zip_open, which hands back a bare number because there is no archive to ask. For system
// errors libzip also takes the current errno, so call this right after the failed call. The text
// belongs to the error object and must be copied before zip_error_fini.
QString zipErrorText(int code)
{
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    const QString text = QString::fromUtf8(zip_error_strerror(&error));
    zip_error_fini(&error);
    return text;
}

// Copies the text and leaves the error object to its owner: the archive, an open entry or the
// caller.
QString zipErrorText(zip_error_t* error)
{
    return QString::fromUtf8(zip_error_strerror(error));
}

// The file's type and permission bits, following links; 0 when it cannot be read.
quint32 fileMode(const QString& path)
{
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return 0;
    return quint32(st.st_mode);
}

// Makes what was written to the file (or folder) durable before it is relied on; the system's
// error when it cannot (a disk that was full when the cached pages went out), else 0.
int syncToDisk(const QString& path)
{
    // A nonzero result is passed on as if the sync itself had failed with that error.
    if (const int injected = injectedFileWriteFailure(FileWriteStep::Sync))
        return injected;
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    // errno is taken before close(), which could overwrite it.
    const int error = ::fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    return error;
}

// Removes what a failed archive left in the folder: the temporary archive and libzip's working files beside it.
void removeTemporaryFiles(const QString& tempPath)
{
    QFile::remove(tempPath);
    const QFileInfo info(tempPath);
    const QDir dir = info.absoluteDir();
    // The pattern starts with the full temporary name, random part included, so archives being
    // written under other names do not match. Hidden is needed for targets whose name begins with
    // a dot.
    const QStringList leftovers = dir.entryList({info.fileName() + QStringLiteral(".*")}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : leftovers)
        QFile::remove(dir.filePath(name));
}

} // namespace

// ---- ZipWriter ----------------------------------------------------------------------

ZipWriter::ZipWriter(QString targetPath) : m_target(std::move(targetPath)) {}

// A writer that goes away without commit() drops its archive; zipFolder relies on this for its
// early returns.
ZipWriter::~ZipWriter()
{
    discard();
}

// The marker may stand anywhere in the name, so libzip's working files, which add a suffix to the
// temporary name, are recognised too.
bool ZipWriter::isTemporaryName(const QString& fileName)
{
    return fileName.contains(kPartMarker);
}

Status ZipWriter::failure(const QString& what)
{
    return Status::failure(QStringLiteral("\"%1\": %2").arg(m_target, what));
}

// Calling it again while an archive is open changes nothing. The folder and the target are checked
// first, so these mistakes get a plain message here instead of a libzip error in commit().
Status ZipWriter::open()
{
    if (m_zip)
        return Status::success();
    const QFileInfo target(m_target);
    const QString folder = target.absolutePath();
    if (!QFileInfo(folder).isDir())
        return failure(QStringLiteral("The folder \"%1\" does not exist.").arg(folder));
    if (target.isDir())
        return failure(QStringLiteral("A folder has this name."));
    if (!zipLibrary.load())
        return failure(zipLibrary.error());
    // The temporary archive lies in the target's folder because rename() cannot cross file
    // systems. The random number in base 36 keeps writers with the same target apart, and ZIP_EXCL
    // refuses a name that is already taken.
    m_temp = m_target + kPartMarker + QString::number(QRandomGenerator::global()->generate64(), 36);
    int code = 0;
    m_zip = zip_open(QFile::encodeName(m_temp).constData(), ZIP_CREATE | ZIP_EXCL, &code);
    if (!m_zip)
        return failure(zipErrorText(code));
    // libzip keeps the pointer to this writer and calls back during zip_close, so the writer must
    // stay at its address until then.
    zip_register_cancel_callback_with_state(m_zip, &ZipWriter::cancelCallback, nullptr, this);
    m_entries = 0;
    m_stopReason.clear();
    return Status::success();
}

// Runs inside zip_close, called by commit(). A nonzero return makes zip_close fail; the reason is
// kept so that commit() can report it in place of libzip's text. An empty reason means go on.
int ZipWriter::cancelCallback(zip_t*, void* self)
{
    auto* w = static_cast<ZipWriter*>(self);
    if (!w->m_stopCheck)
        return 0;
    const QString reason = w->m_stopCheck();
    if (reason.isEmpty())
        return 0;
    w->m_stopReason = reason;
    return 1;
}

// An invalid time or a mode of 0 leaves libzip's default for that entry.
void ZipWriter::setTimeAndMode(qint64 index, const QDateTime& modified, quint32 mode)
{
    if (modified.isValid())
        zip_file_set_mtime(m_zip, zip_uint64_t(index), time_t(modified.toSecsSinceEpoch()), 0);
    // Unix modes stand in the upper 16 bits of the external attributes: a plain file with 0644 has
    // mode 0x81A4 and is stored as 0x81A40000. ZIP_OPSYS_UNIX tells the unpacking program to read
    // them that way.
    if (mode != 0)
        zip_file_set_external_attributes(m_zip, zip_uint64_t(index), 0, ZIP_OPSYS_UNIX, zip_uint32_t(mode) << 16);
}

// Gives the entry the time and mode of the folder behind `info`. When `info` is empty or names no
// folder, the entry gets the present time and 0755.
Status ZipWriter::addDirectory(const QString& entryName, const QFileInfo& info)
{
    if (!m_zip)
        return failure(QStringLiteral("The archive is not open."));
    QString name = entryName;
    // The closing slash is what marks a folder in a zip archive, and ZipReader::verify() skips
    // entries by it.
    if (!name.endsWith(QLatin1Char('/')))
        name += QLatin1Char('/');
    const zip_int64_t index = zip_dir_add(m_zip, name.toUtf8().constData(), ZIP_FL_ENC_UTF_8);
    if (index < 0)
        return failure(QStringLiteral("%1: %2").arg(name, zipErrorText(zip_get_error(m_zip))));
    const bool exists = !info.filePath().isEmpty() && info.isDir();
    setTimeAndMode(index, exists ? info.lastModified() : QDateTime::currentDateTime(),
                   exists ? fileMode(info.filePath()) : quint32(S_IFDIR | 0755));
    ++m_entries;
    return Status::success();
}

// Only registers the file: its content is read in commit(), so it must still be there and readable
// by then.
Status ZipWriter::addFile(const QString& entryName, const QString& filePath)
{
    if (!m_zip)
        return failure(QStringLiteral("The archive is not open."));
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_file_create(QFile::encodeName(filePath).constData(), 0, -1, &error);
    if (!source) {
        const QString why = zipErrorText(&error);
        zip_error_fini(&error);
        return failure(QStringLiteral("%1: %2").arg(filePath, why));
    }
    zip_error_fini(&error);
    const zip_int64_t index = zip_file_add(m_zip, entryName.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
        // zip_file_add takes over the source only when it succeeds; after a failure it is still
        // ours to free. On success it must not be freed here.
        zip_source_free(source);
        return failure(QStringLiteral("%1: %2").arg(entryName, zipErrorText(zip_get_error(m_zip))));
    }
    // libzip's own default is the slowest level, several times slower for little gain.
    zip_set_file_compression(m_zip, zip_uint64_t(index), ZIP_CM_DEFLATE, kDeflateLevel);
    const QFileInfo info(filePath);
    setTimeAndMode(index, info.lastModified(), fileMode(filePath));
    ++m_entries;
    return Status::success();
}

// The bytes are copied because libzip reads them only in commit(), when the caller's array may be
// gone.
Status ZipWriter::addData(const QString& entryName, const QByteArray& bytes, const QDateTime& modified,
                         ZipCompression compression)
{
    if (!m_zip)
        return failure(QStringLiteral("The archive is not open."));
    // libzip frees its own copy of the bytes.
    void* copy = ::malloc(size_t(std::max<qsizetype>(bytes.size(), 1)));
    // The size asked for is at least 1, since malloc(0) may return null and empty data would then
    // be reported as out of memory.
    if (!copy)
        return failure(QStringLiteral("Out of memory."));
    std::memcpy(copy, bytes.constData(), size_t(bytes.size()));
    zip_error_t error;
    zip_error_init(&error);
    // The 1 hands the copy to the source, which frees it with itself. So the copy is freed by hand
    // only when no source was made, and after a failed zip_file_add freeing the source is enough.
    zip_source_t* source = zip_source_buffer_create(copy, zip_uint64_t(bytes.size()), 1, &error);
    zip_error_fini(&error);
    if (!source) {
        ::free(copy);
        return failure(QStringLiteral("Out of memory."));
    }
    const zip_int64_t index = zip_file_add(m_zip, entryName.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
        zip_source_free(source);
        return failure(QStringLiteral("%1: %2").arg(entryName, zipErrorText(zip_get_error(m_zip))));
    }
    if (compression == ZipCompression::Store)
        zip_set_file_compression(m_zip, zip_uint64_t(index), ZIP_CM_STORE, 0);
    else
        zip_set_file_compression(m_zip, zip_uint64_t(index), ZIP_CM_DEFLATE, kDeflateLevel);
    setTimeAndMode(index, modified.isValid() ? modified : QDateTime::currentDateTime(), quint32(S_IFREG | 0644));
    ++m_entries;
    return Status::success();
}

// Ends the archive whether it succeeds or fails: m_zip is null afterwards, and a further add or
// commit() needs a new open().
Status ZipWriter::commit()
{
    if (!m_zip)
        return failure(QStringLiteral("The archive is not open."));
    if (m_entries == 0) {
        // libzip writes no file for an archive without entries; an empty archive is its end record alone.
        zip_discard(m_zip);
        m_zip = nullptr;
        // The end record is the 4 signature bytes and 18 zero bytes, 22 in all: no entries, no
        // directory and no comment.
        QByteArray end("PK\x05\x06", 4);
        end.append(18, '\0');
        const Status st = writeFileAtomically(m_target, end);
        return st ? st : failure(st.error);
    }
    // A failed zip_close leaves the archive open, so it must still be discarded. Its error text
    // belongs to the archive and is therefore copied before that.
    if (zip_close(m_zip) != 0) {
        QString why = zipErrorText(zip_get_error(m_zip));
        if (!m_stopReason.isEmpty())
            why = m_stopReason;
        zip_discard(m_zip);
        m_zip = nullptr;
        removeTemporaryFiles(m_temp);
        return failure(why);
    }
    // A successful zip_close has freed the archive; the pointer must not be used or discarded
    // again.
    m_zip = nullptr;
    if (!QFileInfo::exists(m_temp)) {
        removeTemporaryFiles(m_temp);
        return failure(QStringLiteral("The archive was not written."));
    }
    // An archive not known to be on the disk replaces no earlier one.
    if (const int error = syncToDisk(m_temp)) {
        removeTemporaryFiles(m_temp);
        return failure(systemErrorText(error));
    }
    // rename() replaces an existing target in one step, so other programs see either the old
    // archive or the complete new one.
    int renamed = injectedFileWriteFailure(FileWriteStep::Rename);
    if (renamed == 0 && ::rename(QFile::encodeName(m_temp).constData(), QFile::encodeName(m_target).constData()) != 0)
        renamed = errno;
    if (renamed != 0) {
        removeTemporaryFiles(m_temp);
        return failure(systemErrorText(renamed));
    }
    // Makes the new name durable as well. The archive is already in place here, so the result does
    // not change the status.
    syncToDisk(QFileInfo(m_target).absolutePath());
    return Status::success();
}

// Does nothing when no archive is open, so it may follow commit() or be called twice.
void ZipWriter::discard()
{
    if (!m_zip)
        return;
    zip_discard(m_zip);
    m_zip = nullptr;
    removeTemporaryFiles(m_temp);
}

// ---- zipFolder -----------------------------------------------------------------------

namespace {

// The slash keeps names with a common beginning apart: "/a/bc" is not inside "/a/b". The root
// needs its own case, because adding a slash to it would give "//", which no canonical path starts
// with.
bool isSameOrInside(const QString& path, const QString& folder)
{
    if (folder == QLatin1String("/"))
        return true;
    return path == folder || path.startsWith(folder + QLatin1Char('/'));
}

// Walks one folder tree depth first and adds what it finds to the writer. walk() returns false
// only after putting the failure into result.status; things left out merely add a note, or nothing
// when `exclude` chose them.
struct FolderWalk {
    ZipWriter& writer;
    const FolderZipOptions& options;
    FolderZipResult& result;
    QStringList chain; // canonical paths of the folders being walked, outermost first

    // Adds the folder's content below `entryPrefix` (which ends in "/").
    bool walk(const QString& folderPath, const QString& entryPrefix)
    {
        const QDir dir(folderPath);
        const QFileInfoList children = dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                                         QDir::Name);
        for (const QFileInfo& child : children) {
            const QString entry = entryPrefix + child.fileName();
            // Links are resolved here, and an empty path means that nothing exists at the end.
            // Entries keep the link's own name but get the content it leads to.
            const QString canonical = child.canonicalFilePath();
            if (canonical.isEmpty()) {
                if (child.isSymLink())
                    result.notes << QStringLiteral("left out the broken link %1").arg(child.filePath());
                else
                    result.notes << QStringLiteral("left out %1: it vanished").arg(child.filePath());
                continue;
            }
            // Leaving out a folder leaves out everything below it, since the walk never enters it.
            if (options.exclude && options.exclude(child, canonical))
                continue;
            if (child.isDir()) {
                // A link to a folder being walked, or to one above it, would never end.
                bool loop = false;
                // While walking /a/b/c, a link to /a is left out because /a/b/c lies inside it,
                // but a link to /a/d is followed. Only folders on the current path count, so a
                // folder reached by two separate ways is stored twice.
                for (const QString& c : chain)
                    loop = loop || isSameOrInside(c, canonical);
                if (loop) {
                    result.notes << QStringLiteral("left out the link %1: it leads back to %2").arg(child.filePath(), canonical);
                    continue;
                }
                if (Status st = writer.addDirectory(entry, child); !st) {
                    result.status = st;
                    return false;
                }
                ++result.folders;
                chain << canonical;
                const bool ok = walk(child.filePath(), entry + QLatin1Char('/'));
                // The folder leaves the chain before a failure is passed up, so the chain always
                // matches the folders still being walked.
                chain.removeLast();
                if (!ok)
                    return false;
            } else if (child.isFile()) {
                // Checked now because libzip opens the file only in commit(), where one unreadable
                // file would fail the whole archive.
                if (!child.isReadable()) {
                    result.notes << QStringLiteral("left out %1: it cannot be read").arg(child.filePath());
                    continue;
                }
                if (Status st = writer.addFile(entry, child.filePath()); !st) {
                    // A file deleted since the folder was listed is only noted; any other failure
                    // ends the walk.
                    if (!QFileInfo::exists(child.filePath())) {
                        result.notes << QStringLiteral("left out %1: it vanished").arg(child.filePath());
                        continue;
                    }
                    result.status = st;
                    return false;
                }
                ++result.files;
            } else {
                result.notes << QStringLiteral("left out %1: not a file or folder").arg(child.filePath());
            }
        }
        return true;
    }
};

} // namespace

// Stores the folder under its own name, so "/home/x/docs" gives entries beginning with "docs/".
// The folder itself counts in result.folders.
FolderZipResult zipFolder(const QString& folder, const QString& targetPath, const FolderZipOptions& options)
{
    FolderZipResult result;
    // Removes a closing slash, without which fileName() would be empty for "docs/". The root
    // folder still has no name and is refused below.
    const QString cleaned = QDir::cleanPath(folder);
    const QFileInfo root(cleaned);
    if (cleaned.isEmpty() || !root.isDir()) {
        result.status = Status::failure(QStringLiteral("The folder \"%1\" does not exist.").arg(folder));
        return result;
    }
    const QString rootName = root.fileName();
    if (rootName.isEmpty()) {
        result.status = Status::failure(QStringLiteral("The folder \"%1\" has no name to store it under.").arg(folder));
        return result;
    }
    ZipWriter writer(targetPath);
    writer.setStopCheck(options.stopCheck);
    if (options.prepareWriter)
        options.prepareWriter(writer);
    if (Status st = writer.open(); !st) {
        result.status = st;
        return result;
    }
    if (Status st = writer.addDirectory(rootName, root); !st) {
        result.status = st;
        return result;
    }
    ++result.folders;
    // The chain starts with the root's canonical path, so links back to the root or to a folder
    // above it are caught from the first level on.
    FolderWalk walk{writer, options, result, {root.canonicalFilePath()}};
    if (!walk.walk(cleaned, rootName + QLatin1Char('/')))
        return result; // the writer discards the archive
    result.status = writer.commit();
    return result;
}

// ---- ZipReader -----------------------------------------------------------------------

ZipReader::~ZipReader()
{
    close();
}

// Nothing was changed in an archive opened read-only, so discarding it just frees it.
void ZipReader::close()
{
    if (m_zip)
        zip_discard(m_zip);
    m_zip = nullptr;
}

// Closes an archive opened earlier first, so after a failure the reader holds none. ZIP_CHECKCONS
// has libzip run additional consistency checks on the archive and refuse it when they fail.
Status ZipReader::open(const QString& path)
{
    close();
    m_path = path;
    if (!zipLibrary.load())
        return Status::failure(QStringLiteral("Cannot read \"%1\": %2").arg(path, zipLibrary.error()));
    int code = 0;
    m_zip = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
    if (!m_zip)
        return Status::failure(QStringLiteral("Cannot read \"%1\": %2").arg(path, zipErrorText(code)));
    return Status::success();
}

// Gives the names in the archive's own order, folders with their closing slash; empty when no
// archive is open.
QStringList ZipReader::entryNames() const
{
    QStringList names;
    if (!m_zip)
        return names;
    const zip_int64_t n = zip_get_num_entries(m_zip, 0);
    for (zip_int64_t i = 0; i < n; ++i) {
        if (const char* name = zip_get_name(m_zip, zip_uint64_t(i), 0))
            names << QString::fromUtf8(name);
    }
    return names;
}

bool ZipReader::contains(const QString& entryName) const
{
    return m_zip && zip_name_locate(m_zip, entryName.toUtf8().constData(), 0) >= 0;
}

Result<QByteArray> ZipReader::read(const QString& entryName, qint64 maxBytes) const
{
    using R = Result<QByteArray>;
    if (!m_zip)
        return R::failure(QStringLiteral("The archive is not open."));
    const zip_int64_t index = zip_name_locate(m_zip, entryName.toUtf8().constData(), 0);
    if (index < 0)
        return R::failure(QStringLiteral("\"%1\" holds no \"%2\".").arg(m_path, entryName));
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(m_zip, zip_uint64_t(index), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE))
        return R::failure(QStringLiteral("\"%1\" in \"%2\": %3").arg(entryName, m_path, zipErrorText(zip_get_error(m_zip))));
    if (qint64(st.size) > maxBytes)
        return R::failure(QStringLiteral("\"%1\" in \"%2\" is too large.").arg(entryName, m_path));
    zip_file_t* file = zip_fopen_index(m_zip, zip_uint64_t(index), 0);
    if (!file)
        return R::failure(QStringLiteral("\"%1\" in \"%2\": %3").arg(entryName, m_path, zipErrorText(zip_get_error(m_zip))));
    QByteArray bytes;
    bytes.resize(qsizetype(st.size));
    qint64 done = 0;
    while (true) {
        // Once the buffer is full, one more byte is asked for. That shows an entry longer than
        // stated, and reaching the end makes libzip compare the checksum. With a stated size of 5,
        // the reads fill 5 bytes and the next must return 0; an empty entry starts with this extra
        // read.
        char probe;
        char* into = done < bytes.size() ? bytes.data() + done : &probe;
        const zip_uint64_t want = done < bytes.size() ? zip_uint64_t(bytes.size() - done) : 1;
        const zip_int64_t n = zip_fread(file, into, want);
        if (n < 0) {
            // The text belongs to the open entry and must be copied before zip_fclose.
            const QString why = zipErrorText(zip_file_get_error(file));
            zip_fclose(file);
            return R::failure(QStringLiteral("\"%1\" in \"%2\": %3").arg(entryName, m_path, why));
        }
        if (n == 0)
            break;
        if (into == &probe) {
            zip_fclose(file);
            return R::failure(QStringLiteral("\"%1\" in \"%2\" is longer than stated.").arg(entryName, m_path));
        }
        // zip_fread may return fewer bytes than asked for, so the loop goes on from here until it
        // returns 0.
        done += n;
    }
    zip_fclose(file);
    if (done != bytes.size())
        return R::failure(QStringLiteral("\"%1\" in \"%2\" is shorter than stated.").arg(entryName, m_path));
    return bytes;
}

// Reads the files one after another and drops the bytes, so that read() checks length and
// checksum; it stops at the first failure. Folder entries have no content to check.
Status ZipReader::verify() const
{
    for (const QString& name : entryNames()) {
        if (name.endsWith(QLatin1Char('/')))
            continue;
        auto bytes = read(name);
        if (!bytes)
            return Status::failure(bytes.error());
    }
    return Status::success();
}

} // namespace selvano
