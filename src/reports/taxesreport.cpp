/*
 * Sums the VAT and the booked payments of the year's tabs and lays them out as one HTML page. A
 * Taxes object lives for a single call: its constructor prepares the rate texts, build() walks the
 * tabs in input order, and addTab() appends each tab's section while adding its figures to the
 * year totals held in the object. The year's tables are filled from those totals, so they have to
 * be rendered after the last tab. The templates are filled by position, so the argument lists must
 * follow the order of the placeholders.
 */
#include "reports/taxesreport.h"

#include "model/recordviews.h"
#include "vat/tabreport.h"

#include <array>

namespace selvano {

namespace {

// The tab's title and the state of its pre-return.
const char16_t* const kTabHeading = uR"HTML(<div style="text-align: left;"><h4>%@</h4></div>%@<br><br>)HTML";

// Font size, border, the heads of the three rates (label and rate each), the
// row label, then the three amounts, each with the currency.
const char16_t* const kRateTable =
    uR"HTML(<table style="text-align: left; width: 475px; font-size: %@px;" border="%i" cellpadding="2" cellspacing="2"><tbody><tr><td style="height: 36px; width: 66px;"></td><td style="width: 112px; text-align: right;">%@ 1 <br><small>(%@)</small></td><td style="width: 112px; text-align: right;">%@ 2 <br><small>(%@)</small></td><td style="width: 112px; text-align: right;">%@ 3 <br><small>(%@)</small></td></tr><tr><td style="height: 24px; width: 76px; text-align: right;">%@</td><td style="text-align: right;">%@ %@</td><td style="text-align: right;">%@ %@</td><td style="text-align: right;">%@ %@</td></tr></tbody></table>)HTML";

// Font size, border, the four heads, the extra style of the balance cells,
// then payment, additional payment, refund and balance, each with the currency.
const char16_t* const kPaymentTable =
    uR"HTML(<br><br><table style="text-align: left; width: 475px; font-size: %@px;" border="%i" cellpadding="2" cellspacing="2"><tbody><tr><td style="height: 36px; width: 112px; text-align: right;">%@</td><td style="width: 112px; text-align: right;">%@</td><td style="width: 112px; text-align: right;">%@</td><td style="width: 112px; %@text-align: right;"><b>%@</b></td></tr><tr><td style="height: 24px; width: 112px; text-align: right;">%@ %@</td><td style="width: 112px; text-align: right;">%@ %@</td><td style="width: 112px; text-align: right;">%@ %@</td><td style="width: 112px; %@text-align: right;"><b>%@ %@</b></td></tr></tbody></table>)HTML";

// After the page head: the tab sections, the separator, the year's VAT
// balances, the VAT label and the year, the year's payments.
const char16_t* const kBody = uR"HTML(%@%@<br><br>%@<br><br><br><br><br><h3><b>%@, %@</b></h3>%@)HTML";

using Slots = std::array<float, 3>; // rates 1, 2 and 3

// Used both for one filed tab and for the year's totals.
struct Payments {
    float payment = 0.0f, additional = 0.0f, refund = 0.0f, balance = 0.0f;
};

// Good for one build() only: the year totals are never reset, so a second call would add the same
// tabs again. It keeps a reference to the input, which must outlive it.
class Taxes {
public:
    explicit Taxes(const AnnualReportInput& input) : m_in(input), m_frame(input, "locTaxes")
    {
        // The setting keys count from 1 and the array from 0: i = 0 reads "prefs1Rate" into
        // m_rates[0]. The texts are escaped here once, because rateTable() puts them into the
        // markup as they are.
        for (int i = 0; i < 3; ++i) {
            const QString key = QStringLiteral("prefs%1Rate").arg(i + 1);
            m_rates[size_t(i)] = htmlEscaped(reportRateText(m_frame.setting(key.toLatin1().constData()), m_frame.locale()));
        }
    }

    ReportPage build();

private:
    void addTab(const Record& tab, QString& sections);
    QString rateTable(const char* fontSize, const QString& rowLabel, const Slots& amounts, AmountRule rule) const;
    QString paymentTable(const char* fontSize, const char* balanceStyle, const Payments& p) const;

    const AnnualReportInput& m_in;
    const ReportFrame m_frame;
    std::array<QString, 3> m_rates;

