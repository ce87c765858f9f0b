#pragma once
// The zip backups made at start when backups are switched on (`prefsMakeBackup`):
// one of twelve rotating archives of the database folder,
// "brevalo_Backup_1.zip" ... "brevalo_Backup_12.zip", and one archive of the
// attachments folder, "brevalo_Backup_Attachments.zip", all in the backup
// folder (`prefsBackupPath`). `backupCount` is the place in the rotation.
//
// The database folder is worked out on the main thread (its alert belongs
// there); the archives are written on a worker thread, which touches only
// files, the settings and the log. A failure is shown once, on the main thread.
//
// Each archive replaces its predecessor only once it is complete (ZipWriter):
// a failed archive leaves the previous one as it was, and a failed database
// archive leaves the count as it was. No database archive is made while the
// database file of this run could not be read, so the good backups needed to
// recover stay. No archive takes in our own backup archives, their temporary
// files or a backup folder lying inside the zipped folder.
#include "platform/services.h"
#include "platform/zipwriter.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

namespace selvano {

class DatabaseFile;
class SettingsStore;
class Log;

// What the worker is given, worked out on the main thread.
struct BackupSources {
    QString databaseFolder;     // the folder of the database file; empty: no database archive in this run
    QString noDatabaseReason;   // why there is none (for the log)
};

// What one backup did.
struct BackupOutcome {
    QString databaseTarget;     // the database archive written, empty when none
    bool attachmentsWritten = false;
    QStringList failures;       // one reason a line; empty when all went well
    bool cancelled = false;     // given up because the program quits
};

class ZipBackup : public QObject {
    Q_OBJECT
public:
    explicit ZipBackup(const Services& services, QObject* parent = nullptr);
    // Gives up a backup still running (its archives are discarded) and waits for the worker.
    ~ZipBackup() override;

    // The start-up's backup: works out the database folder through the
    // database file, then makes the archives on a worker thread. Nothing happens
    // while an earlier backup is still running.
    void performBackup(DatabaseFile& database);
    // Starts the worker with sources already worked out.
    void start(const BackupSources& sources);
    bool isRunning() const;
    // Waits for the worker and shows its outcome now (tests, benchmarks).
    void waitForFinished();
    // The last outcome shown (tests).
    const std::optional<BackupOutcome>& lastOutcome() const { return m_lastOutcome; }

    // Handed each archive's writer before anything is added (tests inject failures here).
    void setWriterHook(std::function<void(ZipWriter&)> hook) { m_writerHook = std::move(hook); }

    // The backup itself, on the calling thread.
    static BackupOutcome run(const BackupSources& sources, SettingsStore& settings, Log* log,
                             const std::function<QString()>& stopCheck = {},
                             const std::function<void(ZipWriter&)>& writerHook = {});

    // The archive names in the backup folder.
    static QString databaseArchiveName(int slot); // "brevalo_Backup_<slot>.zip"
    static QString attachmentsArchiveName();      // "brevalo_Backup_Attachments.zip"
    // Our backup archives and their temporary files, wherever they lie.
    static bool isBackupFileName(const QString& fileName);

signals:
    void finished();

private:
    void deliver();

    Services m_s;
    std::function<void(ZipWriter&)> m_writerHook;
    std::thread m_worker;
    std::atomic_bool m_cancel{false};
    std::atomic_bool m_running{false};
    mutable std::mutex m_mutex;               // guards m_pending
    std::optional<BackupOutcome> m_pending;   // written by the worker, shown by the main thread
    std::optional<BackupOutcome> m_lastOutcome;
};

} // namespace selvano
