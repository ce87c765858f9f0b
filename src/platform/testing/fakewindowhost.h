#pragma once
// A window host for tests of a library's installer: a plain widget as the main
// window and as the preferences window, and every hidden button, table, menu and
// preferences command made on first use under its name, so a test can click a
// button or trigger a command and see whether the installer connected it.
#include "platform/windowhost.h"

#include <QHash>
#include <QWidget>

#include <memory>

namespace selvano {

class FakeWindowHost final : public WindowHost {
public:
    FakeWindowHost();
    ~FakeWindowHost() override;

    QWidget* mainWindow() override { return m_window.get(); }
    QPushButton* hiddenButton(const QString& name) override;
    QTableView* table(const QString& name) override;
    QMenu* menu(const QString& name) override;
    QWidget* preferencesWindow() override { return m_prefs.get(); }
    QAction* preferencesCommand(const QString& name) override;

private:
    std::unique_ptr<QWidget> m_window;
    std::unique_ptr<QWidget> m_prefs;
    QHash<QString, QPushButton*> m_buttons;
    QHash<QString, QTableView*> m_tables;
    QHash<QString, QMenu*> m_menus;
    QHash<QString, QAction*> m_commands;
};

} // namespace selvano
