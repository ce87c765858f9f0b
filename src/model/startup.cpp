/*
 * Takes the program from launch to a shown window with data loaded and rows selected. awakeFromNib
 * runs the steps in order: disclaimer, window, load, selections, backup, then the one-time
 * defaults. The load has two routes: an already set-up installation reads its data folder,
 * otherwise doTheMigration adopts an existing database or adds a client. Each route leaves its
 * final selection to a delayed call, which runs after awakeFromNib has moved on. Flags in the
 * settings decide which steps still have to run.
 */
#include "model/startup.h"
#include "model/recordviews.h"

#include "model/archive.h"
#include "model/clientlist.h"
#include "model/databasefile.h"
#include "model/delegatealerts.h"
#include "model/savedselections.h"
#include "platform/alerts.h"
#include "platform/fileio.h"
#include "platform/log.h"
#include "platform/mainloop.h"
#include "platform/paths.h"
#include "platform/plist.h"
#include "platform/settingkeys.h"
#include "platform/settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace selvano {

namespace {
using delegatealerts::alert;
using delegatealerts::loc;
} // namespace

// Resets these settings to fixed values once. Without the check a later call would overwrite what
// the user has chosen since; the flag is written last, after all the values.
void upgradeOlderSettings(SettingsStore& s)
{
    if (s.get(settingkeys::updatedTo4))
        return;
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

StartUp::StartUp(const Services& services, const SharedControllers& controllers, ClientList& clients, DatabaseFile& file)
    : m_s(services), m_ctl(controllers), m_clients(clients), m_file(file)
{
}

StartUp::~StartUp()
{
    // The registered callback uses this object, so it must be gone before the object is.
    if (m_s.notifications)
        m_s.notifications->removeObserver(this);
}

bool StartUp::awakeFromNib()
{
    SettingsStore& s = *m_s.settings;
    s.set(settingkeys::windowAllowed, false);
    if (m_windows)
        m_windows->hideMainWindow();
    // Registered with this object as the key, by which the destructor removes it.
    if (m_s.notifications)
        m_s.notifications->addObserver(QStringLiteral("SAVEDATANF"), this, [this] { m_file.saveDataToDisk(); });

    if (!s.get(settingkeys::veryFirstAlertDone)) {
        const int answer = alert(m_s, Alert::Style::Warning, loc(m_s, QStringLiteral("Sorry, But The Following Must Be Said")),
                                 loc(m_s, QStringLiteral("DisclaimerMessage")),
                                 {loc(m_s, QStringLiteral("Yes, I make my own mistakes")),
                                  loc(m_s, QStringLiteral("No, it's always someone else's fault"))},
                                 kNoCancelButton); // refusing quits: Escape decides nothing
        // A refusal stores nothing, so the question returns at the next start. Leaving here also
        // keeps autosaving and the load from starting.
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

    m_file.startAutosaving();

    loadDataFromDisk();
    // Permission to save is granted only after a load that found its folder and a readable
    // database; otherwise the setting keeps its stored value.
    if (!m_file.dataFolderMissingAtLoad() && !m_file.databaseUnreadable())
        s.set(settingkeys::saveAllowed, true);
    // A first pass without the client. On the regular route setSelection restores the client 0.1 s
    // later and then repeats these four, as years and cash books depend on the client.
    restoreFourSelections(s, m_ctl);

    if (s.get(settingkeys::makeBackup)) {
        const QString backupPath = s.get(settingkeys::backupPath);
        // An empty path, a missing folder and a path that names a plain file all lead to the
        // warning.
        if (!backupPath.isEmpty() && QFileInfo(backupPath).isDir()) {
            if (m_backupRunner)
                m_backupRunner();
        } else {
            if (m_s.log)
                m_s.log->line(QStringLiteral("backup folder missing: ") + backupPath);
            alert(m_s, Alert::Style::Warning, loc(m_s, QStringLiteral("ERROR!")),
                  loc(m_s, QStringLiteral("THE BACKUP PATH IS NOT ACCESSIBLE/WRITABLE! PLEASE EXPORT THE DATABASE BY HAND TO BE SAFE AND CHECK YOUR SETTINGS!")),
                  {QStringLiteral("OK")});
        }
    }
    // Comes after the backup check, so the backup folder set up here first counts for that check
    // at the next start.
    if (!s.get(settingkeys::fifthStartEver))
        firstStart();
    if (!s.get(settingkeys::firstPrefsLoaded)) {
        // The order matters: a value from the label file would be overwritten by the two settings
        // below if it had the same key. The starter chart needs a client, which a first set-up has
        // obtained during the load above.
        loadLocs();
        loadFirstChart();
        s.set(settingkeys::tabSortOrder, 0);
        s.set(settingkeys::printUnshortened, true);
        // Set whether or not the two files could be loaded, so this block runs once.
        s.set(settingkeys::firstPrefsLoaded, true);
    }
    return true;
}

void StartUp::showDisclaimerAccepted()
{
    // Install the chart editor's starter file; an existing one stays, a failure is not reported.
    const QString folder = m_s.paths->applicationSupportFolder(QStringLiteral("Planmacher"));
    QDir().mkpath(folder);
    const QString target = QDir(folder).filePath(QStringLiteral("Planmacher.mdb"));
    const QString source = m_s.paths->resourcePath(QStringLiteral("Planmacher.mdb"));
    // Without the resource there is nothing to copy, and acceptance is still recorded below.
    if (!QFile::exists(target) && !source.isEmpty())
        QFile::copy(source, target);
    m_s.settings->set(settingkeys::veryFirstAlertDone, true);
}

void StartUp::firstStart()
{
    SettingsStore& s = *m_s.settings;
    // The list holds pointers, so one loop can set every flag through its own key object.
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
    // Both folders are created before their paths are stored, since the backup check in
    // awakeFromNib accepts only an existing folder.
    QDir().mkpath(docs);
    QDir().mkpath(backup);
    s.set(settingkeys::backupPath, backup);
    s.set(settingkeys::attachmentsPath, docs);
    s.set(settingkeys::fifthStartEver, true);
}

void StartUp::loadLocs()
{
    const QString path = m_s.paths->resourcePath(QStringLiteral("defaultPrefsEnglish.plist"));
    auto texts = readPlistFile(path);
    if (!texts) {
        if (m_s.log)
            m_s.log->line(QStringLiteral("label texts not loaded: ") + texts.error());
        return;
    }
    // The keys of the file are used as settings keys unchanged, so an entry writes straight to the
    // setting of that name.
    for (const auto& [k, v] : texts->toDict())
        m_s.settings->setValue(k, v);
    m_s.settings->synchronize();
}

void StartUp::loadFirstChart()
{
    RecordPtr client = m_clients.currentClient();
    // The chart is stored in the client's record, so without a client there is no place for it.
    if (!client)
        return;
    // A chart the user already has is never replaced (settings lost while the database remained).
    if (!client->records(ClientKeys::accounts()).isEmpty())
        return;
    const QString path = m_s.paths->resourcePath(QStringLiteral("EU_Chart.kmdb"));
    auto bytes = readWholeFile(path);
    // A file that cannot be read ends this quietly; one that is read but cannot be unpacked is
    // logged.
    if (!bytes)
        return;
    auto accounts = unarchiveRecordList(*bytes, QStringLiteral("accounts"));
    if (!accounts) {
        if (m_s.log)
            m_s.log->line(QStringLiteral("first chart not loaded: ") + accounts.error());
        return;
    }
    client->setList(ClientKeys::accounts(), std::make_shared<RecordList>(*accounts));
    // The list was put into the record directly, past the controller, which therefore has to be
    // told to take up the new accounts.
    m_ctl.accountController->contentDidChange();
}

// ---- the load -------------------------------------------------------------------------

void StartUp::loadDataFromDisk()
{
    SettingsStore& s = *m_s.settings;
    // The first set-up chooses its own selection and must not get the delayed restore below as
    // well.
    if (!s.get(settingkeys::clientSetupDone)) {
        doTheMigration();
        return;
    }
    m_file.readDataFolder();
    const qint64 count = s.get(settingkeys::backupAlertCount);
    // An exact match, so the reminder comes at 5 and at 12 but not at 6 to 11. The count is only
    // read here.
    if (count == 5 || count == 12)
        m_s.scheduler->performAfterDelay(0.9, [this] { backupAlert(); });
    // Due well before the reminder at 0.9 s. Both delayed calls use this object, so it must still
    // exist when they run.
    m_s.scheduler->performAfterDelay(0.1, [this] { setSelection(); });
}

void StartUp::doTheMigration()
{
    SettingsStore& s = *m_s.settings;
    QString folder;
    // A custom folder is taken as it is; only the standard one is created if missing.
    if (s.get(settingkeys::useCustomLocation)) {
        folder = s.get(settingkeys::customLocationPath);
    } else {
        folder = m_s.paths->supportFolder();
        QDir().mkpath(folder);
    }
    s.set(settingkeys::defaultDataFolder, folder);
    // Adds the slash only if it is lacking, so "/data" and "/data/" give the same file path.
    const QString path = (folder.endsWith(QLatin1Char('/')) ? folder : folder + QStringLiteral("/")) +
                         QString::fromLatin1(kDatabaseFileName);
    // A database can be there although the settings say that no set-up took place. It is then
    // read, and no new client is added beside it.
    if (QFileInfo::exists(path)) {
        if (m_s.log)
            m_s.log->line(QStringLiteral("looks like prefs reste > use old data"));
        m_file.readDatabaseFile(path);
    } else {
        if (m_s.log)
            m_s.log->line(QStringLiteral("probably new setup > create client"));
        m_clients.addNewCompanyClient();
    }
    m_s.scheduler->performAfterDelay(0.3, [this] { setDelayedSelectionIndex(); });
}

void StartUp::setDelayedSelectionIndex()
{
    const qsizetype years = m_ctl.yearController->arrangedCount();
    // Picks the last year arranged: with three years, index 2. Without any year the selection is
    // emptied on purpose.
    if (years > 0)
        m_ctl.yearController->setSelectionIndex(years - 1);
    else
        m_ctl.yearController->setSelectionIndexes({});
    // Marked only in this delayed step, so a program that ends earlier goes through doTheMigration
    // again at its next start.
    m_s.settings->set(settingkeys::clientSetupDone, true);
    // Must come before the save that follows, so that the permission is already in the settings.
    if (!m_file.databaseUnreadable())
        m_s.settings->set(settingkeys::saveAllowed, true);
    m_file.saveDataToDisk();
}

void StartUp::setSelection()
{
    SettingsStore& s = *m_s.settings;
    // The client comes first: years and cash books are lists of the selected client, and their
    // stored indexes are meant for those lists.
    restoreSelection(s, m_ctl.clientController, settingkeys::clientSelection);
    restoreFourSelections(s, m_ctl);
    // An unreadable database gets no stand-in client: nothing must look like the user's data.
    if (m_ctl.clientController->arrangedCount() == 0 && !m_file.databaseUnreadable()) {
        if (m_s.log)
            m_s.log->line(QStringLiteral("no client, creating one"));
        m_clients.addNewCompanyClient();
    }
}

void StartUp::backupAlert()
{
    // With a single button there is nothing to decide, so the answer is dropped.
    alert(m_s, Alert::Style::Critical, loc(m_s, QStringLiteral("Just A Friendly Reminder")),
          loc(m_s, QStringLiteral("Please don't forget to make periodic backups and to enable the Time Machine.")),
          {QStringLiteral("OK")});
}

} // namespace selvano
