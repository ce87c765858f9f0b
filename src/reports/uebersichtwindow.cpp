/*
 * Lays out twelve month boxes and a row of year sums once, then only copies the controller's state
 * into them. The controller's stateChanged signal drives refresh(), which fills the labels and
 * bars and also shows or hides the dialog itself. Closing runs the other way: the Close button and
 * Escape end in reject(), which asks the controller to close the sheet, and the dialog disappears
 * when a refresh finds the state no longer visible. No figures are computed here apart from
 * rounding the bar levels.
 */
#include "reports/uebersichtwindow.h"

#include "platform/localization.h"
#include "reports/uebersicht.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace selvano {

namespace {

// The English text is also the lookup key, so without a localizer the key itself is shown.
QString loc(const Localizer* l, const char* key)
{
    const QString k = QString::fromUtf8(key);
    return l ? l->text(k) : k;
}

QLabel* amountLabel(const QString& name, QWidget* parent)
{
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setMinimumWidth(90);
    return l;
}

QProgressBar* levelBar(const QString& name, QWidget* parent)
{
    auto* b = new QProgressBar(parent);
    b->setObjectName(name);
    b->setRange(0, 100);
    b->setTextVisible(false);
    b->setMaximumHeight(10);
    return b;
}

// Brings a level into the bar's whole-number range: 49.5 becomes 50, 104.2 becomes 100 and -3
// becomes 0. The limits matter because QProgressBar ignores a value outside its range and would go
// on showing the previous one. Infinity and NaN are caught first, as lround has no usable result
// for them.
int barValue(double percent)
{
    if (!std::isfinite(percent))
        return 0;
    return int(std::lround(std::clamp(percent, 0.0, 100.0)));
}

} // namespace

// The controller must not be null: it is connected to and read here without a check. The localizer
// may be null and is used only during construction, so a later language change does not reach the
// labels.
UebersichtWindow::UebersichtWindow(UebersichtController* controller, const Localizer* localizer, QWidget* parent)
    : QDialog(parent), m_controller(controller)
{
    setObjectName(QStringLiteral("uebersichtSheet"));
    setWindowTitle(loc(localizer, "Year Overview"));
    setWindowModality(Qt::WindowModal);

    auto* grid = new QGridLayout;
    const QLocale locale;
    for (int m = 0; m < 12; ++m) {
        MonthBox& mb = m_months[size_t(m)];
        // Object names count months from 1 while m counts from 0: March is m = 2 and gets "box3",
        // "tfE3" and "liE3".
        const QString n = QString::number(m + 1);
        // Month names come from the default QLocale, not from the localizer. The standalone form
        // is the one for a name without a day beside it, which differs in some languages.
        mb.box = new QGroupBox(locale.standaloneMonthName(m + 1, QLocale::LongFormat), this);
        mb.box->setObjectName(QStringLiteral("box") + n);
        auto* form = new QGridLayout(mb.box);
        form->addWidget(new QLabel(loc(localizer, "Incomes"), mb.box), 0, 0);
        form->addWidget(mb.income = amountLabel(QStringLiteral("tfE") + n, mb.box), 0, 1);
        form->addWidget(mb.incomeBar = levelBar(QStringLiteral("liE") + n, mb.box), 1, 0, 1, 2);
        form->addWidget(new QLabel(loc(localizer, "Expenses"), mb.box), 2, 0);
        form->addWidget(mb.expenses = amountLabel(QStringLiteral("tfA") + n, mb.box), 2, 1);
        form->addWidget(mb.expenseBar = levelBar(QStringLiteral("liA") + n, mb.box), 3, 0, 1, 2);
        form->addWidget(new QLabel(loc(localizer, "Result"), mb.box), 4, 0);
        form->addWidget(mb.result = amountLabel(QStringLiteral("tfG") + n, mb.box), 4, 1);
        // A hidden box keeps its place, so the months stay in their grid.
        QSizePolicy policy = mb.box->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        mb.box->setSizePolicy(policy);
        // Three rows of four: July, m = 6, lands in row 1, column 2.
        grid->addWidget(mb.box, m / 4, m % 4);
    }

    auto* sums = new QGroupBox(loc(localizer, "Year"), this);
    sums->setObjectName(QStringLiteral("sumBox"));
    auto* sumRow = new QHBoxLayout(sums);
    // The field is a reference to the member pointer, so the label made here is what refresh()
    // later writes to.
    auto sum = [&](const char* label, QLabel*& field, const char* name) {
        sumRow->addWidget(new QLabel(loc(localizer, label), sums));
        field = amountLabel(QString::fromLatin1(name), sums);
        QFont bold = field->font();
        bold.setBold(true);
        field->setFont(bold);
        sumRow->addWidget(field);
        sumRow->addSpacing(24);
    };
    sum("Incomes", m_sumIncome, "sumE");
    sum("Expenses", m_sumExpenses, "sumA");
    sum("Result", m_sumResult, "sumG");
    sumRow->addStretch(1);

    m_indicator = new QProgressBar(this);
    m_indicator->setObjectName(QStringLiteral("progressIndicator"));
    // An empty range turns the bar into a busy indicator that moves without showing a percentage.
    m_indicator->setRange(0, 0);
    m_indicator->setTextVisible(false);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* close = buttons->addButton(loc(localizer, "Close"), QDialogButtonBox::RejectRole);
    close->setObjectName(QStringLiteral("closeUebersichtButton"));
    connect(buttons, &QDialogButtonBox::rejected, this, &UebersichtWindow::reject);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(m_indicator);
    bottom->addStretch(1);
    bottom->addWidget(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(sums);
    layout->addLayout(bottom);

    connect(m_controller, &UebersichtController::stateChanged, this, &UebersichtWindow::refresh);
    // Picks up whatever state the controller already holds, since stateChanged reports only later
    // changes. It must stay last because refresh() writes to every widget made above, and it can
    // show the dialog at once.
    refresh();
}

// Does not call QDialog::reject(), so the dialog is not hidden here and no finished signal is
// sent. The controller's state decides: as long as it stays visible, so does the dialog, and
// QDialog then ignores the close event that led here.
void UebersichtWindow::reject()
{
    m_controller->closeUebersicht();
}

// Copies the whole state each time, so it can be called repeatedly and in any situation after
// construction. Index 0 is January in every array of the state.
void UebersichtWindow::refresh()
{
    const UebersichtSheetState& s = m_controller->state();
    for (size_t i = 0; i < 12; ++i) {
        MonthBox& mb = m_months[i];
        mb.box->setVisible(s.boxShown[i]);
        mb.income->setText(s.incomeText[i]);
        mb.expenses->setText(s.expenseText[i]);
        mb.result->setText(s.resultText[i]);
        mb.incomeBar->setValue(barValue(s.incomeLevel[i]));
        mb.expenseBar->setValue(barValue(s.expenseLevel[i]));
    }
    m_sumIncome->setText(s.sumIncome);
    m_sumExpenses->setText(s.sumExpenses);
    m_sumResult->setText(s.sumResult);
    m_indicator->setVisible(!s.indicatorHidden);
    // Acts only when the dialog and the state disagree, so a refresh of an open sheet changes its
    // figures without showing it again.
    if (s.visible && !isVisible())
        show();
    else if (!s.visible && isVisible())
        hide();
}

} // namespace selvano
