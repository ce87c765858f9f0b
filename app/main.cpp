// Selvano: the composition root. Builds the services, the shared list
// controllers, the application delegate and the windows, connects them, runs
// each object's start-up and then the event loop. Quit, closing the main window
// and SIGTERM/SIGINT all take the same orderly way out, which saves.
#include "editing/addcontroller.h"
#include "editing/tabwindow.h"
#include "editing/yearwindow.h"
#include "editing/itemwindow.h"
#include "ledgers/cashbookwindow.h"
#include "ledgers/inventorycontroller.h"
#include "ledgers/inventorywindow.h"
#include "ledgers/kassenbuchcontroller.h"
#include "export/exportwriters.h"
#include "model/appdelegate.h"
#include "model/sharedcontrollers.h"
#include "platform/alerts.h"
#include "platform/images.h"
#include "platform/localization.h"
#include "platform/log.h"
#include "platform/mainloop.h"
#include "platform/panels.h"
#include "platform/paths.h"
#include "platform/settings.h"
#include "platform/settingsalerts.h"
#include "platform/workspace.h"
#include "reports/journalcontroller.h"
#include "reports/journalwindow.h"
#include "shell/forwarders.h"
#include "shell/guicontroller.h"
#include "shell/interfacewindows.h"
#include "shell/mainmenu.h"
#include "shell/maintoolbar.h"
#include "shell/mainwindow.h"
#include "vat/previewwindow.h"
#include "vat/voranmeldungwindow.h"
#include "vat/winston.h"

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QLineEdit>
#include <QApplication>
#include <QPdfDocument>
#include <QProcess>
#include <QPushButton>
#include <QSocketNotifier>
#include <QTableView>

#include <csignal>
#include <memory>
#include <sys/socket.h>
#include <unistd.h>

using namespace selvano;

namespace {

int g_signalFds[2] = {-1, -1};

void onSignal(int)
{
    const char c = 1;
    [[maybe_unused]] const auto n = ::write(g_signalFds[0], &c, 1);
}

class Program : public QObject, public AppLifecycle {
public:
    Program()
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

        // ---- settings write failures ----
        // A settings file that cannot be written is told once, not at every retry.
        settingsWriteReporter = new SettingsWriteReporter(&settings, &alerts, &localizer, this);
        // ---- end settings write failures ----

        controllers = makeSharedControllers(this);
        delegate = new SelvanoAppDelegate(services, controllers, this);
        window = new MainWindow(controllers, &images);
        delegate->setWindows(window);
        delegate->setLifecycle(this);
        // The controller of entries, years, tabs and the VAT pre-return.
        addController = new AddController(services, controllers, this);

        // Main-window commands: forwarders, toolbar, menus and the interface controller.
        workspace.setLaunchCommand(kCalculatorIdentifier, calculatorLaunchCommand(settings));
        commands = new MainWindowCommands(services, this);
        toolbar = new ToolbarController(&settings, &localizer, &images, this);
        gui = new GUIController(services, this);
        // ---- preferences ----
        // The preferences window with its seven panes; the client delete sheet runs on it.
        interfaceWindows = new QtInterfaceWindows(
            window, gui, PreferencesWindow::Context{&settings, &localizer, &images, &alerts, controllers, delegate}, this);
        window->setPreferencesWindow(interfaceWindows->preferences());
        // ---- end preferences ----
        gui->setWindows(interfaceWindows);
        installMainWindowCommands(*window, *commands, *gui, *toolbar, &localizer);

