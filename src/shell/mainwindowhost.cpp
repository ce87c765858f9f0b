/*
 * Finds widgets, menus and commands by name for code that has no direct access to the windows.
 * Requests are passed on to the main window or to the interface windows, and a table or
 * preferences command that cannot be found gives null. The menu builder is held back until the
 * menus are first asked for, and wiring for the preferences window goes through
 * whenPreferencesBuilt.
 */
#include "shell/mainwindowhost.h"

#include "shell/interfacewindows.h"
#include "shell/mainwindow.h"
#include "shell/preferenceswindow.h"

#include <QMenu>
#include <QMenuBar>
#include <QTableView>

#include <utility>

namespace selvano {

// The window must not be null, as the lookups use it unchecked; interfaceWindows may be null.
MainWindowHost::MainWindowHost(MainWindow* window, QtInterfaceWindows* interfaceWindows)
    : m_window(window), m_interfaceWindows(interfaceWindows)
{
}

QWidget* MainWindowHost::mainWindow()
{
    return m_window;
}

QPushButton* MainWindowHost::hiddenButton(const QString& name)
{
    return m_window->hiddenButton(name);
}

QTableView* MainWindowHost::table(const QString& name)
{
    if (name == QLatin1String("yearsTable"))
        return m_window->yearsTable();
    if (name == QLatin1String("listsTable"))
        return m_window->listsTable();
    if (name == QLatin1String("itemsTable"))
        return m_window->itemsTable();
    if (!m_interfaceWindows)
        return nullptr;
    // The two setup tables are looked up before the preferences window is needed, so they can be
    // found while it does not exist yet.
    if (name == QLatin1String("accountsTableSetup"))
        return m_interfaceWindows->accountsTableSetup();
    if (name == QLatin1String("groupsTableSetup"))
        return m_interfaceWindows->groupsTableSetup();
    PreferencesWindow* prefs = m_interfaceWindows->preferences();
    if (!prefs)
        return nullptr;
    if (name == QLatin1String("clientsTable"))
        return prefs->clientsPane().table();
    if (name == QLatin1String("groupsTable"))
        return prefs->categoriesPane().table();
    if (name == QLatin1String("accountsTable"))
        return prefs->accountsPane().table();
    if (name == QLatin1String("templateTable"))
        return prefs->templatesPane().table();
    return nullptr;
}

QMenu* MainWindowHost::menu(const QString& name)
{
    buildMenus();
    return m_window->menuBar()->findChild<QMenu*>(name);
}

void MainWindowHost::setMenuBuilder(std::function<void()> build)
{
    m_buildMenus = std::move(build);
}

void MainWindowHost::buildMenus()
{
    // The builder is taken out of the member before it runs, so a call to menu() from inside it
    // finds nothing left to build and does not recurse.
    if (const std::function<void()> build = std::exchange(m_buildMenus, nullptr))
        build();
}

QWidget* MainWindowHost::preferencesWindow()
{
    if (m_interfaceWindows && m_interfaceWindows->preferences())
        return m_interfaceWindows->preferences();
    return m_window->preferencesWindow();
}

QAction* MainWindowHost::preferencesCommand(const QString& name)
{
    PreferencesWindow* prefs = m_interfaceWindows ? m_interfaceWindows->preferences() : nullptr;
    return prefs ? prefs->command(name) : nullptr;
}

} // namespace selvano

namespace selvano {

void MainWindowHost::whenPreferencesBuilt(std::function<void()> wire)
{
    if (!m_interfaceWindows) {
        WindowHost::whenPreferencesBuilt(std::move(wire));
        return;
    }
    // The callback is handed the new window, but the wiring takes no argument and looks up what it
    // needs through this host.
    m_interfaceWindows->whenPreferencesBuilt([wire = std::move(wire)](PreferencesWindow*) { wire(); });
}

} // namespace selvano
