#pragma once
// The places of the program's windows where a library's installer connects its
// commands, by the names the windows give them: the main window itself (the
// parent of every feature's windows and sheets), its hidden buttons (which the
// toolbar and the menus click), its tables, its menus and the preferences
// window with its named commands. The shell's main window offers them; a test
// gives FakeWindowHost (platform/testing/). A library thus wires itself to the
// windows without knowing the shell.
#include <QString>

#include <functional>

class QAction;
class QMenu;
class QPushButton;
class QTableView;
class QWidget;

namespace selvano {

class WindowHost {
public:
    virtual ~WindowHost() = default;

    // The main window: the parent of the features' windows and sheets.
    virtual QWidget* mainWindow() = 0;
    // A hidden button of the main window: "yearButton", "addItemButton", "exportButton" ...
    virtual QPushButton* hiddenButton(const QString& name) = 0;
    // A table by its name: the main window's "yearsTable", "listsTable" and "itemsTable"; the
    // preferences' "clientsTable", "groupsTable", "accountsTable" and "templateTable"; the set-up
    // assistant's "accountsTableSetup" and "groupsTableSetup".
    virtual QTableView* table(const QString& name) = 0;
    // A menu of the menu bar by its name: "entriesMenu", "helpMenu" ...
    virtual QMenu* menu(const QString& name) = 0;
    // The preferences window (the main window when there is none).
    virtual QWidget* preferencesWindow() = 0;
    // A named command of the preferences window: "addAccount", "setLibraryPath", "runPlanmacher" ...
    virtual QAction* preferencesCommand(const QString& name) = 0;
    // Runs `wire` once the preferences window is there: at once where it is made with the main
    // window, at its first opening where it is made then. What connects to its tables, commands
    // and panes goes in here, so that the window need not be made before the user opens it.
    virtual void whenPreferencesBuilt(std::function<void()> wire)
    {
        if (wire)
            wire();
    }
};

} // namespace selvano
