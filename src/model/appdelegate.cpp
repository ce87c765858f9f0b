#include "model/appdelegate.h"

#include "model/archive.h"
#include "platform/alerts.h"
#include "platform/databaselock.h"
#include "platform/fileio.h"
#include "platform/localization.h"
#include "platform/log.h"
#include "platform/memory.h"
#include "platform/paths.h"
#include "platform/plist.h"
#include "platform/settingkeys.h"
#include "platform/settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace selvano {

namespace {
const QString kDatabaseFileName = QStringLiteral("brevalo.kxdb4");
const QString kClients = QStringLiteral("clients");


QString key(const char* k)
{
    return QString::fromLatin1(k);
}

// Client key -> setting of the current-client mirror, in the order written. The
// mirror copies each value as the client holds it.
const QList<std::pair<const char*, QString>>& mirroredKeys()
{
    using namespace settingkeys;
    static const QList<std::pair<const char*, QString>> keys = {
        {"company", company.name()},
        {"taxNumber", taxNumber.name()},
        {"elsterNumber", elsterNumber.name()},
        {"taxationKind", taxationKind.name()},
        {"datevConsultantNumber", datevConsultantNumber.name()},
        {"datevClientNumber", datevClientNumber.name()},
        {"currency", currency.name()},
    };
    return keys;
}
} // namespace

void writeInterfaceFirstStartSettings(SettingsStore& s)
{
    if (s.get(settingkeys::firstStartEver))
        return;
    s.setInteger(settingkeys::currency.name(), 0); // a number until the first client is mirrored
    s.set(settingkeys::taxationKind, 1);
    s.set(settingkeys::vatRate(1), Value::int64(20));
    s.set(settingkeys::vatRate(2), Value::int64(10));
    s.set(settingkeys::vatRate(3), Value::int64(5));
    s.set(settingkeys::vatRateTitle(1), QStringLiteral("Standard VAT"));
    s.set(settingkeys::vatRateTitle(2), QStringLiteral("Reduced VAT"));
    s.set(settingkeys::vatRateTitle(3), QStringLiteral("Third VAT"));
    s.set(settingkeys::firstStartEver, true);
}

QString databaseFolder(const SettingsStore& s, const Paths& paths)
{
    if (s.get(settingkeys::useCustomLocation))
        return s.get(settingkeys::customLocationPath); // exactly as stored
    return paths.supportFolder();
}

SelvanoAppDelegate::SelvanoAppDelegate(const Services& services, const SharedControllers& controllers, QObject* parent)
    : QObject(parent), m_s(services), m_ctl(controllers)
{
    returnFreeMemory(); // from now on large blocks come straight from the system
    SettingsStore& s = *m_s.settings;
    // One-time upgrade of the settings of older versions (and of a fresh installation).
    if (!s.get(settingkeys::updatedTo4)) {
        s.set(settingkeys::alwaysShowWelcomeSheet, false);
        s.set(settingkeys::alwaysShowItemHelpDrawer, false);
        s.set(settingkeys::alwaysShowYearHelpDrawer, false);
        s.set(settingkeys::alwaysShowTabHelpDrawer, false);
        s.set(settingkeys::alwaysShowVoranmeldungHelpDrawer, false);
        s.set(settingkeys::alwaysShowReportsHelp, true);
        s.set(settingkeys::selectedReportsIndex, 0);
        s.set(settingkeys::selectedYearExport, 5);
        s.set(settingkeys::selectedTabExport, 5);
        s.set(settingkeys::exportPrintWithList, true);
        s.set(settingkeys::printCustomReportsWithItems, true);
        s.set(settingkeys::defaultDatevAccount, QStringLiteral("1000"));
        s.set(settingkeys::updatedTo4, true);
    }
    m_currentAccountID = QString();
    m_writer = std::make_unique<DatabaseWriter>(false);
    setClients(nullptr);
    s.set(settingkeys::saveAllowed, false);
    s.set(settingkeys::windowAllowed, false);
    s.set(settingkeys::handOverPending, false);
    s.set(settingkeys::importFilePath, QString());
    m_handOverFiles = std::make_unique<HandOverFiles>(m_s); // hand-over files

    // The mirror follows the client selection.
    connect(m_ctl.clientController, &ArrayController::selectionChanged, this, [this] {
        if (m_ctl.clientController->hasSelection())
            m_s.scheduler->performAfterDelay(0.1, [this] { setCurrentClientToPrefs(); });
    });
}

