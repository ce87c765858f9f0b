#pragma once
// The application delegate: owns the client list for the whole run, starts the
// program in a fixed order, loads and saves the database file, remembers the
// selections, mirrors the current client into the settings and creates and
// deletes clients. Windows are reached through AppWindows, so the delegate runs
// headless in tests.
#include "model/databasewriter.h"
#include "model/handoverfiles.h" // hand-over files
#include "model/record.h"
#include "model/sharedcontrollers.h"
#include "platform/fileio.h"
#include "platform/mainloop.h"
#include "platform/result.h"
#include "platform/services.h"
#include "platform/settingkey.h"

#include <QColor>
#include <QObject>
#include <QString>

#include <functional>
#include <future>
#include <memory>
#include <optional>

class QWidget;

namespace selvano {

class DatabaseLock;
class Paths;

// What the delegate asks of the main window and its panels.
class AppWindows {
public:
    virtual ~AppWindows() = default;
    virtual void showMainWindow() = 0; // make key and bring to the front
    virtual void hideMainWindow() = 0; // order out
    virtual bool isMainWindowVisible() const = 0;
    // The first-steps picture: "ja1" to "ja4", or empty for none.
    virtual void setFirstStepsImage(const QString& imageName) = 0;
    // The number the main sum field shows.
    virtual double mainSumValue() const = 0;
    virtual void setMainSumColor(const QColor& color) = 0;
    // The newsletter panel: centred, above normal windows, its address field focused and selected.
    virtual void showSubscribePanel() = 0;
    // The preferences window's new-client field: focused and selected.
    virtual void focusNewClientField() = 0;
    // The window the client delete sheet belongs to.
    virtual QWidget* preferencesWindow() = 0;
    // Saving is switched off for this run, for the reason given (looked up, short):
    // the main window's title says so.
    virtual void showSavingOff(const QString& reason) { (void)reason; }
    // Saving is on again: the title no longer says it is off.
    virtual void showSavingOn() {}
};

// What the delegate asks of the running program.
class AppLifecycle {
public:
    virtual ~AppLifecycle() = default;
    // Ends the program (through the orderly quit path).
    virtual void terminate() = 0;
    // Starts the program again, one second later, with an argument list; false when it cannot.
    virtual bool relaunch() = 0;
};

namespace colors {
// Expenses and negative sums, incomes and non-negative sums.
inline QColor red() { return QColor::fromRgbF(0.616f, 0.141f, 0.114f, 1.0f); }
inline QColor green() { return QColor::fromRgbF(0.172f, 0.506f, 0.094f, 1.0f); }
} // namespace colors

// The settings the interface controller writes on its first start: the three VAT
// rates with their titles, currency 0 and taxation kind 1. Runs once (`firstStartEver`).
void writeInterfaceFirstStartSettings(SettingsStore& settings);

// The folder of the database file as the settings name it: the custom folder exactly
// as stored while `useCustomLocation` is on, else the support folder. Creates nothing.
QString databaseFolder(const SettingsStore& settings, const Paths& paths);

class SelvanoAppDelegate : public QObject {
    Q_OBJECT
public:
    SelvanoAppDelegate(const Services& services, const SharedControllers& controllers, QObject* parent = nullptr);
    ~SelvanoAppDelegate() override;

    void setWindows(AppWindows* windows) { m_windows = windows; }
    void setLifecycle(AppLifecycle* lifecycle) { m_lifecycle = lifecycle; }
    // The zip backup of the data folder, run on a background thread when backups are on.
    void setBackupRunner(std::function<void()> runner) { m_backupRunner = std::move(runner); }
    // The lock of the data folder the start took (platform/databaselock.h); a save into
    // another folder takes that folder's first, with `note` in it, and writes nothing
    // while another program holds it.
    void setDatabaseLock(DatabaseLock* lock, const QString& note)
    {
        m_databaseLock = lock;
        m_databaseLockNote = note;
    }

    // Saves archive and write the database file on a thread of their own (the program's way);
    // otherwise a save has written the file when saveDataToDisk() returns.
    void setSavesInBackground(bool on);
    // True while a save writes the database file in the background.
    bool isSaving() const { return m_writer && m_writer->busy(); }
    // Waits for a save running in the background and finishes it (and the save it
    // held back, when something changed meanwhile).
    void waitForSave();

    // Starts reading and decoding the database file on a thread of its own, before the
    // windows are built; the load of the start-up takes what it read (or waits for the
    // rest). Shows, writes and changes nothing: the load does all that, in its place.
    void startReadingDatabase();
    // The start-up in its fixed order; false when the user refused the disclaimer (the program ends).
    bool awakeFromNib();
    // When the newsletter panel asked for at the start comes: after the backup reminder.
    static constexpr double kSubscribePanelDelay = 1.0;

    // Clients.
    const RecordListPtr& clients() const { return m_clients; }
    void setClients(const RecordListPtr& clients);
    // The first selected client; selects the first when none is selected; null without clients.
    RecordPtr currentClient();

