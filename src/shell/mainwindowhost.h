#pragma once

// The main window as the place where the libraries' installers connect their
// commands: its hidden buttons, tables and menus, the preferences window with
// its named commands and tables, and the set-up assistant's tables.
#include "platform/windowhost.h"

#include <functional>

namespace selvano {

class MainWindow;
class QtInterfaceWindows;

class MainWindowHost final : public WindowHost {
public:
    MainWindowHost(MainWindow* window, QtInterfaceWindows* interfaceWindows);

    QWidget* mainWindow() override;
    QPushButton* hiddenButton(const QString& name) override;
    QTableView* table(const QString& name) override;
    QMenu* menu(const QString& name) override;
    QWidget* preferencesWindow() override;
    QAction* preferencesCommand(const QString& name) override;
    // The preferences window is made when first opened (or asked for): the wiring waits till then.
    void whenPreferencesBuilt(std::function<void()> wire) override;

    // What makes the main window's menus; buildMenus runs it once (menu() does first).
    void setMenuBuilder(std::function<void()> build);
    void buildMenus();

private:
    MainWindow* m_window;
    QtInterfaceWindows* m_interfaceWindows;
    std::function<void()> m_buildMenus;
};

} // namespace selvano