SelvanoAppDelegate::~SelvanoAppDelegate()
{
    if (m_readAhead.valid())
        m_readAhead.wait();
    if (m_s.notifications)
        m_s.notifications->removeObserver(this);
}

QString SelvanoAppDelegate::loc(const QString& k) const
{
    return m_s.localizer ? m_s.localizer->text(k) : k;
}

int SelvanoAppDelegate::alert(int style, const QString& title, const QString& message, const QStringList& buttons,
                              int cancelButton)
{
    Alert a;
    a.style = Alert::Style(style);
    a.title = title;
    a.message = message;
    a.buttons = buttons;
    a.cancelButton = cancelButton;
    return m_s.alerts->runModal(a);
}

// ---- start-up -------------------------------------------------------------------

bool SelvanoAppDelegate::awakeFromNib()
{
    SettingsStore& s = *m_s.settings;
    s.set(settingkeys::windowAllowed, false);
    if (m_windows)
        m_windows->hideMainWindow();
    if (m_s.notifications)
        m_s.notifications->addObserver(QStringLiteral("SAVEDATANF"), this, [this] { saveDataToDisk(); });

    if (!s.get(settingkeys::veryFirstAlertDone)) {
        const int answer = alert(int(Alert::Style::Warning), loc(QStringLiteral("Sorry, But The Following Must Be Said")),
                                 loc(QStringLiteral("DisclaimerMessage")),
                                 {loc(QStringLiteral("Yes, I make my own mistakes")),
                                  loc(QStringLiteral("No, it's always someone else's fault"))},
                                 kNoCancelButton); // refusing quits: Escape decides nothing
        if (answer != kAlertDefault) {
            if (m_lifecycle)
                m_lifecycle->terminate();
            return false;
        }
        showDisclaimerAccepted();
    } else if (!s.get(settingkeys::welcomerShown)) {
        // After the start's own windows (the welcome sheet at 0.4 s, the backup reminder at
        // 0.9 s): the panel never stands over an alert, and waits while one is open.
        m_s.scheduler->performAfterDelay(kSubscribePanelDelay, [this] {
            if (m_windows)
                m_windows->showSubscribePanel();
        });
    }
    if (s.get(settingkeys::firstStepsDone) && m_windows)
        m_windows->setFirstStepsImage(QString());
    if (m_windows)
        m_windows->showMainWindow();

    m_autosaveTimer = m_s.scheduler->startRepeating(30.0, [this] { autoSave(); });

    loadDataFromDisk();
    if (!m_folderMissingAtLoad && !m_databaseUnreadable)
        s.set(settingkeys::saveAllowed, true);
    restoreFourSelections();

    if (s.get(settingkeys::makeBackup)) {
        const QString backupPath = s.get(settingkeys::backupPath);
        if (!backupPath.isEmpty() && QFileInfo(backupPath).isDir()) {
            if (m_backupRunner)
                m_backupRunner();
        } else {
            if (m_s.log)
                m_s.log->line(QStringLiteral("backup folder missing: ") + backupPath);
            alert(int(Alert::Style::Warning), loc(QStringLiteral("ERROR!")),
                  loc(QStringLiteral("THE BACKUP PATH IS NOT ACCESSIBLE/WRITABLE! PLEASE EXPORT THE DATABASE BY HAND TO BE SAFE AND CHECK YOUR SETTINGS!")),
                  {QStringLiteral("OK")});
        }
    }
    if (!s.get(settingkeys::fifthStartEver))
        firstStart();
    if (!s.get(settingkeys::firstPrefsLoaded)) {
        loadLocs();
        loadFirstChart();
        s.set(settingkeys::tabSortOrder, 0);
        s.set(settingkeys::printUnshortened, true);
        s.set(settingkeys::firstPrefsLoaded, true);
    }
    return true;
}

