#pragma once
// Years and tabs: adding, editing, closing and deleting them with their two
// windows, and the year and tab steps of the first-steps guide. The Qt windows
// (editing/yearwindow.h, editing/tabwindow.h) draw the state kept here and
// follow yearWindowChanged() / tabWindowChanged(); the pane each shows is the
// setting prefsSelectedYearTabTag / prefsSelectedTabTabTag.
#include "model/listcontroller.h"
#include "platform/services.h"

#include <QObject>

namespace selvano {

class Periods : public QObject {
    Q_OBJECT
public:
    struct PeriodWindowState {
        bool visible = false;    // ordered in
        int broughtToFront = 0;  // times centred and made the key window
        bool drawerOpen = false; // the help drawer
        int fileRefreshes = 0;   // clicks of the button that refreshes the attached-files pane
    };

    // Works on the client's years and the selected year's tabs.
    Periods(const Services& services, ArrayController* years, ArrayController* tabs, QObject* parent = nullptr);
    ~Periods() override;

    // A new year for the current client, shown in the year window.
    void addYear();
    // The year window for the selected year (double click on a year row); a beep without one.
    void editYear();
    // The year window's Done: closes it once a year is chosen in its popup (or
    // when no year is selected any more).
    void closeYear();
    // The selected year with its tabs, entries and file records, after asking.
    void deleteYear();
    // A new tab in the selected year, shown in the tab window; an alert without a year.
    void addList();
    void editList();
    void closeList();
    void deleteList();

    // The popups. The year popup shows and sets the selected year's `dateValue`,
    // the period popup the selected tab's `title`; empty without a selection.
    QString yearPopUpTitle() const;
    QString listPopUpTitle() const;
    void chooseYear(const QString& title);
    void choosePeriod(const QString& title);

    // `changeYearFilesButton` / `changeFilesButton`: refresh the attached-files pane.
    void refreshYearFiles();
    void refreshTabFiles();

    // The help buttons (`yearHelpButton`, `tabHelpButton`) open the help drawer;
    // the drawer's own button closes it.
    void showYearHelp();
    void showTabHelp();
    void closeYearHelp();
    void closeTabHelp();

    const PeriodWindowState& yearWindowState() const { return m_yearWindow; }
    const PeriodWindowState& tabWindowState() const { return m_tabWindow; }

signals:
    void yearWindowChanged();
    void tabWindowChanged();
    // `changeYearFilesButton` / `changeFilesButton` were clicked: the attached-files
    // pane of the selected year / tab is to be refreshed.
    void changeYearFilesClicked();
    void changeFilesClicked();

private:
    QString loc(const char* key) const;
    int showAlert(const QString& title, const QString& message, const QStringList& buttons, int cancelButton);
    void showError(const QString& message, const QString& button);

    Services m_s;
    ArrayController* m_years;
    ArrayController* m_tabs;
    PeriodWindowState m_yearWindow;
    PeriodWindowState m_tabWindow;
};

} // namespace selvano
