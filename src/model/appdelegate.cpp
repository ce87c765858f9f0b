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
#include "platform/settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace selvano {

namespace {
const QString kDatabaseFileName = QStringLiteral("brevalo.kxdb4");
const QString kClients = QStringLiteral("clients");

// The five remembered selections, in the order they are restored.
const char* const kSelectionKeys[] = {"clientControllerSelectionIndex", "yearControllerSelectionIndex",
                                      "listControllerSelectionIndex", "cashBookControllerSelectionIndex",
                                      "cashBookItemsControllerSelectionIndex"};

QString key(const char* k)
{
    return QString::fromLatin1(k);
}

// Client key -> settings key of the current-client mirror, in the order written.
const std::pair<const char*, const char*> kMirror[] = {
    {"company", "prefsCompany"},
    {"taxNumber", "prefsTaxID"},
    {"elsterNumber", "prefsELSTERID"},
    {"taxationKind", "prefsUseTaxesGlobal"},
    {"datevConsultantNumber", "datevConsultantNumber"},
    {"datevClientNumber", "datevClientNumber"},
    {"currency", "prefsCurrency"},
};
} // namespace

void writeInterfaceFirstStartSettings(SettingsStore& s)
{
    if (s.boolValue(key("firstStartEver")))
        return;
    s.setInteger(key("prefsCurrency"), 0);
    s.setInteger(key("prefsUseTaxesGlobal"), 1);
    s.setInteger(key("prefs1Rate"), 20);
    s.setInteger(key("prefs2Rate"), 10);
    s.setInteger(key("prefs3Rate"), 5);
    s.setString(key("prefs1RateTitle"), QStringLiteral("Standard VAT"));
    s.setString(key("prefs2RateTitle"), QStringLiteral("Reduced VAT"));
    s.setString(key("prefs3RateTitle"), QStringLiteral("Third VAT"));
    s.setBool(key("firstStartEver"), true);
}

QString databaseFolder(const SettingsStore& s, const Paths& paths)
{
    if (s.boolValue(key("useCustomLocation")))
        return s.stringValue(key("customLocationPath")); // exactly as stored
    return paths.supportFolder();
}

