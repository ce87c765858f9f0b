/*
 * Fills the main window's menus and connects the toolbar and title-bar views to the same commands.
 * Each menu is a table of Item rows that makeAction turns into actions: a row with a forwarder
 * name runs MainWindowCommands::perform with it, another is looked up by object name in a table of
 * direct calls. The File menu already exists and is extended around its Quit item, while the other
 * menus are created here. installMainWindowCommands is meant to run once per window, since a
 * second run would add the menus again. mainMenuCommands lists the same items and forwarders for
 * callers that need the pairs.
 */
#include "shell/mainmenu.h"

#include "platform/localization.h"
#include "shell/forwarders.h"
#include "shell/guicontroller.h"
#include "shell/maintoolbar.h"
#include "shell/mainwindow.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>

#include <functional>

namespace selvano {

namespace {

// One row of a menu table. An empty forwarder means the item's work is found in the calls table
// under objectName; an empty shortcut leaves the action without one.
struct Item {
    const char* objectName; // nullptr: a separator
    const char* textKey;
    const char* forwarder;  // a MainWindowCommands action, or empty
    QKeySequence shortcut;
};

// The null text is never read, as makeAction returns for a separator before using it. The
// forwarder is an empty string rather than null.
Item sep() { return {nullptr, nullptr, "", {}}; }

} // namespace

// Pairs each item's object name with its forwarder, empty where the item calls its target
// directly. The pairs repeat what the menu tables below say, so an item added, renamed or rewired
// there has to be changed here too. Save and Quit, which the File menu brings along, are not
// listed.
const QList<MenuCommand>& mainMenuCommands()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const QList<MenuCommand> commands = {
        {QStringLiteral("printAction"), QStringLiteral("printButtonAction")},
        {QStringLiteral("exportAction"), QStringLiteral("exportButtonAction")},
        {QStringLiteral("preferencesAction"), {}},
        {QStringLiteral("newYearAction"), QStringLiteral("yearButtonAction")},
        {QStringLiteral("newTabAction"), QStringLiteral("listButtonAction")},
        {QStringLiteral("newEntryAction"), QStringLiteral("addItemButtonAction")},
        {QStringLiteral("deleteEntryAction"), QStringLiteral("deleteItemButtonAction")},
        {QStringLiteral("calculatorAction"), QStringLiteral("calculatorButtonAction")},
        {QStringLiteral("reportsAction"), QStringLiteral("journalButtonAction")},
        {QStringLiteral("searchAction"), QStringLiteral("searchButtonAction")},
        {QStringLiteral("voranmeldungAction"), QStringLiteral("voranmeldungButtonAction")},
        {QStringLiteral("inventoryAction"), QStringLiteral("inventoryButtonAction")},
        {QStringLiteral("cashBookAction"), QStringLiteral("kassenbuchButtonAction")},
        {QStringLiteral("depreciationsAction"), QStringLiteral("allowanceButtonAction")},
        {QStringLiteral("overviewAction"), QStringLiteral("ubersichtButtonAction")},
        {QStringLiteral("customizeToolbarAction"), {}},
        {QStringLiteral("fullScreenAction"), QStringLiteral("toggleFullScreen")},
        {QStringLiteral("welcomeAction"), {}},
        {QStringLiteral("helpAction"), {}},
        {QStringLiteral("docsAction"), {}},
        {QStringLiteral("firstPanelAction"), {}},
        {QStringLiteral("assiPanelAction"), {}},
        {QStringLiteral("accountPanelAction"), {}},
        {QStringLiteral("entryPanelAction"), {}},
        {QStringLiteral("selvanoWebsiteAction"), {}},
        {QStringLiteral("supportAction"), {}},
        {QStringLiteral("feedbackAction"), {}},
        {QStringLiteral("acknowledgementsAction"), {}},
        {QStringLiteral("dravikWebsiteAction"), {}},
        {QStringLiteral("portfolioAction"), {}},
        {QStringLiteral("twitterAction"), {}},
        {QStringLiteral("adnAction"), {}},
    };
    return commands;
}