void SelvanoAppDelegate::showDisclaimerAccepted()
{
    // Install the chart editor's starter file; an existing one stays, a failure is not reported.
    const QString folder = m_s.paths->applicationSupportFolder(QStringLiteral("Planmacher"));
    QDir().mkpath(folder);
    const QString target = QDir(folder).filePath(QStringLiteral("Planmacher.mdb"));
    const QString source = m_s.paths->resourcePath(QStringLiteral("Planmacher.mdb"));
    if (!QFile::exists(target) && !source.isEmpty())
        QFile::copy(source, target);
    m_s.settings->set(settingkeys::veryFirstAlertDone, true);
}

void SelvanoAppDelegate::firstStart()
{
    SettingsStore& s = *m_s.settings;
    for (const BoolSetting* k : {&settingkeys::alwaysShowItemHelpDrawer, &settingkeys::alwaysShowYearHelpDrawer,
                                 &settingkeys::alwaysShowTabHelpDrawer, &settingkeys::alwaysShowVoranmeldungHelpDrawer,
                                 &settingkeys::alwaysShowJournalHelpDrawer, &settingkeys::alwaysShowPrefsHelpDrawer})
        s.set(*k, true);
    s.set(settingkeys::selectedYearExport, 2);
    s.set(settingkeys::selectedTabExport, 2);
    s.set(settingkeys::exportPrintWithList, true);
    s.set(settingkeys::tabSortOrder, 0);
    s.set(settingkeys::printUnshortened, true);
    const QString docs = m_s.paths->mapPlatformPath(QStringLiteral("~/Library/Application Support/brevalo/Documents/"));
    const QString backup = m_s.paths->mapPlatformPath(QStringLiteral("~/Documents/Selvano/Backup/"));
    QDir().mkpath(docs);
    QDir().mkpath(backup);
    s.set(settingkeys::backupPath, backup);
    s.set(settingkeys::attachmentsPath, docs);
    s.set(settingkeys::fifthStartEver, true);
}

void SelvanoAppDelegate::loadLocs()
{
    const QString path = m_s.paths->resourcePath(QStringLiteral("defaultPrefsEnglish.plist"));
    auto texts = readPlistFile(path);
    if (!texts) {
        if (m_s.log)
            m_s.log->line(QStringLiteral("label texts not loaded: ") + texts.error());
        return;
    }
    for (const auto& [k, v] : texts->toDict())
        m_s.settings->setValue(k, v);
    m_s.settings->synchronize();
}

void SelvanoAppDelegate::loadFirstChart()
{
    RecordPtr client = currentClient();
    if (!client)
        return;
    // A chart the user already has is never replaced (settings lost while the database remained).
    if (!client->records(QStringLiteral("accounts")).isEmpty())
        return;
    const QString path = m_s.paths->resourcePath(QStringLiteral("EU_Chart.kmdb"));
    auto bytes = readWholeFile(path);
    if (!bytes)
        return;
    auto accounts = unarchiveRecordList(*bytes, QStringLiteral("accounts"));
    if (!accounts) {
        if (m_s.log)
            m_s.log->line(QStringLiteral("first chart not loaded: ") + accounts.error());
        return;
    }
    client->setList(QStringLiteral("accounts"), std::make_shared<RecordList>(*accounts));
    m_ctl.accountController->contentDidChange();
}

// ---- clients ----------------------------------------------------------------------

