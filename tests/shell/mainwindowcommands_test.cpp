// The main window with its menus, toolbar and interface windows wired as in the program.
#include "model/sharedcontrollers.h"
#include "platform/images.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "platform/settings.h"
#include "platform/testing/recordinglocalizer.h"
#include "platform/testing/recordingpopover.h"
#include "platform/testing/recordingworkspace.h"
#include "shell/forwarders.h"
#include "shell/guicontroller.h"
#include "shell/interfacewindows.h"
#include "shell/mainmenu.h"
#include "shell/maintoolbar.h"
#include "shell/mainwindow.h"
#include "shell/toolbarcustomization.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTableView>
#include <QToolBar>
#include <QTest>
#include <QToolButton>

#include <memory>

#include "support/testsupport.h"

using namespace selvano;

namespace {

// Drives a real main window through its menu actions, toolbar items, sheets and preferences, and
// checks what each one sets off. The main window's hidden push buttons are the meeting point: menu
// and toolbar commands click them, the fixture counts the clicks by name, and effectOf turns these
// counts and the recorded program launches into one string to compare. Sheets and helper windows
// are reached through QtInterfaceWindows, which is built on the main window and joined to the GUI
// controller in both directions. The settings, click counts and workspace record are shared by the
// steps of a test, so a check for "nothing happened" depends on when they were last cleared.
class MainWindowWired : public ::testing::Test {
protected:
    // The order of the steps matters: the shared controllers come before the window that shows
    // them, and the window and the GUI controller before the interface windows, which take both.
    // setWindows then closes the circle, and the commands are installed once every object they
    // join exists.
    MainWindowWired() : images(Paths::systemRoots().resources)
    {
        // The services are passed on as pointers to fixture members, so those members must outlive
        // the objects built with them here.
        Services s;
        s.settings = &settings;
        s.workspace = &workspace;
        s.log = &log;
        s.localizer = &localizer;
        controllers = makeSharedControllers(&owner);
        window = std::make_unique<MainWindow>(controllers, &images);
        commands = new MainWindowCommands(s, &owner);
        toolbar = new ToolbarController(&settings, &localizer, &images, &owner);
        gui = new GUIController(s, &owner);
        windows = new QtInterfaceWindows(window.get(), gui, &settings, &localizer, &owner);
        gui->setWindows(windows);
        installMainWindowCommands(*window, *commands, *gui, *toolbar, &localizer);
        // Comes after setWindows, so that the GUI controller already has its windows when it wakes
        // up.
        gui->awakeFromNib();
        // The connection has no context object, so it lasts as long as the button itself. Its
        // lambda writes to clicks through the fixture, which must therefore still be whole while
        // the buttons exist.
        for (const QString& name : MainWindow::hiddenButtonNames())
            QObject::connect(window->hiddenButton(name), &QPushButton::clicked, [this, name] { ++clicks[name]; });
        // The calculator command has no hidden button to count: it is recognised by the launch
        // that the workspace records, so the workspace is told that this program can be launched.
        workspace.setLaunchable(kCalculatorIdentifier);
    }

    // The window goes first, while every other member is still there, the click map that the
    // button lambdas write to included.
    ~MainWindowWired() override { window.reset(); }

    // Searches the window's children at any depth by object name and gives null when none matches,
    // which is why the tests that walk a table assert the result before they use it.
    QAction* menuAction(const QString& name) const { return window->findChild<QAction*>(name); }

