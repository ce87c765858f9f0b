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
    if (m_contentCheck && m_contentCheck->thread.joinable())
        m_contentCheck->thread.join();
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
    if (m_copySliceNs)
        m_writer->setFreezeSlice(*m_copySliceNs);
}

void DatabaseFile::setSaveCopySlice(qint64 nanoseconds)
{
    m_copySliceNs = nanoseconds;
    m_writer->setFreezeSlice(nanoseconds);
}

void DatabaseFile::waitForSave()
{
    // A finished save may start the one it held back, a finished comparison of the file's content
    // the save it held up: wait for those too.
    for (;;) {
        if (m_contentCheck)
            finishContentCheck(m_contentCheck->number);
        else if (m_writer && m_writer->busy())
            m_writer->wait();
        else
            break;
    }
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

void DatabaseFile::autoSave()
{
    m_autosaving = true;
    saveDataToDisk();
    m_autosaving = false;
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
    // Another Selvano has the database of this folder open (or may have): writing would erase its work.
    const QString folder = QFileInfo(path).absolutePath();
    if (const QString refused = lockDatabaseFolder(folder); !refused.isEmpty()) {
        reportSaveFailure(refused);
        return;
    }
    if (m_writer->busy()) {
        // One write at a time: this one follows when the running one ends, with what changed meanwhile.
        m_heldBackPath = path;
        return;
    }
    startWrite(path);
}

void DatabaseFile::startWrite(const QString& path, bool contentChecked)
{
    if (m_askingAboutChange)
        return; // nothing is written before the user has answered
    if (m_contentCheck) {
        m_heldBackPath = path; // the save goes on when the file's content has been compared
        return;
    }
    // Nothing changed since the last write (or the load), and the file is as it was
    // left: there is nothing to archive, compare or write.
    if (databaseFileIsCurrent(path)) {
        m_saveFailureShown = false;
        m_lastSaveFailed = false;
        return;
    }
    // Another stamp: only other bytes are a change (a file touched, or copied back, is not).
    if (!contentChecked && stampChangedOver(path) && fileStamp(path) != m_otherContentStamp) {
        checkContent(path);
        return;
    }
    // Another program has put its own database there: never written over unasked.
    if (changedOnDisk(path)) {
        askAboutChangedFile(path);
        return;
    }
    m_knownFile.reset();
    DatabaseWriter::Job job;
    job.path = path;
    job.rootKey = kClients;
    // Checked once more right before the file is replaced.
    job.guarded = true;
    if (m_onDisk && m_onDisk->path == path) {
        job.expected = m_onDisk->stamp;
        job.expectedDigest = m_onDisk->digest;
    }
    if (m_quitting) {
        // Nothing changes the tree while the program quits, and the quit waits for the save: the
        // tree is written as it stands, without a copy of it on top of the writer's tables.
        job.records = m_clients.clients() ? *m_clients.clients() : RecordList();
        job.generation = recordChangeCount();
        m_writer->writeNow(std::move(job), [this](const DatabaseWriter::Outcome& o) { writeFinished(o); });
        return;
    }
    // The tree as it is now (a large one copied a part at a time between the event loop's other
    // work, and copied again from the client list of that moment when it changes meanwhile);
    // changes made while it is written go into the next save.
    m_writer->freezeAndStart(
        std::move(job),
        [this] {
            const RecordListPtr& clients = m_clients.clients();
            return clients ? *clients : RecordList();
        },
        [this](const DatabaseWriter::Outcome& o) { writeFinished(o); });
}

void DatabaseFile::writeFinished(const DatabaseWriter::Outcome& o)
{
    if (o.status) {
        m_saveFailureShown = false;
        m_lastSaveFailed = false;
        rememberDatabaseFile(o.path, o.generation, o.stamp);
        m_onDisk = DiskState{o.path, o.stamp, o.digest};
    } else if (o.changedOnDisk) {
        // Changed while the tree was written: nothing was replaced.
        askAboutChangedFile(o.path);
    } else {
        // The previous file stays as it was; tell the user once, the next save tries again.
        reportSaveFailure(delegatealerts::loc(m_s, QStringLiteral("The database could not be saved. Your last saved data is unchanged. Please check the free space and the permissions of the data folder:")) +
                          QStringLiteral("\n") + localizedReason(m_s.localizer, o.status.error));
    }
    if (m_writer->busy())
        return; // the answer to a changed file started a write: what was held back follows it
    const QString heldBack = std::exchange(m_heldBackPath, QString());
    if (!heldBack.isEmpty() && m_s.settings->get(settingkeys::saveAllowed) && !m_databaseUnreadable)
        startWrite(heldBack);
}

QString DatabaseFile::lockDatabaseFolder(const QString& folder)
{
    if (!m_databaseLock || m_databaseLock->holds(folder))
        return QString();
    const auto loc = [this](const QString& key) { return delegatealerts::loc(m_s, key); };
    switch (m_databaseLock->lockFolder(folder, m_databaseLockNote)) {
    case DatabaseLock::Outcome::Taken:
        return QString();
    case DatabaseLock::Outcome::Held:
        return loc(QStringLiteral("The database in this folder is open in another Selvano. Please quit the other "
                                  "Selvano or choose another folder for the database:")) +
               QStringLiteral("\n") + folder;
    case DatabaseLock::Outcome::Unopenable: {
        const QString lockFile = QDir::toNativeSeparators(DatabaseLock::lockFilePath(folder));
        if (m_s.log)
            m_s.log->line(QStringLiteral("the lock file of the database folder cannot be opened: %1: %2").arg(lockFile, m_databaseLock->error()));
        return loc(QStringLiteral("Selvano cannot open the lock file “%1” of this folder: %2.")).arg(lockFile, m_databaseLock->error()) +
               QStringLiteral("\n\n") +
               (m_databaseLock->lockFileIsFolder()
                    ? loc(QStringLiteral("A folder stands where the lock file belongs, so Selvano saves nothing there. "
                                         "Please rename that folder or move it elsewhere, or choose another folder for the "
                                         "database."))
                    : loc(QStringLiteral("The lock file keeps two Selvanos from working with the same database at once, so "
                                         "Selvano saves nothing there. If the folder is shared with another user, its owner "
                                         "can make the lock file readable, and the database readable and writable, for you; "
                                         "or choose a folder of your own for the database.")));
    }
    case DatabaseLock::Outcome::Unavailable:
        if (m_s.log)
            m_s.log->line(QStringLiteral("the database folder cannot be locked: ") + m_databaseLock->error());
        return QString();
    }
    return QString();
}

void DatabaseFile::reportSaveFailure(const QString& reason)
{
    m_lastSaveFailed = true;
    m_lastSaveFailure = reason;
    if (m_s.log)
        m_s.log->line(QStringLiteral("saving failed: ") + reason);
    // On the way out the quit tells it (or a signal's quit only logs it).
    if (m_saveFailureShown || m_quitting)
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
    m_onDisk = DiskState{m_unreadablePath, std::nullopt};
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

bool DatabaseFile::unsavedAfterFailedSave() const
{
    if (!m_lastSaveFailed)
        return false;
    return !(m_knownFile && m_knownFile->generation == recordChangeCount() && fileStamp(m_knownFile->path) == m_knownFile->stamp);
}

// ---- a database file changed by another program ----------------------------------------

bool DatabaseFile::changedOnDisk(const QString& path) const
{
    const auto now = fileStamp(path);
    if (!now)
        return false; // gone (or no file at all): written again
    if (!m_onDisk || m_onDisk->path != path || !m_onDisk->stamp)
        return true; // a database this run never read or wrote
    return !sameContentStamp(*now, *m_onDisk->stamp);
}

// ---- a new stamp over the same content -----------------------------------------------------

bool DatabaseFile::stampChangedOver(const QString& path) const
{
    if (!m_onDisk || m_onDisk->path != path || !m_onDisk->stamp || !m_onDisk->digest)
        return false;
    const auto now = fileStamp(path);
    return now && !sameContentStamp(*now, *m_onDisk->stamp);
}

void DatabaseFile::checkContent(const QString& path)
{
    const FileStamp known = *m_onDisk->stamp;
    const quint64 digest = *m_onDisk->digest;
    const auto now = fileStamp(path);
    // The quit waits for its save anyway; a small file takes a few milliseconds. A large one, or
    // one on a slow disk, is read on a thread of its own while the window goes on.
    if (m_quitting || !m_writer->inBackground() || (now && now->size <= m_contentCheckAtOnceBytes)) {
        contentChecked(path, known, digest, fileContent(path));
        return;
    }
    auto check = std::make_unique<ContentCheck>();
    check->path = path;
    check->known = known;
    check->digest = digest;
    check->number = ++m_contentCheckNumber;
    check->autosaving = m_autosaving;
    ContentCheck* c = check.get();
    m_contentCheck = std::move(check);
    c->thread = std::thread([this, c] {
        c->content = fileContent(c->path);
        // Passed over when the check was finished meanwhile (waitForSave()).
        QMetaObject::invokeMethod(
            m_mainThread.get(), [this, number = c->number] { finishContentCheck(number); }, Qt::QueuedConnection);
    });
}

void DatabaseFile::finishContentCheck(quint64 number)
{
    if (!m_contentCheck || m_contentCheck->number != number)
        return;
    std::unique_ptr<ContentCheck> check = std::move(m_contentCheck);
    if (check->thread.joinable())
        check->thread.join();
    const bool autosaving = std::exchange(m_autosaving, check->autosaving);
    contentChecked(check->path, check->known, check->digest, check->content);
    m_autosaving = autosaving;
}

void DatabaseFile::contentChecked(const QString& path, const FileStamp& known, quint64 digest,
                                  const std::optional<FileContent>& content)
{
    const QString heldBack = std::exchange(m_heldBackPath, QString());
    if (!m_s.settings->get(settingkeys::saveAllowed) || m_databaseUnreadable)
        return;
    const bool gone = !content && !fileStamp(path);
    if (content && content->digest == digest) {
        // The same bytes under a new stamp (touched, copied back, a new inode number on a USB
        // stick): what this run read or wrote is still there. The new stamp is taken.
        if (m_onDisk && m_onDisk->path == path && m_onDisk->stamp == known) {
            m_onDisk->stamp = content->stamp;
            if (m_knownFile && m_knownFile->path == path && m_knownFile->stamp == known)
                m_knownFile->stamp = content->stamp;
        }
        if (m_s.log)
            m_s.log->line(QStringLiteral("the database file has a new stamp but the same content: ") + path);
    } else if (!gone) {
        // Other bytes (or a file that kept changing while it was read): the user decides.
        if (content)
            m_otherContentStamp = content->stamp;
        askAboutChangedFile(path);
        return;
    }
    startWrite(path, true);
    // A save asked for meanwhile into another folder follows (into this one the write just made holds it).
    if (!heldBack.isEmpty() && heldBack != path && !m_writer->busy())
        startWrite(heldBack);
    else if (!heldBack.isEmpty() && m_writer->busy())
        m_heldBackPath = heldBack;
}

namespace {
// The first of name, name-2, name-3 … (before the extension) that no file has.
QString freeName(const QString& folder, const QString& base, const QString& extension)
{
    const QDir dir(folder);
    for (int n = 1;; ++n) {
        const QString name = n == 1 ? base + extension : base + QStringLiteral("-%1").arg(n) + extension;
        if (!QFileInfo::exists(dir.filePath(name)) || n == 1000)
            return dir.filePath(name);
    }
}
} // namespace

QString DatabaseFile::ownCopyName(const QString& folder, const QString& moment)
{
    return freeName(folder, QStringLiteral("brevalo-selvano-") + moment, QStringLiteral(".kxdb4"));
}

QString DatabaseFile::changedFileName(const QString& folder, const QString& moment)
{
    return freeName(folder, QStringLiteral("brevalo-changed-") + moment, QStringLiteral(".kxdb4"));
}

bool DatabaseFile::holdsChangedFileCopies(const QString& folder)
{
    if (folder.isEmpty())
        return false;
    const QStringList names{QStringLiteral("brevalo-selvano-*.kxdb4"), QStringLiteral("brevalo-changed-*.kxdb4")};
    return !QDir(folder).entryList(names, QDir::Files | QDir::Hidden).isEmpty();
}

bool DatabaseFile::saveTreeBeside(const QString& copyPath)
{
    const RecordList tree = m_clients.clients() ? Record::frozenCopy(*m_clients.clients()) : RecordList();
    const Status written = writeRecordListFile(copyPath, kClients, tree);
    if (written) {
        if (m_s.log)
            m_s.log->line(QStringLiteral("Selvano's own data saved as: ") + copyPath);
        return true;
    }
    reportSaveFailure(delegatealerts::loc(m_s, QStringLiteral("The database could not be saved. Your last saved data is unchanged. Please check the free space and the permissions of the data folder:")) +
                      QStringLiteral("\n") + localizedReason(m_s.localizer, written.error));
    return false;
}

void DatabaseFile::askAboutChangedFile(const QString& path)
{
    if (m_askingAboutChange)
        return;
    if (m_changeQuestionPutOff && m_autosaving && !m_quitting) {
        if (m_s.log)
            m_s.log->line(QStringLiteral("not saved: the database file was changed by another program (the user decides later)"));
        return;
    }
    if (m_s.log)
        m_s.log->line(QStringLiteral("the database file was changed by another program: ") + path);
    const QString folder = QFileInfo(path).absolutePath();
    const QString moment = Date::now().toDateTime().toLocalTime().toString(QStringLiteral("yyyy-MM-dd-HHmmss"));
    const QString ownCopy = ownCopyName(folder, moment);
    const QString changedCopy = changedFileName(folder, moment);
    const auto loc = [this](const char* key) { return delegatealerts::loc(m_s, QString::fromUtf8(key)); };
    QString message = loc("The database file was changed or replaced outside Selvano since Selvano last read or saved "
                          "it (for example by a sync service, a restore by hand or a Selvano on another computer). "
                          "Selvano has not saved over it.")
                          .append(QStringLiteral("\n\n"))
                          .append(loc("Open Changed File: Selvano first saves its own data beside it as “%1”, then "
                                      "shows the changed file.").arg(QFileInfo(ownCopy).fileName()))
                          .append(QStringLiteral("\n\n"))
                          .append(loc("Keep Selvano's Data: Selvano first moves the changed file aside as “%1”, "
                                      "then saves its own data.").arg(QFileInfo(changedCopy).fileName()))
                          .append(QStringLiteral("\n\n"));
    message += m_quitting ? loc("Decide Later: Selvano saves its own data beside it as “%1” and leaves the changed "
                                "file as it is.").arg(QFileInfo(ownCopy).fileName())
                          : loc("Decide Later: nothing is saved until you choose; Selvano asks again when you save "
                                "or quit.");
    // What is put beside the database stays there: a wrong choice can be undone later.
    const QString importCommand = loc("Import brevalo Database") + QStringLiteral(" (") + loc("File") +
                                  QStringLiteral(" > ") + loc("Import") + QStringLiteral(" > ") + loc("Database…") +
                                  QStringLiteral(")");
    message += QStringLiteral("\n\n") +
               loc("A file Selvano puts beside the database stays in the folder below until you remove it. To undo a "
                   "choice later, “%1” reads it back: “%2” holds Selvano's data, “%3” the changed file.")
                   .arg(importCommand, QFileInfo(ownCopy).fileName(), QFileInfo(changedCopy).fileName());
    message += QStringLiteral("\n\n") + loc("Folder:") + QStringLiteral(" ") + QDir::toNativeSeparators(folder);
    // Return decides later, as Escape does: the other two answers replace a file or the
    // user's view, and are never given by a key pressed in passing.
    m_askingAboutChange = true;
    const int answer = delegatealerts::alert(
        m_s, Alert::Style::Critical, loc("The database was changed by another program."), message,
        {loc("Decide Later"), loc("Keep Selvano's Data"), loc("Open Changed File")}, 0);
    m_askingAboutChange = false;
    if (answer == kAlertAlternate) {
        // Keep the tree: the changed file goes aside (a rename never replaces a file), then the save.
        m_changeQuestionPutOff = false;
        if (QFileInfo::exists(changedCopy) || !QFile::rename(path, changedCopy)) {
            reportSaveFailure(loc("The changed database file cannot be moved aside, so Selvano does not save over it:") +
                              QStringLiteral("\n") + path);
            return;
        }
        if (m_s.log)
            m_s.log->line(QStringLiteral("the changed database file moved aside as: ") + changedCopy);
        m_onDisk = DiskState{path, std::nullopt};
        m_knownFile.reset();
        startWrite(path);
        return;
    }
    if (answer == kAlertOther || m_quitting) {
        // The changed file stays the database; the tree goes beside it first.
        m_changeQuestionPutOff = false;
        if (!saveTreeBeside(ownCopy))
            return;
        if (m_quitting) {
            if (m_s.log)
                m_s.log->line(QStringLiteral("the changed database file stays as it is"));
            return;
        }
        if (!readDatabaseFile(path))
            return; // unreadable: told, and saving is off; the tree is in the copy
        if (m_s.log)
            m_s.log->line(QStringLiteral("opened the changed database file"));
        restoreSelection(*m_s.settings, m_ctl.clientController, settingkeys::clientSelection);
        restoreFourSelections(*m_s.settings, m_ctl);
        return;
    }
    // Later: nothing is written; the next save asks again, the autosave does not.
    m_changeQuestionPutOff = true;
    if (m_s.log)
        m_s.log->line(QStringLiteral("not saved: the database file was changed by another program (the user decides later)"));
}

int DatabaseFile::removeWriteLeftOvers(const QString& folder)
{
    if (!m_databaseLock || !m_databaseLock->holds(folder))
        return 0;
    int removed = 0;
    const QString target = QString::fromLatin1(kDatabaseFileName);
    const QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (!isAtomicWriteLeftOver(name, target) || !QFile::remove(dir.filePath(name)))
            continue;
        ++removed;
        if (m_s.log)
            m_s.log->line(QStringLiteral("removed what a killed save left: ") + dir.filePath(name));
    }
    return removed;
}

// ---- reading -----------------------------------------------------------------------------

std::future<DatabaseReadAhead> readDatabaseAhead(const SettingsStore& s, const Paths& paths)
{
    // Only the load of a set-up database reads the file; the first-run set-up does it its own way.
    if (!s.get(settingkeys::clientSetupDone))
        return {};
    // The path as pathForDataFile() works it out, without its alert, folder or settings.
    const QString folder = databaseFolder(s, paths);
    if (folder.isEmpty())
        return {};
    const QString path = QDir(folder).filePath(QString::fromLatin1(kDatabaseFileName));
    return std::async(std::launch::async, [path] {
        DatabaseReadAhead r;
        r.path = path;
        r.stamp = fileStamp(path);
        if (!r.stamp)
            return r;
        // The digest of the file's bytes, beside the decoding (which takes far longer): a file
        // touched or copied back later is then told from one changed.
        auto content = std::async(std::launch::async, [path] { return fileContent(path); });
        auto clients = readRecordListFile(path, kClients);
        if (clients && std::all_of(clients->cbegin(), clients->cend(), [](const RecordPtr& c) { return c->type() == RecordType::Client; }))
            r.clients = std::move(*clients);
        if (const auto c = content.get(); c && c->stamp == *r.stamp)
            r.digest = c->digest;
        returnFreeMemory(); // the file's bytes and the reader's tables
        return r;
    });
}

void DatabaseFile::startReadingDatabase()
{
    if (!m_readAhead.valid())
        m_readAhead = readDatabaseAhead(*m_s.settings, *m_s.paths);
}

void DatabaseFile::takeReadAhead(std::future<DatabaseReadAhead> readAhead)
{
    if (!m_readAhead.valid())
        m_readAhead = std::move(readAhead);
}

void DatabaseFile::readDataFolder()
{
    m_folderMissingAtLoad = false;
    const QString path = pathForDataFile(&m_folderMissingAtLoad);
    if (m_folderMissingAtLoad)
        return;
    removeWriteLeftOvers(QFileInfo(path).absolutePath());
    readDatabaseFile(path);
}

bool DatabaseFile::readDatabaseFile(const QString& path)
{
    m_knownFile.reset();
    if (m_readAhead.valid()) {
        DatabaseReadAhead ahead = m_readAhead.get();
        // Taken when it is this very file, untouched since it was read; otherwise read again here.
        // (The reading thread gave the reader's memory back when it was done.)
        if (ahead.clients && ahead.path == path && ahead.stamp && fileStamp(path) == ahead.stamp) {
            m_clients.setClients(std::make_shared<RecordList>(std::move(*ahead.clients)));
            rememberDatabaseFile(path, recordChangeCount(), ahead.stamp);
            m_onDisk = DiskState{path, ahead.stamp, ahead.digest};
            return true;
        }
    }
    const bool read = readDatabaseFileOnce(path);
    returnFreeMemory(); // the reader's tables
    return read;
}

bool DatabaseFile::readDatabaseFileOnce(const QString& path)
{
    if (!QFileInfo::exists(path)) {
        m_clients.setClients(nullptr);
        m_onDisk = DiskState{path, std::nullopt};
        return true;
    }
    auto before = fileStamp(path);
    // The digest of the bytes read (see readDatabaseAhead()).
    auto content = std::async(std::launch::async, [path] { return fileContent(path); });
    auto clients = readRecordListFile(path, kClients);
    // The file is read where it lies, as the reader goes: changed in place meanwhile, what was
    // read may mix two versions of it. It is read again; one that keeps changing is not taken.
    for (int read = 1; clients && before && fileStamp(path) != before; ++read) {
        if (read == 3) {
            clients = Result<RecordList>::failure(QStringLiteral("The file kept changing while it was read."));
            break;
        }
        before = fileStamp(path);
        content = std::async(std::launch::async, [path] { return fileContent(path); });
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
    std::optional<quint64> digest;
    if (const auto c = content.get(); c && before && c->stamp == *before)
        digest = c->digest;
    m_onDisk = DiskState{path, before, digest};
    return true;
}

} // namespace selvano
