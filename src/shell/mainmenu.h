#pragma once
// The main window's menus, toolbar and title-bar search view, wired to the
// commands: the forwarders (print, export and the toolbar's commands), the
// calculator, full screen, toolbar customisation, and the interface
// controller's windows, sheets and web links. Every menu item has an object
// name ("printAction", "newYearAction", ...), the list below.
#include <QString>
#include <QStringList>

namespace selvano {

class GUIController;
class Localizer;
class MainWindow;
class MainWindowCommands;
class ToolbarController;

void installMainWindowCommands(MainWindow& window, MainWindowCommands& commands, GUIController& gui,
                               ToolbarController& toolbar, const Localizer* localizer);

// The object names of the menu items added, with the forwarder action each sends
// (empty for items that call the interface controller or the toolbar).
struct MenuCommand {
    QString objectName;
    QString forwarder;
};
const QList<MenuCommand>& mainMenuCommands();

} // namespace selvano