    // What one command did: the hidden buttons clicked, and the programs launched.
    QString effectOf(QAction* action)
    {
        // Both records are emptied first, so the string tells only what this one action did and
        // not what earlier ones left behind.
        clicks.clear();
        workspace.clear();
        // Runs the connected commands before it returns, so their clicks and launches can be read
        // at once. A disabled action emits nothing and would give an empty string.
        action->trigger();
        QStringList effects;
        // The count is part of the text: a command wired twice gives "printButtonx2" instead of
        // "printButtonx1" and fails the comparison.
        for (auto it = clicks.cbegin(); it != clicks.cend(); ++it)
            effects << QStringLiteral("%1x%2").arg(it.key()).arg(it.value());
        for (const QString& launched : workspace.arguments(RecordingWorkspace::Call::Kind::Launch))
            effects << QStringLiteral("launch ") + launched;
        // Sorting makes the result independent of the order in which the effects came. A second,
        // unwanted effect shows up after a comma.
        effects.sort();
        return effects.join(QLatin1Char(','));
    }

    SettingsStore settings{QString()};
    RecordingWorkspace workspace;
    Log log;
    RecordingLocalizer localizer;
    ImageLibrary images;
    // Declared after the settings, workspace, log, localizer and images. Members are destroyed in
    // reverse order, so the objects parented to owner go before the services they point to.
    QObject owner;
    SharedControllers controllers;
    std::unique_ptr<MainWindow> window;
    // This pointer and the three after it are not deleted by the fixture: the objects were created
    // with owner as their parent and go with it.
    MainWindowCommands* commands = nullptr;
    ToolbarController* toolbar = nullptr;
    GUIController* gui = nullptr;
    QtInterfaceWindows* windows = nullptr;
    // The first click on a button inserts its name with zero and raises it to one. A name that is
    // absent was not clicked, so an empty map means that no hidden button was clicked at all.
    QMap<QString, int> clicks;
};

} // namespace

TEST_F(MainWindowWired, EachMenuCommandRunsItsCommandOnce)
{
    const struct {
        const char* action;
        // Written exactly as effectOf builds it: the button's name, "x" and the number of clicks,
        // or "launch" and the program.
        const char* effect;
    } cases[] = {
        {"printAction", "printButtonx1"},
        {"exportAction", "exportButtonx1"},
        {"newYearAction", "yearButtonx1"},
        {"newTabAction", "listButtonx1"},
        {"newEntryAction", "addItemButtonx1"},
        {"deleteEntryAction", "deleteItemButtonx1"},
        {"calculatorAction", "launch calculator"},
        {"reportsAction", "journalButtonx1"},
        {"searchAction", "searchButtonx1"},
        {"voranmeldungAction", "voranmeldungButtonx1"},
        {"inventoryAction", "inventoryButtonx1"},
        {"cashBookAction", "kassenBuchButtonx1"},
        {"depreciationsAction", "allowanceButtonx1"},
        {"overviewAction", "uebersichtBuchButtonx1"},
    };
    for (const auto& c : cases) {
        QAction* action = menuAction(QString::fromLatin1(c.action));
        ASSERT_NE(action, nullptr) << c.action;
        EXPECT_EQ(effectOf(action), QString::fromLatin1(c.effect)) << c.action;
    }
    // Print and export sit in the File menu.
    const QList<QAction*> file = window->fileMenu()->actions();
    EXPECT_TRUE(file.contains(menuAction(QStringLiteral("printAction"))));
    EXPECT_TRUE(file.contains(menuAction(QStringLiteral("exportAction"))));
    EXPECT_EQ(file.last()->objectName(), QStringLiteral("quitAction"));
    // Every listed menu command exists, and the forwarding ones forward as listed.
    for (const MenuCommand& m : mainMenuCommands()) {
        // This second pass goes through the menu's own list rather than the table above, so a
        // command added to the menu is checked without a new row here.
        QAction* action = menuAction(m.objectName);
        ASSERT_NE(action, nullptr) << qPrintable(m.objectName);
        // Empty for a command that clicks no hidden button. Such a command only has to exist, and
        // it is not triggered here.
        const QString button = MainWindowCommands::buttonForAction(m.forwarder);
        if (!button.isEmpty()) {
            EXPECT_EQ(effectOf(action), button + QStringLiteral("x1")) << qPrintable(m.objectName);
        }
    }
}

