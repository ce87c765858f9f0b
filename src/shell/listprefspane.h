#pragma once
// A list pane of the preferences (Categories, Accounts, Templates): the current
// client's list in a table edited in place, "+" and "−" below it. The buttons
// trigger the pane's add and remove commands; "−" only while the list has a
// selection, otherwise it beeps. The Accounts pane adds its charts button.
#include "shell/preferencespane.h"

namespace selvano {

class AlertService;

class ListPrefsPane : public PreferencesPane {
    Q_OBJECT
public:
    struct Setup {
        QString heading;       // the texts as shown
        QString intro;
        const char* tableName; // "groupsTable", ...
        QStringList keys;      // the columns' record keys
        QStringList titles;    // the columns' titles as shown
        QList<bool> editable;
        const char* addCommand;    // "addGroup", ...
        const char* removeCommand; // "removeGroup", ...
    };

    // `extra` goes at the right of the buttons (may be null).
    ListPrefsPane(const Setup& setup, ArrayController* controller, AlertService* alerts, const Localizer* localizer,
                  PreferencesCommands& commands, QWidget* extra, QWidget* parent);

    QTableView* table() const { return m_table; }

private:
    void removeSelected();

    ArrayController* m_controller;
    AlertService* m_alerts;
    QAction* m_remove = nullptr;
    QTableView* m_table = nullptr;
};

} // namespace selvano