void SelvanoAppDelegate::setClients(const RecordListPtr& clients)
{
    if (clients && clients == m_clients)
        return;
    noteRecordChange();
    m_clients = clients ? std::make_shared<RecordList>(*clients) : std::make_shared<RecordList>();
    m_ctl.clientController->setContent(m_clients);
}

RecordPtr SelvanoAppDelegate::currentClient()
{
    ArrayController* c = m_ctl.clientController;
    if (c->hasSelection())
        return c->selectedObject();
    if (c->arrangedCount() == 0)
        return nullptr;
    c->setSelectionIndex(0);
    return c->selectedObject();
}

void SelvanoAppDelegate::addNewCompanyClient()
{
    auto client = Record::create(RecordType::Client);
    client->setValue(QStringLiteral("company"), Value::string(QStringLiteral("New Company")));
    client->setValue(QStringLiteral("taxNumber"), Value::string(QString()));
    client->setValue(QStringLiteral("elsterNumber"), Value::string(QString()));
    client->setValue(QStringLiteral("taxationKind"), Value::int32(1));
    m_ctl.clientController->addObject(client);
    m_ctl.clientController->rearrangeObjects();
}

void SelvanoAppDelegate::createClient()
{
    m_ctl.clientController->addObject(Record::create(RecordType::Client));
    m_ctl.clientController->rearrangeObjects();
    if (m_windows)
        m_windows->focusNewClientField();
}

void SelvanoAppDelegate::deleteClient()
{
    Alert a;
    a.style = Alert::Style::Warning;
    a.title = loc(QStringLiteral("Delete Client"));
    a.message = loc(QStringLiteral("Deleting clients is permanent and cannot be undone. This will delete all related years, tabs, entries and accounts. Do you really want to delete the selected client?"));
    a.buttons = {loc(QStringLiteral("Delete")), loc(QStringLiteral("Cancel"))};
    a.cancelButton = 1;
    QWidget* window = m_windows ? m_windows->preferencesWindow() : nullptr;
    m_s.alerts->beginSheet(a, window, [this](int code) {
        if (code != kAlertDefault)
            return;
        // Without a selected client nothing is removed.
        const qsizetype index = m_ctl.clientController->selectionIndex();
        if (index == kNotFound)
            return;
        m_ctl.clientController->removeAtArrangedIndex(index);
    });
}

void SelvanoAppDelegate::changeCurrentClient()
{
    m_s.scheduler->performAfterDelay(0.1, [this] { setCurrentClientToPrefs(); });
}

void SelvanoAppDelegate::setCurrentClientToPrefs()
{
    const RecordPtr client = currentClient();
    for (const auto& [clientKey, setting] : mirroredKeys()) {
        const Value v = client ? client->value(key(clientKey)) : Value();
        m_s.settings->setValue(setting, v); // an absent value removes the setting
    }
    m_s.settings->synchronize();
}

// ---- the database file -------------------------------------------------------------

QString SelvanoAppDelegate::pathForDataFile(bool* folderMissing)
{
    SettingsStore& s = *m_s.settings;
    // A folder of the user's own is used exactly as stored and never created.
    const QString folder = databaseFolder(s, *m_s.paths);
    if (!s.get(settingkeys::useCustomLocation))
        QDir().mkpath(folder);
    s.set(settingkeys::defaultDataFolder, folder);
    const QString path = QDir(folder).filePath(kDatabaseFileName);
    const bool missing = folder.isEmpty() || !QFileInfo(folder).isDir();
    if (missing) {
        s.set(settingkeys::saveAllowed, false);
        if (m_s.log)
            m_s.log->line(QStringLiteral("data folder missing: ") + folder);
        const QString message = loc(QStringLiteral("THE DATABASE PATH IS NOT ACCESSIBLE/WRITABLE! PLEASE EXPORT THE DATABASE BY HAND TO BE SAFE AND CHECK YOUR SETTINGS!"));
        savingSwitchedOff(loc(QStringLiteral("the data folder cannot be used")), message);
        alert(int(Alert::Style::Critical), loc(QStringLiteral("CRITICAL ERROR!")), message, {QStringLiteral("OK")});
    }
    if (folderMissing)
        *folderMissing = missing;
    s.set(settingkeys::defaultDataPath, path);
    return path;
}

