// The shell's two steps of the wiring: the main window as the host of the
// libraries' commands, and the connections that cross libraries at the shell
// (the File menu's archive and import items, quit, the set-up assistant).
#include "editing/addcontroller.h"
#include "editing/editinginstall.h"
#include "import/importinstall.h"
#include "import/importmenu.h"
#include "model/appdelegate.h"
#include "model/modelinstall.h"
#include "platform/images.h"
#include "shell/archivemenu.h"
#include "shell/interfacewindows.h"
#include "shell/mainwindow.h"
#include "shell/mainwindowhost.h"
#include "shell/preferenceswindow.h"
#include "shell/shellinstall.h"
#include "vat/vatinstall.h"
#include "vat/voranmeldungwindow.h"

#include <QAction>
#include <QDialog>
#include <QMenuBar>
#include <QMenu>
#include <QPushButton>
#include <QTableView>

#include "support/installfixture.h"

using namespace selvano;

namespace {

class CountingLifecycle : public AppLifecycle {
public:
    void terminate() override { ++terminations; }
    bool relaunch() override { return false; }
    int terminations = 0;
};

class ShellInstall : public testsupport::InstallFixture {
protected:
    ShellInstall()
    {
        delegate = std::make_unique<SelvanoAppDelegate>(services, ctl);
        frame = buildMainWindow(services, ctl, *delegate, &images, &owner);
        WindowHost& h = *frame.host;
        model = installModel(services, ctl, *delegate, h, QUrl(QStringLiteral("https://help.example/migration/")), &owner);
        editing = installEditing(services, ctl, h, &owner);
        vat = installVat(services, ctl, h, &images, &owner);
        imports = installImport(services, ctl, h, editing, &owner);
        shell = installShell(services, ctl, frame,
                             {delegate.get(), &lifecycle, &images, &model, &editing, &vat, &imports}, &owner);
    }
    ~ShellInstall() override
    {
        vat.voranmeldungWindow.reset();
        delete frame.window;
    }

    ImageLibrary images{paths.resourcesFolder()};
    CountingLifecycle lifecycle;
    std::unique_ptr<SelvanoAppDelegate> delegate;
    MainWindowFrame frame;
    ModelFeatures model;
    EditingFeatures editing;
    VatFeatures vat;
    ImportFeatures imports;
    ShellFeatures shell;
};

TEST_F(ShellInstall, TheMainWindowHostGivesTheWindowsPlacesByName)
{
    WindowHost& h = *frame.host;
    PreferencesWindow* prefs = frame.interfaceWindows->preferences();
    ASSERT_NE(prefs, nullptr);
    const std::pair<const char*, QTableView*> tables[] = {
        {"yearsTable", frame.window->yearsTable()},
        {"listsTable", frame.window->listsTable()},
        {"itemsTable", frame.window->itemsTable()},
        {"clientsTable", prefs->clientsPane().table()},
        {"groupsTable", prefs->categoriesPane().table()},
        {"accountsTable", prefs->accountsPane().table()},
        {"templateTable", prefs->templatesPane().table()},
        {"accountsTableSetup", frame.interfaceWindows->accountsTableSetup()},
        {"groupsTableSetup", frame.interfaceWindows->groupsTableSetup()},
    };
    for (const auto& [name, table] : tables) {
        EXPECT_NE(table, nullptr) << name;
        EXPECT_EQ(h.table(QString::fromLatin1(name)), table) << name;
    }
    EXPECT_EQ(h.table(QStringLiteral("noSuchTable")), nullptr);
    EXPECT_EQ(h.mainWindow(), frame.window);
    EXPECT_EQ(h.preferencesWindow(), prefs);
    for (const QString& name : MainWindow::hiddenButtonNames())
        EXPECT_EQ(h.hiddenButton(name), frame.window->hiddenButton(name)) << name.toStdString();
    for (const QString& name : PreferencesWindow::commandNames())
        EXPECT_EQ(h.preferencesCommand(name), prefs->command(name)) << name.toStdString();
    EXPECT_NE(h.menu(QStringLiteral("entriesMenu")), nullptr);
}

TEST_F(ShellInstall, TheImportMenuHoldsTheArchivesThenTheEntryImports)
{
    auto* importMenu = frame.window->fileMenu()->findChild<QMenu*>(QStringLiteral("archiveImportMenu"));
    ASSERT_NE(importMenu, nullptr);
    QStringList names;
    for (const QAction* a : importMenu->actions())
        if (!a->isSeparator())
            names << a->objectName();
    QStringList expected{QStringLiteral("importClientAction"), QStringLiteral("importDatabaseAction"),
                         QStringLiteral("importYearAction"), QStringLiteral("importTabAction"),
                         QStringLiteral("importAccountsAction")};
    expected << importMenuCommands() << QStringLiteral("importMoneyMoneyAction");
    EXPECT_EQ(names, expected);
}

TEST_F(ShellInstall, QuitFromTheMainWindowGoesToTheProgramsLifecycle)
{
    emit frame.window->quitRequested();
    EXPECT_EQ(lifecycle.terminations, 1);
}

TEST_F(ShellInstall, TheSetUpAssistantsAddButtonsAddToTheClientsLists)
{
    // The client list as a load leaves it (the delegate starts with none).
    ctl.clientController->setContent(std::make_shared<RecordList>(RecordList{client}));
    ctl.clientController->setSelectedObjects({client});
    const qsizetype accounts = ctl.accountController->arrangedObjects().size();
    const qsizetype groups = ctl.groupController->arrangedObjects().size();
    emit frame.interfaceWindows->addAccountSetupClicked();
    emit frame.interfaceWindows->addGroupSetupClicked();
    EXPECT_EQ(ctl.accountController->arrangedObjects().size(), accounts + 1);
    EXPECT_EQ(ctl.groupController->arrangedObjects().size(), groups + 1);
}

// The program makes the menus after the entry editor's start-up wiring: at their first use
// through the host, or when the composition root asks. They come out as they do at once.
class ShellMenusWhenFirstUsed : public testsupport::InstallFixture {
protected:
    static QStringList menuBarOf(MainWindow* window)
    {
        QStringList menus;
        for (const QAction* a : window->menuBar()->actions())
            menus << (a->menu() ? a->menu()->objectName() + QLatin1Char('|') + a->text() : a->text());
        return menus;
    }
    static QStringList actionsOf(MainWindow* window)
    {
        QStringList names;
        for (const QAction* a : window->findChildren<QAction*>())
            if (!a->objectName().isEmpty())
                names << a->objectName() + QLatin1Char('|') + a->text() + QLatin1Char('|') + a->shortcut().toString();
        names.sort();
        return names;
    }

