/*
 * Writes the rotating zip archives of the database folder and the archive of the attachments
 * folder, and reports how it went. performBackup() settles the sources on the calling thread and
 * passes them to start(), whose worker thread calls the static run(). The worker leaves its
 * outcome in m_pending under the mutex and queues deliver(), which shows failures and emits
 * finished(). The count in the settings picks the database archive to replace and moves on when
 * that archive succeeds. Destruction asks the worker to stop and waits for it.
 */
#include "model/zipbackup.h"

#include "model/databasefile.h"
#include "platform/alerts.h"
#include "platform/databaselock.h"
#include "platform/localization.h"
#include "platform/log.h"
#include "platform/reasontexts.h"
#include "platform/settingkeys.h"
#include "platform/settings.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace selvano {

namespace {

// The separator is part of the comparison, so "/data/backup2" does not count as inside
// "/data/backup". The root is handled apart, because adding a separator to it would give "//",
// which matches no clean path.
bool isSameOrInside(const QString& path, const QString& folder)
{
    if (path.isEmpty() || folder.isEmpty())
        return false;
    if (folder == QLatin1String("/"))
        return true;
    return path == folder || path.startsWith(folder + QLatin1Char('/'));
}

// canonicalFilePath() is empty for a path that does not exist; the cleaned path then stands in, so
// the comparisons still have something to work with.
QString canonicalOrCleaned(const QString& path)
{
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(path) : canonical;
}

// What the archives of one backup leave out: our own archives and temporary
// files, the backup folder when it lies inside the zipped folder, and links
// that lead into the backup folder.
FolderZipOptions archiveOptions(const QString& zippedFolder, const QString& backupFolder,
                                const std::function<QString()>& stopCheck, const std::function<void(ZipWriter&)>& writerHook)
{
    const QString backup = canonicalOrCleaned(backupFolder);
    const QString root = canonicalOrCleaned(zippedFolder);
    // When the zipped folder itself lies in the backup folder, everything in it leads there.
    const bool rootInBackup = isSameOrInside(root, backup);
    FolderZipOptions options;
    // The folder path and the flag are captured by value, because the returned options outlive
    // this function's locals.
    options.exclude = [backup, rootInBackup](const QFileInfo& found, const QString& canonical) {
        if (ZipBackup::isBackupFileName(found.fileName()))
            return true;
        // The lock of the running program: nothing to restore, and a restored one would mean nothing.
        if (found.fileName() == DatabaseLock::fileName() && !found.isDir())
            return true;
        // What a killed save left, or the half-written file of a save running now.
        if (!found.isDir() && isAtomicWriteLeftOver(found.fileName(), QString::fromLatin1(kDatabaseFileName)))
            return true;
        // With "/data" zipped and backups in "/data/backup", a link to "/data/backup/old" is left
        // out, while a link elsewhere passes this test. If the zipped folder itself lies in the
        // backup folder, the test is dropped, or links between its own files would be lost.
        if (found.isSymLink())
            return !rootInBackup && isSameOrInside(canonical, backup);
        return found.isDir() && canonical == backup;
    };
    options.stopCheck = stopCheck;
    options.prepareWriter = writerHook;
    return options;
}

} // namespace

ZipBackup::ZipBackup(const Services& services, QObject* parent) : QObject(parent), m_s(services) {}

ZipBackup::~ZipBackup()
{
    // The flag must be set before the join, or the wait would last for the full backup. The join
    // is required, since destroying a joinable std::thread ends the program. A deliver() still
    // queued is dropped by Qt along with this object.
    m_cancel = true;
    if (m_worker.joinable())
        m_worker.join();
}

QString ZipBackup::databaseArchiveName(int slot)
{
    return QStringLiteral("brevalo_Backup_%1.zip").arg(slot);
}

QString ZipBackup::attachmentsArchiveName()
{
    return QStringLiteral("brevalo_Backup_Attachments.zip");
}

bool ZipBackup::isBackupFileName(const QString& fileName)
{
    static const QRegularExpression archive(QStringLiteral("^brevalo_Backup_.*\\.zip$"));
    // The prefix is required for temporary names too, so another program's temporary files are not
    // taken for ours.
    if (!fileName.startsWith(QLatin1String("brevalo_Backup_")))
        return false;
    return archive.match(fileName).hasMatch() || ZipWriter::isTemporaryName(fileName);
}

