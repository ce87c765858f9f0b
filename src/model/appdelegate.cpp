/*
 * Creates the client list, database file, start-up and hand-over features and steers them through
 * activation, restart and quit. Each feature is built on the ones before it where it needs them,
 * and the windows and the program's lifecycle are handed in afterwards, so both may be null.
 * Restart and quit share one path that stores the selections and then saves. The windowAllowed
 * setting links the callbacks: that path clears it, activation reads it, and a cancelled quit sets
 * it again.
 */
#include "model/appdelegate.h"

#include "model/delegatealerts.h"
#include "model/savedselections.h"
#include "platform/log.h"
#include "platform/memory.h"
#include "platform/settingkeys.h"
#include "platform/settings.h"

namespace selvano {

void writeInterfaceFirstStartSettings(SettingsStore& s)
{
    // A later start leaves here, so rates and titles the user has changed since are not
    // overwritten.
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
    // Set last, so the mark stands only once all the defaults above are written.
    s.set(settingkeys::firstStartEver, true);
}

SelvanoAppDelegate::SelvanoAppDelegate(const Services& services, const SharedControllers& controllers, QObject* parent)
    : QObject(parent), m_s(services), m_ctl(controllers)
{
    returnFreeMemory(); // from now on large blocks come straight from the system
    SettingsStore& s = *m_s.settings;
    // Comes before the features are made, so that they find the settings in their upgraded form.
    upgradeOlderSettings(s);
    // The client list starts empty; its mirror in the settings follows the client selection.
    m_clientList = std::make_unique<ClientList>(m_s, m_ctl.clientController);
    // The order of construction is fixed: the database file takes a reference to the client list,
    // and the start-up takes references to both.
    m_databaseFile = std::make_unique<DatabaseFile>(m_s, m_ctl, *m_clientList);
    m_startUp = std::make_unique<StartUp>(m_s, m_ctl, *m_clientList, *m_databaseFile);
    // Settings outlast a run, so these flags are put back here; otherwise a value left by the
    // previous run would count in this one.
    s.set(settingkeys::saveAllowed, false);
    s.set(settingkeys::windowAllowed, false);
    s.set(settingkeys::handOverPending, false);
    s.set(settingkeys::importFilePath, QString());
    m_handOverFiles = std::make_unique<HandOverFiles>(m_s); // hand-over files
}

// Members are destroyed in reverse order of declaration, so the start-up and the database file go
// before the client list they refer to. Keep that order in the class.
SelvanoAppDelegate::~SelvanoAppDelegate() = default;

// The pointer is not owned and is passed on to three features; the hand-over files get none. Call
// it again with null before the windows are destroyed.
void SelvanoAppDelegate::setWindows(AppWindows* windows)
{
    m_windows = windows;
    m_clientList->setWindows(windows);
    m_databaseFile->setWindows(windows);
    m_startUp->setWindows(windows);
}

void SelvanoAppDelegate::setLifecycle(AppLifecycle* lifecycle)
{
    m_lifecycle = lifecycle;
    m_startUp->setLifecycle(lifecycle);
}

// ---- application callbacks ---------------------------------------------------------

void SelvanoAppDelegate::storeSelectionsAndSave()
{
    // Cleared first, so that an activation during the save does not bring the main window back.
    m_s.settings->set(settingkeys::windowAllowed, false);
    storeFourSelections(*m_s.settings, m_ctl);
    m_databaseFile->waitForSave(); // a save that runs ends first; then what changed since is saved
    // The save may run in the background, so the second wait makes its outcome known before the
    // caller asks whether it failed.
    m_databaseFile->saveDataToDisk();
    m_databaseFile->waitForSave();
}

void SelvanoAppDelegate::restart()
{
    // Several-users mode is not offered, so no other user can be chosen: save and relaunch.
    storeSelectionsAndSave();
    // The relaunch is requested first, because terminate ends this process. Without a lifecycle
    // the call only saves.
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

bool SelvanoAppDelegate::applicationWillTerminate(bool mayAsk)
{
    DatabaseFile& file = *m_databaseFile;
    // Autosaving stops before the loop, so that no timed save starts between the attempts or while
    // the question is open.
    file.stopAutosaving();
    file.setQuitting(true);
    // Each pass stores and saves anew. The loop ends on success, on a quit that may not ask, or on
    // the user's choice to cancel or to quit without saving.
    for (;;) {
        storeSelectionsAndSave();
        if (!file.unsavedAfterFailedSave())
            break;
        if (m_s.log)
            m_s.log->line(QStringLiteral("the save at quit failed: ") + file.lastSaveFailure());
        if (!mayAsk) {
            if (m_s.log)
                m_s.log->line(QStringLiteral("quitting without saving the last changes"));
            break;
        }
        const auto loc = [this](const char* key) { return delegatealerts::loc(m_s, QString::fromUtf8(key)); };
        const int answer = delegatealerts::alert(
            m_s, Alert::Style::Critical, loc("Your changes could not be saved."),
            loc("If you quit now, the changes since the last successful save are lost.") + QStringLiteral("\n\n") +
                file.lastSaveFailure(),
            {loc("Cancel"), loc("Try Again"), loc("Quit Without Saving")}, 0);
        // The answers follow the order of the buttons: the first, Cancel, is kAlertDefault and the
        // third, Quit Without Saving, is kAlertOther. Any other answer is Try Again and falls
        // through to the next pass.
        if (answer == kAlertDefault) {
            // The program goes on with the changes in memory.
            file.setQuitting(false);
            file.startAutosaving();
            // Every attempt to save cleared this flag; without setting it again, activation would
            // no longer show a hidden main window.
            m_s.settings->set(settingkeys::windowAllowed, true);
            if (m_s.log)
                m_s.log->line(QStringLiteral("quit cancelled: the changes could not be saved"));
            return false;
        }
        if (answer == kAlertOther) {
            if (m_s.log)
                m_s.log->line(QStringLiteral("quitting without saving the last changes"));
            break;
        }
    }
    // Reached by each way out that ends the program, saved or not, so the stored selections are
    // written out even when the database was not.
    m_s.settings->synchronize();
    file.repeatSavingOffReason(QStringLiteral("Quitting without saving!"));
    return true;
}

void SelvanoAppDelegate::applicationDidUpdate()
{
    if (!m_windows)
        return;
    SettingsStore& s = *m_s.settings;
    if (!s.get(settingkeys::firstStepsDone)) {
        // While the first steps are not done, 2 to 4 pick their own picture and 5 shows none. Any
        // other number falls back to the first picture: 0 and 9 both give "ja1".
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
