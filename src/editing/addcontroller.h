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


signals:
    void yearWindowChanged();
    void tabWindowChanged();
    // `changeYearFilesButton` / `changeFilesButton` were clicked: the attached-files
    // pane of the selected year / tab is to be refreshed.
    void changeYearFilesClicked();
    void changeFilesClicked();

public:

    // ---- Period figures, tab report, VAT pre-return, Winston (vat library) ----------
    // All of these work on the selected tab (listController) and year (yearController).

    // The state the VAT pre-return window shows (vat/voranmeldung.h), made on first use.
    class VoranmeldungState& voranmeldung() const;
    // Where printing goes; the platform's print dialog when none is set.
    void setPrintPanel(class PrintPanel* panel) { m_printPanel = panel; }
    // The letterhead at the top of the tab report; its markup takes effect.
    void setTabLetterhead(const QString& html) { m_tabLetterhead = html; }
    const QString& tabLetterhead() const { return m_tabLetterhead; }
    // The folders, settings and services the print pipeline works with.
    struct PrintEnvironment printEnvironment() const;

    // The period figures of the selected tab's entries into the window's fields
    // and the eleven "tab-..." settings.
    void updatePeriodFigures();
    // The period figures, then the tab report ("PDFPreviewTab.html" and ".pdf").
    void infoWindowVoid();
    // Prints the tab page written last with the print panel.
    void printJournal();

    // The VAT pre-return window and its actions.
    void openVoranmeldungsWindow();
    void changeAlLCalculates();
    void calculateTab();
    void calculateTabVoid();
    void printAbrechnung();
    void meldungBuchen();
    void nichtSteuerbarAlert();
    // The window's tab payment fields: "payment", "additionalPayment" or
    // "rePayment" of the selected tab, typed by the user.
    void setTabPaymentField(const QString& key, float value);

    // The hand-over to Winston and the two web pages.
    void doTheWinston();
    void winstonWebseite();
    void elsterNummer();

private:
    Services m_s;
    SharedControllers m_ctl;

    // ---- Entry editor state -------------------------------------------------------------

    // ---- Years and tabs state -----------------------------------------------------------
    PeriodWindowState m_yearWindow;
    PeriodWindowState m_tabWindow;

    // ---- VAT state ------------------------------------------------------------------------
    mutable std::shared_ptr<class VoranmeldungState> m_voranmeldung;
    class PrintPanel* m_printPanel = nullptr;
    QString m_tabLetterhead;
};

} // namespace selvano
