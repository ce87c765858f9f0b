// The shell's two steps of the wiring: the main window as the host of the
// libraries' commands, and the connections that cross libraries at the shell
// (the File menu's archive and import items, quit, the set-up assistant), and
// the keyboard in the main window's lists and the assistant's tables.
#include "editing/addcontroller.h"
#include "editing/editinginstall.h"
#include "editing/itemwindow.h"
#include "editing/tabwindow.h"
#include "editing/yearwindow.h"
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
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMenuBar>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <algorithm>
#include <functional>

#include "support/installfixture.h"

using namespace selvano;

namespace {

// Stands in for the program's lifecycle: a quit is counted, so the test process keeps running, and
// a relaunch is reported as not done.
class CountingLifecycle : public AppLifecycle {
public:
    void terminate() override { ++terminations; }
    bool relaunch() override { return false; }
    int terminations = 0;
};

// Builds the shell's wiring over the install fixture, which supplies the services, controllers,
// owner and sample records. Derived tests thus work with the real main window and the features'
// own windows.
class ShellInstall : public testsupport::InstallFixture {
protected:
    ShellInstall()
    {
        // The order follows the dependencies. The main window needs the delegate, its host is
        // passed to the features, the import takes the editing features, and the shell comes last
        // because it connects all of them.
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
        // A member would otherwise be destroyed after this body, and so after the main window.
        // Resetting it here makes the window of the VAT feature go first.
        vat.voranmeldungWindow.reset();
        // The frame holds a plain pointer to the window, so the fixture deletes it by hand.
        delete frame.window;
    }

    // The paths belong to the base fixture and are therefore ready when this member is
    // constructed; the features receive its address in the constructor body.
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
    // Pairs the host's names with the views fetched directly from their windows, so a name leading
    // to the wrong table fails with that name in the message.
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
        // Checked on its own because two nulls would pass the comparison that follows.
        EXPECT_NE(table, nullptr) << name;
        EXPECT_EQ(h.table(QString::fromLatin1(name)), table) << name;
    }
    // An unknown name gives null and no other table in its place.
    EXPECT_EQ(h.table(QStringLiteral("noSuchTable")), nullptr);
    EXPECT_EQ(h.mainWindow(), frame.window);
    EXPECT_EQ(h.preferencesWindow(), prefs);
    // The names come from the window class itself, so a button added to that list is checked here
    // without changing the test. The commands below work the same way.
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
    // Separators are left out, so the test fixes the order of the commands but not their grouping.
    for (const QAction* a : importMenu->actions())
        if (!a->isSeparator())
            names << a->objectName();
    QStringList expected{QStringLiteral("importClientAction"), QStringLiteral("importDatabaseAction"),
                         QStringLiteral("importYearAction"), QStringLiteral("importTabAction"),
                         QStringLiteral("importAccountsAction")};
    // The import library supplies the middle part of the list, so the expectation follows its
    // commands; one more import closes the menu.
    expected << importMenuCommands() << QStringLiteral("importMoneyMoneyAction");
    EXPECT_EQ(names, expected);
}

TEST_F(ShellInstall, QuitFromTheMainWindowGoesToTheProgramsLifecycle)
{
    emit frame.window->quitRequested();
    // Exactly one: a signal connected twice would count 2, a missing connection 0.
    EXPECT_EQ(lifecycle.terminations, 1);
}

TEST_F(ShellInstall, TheSetUpAssistantsAddButtonsAddToTheClientsLists)
{
    // The client list as a load leaves it (the delegate starts with none).
    ctl.clientController->setContent(std::make_shared<RecordList>(RecordList{client}));
    // The client is selected before the counts are taken, so the sizes before and after refer to
    // the same client's lists.
    ctl.clientController->setSelectedObjects({client});
    const qsizetype accounts = ctl.accountController->arrangedObjects().size();
    const qsizetype groups = ctl.groupController->arrangedObjects().size();
    // The signals are emitted directly, without opening the assistant, so this covers the
    // connections and not the buttons.
    emit frame.interfaceWindows->addAccountSetupClicked();
    emit frame.interfaceWindows->addGroupSetupClicked();
    // One more than before also catches a doubled connection, which would add two records for one
    // click.
    EXPECT_EQ(ctl.accountController->arrangedObjects().size(), accounts + 1);
    EXPECT_EQ(ctl.groupController->arrangedObjects().size(), groups + 1);
}