    // The database file.
    QString pathForDataFile(bool* folderMissing = nullptr);
    void saveDataToDisk();
    void loadDataFromDisk();
    void doTheMigration();
    void setDelayedSelectionIndex();
    void setSelection();
    // True when the database file could not be read in this run (saving then stays off).
    bool databaseUnreadable() const { return m_databaseUnreadable; }
    // Why saving is off in this run (the message the user was shown), empty while it is on.
    const QString& savingOffReason() const { return m_savingOffMessage; }
    // After an import replaced the whole client list: a database file that could
    // not be read in this run is kept under a new name beside it ("brevalo.kxdb4.unreadable-"
    // and the date and time, never over an existing file), and saving goes on.
    // Answers the new path: empty when the database was readable or its file is gone.
    // A failure, with nothing changed and saving still off, when the file cannot be moved.
    Result<QString> setAsideUnreadableDatabase();
    // True when the load of this run found the data folder missing (zip backups: no database archive then).
    bool dataFolderMissingAtLoad() const { return m_folderMissingAtLoad; }

    // Start-up pieces.
    void firstStart();
    void loadLocs();
    void loadFirstChart();
    void backupAlert();

    // Interface actions.
    void save();
    void autoSave() { saveDataToDisk(); }
    void changeCurrentClient();
    void setCurrentClientToPrefs();
    void createClient();
    void deleteClient();
    void restart();
    void applicationDidBecomeActive();
    void applicationShouldHandleReopen();
    // The orderly way out: stores the selections and saves.
    void applicationWillTerminate();
    // After every event: the first-steps picture and the colour of the main sum.
    void applicationDidUpdate();

    const SharedControllers& controllers() const { return m_ctl; }

    // ---- hand-over files ----
    // A file the desktop opens with the program (model/handoverfiles.h); true when accepted.
    bool openFile(const QString& path) { return m_handOverFiles->openFile(path); }
    void sendSelProNotification() { m_handOverFiles->sendSelProNotification(); }
    void sendBillNotification() { m_handOverFiles->sendBillNotification(); }
    // The routing, for the composition root to give it the hidden buttons.
    HandOverFiles& handOverFiles() { return *m_handOverFiles; }
    // ---- end hand-over files ----

private:
    void restoreSelection(ArrayController* controller, const IntSetting& key);
    void storeSelection(ArrayController* controller, const IntSetting& key);
    void storeFourSelections();
    void restoreFourSelections();
    void addNewCompanyClient();
    bool readDatabaseFile(const QString& path);
    bool readDatabaseFileOnce(const QString& path);
    void writeDatabaseFile();
    // False when another program holds the lock of the folder (nothing may be written there).
    bool lockDatabaseFolder(const QString& folder);
    // A save that wrote nothing: logged, and told once until a save succeeds.
    void reportSaveFailure(const QString& reason);
    // Writes the tree to the file unless the file holds it already.
    void startWrite(const QString& path);
    void writeFinished(const DatabaseWriter::Outcome& outcome);
    // Remembers what the database file holds now: the tree at this change count.
    void rememberDatabaseFile(const QString& path, quint64 generation, const std::optional<FileStamp>& stamp);
    // True when the file at path is, untouched, the one last written (or read), and the
    // tree has not changed since.
    bool databaseFileIsCurrent(const QString& path) const;
    void reportUnreadableDatabase(const QString& path, const QString& why);
    void showDisclaimerAccepted();
    // Saving went off: remembers why and tells the main window.
    void savingSwitchedOff(const QString& shortReason, const QString& message);
    // Save and Quit repeat why nothing is saved.
    void repeatSavingOffReason(const QString& titleKey);
    QString loc(const QString& key) const;
    // A modal alert; `cancelButton` as Alert::cancelButton (-1: none of several buttons changes nothing).
    int alert(int style, const QString& title, const QString& message, const QStringList& buttons,
              int cancelButton = -1);

    Services m_s;
    SharedControllers m_ctl;
    AppWindows* m_windows = nullptr;
    AppLifecycle* m_lifecycle = nullptr;
    std::function<void()> m_backupRunner;
    DatabaseLock* m_databaseLock = nullptr;
    QString m_databaseLockNote;
    RecordListPtr m_clients;
    std::unique_ptr<RepeatingTimer> m_autosaveTimer;
    QString m_currentAccountID;
    bool m_folderMissingAtLoad = false;
    bool m_databaseUnreadable = false;
    QString m_unreadablePath; // the database file that could not be read
    bool m_saveFailureShown = false;
    QString m_savingOffMessage;
    std::unique_ptr<HandOverFiles> m_handOverFiles; // hand-over files
    // The database file as this run last wrote or read it: while the records have not
    // changed since and the file is untouched, a save writes nothing.
    struct KnownFile {
        QString path;
        FileStamp stamp;
        quint64 generation = 0; // the record change count the file holds
    };
    std::optional<KnownFile> m_knownFile;
    qsizetype m_lastArchiveSize = 0; // of the file last read or written: the next archive's room
    std::unique_ptr<DatabaseWriter> m_writer;
    // The database file read ahead on a thread of its own (startReadingDatabase).
    struct ReadAhead {
        QString path;
        std::optional<FileStamp> stamp; // before it was read
        qsizetype size = 0;
        std::optional<RecordList> clients; // nothing: not read, or not readable (the load tells why)
    };
    std::future<ReadAhead> m_readAhead;
    QString m_heldBackPath; // a save asked for while another one ran: where it goes
};

} // namespace selvano
