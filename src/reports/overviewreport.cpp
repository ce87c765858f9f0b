/*
 * Builds the overview report as one HTML string plus a footer. buildOverviewReport() creates an
 * Overview for a single run; its build() passes through the tabs in their given order, and
 * addTab() appends heading, sum table and entry table for each. On the way every tab is added to
 * the shared year totals and every entry advances the shared row number. The year's balance and
 * the open items are read from those totals, so they must come after the last tab.
 */
#include "reports/overviewreport.h"

#include "model/recordviews.h"
#include "vat/tabreport.h"
#include "platform/settingkeys.h"

namespace selvano {

namespace {

// The tab's title as a heading.
const char16_t* const kTabHeading = uR"HTML(<div style="text-align: left;"><h4>%@</h4></div>)HTML";

// Border, the four column heads (expenses with and without VAT, proceeds with
// and without VAT), then the four sums, each with the currency.
const char16_t* const kTabSumTable =
    uR"HTML(<table style="text-align: left; width: 475px; font-size: 9px;" border="%i" cellpadding="2" cellspacing="2"><tbody><tr><td style="width: 102px; text-align: right;"><b>%@</b><br><small>%@</small></td><td style="width: 102px; text-align: right;"><b>%@</b><br><small>%@</small></td><td style="width: 102px; text-align: right;"><b>%@</b><br><small>%@</small></td><td style="width: 102px; text-align: right;"><b>%@</b><br><small>%@</small></td></tr><tr><td style="height: 24px; width: 102px; text-align: right;">%@ %@</td><td style="width: 102px; text-align: right;">%@ %@</td><td style="width: 102px; text-align: right;">%@ %@</td><td style="width: 102px; text-align: right;">%@ %@</td></tr></tbody></table>)HTML";

// Border and the column heads of the entry table; the rows follow.
const char16_t* const kEntryTableHead =
    uR"HTML(<table style="text-align: left; width: 575px; height: 65px; font-size: 7px;" border="%i" cellpadding="2" cellspacing="1"><tbody><tr><td style="height: 24px; text-align: left; width: 32px; font-weight: bold;">%@<br><small>&nbsp;</small></td><td style="height: 24px; text-align: left; width: 56px; font-weight: bold;">%@<br><small>&nbsp;</small></td><td style="text-align: left; width: 244px; font-weight: bold;">%@<br><small>%@</small></td><td style="text-align: left; width: 76px; font-weight: bold;">%@<br><small>%@</small></td><td style="text-align: left; width: 250px; font-weight: bold;">%@<br><small>&nbsp;</small></td><td style="text-align: right; width: 72px; font-weight: bold;">%@<br><small>&nbsp;</small></td><td style="text-align: right; width: 56px; font-weight: bold;">%@<br><small>&nbsp;</small></td><td style="text-align: right; width: 82px; font-weight: bold;">%@<br><small>&nbsp;</small></td><td style="text-align: right; width: 8px; font-weight: bold;"></td></tr>)HTML";

// Row number, date, title and category, number and receipt, account number and
// account, net, rate, gross, marker.
const char16_t* const kEntryRow =
    uR"HTML(<tr><td style="height: 16px; text-align: left;vertical-align: top;"><small><strong>%i</strong></small></td><td style="text-align: left;vertical-align: top;"><small>%@</small></td><td style="text-align: left;vertical-align: top;">%@<br><small>%@</small></td><td style="text-align: left;vertical-align: top;">%@<br><small>%@</small></td><td style="text-align: left;vertical-align: top;">%@<br><small>%@</small></td><td style="text-align: right;vertical-align: top;">%@</td><td style="text-align: right;vertical-align: top;"><small><small>%@</small></small></td><td style="text-align: right;vertical-align: top;">%@</td><td style="text-align: right;vertical-align: top;"><small><small>%@</small></small></td></tr>)HTML";

// Closes what kEntryTableHead opens; the rows from kEntryRow stand between the two, so each head
// needs exactly one end.
const char16_t* const kEntryTableEnd = u"</tbody></table>";

// Border, the two balance heads, the balance with and without VAT with the currency.
const char16_t* const kYearTable =
    uR"HTML(<br><br><table style="text-align: left; width: 475px; font-size: 11px;" border="%i" cellpadding="2" cellspacing="2"><tbody><tr><td style="height: 46px; width: 136px; text-align: right;"></td><td style="width: 102px; text-align: right;"></td><td style="width: 102px; text-align: right;"></td><td style="width: 122px; text-align: right;">%@<br><small><small>%@</small></small></td><td style="width: 122px; text-align: right;"><b>%@<br><small><small>%@</small></small></b></td></tr><tr><td style="text-align: right;"></td><td style="height: 46px; text-align: right;"></td><td style="text-align: right;"></td><td style="text-align: right;">%@ %@</td><td style="text-align: right;"><b>%@ %@</b></td></tr></tbody></table>)HTML";


// Good for one report only: the totals and the row number are never reset, so a second build()
// would add the year once more and go on counting. The input is held by reference and must outlive
// the object.
class Overview {
public:
    explicit Overview(const AnnualReportInput& input)
        : m_in(input), m_frame(input, settingkeys::locOverview), m_unshortened(m_frame.flag(settingkeys::printUnshortened))
    {
        // The column heads are the same for every tab, so they are filled in once and reused. The
        // arguments follow the placeholders of the template: the border first, then ten labels,
        // with category under description and receipt under number.
        m_entryTableHead = fillTemplate(
            kEntryTableHead, {m_frame.border(), m_frame.label(settingkeys::locNo), m_frame.label(settingkeys::locDate),
                              m_frame.label(settingkeys::locDescription), m_frame.label(settingkeys::locCategory), m_frame.label(settingkeys::locNumber),
                              m_frame.label(settingkeys::locReceipt), m_frame.label(settingkeys::locAccount), m_frame.label(settingkeys::locNet),
                              m_frame.label(settingkeys::locRate), m_frame.label(settingkeys::locAmount)});
    }

