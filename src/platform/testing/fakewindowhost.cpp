/*
 * Offers two plain widgets as windows and makes buttons, tables, menus and commands when first
 * asked for. One hash per kind ties each name to one object, so an installer and a test asking for
 * the same name get the same one. The hashes own nothing: the widgets are children of the main
 * window, the commands of the preferences window.
 */
#include "platform/testing/fakewindowhost.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QTableView>

namespace selvano {

FakeWindowHost::FakeWindowHost() : m_window(std::make_unique<QWidget>()), m_prefs(std::make_unique<QWidget>())
{
    m_window->setObjectName(QStringLiteral("fakeMainWindow"));
    m_prefs->setObjectName(QStringLiteral("fakePreferencesWindow"));
}

FakeWindowHost::~FakeWindowHost()
{
    // The features' windows are the main window's children; they go with it, before the preferences.
    m_window.reset();
    m_prefs.reset();
}

QPushButton* FakeWindowHost::hiddenButton(const QString& name)
{
    // The reference points into the hash, where a new name starts as null, so assigning to it
    // below also stores the button.
    QPushButton*& button = m_buttons[name];
    if (!button) {
        button = new QPushButton(m_window.get());
        button->setObjectName(name);
        button->hide();
    }
    return button;
}

QTableView* FakeWindowHost::table(const QString& name)
{
    QTableView*& table = m_tables[name];
    if (!table) {
        table = new QTableView(m_window.get());
        table->setObjectName(name);
    }
    return table;
}

QMenu* FakeWindowHost::menu(const QString& name)
{
    QMenu*& menu = m_menus[name];
    if (!menu) {
        menu = new QMenu(m_window.get());
        menu->setObjectName(name);
    }
    return menu;
}

QAction* FakeWindowHost::preferencesCommand(const QString& name)
{
    QAction*& action = m_commands[name];
    if (!action) {
        action = new QAction(name, m_prefs.get());
        action->setObjectName(name);
    }
    return action;
}

} // namespace selvano