BackupOutcome ZipBackup::run(const BackupSources& sources, SettingsStore& settings, Log* log,
                             const std::function<QString()>& stopCheck, const std::function<void(ZipWriter&)>& writerHook)
{
    BackupOutcome outcome;
    const auto note = [log](const QString& line) {
        if (log)
            log->line(line);
    };
    const QString backupFolder = settings.get(settingkeys::backupPath);
    const QString attachmentsFolder = settings.get(settingkeys::attachmentsPath);
    // The backup folder is not created when absent. This return comes before the count is touched,
    // so the same place in the rotation is due next time.
    if (backupFolder.isEmpty() || !QFileInfo(backupFolder).isDir()) {
        note(QStringLiteral("could not perform backup!"));
        outcome.failures << QStringLiteral("The backup folder \"%1\" does not exist.").arg(backupFolder);
        return outcome;
    }
    const QDir backupDir(backupFolder);
    const QString attachmentsTarget = backupDir.filePath(attachmentsArchiveName());

    // The place in the rotation: 1 to 12 in turn, then 1 once more; any other count makes no database archive.
    const qint64 count = settings.get(settingkeys::backupCount);
    // Count 0 gives archive 1 and next count 1; count 11 gives archive 12 and next count 12. Count
    // 12 gives archive 1 and next count 0, so archive 1 is written in two runs in a row. A count
    // outside 0 to 12, such as 20, leaves the slot at 0, and the count restarts at 0 if there is a
    // database folder.
    int slot = 0;
    qint64 next = 0;
    if (count >= 0 && count <= 11) {
        slot = int(count) + 1;
        next = count + 1;
    } else if (count == 12) {
        slot = 1;
    }
    // Without a database folder to zip (unreadable database, missing folder) the count stays.
    bool databaseDone = !sources.databaseFolder.isEmpty();

    // A failure while a stop is requested counts as a cancellation, not as a fault to show the
    // user; the log gets its reason either way.
    const auto failed = [&](const Status& st) {
        if (stopCheck && !stopCheck().isEmpty())
            outcome.cancelled = true;
        else
            outcome.failures << st.error;
        note(QStringLiteral("backup failed: ") + st.error);
    };

    if (slot > 0) {
        if (sources.databaseFolder.isEmpty()) {
            note(QStringLiteral("no database backup: ") + sources.noDatabaseReason);
        } else {
            // Cleaning removes a trailing slash; with one, path() below would answer the folder
            // itself instead of its parent.
            const QString folder = QDir::cleanPath(sources.databaseFolder);
            note(QStringLiteral("path: %1").arg(folder));
            note(QStringLiteral("[path stringByDeletingLastPathComponent]: %1").arg(QFileInfo(folder).path()));
            const QString target = backupDir.filePath(databaseArchiveName(slot));
            const FolderZipResult r = zipFolder(folder, target, archiveOptions(folder, backupFolder, stopCheck, writerHook));
            for (const QString& n : r.notes)
                note(n);
            if (r.status) {
                outcome.databaseTarget = target;
            } else {
                databaseDone = false;
                failed(r.status);
            }
        }
    }

    // A failed database archive does not prevent the attachments archive; a cancellation does, so
    // that quitting is not held up.
    if (!outcome.cancelled) {
        note(QStringLiteral("attachmentsPath: %1").arg(attachmentsFolder));
        note(QStringLiteral("attachmentsBackupPath: %1").arg(attachmentsTarget));
        if (attachmentsFolder.isEmpty() || !QFileInfo(attachmentsFolder).isDir()) {
            // Nothing to zip: the previous archive of the attachments stays.
            note(attachmentsFolder.isEmpty() ? QStringLiteral("no attachments backup: no attachments folder is set")
                                             : QStringLiteral("no attachments backup: the folder does not exist"));
        } else {
            const FolderZipResult r = zipFolder(attachmentsFolder, attachmentsTarget,
                                                archiveOptions(attachmentsFolder, backupFolder, stopCheck, writerHook));
            for (const QString& n : r.notes)
                note(n);
            if (r.status)
                outcome.attachmentsWritten = true;
            else
                failed(r.status);
        }
    }

    // The rotation moves on once the database archive is made (or none was due), whatever became of the attachments.
    if (databaseDone)
        settings.set(settingkeys::backupCount, next);
    // After a failed or cancelled database archive the old count is still stored, so the next run
    // tries the same archive name again.
    return outcome;
}

