// The File menu's Export and Import submenus and migration commands, and the
// Help menu's migration help, on the main window as the program builds it.
#include "model/appdelegate.h"
#include "model/archivetransfer.h"
#include "model/migration.h"
#include "model/sharedcontrollers.h"
#include "platform/alerts.h"
#include "platform/images.h"
#include "platform/localization.h"
#include "platform/paths.h"
#include "platform/testing/recordinglocalizer.h"
#include "platform/testing/recordingworkspace.h"
#include "platform/testing/scriptedpanels.h"
#include "shell/archivemenu.h"
#include "shell/forwarders.h"
#include "shell/guicontroller.h"
#include "shell/mainmenu.h"
#include "shell/maintoolbar.h"
#include "shell/mainwindow.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include "support/modalcounter.h"
#include "support/servicesfixture.h"

using namespace selvano;

namespace {

// Decodes the literal as UTF-8, which matters because expected texts contain « » and …, characters
// a Latin-1 conversion would garble. Plain ASCII object names go through it as well.
QString q(const char* s)
{
    return QString::fromUtf8(s);
}

// Builds the main window with its commands, then adds the archive and migration items, with test
// doubles for panels, texts and workspace so that nothing waits for a user. Tests look actions up
// by object name, trigger them, and read the result from the doubles or from the inherited alerts.
// Each test gets a new instance, so recorded calls and counts start afresh.
class ArchiveMenu : public ::testing::Test, protected testsupport::TestServices {
protected:
    ArchiveMenu() : images(Paths::systemRoots().resources)
    {
        clearDataFolders();
        markStartedBefore();
        // The doubles go in before services is handed to any constructor, so it makes no
        // difference whether a receiver keeps a reference or takes a copy.
        services.panels = &panels;
        services.localizer = &localizer;
        services.workspace = &workspace;
        controllers = makeSharedControllers(&owner);
        delegate = new SelvanoAppDelegate(services, controllers, &owner);
        window = std::make_unique<MainWindow>(controllers, &images, &localizer);
        commands = new MainWindowCommands(services, &owner);
        toolbar = new ToolbarController(&settings, &localizer, &images, &owner);
        gui = new GUIController(services, &owner);
        installMainWindowCommands(*window, *commands, *gui, *toolbar, &localizer);
        transfer = new ArchiveTransfer(services, controllers, delegate, &owner);
        // EachItemRunsItsCommand expects every panel shown as a sheet to name this window.
        transfer->setWindow(window.get());
        migration = new Migration(services, controllers, &owner);
        migration->setWindow(window.get());
        installArchiveCommands(*window, *transfer, *migration, &localizer);
        // One client and no year: enough for the client and database exports to reach their
        // panels, while the year and tab commands can only beep. Adding a year here would break
        // the beep count in EachItemRunsItsCommand.
        delegate->setClients(std::make_shared<RecordList>(RecordList{Record::create(RecordType::Client)}));
    }
    // The window is destroyed before any member, while the commands, transfer and migration
    // parented to owner still exist. Those go later, when owner deletes its children.
    ~ArchiveMenu() override { window.reset(); }

    QAction* action(const char* name) const { return window->findChild<QAction*>(q(name)); }
    // Flattens one menu level into comparable names: a separator becomes "-", a submenu gives the
    // name of its QMenu rather than of the action that opens it, and anything else gives its
    // action name. Entries inside submenus are not followed.
    static QStringList names(const QMenu* menu)
    {
        QStringList n;
        for (const QAction* a : menu->actions())
            n << (a->isSeparator() ? q("-") : a->menu() ? a->menu()->objectName() : a->objectName());
        return n;
    }

    RecordingLocalizer localizer{true};
    ScriptedPanels panels;
    RecordingWorkspace workspace;
    ImageLibrary images;
    // Parent of the raw pointers below, which must therefore not be deleted by hand. It is
    // declared after the doubles and images, so its children are destroyed before the objects they
    // were given.
    QObject owner;
    SharedControllers controllers;
    SelvanoAppDelegate* delegate = nullptr;
    std::unique_ptr<MainWindow> window;
    MainWindowCommands* commands = nullptr;
    ToolbarController* toolbar = nullptr;
    GUIController* gui = nullptr;
    ArchiveTransfer* transfer = nullptr;
    Migration* migration = nullptr;
};

} // namespace