    // The year's running totals, single precision.
    Payments m_yearPayments;
    // Index 0 holds rate 1, index 2 holds rate 3.
    Slots m_yearVat = {};
};

ReportPage Taxes::build()
{
    QString sections;
    // This loop fills both the sections and the year totals used below; null tabs are skipped.
    for (const RecordPtr& tab : m_in.tabs)
        if (tab)
            addTab(*tab, sections);

    const QString yearLabel = m_frame.label("locBalance") + QStringLiteral("<br><small>") + m_frame.yearText()
                              + QStringLiteral("</small>");
    ReportPage page;
    page.footer = m_frame.footer();
    page.html = m_frame.pageHead()
                + fillTemplate(kBody, {sections, reportSeparator(),
                                       QStringLiteral("<br>") + rateTable("10", yearLabel, m_yearVat, AmountRule::Head),
                                       m_frame.label("locVAT"), m_frame.yearText(),
                                       paymentTable("12", "", m_yearPayments)});
    return page;
}

// Appends the heading for every tab passed in, then the VAT tables if the tab has entries. VAT
// counts towards the year whether or not the tab is filed; payments count only when it is filed.
void Taxes::addTab(const Record& tab, QString& sections)
{
    QString status;
    const ThelistView view(tab);
    // An unfiled tab adds nothing to m_yearPayments, although its entries still reach m_yearVat,
    // so the two year tables may cover different tabs.
    if (view.isFiled()) {
        Payments p;
        p.payment = view.payment();
        p.additional = view.additionalPayment();
        p.refund = view.rePayment();
        p.balance = view.balance();
        m_yearPayments.payment += p.payment;
        m_yearPayments.additional += p.additional;
        m_yearPayments.refund += p.refund;
        m_yearPayments.balance += p.balance;
        status = m_frame.label("locVATDeclaration") + u' ' + m_frame.label("locCreatedOn") + QStringLiteral(": ")
                 + mediumDateString(reportLocalDate(view.date()), m_frame.locale())
                 + paymentTable("9", "height: 56px; ", p);
    } else {
        status = m_frame.label("locVATDeclaration") + u' ' + m_frame.label("locNotCreatedYet");
    }
    // Only the title is escaped; the status already contains the markup of the payment table.
    sections += fillTemplate(kTabHeading, {htmlEscaped(view.title()), status});

    const RecordList entries = entriesByDate(view.entries());
    // A tab without entries ends after its heading, with no rate tables and no separator.
    if (entries.isEmpty())
        return;

    // Only entries with VAT at one of the three rates count; the tax tag is the rate.
    Slots output = {}, input = {};
    for (const RecordPtr& e : entries) {
        const ItemView entry(*e);
        if (!entry.hasVat())
            continue;
        const int tag = entry.taxTag();
        // Must come before the index is formed: tag 0 would give -1, which turns into a huge
        // size_t and lands outside the array.
        if (tag < 1 || tag > 3)
            continue;
        // Kind 1 counts as input VAT, every other kind as output VAT.
        if (entry.kind() == 1)
            input[size_t(tag - 1)] += entry.inputVat();
        else
            output[size_t(tag - 1)] += entry.outputVat();
    }
    Slots balance;
    for (size_t i = 0; i < 3; ++i) {
        // With 190 of output VAT and 57 of input VAT at rate 1, balance[0] is 133 and m_yearVat[0]
        // grows by 133. The balance is negative when the input VAT is larger.
        balance[i] = output[i] - input[i];
        m_yearVat[i] += balance[i];
    }
    // The rows labelled as proceeds and expenses show the VAT amounts, not the turnover. The
    // balance, which can fall below zero, is formatted by another rule than these two.
    sections += rateTable("8", m_frame.label("locProceeds"), output, AmountRule::Payments);
    sections += rateTable("8", m_frame.label("locExpenses"), input, AmountRule::Payments);
    sections += rateTable("8", m_frame.label("locBalance"), balance, AmountRule::Head);
    sections += reportSeparator();
    sections += QStringLiteral("<br><br><br>");
}

// One table with a single row of three amounts. The row label goes in unescaped, so it may carry
// markup, as the year's label does with its line break.
QString Taxes::rateTable(const char* fontSize, const QString& rowLabel, const Slots& amounts, AmountRule rule) const
{
    const QString rate = m_frame.label("locRate");
    const QString& cur = m_frame.currency();
    auto amount = [&](size_t i) { return m_frame.amount(amounts[i], rule); };
    return fillTemplate(kRateTable, {QString::fromLatin1(fontSize), m_frame.border(), rate, m_rates[0], rate, m_rates[1],
                                     rate, m_rates[2], rowLabel, amount(0), cur, amount(1), cur, amount(2), cur});
}

// The balance style lands in the middle of a style attribute, in the head cell and in the amount
// cell, so it must be empty or end with a semicolon. "height: 56px; " gives "width: 112px; height:
// 56px; text-align: right;".
QString Taxes::paymentTable(const char* fontSize, const char* balanceStyle, const Payments& p) const
{
    const QString& cur = m_frame.currency();
    const QString style = QString::fromLatin1(balanceStyle);
    auto amount = [&](float v) { return m_frame.amount(v, AmountRule::Payments); };
    return fillTemplate(kPaymentTable,
                        {QString::fromLatin1(fontSize), m_frame.border(), m_frame.label("locPayment"),
                         m_frame.label("locAddPayment"), m_frame.label("locReimbursement"), style,
                         m_frame.label("locBalance"), amount(p.payment), cur, amount(p.additional), cur,
                         amount(p.refund), cur, style, amount(p.balance), cur});
}

} // namespace

// A fresh object per call makes the year totals start at zero.
ReportPage buildTaxesReport(const AnnualReportInput& input)
{
    return Taxes(input).build();
}

} // namespace selvano