TEST_F(MainWindowWired, EachToolbarItemRunsItsCommandOnce)
{
    QToolBar* bar = window->findChild<QToolBar*>(ToolbarController::kIdentifier);
    // The tool bar found inside the window must be the controller's own, which shows that it was
    // really installed there and not merely created.
    ASSERT_EQ(bar, toolbar->toolbar());
    const QHash<QString, QString> expected = {
        {NewEntryItemIdentifier, "listButtonx1"},       {JahrItemIdentifier, "yearButtonx1"},
        {PostenItemIdentifier, "addItemButtonx1"},      {DeleteItemIdentifier, "deleteItemButtonx1"},
        {RechnerItemIdentifier, "launch calculator"},   {JournalItemIdentifier, "journalButtonx1"},
        {SearchItemIdentifier, "searchButtonx1"},       {VoranmeldungItemIdentifier, "voranmeldungButtonx1"},
        {KassenbuchItemIdentifier, "kassenBuchButtonx1"}, {UebersichtItemIdentifier, "uebersichtBuchButtonx1"},
    };
    int commandsSeen = 0;
    for (QAction* a : bar->actions()) {
        // Spaces and separators carry no command, so they are neither triggered nor counted.
        if (isToolbarSpacingItem(a->objectName()))
            continue;
        ++commandsSeen;
        EXPECT_EQ(effectOf(a), expected.value(a->objectName())) << qPrintable(a->objectName());
    }
    // The count closes a gap in the loop: an item missing from the hash has an empty expected
    // string, which an item that does nothing would match. It also fails when one of the ten
    // listed items is not in the bar.
    EXPECT_EQ(commandsSeen, 10);
    // The print and export items, which only the factory builds, forward as well.
    std::unique_ptr<QAction> print(toolbar->itemForItemIdentifier(PrintItemIdentifier, false, nullptr));
    // Neither item is put into the tool bar, so the unique_ptr deletes it at the end of the test.
    std::unique_ptr<QAction> exporter(toolbar->itemForItemIdentifier(ExportItemIdentifier, false, nullptr));
    EXPECT_EQ(effectOf(print.get()), QStringLiteral("printButtonx1"));
    EXPECT_EQ(effectOf(exporter.get()), QStringLiteral("exportButtonx1"));
    // The title-bar search view's button opens the search popover at itself, and runs no command.
    RecordingPopover searchPopover;
    QWidget searchContent;
    gui->popovers().setSearchPopover(&searchPopover);
    gui->popovers().setSearchControls(&searchContent, window->searchViewButton(), &searchContent);
    // The export item tested above left its click in the map. Without this the check for no clicks
    // would fail.
    clicks.clear();
    window->searchViewButton()->click();
    EXPECT_TRUE(clicks.isEmpty());
    // Asserted rather than expected, because the next two lines read the first showing.
    ASSERT_EQ(searchPopover.showings().size(), 1u);
    EXPECT_EQ(searchPopover.showings()[0].view, &searchContent);
    EXPECT_EQ(searchPopover.showings()[0].anchor, window->searchViewButton());
}

