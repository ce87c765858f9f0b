#pragma once
// The main window's controller of entries, years and tabs (and, in the vat
// library, of the period figures and the VAT pre-return). One object for the
// whole run, made by the composition root. It reaches the data only through the
// shared list controllers; windows are thin views over the state kept here, so
// every operation runs headless in tests.
//
// The class is large; its operations are implemented by feature in
//   editing/addcontroller_entries.cpp   entry arithmetic and the entry editor
//   editing/addcontroller_yearstabs.cpp years and tabs
//   vat/addcontroller_vat.cpp           period figures, tab report, VAT pre-return, Winston
// and each feature keeps its members in its own section below.
#include "model/sharedcontrollers.h"
#include "platform/services.h"

#include <QObject>

namespace selvano {

class AddController : public QObject {
    Q_OBJECT
public:
    AddController(const Services& services, const SharedControllers& controllers, QObject* parent = nullptr);
    ~AddController() override;

    const Services& services() const { return m_s; }
    const SharedControllers& controllers() const { return m_ctl; }

    // ---- Entry arithmetic and entry editor -------------------------------------------

    // ---- Years and tabs ---------------------------------------------------------------
    // The year window and the tab window as this controller keeps them. The Qt
    // windows (editing/yearwindow.h, editing/tabwindow.h) draw this state and
    // follow yearWindowChanged() / tabWindowChanged(); the pane each shows is the
    // setting prefsSelectedYearTabTag / prefsSelectedTabTabTag.
    struct PeriodWindowState {
        bool visible = false;    // ordered in
        int broughtToFront = 0;  // times centred and made the key window
        bool drawerOpen = false; // the help drawer
        int fileRefreshes = 0;   // clicks of the button that refreshes the attached-files pane
    };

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

    // The figure fields of the VAT pre-return window: the eleven period figures of
    // the tab computed last, in the order they are written.
    struct PeriodFields {
        float steuerfreieUmsaetzeField = 0.0f;
        float tax1SumField = 0.0f;
        float tax2SumField = 0.0f;
        float tax3SumField = 0.0f;
        float tax1AmountField = 0.0f;
        float tax2AmountField = 0.0f;
        float tax3AmountField = 0.0f;
        float nichtSteuerbarField = 0.0f;
        float abziehbareBetraegeField = 0.0f;
        float abziehbareBetraegeSteuerAmountField = 0.0f;
        float saldoField = 0.0f;
    };
    // Computes the period figures over the selected tab's own entries (`items`,
    // whatever filter the entry list shows), puts them into the figure fields and
    // stores them in the settings under "tab-" and the field's name. Without a
    // selected tab, or for a tab without entries, all eleven are 0.
    void computePeriodFigures();
    const PeriodFields& periodFields() const { return m_periodFields; }

signals:
    void yearWindowChanged();
    void tabWindowChanged();
    // `changeYearFilesButton` / `changeFilesButton` were clicked: the attached-files
    // pane of the selected year / tab is to be refreshed.
    void changeYearFilesClicked();
    void changeFilesClicked();

public:

    // ---- Period figures, tab report, VAT pre-return, Winston (vat library) ----------

private:
    Services m_s;
    SharedControllers m_ctl;

    // ---- Entry editor state -------------------------------------------------------------

    // ---- Years and tabs state -----------------------------------------------------------
    PeriodWindowState m_yearWindow;
    PeriodWindowState m_tabWindow;
    PeriodFields m_periodFields;

    // ---- VAT state ------------------------------------------------------------------------
};

} // namespace selvano