void installMainWindowCommands(MainWindow& window, MainWindowCommands& commands, GUIController& gui,
                               ToolbarController& toolbar, const Localizer* localizer)
{
    const auto text = [localizer](const char* key) {
        // Read as UTF-8 because the keys contain characters such as "…" that Latin-1 lacks.
        // Without a localizer the English key itself is shown.
        const QString k = QString::fromUtf8(key);
        return localizer ? localizer->text(k) : k;
    };
    // What the items without a forwarder do, by object name.
    const QHash<QString, std::function<void()>> calls = {
        {QStringLiteral("preferencesAction"), [&gui] { gui.showPrefs(); }},
        {QStringLiteral("customizeToolbarAction"), [&toolbar, &window] { toolbar.runCustomizationPalette(&window); }},
        {QStringLiteral("welcomeAction"), [&gui] { gui.showWelcome(); }},
        {QStringLiteral("helpAction"), [&gui] { gui.toggleHelp(); }},
        {QStringLiteral("docsAction"), [&gui] { gui.toggleDocs(); }},
        {QStringLiteral("firstPanelAction"), [&gui] { gui.sheets().openSheetFirst(); }},
        {QStringLiteral("assiPanelAction"), [&gui] { gui.sheets().openSheetAssi(); }},
        {QStringLiteral("accountPanelAction"), [&gui] { gui.sheets().openSheetAccount(); }},
        {QStringLiteral("entryPanelAction"), [&gui] { gui.sheets().openSheetEntry(); }},
        {QStringLiteral("selvanoWebsiteAction"), [&gui] { gui.openSelvano(); }},
        {QStringLiteral("supportAction"), [&gui] { gui.openSupport(); }},
        {QStringLiteral("feedbackAction"), [&gui] { gui.openFeedback(); }},
        {QStringLiteral("acknowledgementsAction"), [&gui] { gui.openACK(); }},
        {QStringLiteral("dravikWebsiteAction"), [&gui] { gui.openDravik(); }},
        {QStringLiteral("portfolioAction"), [&gui] { gui.openPortofolio(); }},
        {QStringLiteral("twitterAction"), [&gui] { gui.openTwitter(); }},
        {QStringLiteral("adnAction"), [&gui] { gui.openADN(); }},
    };

    // The connections outlive this function, so they copy these pointers instead of referring to
    // its parameters.
    QMainWindow* const w = &window;
    MainWindowCommands* const cmds = &commands;
    const auto makeAction = [&](const Item& item) -> QAction* {
        // The window owns the action; adding an action to a menu does not hand over ownership.
        auto* action = new QAction(w);
        if (!item.objectName) {
            action->setSeparator(true);
            return action;
        }
        // The object name doubles as the key into calls, so it has to be spelled the same in both
        // tables.
        const QString name = QString::fromLatin1(item.objectName);
        action->setObjectName(name);
        action->setText(text(item.textKey));
        if (!item.shortcut.isEmpty())
            action->setShortcut(item.shortcut);
        const QString forwarder = QString::fromLatin1(item.forwarder);
        if (!forwarder.isEmpty()) {
            // The name is copied into the lambda and looked up by perform at each trigger. Using
            // cmds as context ends the connection when the commands object goes away.
            QObject::connect(action, &QAction::triggered, cmds, [cmds, forwarder] { cmds->perform(forwarder); });
        } else if (const auto call = calls.value(name)) {
            QObject::connect(action, &QAction::triggered, w, call);
        }
        return action;
    };
    const auto fill = [&](QMenu* menu, const QList<Item>& items) {
        for (const Item& item : items)
            menu->addAction(makeAction(item));
    };

    // File: print, export and the preferences join Save and Quit.
    QMenu* file = window.fileMenu();
    file->setTitle(text("File"));
    // New items go before Quit, or before the separator just above it, so that the separator stays
    // with Quit. Without a Quit item this remains null and insertAction appends at the end.
    QAction* beforeQuit = nullptr;
    {
        const QList<QAction*> actions = file->actions();
        for (int i = 0; i < actions.size(); ++i)
            if (actions[i]->objectName() == QLatin1String("quitAction"))
                beforeQuit = i > 0 && actions[i - 1]->isSeparator() ? actions[i - 1] : actions[i];
    }
    // These two keep their actions, shortcuts and connections; just their texts are replaced by
    // localized ones.
    for (QAction* existing : file->actions()) {
        if (existing->objectName() == QLatin1String("saveAction"))
            existing->setText(text("Save"));
        else if (existing->objectName() == QLatin1String("quitAction"))
            existing->setText(text("Quit"));
    }
    // All rows are inserted before the same action, so they keep this order. A menu of Save,
    // separator, Quit becomes Save, separator, Print, Export, separator, Preferences, separator,
    // Quit.
    for (const Item& item : QList<Item>{sep(),
                                        {"printAction", "Print…", "printButtonAction", QKeySequence::Print},
                                        {"exportAction", "Export…", "exportButtonAction", QKeySequence(QStringLiteral("Ctrl+Shift+E"))},
                                        sep(),
                                        {"preferencesAction", "Preferences…", "", QKeySequence::Preferences}}) {
        QAction* action = makeAction(item);
        if (item.objectName && QLatin1String(item.objectName) == QLatin1String("preferencesAction"))
            action->setMenuRole(QAction::PreferencesRole);
        file->insertAction(beforeQuit, action);
    }

    QMenuBar* bar = window.menuBar();
    // From here on the menus are new, appended to the bar in the order Entries, Reports, View,
    // Help. Their object names stay the same in every language, unlike their titles.
    QMenu* entries = bar->addMenu(text("Entries"));
    entries->setObjectName(QStringLiteral("entriesMenu"));
    // These rows all have forwarders except the separator, so none of them needs an entry in
    // calls.
    fill(entries, {{"newYearAction", "New Year", "yearButtonAction", {}},
                   {"newTabAction", "New Tab", "listButtonAction", {}},
                   {"newEntryAction", "New Entry", "addItemButtonAction", QKeySequence::New},
                   {"deleteEntryAction", "Delete Entry", "deleteItemButtonAction", {}},
                   sep(),
                   {"calculatorAction", "Calculator", "calculatorButtonAction", {}}});

    QMenu* reports = bar->addMenu(text("Reports"));
    reports->setObjectName(QStringLiteral("reportsMenu"));
    // Some object names differ from their forwarders: "reportsAction" runs "journalButtonAction"
    // and "depreciationsAction" runs "allowanceButtonAction". The third column decides what
    // happens.
    fill(reports, {{"reportsAction", "Reports…", "journalButtonAction", {}},
                   {"searchAction", "Search…", "searchButtonAction", QKeySequence::Find},
                   sep(),
                   {"voranmeldungAction", "VAT Pre-Return…", "voranmeldungButtonAction", {}},
                   {"inventoryAction", "Inventory…", "inventoryButtonAction", {}},
                   {"cashBookAction", "Cash Book…", "kassenbuchButtonAction", {}},
                   {"depreciationsAction", "Depreciations…", "allowanceButtonAction", {}},
                   {"overviewAction", "Year Overview…", "ubersichtButtonAction", {}}});

    QMenu* view = bar->addMenu(text("View"));
    view->setObjectName(QStringLiteral("viewMenu"));
    // The two items take different ways: customizing calls the toolbar controller through calls,
    // full screen goes to the forwarder "toggleFullScreen".
    fill(view, {{"customizeToolbarAction", "Customize Toolbar…", "", {}},
                sep(),
                {"fullScreenAction", "Full Screen", "toggleFullScreen", QKeySequence(Qt::Key_F11)}});

    QMenu* help = bar->addMenu(text("Help"));
    help->setObjectName(QStringLiteral("helpMenu"));
    // No row here has a forwarder, so each item depends on an entry in calls under its object
    // name.
    fill(help, {{"welcomeAction", "Welcome…", "", {}},
                {"helpAction", "Selvano Help", "", QKeySequence::HelpContents},
                {"docsAction", "Documentation", "", {}},
                sep(),
                {"firstPanelAction", "First Steps…", "", {}},
                {"assiPanelAction", "Setting Up Selvano…", "", {}},
                {"accountPanelAction", "Accounts and Categories…", "", {}},
                {"entryPanelAction", "Entries and VAT…", "", {}},
                sep(),
                {"selvanoWebsiteAction", "Selvano Website", "", {}},
                {"supportAction", "Support", "", {}},
                {"feedbackAction", "Send Feedback", "", {}},
                {"acknowledgementsAction", "Acknowledgements", "", {}},
                sep(),
                {"dravikWebsiteAction", "Dravik Website", "", {}},
                {"portfolioAction", "Portfolio", "", {}},
                {"twitterAction", "Dravik on Twitter", "", {}},
                {"adnAction", "Dravik on ADN", "", {}}});

    // The toolbar and its items' way to the forwarders.
    toolbar.setActionHandler([cmds](const QString& action) { cmds->perform(action); });
    window.addToolBar(Qt::TopToolBarArea, toolbar.toolbar());
    // With the toolbar in, the title-bar views take their places at the top right.
    window.placeTitleBarViews();

    // The title-bar views: the search view's button opens the search popover; in full screen they step aside.
    if (QToolButton* search = window.searchViewButton())
        QObject::connect(search, &QToolButton::clicked, &gui.popovers(), &InterfacePopovers::showSearchPopover);
    // The menu actions above already hold cmds but use it when triggered, so giving it the window,
    // the views and the buttons at the end is early enough.
    commands.setWindow(w);
    commands.setTitleBarViews(window.newsletterView(), window.searchView());
    // The lambda captures its own w as a MainWindow pointer, because the outer w is a QMainWindow
    // pointer and has no hiddenButton. The window has to outlive the use of this lookup.
    commands.setButtons([w = &window](const QString& name) -> QAbstractButton* { return w->hiddenButton(name); });
}

} // namespace selvano
