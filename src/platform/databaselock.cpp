#include "platform/databaselock.h"

#include "platform/localization.h"
#include "platform/log.h"
#include "platform/singleprogram.h"

#include <QDir>
#include <QElapsedTimer>
#include <QThread>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace selvano {

namespace {

QString canonicalFolder(const QString& folder)
{
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(folder) : canonical;
}

QString lockPathIn(const QString& folder)
{
    return QDir(folder).filePath(DatabaseLock::fileName());
}

} // namespace

QString DatabaseLock::lockFilePath(const QString& folder)
{
    return lockPathIn(canonicalFolder(folder));
}

const QString& DatabaseLock::fileName()
{
    static const QString name = QStringLiteral(".selvano.lock");
    return name;
}

DatabaseLock::~DatabaseLock()
{
    release();
}

void DatabaseLock::release()
{
    if (m_fd >= 0)
        ::close(m_fd); // closing gives the lock up
    m_fd = -1;
    m_folder.clear();
}

bool DatabaseLock::holds(const QString& folder) const
{
    return m_fd >= 0 && !folder.isEmpty() && canonicalFolder(folder) == m_folder;
}

DatabaseLock::Outcome DatabaseLock::lockFolder(const QString& folder, const QString& note)
{
    m_error.clear();
    m_lockFileIsFolder = false;
    if (holds(folder))
        return Outcome::Taken;
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
        m_error = QStringLiteral("no such folder");
        return Outcome::Unavailable;
    }
    const QString canonical = canonicalFolder(folder);
    const QByteArray lockPath = QFile::encodeName(lockPathIn(canonical));
    // Made as a database file is made (0666 less the umask), so that another user who
    // shares the folder can lock it too; a lock needs no write access, so a file this
    // user may only read is locked read-only.
    int fd = ::open(lockPath.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0 && (errno == EACCES || errno == EPERM || errno == EROFS))
        fd = ::open(lockPath.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        m_error = QString::fromLocal8Bit(std::strerror(error));
        // A lock file this user cannot open at all belongs to someone who may be working
        // with the database now: as good as held, but for its own reason, which the user
        // can mend. (No file and none can be made: no lock.)
        struct stat st;
        if (::lstat(lockPath.constData(), &st) == 0) {
            m_lockFileIsFolder = error == EISDIR;
            return Outcome::Unopenable;
        }
        return Outcome::Unavailable;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK)
            return Outcome::Held;
        m_error = QString::fromLocal8Bit(std::strerror(error));
        return Outcome::Unavailable;
    }
    // The note for later starts; the lock does not depend on it.
    const QByteArray bytes = note.toUtf8();
    if (::ftruncate(fd, 0) == 0 && !bytes.isEmpty()) {
        [[maybe_unused]] const auto written = ::pwrite(fd, bytes.constData(), size_t(bytes.size()), 0);
    }
    release();
    m_fd = fd;
    m_folder = canonical;
    return Outcome::Taken;
}

QString DatabaseLock::holderNote(const QString& folder)
{
    QFile file(lockPathIn(folder));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.read(4096)).trimmed();
}

DatabaseClaim claimDatabase(DatabaseLock& lock, const QString& folder, const QString& ownSocket,
                            const QStringList& absolutePaths, Log* log, double retrySeconds)
{
    const auto logLine = [log](const QString& text) {
        if (log)
            log->line(text);
    };
    QElapsedTimer clock;
    clock.start();
    bool told = false;
    for (;;) {
        switch (lock.lockFolder(folder, ownSocket)) {
        case DatabaseLock::Outcome::Taken:
            return DatabaseClaim::Taken;
        case DatabaseLock::Outcome::Unavailable:
            // Better one program without the guard than none at all; a missing folder is told later.
            logLine(QStringLiteral("the database folder cannot be locked: ") + lock.error());
            return DatabaseClaim::Taken;
        case DatabaseLock::Outcome::Unopenable:
            // Waiting does not help: the file stays as it is until someone changes its permissions.
            logLine(QStringLiteral("the lock file of the database folder cannot be opened: %1: %2")
                        .arg(QDir::toNativeSeparators(DatabaseLock::lockFilePath(folder)), lock.error()));
            return DatabaseClaim::Unopenable;
        case DatabaseLock::Outcome::Held:
            break;
        }
        if (!told) {
            told = true;
            logLine(QStringLiteral("the database is open in another Selvano: ") + folder);
        }
        // A note this start wrote itself is stale (the holder could not write its own).
        const QString note = DatabaseLock::holderNote(folder);
        if (note != ownSocket && SingleProgram::handOverTo(note, absolutePaths)) {
            logLine(QStringLiteral("handed over to the Selvano that has the database open"));
            return DatabaseClaim::HandedOver;
        }
        // The holder may be on its way out (it stops listening before its last save).
        if (clock.elapsed() >= qint64(retrySeconds * 1000))
            return DatabaseClaim::InUse;
        QThread::msleep(100);
    }
}

Alert databaseInUseAlert(const Localizer* localizer)
{
    const auto text = [localizer](const QString& key) { return localizer ? localizer->text(key) : key; };
    Alert a;
    a.style = Alert::Style::Warning;
    a.title = text(QStringLiteral("The database is open in another Selvano."));
    a.message = text(QStringLiteral("Only one Selvano at a time may work with a database, or one would erase what the other "
                                    "saved. Please quit the other Selvano first. This one ends without changing anything."));
    a.buttons = {QStringLiteral("OK")};
    return a;
}

Alert lockFileUnopenableAlert(const Localizer* localizer, const QString& lockFile, const QString& reason,
                              bool lockFileIsFolder)
{
    const auto text = [localizer](const QString& key) { return localizer ? localizer->text(key) : key; };
    Alert a;
    a.style = Alert::Style::Warning;
    a.title = text(QStringLiteral("The lock file of the database cannot be opened."));
    a.message = text(QStringLiteral("Selvano cannot open the lock file “%1”: %2.")).arg(QDir::toNativeSeparators(lockFile), reason) +
                QStringLiteral("\n\n") +
                text(QStringLiteral("The lock file keeps two Selvanos from working with the same database at once. This "
                                    "one ends without changing anything.")) +
                QStringLiteral("\n\n") +
                (lockFileIsFolder
                     ? text(QStringLiteral("A folder stands where the lock file belongs. Please rename that folder or move "
                                           "it out of the data folder, then start Selvano again."))
                     : text(QStringLiteral("If the data folder is shared with another user, its owner can make the lock "
                                           "file readable, and the database readable and writable, for you.")));
    a.buttons = {QStringLiteral("OK")};
    return a;
}

} // namespace selvano
