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

    // The year's running totals, single precision.
    float openGross = 0.0f, openNet = 0.0f;
    float incomeGross = 0.0f, incomeNet = 0.0f;
    float expenseGross = 0.0f, expenseNet = 0.0f;

    QString table = fillTemplate(kTableHead, {frame.border(), frame.label(settingkeys::locExpenses), frame.label(settingkeys::locWithTaxes),
                                              frame.label(settingkeys::locExpenses), frame.label(settingkeys::locWithoutTaxes),
                                              frame.label(settingkeys::locProceeds), frame.label(settingkeys::locWithTaxes),
                                              frame.label(settingkeys::locProceeds), frame.label(settingkeys::locWithoutTaxes)});
    for (const RecordPtr& tab : input.tabs) {
        if (!tab)
            continue;
        const RecordList& entries = ThelistView(*tab).entries();
        openGross += float(entrySum(entries, ItemKeys::openGross()));
        openNet += float(entrySum(entries, ItemKeys::openNet()));
        // The cells show the tab's sums as they are; the year adds them in single precision.
        // Incomes are grouped from 1000 on and never when negative; expenses by their magnitude.
        const double inGross = entrySum(entries, ItemKeys::grossIncome());
        const double inNet = entrySum(entries, ItemKeys::netIncome());
        const double exGross = entrySum(entries, ItemKeys::grossExpense());
        const double exNet = entrySum(entries, ItemKeys::netExpense());
        incomeGross += float(inGross);
        incomeNet += float(inNet);
        expenseGross += float(exGross);
        expenseNet += float(exNet);
        table += fillTemplate(kTabRow, {htmlEscaped(ThelistView(*tab).title()),
                                        frame.sumAmount(exGross, AmountRule::Head), cur,
                                        frame.sumAmount(exNet, AmountRule::Head), cur,
                                        frame.sumAmount(inGross, AmountRule::Payments), cur,
                                        frame.sumAmount(inNet, AmountRule::Payments), cur});
    }

    const float grossBalance = incomeGross + expenseGross;
    const float netBalance = incomeNet + expenseNet;
    const QString balance = fillTemplate(kBalanceTable, {frame.border(), frame.label(settingkeys::locBalance),
                                                         frame.label(settingkeys::locWithTaxes), frame.label(settingkeys::locBalance),
                                                         frame.label(settingkeys::locWithoutTaxes),
                                                         frame.amount(grossBalance, AmountRule::Head), cur,
                                                         frame.amount(netBalance, AmountRule::Head), cur});

    const QString openItems = openItemsTable(frame, openGross, openNet);

    ReportPage page;
    page.footer = frame.footer();
    page.html = frame.pageHead() + fillTemplate(kPageTail, {table, balance, openItems});
    return page;
}

} // namespace selvano
