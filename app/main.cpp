// Selvano: the composition root. Builds the services, the shared list
// controllers and the application delegate, then the main window and each
// library's features through its installer, in layer order (each installer
// makes its library's controllers and windows and connects its commands); runs
// each object's start-up and then the event loop. Quit, closing the main window
// and SIGTERM/SIGINT all take the same orderly way out, which saves.
#include "platform/numericlocale.h"
#include "editing/addcontroller.h"
#include "editing/editinginstall.h"
#include "editing/entrylist.h"
#include "editing/mainwindowsheets.h"
#include "export/exportinstall.h"
#include "import/importinstall.h"
#include "ledgers/ledgersinstall.h"
#include "model/appdelegate.h"
#include "model/chartsofaccounts.h" // chart editor's launch
#include "model/databasefile.h"
#include "model/modelinstall.h"
#include "model/sharedcontrollers.h"
#include "platform/alerts.h"
#include "platform/databaselock.h" // one program per database
#include "platform/handover.h"      // hand-over files
#include "platform/settingkeys.h"
#include "platform/programmodule.h" // modules loaded at their first use
#include "platform/singleprogram.h" // hand-over files
#include "platform/images.h"
#include "platform/localization.h"
#include "platform/log.h"
#include "platform/memory.h"
#include "platform/mainloop.h"
#include "platform/network.h" // network service
#include "platform/panels.h"
#include "platform/paths.h"
#include "platform/settings.h"
#include "platform/settingsalerts.h"
#include "platform/workspace.h"
#include "reports/journalcontroller.h"
#include "reports/reportsinstall.h"
#include "shell/forwarders.h"    // calculator's launch
#include "shell/guicontroller.h"
#include "shell/helpcommands.h"  // e-book reader's launch
#include "shell/interfacewindows.h"
#include "shell/mainwindow.h"
#include "shell/mainwindowhost.h"
#include "shell/shellinstall.h"
#include "shell/updatechecker.h"
#include "shell/weblinks.h" // the pages the reports and the migration link to
#include "vat/vatinstall.h"
#include "vat/voranmeldungwindow.h"
#include "vat/winston.h" // Winston's launch

#include <QDir>
#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <QApplication>
#include <QProcess>
#include <QSocketNotifier>

#include <csignal>
#include <future>
#include <memory>
#include <sys/socket.h>
#include <unistd.h>

using namespace selvano;

#ifdef SELVANO_TEST_DRIVER
// A test build drives the running program through its windows (tests/support/programdriver.cpp).
void driveProgram();
#endif