void SelvanoAppDelegate::storeSelection(ArrayController* controller, const IntSetting& k)
{
    m_s.settings->set(k, qint64(controller->selectionIndex()));
}

void SelvanoAppDelegate::restoreSelection(ArrayController* controller, const IntSetting& k)
{
    const qint64 index = m_s.settings->get(k);
    if (index < 0 || quint64(index) == quint64(kNotFound))
        controller->setSelectionIndexes({});
    else
        controller->setSelectionIndex(qsizetype(index));
}

void SelvanoAppDelegate::storeFourSelections()
{
    storeSelection(m_ctl.yearController, settingkeys::yearSelection);
    storeSelection(m_ctl.listController, settingkeys::tabSelection);
    storeSelection(m_ctl.cashBookController, settingkeys::cashBookSelection);
    storeSelection(m_ctl.cashBookItemsController, settingkeys::cashBookLineSelection);
}

void SelvanoAppDelegate::restoreFourSelections()
{
    restoreSelection(m_ctl.yearController, settingkeys::yearSelection);
    restoreSelection(m_ctl.listController, settingkeys::tabSelection);
    restoreSelection(m_ctl.cashBookController, settingkeys::cashBookSelection);
    restoreSelection(m_ctl.cashBookItemsController, settingkeys::cashBookLineSelection);
}

void SelvanoAppDelegate::setSavesInBackground(bool on)
{
    if (m_writer && m_writer->inBackground() == on)
        return;
    waitForSave();
    m_writer = std::make_unique<DatabaseWriter>(on);
}

void SelvanoAppDelegate::waitForSave()
{
    // A finished save may start the one it held back: wait for that one too.
    while (m_writer && m_writer->busy())
        m_writer->wait();
}

void SelvanoAppDelegate::saveDataToDisk()
{
    writeDatabaseFile();
}

