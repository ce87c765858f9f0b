#pragma once
// The VAT pre-return of a tab: the arithmetic of booking a declaration into the
// tab, the tab balance, the open-items indicator, and the state of the VAT
// pre-return window (its fields, indicators and busy displays), which the
// window widget only shows.
#include "model/record.h"
#include "vat/periodfigures.h"

#include <QColor>
#include <QLocale>
#include <QObject>
#include <QString>

namespace selvano {

// The tab export kind of the DATEV batch file.
inline constexpr int kDatevExportKind = 99;

// Images of the open-items indicator.
inline constexpr const char* kOpenItemsImage = "openPopover";
inline constexpr const char* kNoOpenItemsImage = "openPopoverTemplate";

// The tab balance: (payment + additional payment) - repayment, in single precision.
float tabBalance(float payment, float additionalPayment, float repayment);

// What booking a declaration with the computed figures writes into the tab.
struct DeclarationBooking {
    float payment = 0.0f;   // output VAT at the three rates
    float rePayment = 0.0f; // deductible input VAT
    float balance = 0.0f;   // VAT balance
    friend bool operator==(const DeclarationBooking&, const DeclarationBooking&) = default;
};
DeclarationBooking bookingFromFigures(const PeriodFigures& figures);

// Whether booking these figures calls for the hint on non-taxable turnover.
bool needsNonTaxableHint(const PeriodFigures& figures);

// Whether the entries have open items: the sum of their signed open net
// amounts (`openWithout`) as a float is not 0. Open incomes and expenses that
// cancel out count as none; a sum that is not a number counts as open.
bool hasOpenItems(const RecordList& entries);
// The indicator's colour: orange with open items, else black.
QColor openItemsColor(bool open);

// The text a figure field of the window shows: two fraction digits, no
// grouping, the locale's decimal separator ("1234,50").
QString figureFieldText(float value, const QLocale& locale = QLocale());

// The state of the VAT pre-return window. The controller changes it and then
// calls changed(); the window shows it.
class VoranmeldungState : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // The eleven figure fields.
    PeriodFigures figures;
    QString figureText(int i) const;

    // The booking fields: booked payment, repayment and balance.
    float zahlungBuchung = 0.0f;
    float erstattungBuchung = 0.0f;
    float saldoBuchung = 0.0f;

    // The tab's payment fields (shown from the selected tab, edited through the
    // controller) and the tab balance field.
    float tabPayment = 0.0f;
    float tabAdditionalPay = 0.0f;
    float tabRepayment = 0.0f;
    float tabBalance = 0.0f;
    // The selected tab's mark that its pre-return has been filed (`taxBool`);
    // the box is usable only while a tab is selected.
    bool tabFiled = false;
    bool tabSelected = false;

    // The open-items indicator.
    QString openImage = QString::fromLatin1(kNoOpenItemsImage);
    QColor openColor = QColor(Qt::black);

    // Busy displays: the content while figures are recomputed, the print
    // button while the page is made.
    bool contentBusy = false;
    bool printBusy = false;
    bool helpDrawerOpen = false;
    // How often the window was brought to the front.
    int timesShown = 0;

    // Tells the window to show the state again.
    void notifyChanged() { emit changed(); }
    // Brings the window to the front, centred.
    void show()
    {
        ++timesShown;
        emit showRequested();
    }

signals:
    void changed();
    void showRequested();
};

} // namespace selvano