namespace {

int g_signalFds[2] = {-1, -1};

void onSignal(int)
{
    const char c = 1;
    [[maybe_unused]] const auto n = ::write(g_signalFds[0], &c, 1);
}

class Program : public QObject, public AppLifecycle {
public:
    explicit Program(std::future<DatabaseReadAhead> readAhead)
        : paths(), scheduler(), alerts(&scheduler), panels(&scheduler), images(paths.resourcesFolder()),
          log(true)
    {
        settingsLoad = settings.load();
        services.settings = &settings;
        services.scheduler = &scheduler;
        services.notifications = &notifications;
        services.alerts = &alerts;
        services.panels = &panels;
        services.workspace = &workspace;
        services.clipboard = &clipboard;
        services.log = &log;
        services.localizer = &localizer;
        services.paths = &paths;
        // ---- network service ----
        // The one way to the maker's server (update check, feedback, newsletter).
        network = new QtNetworkService(&settings, this);
        services.network = network;
        // ---- end network service ----

        // ---- modules loaded at their first use ----
        // A module that cannot be loaded (PDF views and printing) is told once, after the command
        // that needed it has gone its way without it.
        setModuleFailureHandler([this](const QString& why) {
            scheduler.performAfterDelay(0, [this, why] { alerts.runModal(moduleMissingAlert(&localizer, why)); });
        });
        // ---- end modules ----

        // ---- settings write failures ----
        // A settings file that cannot be written is told once, not at every retry.
        settingsWriteReporter = new SettingsWriteReporter(&settings, &alerts, &localizer, this);
        // ---- end settings write failures ----

        // ---- launch commands of the workspace ----
        // The programs the workspace starts by identifier: the calculator, Winston, the chart
        // editor and the e-book reader (each the setting's command, else the one found).
        workspace.setLaunchCommand(kCalculatorIdentifier, calculatorLaunchCommand(settings));
        configureWinstonLaunch(workspace, settings);
        configurePlanmacherLaunch(workspace, settings);
        configureEbookReaderLaunch(workspace, settings);
        // ---- end launch commands ----

        controllers = makeSharedControllers(this);
        delegate = new SelvanoAppDelegate(services, controllers, this);
        // The database is read and decoded meanwhile, while the windows are built; the start-up's
        // load takes it in its place. It was started before the toolkit, unless another program
        // held the lock then.
        delegate->takeReadAhead(std::move(readAhead));
        delegate->startReadingDatabase();
        // The main window with its menus, toolbar and preferences: where every feature connects.
        // Its menus come after the entry editor's start-up wiring (in its installer), which wants the
        // window and its tables: the welcome sheet it schedules counts its delay from there.
        frame = buildMainWindow(services, controllers, *delegate, &images, this, MenusMade::WhenFirstUsed);
        delegate->setLifecycle(this);
        // A save archives and writes the database on a thread of its own: the window answers meanwhile.
        delegate->setSavesInBackground(true);

        // Each library's features, in layer order; a library connects its own commands and
        // is given the features of the libraries below it that it works with.
        WindowHost& host = *frame.host;
        model = installModel(services, controllers, *delegate, host,
                             web::page(web::kProgramGermanSite, QStringLiteral("/migration/")), this);
        editing = installEditing(services, controllers, host, this);
        frame.host->buildMenus(); // made by now if the editing features asked for a menu
        vat = installVat(services, controllers, host, &images, this);
        exports = installExport(services, controllers, host, vat, this);
        reports = installReports(services, controllers, host, vat, exports,
                                 {web::page(web::kMakerSite, QStringLiteral("/ibook/")), web::kProgramSite}, this);
        imports = installImport(services, controllers, host, editing, this);
        ledgers = installLedgers(services, controllers, host, editing, vat, this);
        shell = installShell(services, controllers, frame,
                             {delegate, this, &images, &model, &editing, &vat, &imports}, this);
        installSignalHandlers();
        m_dismissTimer.setInterval(50);
        connect(&m_dismissTimer, &QTimer::timeout, this, [this] { dismissModalWindow(); });
    }

    // The lock of the data folder the start took: the delegate keeps it, and moves it with the folder.
    void setDatabaseLock(DatabaseLock* lock, const QString& note) { delegate->setDatabaseLock(lock, note); }

    // ---- hand-over files ----
    // GrandTotal and Bill invoices opened with the program: the files named on
    // the command line and those later starts hand over reach the delegate once
    // the start-up is over (started()); its routing clicks the import's hidden
    // button, and waits while a sheet is open. Quitting stops taking files in.
    void connectHandOver(FileHandOver* from, SingleProgram* single)
    {
        handOver = from;
        singleProgram = single;
        installHandOver(*delegate, *frame.host, *handOver);
    }
    // ---- end hand-over files ----

    // ---- Quitting and teardown ----
    // Everything made here goes before the services it was given: the windows
    // first, then the objects made here in the reverse order of their making.
    // (~QObject would delete the children only after the members, the services,
    // were gone.)
    ~Program() override
    {
        setModuleFailureHandler(nullptr);
        m_dismissTimer.stop();
        vat.voranmeldungWindow.reset();
        delete frame.window;
        frame.window = nullptr;
        const QObjectList made = children();
        QList<QPointer<QObject>> toDelete;
        for (auto it = made.crbegin(); it != made.crend(); ++it)
            toDelete.append(*it);
        for (const QPointer<QObject>& object : std::as_const(toDelete))
            delete object.data();
    }

    bool start()
    {
        if (!settingsLoad)
            alerts.runModal(settingsReadFailedAlert(&localizer, settingsLoad.error)); // settings read failures
        frame.gui->awakeFromNib();
        reports.journalController->output().awakeFromNib(); // annual reports
        editing.entryLists->awakeFromNib();        // reorderable lists
        // The welcome sheet shows 0.4 s after the main window's wiring; what it takes before it is on
        // the screen is done now, while the load below waits for the database being read.
        if (editing.addController->sheets().isWelcomeDue())
            frame.interfaceWindows->prepareStartupSheet();
        if (!delegate->awakeFromNib())
            return false;
        shell.updateChecker->awakeFromNib(); // update check
        log.line(QStringLiteral("started"));
        return true;
    }