void ZipBackup::performBackup(DatabaseFile& database)
{
    // Checked before the database is asked for its path, so a refused call has no side effects
    // from that lookup.
    if (isRunning()) {
        if (m_s.log)
            m_s.log->line(QStringLiteral("a backup is still running"));
        return;
    }
    BackupSources sources;
    if (database.databaseUnreadable()) {
        // Its archive would replace the good backups needed to recover.
        sources.noDatabaseReason = QStringLiteral("the database file could not be read");
    } else if (database.dataFolderMissingAtLoad()) {
        sources.noDatabaseReason = QStringLiteral("the database folder is missing");
    } else {
        // The flag, not an empty path, tells that the folder is missing. The archive covers the
        // whole folder holding the data file, not just the file.
        bool missing = false;
        const QString path = database.pathForDataFile(&missing);
        if (missing)
            sources.noDatabaseReason = QStringLiteral("the database folder is missing");
        else
            sources.databaseFolder = QFileInfo(path).path();
    }
    start(sources);
}

void ZipBackup::start(const BackupSources& sources)
{
    if (isRunning())
        return;
    // A finished worker stays joinable until joined, and assigning a new thread to a joinable one
    // would end the program. The wait is short, as the worker has already cleared m_running.
    if (m_worker.joinable())
        m_worker.join();
    // Both flags are set before the thread starts; set afterwards, m_running could overwrite the
    // false of a worker that finished quickly and stay true for good.
    m_cancel = false;
    m_running = true;
    // The worker gets its own copies, so a later setWriterHook() does not touch a running backup.
    // The settings must be present, since run() takes them by reference, while the log may be
    // null.
    SettingsStore* settings = m_s.settings;
    Log* log = m_s.log;
    const auto hook = m_writerHook;
    m_worker = std::thread([this, sources, settings, log, hook] {
        // Evaluated afresh at each call: an empty text means carry on, any other text is the
        // reason for stopping.
        const auto stop = [this] { return m_cancel ? QStringLiteral("The program is quitting.") : QString(); };
        BackupOutcome outcome = run(sources, *settings, log, stop, hook);
        {
            // The outcome is stored before m_running turns false, so whoever sees the backup ended
            // can already find its result. The queued call moves the alert from the worker to the
            // thread this object lives in.
            std::lock_guard lock(m_mutex);
            m_pending = std::move(outcome);
        }
        m_running = false;
        QMetaObject::invokeMethod(this, [this] { deliver(); }, Qt::QueuedConnection);
    });
}

// False means that the archives are finished; the outcome may still be waiting for deliver().
bool ZipBackup::isRunning() const
{
    return m_running;
}

void ZipBackup::waitForFinished()
{
    if (m_worker.joinable())
        m_worker.join();
    // The call queued by the worker still arrives later, but finds m_pending empty and returns, so
    // the outcome is shown once.
    deliver();
}

void ZipBackup::deliver()
{
    std::optional<BackupOutcome> outcome;
    {
        // The outcome is taken out under the lock and shown after its release, so the mutex is not
        // held while a modal alert is open.
        std::lock_guard lock(m_mutex);
        outcome.swap(m_pending);
    }
    if (!outcome)
        return;
    m_lastOutcome = outcome;
    // A cancelled backup raises no alert, even if an earlier archive had failed, but finished() is
    // still emitted for it.
    if (!outcome->failures.isEmpty() && !outcome->cancelled && m_s.alerts) {
        Alert a;
        a.style = Alert::Style::Critical;
        a.title = m_s.localizer ? m_s.localizer->text(QStringLiteral("Error!")) : QStringLiteral("Error!");
        QStringList reasons;
        for (const QString& failure : outcome->failures)
            reasons << localizedReason(m_s.localizer, failure);
        a.message = (m_s.localizer ? m_s.localizer->text(QStringLiteral("The backup could not be made:"))
                                   : QStringLiteral("The backup could not be made:")) +
                    QStringLiteral("\n") + reasons.join(QLatin1Char('\n'));
        a.buttons = {QStringLiteral("OK")};
        m_s.alerts->runModal(a);
    }
    // Emitted after the user has closed the alert, when lastOutcome() already holds this result.
    emit finished();
}

} // namespace selvano
