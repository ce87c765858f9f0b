#pragma once
// The year overview by month: for each calendar month the net income, the net
// expenses and the result of the entries of the selected year's tabs, with each
// month's share of the year's income and expenses, and the year's sums.
//
// Every sum is made in double precision from the entries' stored amounts, so
// a figure is exact to the cent whatever its size. The month is that of the
// entry's date in the local time zone; the year of the date is not looked at.
// A month that holds no entry stays hidden. A share of a year total of 0 is 0.
//
// UebersichtController runs the sheet (reports/uebersichtwindow.h is its thin
// view); it reads the model and writes nothing.
#include "model/sharedcontrollers.h"
#include "platform/services.h"

#include <QObject>
#include <QString>

#include <array>

namespace selvano {

struct UebersichtMonth {
    bool hasEntries = false;
    double income = 0.0;       // net, positive
    double expenses = 0.0;     // net, negative
    double result() const { return income + expenses; }
    double incomeShare = 0.0;  // percent of the year's net income, 0 when that is 0
    double expenseShare = 0.0; // percent of the year's net expenses, 0 when those are 0
};

struct UebersichtFigures {
    std::array<UebersichtMonth, 12> months{}; // January to December
    double income = 0.0;
    double expenses = 0.0;
    double result() const { return income + expenses; }
};

// The figures of the entries of these tabs.
UebersichtFigures uebersichtFigures(const RecordList& tabs);

// What the sheet shows: the amounts as texts (commaStringFromNumber in the
// program's locale), the bars as percentages from 0 to 100.
struct UebersichtSheetState {
    bool visible = false;
    bool indicatorHidden = true;
    bool indicatorRunning = false;
    std::array<bool, 12> boxShown{};
    std::array<QString, 12> incomeText, expenseText, resultText;
    std::array<double, 12> incomeLevel{}, expenseLevel{};
    QString sumIncome, sumExpenses, sumResult;
};

class UebersichtController : public QObject {
    Q_OBJECT
public:
    UebersichtController(const Services& services, const SharedControllers& controllers, QObject* parent = nullptr);

    const UebersichtSheetState& state() const { return m_state; }
    const UebersichtFigures& figures() const { return m_figures; }

    // The hidden button `uebersichtBuchButton`: the alert when the selected year
    // has no tab, else the sheet, filled at once.
    void generateUebersicht();
    // Fills the sheet from the tabs of the selected year.
    void generate();
    void closeUebersicht();
    // The sheet's print button; it prints nothing.
    void printUebersicht() {}

signals:
    void stateChanged();

private:
    QString loc(const char* key) const;

    Services m_s;
    SharedControllers m_ctl;
    UebersichtSheetState m_state;
    UebersichtFigures m_figures;
};

} // namespace selvano