    // The event loop runs; a quit asked for during the start-up ends the program now.
    void started()
    {
        m_started = true;
        if (m_quitRequested)
            QTimer::singleShot(0, this, &Program::finishQuitWhenFree);
        else if (handOver)
            handOver->setReady(); // hand-over files
    }

    // Quit chosen by the user: the menu, closing the main window, the welcome sheet, a refused disclaimer.
    void terminate() override { requestQuit(true); }

    // A quit is never lost. Whatever is open is closed (its answer is the one that
    // changes nothing), then the program saves and ends. A quit by a signal never
    // waits for a user: any box that opens on the way out, a failed save's
    // included, is closed at once (the failure is in the log, the last good file
    // stays). A Quit chosen by the user may show that failure, and still ends.
    void requestQuit(bool byUser)
    {
        if (m_finished && byUser)
            return;
        if (!byUser)
            m_quitBySignal = true;
        m_dismissing = true;
        dismissModalWindow();
        if (!m_dismissTimer.isActive())
            m_dismissTimer.start();
        if (m_quitRequested)
            return;
        m_quitRequested = true;
        if (singleProgram)
            singleProgram->stopListening(); // hand-over files: a later start is a program of its own
        QTimer::singleShot(0, this, &Program::finishQuitWhenFree);
    }
    bool relaunch() override
    {
        // The program's path travels as an argument, never inside the shell text.
        QStringList args{QStringLiteral("-c"), QStringLiteral("sleep 1; exec \"$0\""), QCoreApplication::applicationFilePath()};
        return QProcess::startDetached(QStringLiteral("/bin/sh"), args);
    }

private:
    // Closes the modal window on top (an alert, a panel, a sheet) as Escape or its close box would.
    void dismissModalWindow()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !m_dismissing)
            return;
        modal->close();
        if (modal->isVisible()) {
            if (auto* dialog = qobject_cast<QDialog*>(modal))
                dialog->done(QDialog::Rejected);
            else
                modal->hide();
        }
    }

    // Saves and ends the loop once no modal window runs and the start-up is over.
    void finishQuitWhenFree()
    {
        if (m_finished)
            return;
        if (!m_started || scheduler.isModal() || QApplication::activeModalWidget()) {
            QTimer::singleShot(20, this, &Program::finishQuitWhenFree);
            return;
        }
        m_finished = true;
        // A user's Quit may ask what to do about a failed save; a signal's closes any box at once.
        m_dismissing = m_quitBySignal;
        if (!delegate->applicationWillTerminate(!m_quitBySignal)) {
            if (m_quitBySignal) {
                // A signal came while the user was asked: it ends the program, with one more try.
                m_dismissing = true;
                delegate->applicationWillTerminate(false);
            } else {
                // The user called the quit off to keep the changes that could not be saved.
                m_finished = false;
                m_quitRequested = false;
                m_dismissing = false;
                m_dismissTimer.stop();
                if (singleProgram)
                    singleProgram->resumeListening(); // hand-over files
                return;
            }
        }
        frame.window->setClosingAllowed(true);
        // exit(), not quit(): quit() first asks every window to close, and the main
        // window turns its close into a quit request.
        QCoreApplication::exit(0);
    }

    void installSignalHandlers()
    {
        if (::socketpair(AF_UNIX, SOCK_STREAM, 0, g_signalFds) != 0)
            return;
        auto* notifier = new QSocketNotifier(g_signalFds[1], QSocketNotifier::Read, this);
        connect(notifier, &QSocketNotifier::activated, this, [this] {
            char c;
            [[maybe_unused]] const auto n = ::read(g_signalFds[1], &c, 1);
            requestQuit(false);
        });
        struct sigaction sa = {};
        sa.sa_handler = onSignal;
        sigemptyset(&sa.sa_mask);
        sa.sa_flags = SA_RESTART;
        sigaction(SIGTERM, &sa, nullptr);
        sigaction(SIGINT, &sa, nullptr);
        sigaction(SIGHUP, &sa, nullptr);
    }

    Paths paths;
    QtScheduler scheduler;
    SettingsStore settings;
    Status settingsLoad;
    NotificationCenter notifications;
    QtAlertService alerts;
    QtPanelService panels;
    QtWorkspace workspace;
    QtClipboard clipboard;
    ImageLibrary images;
    Log log;
    Localizer localizer;
    Services services;
    QtNetworkService* network = nullptr; // network service
    SettingsWriteReporter* settingsWriteReporter = nullptr; // settings write failures
    SharedControllers controllers;
    SelvanoAppDelegate* delegate = nullptr;
    // What the installers made, library by library.
    MainWindowFrame frame;
    EditingFeatures editing;
    VatFeatures vat;
    ExportFeatures exports;
    ReportsFeatures reports;
    ImportFeatures imports;
    LedgersFeatures ledgers;
    ShellFeatures shell;
    // Quitting.
    QTimer m_dismissTimer;
    bool m_started = false;
    bool m_quitRequested = false;
    bool m_quitBySignal = false;
    bool m_dismissing = false;
    bool m_finished = false;
    // ---- end quitting and teardown ----
    FileHandOver* handOver = nullptr;       // hand-over files
    SingleProgram* singleProgram = nullptr; // hand-over files
    // The model's features (data folders and zip backups among them). Declared last, so
    // destroyed first: a backup still running is given up and its worker waited for while
    // the services live.
    ModelFeatures model;
};

} // namespace