SelvanoAppDelegate::SelvanoAppDelegate(const Services& services, const SharedControllers& controllers, QObject* parent)
    : QObject(parent), m_s(services), m_ctl(controllers)
{
    returnFreeMemory(); // from now on large blocks come straight from the system
    SettingsStore& s = *m_s.settings;
    // One-time upgrade of the settings of older versions (and of a fresh installation).
    if (!s.boolValue(key("updateTo4.0"))) {
        s.setBool(key("prefsAlwaysShowWelcomeSheet"), false);
        s.setBool(key("prefsAlwaysShowItemHelpDawer"), false);
        s.setBool(key("prefsAlwaysShowYearHelpDawer"), false);
        s.setBool(key("prefsAlwaysShowTabHelpDawer"), false);
        s.setBool(key("prefsAlwaysShowVoranmeldungHelpDawer"), false);
        s.setBool(key("prefsAlwaysShowReportsHelp"), true);
        s.setInteger(key("selectedReportsIndex"), 0);
        s.setInteger(key("prefsSelectedExportJournal"), 5);
        s.setInteger(key("prefsSelectedExportTab"), 5);
        s.setBool(key("prefsExportPrintWithList"), true);
        s.setBool(key("prefsPrintCustomReportsWithItems"), true);
        s.setString(key("prefsDefaultDATEVAccount"), QStringLiteral("1000"));
        s.setBool(key("updateTo4.0"), true);
    }
    m_currentAccountID = QString();
    m_writer = std::make_unique<DatabaseWriter>(false);
    setClients(nullptr);
    s.setBool(key("isSaveAllowed"), false);
    s.setBool(key("allowWindow"), false);
    s.setBool(key("isSelProAction"), false);
    s.setString(key("importFilePath"), QString());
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
    s.setBool(key("allowWindow"), false);
    if (m_windows)
        m_windows->hideMainWindow();
    if (m_s.notifications)
        m_s.notifications->addObserver(QStringLiteral("SAVEDATANF"), this, [this] { saveDataToDisk(); });

    if (!s.boolValue(key("veryFirstAlertDone"))) {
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
    } else if (!s.boolValue(key("isWelcomeerShown"))) {
        // After the start's own windows (the welcome sheet at 0.4 s, the backup reminder at
        // 0.9 s): the panel never stands over an alert, and waits while one is open.
        m_s.scheduler->performAfterDelay(kSubscribePanelDelay, [this] {
            if (m_windows)
                m_windows->showSubscribePanel();
        });
    }
    if (s.boolValue(key("firstStepsDone")) && m_windows)
        m_windows->setFirstStepsImage(QString());
    if (m_windows)
        m_windows->showMainWindow();

    m_autosaveTimer = m_s.scheduler->startRepeating(30.0, [this] { autoSave(); });

    loadDataFromDisk();
    if (!m_folderMissingAtLoad && !m_databaseUnreadable)
        s.setBool(key("isSaveAllowed"), true);
    restoreFourSelections();

    if (s.boolValue(key("prefsMakeBackup"))) {
        const QString backupPath = s.stringValue(key("prefsBackupPath"));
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
    if (!s.boolValue(key("5StartEver")))
        firstStart();
    if (!s.boolValue(key("firstPrefsLoaded"))) {
        loadLocs();
        loadFirstChart();
        s.setInteger(key("prefsTabSortOrder"), 0);
        s.setBool(key("prefsPrintUnshortened"), true);
        s.setBool(key("firstPrefsLoaded"), true);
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
    m_s.settings->setBool(key("veryFirstAlertDone"), true);
}

void SelvanoAppDelegate::firstStart()
{
    SettingsStore& s = *m_s.settings;
    for (const char* k : {"prefsAlwaysShowItemHelpDawer", "prefsAlwaysShowYearHelpDawer", "prefsAlwaysShowTabHelpDawer",
                          "prefsAlwaysShowVoranmeldungHelpDawer", "prefsAlwaysShowJournalHelpDawer", "prefsAlwaysShowPrefsHelpDawer"})
        s.setBool(key(k), true);
    s.setInteger(key("prefsSelectedExportJournal"), 2);
    s.setInteger(key("prefsSelectedExportTab"), 2);
    s.setBool(key("prefsExportPrintWithList"), true);
    s.setInteger(key("prefsTabSortOrder"), 0);
    s.setBool(key("prefsPrintUnshortened"), true);
    const QString docs = m_s.paths->mapPlatformPath(QStringLiteral("~/Library/Application Support/brevalo/Documents/"));
    const QString backup = m_s.paths->mapPlatformPath(QStringLiteral("~/Documents/Selvano/Backup/"));
    QDir().mkpath(docs);
    QDir().mkpath(backup);
    s.setString(key("prefsBackupPath"), backup);
    s.setString(key("prefsDocPath"), docs);
    s.setBool(key("5StartEver"), true);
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
    for (const auto& [clientKey, settingsKey] : kMirror) {
        const Value v = client ? client->value(key(clientKey)) : Value();
        m_s.settings->setValue(key(settingsKey), v); // an absent value removes the setting
    }
    m_s.settings->synchronize();
}

// ---- the database file -------------------------------------------------------------

QString SelvanoAppDelegate::pathForDataFile(bool* folderMissing)
{
    SettingsStore& s = *m_s.settings;
    // A folder of the user's own is used exactly as stored and never created.
    const QString folder = databaseFolder(s, *m_s.paths);
    if (!s.boolValue(key("useCustomLocation")))
        QDir().mkpath(folder);
    s.setString(key("defaultDataFolder"), folder);
    const QString path = QDir(folder).filePath(kDatabaseFileName);
    const bool missing = folder.isEmpty() || !QFileInfo(folder).isDir();
    if (missing) {
        s.setBool(key("isSaveAllowed"), false);
        if (m_s.log)
            m_s.log->line(QStringLiteral("data folder missing: ") + folder);
        const QString message = loc(QStringLiteral("THE DATABASE PATH IS NOT ACCESSIBLE/WRITABLE! PLEASE EXPORT THE DATABASE BY HAND TO BE SAFE AND CHECK YOUR SETTINGS!"));
        savingSwitchedOff(loc(QStringLiteral("the data folder cannot be used")), message);
        alert(int(Alert::Style::Critical), loc(QStringLiteral("CRITICAL ERROR!")), message, {QStringLiteral("OK")});
    }
    if (folderMissing)
        *folderMissing = missing;
    s.setString(key("defaultDataPath"), path);
    return path;
}

void SelvanoAppDelegate::storeSelection(ArrayController* controller, const QString& k)
{
    m_s.settings->setInteger(k, qint64(controller->selectionIndex()));
}

void SelvanoAppDelegate::restoreSelection(ArrayController* controller, const QString& k)
{
    const qint64 index = m_s.settings->integerValue(k);
    if (index < 0 || quint64(index) == quint64(kNotFound))
        controller->setSelectionIndexes({});
    else
        controller->setSelectionIndex(qsizetype(index));
}

void SelvanoAppDelegate::storeFourSelections()
{
    storeSelection(m_ctl.yearController, key(kSelectionKeys[1]));
    storeSelection(m_ctl.listController, key(kSelectionKeys[2]));
    storeSelection(m_ctl.cashBookController, key(kSelectionKeys[3]));
    storeSelection(m_ctl.cashBookItemsController, key(kSelectionKeys[4]));
}

void SelvanoAppDelegate::restoreFourSelections()
{
    restoreSelection(m_ctl.yearController, key(kSelectionKeys[1]));
    restoreSelection(m_ctl.listController, key(kSelectionKeys[2]));
    restoreSelection(m_ctl.cashBookController, key(kSelectionKeys[3]));
    restoreSelection(m_ctl.cashBookItemsController, key(kSelectionKeys[4]));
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
    s.setInteger(key("backupAlertInt"), qint32(s.integerValue(key("backupAlertInt")) + 1));
    // A database that could not be read is never replaced in this run.
    if (!s.boolValue(key("isSaveAllowed")) || m_databaseUnreadable)
        return;
    storeSelection(m_ctl.clientController, key(kSelectionKeys[0]));
    storeFourSelections();
    const QString path = pathForDataFile();
    if (!s.boolValue(key("isSaveAllowed")))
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
    if (!heldBack.isEmpty() && m_s.settings->boolValue(key("isSaveAllowed")) && !m_databaseUnreadable)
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
    m_s.settings->setBool(key("isSaveAllowed"), false);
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
        m_s.settings->setBool(key("isSaveAllowed"), true);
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
    if (m_readAhead.valid() || !s.boolValue(key("isClientSetupDone")))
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
    if (!s.boolValue(key("isClientSetupDone"))) {
        doTheMigration();
        return;
    }
    const QString path = pathForDataFile(&m_folderMissingAtLoad);
    if (!m_folderMissingAtLoad)
        readDatabaseFile(path);
    const qint64 count = s.integerValue(key("backupAlertInt"));
    if (count == 5 || count == 12)
        m_s.scheduler->performAfterDelay(0.9, [this] { backupAlert(); });
    m_s.scheduler->performAfterDelay(0.1, [this] { setSelection(); });
}

void SelvanoAppDelegate::doTheMigration()
{
    SettingsStore& s = *m_s.settings;
    QString folder;
    if (s.boolValue(key("useCustomLocation"))) {
        folder = s.stringValue(key("customLocationPath"));
    } else {
        folder = m_s.paths->supportFolder();
        QDir().mkpath(folder);
    }
    s.setString(key("defaultDataFolder"), folder);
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
    m_s.settings->setBool(key("isClientSetupDone"), true);
    if (!m_databaseUnreadable)
        m_s.settings->setBool(key("isSaveAllowed"), true);
    saveDataToDisk();
}

void SelvanoAppDelegate::setSelection()
{
    restoreSelection(m_ctl.clientController, key(kSelectionKeys[0]));
    restoreSelection(m_ctl.yearController, key(kSelectionKeys[1]));
    restoreSelection(m_ctl.listController, key(kSelectionKeys[2]));
    restoreSelection(m_ctl.cashBookController, key(kSelectionKeys[3]));
    restoreSelection(m_ctl.cashBookItemsController, key(kSelectionKeys[4]));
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
    m_s.settings->setBool(key("allowWindow"), false);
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
    if (m_windows && !m_windows->isMainWindowVisible() && m_s.settings->boolValue(key("allowWindow")))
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
    m_s.settings->setBool(key("allowWindow"), false);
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
    if (!s.boolValue(key("firstStepsDone"))) {
        switch (s.integerValue(key("jaImage"))) {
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