        // Years and tabs: the toolbar's new-year and new-tab commands, double clicks on their rows.
        yearWindow = new YearWindow(addController, window);
        tabWindow = new TabWindow(addController, window);
        connect(window->hiddenButton(QStringLiteral("yearButton")), &QPushButton::clicked, addController, &AddController::addYear);
        connect(window->hiddenButton(QStringLiteral("listButton")), &QPushButton::clicked, addController, &AddController::addList);
        connect(window->yearsTable(), &QAbstractItemView::doubleClicked, addController, &AddController::editYear);
        connect(window->listsTable(), &QAbstractItemView::doubleClicked, addController, &AddController::editList);
        // Edit and delete a year or tab from its row's context menu.
        const auto rowAction = [this](QTableView* table, const char* name, const char* key, void (AddController::*command)()) {
            auto* action = new QAction(localizer.text(QString::fromLatin1(key)), table);
            action->setObjectName(QString::fromLatin1(name));
            connect(action, &QAction::triggered, addController, command);
            table->addAction(action);
            table->setContextMenuPolicy(Qt::ActionsContextMenu);
        };
        rowAction(window->yearsTable(), "editYearAction", "Edit Year…", &AddController::editYear);
        rowAction(window->yearsTable(), "deleteYearAction", "Delete Year…", &AddController::deleteYear);
        rowAction(window->listsTable(), "editTabAction", "Edit Tab…", &AddController::editList);
        rowAction(window->listsTable(), "deleteTabAction", "Delete Tab…", &AddController::deleteList);

