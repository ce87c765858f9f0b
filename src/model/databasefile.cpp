#include "model/databasefile.h"

#include "model/archive.h"
#include "model/clientlist.h"
#include "model/delegatealerts.h"
#include "model/savedselections.h"
#include "platform/alerts.h"
#include "platform/databaselock.h"
#include "platform/log.h"
#include "platform/memory.h"
#include "platform/paths.h"
#include "platform/reasontexts.h"
#include "platform/settingkeys.h"
#include "platform/settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace selvano {

namespace {
const QString kClients = QStringLiteral("clients");
} // namespace

QString databaseFolder(const SettingsStore& s, const Paths& paths)
{
    if (s.get(settingkeys::useCustomLocation))
        return s.get(settingkeys::customLocationPath); // exactly as stored
    return paths.supportFolder();
}

DatabaseFile::DatabaseFile(const Services& services, const SharedControllers& controllers, ClientList& clients)
    : m_s(services), m_ctl(controllers), m_clients(clients), m_writer(std::make_unique<DatabaseWriter>(false))
{
}

DatabaseFile::~DatabaseFile()
{
    if (m_readAhead.valid())
        m_readAhead.wait();
}

// ---- where the file lies -----------------------------------------------------------

QString DatabaseFile::pathForDataFile(bool* folderMissing)
{
    SettingsStore& s = *m_s.settings;
    // A folder of the user's own is used exactly as stored and never created.
    const QString folder = databaseFolder(s, *m_s.paths);
    if (!s.get(settingkeys::useCustomLocation))
        QDir().mkpath(folder);
    s.set(settingkeys::defaultDataFolder, folder);
    const QString path = QDir(folder).filePath(QString::fromLatin1(kDatabaseFileName));
    const bool missing = folder.isEmpty() || !QFileInfo(folder).isDir();
    if (missing) {
        s.set(settingkeys::saveAllowed, false);
        if (m_s.log)
            m_s.log->line(QStringLiteral("data folder missing: ") + folder);
        const QString message = delegatealerts::loc(m_s, QStringLiteral("THE DATABASE PATH IS NOT ACCESSIBLE/WRITABLE! PLEASE EXPORT THE DATABASE BY HAND TO BE SAFE AND CHECK YOUR SETTINGS!"));
        savingSwitchedOff(delegatealerts::loc(m_s, QStringLiteral("the data folder cannot be used")), message);
        delegatealerts::alert(m_s, Alert::Style::Critical, delegatealerts::loc(m_s, QStringLiteral("CRITICAL ERROR!")),
                              message, {QStringLiteral("OK")});
    }
    if (folderMissing)
        *folderMissing = missing;
    s.set(settingkeys::defaultDataPath, path);
    return path;
}

// ---- saving --------------------------------------------------------------------------

void DatabaseFile::setSavesInBackground(bool on)
{
    if (m_writer && m_writer->inBackground() == on)
        return;
    waitForSave();
    m_writer = std::make_unique<DatabaseWriter>(on);
}

void DatabaseFile::waitForSave()
{
    // A finished save may start the one it held back: wait for that one too.
    while (m_writer && m_writer->busy())
        m_writer->wait();
}

void DatabaseFile::startAutosaving()
{
    m_autosaveTimer = m_s.scheduler->startRepeating(30.0, [this] { autoSave(); });
}

void DatabaseFile::stopAutosaving()
{
    if (m_autosaveTimer)
        m_autosaveTimer->stop();
}

void DatabaseFile::save()
{
    saveDataToDisk();
    repeatSavingOffReason(QStringLiteral("Not saved!"));
}

void DatabaseFile::saveDataToDisk()
{
    SettingsStore& s = *m_s.settings;
    s.set(settingkeys::backupAlertCount, qint32(s.get(settingkeys::backupAlertCount) + 1));
    // A database that could not be read is never replaced in this run.
    if (!s.get(settingkeys::saveAllowed) || m_databaseUnreadable)
        return;
    storeSelection(s, m_ctl.clientController, settingkeys::clientSelection);
    storeFourSelections(s, m_ctl);
    const QString path = pathForDataFile();
    if (!s.get(settingkeys::saveAllowed))
        return;
    // Another Selvano has the database of this folder open: writing would erase its work.
    const QString folder = QFileInfo(path).absolutePath();
    if (!lockDatabaseFolder(folder)) {
        reportSaveFailure(delegatealerts::loc(m_s, QStringLiteral("The database in this folder is open in another Selvano. Please quit the other "
                                                                  "Selvano or choose another folder for the database:")) +
                          QStringLiteral("\n") + folder);
        return;
    }
    if (m_writer->busy()) {
        // One write at a time: this one follows when the running one ends, with what changed meanwhile.
        m_heldBackPath = path;
        return;
    }
    startWrite(path);
}