// The program makes the menus after the entry editor's start-up wiring: at their first use
// through the host, or when the composition root asks. They come out as they do at once.
class ShellMenusWhenFirstUsed : public testsupport::InstallFixture {
protected:
    // Describes the menu bar in its order, a menu as "objectName|text" and a plain action by its
    // text, so that two windows can be compared as lists of strings.
    static QStringList menuBarOf(MainWindow* window)
    {
        QStringList menus;
        for (const QAction* a : window->menuBar()->actions())
            menus << (a->menu() ? a->menu()->objectName() + QLatin1Char('|') + a->text() : a->text());
        return menus;
    }
    // Collects the named actions found anywhere below the window as "name|text|shortcut".
    // Duplicates stay in the list, so an action made twice shows up as a difference.
    static QStringList actionsOf(MainWindow* window)
    {
        QStringList names;
        for (const QAction* a : window->findChildren<QAction*>())
            if (!a->objectName().isEmpty())
                names << a->objectName() + QLatin1Char('|') + a->text() + QLatin1Char('|') + a->shortcut().toString();
        // findChildren follows the object tree, whose order depends on when things were made.
        // Sorting removes that difference between the two ways of building.
        names.sort();
        return names;
    }

    ImageLibrary images{paths.resourcesFolder()};
};

// Builds two windows over the same services and controllers, one with its menus at once and one
// with them delayed, and uses the first as the measure for the second.
TEST_F(ShellMenusWhenFirstUsed, AreMadeAtTheFirstAskAndOnceAsTheyAreMadeAtOnce)
{
    SelvanoAppDelegate atOnceDelegate(services, ctl);
    // Leaving out the last argument gives the menus at once.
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
    // The menus exist already through the call to menu, so this second request must leave them
    // alone; the count of one fileMenu shows it.
    later.host->buildMenus();
    EXPECT_EQ(later.window->findChildren<QMenu*>(QStringLiteral("fileMenu")).size(), 1);
    EXPECT_EQ(menuBarOf(later.window), menuBarOf(atOnce.window));
    EXPECT_EQ(actionsOf(later.window), actionsOf(atOnce.window));
    // An empty list has no first element to look at, and two empty menu bars would have passed as
    // equal above.
    ASSERT_FALSE(menuBarOf(later.window).isEmpty());
    EXPECT_TRUE(menuBarOf(later.window).first().startsWith(QStringLiteral("fileMenu|")));

    // The set-up assistant's tables make the welcome window.
    EXPECT_NE(later.host->table(QStringLiteral("accountsTableSetup")), nullptr);
    EXPECT_NE(later.window->findChild<QDialog*>(QStringLiteral("welcomeWindow")), nullptr);
    // Both windows are deleted while the delegates they were built with, locals of this test,
    // still exist.
    delete atOnce.window;
    delete later.window;
}

// ---- the keyboard in the main window's lists and in the set-up assistant ----
// A client with two years, two tabs in the first, three entries in its first tab, two
// accounts and two categories: every list has rows to move between (a list with rows is
// where Qt keeps Tab for its cells).
class ShellKeyboard : public ShellInstall {
protected:
    // The base constructor has finished the wiring by now. The second year and tab go straight
    // into the records before the client list is set; the rest goes through the controllers after
    // client, year and tab are selected, so it lands under that selection.
    ShellKeyboard()
    {
        // The client list as a load leaves it (the delegate starts with none).
        client->mutableRecords(QStringLiteral("theYears")).append(record(RecordType::Year, "dateValue", "2016"));
        year->mutableRecords(QStringLiteral("thelists")).append(record(RecordType::Thelist, "title", "Juli"));
        ctl.clientController->setContent(std::make_shared<RecordList>(RecordList{client}));
        ctl.clientController->setSelectedObjects({client});
        ctl.yearController->setSelectedObjects({year});
        ctl.listController->setSelectedObjects({tab});
        for (const char* title : {"Druckerpapier", "Porto", "Miete"})
            ctl.itemsController->addObject(record(RecordType::Item, "title", title));
        for (const char* number : {"1000", "1200"})
            ctl.accountController->addObject(record(RecordType::Account, "number", number));
        for (const char* title : {"Büro", "Reise"})
            ctl.groupController->addObject(record(RecordType::Group, "title", title));
    }