void SelvanoAppDelegate::writeDatabaseFile()
{
    SettingsStore& s = *m_s.settings;
    s.set(settingkeys::backupAlertCount, qint32(s.get(settingkeys::backupAlertCount) + 1));
    // A database that could not be read is never replaced in this run.
    if (!s.get(settingkeys::saveAllowed) || m_databaseUnreadable)
        return;
    storeSelection(m_ctl.clientController, settingkeys::clientSelection);
    storeFourSelections();
    const QString path = pathForDataFile();
    if (!s.get(settingkeys::saveAllowed))
        return;
    // Another Selvano has the database of this folder open: writing would erase its work.
    const QString folder = QFileInfo(path).absolutePath();
    if (!lockDatabaseFolder(folder)) {
        reportSaveFailure(loc(QStringLiteral("The database in this folder is open in another Selvano. Please quit the other "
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

void SelvanoAppDelegate::startWrite(const QString& path)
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
    job.records = Record::frozenCopy(*m_clients);
    job.sizeHint = m_lastArchiveSize; // the archive's room is taken at once
    m_writer->start(std::move(job), [this](const DatabaseWriter::Outcome& o) { writeFinished(o); });
}

void SelvanoAppDelegate::writeFinished(const DatabaseWriter::Outcome& o)
{
    if (o.status) {
        m_saveFailureShown = false;
        m_lastArchiveSize = o.size;
        rememberDatabaseFile(o.path, o.generation, o.stamp);
    } else {
        // The previous file stays as it was; tell the user once, the next save tries again.
        reportSaveFailure(loc(QStringLiteral("The database could not be saved. Your last saved data is unchanged. Please check the free space and the permissions of the data folder:")) +
                          QStringLiteral("\n") + o.status.error);
    }
    const QString heldBack = std::exchange(m_heldBackPath, QString());
    if (!heldBack.isEmpty() && m_s.settings->get(settingkeys::saveAllowed) && !m_databaseUnreadable)
        startWrite(heldBack);
}

bool SelvanoAppDelegate::lockDatabaseFolder(const QString& folder)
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

void SelvanoAppDelegate::reportSaveFailure(const QString& reason)
{
    if (m_s.log)
        m_s.log->line(QStringLiteral("saving failed: ") + reason);
    if (m_saveFailureShown)
        return;
    m_saveFailureShown = true;
    alert(int(Alert::Style::Critical), loc(QStringLiteral("Error!")), reason, {QStringLiteral("OK")});
}

void SelvanoAppDelegate::reportUnreadableDatabase(const QString& path, const QString& why)
{
    m_databaseUnreadable = true;
    m_unreadablePath = path;
    m_s.settings->set(settingkeys::saveAllowed, false);
    if (m_s.log)
        m_s.log->line(QStringLiteral("database unreadable: ") + why);
    // The reader's technical reason is in the log line above, not in the user's language.
    const QString message = loc(QStringLiteral("The database file cannot be read. Selvano will not save in this session, so the file stays as it is. Please restore it from a backup:")) +
                            QStringLiteral("\n") + QDir::cleanPath(path);
    savingSwitchedOff(loc(QStringLiteral("the database file cannot be read")), message);
    alert(int(Alert::Style::Critical), loc(QStringLiteral("CRITICAL ERROR!")), message, {QStringLiteral("OK")});
}

Result<QString> SelvanoAppDelegate::setAsideUnreadableDatabase()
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
            return Result<QString>::failure(loc(QStringLiteral("The database file that could not be read cannot be moved aside:")) +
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

void SelvanoAppDelegate::savingSwitchedOff(const QString& shortReason, const QString& message)
{
    if (!m_savingOffMessage.isEmpty())
        return; // the first reason stays
    m_savingOffMessage = message;
    if (m_windows)
        m_windows->showSavingOff(shortReason);
}

void SelvanoAppDelegate::repeatSavingOffReason(const QString& titleKey)
{
    if (!m_savingOffMessage.isEmpty())
        alert(int(Alert::Style::Critical), loc(titleKey), m_savingOffMessage, {QStringLiteral("OK")});
}

void SelvanoAppDelegate::rememberDatabaseFile(const QString& path, quint64 generation, const std::optional<FileStamp>& stamp)
{
    if (stamp)
        m_knownFile = KnownFile{path, *stamp, generation};
    else
        m_knownFile.reset();
}

bool SelvanoAppDelegate::databaseFileIsCurrent(const QString& path) const
{
    return m_knownFile && m_knownFile->path == path && m_knownFile->generation == recordChangeCount() &&
           fileStamp(path) == m_knownFile->stamp;
}

void SelvanoAppDelegate::startReadingDatabase()
{
    SettingsStore& s = *m_s.settings;
    // Only the load of a set-up database reads the file; the first-run set-up does it its own way.
    if (m_readAhead.valid() || !s.get(settingkeys::clientSetupDone))
        return;
    // The path as pathForDataFile() works it out, without its alert, folder or settings.
    const QString folder = databaseFolder(s, *m_s.paths);
    if (folder.isEmpty())
        return;
    const QString path = QDir(folder).filePath(kDatabaseFileName);
    m_readAhead = std::async(std::launch::async, [path] {
        ReadAhead r;
        r.path = path;
        r.stamp = fileStamp(path);
        if (!r.stamp)
            return r;
        auto clients = readRecordListFile(path, kClients, &r.size);
        if (clients && std::all_of(clients->cbegin(), clients->cend(), [](const RecordPtr& c) { return c->type() == RecordType::Client; }))
            r.clients = std::move(*clients);
        returnFreeMemory(); // the file's bytes and the reader's tables
        return r;
    });
}

bool SelvanoAppDelegate::readDatabaseFile(const QString& path)
{
    returnFreeMemory(); // also: the file's bytes come straight from the system
    const bool read = readDatabaseFileOnce(path);
    returnFreeMemory(); // the file's bytes and the reader's tables
    return read;
}

bool SelvanoAppDelegate::readDatabaseFileOnce(const QString& path)
{
    m_knownFile.reset();
    if (m_readAhead.valid()) {
        ReadAhead ahead = m_readAhead.get();
        // Taken when it is this very file, untouched since it was read; otherwise read again here.
        if (ahead.clients && ahead.path == path && ahead.stamp && fileStamp(path) == ahead.stamp) {
            setClients(std::make_shared<RecordList>(std::move(*ahead.clients)));
            m_lastArchiveSize = ahead.size;
            rememberDatabaseFile(path, recordChangeCount(), ahead.stamp);
            return true;
        }
    }
    if (!QFileInfo::exists(path)) {
        setClients(nullptr);
        return true;
    }
    auto before = fileStamp(path);
    qint64 size = 0;
    auto clients = readRecordListFile(path, kClients, &size);
    // The file is read where it lies, as the reader goes: changed in place meanwhile, what was
    // read may mix two versions of it. It is read again; one that keeps changing is not taken.
    for (int read = 1; clients && before && fileStamp(path) != before; ++read) {
        if (read == 3) {
            clients = Result<RecordList>::failure(QStringLiteral("The file kept changing while it was read."));
            break;
        }
        before = fileStamp(path);
        clients = readRecordListFile(path, kClients, &size);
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
    setClients(std::make_shared<RecordList>(std::move(*clients)));
    m_lastArchiveSize = size;
    // The file as read: until something changes, a save leaves it alone.
    // (Only when nothing touched it while it was read.)
    if (before && fileStamp(path) == before)
        rememberDatabaseFile(path, recordChangeCount(), before);
    return true;
}

void SelvanoAppDelegate::loadDataFromDisk()
{
    SettingsStore& s = *m_s.settings;
    m_folderMissingAtLoad = false;
    if (!s.get(settingkeys::clientSetupDone)) {
        doTheMigration();
        return;
    }
    const QString path = pathForDataFile(&m_folderMissingAtLoad);
    if (!m_folderMissingAtLoad)
        readDatabaseFile(path);
    const qint64 count = s.get(settingkeys::backupAlertCount);
    if (count == 5 || count == 12)
        m_s.scheduler->performAfterDelay(0.9, [this] { backupAlert(); });
    m_s.scheduler->performAfterDelay(0.1, [this] { setSelection(); });
}

void SelvanoAppDelegate::doTheMigration()
{
    SettingsStore& s = *m_s.settings;
    QString folder;
    if (s.get(settingkeys::useCustomLocation)) {
        folder = s.get(settingkeys::customLocationPath);
    } else {
        folder = m_s.paths->supportFolder();
        QDir().mkpath(folder);
    }
    s.set(settingkeys::defaultDataFolder, folder);
    const QString path = (folder.endsWith(QLatin1Char('/')) ? folder : folder + QStringLiteral("/")) + kDatabaseFileName;
    if (QFileInfo::exists(path)) {
        if (m_s.log)
            m_s.log->line(QStringLiteral("looks like prefs reste > use old data"));
        readDatabaseFile(path);
    } else {
        if (m_s.log)
            m_s.log->line(QStringLiteral("probably new setup > create client"));
        addNewCompanyClient();
    }
    m_s.scheduler->performAfterDelay(0.3, [this] { setDelayedSelectionIndex(); });
}

void SelvanoAppDelegate::setDelayedSelectionIndex()
{
    const qsizetype years = m_ctl.yearController->arrangedCount();
    if (years > 0)
        m_ctl.yearController->setSelectionIndex(years - 1);
    else
        m_ctl.yearController->setSelectionIndexes({});
    m_s.settings->set(settingkeys::clientSetupDone, true);
    if (!m_databaseUnreadable)
        m_s.settings->set(settingkeys::saveAllowed, true);
    saveDataToDisk();
}

void SelvanoAppDelegate::setSelection()
{
    restoreSelection(m_ctl.clientController, settingkeys::clientSelection);
    restoreSelection(m_ctl.yearController, settingkeys::yearSelection);
    restoreSelection(m_ctl.listController, settingkeys::tabSelection);
    restoreSelection(m_ctl.cashBookController, settingkeys::cashBookSelection);
    restoreSelection(m_ctl.cashBookItemsController, settingkeys::cashBookLineSelection);
    // An unreadable database gets no stand-in client: nothing must look like the user's data.
    if (m_ctl.clientController->arrangedCount() == 0 && !m_databaseUnreadable) {
        if (m_s.log)
            m_s.log->line(QStringLiteral("no client, creating one"));
        addNewCompanyClient();
    }
}

void SelvanoAppDelegate::backupAlert()
{
    alert(int(Alert::Style::Critical), loc(QStringLiteral("Just A Friendly Reminder")),
          loc(QStringLiteral("Please don't forget to make periodic backups and to enable the Time Machine.")), {QStringLiteral("OK")});
}

void SelvanoAppDelegate::save()
{
    saveDataToDisk();
    repeatSavingOffReason(QStringLiteral("Not saved!"));
}

// ---- application callbacks ---------------------------------------------------------

void SelvanoAppDelegate::restart()
{
    // Several-users mode is not offered, so no other user can be chosen: save and relaunch.
    m_s.settings->set(settingkeys::windowAllowed, false);
    storeFourSelections();
    waitForSave(); // a save that runs ends first; then what changed since is saved
    saveDataToDisk();
    waitForSave();
    if (m_lifecycle) {
        m_lifecycle->relaunch();
        m_lifecycle->terminate();
    }
}

void SelvanoAppDelegate::applicationDidBecomeActive()
{
    if (m_windows && !m_windows->isMainWindowVisible() && m_s.settings->get(settingkeys::windowAllowed))
        m_windows->showMainWindow();
}

void SelvanoAppDelegate::applicationShouldHandleReopen()
{
    if (m_windows)
        m_windows->showMainWindow();
}

void SelvanoAppDelegate::applicationWillTerminate()
{
    if (m_autosaveTimer)
        m_autosaveTimer->stop();
    m_s.settings->set(settingkeys::windowAllowed, false);
    storeFourSelections();
    waitForSave(); // a save that runs ends first; then what changed since is saved
    saveDataToDisk();
    waitForSave();
    m_s.settings->synchronize();
    repeatSavingOffReason(QStringLiteral("Quitting without saving!"));
}

void SelvanoAppDelegate::applicationDidUpdate()
{
    if (!m_windows)
        return;
    SettingsStore& s = *m_s.settings;
    if (!s.get(settingkeys::firstStepsDone)) {
        switch (s.get(settingkeys::firstStepsImage)) {
        case 2: m_windows->setFirstStepsImage(QStringLiteral("ja2")); break;
        case 3: m_windows->setFirstStepsImage(QStringLiteral("ja3")); break;
        case 4: m_windows->setFirstStepsImage(QStringLiteral("ja4")); break;
        case 5: m_windows->setFirstStepsImage(QString()); break;
        default: m_windows->setFirstStepsImage(QStringLiteral("ja1")); break;
        }
    }
    // Red below zero, green otherwise, by the number's sign (-0.50 is red).
    m_windows->setMainSumColor(m_windows->mainSumValue() < 0 ? colors::red() : colors::green());
}

} // namespace selvano