void DatabaseFile::startWrite(const QString& path)
{
    // Nothing changed since the last write (or the load), and the file is as it was
    // left: there is nothing to archive, compare or write.
    if (databaseFileIsCurrent(path)) {
        m_saveFailureShown = false;
        return;
    }
    m_knownFile.reset();
    DatabaseWriter::Job job;
    job.path = path;
    job.rootKey = kClients;
    job.generation = recordChangeCount();
    // The tree as it is now; changes made while it is written go into the next save.
    job.records = Record::frozenCopy(*m_clients.clients());
    m_writer->start(std::move(job), [this](const DatabaseWriter::Outcome& o) { writeFinished(o); });
}

void DatabaseFile::writeFinished(const DatabaseWriter::Outcome& o)
{
    if (o.status) {
        m_saveFailureShown = false;
        rememberDatabaseFile(o.path, o.generation, o.stamp);
    } else {
        // The previous file stays as it was; tell the user once, the next save tries again.
        reportSaveFailure(delegatealerts::loc(m_s, QStringLiteral("The database could not be saved. Your last saved data is unchanged. Please check the free space and the permissions of the data folder:")) +
                          QStringLiteral("\n") + localizedReason(m_s.localizer, o.status.error));
    }
    const QString heldBack = std::exchange(m_heldBackPath, QString());
    if (!heldBack.isEmpty() && m_s.settings->get(settingkeys::saveAllowed) && !m_databaseUnreadable)
        startWrite(heldBack);
}

bool DatabaseFile::lockDatabaseFolder(const QString& folder)
{
    if (!m_databaseLock || m_databaseLock->holds(folder))
        return true;
    switch (m_databaseLock->lockFolder(folder, m_databaseLockNote)) {
    case DatabaseLock::Outcome::Taken:
        return true;
    case DatabaseLock::Outcome::Held:
        return false;
    case DatabaseLock::Outcome::Unavailable:
        if (m_s.log)
            m_s.log->line(QStringLiteral("the database folder cannot be locked: ") + m_databaseLock->error());
        return true;
    }
    return true;
}

void DatabaseFile::reportSaveFailure(const QString& reason)
{
    if (m_s.log)
        m_s.log->line(QStringLiteral("saving failed: ") + reason);
    if (m_saveFailureShown)
        return;
    m_saveFailureShown = true;
    delegatealerts::alert(m_s, Alert::Style::Critical, delegatealerts::loc(m_s, QStringLiteral("Error!")), reason,
                          {QStringLiteral("OK")});
}

// ---- saving switched off ---------------------------------------------------------------

void DatabaseFile::reportUnreadableDatabase(const QString& path, const QString& why)
{
    m_databaseUnreadable = true;
    m_unreadablePath = path;
    m_s.settings->set(settingkeys::saveAllowed, false);
    if (m_s.log)
        m_s.log->line(QStringLiteral("database unreadable: ") + why);
    // The reader's technical reason is in the log line above, not in the user's language.
    const QString message = delegatealerts::loc(m_s, QStringLiteral("The database file cannot be read. Selvano will not save in this session, so the file stays as it is. Please restore it from a backup:")) +
                            QStringLiteral("\n") + QDir::cleanPath(path);
    savingSwitchedOff(delegatealerts::loc(m_s, QStringLiteral("the database file cannot be read")), message);
    delegatealerts::alert(m_s, Alert::Style::Critical, delegatealerts::loc(m_s, QStringLiteral("CRITICAL ERROR!")),
                          message, {QStringLiteral("OK")});
}

Result<QString> DatabaseFile::setAsideUnreadableDatabase()
{
    if (!m_databaseUnreadable)
        return QString();
    QString keptAt;
    if (QFileInfo::exists(m_unreadablePath)) {
        const QString stem = m_unreadablePath + QStringLiteral(".unreadable-") +
                             Date::now().toDateTime().toLocalTime().toString(QStringLiteral("yyyy-MM-dd-HHmmss"));
        // A rename never replaces an existing file.
        for (int n = 1; n < 1000 && keptAt.isEmpty(); ++n) {
            const QString candidate = n == 1 ? stem : stem + QStringLiteral("-%1").arg(n);
            if (QFileInfo::exists(candidate))
                continue;
            if (QFile::rename(m_unreadablePath, candidate))
                keptAt = candidate;
            else if (!QFileInfo::exists(candidate))
                break; // not a name clash: the folder does not let us
        }
        if (keptAt.isEmpty())
            return Result<QString>::failure(delegatealerts::loc(m_s, QStringLiteral("The database file that could not be read cannot be moved aside:")) +
                                            QStringLiteral("\n") + m_unreadablePath);
    }
    if (m_s.log)
        m_s.log->line(QStringLiteral("unreadable database kept as: ") + keptAt);
    m_databaseUnreadable = false;
    m_unreadablePath.clear();
    m_savingOffMessage.clear();
    if (!m_folderMissingAtLoad) {
        m_s.settings->set(settingkeys::saveAllowed, true);
        if (m_windows)
            m_windows->showSavingOn();
    }
    return keptAt;
}