    // Makes a record with one text value. The value is read as UTF-8 because of titles such as
    // "Büro"; the keys are plain ASCII.
    static RecordPtr record(RecordType type, const char* key, const char* value)
    {
        RecordPtr r = Record::create(type);
        r->setValue(QString::fromLatin1(key), Value::string(QString::fromUtf8(value)));
        return r;
    }

    // Shows the window and gives it the keyboard.
    static bool activate(QWidget* window)
    {
        window->show();
        window->raise();
        window->activateWindow();
        // Qt reports a focus widget only for the active window, so callers must stop when this
        // returns false; their focus checks would mean nothing.
        return QTest::qWaitForWindowActive(window);
    }

    // Returns a readable text when nothing has the focus, so a failed comparison shows what
    // happened instead of an empty name.
    static QString focusName()
    {
        const QWidget* focus = QApplication::focusWidget();
        return focus ? focus->objectName() : QStringLiteral("(nothing)");
    }

    // A key as the keyboard gives it: to the widget that has the focus.
    static void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // Without a focus widget the key is dropped, and the name check that follows shows
        // "(nothing)".
        if (QWidget* focus = QApplication::focusWidget())
            QTest::keyClick(focus, key, modifiers);
    }
    static void pressTab() { press(Qt::Key_Tab); }
    // Qt reports Shift+Tab as a key of its own, Backtab, with the Shift modifier still set.
    static void pressBacktab() { press(Qt::Key_Backtab, Qt::ShiftModifier); }

    QTableView* table(const char* name) { return frame.host->table(QString::fromLatin1(name)); }
};

TEST_F(ShellKeyboard, TabAndShiftTabLeaveTheYearsTabsAndEntriesListsAndTheArrowsMoveWithin)
{
    ASSERT_TRUE(activate(frame.window));
    for (const char* name : {"yearsTable", "listsTable", "itemsTable"}) {
        SCOPED_TRACE(name);
        QTableView* list = table(name);
        // The list gets the focus as if tabbed into, so each round starts from the list itself,
        // wherever the last one ended.
        list->setFocus(Qt::TabFocusReason);
        ASSERT_EQ(focusName(), QString::fromLatin1(name));
        // Three steps test both directions: Tab leaves forward, Shift+Tab returns to the list, and
        // a second Shift+Tab leaves backward. A list that kept Tab for its cells would fail at the
        // first.
        pressTab();
        EXPECT_NE(focusName(), QString::fromLatin1(name)) << "Tab stays in the list";
        pressBacktab();
        EXPECT_EQ(focusName(), QString::fromLatin1(name)) << "Shift+Tab does not come back";
        pressBacktab();
        EXPECT_NE(focusName(), QString::fromLatin1(name)) << "Shift+Tab stays in the list";
    }
    // From the entries, Tab goes round the window to the years and the tabs.
    table("itemsTable")->setFocus(Qt::TabFocusReason);
    QStringList reached;
    // Stops as soon as both lists have been reached. The limit of 80 presses ends the walk when
    // the focus is caught somewhere, and the message then prints the path taken.
    for (int i = 0; i < 80 && !(reached.contains(QStringLiteral("yearsTable")) && reached.contains(QStringLiteral("listsTable"))); ++i) {
        pressTab();
        reached << focusName();
    }
    EXPECT_TRUE(reached.contains(QStringLiteral("yearsTable"))) << reached.join(QStringLiteral(", ")).toStdString();
    EXPECT_TRUE(reached.contains(QStringLiteral("listsTable"))) << reached.join(QStringLiteral(", ")).toStdString();
    // The arrow keys move from entry to entry.
    QTableView* entries = table("itemsTable");
    entries->setFocus(Qt::TabFocusReason);
    // With three entries and the first selected, one Down must give exactly index 1, both moving
    // the selection and dropping the old one.
    ctl.itemsController->setSelectionIndex(0);
    press(Qt::Key_Down);
    EXPECT_EQ(focusName(), QStringLiteral("itemsTable"));
    EXPECT_EQ(ctl.itemsController->selectionIndexes(), IndexSet{1});
}

