#include "platform/fileio.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <vector>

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

namespace {
// What tests make the writes meet: a failure at a step, and a hook right after the rename.
struct InjectedFailure {
    FileWriteStep step;
    int code;
    int skip;
};
std::atomic<bool> g_injecting{false};
std::mutex g_injectMutex;
std::vector<InjectedFailure> g_injected;
std::function<void(const QString&)> g_afterRename;

void runAfterRename(const QString& target)
{
    if (!g_injecting.load(std::memory_order_acquire))
        return;
    std::function<void(const QString&)> hook;
    {
        const std::lock_guard lock(g_injectMutex);
        hook = g_afterRename;
    }
    if (hook)
        hook(target);
}

// 0 when the system call `call` (true: it worked) succeeds, else its error (or the injected one).
template <class Call>
int errorOf(FileWriteStep step, Call&& call)
{
    if (const int injected = injectedFileWriteFailure(step))
        return injected;
    return call() ? 0 : errno;
}
} // namespace

int injectedFileWriteFailure(FileWriteStep step)
{
    if (!g_injecting.load(std::memory_order_acquire))
        return 0;
    const std::lock_guard lock(g_injectMutex);
    for (auto it = g_injected.begin(); it != g_injected.end(); ++it) {
        if (it->step != step)
            continue;
        if (it->skip-- > 0)
            return 0;
        const int code = it->code;
        g_injected.erase(it);
        return code;
    }
    return 0;
}

void injectFileWriteFailure(FileWriteStep step, int code, int skip)
{
    const std::lock_guard lock(g_injectMutex);
    g_injected.push_back({step, code, skip});
    g_injecting.store(true, std::memory_order_release);
}

void clearFileWriteFailures()
{
    const std::lock_guard lock(g_injectMutex);
    g_injected.clear();
    g_injecting.store(bool(g_afterRename), std::memory_order_release);
}

void setAfterAtomicRename(std::function<void(const QString& target)> hook)
{
    const std::lock_guard lock(g_injectMutex);
    g_afterRename = std::move(hook);
    g_injecting.store(bool(g_afterRename) || !g_injected.empty(), std::memory_order_release);
}

QString systemErrorText(int code)
{
    char buffer[256];
    // The GNU form: the text, in the language of the process's locale (the user's).
    return QString::fromLocal8Bit(::strerror_r(code, buffer, sizeof buffer));
}

Status writeFileAtomically(const QString& path, const std::function<Status(int fd)>& fill,
                           const std::function<Status()>& mayReplace, std::optional<FileStamp>* written)
{
    const auto failed = [&path](const QString& why) {
        // Every failure below has its reason; a fill that gave none still leaves no dangling colon.
        if (why.isEmpty())
            return Status::failure(QStringLiteral("Cannot write \"%1\"").arg(path));
        return Status::failure(QStringLiteral("Cannot write \"%1\": %2").arg(path, why));
    };
    if (written)
        written->reset();
    // A link is written where it points, as the other writes do.
    const QFileInfo info(path);
    const QByteArray target = QFile::encodeName(info.isSymLink() ? info.symLinkTarget() : path);
    const QByteArray folder = QFile::encodeName(QFileInfo(QFile::decodeName(target)).absolutePath());
    // A temporary file beside the target (the same disk, so that the rename is atomic), read
    // and written: the writer may map it. Where the system allows, it has no name while it is
    // written (a zip backup of the folder never meets half a file); it is linked under a
    // temporary name only to be renamed over the target.
    if (const int injected = injectedFileWriteFailure(FileWriteStep::Create))
        return failed(systemErrorText(injected));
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
            return failed(systemErrorText(errno));
    }
    struct stat st;
    if (::stat(target.constData(), &st) == 0)
        ::fchmod(fd, st.st_mode & 07777); // a file written again keeps its permissions
    Status done = fill(fd);
    if (done) {
        if (const int error = errorOf(FileWriteStep::Sync, [fd] { return ::fsync(fd) == 0; }))
            done = Status::failure(systemErrorText(error));
    }
    // The stamp of what was written, before the file gets its names: its size, time of writing
    // and inode stay with it through the link and the rename (only its change time moves on).
    std::optional<FileStamp> ours;
    int kept = -1; // the file, held open to complete its stamp after the rename
    if (done && written) {
        ours = fileStamp(fd);
        kept = ::dup(fd);
    }
    if (done && unnamed) {
        const QByteArray self = "/proc/self/fd/" + QByteArray::number(fd);
        for (int attempt = 0;; ++attempt) {
            temp = newTempName();
            const int error = errorOf(FileWriteStep::Link, [&] {
                return ::linkat(AT_FDCWD, self.constData(), AT_FDCWD, temp.constData(), AT_SYMLINK_FOLLOW) == 0;
            });
            if (error == 0)
                break;
            if (error != EEXIST || attempt == 100) {
                done = Status::failure(systemErrorText(error));
                temp.clear();
                break;
            }
        }
    }
    const int closed = ::close(fd) == 0 ? 0 : errno; // closed whatever a test makes of it
    const int injectedClose = injectedFileWriteFailure(FileWriteStep::Close);
    if (const int error = injectedClose != 0 ? injectedClose : closed; error && done)
        done = Status::failure(systemErrorText(error));
    bool refused = false;
    if (done && mayReplace) {
        if (Status may = mayReplace(); !may) {
            done = may;
            refused = true;
        }
    }
    if (done) {
        if (const int error = errorOf(FileWriteStep::Rename, [&] { return ::rename(temp.constData(), target.constData()) == 0; }))
            done = Status::failure(systemErrorText(error));
    }
    if (!done) {
        if (kept >= 0)
            ::close(kept);
        if (!temp.isEmpty())
            ::unlink(temp.constData());
        if (refused)
            return done;
        return failed(done.error);
    }
    runAfterRename(QFile::decodeName(target));
    if (written) {
        // The change time the rename gave the file, read from the file itself whatever is at the
        // path by now; should anything have written to it meanwhile, the stamp taken before stays,
        // so that the change is found.
        const std::optional<FileStamp> now = kept >= 0 ? fileStamp(kept) : std::nullopt;
        *written = now && ours && sameContentStamp(*now, *ours) ? now : ours;
    }
    if (kept >= 0)
        ::close(kept);
    // The rename reaches the disk with its folder.
    if (const int dir = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return Status::success();
}

Status writeAllAt(int fd, const char* data, qint64 size, qint64 offset)
{
    if (const int injected = injectedFileWriteFailure(FileWriteStep::Write))
        return Status::failure(systemErrorText(injected));
    for (qint64 done = 0; done < size;) {
        const ssize_t n = ::pwrite(fd, data + done, size_t(size - done), off_t(offset + done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return Status::failure(systemErrorText(n < 0 ? errno : ENOSPC));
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
