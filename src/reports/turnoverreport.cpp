#include "reports/turnoverreport.h"

#include "model/listcontroller.h"
#include "model/recordviews.h"
#include "vat/tabreport.h"
#include "platform/settingkeys.h"

namespace selvano {

namespace {

// Border, then the four column heads (expenses with and without VAT, proceeds
// with and without VAT), each a label over a sub-label. The page closes the table.
const char16_t* const kTableHead =
    uR"HTML(<table style="text-align: left; width: 475px;font-size: 10px;" border="%i" cellpadding="2" cellspacing="2"><tbody><tr><td style="height: 46px; width: 136px; text-align: right;"></td><td style="width: 102px; text-align: right;"><b>%@</b><br><small>%@</small></td><td style="width: 102px; text-align: right;"><b>%@</b><br><small>%@</small></td><td style="width: 102px; text-align: right;"><b>%@</b><br><small>%@</small></td><td style="width: 102px; text-align: right;"><b>%@</b><br><small>%@</small></td></tr>)HTML";

// Tab title, then expense gross, expense net, income gross and income net, each with the currency.
const char16_t* const kTabRow =
    uR"HTML(<tr><td style="text-align: right;">%@</td><td style="height: 24px; text-align: right;">%@ %@</td><td style="text-align: right;">%@ %@</td><td style="text-align: right;">%@ %@</td><td style="text-align: right;">%@ %@</td></tr>)HTML";

// Border, the two balance heads, the gross and the net balance with the currency.
const char16_t* const kBalanceTable =
    uR"HTML(<table style="text-align: left; width: 475px;font-size: 12px;" border="%i" cellpadding="2" cellspacing="2"><tbody><tr><td style="height: 46px; width: 136px; text-align: right;"></td><td style="width: 102px; text-align: right;"></td><td style="width: 102px; text-align: right;"></td><td style="width: 122px; text-align: right;">%@<br><small><small>%@</small></small></td><td style="width: 122px; text-align: right;"><b>%@<br><small><small>%@</small></small></b></td></tr><tr><td style="text-align: right;"></td><td style="height: 46px; text-align: right;"></td><td style="text-align: right;"></td><td style="text-align: right;">%@ %@</td><td style="text-align: right;"><b>%@ %@</b></td></tr>)HTML";

// After the page head: the turnover table, the balance table and the open-items part.
const char16_t* const kPageTail =
    uR"HTML(<br><br>%@</tbody></table><br><br><br><br><br><br>%@</tr></tbody></table>%@)HTML";

} // namespace

ReportPage buildTurnoverReport(const AnnualReportInput& input)
{
    const ReportFrame frame(input, settingkeys::locTurnovers);
    const QString& cur = frame.currency();

    YearSums year;

    QString table = fillTemplate(kTableHead, {frame.border(), frame.label(settingkeys::locExpenses), frame.label(settingkeys::locWithTaxes),
                                              frame.label(settingkeys::locExpenses), frame.label(settingkeys::locWithoutTaxes),
                                              frame.label(settingkeys::locProceeds), frame.label(settingkeys::locWithTaxes),
                                              frame.label(settingkeys::locProceeds), frame.label(settingkeys::locWithoutTaxes)});
    for (const RecordPtr& tab : input.tabs) {
        if (!tab)
            continue;
        const RecordList& entries = ThelistView(*tab).entries();
        // The cells show the tab's sums as they are; the year adds them in single precision.
        // Incomes are grouped from 1000 on and never when negative; expenses by their magnitude.
        const TabSums sums = year.add(entries);
        table += fillTemplate(kTabRow, {htmlEscaped(ThelistView(*tab).title()),
                                        frame.sumAmount(sums.expenseGross, AmountRule::Head), cur,
                                        frame.sumAmount(sums.expenseNet, AmountRule::Head), cur,
                                        frame.sumAmount(sums.incomeGross, AmountRule::Payments), cur,
                                        frame.sumAmount(sums.incomeNet, AmountRule::Payments), cur});
    }

    const float grossBalance = year.grossBalance();
    const float netBalance = year.netBalance();
    const QString balance = fillTemplate(kBalanceTable, {frame.border(), frame.label(settingkeys::locBalance),
                                                         frame.label(settingkeys::locWithTaxes), frame.label(settingkeys::locBalance),
                                                         frame.label(settingkeys::locWithoutTaxes),
                                                         frame.amount(grossBalance, AmountRule::Head), cur,
                                                         frame.amount(netBalance, AmountRule::Head), cur});

    const QString openItems = openItemsTable(frame, year.openGross, year.openNet);

    ReportPage page;
    page.footer = frame.footer();
    page.html = frame.pageHead() + fillTemplate(kPageTail, {table, balance, openItems});
    return page;
}

} // namespace selvano
