#pragma once
// The application delegate: owns the client list for the whole run and the
// features of the program's own roads, and answers the desktop's calls (activation,
// reopen, quit, restart, after every event). Its features, each reachable here:
// the start-up in its fixed order (startUp(), model/startup.h), the database file
// with its saves and the autosave (databaseFile(), model/databasefile.h), the
// clients and the current client (clientList(), model/clientlist.h) and the files
// the desktop hands over (handOverFiles(), model/handoverfiles.h). Windows are
// reached through AppWindows, so the delegate runs headless in tests.
#include "model/appwindows.h"
#include "model/clientlist.h"
#include "model/databasefile.h"
#include "model/handoverfiles.h" // hand-over files
#include "model/record.h"
#include "model/sharedcontrollers.h"
#include "model/startup.h"
#include "platform/fileio.h"
#include "platform/mainloop.h"
#include "platform/result.h"
#include "platform/services.h"
#include "platform/settingkey.h"

#include <QColor>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace selvano {

class DatabaseLock;
class SettingsStore;

namespace colors {
// Expenses and negative sums, incomes and non-negative sums.
inline QColor red() { return QColor::fromRgbF(0.616f, 0.141f, 0.114f, 1.0f); }
inline QColor green() { return QColor::fromRgbF(0.172f, 0.506f, 0.094f, 1.0f); }
} // namespace colors

// The settings the interface controller writes on its first start: the three VAT
// rates with their titles, currency 0 and taxation kind 1. Runs once (`firstStartEver`).
void writeInterfaceFirstStartSettings(SettingsStore& settings);

class SelvanoAppDelegate : public QObject {
    Q_OBJECT
public:
    SelvanoAppDelegate(const Services& services, const SharedControllers& controllers, QObject* parent = nullptr);
    ~SelvanoAppDelegate() override;

    // The features.
    StartUp& startUp() { return *m_startUp; }
    DatabaseFile& databaseFile() { return *m_databaseFile; }
    ClientList& clientList() { return *m_clientList; }
    // The routing of hand-over files, for the composition root to give it the hidden buttons.
    HandOverFiles& handOverFiles() { return *m_handOverFiles; }

    // The windows and the program, for the delegate and each of its features.
    void setWindows(AppWindows* windows);
    void setLifecycle(AppLifecycle* lifecycle);
    // The composition root's settings of the database file (see DatabaseFile).
    void setDatabaseLock(DatabaseLock* lock, const QString& note) { m_databaseFile->setDatabaseLock(lock, note); }
    void setSavesInBackground(bool on) { m_databaseFile->setSavesInBackground(on); }
    void startReadingDatabase() { m_databaseFile->startReadingDatabase(); }
    void takeReadAhead(std::future<DatabaseReadAhead> readAhead) { m_databaseFile->takeReadAhead(std::move(readAhead)); }

    // The start-up in its fixed order; false when the user refused the disclaimer (the program ends).
    bool awakeFromNib() { return m_startUp->awakeFromNib(); }

    // Clients (see ClientList).
    const RecordListPtr& clients() const { return m_clientList->clients(); }
    void setClients(const RecordListPtr& clients) { m_clientList->setClients(clients); }
    // The first selected client; selects the first when none is selected; null without clients.
    RecordPtr currentClient() { return m_clientList->currentClient(); }
    void changeCurrentClient() { m_clientList->changeCurrentClient(); }
    void createClient() { m_clientList->createClient(); }
    void deleteClient() { m_clientList->deleteClient(); }

    // Interface actions.
    void save() { m_databaseFile->save(); }
    void restart();
    void applicationDidBecomeActive();
    void applicationShouldHandleReopen();
    // The orderly way out: stores the selections and saves. When that save fails and
    // changes would be lost, and `mayAsk` (a quit the user chose), asks first: try again,
    // quit without saving, or cancel. False when the user cancelled: the program goes on
    // (autosaving again). A quit that may not ask logs the outcome and ends.
    bool applicationWillTerminate(bool mayAsk = false);
    // After every event: the first-steps picture and the colour of the main sum.
    void applicationDidUpdate();

    const SharedControllers& controllers() const { return m_ctl; }

    // ---- hand-over files ----
    // A file the desktop opens with the program (model/handoverfiles.h); true when accepted.
    bool openFile(const QString& path) { return m_handOverFiles->openFile(path); }
    void sendSelProNotification() { m_handOverFiles->sendSelProNotification(); }
    void sendBillNotification() { m_handOverFiles->sendBillNotification(); }
    // ---- end hand-over files ----

private:
    // Stores the selections, waits for a running save, then saves what changed since.
    void storeSelectionsAndSave();

    Services m_s;
    SharedControllers m_ctl;
    AppWindows* m_windows = nullptr;
    AppLifecycle* m_lifecycle = nullptr;
    std::unique_ptr<ClientList> m_clientList;
    std::unique_ptr<DatabaseFile> m_databaseFile;
    std::unique_ptr<StartUp> m_startUp;
    std::unique_ptr<HandOverFiles> m_handOverFiles; // hand-over files
};

} // namespace selvano