    ReportPage build();

private:
    void addTab(const Record& tab, QString& blocks);
    QString entryRow(const Record& entry);
    // For the year's balances, which are floats; the sums of a tab are doubles and go through
    // sumAmount() instead.
    QString head(float v) const { return m_frame.amount(v, AmountRule::Head); }

    const AnnualReportInput& m_in;
    // Must stay declared before m_unshortened: members are initialized in the order of
    // declaration, and that flag is read through the frame.
    const ReportFrame m_frame;
    const bool m_unshortened;
    QString m_entryTableHead;

    // The year's running totals and the row number.
    YearSums m_year;
    // Holds the number of the last row written, 0 before the first.
    int m_row = 0;
};

// Null tabs are skipped. Without any tab the page still has its head and a year table made from
// the untouched totals.
ReportPage Overview::build()
{
    QString blocks;
    // Has to finish before the balances below are taken, because addTab() is what fills m_year.
    for (const RecordPtr& tab : m_in.tabs)
        if (tab)
            addTab(*tab, blocks);

    const QString& cur = m_frame.currency();
    const float grossBalance = m_year.grossBalance();
    const float netBalance = m_year.netBalance();
    // The balance with VAT comes first and the one without VAT second, in bold. Both columns use
    // the same head label and differ only in the small line below it.
    const QString year = fillTemplate(kYearTable, {m_frame.border(), m_frame.label(settingkeys::locBalance),
                                                   m_frame.label(settingkeys::locWithTaxes), m_frame.label(settingkeys::locBalance),
                                                   m_frame.label(settingkeys::locWithoutTaxes), head(grossBalance), cur,
                                                   head(netBalance), cur});

    ReportPage page;
    page.footer = m_frame.footer();
    // The open-items table is an empty string when its setting is off, so it can be appended
    // without a test.
    page.html = m_frame.pageHead() + blocks + reportSeparator() + year
                + openItemsTable(m_frame, m_year.openGross, m_year.openNet);
    return page;
}

// Appends to blocks rather than returning a string, so the order of the calls is the order on the
// page. A tab without entries still gets its heading, its sums and an entry table that has only
// the head row.
void Overview::addTab(const Record& tab, QString& blocks)
{
    const RecordList& entries = ThelistView(tab).entries();
    // The sum table shows the tab's sums as they are; the year adds them in single precision.
    const TabSums sums = m_year.add(entries);

    // Incomes are grouped from 1000 on and never when negative; expenses by their magnitude.
    const QString& cur = m_frame.currency();
    // The title is free text and must be escaped, or a character such as < in it would be read as
    // markup.
    blocks += fillTemplate(kTabHeading, {htmlEscaped(ThelistView(tab).title())});
    // Expenses come before proceeds here, each with VAT first and then without. The sums and the
    // heads have to keep the same order, since nothing but the position ties a sum to its column.
    blocks += fillTemplate(kTabSumTable,
                           {m_frame.border(), m_frame.label(settingkeys::locExpenses), m_frame.label(settingkeys::locWithTaxes),
                            m_frame.label(settingkeys::locExpenses), m_frame.label(settingkeys::locWithoutTaxes), m_frame.label(settingkeys::locProceeds),
                            m_frame.label(settingkeys::locWithTaxes), m_frame.label(settingkeys::locProceeds),
                            m_frame.label(settingkeys::locWithoutTaxes), m_frame.sumAmount(sums.expenseGross, AmountRule::Head), cur,
                            m_frame.sumAmount(sums.expenseNet, AmountRule::Head), cur,
                            m_frame.sumAmount(sums.incomeGross, AmountRule::Payments), cur,
                            m_frame.sumAmount(sums.incomeNet, AmountRule::Payments), cur});
    blocks += QStringLiteral("<br>");
    blocks += m_entryTableHead;
    // entriesByDate() returns a sorted copy without null entries, so each pointer can be
    // dereferenced and the tab's own order is not touched.
    for (const RecordPtr& e : entriesByDate(entries))
        blocks += entryRow(*e);
    blocks += QString::fromUtf16(kEntryTableEnd);
    blocks += reportSeparator();
    blocks += QStringLiteral("<br><br>");
}

// Must be called once per printed row and in printing order, as each call uses up a number. If the
// first tab has 3 entries, the second tab starts at 4.
QString Overview::entryRow(const Record& entry)
{
    const AnnualEntryCells c = annualEntryCells(m_frame, entry, m_unshortened);
    // The number is raised before it is used, so the first row shows 1. The cells arrive already
    // escaped; escaping them again would print entities such as &amp; literally. Net and rate are
    // empty for an entry without VAT, which leaves their columns blank.
    return fillTemplate(kEntryRow, {QString::number(++m_row), c.date, c.description, c.category, c.number, c.misc1,
                                    c.accountNumber, c.account, c.net, c.rate, c.gross, c.mark});
}

} // namespace

// A new Overview for each call makes the totals and the row numbers start afresh.
ReportPage buildOverviewReport(const AnnualReportInput& input)
{
    return Overview(input).build();
}

} // namespace selvano
