// The preferences' quick-add buttons and a template made from an entry, wired
// as the program wires them: the new row of the real table opens for editing.
#include "editing/addcontroller.h"
#include "editing/quickaddtables.h"
#include "model/sharedcontrollers.h"
#include "platform/testing/recordinglocalizer.h"
#include "shell/guicontroller.h"
#include "shell/interfacewindows.h"
#include "shell/preferenceswindow.h"

#include "support/servicesfixture.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <memory>

using namespace selvano;

namespace {

// Reads its argument as UTF-8, so a literal with umlauts would come through whole.
QString k(const char* s) { return QString::fromUtf8(s); }

// Joins the preferences window to the add controller without the shell's installer. The commands'
// triggered signals go to the entry templates, and the table registry tells the controller which
// view shows the new row.
class QuickAddPrefs : public ::testing::Test {
protected:
    QuickAddPrefs()
    {
        // Set before AddController receives the services below. The tests read the localizer's
        // untranslated keys, such as "Number", as the texts of new rows.
        services.services.localizer = &localizer;
        controllers = makeSharedControllers(&owner);
        client = Record::create(RecordType::Client);
        // The numbers are chosen for their text order: digits come before letters, so a new row
        // still called "Number" sorts after "1200" and before "ZZ 9999".
        for (const auto& [number, title] : {std::pair{"1000", "Kasse"}, {"1200", "Bank"}, {"ZZ 9999", "Ausgleich"}}) {
            auto a = Record::create(RecordType::Account);
            a->setValue(k("number"), Value::string(k(number)));
            a->setValue(k("title"), Value::string(k(title)));
            client->mutableRecords(k("accounts")).append(a);
        }
        auto year = Record::create(RecordType::Year);
        auto tab = Record::create(RecordType::Thelist);
        year->mutableRecords(k("thelists")).append(tab);
        client->mutableRecords(k("theYears")).append(year);
        // The client goes in with its accounts, year and tab already filled, so the controllers
        // start from a complete record tree.
        controllers.clientController->setContent(std::make_shared<RecordList>(RecordList{client}));
        prefs = std::make_unique<PreferencesWindow>(
            PreferencesWindow::Context{&services.settings, &localizer, nullptr, &services.alerts, controllers, nullptr},
            nullptr);
        // Without animation a pane change is finished when the call returns, and the tests can
        // look at the pane at once.
        prefs->setAnimated(false);
        add = std::make_unique<AddController>(services.services, controllers);
        tables = std::make_unique<QuickAddTables>(add.get());
        // As the program connects them.
        tables->setTable(AddController::QuickAddTable::Accounts, prefs->accountsPane().table());
        // Each kind of quick-add has its own table slot. A wrong pairing would open the editor in
        // another pane's view, and editorOf would find nothing in the expected one.
        tables->setTable(AddController::QuickAddTable::Groups, prefs->categoriesPane().table());
        tables->setTable(AddController::QuickAddTable::Templates, prefs->templatesPane().table());
        QObject::connect(prefs->command(k("addAccount")), &QAction::triggered, &add->templates(), &EntryTemplates::addAccount);
        QObject::connect(prefs->command(k("addGroup")), &QAction::triggered, &add->templates(), &EntryTemplates::addGroup);
        // This connection lets a template made elsewhere bring its pane forward; the second test
        // depends on it.
        QObject::connect(&add->templates(), &EntryTemplates::selectTemplatesPrefsButtonClicked, prefs.get(),
                         &PreferencesWindow::selectTab4);
    }

    ~QuickAddPrefs() override
    {
        // Users go before what they use: the registry holds the add controller and was given the
        // window's tables, so it is destroyed first and the window last.
        tables.reset();
        add.reset();
        prefs.reset();
    }

    // Gives the line edit open in the view's current cell. The result is null when that cell has
    // no widget or one of another kind, so a null also proves that editing has ended.
    static QLineEdit* editorOf(QTableView* view)
    {
        return qobject_cast<QLineEdit*>(view->indexWidget(view->currentIndex()));
    }