    ImageLibrary images{paths.resourcesFolder()};
};

TEST_F(ShellMenusWhenFirstUsed, AreMadeAtTheFirstAskAndOnceAsTheyAreMadeAtOnce)
{
    SelvanoAppDelegate atOnceDelegate(services, ctl);
    MainWindowFrame atOnce = buildMainWindow(services, ctl, atOnceDelegate, &images, &owner);
    SelvanoAppDelegate laterDelegate(services, ctl);
    MainWindowFrame later = buildMainWindow(services, ctl, laterDelegate, &images, &owner, MenusMade::WhenFirstUsed);

    // Nothing of the menus yet, nor the welcome window; the tables are there.
    EXPECT_EQ(later.window->findChild<QMenu*>(QStringLiteral("fileMenu")), nullptr);
    EXPECT_EQ(later.window->findChild<QAction*>(QStringLiteral("quitAction")), nullptr);
    EXPECT_EQ(later.window->findChild<QDialog*>(QStringLiteral("welcomeWindow")), nullptr);
    EXPECT_NE(later.host->table(QStringLiteral("itemsTable")), nullptr);

    // The first menu asked for makes them all; asking again makes nothing twice.
    EXPECT_NE(later.host->menu(QStringLiteral("entriesMenu")), nullptr);
    later.host->buildMenus();
    EXPECT_EQ(later.window->findChildren<QMenu*>(QStringLiteral("fileMenu")).size(), 1);
    EXPECT_EQ(menuBarOf(later.window), menuBarOf(atOnce.window));
    EXPECT_EQ(actionsOf(later.window), actionsOf(atOnce.window));
    ASSERT_FALSE(menuBarOf(later.window).isEmpty());
    EXPECT_TRUE(menuBarOf(later.window).first().startsWith(QStringLiteral("fileMenu|")));

    // The set-up assistant's tables make the welcome window.
    EXPECT_NE(later.host->table(QStringLiteral("accountsTableSetup")), nullptr);
    EXPECT_NE(later.window->findChild<QDialog*>(QStringLiteral("welcomeWindow")), nullptr);
    delete atOnce.window;
    delete later.window;
}

} // namespace