void DatabaseFile::savingSwitchedOff(const QString& shortReason, const QString& message)
{
    if (!m_savingOffMessage.isEmpty())
        return; // the first reason stays
    m_savingOffMessage = message;
    if (m_windows)
        m_windows->showSavingOff(shortReason);
}

void DatabaseFile::repeatSavingOffReason(const QString& titleKey)
{
    if (!m_savingOffMessage.isEmpty())
        delegatealerts::alert(m_s, Alert::Style::Critical, delegatealerts::loc(m_s, titleKey), m_savingOffMessage,
                              {QStringLiteral("OK")});
}

// ---- what the file holds ---------------------------------------------------------------

void DatabaseFile::rememberDatabaseFile(const QString& path, quint64 generation, const std::optional<FileStamp>& stamp)
{
    if (stamp)
        m_knownFile = KnownFile{path, *stamp, generation};
    else
        m_knownFile.reset();
}

bool DatabaseFile::databaseFileIsCurrent(const QString& path) const
{
    return m_knownFile && m_knownFile->path == path && m_knownFile->generation == recordChangeCount() &&
           fileStamp(path) == m_knownFile->stamp;
}

// ---- reading -----------------------------------------------------------------------------

void DatabaseFile::startReadingDatabase()
{
    SettingsStore& s = *m_s.settings;
    // Only the load of a set-up database reads the file; the first-run set-up does it its own way.
    if (m_readAhead.valid() || !s.get(settingkeys::clientSetupDone))
        return;
    // The path as pathForDataFile() works it out, without its alert, folder or settings.
    const QString folder = databaseFolder(s, *m_s.paths);
    if (folder.isEmpty())
        return;
    const QString path = QDir(folder).filePath(QString::fromLatin1(kDatabaseFileName));
    m_readAhead = std::async(std::launch::async, [path] {
        ReadAhead r;
        r.path = path;
        r.stamp = fileStamp(path);
        if (!r.stamp)
            return r;
        auto clients = readRecordListFile(path, kClients);
        if (clients && std::all_of(clients->cbegin(), clients->cend(), [](const RecordPtr& c) { return c->type() == RecordType::Client; }))
            r.clients = std::move(*clients);
        returnFreeMemory(); // the file's bytes and the reader's tables
        return r;
    });
}

void DatabaseFile::readDataFolder()
{
    m_folderMissingAtLoad = false;
    const QString path = pathForDataFile(&m_folderMissingAtLoad);
    if (!m_folderMissingAtLoad)
        readDatabaseFile(path);
}

bool DatabaseFile::readDatabaseFile(const QString& path)
{
    returnFreeMemory(); // also: the file's bytes come straight from the system
    const bool read = readDatabaseFileOnce(path);
    returnFreeMemory(); // the file's bytes and the reader's tables
    return read;
}

bool DatabaseFile::readDatabaseFileOnce(const QString& path)
{
    m_knownFile.reset();
    if (m_readAhead.valid()) {
        ReadAhead ahead = m_readAhead.get();
        // Taken when it is this very file, untouched since it was read; otherwise read again here.
        if (ahead.clients && ahead.path == path && ahead.stamp && fileStamp(path) == ahead.stamp) {
            m_clients.setClients(std::make_shared<RecordList>(std::move(*ahead.clients)));
            rememberDatabaseFile(path, recordChangeCount(), ahead.stamp);
            return true;
        }
    }
    if (!QFileInfo::exists(path)) {
        m_clients.setClients(nullptr);
        return true;
    }
    auto before = fileStamp(path);
    auto clients = readRecordListFile(path, kClients);
    // The file is read where it lies, as the reader goes: changed in place meanwhile, what was
    // read may mix two versions of it. It is read again; one that keeps changing is not taken.
    for (int read = 1; clients && before && fileStamp(path) != before; ++read) {
        if (read == 3) {
            clients = Result<RecordList>::failure(QStringLiteral("The file kept changing while it was read."));
            break;
        }
        before = fileStamp(path);
        clients = readRecordListFile(path, kClients);
    }
    if (!clients) {
        reportUnreadableDatabase(path, clients.error());
        return false;
    }
    for (const auto& c : *clients) {
        if (c->type() != RecordType::Client) {
            reportUnreadableDatabase(path, QStringLiteral("The list of clients holds a %1.").arg(c->className()));
            return false;
        }
    }
    m_clients.setClients(std::make_shared<RecordList>(std::move(*clients)));
    // The file as read: until something changes, a save leaves it alone.
    // (Only when nothing touched it while it was read.)
    if (before && fileStamp(path) == before)
        rememberDatabaseFile(path, recordChangeCount(), before);
    return true;
}

} // namespace selvano