        connect(window, &MainWindow::saveRequested, delegate, &SelvanoAppDelegate::save);
        connect(window, &MainWindow::quitRequested, this, [this] { terminate(); });
        // After every event: the first-steps picture and the colour of the main sum.
        connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, delegate,
                &SelvanoAppDelegate::applicationDidUpdate);
        connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
            if (state == Qt::ApplicationActive)
                delegate->applicationDidBecomeActive();
        });

        // ---- VAT pre-return window and Winston hand-over ----
        configureWinstonLaunch(workspace, settings);
        voranmeldungWindow = std::make_unique<VoranmeldungWindow>(addController, &localizer, &images, &settings);
        connect(window->hiddenButton(QStringLiteral("voranmeldungButton")), &QPushButton::clicked, addController,
                [this] { addController->openVoranmeldungsWindow(); });
        // ---- end VAT pre-return ----

        // ---- Export writers: entry-list CSV, Mac CSV, XML and the DATEV batch file ----
        // The tab and year export dispatchers call these writers; they show nothing themselves.
        exportWriters = new ExportWriters(services, controllers, this);
        // ---- end Export writers ----
        // ---- Annual reports: the report window, its preview window and the "Berichte" command ----
        journalController = new JournalController(services, controllers, this);
        journalPreview = new PreviewWindow(window);
        journalPreview->setObjectName(QStringLiteral("journalPreviewWindow"));
        journalController->setPreview(journalPreview, [preview = journalPreview] { preview->document()->close(); });
        journalController->setLetterhead([this] { return addController->tabLetterhead(); });
        journalWindow = new JournalWindow(journalController, &localizer, &settings, window);
        connect(window->hiddenButton(QStringLiteral("journalButton")), &QPushButton::clicked, journalController,
                &JournalController::openJournalWindow);
        // ---- end Annual reports ----

        installSignalHandlers();

        // ---- Entry editor: the new-entry command, double clicks on entries, the entry window, the welcome sheet.
        itemWindow = new ItemWindow(addController, window);
        welcomeSheet = new WelcomeSheet(addController, window);
        addController->setQuitHandler([this] { terminate(); });
        connect(window->hiddenButton(QStringLiteral("addItemButton")), &QPushButton::clicked, addController,
                &AddController::addItem);
        connect(window->itemsTable(), &QTableView::doubleClicked, addController, &AddController::editItem);

        // ---- Cash book: the toolbar's cash-book command, the cash-book window and its sheets, the entry window's button ----
        kassenbuch = new KassenbuchController(services, controllers, this);
        kassenbuch->setLetterhead([this] { return addController->tabLetterhead(); });
        const auto entryField = [this](const char* name) {
            return [this, name] {
                const auto* field = itemWindow->findChild<QLineEdit*>(QString::fromLatin1(name));
                return field ? field->text() : QString();
            };
        };
        kassenbuch->setEntryWindowFields(
            {entryField("titleField"), entryField("receiptField"), [this] { return addController->itemWindow().accountField.text; }});
        cashBookWindow = new CashBookWindow(kassenbuch, itemWindow, window);
        itemWindow->addLedgerButton(makeCashBookButton(kassenbuch, itemWindow));
        connect(window->hiddenButton(QStringLiteral("kassenBuchButton")), &QPushButton::clicked, kassenbuch,
                &KassenbuchController::openKassenbuch);
        kassenbuch->awakeFromNib();
        // ---- end cash book ----

        // ---- Inventory: the menu's inventory command, the inventory window and its two sheets, the entry window's button ----
        inventoryController = new InventoryController(services, controllers, this);
        inventoryController->setLetterhead([this] { return addController->tabLetterhead(); });
        inventoryWindow = new InventoryWindow(inventoryController, itemWindow, window);
        itemWindow->addLedgerButton(makeInventoryButton(inventoryController, itemWindow));
        connect(window->hiddenButton(QStringLiteral("inventoryButton")), &QPushButton::clicked, inventoryController,
                &InventoryController::showInventoryWindow);
        // ---- end inventory ----
    }

    ~Program() override
    {
        delete window;
        // The controllers are children of this object; they go before the services (members) they use.
        while (!children().isEmpty())
            delete children().constFirst();
    }

    bool start()
    {
        if (!settingsLoad)
            alerts.runModal(settingsReadFailedAlert(&localizer, settingsLoad.error)); // settings read failures
        gui->awakeFromNib();
        addController->awakeEntryEditor(); // entry editor
        journalController->awakeFromNib(); // annual reports
        return delegate->awakeFromNib();
    }

    void terminate() override
    {
        if (m_terminating)
            return;
        m_terminating = true;
        delegate->applicationWillTerminate();
        window->setClosingAllowed(true);
        // exit(), not quit(): quit() first asks every window to close, and the main
        // window turns its close into this very call, so quit() would never end the loop.
        QMetaObject::invokeMethod(qApp, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
    }

    bool relaunch() override
    {
        // The program's path travels as an argument, never inside the shell text.
        QStringList args{QStringLiteral("-c"), QStringLiteral("sleep 1; exec \"$0\""), QCoreApplication::applicationFilePath()};
        return QProcess::startDetached(QStringLiteral("/bin/sh"), args);
    }

private:
    void installSignalHandlers()
    {
        if (::socketpair(AF_UNIX, SOCK_STREAM, 0, g_signalFds) != 0)
            return;
        auto* notifier = new QSocketNotifier(g_signalFds[1], QSocketNotifier::Read, this);
        connect(notifier, &QSocketNotifier::activated, this, [this] {
            char c;
            [[maybe_unused]] const auto n = ::read(g_signalFds[1], &c, 1);
            terminate();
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
    SharedControllers controllers;
    SelvanoAppDelegate* delegate = nullptr;
    MainWindow* window = nullptr;
    AddController* addController = nullptr;
    std::unique_ptr<VoranmeldungWindow> voranmeldungWindow;
    MainWindowCommands* commands = nullptr;
    ToolbarController* toolbar = nullptr;
    GUIController* gui = nullptr;
    QtInterfaceWindows* interfaceWindows = nullptr; // preferences
    YearWindow* yearWindow = nullptr;
    TabWindow* tabWindow = nullptr;
    ItemWindow* itemWindow = nullptr;     // entry editor
    WelcomeSheet* welcomeSheet = nullptr; // entry editor
    KassenbuchController* kassenbuch = nullptr; // cash book
    CashBookWindow* cashBookWindow = nullptr;   // cash book
    InventoryController* inventoryController = nullptr; // inventory
    InventoryWindow* inventoryWindow = nullptr;         // inventory
    ExportWriters* exportWriters = nullptr; // export writers
    JournalController* journalController = nullptr; // annual reports
    PreviewWindow* journalPreview = nullptr;        // annual reports
    JournalWindow* journalWindow = nullptr;         // annual reports
    SettingsWriteReporter* settingsWriteReporter = nullptr; // settings write failures
    bool m_terminating = false;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Selvano"));
    QApplication::setOrganizationName(QStringLiteral("brevalo"));
    QApplication::setQuitOnLastWindowClosed(false);
    Program program;
    if (!program.start())
        return 0;
    return app.exec();
}