TEST_F(MainWindowWired, TheInterfaceCommandsOfTheMenuReachTheirWindows)
{
    window->show();
    menuAction(QStringLiteral("helpAction"))->trigger();
    EXPECT_TRUE(windows->window(InterfaceWindow::Help)->isVisible());
    // The same command closes the window again when it is open, so two triggers end where they
    // began.
    menuAction(QStringLiteral("helpAction"))->trigger();
    EXPECT_FALSE(windows->window(InterfaceWindow::Help)->isVisible());
    menuAction(QStringLiteral("docsAction"))->trigger();
    EXPECT_TRUE(windows->window(InterfaceWindow::Docs)->isVisible());

    menuAction(QStringLiteral("preferencesAction"))->trigger();
    EXPECT_TRUE(windows->preferences()->isVisible());

    // The sheets are taken one at a time, each closed before the next is opened, as they all have
    // the main window as their parent.
    for (const auto& [name, sheet] : {std::pair{"firstPanelAction", InterfaceSheet::First},
                                      std::pair{"assiPanelAction", InterfaceSheet::Assi},
                                      std::pair{"accountPanelAction", InterfaceSheet::Account},
                                      std::pair{"entryPanelAction", InterfaceSheet::Entry},
                                      std::pair{"welcomeAction", InterfaceSheet::Welcome}}) {
        menuAction(QString::fromLatin1(name))->trigger();
        QDialog* d = windows->sheet(sheet);
        EXPECT_TRUE(d->isVisible()) << name;
        EXPECT_EQ(d->windowModality(), Qt::WindowModal) << name;
        EXPECT_EQ(d->parentWidget(), window.get()) << name;
        d->reject(); // the user closes it
        EXPECT_FALSE(d->isVisible()) << name;
        // Being hidden and no longer running are two separate states. A dialog the user closes has
        // to reset both.
        EXPECT_FALSE(windows->isSheetRunning(sheet)) << name;
    }

    workspace.clear();
    for (const char* name : {"selvanoWebsiteAction", "supportAction", "feedbackAction", "acknowledgementsAction",
                             "dravikWebsiteAction", "portfolioAction", "twitterAction", "adnAction"})
        menuAction(QString::fromLatin1(name))->trigger();
    QStringList urls = workspace.arguments(RecordingWorkspace::Call::Kind::OpenUrl);
    // Two checks on the same list: eight entries mean that each command opened one address, and
    // eight after removing duplicates mean that no two share one. Two commands with the same
    // address would pass the first check and give seven in the second.
    EXPECT_EQ(urls.size(), 8);
    urls.removeDuplicates();
    EXPECT_EQ(urls.size(), 8);

    menuAction(QStringLiteral("customizeToolbarAction"))->trigger();
    auto* dialog = window->findChild<ToolbarCustomizeDialog*>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    dialog->reject();
    // The map is not cleared anywhere in this test, so this covers every command triggered above:
    // none of them clicked a hidden button.
    EXPECT_TRUE(clicks.isEmpty());
}

TEST_F(MainWindowWired, APanelClosesByItsButtonAndOpensAgain)
{
    window->show();
    // The same dialog is used in both rounds: closing hides it and does not delete it, so the
    // pointer stays good.
    QDialog* entry = windows->sheet(InterfaceSheet::Entry);
    for (int round = 0; round < 2; ++round) {
        gui->sheets().openSheetEntry();
        ASSERT_TRUE(entry->isVisible());
        gui->sheets().openSheetEntry(); // already running: stays one sheet
        entry->findChild<QPushButton*>(QStringLiteral("closeButton"))->click();
        // One click is enough although the sheet was asked for twice: the requests are not
        // counted.
        EXPECT_FALSE(entry->isVisible());
        EXPECT_FALSE(windows->isSheetRunning(InterfaceSheet::Entry));
    }
}