int main(int argc, char** argv)
{
    // Before Qt starts any thread.
    selvano::setUpMemoryAllocator();
    // The database is read ahead from the very start, while the toolkit starts and the windows
    // are built, by the program that takes the lock of the user's runtime folder (a later start
    // hands over and ends; see below). It needs only the settings' data folder.
    Log startLog(true);
    FileHandOver handOver;
    SingleProgram singleProgram(&handOver, &startLog);
    std::future<DatabaseReadAhead> readAhead;
    if (singleProgram.takeLockIfFree()) {
        SettingsStore startSettings;
        (void)startSettings.load(); // a broken file is told by the program itself
        readAhead = readDatabaseAhead(startSettings, Paths());
    }
    QApplication app(argc, argv);
    // Files are read and written with a decimal point in every session.
    selvano::useCNumbersInCLibrary();
    QApplication::setApplicationName(QStringLiteral("Selvano"));
    QApplication::setOrganizationName(QStringLiteral("brevalo"));
    QApplication::setQuitOnLastWindowClosed(false);
    // Qt's own dialogs and buttons in the user's language.
    installQtTranslations(QLocale());
    // ---- hand-over files ----
    // One program per user: a later start hands its files to the running one and ends.
    const QStringList openedFiles = commandLinePaths(QCoreApplication::arguments(), QDir::currentPath());
    switch (singleProgram.claim(openedFiles)) {
    case SingleProgram::Outcome::HandedOver:
        return 0;
    case SingleProgram::Outcome::NoAnswer: {
        const Localizer localizer;
        QtAlertService(nullptr).runModal(programNotAnsweringAlert(&localizer));
        return 1;
    }
    case SingleProgram::Outcome::Running:
        break;
    }
    // ---- end hand-over files ----
    // ---- one program per database ----
    // A start with another runtime folder does not see the program above; the data
    // folder's own lock stops it before it reads or writes anything.
    DatabaseLock databaseLock;
    const QString ownSocket = singleProgram.isListening() ? singleProgram.socketPath() : QString();
    {
        SettingsStore startSettings;
        const Paths startPaths;
        (void)startSettings.load(); // a broken file is told by the program itself
        const QString folder = databaseFolder(startSettings, startPaths);
        if (!startSettings.get(settingkeys::useCustomLocation))
            QDir().mkpath(folder); // the default folder is made at the first save anyway
        switch (claimDatabase(databaseLock, folder, ownSocket, openedFiles, &startLog)) {
        case DatabaseClaim::HandedOver:
            return 0;
        case DatabaseClaim::InUse: {
            const Localizer localizer;
            QtAlertService(nullptr).runModal(databaseInUseAlert(&localizer));
            return 1;
        }
        case DatabaseClaim::Unopenable: {
            const Localizer localizer;
            QtAlertService(nullptr).runModal(
                lockFileUnopenableAlert(&localizer, DatabaseLock::lockFilePath(folder), databaseLock.error(),
                                        databaseLock.lockFileIsFolder()));
            return 1;
        }
        case DatabaseClaim::Taken:
            break;
        }
    }
    // ---- end one program per database ----
    if (!openedFiles.isEmpty())
        handOver.handOver(openedFiles); // hand-over files
    Program program(std::move(readAhead));
    program.setDatabaseLock(&databaseLock, ownSocket);
    program.connectHandOver(&handOver, &singleProgram); // hand-over files
    if (!program.start())
        return 0;
    program.started();
#ifdef SELVANO_TEST_DRIVER
    QTimer::singleShot(0, &driveProgram);
#endif
    return app.exec();
}
