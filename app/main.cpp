// Selvano: the composition root. Builds the services, the shared list
// controllers, the application delegate and the windows, connects them, runs
// each object's start-up and then the event loop. Quit, closing the main window
// and SIGTERM/SIGINT all take the same orderly way out, which saves.
#include "editing/addcontroller.h"
#include "editing/itemwindow.h"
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
#include "platform/workspace.h"
#include "shell/mainwindow.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QProcess>
#include <QPushButton>
#include <QSocketNotifier>
#include <QTableView>

#include <csignal>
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

        controllers = makeSharedControllers(this);
        delegate = new SelvanoAppDelegate(services, controllers, this);
        window = new MainWindow(controllers, &images);
        delegate->setWindows(window);
        delegate->setLifecycle(this);

        connect(window, &MainWindow::saveRequested, delegate, &SelvanoAppDelegate::save);
        connect(window, &MainWindow::quitRequested, this, [this] { terminate(); });
        // After every event: the first-steps picture and the colour of the main sum.
        connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, delegate,
                &SelvanoAppDelegate::applicationDidUpdate);
        connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
            if (state == Qt::ApplicationActive)
                delegate->applicationDidBecomeActive();
        });
        installSignalHandlers();

        // ---- Entry editor: the new-entry command, double clicks on entries, the entry window, the welcome sheet.
        if (!addController)
            addController = new AddController(services, controllers, this);
        itemWindow = new ItemWindow(addController, window);
        welcomeSheet = new WelcomeSheet(addController, window);
        addController->setQuitHandler([this] { terminate(); });
        connect(window->hiddenButton(QStringLiteral("addItemButton")), &QPushButton::clicked, addController,
                &AddController::addItem);
        connect(window->itemsTable(), &QTableView::doubleClicked, addController, &AddController::editItem);
    }

    ~Program() override { delete window; }

    bool start()
    {
        if (!settingsLoad) {
            Alert a;
            a.style = Alert::Style::Warning;
            a.title = localizer.text(QStringLiteral("Error!"));
            a.message = settingsLoad.error;
            alerts.runModal(a);
        }
        writeInterfaceFirstStartSettings(settings);
        addController->awakeEntryEditor(); // entry editor
        return delegate->awakeFromNib();
    }

    void terminate() override
    {
        if (m_terminating)
            return;
        m_terminating = true;
        delegate->applicationWillTerminate();
        QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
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
    ItemWindow* itemWindow = nullptr;     // entry editor
    WelcomeSheet* welcomeSheet = nullptr; // entry editor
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