TEST_F(ShellKeyboard, TabWalksTheSetUpAssistantFromTheAccountsTableToFinishAndShiftTabBack)
{
    // The view is only a part of the dialog; the top-level window around it is what can be shown
    // and activated.
    QWidget* welcome = frame.interfaceWindows->welcomeView()->window();
    ASSERT_TRUE(activate(welcome));
    welcome->findChild<QPushButton*>(QStringLiteral("assistantButton"))->click();
    ASSERT_FALSE(frame.interfaceWindows->assiView()->isHidden());
    // The keyboard starts in the accounts table.
    ASSERT_EQ(focusName(), QStringLiteral("accountsTableSetup"));
    const QStringList order{QStringLiteral("accountsTableSetup"), QStringLiteral("addAccountSetupButton"),
                            QStringLiteral("groupsTableSetup"),   QStringLiteral("addGroupSetupButton"),
                            QStringLiteral("assistantPrefsButton"), QStringLiteral("finishAssiButton")};
    QStringList forward{focusName()};
    // Counts names, not arrivals: six names need five presses, so the loop ends even if the focus
    // never moves.
    while (forward.size() < order.size()) {
        pressTab();
        forward << focusName();
    }
    EXPECT_EQ(forward, order);
    // Starts where the forward walk ended, on the finish button if that walk was right, and takes
    // five steps back.
    QStringList back{focusName()};
    while (back.size() < order.size()) {
        pressBacktab();
        back << focusName();
    }
    // Turned round, the way back can be compared with the same expected order.
    std::reverse(back.begin(), back.end());
    EXPECT_EQ(back, order);

    // A cell being edited keeps its Tab: it goes on to the next cell, still in the table.
    QTableView* accounts = frame.interfaceWindows->accountsTableSetup();
    accounts->setFocus(Qt::TabFocusReason);
    const QModelIndex first = accounts->model()->index(0, 0);
    // The cell is made current before it is edited, since Tab moves on from the current cell: here
    // from row 0, column 0 to row 0, column 1.
    accounts->setCurrentIndex(first);
    accounts->edit(first);
    auto* editor = qobject_cast<QLineEdit*>(accounts->indexWidget(first));
    ASSERT_NE(editor, nullptr);
    // The key goes to the editor and not to the table, because an open editor treats Tab
    // differently from a table that merely has the focus.
    QTest::keyClick(editor, Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_EQ(accounts->currentIndex(), accounts->model()->index(0, 1));
    EXPECT_NE(qobject_cast<QLineEdit*>(accounts->indexWidget(accounts->currentIndex())), nullptr);
    // The focus sits in the new cell's editor, a descendant of the table, so the table's own name
    // would not be found here.
    EXPECT_TRUE(accounts->isAncestorOf(QApplication::focusWidget()));
    welcome->hide();
}

TEST_F(ShellKeyboard, ReturnOrEnterOnTheSelectedEntryYearOrTabOpensItsWindow)
{
    // Functions and not pointers, because the entry's window may not exist yet: ifBuilt is asked
    // after the key press, when opening should have built it.
    const std::pair<const char*, std::function<QWidget*()>> lists[] = {
        {"itemsTable", [this] { return static_cast<QWidget*>(editing.itemWindow.ifBuilt()); }},
        {"yearsTable", [this] { return static_cast<QWidget*>(editing.yearWindow); }},
        {"listsTable", [this] { return static_cast<QWidget*>(editing.tabWindow); }},
    };
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
        for (const auto& [name, window] : lists) {
            SCOPED_TRACE(std::string(name) + (key == Qt::Key_Return ? " Return" : " Enter"));
            // Repeated in each round, since the window opened in the round before may have taken
            // the activation from the main window.
            ASSERT_TRUE(activate(frame.window));
            table(name)->setFocus(Qt::TabFocusReason);
            ASSERT_EQ(focusName(), QString::fromLatin1(name));
            // The Enter of the number pad arrives with the keypad modifier, unlike Return, so both
            // forms are sent as a keyboard gives them.
            press(key, key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
            QWidget* opened = window();
            EXPECT_TRUE(opened && opened->isVisible());
            // Hidden again so that the round with the other key cannot pass on a window left open
            // by this one.
            if (opened)
                opened->hide();
        }
    }
}

} // namespace