TEST_F(MainWindowWired, TheWelcomeWindowLeadsThroughTheAssistant)
{
    window->show();
    gui->showWelcome();
    QDialog* welcome = windows->sheet(InterfaceSheet::Welcome);
    ASSERT_TRUE(welcome->isVisible());
    // isHidden tells whether the view itself was hidden, whatever the state of the dialog around
    // it, so it shows which of the two views is chosen.
    EXPECT_FALSE(windows->welcomeView()->isHidden());
    EXPECT_TRUE(windows->assiView()->isHidden());
    // Lets pending layout work finish, so that the size noted next is the settled one that the end
    // of the test compares with.
    QApplication::processEvents();
    const QSize welcomeSize = welcome->size();

    welcome->findChild<QPushButton*>(QStringLiteral("assistantButton"))->click();
    EXPECT_TRUE(windows->welcomeView()->isHidden());
    EXPECT_FALSE(windows->assiView()->isHidden());
    // Merely entering the assistant does not mark the setup as done; its finish button does.
    EXPECT_FALSE(settings.boolValue(QStringLiteral("isSetupDone")));

    welcome->findChild<QPushButton*>(QStringLiteral("finishAssiButton"))->click();
    EXPECT_TRUE(settings.boolValue(QStringLiteral("isSetupDone")));
    EXPECT_EQ(settings.integerValue(QStringLiteral("jaImage")), 2);
    EXPECT_FALSE(windows->welcomeView()->isHidden());
    EXPECT_TRUE(windows->assiView()->isHidden());
    EXPECT_TRUE(welcome->isVisible()); // the user closes it
    // It takes the welcome view's size again, with no empty area left by the assistant.
    QApplication::processEvents();
    EXPECT_EQ(welcome->size(), welcomeSize);

    welcome->findChild<QPushButton*>(QStringLiteral("closeWelcomeButton"))->click();
    EXPECT_FALSE(welcome->isVisible());
    EXPECT_FALSE(windows->isSheetRunning(InterfaceSheet::Welcome));
}

// The welcome window closed by its button or by Escape: the keyboard is in the entries, not in
// the read-only sum that comes first in the main window.
TEST_F(MainWindowWired, AfterTheWelcomeWindowClosesTheKeyboardIsInTheEntries)
{
    window->show();
    // The button first, then Escape, on the same main window, so the second round also shows that
    // the welcome window opens again after being closed.
    for (const bool escape : {false, true}) {
        SCOPED_TRACE(escape ? "Escape" : "Close");
        gui->showWelcome();
        QDialog* welcome = windows->sheet(InterfaceSheet::Welcome);
        ASSERT_TRUE(welcome->isVisible());
        welcome->activateWindow();
        // Focus and key presses depend on the active window, and activation arrives later than the
        // request, so the test waits for it.
        ASSERT_TRUE(QTest::qWaitForWindowActive(welcome));
        // The key goes to the widget that has the focus in the dialog, as a real key press would,
        // and to the dialog itself when none has.
        if (escape)
            QTest::keyClick(welcome->focusWidget() ? welcome->focusWidget() : welcome, Qt::Key_Escape);
        else
            welcome->findChild<QPushButton*>(QStringLiteral("closeWelcomeButton"))->click();
        ASSERT_FALSE(welcome->isVisible());
        window->activateWindow(); // as the window manager does
        QApplication::processEvents();
        // The widget that has the keyboard whenever the main window has it.
        EXPECT_EQ(window->focusWidget(), static_cast<QWidget*>(window->itemsTable()))
            << (window->focusWidget() ? window->focusWidget()->objectName().toStdString() : "nothing");
    }
}

