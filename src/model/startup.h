#pragma once
// The program's start-up in its fixed order: the disclaimer (or the newsletter
// panel), the main window, the autosave, the load of the database (or the first
// set-up's migration), the selections of the last run, the backup, the first
// start's settings, label texts and chart of accounts.
#include "model/appwindows.h"
#include "model/sharedcontrollers.h"
#include "platform/services.h"

#include <functional>

namespace selvano {

class ClientList;
class DatabaseFile;
class SettingsStore;

// The one-time upgrade of the settings of older versions (and of a fresh installation),
// when the delegate is made.
void upgradeOlderSettings(SettingsStore& settings);

class StartUp {
public:
    StartUp(const Services& services, const SharedControllers& controllers, ClientList& clients, DatabaseFile& file);
    ~StartUp();

    void setWindows(AppWindows* windows) { m_windows = windows; }
    void setLifecycle(AppLifecycle* lifecycle) { m_lifecycle = lifecycle; }
    // The zip backup of the data folder, run on a background thread when backups are on.
    void setBackupRunner(std::function<void()> runner) { m_backupRunner = std::move(runner); }

    // The start-up in its fixed order; false when the user refused the disclaimer (the program ends).
    bool awakeFromNib();
    // When the newsletter panel asked for at the start comes: after the backup reminder.
    static constexpr double kSubscribePanelDelay = 1.0;

    // The load: the database file of a set-up database (then the backup reminder on the
    // 5th and 12th save, and the selections), else the first set-up's migration.
    void loadDataFromDisk();
    // The first set-up: the database file left by settings that were reset, else a new client.
    void doTheMigration();
    // The first set-up's end: the last year selected, saving allowed, and a save.
    void setDelayedSelectionIndex();
    // The selections of the last run; a client "New Company" when there is none (and the file was read).
    void setSelection();

    // The first start's settings and folders.
    void firstStart();
    // The label texts of the first start ("defaultPrefsEnglish.plist") into the settings.
    void loadLocs();
    // The shipped chart of accounts for the current client, unless it has one.
    void loadFirstChart();
    void backupAlert();

private:
    void showDisclaimerAccepted();

    Services m_s;
    SharedControllers m_ctl;
    ClientList& m_clients;
    DatabaseFile& m_file;
    AppWindows* m_windows = nullptr;
    AppLifecycle* m_lifecycle = nullptr;
    std::function<void()> m_backupRunner;
};

} // namespace selvano
