#include "platform/fileio.h"

#include <atomic>

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <sys/stat.h>

namespace selvano {

Status writeFileAtomically(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return Status::failure(QStringLiteral("Cannot write \"%1\": %2").arg(path, file.errorString()));
    if (file.write(bytes) != bytes.size()) {
        const QString why = file.errorString();
        file.cancelWriting();
        return Status::failure(QStringLiteral("Cannot write \"%1\": %2").arg(path, why));
    }
    if (!file.commit())
        return Status::failure(QStringLiteral("Cannot write \"%1\": %2").arg(path, file.errorString()));
    return Status::success();
}

std::optional<FileStamp> fileStamp(const QString& path)
{
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    FileStamp s;
    s.size = qint64(st.st_size);
    s.modifiedNs = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    s.changedNs = qint64(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
    s.inode = quint64(st.st_ino);
    s.device = quint64(st.st_dev);
    return s;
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