TEST_F(ArchiveMenu, FileMenuHoldsExportAndImportSubmenusAndTheMigration)
{
    const QStringList file = names(window->fileMenu());
    // Positions are relative to the export submenu, so entries above it may change freely. If it
    // sat at index 3, the block would be entries 3 to 7 and printing entry 8.
    const qsizetype at = file.indexOf(q("archiveExportMenu"));
    // indexOf gives -1 for a missing name; the test stops here and prints the whole menu.
    ASSERT_GE(at, 0) << file.join(q(" ")).toStdString();
    EXPECT_EQ(file.mid(at, 5), (QStringList{q("archiveExportMenu"), q("archiveImportMenu"), q("migrateAction"),
                                            q("migrateOlderFolderAction"), q("-")}));
    EXPECT_EQ(file.at(at + 5), q("printAction"));
    EXPECT_EQ(file.last(), q("quitAction"));

    const auto* exportMenu = window->findChild<QMenu*>(q("archiveExportMenu"));
    const auto* importMenu = window->findChild<QMenu*>(q("archiveImportMenu"));
    ASSERT_TRUE(exportMenu && importMenu);
    EXPECT_EQ(exportMenu->title(), q("«Export»"));
    EXPECT_EQ(importMenu->title(), q("«Import»"));
    EXPECT_EQ(names(exportMenu), (QStringList{q("exportClientAction"), q("exportDatabaseAction"), q("exportYearAction"),
                                              q("exportTabAction"), q("exportAccountsAction")}));
    EXPECT_EQ(names(importMenu), (QStringList{q("importClientAction"), q("importDatabaseAction"), q("importYearAction"),
                                              q("importTabAction"), q("importAccountsAction")}));
    EXPECT_EQ(action("exportClientAction")->text(), q("«Client…»"));
    EXPECT_EQ(action("importAccountsAction")->text(), q("«Chart of Accounts…»"));
    const auto* help = window->findChild<QMenu*>(q("helpMenu"));
    ASSERT_TRUE(help);
    EXPECT_EQ(names(help).last(), q("migrationHelpAction"));
    // Guards the published list of command names: each must resolve to a real action somewhere in
    // the window.
    for (const QString& name : archiveMenuCommands())
        EXPECT_TRUE(window->findChild<QAction*>(name)) << name.toStdString();
}

TEST_F(ArchiveMenu, EachItemRunsItsCommand)
{
    // The year export and both tab commands are left out because they open no panel without a
    // year; they are triggered after the loop.
    const struct {
        const char* action;
        const char* panelTitle; // the panel it opens (cancelled), or the first alert's title
    } cases[] = {
        {"exportClientAction", "«Export brevalo Client»"}, {"exportDatabaseAction", "«Export brevalo Database»"},
        {"importClientAction", "«Import brevalo Client»"}, {"importDatabaseAction", "«Import brevalo Database»"},
        {"importYearAction", "Import brevalo Year"},       {"exportAccountsAction", "Export brevalo Accounts"},
        {"importAccountsAction", "Import brevalo Accounts"}, {"migrateAction", "«Datenbank Migration»"},
        {"migrateOlderFolderAction", "«Datenbank Migration»"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.action);
        // The panel recorder is not reset between cases, so each case compares with the count it
        // started from.
        const int before = panels.count();
        // Cleared so that the count and the first alert belong to this case alone.
        alerts.clear();
        alerts.queueAnswers({kAlertDefault, kAlertAlternate}); // confirmations go on; the migration stops at "Error!"
        const bool migrates = QByteArray(c.action).startsWith("migrate");
        // Cancelling ends the command before a file is chosen. Migration cases open no panel, so
        // an answer queued for them would be left over for a later case.
        if (!migrates)
            panels.queueCancel();
        action(c.action)->trigger();
        if (migrates) {
            // Both queued answers must be used: the first alert is accepted, the second ends the
            // migration. An assertion, because front() needs a non-empty list.
            ASSERT_EQ(alerts.count(), 2);
            EXPECT_EQ(alerts.shown().front().alert.title, q(c.panelTitle));
            EXPECT_EQ(panels.count(), before);
            continue;
        }
        // Stops here if no panel opened, as last() would otherwise describe the previous case.
        ASSERT_EQ(panels.count(), before + 1);
        const auto& r = panels.last();
        // The request kind decides whether the save or the open half holds the title.
        EXPECT_EQ(r.kind == ScriptedPanels::Request::Kind::Save ? r.save.title : r.open.title, q(c.panelTitle));
        if (r.sheet) {
            EXPECT_EQ(r.window, window.get());
        }
    }
    // Without a year nothing to export: a beep.
    const int beeps = alerts.beeps();
    action("exportYearAction")->trigger();
    action("exportTabAction")->trigger();
    action("importTabAction")->trigger();
    EXPECT_EQ(alerts.beeps(), beeps + 3);
    action("migrationHelpAction")->trigger();
    // The total for the whole test, so it also shows that none of the earlier commands opened a
    // URL.
    EXPECT_EQ(workspace.arguments(RecordingWorkspace::Call::Kind::OpenUrl).size(), 1);
}

