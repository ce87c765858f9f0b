/*
 * Adds up the entries' net amounts by month and for the year, and keeps the state the overview
 * sheet displays. uebersichtFigures() does the arithmetic without touching the controller.
 * generateUebersicht() opens the sheet in a busy state and calls generate(), which turns the
 * figures into texts and levels. Each change of the state is announced with stateChanged().
 */
#include "reports/uebersicht.h"

#include "model/listcontroller.h"
#include "model/recordviews.h"
#include "platform/alerts.h"
#include "platform/localization.h"
#include "vat/numberformat.h"

#include <QDateTime>
#include <QLocale>

namespace selvano {

namespace {

// Expenses are negative in both arguments, so the signs cancel: -50 of -200 gives 25.
double share(double part, double total)
{
    // A year without incomes (or expenses) has nothing to share out.
    return total == 0.0 ? 0.0 : part / total * 100.0;
}

} // namespace

// Entries without a usable date count in the year's sums only, so the twelve months can add up to
// less than the year.
UebersichtFigures uebersichtFigures(const RecordList& tabs)
{
    UebersichtFigures f;
    for (const RecordPtr& tab : tabs) {
        if (!tab)
            continue;
        for (const RecordPtr& e : ThelistView(*tab).entries()) {
            if (!e)
                continue;
            const ItemView entry(*e);
            const double income = double(entry.netIncome());
            const double expense = double(entry.netExpense());
            f.income += income;
            f.expenses += expense;
            const std::optional<Date> date = entry.date().toDate();
            if (!date)
                continue; // in the year's sums, in no month
            const int month = date->toDateTime().date().month();
            // Keeps the index below within 0 to 11; QDate reports month 0 for an invalid date.
            if (month < 1 || month > 12)
                continue;
            UebersichtMonth& m = f.months[size_t(month - 1)];
            m.hasEntries = true;
            m.income += income;
            m.expenses += expense;
        }
    }
    // A second pass, because the shares need the year's sums, which are complete only after the
    // last tab.
    for (UebersichtMonth& m : f.months) {
        m.incomeShare = share(m.income, f.income);
        m.expenseShare = share(m.expenses, f.expenses);
    }
    return f;
}

UebersichtController::UebersichtController(const Services& services, const SharedControllers& controllers,
                                           QObject* parent)
    : QObject(parent), m_s(services), m_ctl(controllers)
{
}

// Without a localizer the key itself is the text.
QString UebersichtController::loc(const char* key) const
{
    const QString k = QString::fromUtf8(key);
    return m_s.localizer ? m_s.localizer->text(k) : k;
}

// With no tabs, only the notice appears and the sheet's state stays as it was. Otherwise
// stateChanged() is emitted twice: for the emptied, busy sheet and, from generate(), for the
// filled one.
void UebersichtController::generateUebersicht()
{
    if (!m_ctl.listController || m_ctl.listController->arrangedCount() == 0) {
        runNotice(m_s.alerts, Alert::Style::Warning, loc("Error!"), loc("Du hast keinerlei Abrechnungen angelegt."),
                  loc("OK"));
        return;
    }
    m_state.boxShown.fill(false);
    m_state.indicatorHidden = false;
    m_state.indicatorRunning = true;
    const QString zero = commaStringFromNumber(0.0, QLocale());
    m_state.sumIncome = m_state.sumExpenses = m_state.sumResult = zero;
    m_state.visible = true;
    emit stateChanged();
    generate();
}

// Leaves the visibility alone. Without a list controller it works on an empty list, which gives
// zero sums and hides all month boxes.
void UebersichtController::generate()
{
    const RecordList tabs = m_ctl.listController ? m_ctl.listController->arrangedObjects() : RecordList();
    m_figures = uebersichtFigures(tabs);
    const QLocale locale;
    m_state.sumIncome = commaStringFromNumber(m_figures.income, locale);
    m_state.sumExpenses = commaStringFromNumber(m_figures.expenses, locale);
    m_state.sumResult = commaStringFromNumber(m_figures.result(), locale);
    for (size_t i = 0; i < 12; ++i) {
        const UebersichtMonth& m = m_figures.months[i];
        m_state.incomeText[i] = commaStringFromNumber(m.income, locale);
        m_state.expenseText[i] = commaStringFromNumber(m.expenses, locale);
        m_state.resultText[i] = commaStringFromNumber(m.result(), locale);
        m_state.incomeLevel[i] = m.incomeShare;
        m_state.expenseLevel[i] = m.expenseShare;
        m_state.boxShown[i] = m.hasEntries;
    }
    m_state.indicatorHidden = true;
    m_state.indicatorRunning = false;
    emit stateChanged();
}

void UebersichtController::closeUebersicht()
{
    // Closing a sheet that is already closed sends no signal.
    if (!m_state.visible)
        return;
    m_state.visible = false;
    emit stateChanged();
}

} // namespace selvano