    testsupport::TestServices services;
    RecordingLocalizer localizer;
    QObject owner;
    SharedControllers controllers;
    RecordPtr client;
    std::unique_ptr<PreferencesWindow> prefs;
    std::unique_ptr<AddController> add;
    std::unique_ptr<QuickAddTables> tables;
};

} // namespace

TEST_F(QuickAddPrefs, TheAccountsPanesAddButtonOpensTheNewRowWithNumberSelected)
{
    // Sorting by number makes the new row land in the middle of the table, so the test shows that
    // the editor follows the sorted position and not the end of the list.
    controllers.accountController->setSortDescriptors({{k("properties.number"), true}});
    prefs->selectTab3();
    prefs->command(k("addAccount"))->trigger();
    QTableView* table = prefs->accountsPane().table();
    QLineEdit* editor = editorOf(table);
    ASSERT_TRUE(editor);
    EXPECT_EQ(table->currentIndex().row(), 2); // between 1200 and ZZ 9999
    // The whole placeholder is selected, so the first key typed replaces it: "1800" results, not
    // "Number1800".
    EXPECT_EQ(editor->selectedText(), k("Number"));
    // A picture is saved only when the environment variable names a folder; an ordinary run skips
    // this.
    if (const QString folder = qEnvironmentVariable("SELVANO_SHOTS"); !folder.isEmpty())
        prefs->grab().save(folder + k("/prefs-quickadd.png"));
    QTest::keyClicks(editor, k("1800"));
    QTest::keyClick(editor, Qt::Key_Return);
    // Qt's item delegates commit on Return through a queued call, so the events have to run before
    // the record is read.
    QApplication::processEvents();
    // The client's own list keeps the order of adding, so the new account is last here although
    // its row was 2 in the sorted table.
    EXPECT_EQ(client->records(k("accounts")).last()->text(k("number")), k("1800"));
}

TEST_F(QuickAddPrefs, ATemplateFromAnEntryBringsTheTemplatesPaneForwardWithItsRowInEdit)
{
    auto e = Record::create(RecordType::Item);
    e->setValue(k("title"), Value::string(k("Druckerpapier")));
    // makeTemplateFromItem takes no argument; the entry reaches it through the shared items
    // controller.
    controllers.itemsController->addObject(e);
    // Starting on another pane makes the later check meaningful: Templates can be current only if
    // the call switched to it.
    prefs->selectTab1();
    add->templates().makeTemplateFromItem();
    EXPECT_TRUE(prefs->isVisible());
    EXPECT_EQ(prefs->currentPane(), PreferencesWindow::Templates);
    QLineEdit* editor = editorOf(prefs->templatesPane().table());
    ASSERT_TRUE(editor);
    // The template takes over the entry's title, and the editor opens with that title selected
    // instead of a placeholder.
    EXPECT_EQ(editor->selectedText(), k("Druckerpapier"));
}