TEST_F(MainWindowWired, ThePreferencesShowAndEditTheThreeRates)
{
    PreferencesWindow* prefs = windows->preferences();
    // The first start's values.
    EXPECT_EQ(prefs->taxesPane().rateField(1)->value(), 20.0);
    EXPECT_EQ(prefs->taxesPane().rateField(2)->value(), 10.0);
    EXPECT_EQ(prefs->taxesPane().rateField(3)->value(), 5.0);
    EXPECT_EQ(prefs->taxesPane().rateTitleField(1)->text(), QStringLiteral("Standard VAT"));
    EXPECT_EQ(prefs->taxesPane().rateTitleField(3)->text(), QStringLiteral("Third VAT"));
    EXPECT_EQ(prefs->taxesPane().rateField(1)->objectName(), QStringLiteral("prefsTax1"));

    // Setting the value is enough for a rate to reach the settings. A title is stored only when
    // its editing is finished, and setText does not report that, so the test emits editingFinished
    // itself further down.
    prefs->taxesPane().rateField(1)->setValue(19.0);
    EXPECT_EQ(settings.value(QStringLiteral("prefs1Rate")).toInt64(), 19);
    EXPECT_NE(settings.value(QStringLiteral("prefs1Rate")).kind(), Value::Kind::Double); // whole rates stay integers
    prefs->taxesPane().rateField(2)->setValue(5.5);
    // The value 5.5 has an exact binary form, so comparing floats for equality is sound here.
    EXPECT_EQ(settings.floatValue(QStringLiteral("prefs2Rate")), 5.5f);
    prefs->taxesPane().rateTitleField(2)->setText(QStringLiteral("Reduced"));
    emit prefs->taxesPane().rateTitleField(2)->editingFinished();
    EXPECT_EQ(settings.stringValue(QStringLiteral("prefs2RateTitle")), QStringLiteral("Reduced"));

    // A change from elsewhere shows at once.
    settings.setInteger(QStringLiteral("prefs3Rate"), 7);
    // Gives a notification that waits in the event queue the chance to reach the field before it
    // is read.
    QCoreApplication::processEvents();
    EXPECT_EQ(prefs->taxesPane().rateField(3)->value(), 7.0);

    // The help drawer.
    settings.setBool(QStringLiteral("prefsAlwaysShowPrefsHelpDawer"), true);
    // Changing the setting does not move the drawer at once. It is read when the preferences are
    // shown, and only then does the drawer open.
    EXPECT_TRUE(prefs->isHelpDrawerClosed());
    gui->showPrefs();
    EXPECT_FALSE(prefs->isHelpDrawerClosed());
    EXPECT_TRUE(prefs->isVisible());
}

TEST_F(MainWindowWired, FullScreenStepsTheTitleBarViewsAside)
{
    window->show();
    menuAction(QStringLiteral("fullScreenAction"))->trigger();
    EXPECT_TRUE(window->isFullScreen());
    // Of the two title-bar views checked, only this one gives way in full screen; the search view
    // stays. Leaving full screen must bring it back.
    EXPECT_TRUE(window->newsletterView()->isHidden());
    EXPECT_FALSE(window->searchView()->isHidden());
    menuAction(QStringLiteral("fullScreenAction"))->trigger();
    EXPECT_FALSE(window->isFullScreen());
    EXPECT_FALSE(window->newsletterView()->isHidden());
}

TEST_F(MainWindowWired, PreferencesOpenedFromTheAssistantComeToTheFront)
{
    // The assistant runs as a sheet on the main window; the preferences must not hide behind it.
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    gui->showWelcome();
    gui->selectAssi();
    auto* open = windows->assiView()->findChild<QPushButton*>(QStringLiteral("assistantPrefsButton"));
    ASSERT_TRUE(open);
    open->click();
    PreferencesWindow* prefs = windows->preferences();
    EXPECT_TRUE(prefs->isVisible());
    // Activation comes from the window system after the click has returned, so this waits up to
    // two seconds for it.
    EXPECT_TRUE(QTest::qWaitForWindowActive(prefs, 2000));
    EXPECT_EQ(QApplication::activeWindow(), prefs);
    // Typing reaches it while the sheet is still open.
    auto* title = prefs->taxesPane().rateTitleField(1);
    title->setFocus();
    QTest::keyClicks(title, QStringLiteral("x"));
    EXPECT_TRUE(title->text().endsWith(QLatin1Char('x')));
    // Ends the sheet that showWelcome opened, so none is still running when the fixture is taken
    // down.
    windows->endSheet(InterfaceSheet::Welcome);
}