// Pictures of the menus and of the archive alerts in both languages, for a look:
// SELVANO_SCREENSHOTS names the folder.
TEST(ArchiveMenuPictures, Screenshots)
{
    const QString folder = qEnvironmentVariable("SELVANO_SCREENSHOTS");
    if (folder.isEmpty())
        GTEST_SKIP() << "SELVANO_SCREENSHOTS not set";
    for (const auto language : {Localizer::Language::German, Localizer::Language::English}) {
        const QString suffix = language == Localizer::Language::German ? q("_de") : q("_en");
        // Services, window and commands are rebuilt for each language, so no texts or alerts carry
        // over from the first pass.
        testsupport::TestServices t;
        t.clearDataFolders();
        t.markStartedBefore();
        Localizer texts(language);
        ScriptedPanels panels;
        t.services.localizer = &texts;
        t.services.panels = &panels;
        ImageLibrary images(Paths::systemRoots().resources);
        QObject owner;
        const SharedControllers controllers = makeSharedControllers(&owner);
        SelvanoAppDelegate delegate(t.services, controllers);
        MainWindow window(controllers, &images, &texts);
        MainWindowCommands commands(t.services);
        ToolbarController toolbar(&t.settings, &texts, &images);
        GUIController gui(t.services);
        installMainWindowCommands(window, commands, gui, toolbar, &texts);
        ArchiveTransfer transfer(t.services, controllers, &delegate);
        Migration migration(t.services, controllers);
        installArchiveCommands(window, transfer, migration, &texts);
        window.show();
        // popup() returns at once, so the wait runs the event loop to let the menu paint before it
        // is grabbed. Hiding it keeps it from staying open over the next one.
        const auto shoot = [&](QMenu* menu, const QString& name) {
            menu->popup(QPoint(20, 20));
            QTest::qWait(100);
            menu->grab().save(folder + q("/") + name + suffix + q(".png"));
            menu->hide();
        };
        shoot(window.fileMenu(), q("archives_filemenu"));
        shoot(window.findChild<QMenu*>(q("archiveExportMenu")), q("archives_exportmenu"));
        shoot(window.findChild<QMenu*>(q("archiveImportMenu")), q("archives_importmenu"));
        // The alerts as the program shows them.
        testsupport::ModalCounter modal;
        QtAlertService real(&modal);
        int n = 0;
        // The lambda runs once, before the first pass: it drives the commands against the scripted
        // alerts and copies out what they showed. The returned vector lives until the loop ends,
        // and each alert is then shown again in a real message box.
        for (const Alert& a : [&] {
                 delegate.setClients(std::make_shared<RecordList>(RecordList{Record::create(RecordType::Client)}));
                 t.alerts.queueAnswers({ScriptedAlerts::kEscape, ScriptedAlerts::kEscape});
                 transfer.importDatabase();
                 transfer.importAccounts();
                 // A path that is not expected to exist, so that the import fails and its alert
                 // joins the pictures.
                 transfer.importYearFrom(q("/no/such/folder/2015.kxdby"));
                 t.alerts.queueAnswers({kAlertDefault, ScriptedAlerts::kEscape});
                 migration.migrateWithTag(1);
                 std::vector<Alert> shown;
                 for (const auto& s : t.alerts.shown())
                     shown.push_back(s.alert);
                 return shown;
             }()) {
            // Must be scheduled before runModal(), which blocks until the box is closed; the timer
            // fires inside its event loop. Capturing by reference is sound because the locals
            // outlive that call.
            QTimer::singleShot(100, [&] {
                for (QWidget* w : QApplication::topLevelWidgets()) {
                    if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) {
                        // Numbering restarts for each language, so the first German alert is
                        // archives_alert1_de.png and the first English one archives_alert1_en.png.
                        box->grab().save(folder + q("/archives_alert%1").arg(++n) + suffix + q(".png"));
                        // Closing the box lets runModal() return; without it the loop would wait
                        // for a user.
                        box->close();
                    }
                }
            });
            real.runModal(a);
        }
    }
}