// The set-up assistant of the start-up's welcome sheet: its accounts and
// categories tables add a row in place, wired as the program wires them.
TEST_F(QuickAddPrefs, TheAssistantsTablesAddAccountsAndCategoriesInPlace)
{
    QWidget main;
    GUIController gui(services.services);
    QtInterfaceWindows windows(&main, &gui,
                               PreferencesWindow::Context{&services.settings, &localizer, nullptr, &services.alerts,
                                                          controllers, nullptr});
    // The two objects need each other: the windows get the controller when constructed, and the
    // controller gets the windows afterwards.
    gui.setWindows(&windows);
    // The set-up tables have slots of their own beside those of the preferences, so the same
    // accounts can be added from either place.
    tables->setTable(AddController::QuickAddTable::AccountsSetup, windows.accountsTableSetup());
    tables->setTable(AddController::QuickAddTable::GroupsSetup, windows.groupsTableSetup());
    QObject::connect(&windows, &QtInterfaceWindows::addAccountSetupClicked, &add->templates(), &EntryTemplates::addAccountSetup);
    QObject::connect(&windows, &QtInterfaceWindows::addGroupSetupClicked, &add->templates(), &EntryTemplates::addGroupSetup);

    bool closed = false;
    // The handler only sets a flag, which shows later whether Close was reached and, until then,
    // that no key closed the sheet early.
    windows.setStartupSheetHandlers([&closed] { closed = true; }, nullptr);
    main.show();
    windows.showStartupSheet(true);
    QWidget* welcome = windows.window(InterfaceWindow::Welcome);
    ASSERT_TRUE(welcome->isVisible());
    EXPECT_TRUE(welcome->findChild<QPushButton*>(k("quitButton"))->isHidden()); // no quit handler given
    welcome->findChild<QPushButton*>(k("assistantButton"))->click();
    ASSERT_FALSE(windows.assiView()->isHidden());

    QTableView* accounts = windows.accountsTableSetup();
    EXPECT_EQ(accounts->objectName(), k("accountsTableSetup"));
    // These are the fixture's three accounts; the additions below bring the client's list to 4 and
    // then 5.
    EXPECT_EQ(accounts->model()->rowCount(), 3);
    windows.assiView()->findChild<QPushButton*>(k("addAccountSetupButton"))->click();
    QLineEdit* editor = editorOf(accounts);
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->selectedText(), k("Number"));
    QTest::keyClicks(editor, k("1800"));
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(client->records(k("accounts")).size(), 4);
    EXPECT_EQ(client->records(k("accounts")).last()->text(k("number")), k("1800"));
    // Return ends the cell's editing and nothing else: the assistant stays, with its next steps.
    const auto assistantOpen = [&] {
        // isHidden tells only about the view's own state, not its parent's, so the window's
        // visibility is asked as well. The setting must still be false, because finishing the
        // assistant sets it.
        return welcome->isVisible() && !windows.assiView()->isHidden() && !services.settings.boolValue(k("isSetupDone"));
    };
    EXPECT_TRUE(assistantOpen());
    EXPECT_FALSE(closed);
    // A new account typed whole by keys: its number, Tab, its title, Return.
    windows.assiView()->findChild<QPushButton*>(k("addAccountSetupButton"))->click();
    editor = editorOf(accounts);
    ASSERT_TRUE(editor);
    QTest::keyClicks(editor, k("1810"));
    // Tab commits the number and moves the editing to the title cell of the same row.
    QTest::keyClick(editor, Qt::Key_Tab);
    QApplication::processEvents();
    // The current cell has changed, so the editor is fetched again; the old pointer belongs to the
    // number cell.
    editor = editorOf(accounts);
    ASSERT_TRUE(editor);
    QTest::keyClicks(editor, k("Postbank"));
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
    ASSERT_EQ(client->records(k("accounts")).size(), 5);
    EXPECT_EQ(client->records(k("accounts")).last()->text(k("number")), k("1810"));
    EXPECT_EQ(client->records(k("accounts")).last()->text(k("title")), k("Postbank"));
    EXPECT_FALSE(editorOf(accounts)) << "the cell's editing ended";
    EXPECT_TRUE(assistantOpen());

    windows.assiView()->findChild<QPushButton*>(k("addGroupSetupButton"))->click();
    editor = editorOf(windows.groupsTableSetup());
    ASSERT_TRUE(editor);
    QTest::keyClicks(editor, k("Reisekosten"));
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
    // The client began without categories, so a size of 1 rules out a second row from a doubled
    // connection.
    ASSERT_EQ(client->records(k("groups")).size(), 1);
    EXPECT_EQ(client->records(k("groups")).first()->text(k("title")), k("Reisekosten"));
    EXPECT_TRUE(assistantOpen());
    if (const QString folder = qEnvironmentVariable("SELVANO_SHOTS"); !folder.isEmpty())
        welcome->grab().save(folder + k("/assistant.png"));

    // Finishing leads back to the welcome view; its Close ends the start-up sheet through the handler.
    windows.assiView()->findChild<QPushButton*>(k("finishAssiButton"))->click();
    EXPECT_TRUE(services.settings.boolValue(k("isSetupDone")));
    welcome->findChild<QPushButton*>(k("closeWelcomeButton"))->click();
    EXPECT_TRUE(closed);
    // Since the handler did no more than set its flag, the test puts the sheet away itself.
    windows.showStartupSheet(false);
    EXPECT_FALSE(welcome->isVisible());
}