// The help and documentation windows and the panels are made when first asked for: asking whether
// one is visible, or ordering it out, makes none.
TEST_F(MainWindowWired, TheHelpWindowsAndPanelsAreMadeWhenFirstAskedFor)
{
    // A second set of windows on the same main window, which starts with none of its own made. It
    // has no parent and goes at the end of the test.
    QtInterfaceWindows fresh(window.get(), gui, &settings, &localizer);
    // How many windows of the name the main window has (the fixture's own windows count too).
    const auto made = [this](const char* name) {
        // Only direct children of the main window are counted, so a widget of the same name deeper
        // inside one of them does not disturb the number.
        return int(window->findChildren<QWidget*>(QString::fromLatin1(name), Qt::FindDirectChildrenOnly).size());
    };
    // The counts are compared with these starting values and not with zero, because the fixture's
    // own set may already have made windows of the same names.
    const int helpBefore = made("helpWindow"), docsBefore = made("docWindow"), panelBefore = made("entryPanel");
    EXPECT_FALSE(fresh.isVisible(InterfaceWindow::Help));
    EXPECT_FALSE(fresh.isVisible(InterfaceWindow::Docs));
    fresh.orderOut(InterfaceWindow::Help);
    fresh.orderOutSheet(InterfaceSheet::Entry);
    EXPECT_EQ(made("helpWindow"), helpBefore);
    EXPECT_EQ(made("docWindow"), docsBefore);
    EXPECT_EQ(made("entryPanel"), panelBefore);

    QWidget* help = fresh.window(InterfaceWindow::Help);
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->objectName(), QStringLiteral("helpWindow"));
    EXPECT_EQ(fresh.window(InterfaceWindow::Help), help);
    // Read after window() was called twice: the first call makes the window and the second returns
    // the same one, so the count rises by one and not by two.
    EXPECT_EQ(made("helpWindow"), helpBefore + 1);
    QDialog* entry = fresh.sheet(InterfaceSheet::Entry);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->objectName(), QStringLiteral("entryPanel"));
    EXPECT_EQ(fresh.sheet(InterfaceSheet::Entry), entry);
    EXPECT_EQ(made("entryPanel"), panelBefore + 1);
    fresh.makeKeyAndOrderFront(InterfaceWindow::Help);
    EXPECT_TRUE(fresh.isVisible(InterfaceWindow::Help));
    fresh.orderOut(InterfaceWindow::Help);
    // Ordering out only hides: the pointer taken earlier is still good, and the window can be
    // shown again.
    EXPECT_FALSE(help->isVisible());
}

// The start-up sheet made ready ahead shows nothing and changes nothing: it then shows as always,
// with its Quit button, and the welcome window opened later from the menu has none.
TEST_F(MainWindowWired, TheStartupSheetMadeReadyAheadShowsAsAlways)
{
    int quits = 0;
    // Quit only calls the handler given here, so the test can count the clicks while the program
    // goes on running.
    windows->setStartupSheetHandlers([] {}, [&quits] { ++quits; });
    window->show();
    // Fetched before the sheet is made ready, so the checks below also show that preparing and
    // showing use this same dialog.
    QDialog* welcome = windows->sheet(InterfaceSheet::Welcome);
    auto* quit = welcome->findChild<QPushButton*>(QStringLiteral("quitButton"));
    ASSERT_NE(quit, nullptr);
    windows->prepareStartupSheet();
    EXPECT_FALSE(welcome->isVisible());
    EXPECT_TRUE(quit->isHidden());
    EXPECT_FALSE(windows->isStartupSheetShown());

    windows->showStartupSheet(true);
    EXPECT_TRUE(welcome->isVisible());
    EXPECT_EQ(welcome->windowModality(), Qt::WindowModal);
    EXPECT_FALSE(quit->isHidden());
    EXPECT_FALSE(windows->welcomeView()->isHidden());
    EXPECT_TRUE(windows->assiView()->isHidden());
    quit->click();
    EXPECT_EQ(quits, 1);
    // Quit left the sheet to its handler, so the test ends the start-up showing itself and then
    // closes the dialog as a user would.
    windows->showStartupSheet(false);
    welcome->reject();
    EXPECT_FALSE(welcome->isVisible());

    gui->showWelcome();
    EXPECT_TRUE(welcome->isVisible());
    // The start-up sheet and the menu's welcome window are one dialog, so the Quit button shown at
    // start-up has to be hidden again for this use.
    EXPECT_TRUE(quit->isHidden());
    welcome->reject();
}
