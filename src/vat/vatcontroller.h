#pragma once
// The VAT part of the main window's commands: the period figures of the selected
// tab, its report, the VAT pre-return window with the booking of a declaration,
// and the hand-over to Winston. One object for the whole run, made by the
// composition root beside AddController (editing), which knows nothing of it:
// the window and the hidden "voranmeldungButton" call this controller directly.
// It works on the selected tab (listController) and year (yearController) and
// runs headless in tests; the window shows its VoranmeldungState.
#include "model/sharedcontrollers.h"
#include "platform/services.h"

#include <QLocale>
#include <QObject>

#include <memory>

namespace selvano {

class PrintPanel;
class VoranmeldungState;
struct PrintEnvironment;

class VatController : public QObject {
    Q_OBJECT
public:
    VatController(const Services& services, const SharedControllers& controllers, QObject* parent = nullptr);
    ~VatController() override;

    const Services& services() const { return m_s; }
    const SharedControllers& controllers() const { return m_ctl; }

    // The state the VAT pre-return window shows (vat/voranmeldung.h), made on first use.
    VoranmeldungState& voranmeldung() const;
    // Where printing goes; the platform's print dialog when none is set.
    void setPrintPanel(PrintPanel* panel) { m_printPanel = panel; }
    // The letterhead at the top of the tab report; its markup takes effect.
    void setTabLetterhead(const QString& html) { m_tabLetterhead = html; }
    const QString& tabLetterhead() const { return m_tabLetterhead; }
    // The folders, settings and services the print pipeline works with.
    PrintEnvironment printEnvironment() const;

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
    // The window's tab payment fields: the selected tab's payment, additional payment or
    // refund, typed by the user.
    enum class TabPaymentField { Payment, AdditionalPayment, RePayment };
    void setTabPaymentField(TabPaymentField field, float value);
    // The same from the text the user typed, read in the amount locale; a text
    // that is no amount (not a number, negative, out of range) shows the amount
    // message and changes nothing. An empty text is 0. False when refused.
    bool setTabPaymentFieldText(TabPaymentField field, const QString& text);
    // The user's mark that the selected tab's VAT pre-return has been filed
    // (`taxBool`). Booking never sets it; while it is on, the tab report shows
    // the declaration and editing or deleting the tab's entries asks first.
    // Without a tab it beeps and changes nothing.
    void setTabFiled(bool filed);
    // The locale amounts are typed in; the program's (QLocale()) when not set.
    void setAmountLocale(const QLocale& locale) { m_amountLocale = locale; }
    QLocale amountLocale() const { return m_amountLocale.value_or(QLocale()); }

    // The hand-over to Winston and the two web pages.
    void doTheWinston();
    void winstonWebseite();
    void elsterNummer();

private:
    QString loc(const QString& key) const;
    int showAlert(const QString& title, const QString& message, const QStringList& buttons, int cancelButton = -1);
    void showError(const QString& message, const QString& button);
    RecordPtr selectedTab() const;

    Services m_s;
    SharedControllers m_ctl;
    mutable std::shared_ptr<VoranmeldungState> m_voranmeldung;
    PrintPanel* m_printPanel = nullptr;
    QString m_tabLetterhead;
    std::optional<QLocale> m_amountLocale;
};

} // namespace selvano
