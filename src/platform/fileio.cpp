#include "platform/fileio.h"

#include <atomic>
#include <cerrno>
#include <cstring>

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace selvano {

Status writeFileAtomically(const QString& path, const QByteArray& bytes)
{
    return writeFileAtomically(path, [&bytes](int fd) { return writeAllAt(fd, bytes.constData(), bytes.size(), 0); });
}

namespace {
// The temporary names of the atomic write: ".<target>.selvano-tmp-<13 random characters>".
// Hidden, and of a form no one gives a file by hand, so that what a killed write left is
// told apart from anything else in the folder (a user's "brevalo.kxdb4.beforeupdate").
constexpr char kTempMarker[] = ".selvano-tmp-";
constexpr qsizetype kRandomLength = 13;

QByteArray randomNamePart()
{
    return QByteArray::number(QRandomGenerator::global()->generate64(), 36).rightJustified(kRandomLength, '0');
}

// The temporary name's start: a dot, the target's name and the marker. A target whose name
// leaves no room for the rest under the system's limit of 255 bytes a name lends it only its
// beginning (whole characters), so that a file that may be written may be written atomically.
QString temporaryNamePrefix(const QString& targetName)
{
    constexpr qsizetype kNameMax = 255;
    constexpr qsizetype kRoom = kNameMax - 1 - (qsizetype(sizeof kTempMarker) - 1) - kRandomLength;
    QString stem = targetName;
    while (QFile::encodeName(stem).size() > kRoom)
        stem.chop(stem.size() >= 2 && stem.back().isLowSurrogate() ? 2 : 1);
    return QLatin1Char('.') + stem + QLatin1String(kTempMarker);
}
} // namespace

QString atomicWriteTemporaryName(const QString& targetName)
{
    return temporaryNamePrefix(targetName) + QString::fromLatin1(randomNamePart());
}

bool isAtomicWriteLeftOver(const QString& fileName, const QString& targetName)
{
    const QString prefix = temporaryNamePrefix(targetName);
    if (targetName.isEmpty() || fileName.size() != prefix.size() + kRandomLength || !fileName.startsWith(prefix))
        return false;
    for (qsizetype i = prefix.size(); i < fileName.size(); ++i) {
        const QChar c = fileName.at(i);
        if (!((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('a') && c <= QLatin1Char('z'))))
            return false;
    }
    return true;
}

Status writeFileAtomically(const QString& path, const std::function<Status(int fd)>& fill,
                           const std::function<Status()>& mayReplace)
{
    const auto failed = [&path](const QString& why) {
        return Status::failure(QStringLiteral("Cannot write \"%1\": %2").arg(path, why));
    };
    const auto systemError = [](int code) { return QString::fromLocal8Bit(std::strerror(code)); };
    // A link is written where it points, as the other writes do.
    const QFileInfo info(path);
    const QByteArray target = QFile::encodeName(info.isSymLink() ? info.symLinkTarget() : path);
    const QByteArray folder = QFile::encodeName(QFileInfo(QFile::decodeName(target)).absolutePath());
    // A temporary file beside the target (the same disk, so that the rename is atomic), read
    // and written: the writer may map it. Where the system allows, it has no name while it is
    // written (a zip backup of the folder never meets half a file); it is linked under a
    // temporary name only to be renamed over the target.
    QByteArray temp;
    int fd = ::open(folder.constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0666);
    const bool unnamed = fd >= 0;
    const auto newTempName = [&target, &folder]() -> QByteArray {
        const QString name = atomicWriteTemporaryName(QFileInfo(QFile::decodeName(target)).fileName());
        return folder + '/' + QFile::encodeName(name);
    };
    for (int attempt = 0; fd < 0; ++attempt) {
        temp = newTempName();
        fd = ::open(temp.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && (errno != EEXIST || attempt == 100))
            return failed(systemError(errno));
    }
    struct stat st;
    if (::stat(target.constData(), &st) == 0)
        ::fchmod(fd, st.st_mode & 07777); // a file written again keeps its permissions
    Status done = fill(fd);
    if (done && ::fsync(fd) != 0)
        done = Status::failure(systemError(errno));
    if (done && unnamed) {
        const QByteArray self = "/proc/self/fd/" + QByteArray::number(fd);
        for (int attempt = 0;; ++attempt) {
            temp = newTempName();
            if (::linkat(AT_FDCWD, self.constData(), AT_FDCWD, temp.constData(), AT_SYMLINK_FOLLOW) == 0)
                break;
            if (errno != EEXIST || attempt == 100) {
                done = Status::failure(systemError(errno));
                temp.clear();
                break;
            }
        }
    }
    if (::close(fd) != 0 && done)
        done = Status::failure(systemError(errno));
    bool refused = false;
    if (done && mayReplace) {
        if (Status may = mayReplace(); !may) {
            done = may;
            refused = true;
        }
    }
    if (done && ::rename(temp.constData(), target.constData()) != 0)
        done = Status::failure(systemError(errno));
    if (!done) {
        if (!temp.isEmpty())
            ::unlink(temp.constData());
        if (refused)
            return done;
        return failed(done.error);
    }
    // The rename reaches the disk with its folder.
    if (const int dir = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return Status::success();
}

Status writeAllAt(int fd, const char* data, qint64 size, qint64 offset)
{
    for (qint64 done = 0; done < size;) {
        const ssize_t n = ::pwrite(fd, data + done, size_t(size - done), off_t(offset + done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return Status::failure(QString::fromLocal8Bit(std::strerror(n < 0 ? errno : ENOSPC)));
        done += n;
    }
    return Status::success();
}

bool sameContentStamp(const FileStamp& a, const FileStamp& b)
{
    return a.size == b.size && a.modifiedNs == b.modifiedNs && a.inode == b.inode && a.device == b.device;
}

namespace {
std::optional<FileStamp> stampOfStat(int result, const struct stat& st)
{
    if (result != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    FileStamp s;
    s.size = qint64(st.st_size);
    s.modifiedNs = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    s.changedNs = qint64(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
    s.inode = quint64(st.st_ino);
    s.device = quint64(st.st_dev);
    return s;
}
} // namespace

std::optional<FileStamp> fileStamp(const QString& path)
{
    struct stat st{};
    const int result = ::stat(QFile::encodeName(path).constData(), &st);
    return stampOfStat(result, st);
}

std::optional<FileStamp> fileStamp(int fd)
{
    struct stat st{};
    const int result = ::fstat(fd, &st);
    return stampOfStat(result, st);
}

namespace {
std::atomic<qint64> g_bytesRead{0};
}

qint64 wholeFileBytesRead()
{
    return g_bytesRead.load(std::memory_order_relaxed);
}

void countWholeFileBytesRead(qint64 bytes)
{
    g_bytesRead.fetch_add(bytes, std::memory_order_relaxed);
}

Result<QByteArray> readWholeFile(const QString& path, qint64 maxBytes)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Result<QByteArray>::failure(QStringLiteral("Cannot read \"%1\": %2").arg(path, file.errorString()));
    if (file.size() > maxBytes)
        return Result<QByteArray>::failure(QStringLiteral("\"%1\" is too large.").arg(path));
    QByteArray bytes = file.readAll();
    g_bytesRead.fetch_add(bytes.size(), std::memory_order_relaxed);
    if (file.error() != QFile::NoError)
        return Result<QByteArray>::failure(QStringLiteral("Cannot read \"%1\": %2").arg(path, file.errorString()));
    return bytes;
}

} // namespace selvano
