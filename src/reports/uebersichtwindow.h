#pragma once
// The year overview sheet: twelve month boxes (name, net income, net
// expenses, result, two bars from 0 to 100) and the year's sums. A thin view
// over UebersichtController's state.
#include <QDialog>

#include <array>

class QGroupBox;
class QLabel;
class QProgressBar;

namespace selvano {

class Localizer;
class UebersichtController;

class UebersichtWindow : public QDialog {
    Q_OBJECT
public:
    UebersichtWindow(UebersichtController* controller, const Localizer* localizer, QWidget* parent);

    void refresh();
    void reject() override; // Escape and the close box close the sheet


private:
    struct MonthBox {
        QGroupBox* box = nullptr;
        QLabel* income = nullptr;
        QLabel* expenses = nullptr;
        QLabel* result = nullptr;
        QProgressBar* incomeBar = nullptr;
        QProgressBar* expenseBar = nullptr;
    };
    UebersichtController* m_controller;
    std::array<MonthBox, 12> m_months;
    QLabel* m_sumIncome = nullptr;
    QLabel* m_sumExpenses = nullptr;
    QLabel* m_sumResult = nullptr;
    QProgressBar* m_indicator = nullptr;
};

} // namespace selvano
