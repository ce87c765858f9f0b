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

    // ---- VAT state ------------------------------------------------------------------------
    mutable std::shared_ptr<class VoranmeldungState> m_voranmeldung;
    class PrintPanel* m_printPanel = nullptr;
    QString m_tabLetterhead;
};

} // namespace selvano
