/*
 * Holds the parts from which annual reports are put together. A ReportFrame reads settings and
 * input and supplies labels, page head and footer; YearSums collects the totals tab by tab;
 * entriesByDate() and annualEntryCells() prepare the entries; openItemsTable() prints the open
 * sums taken from the totals. Labels and entry texts come out escaped for HTML, whereas the footer
 * is built from raw text.
 */
#include "reports/reportframe.h"

#include "model/listcontroller.h"
#include "model/recordviews.h"
#include "vat/tabreport.h"
#include "platform/settingkeys.h"

#include <algorithm>
#include <limits>

namespace selvano {

namespace {

// Letterhead, company, tax-number label, tax number, date label, today's date,
// report title, year.
const char16_t* const kPageHead =
    uR"HTML(%@<h2>%@</h2><h3><small>%@: %@</small></h3><small>%@: %@</small><br><br><br><br><h3><b>%@, %@</b></h3><br><br><br></font><font face="Lucida Grande" size="4" class="f2">)HTML";

const QChar kMiddleDot(0x00B7);

// Border, open-items label, gross label, gross sum, currency, net label, net sum, currency.
const char16_t* const kOpenItemsTable =
    uR"HTML(<br><br><table style="text-align: left; width: 475px; font-size:9px; " border="%i" cellpadding="2" cellspacing="2"><tbody><tr><td style="text-align: right; height: 32px; width: 324px;"><br></td><td style="width: 112px; text-align: right;">&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;</td> <td style="width: 112px; text-align: right;">&nbsp;</td> <td style="width: 112px; text-align: right;"><b>%@</b></td></tr> <tr><td style="height: 32px; width: 324px; text-align: right;"></td><td style="width: 112px; text-align: right;">&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;</td><td style="width: 112px; text-align: right;">%@:</td><td style="width: 112px; text-align: right;">%@ %@</td></tr> <tr><td style="height: 32px; width: 324px; text-align: right;"></td><td style="width: 112px; text-align: right;">&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;</td><td style="width: 112px; text-align: right;"><b>%@:</b></td><td style="width: 112px; text-align: right;"><b>%@ %@</b></td></tr></tbody></table>)HTML";

} // namespace

// Reads the values used repeatedly once, so a later change of the settings does not reach the
// border, currency or company of this frame. With currency printing off the currency is an empty
// string, and the templates show the bare amount.
ReportFrame::ReportFrame(const AnnualReportInput& input, const StringSetting& titleLabel)
    : m_in(input), m_titleLabel(titleLabel), m_locale(input.locale)
{
    m_border = QString::number(flag(settingkeys::printBorder) ? 1 : 0);
    m_currency = flag(settingkeys::printCurrency) ? htmlEscaped(rawLabel(settingkeys::currency)) : QString();
    m_company = htmlEscaped(rawLabel(settingkeys::company));
    m_yearText = htmlEscaped(input.yearText);
    // A valid date in the input wins over the clock. The time is made local before the date is
    // taken: 23:30 UTC on 31 December is already 1 January at UTC+1.
    m_today = input.today.isValid() ? input.today : Date::now().toDateTime().toLocalTime().date();
}

QString ReportFrame::label(const StringSetting& key) const
{
    return htmlEscaped(rawLabel(key));
}

// Uses the raw labels and the input's year text, not the escaped members, so a company "A & B"
// does not appear as "A &amp; B".
QString ReportFrame::footer() const
{
    return annualReportFooter(rawLabel(settingkeys::company), rawLabel(m_titleLabel), m_in.yearText, rawLabel(settingkeys::locPage));
}

QString ReportFrame::pageHead() const
{
    // Company and year text were escaped in the constructor and go in as they are; the tax number
    // is escaped here.
    return fillTemplate(kPageHead, {m_in.letterhead, m_company, label(settingkeys::locTaxNumber), htmlEscaped(rawLabel(settingkeys::taxNumber)),
                                    label(settingkeys::locDate), mediumDateString(m_today, m_locale), label(m_titleLabel),
                                    m_yearText});
}

// Returns a new list, oldest first, without null entries. Entries with the same date keep their
// given order, so the row numbers do not change from run to run.
RecordList entriesByDate(const RecordList& entries)
{
    RecordList sorted;
    sorted.reserve(entries.size());
    for (const RecordPtr& e : entries)
        if (e)
            sorted.append(e);
    auto dateKey = [](const RecordPtr& e) {
        const auto d = ItemView(*e).date().toDate();
        // Entries without a date sort before all dated ones: keys 200, none, 100 become none, 100,
        // 200.
        return d ? d->seconds : -std::numeric_limits<double>::infinity();
    };
    std::stable_sort(sorted.begin(), sorted.end(),
                     [&](const RecordPtr& a, const RecordPtr& b) { return dateKey(a) < dateKey(b); });
    return sorted;
}

namespace {
// The sum of one amount key over entries, as they add up.
double entrySum(const RecordList& entries, const QString& key)
{
    return sumOfKeyPath(entries, propertyPath(key));
}
} // namespace

// Returns the sums of the tab in double precision and adds them, rounded to float, to the year.
// The rounding shows in large totals: a float of 16777216 stays the same when 1 is added. Call it
// once per tab, as a repeated call counts the tab twice.
TabSums YearSums::add(const RecordList& entries)
{
    openGross += float(entrySum(entries, ItemKeys::openGross()));
    openNet += float(entrySum(entries, ItemKeys::openNet()));
    // Filled by position, so the four sums must keep the order of the fields in TabSums.
    const TabSums tab{entrySum(entries, ItemKeys::grossIncome()), entrySum(entries, ItemKeys::netIncome()),
                      entrySum(entries, ItemKeys::grossExpense()), entrySum(entries, ItemKeys::netExpense())};
    incomeGross += float(tab.incomeGross);
    incomeNet += float(tab.incomeNet);
    expenseGross += float(tab.expenseGross);
    expenseNet += float(tab.expenseNet);
    return tab;
}

QString openItemsTable(const ReportFrame& frame, float openGross, float openNet)
{
    if (!frame.flag(settingkeys::showUnpaid))
        return QString();
    const QString& cur = frame.currency();
    return fillTemplate(kOpenItemsTable, {frame.border(), frame.label(settingkeys::locOpenItems), frame.label(settingkeys::locWithTaxes),
                                          frame.comma(openGross), cur, frame.label(settingkeys::locWithoutTaxes),
                                          frame.comma(openNet), cur});
}

QString reportSeparator()
{
    // The 96 underscores in a size at which the line fits the page's column instead of wrapping.
    return QStringLiteral("<span style=\"font-size: 8px;\">") + QString(96, u'_') + QStringLiteral("</span>");
}

QString fillTemplate(const char16_t* templ, std::initializer_list<QString> args)
{
    return fillReportTemplate(templ, args);
}

// Turns one entry into finished table cells. The unshortened flag concerns title, category and
// account; number, receipt and account number are never cut.
AnnualEntryCells annualEntryCells(const ReportFrame& frame, const Record& entry, bool unshortened)
{
    const auto shortened = [unshortened](const QString& text, int maxLength) {
        // Cut first and escaped afterwards, so that no entity is split and an ampersand counts as
        // one character.
        return htmlEscaped(unshortened ? text : shortenedForPrint(text, maxLength));
    };
    AnnualEntryCells c;
    const ItemView view(entry);
    c.date = shortDateString(reportLocalDate(view.date()), frame.locale());
    // The title is cut first, so the unpaid prefix never counts toward its length.
    const bool unpaid = view.isUnpaid();
    c.description = shortened(view.title(), 29);
    // Added after the escaping because its line break is markup.
    if (unpaid)
        c.description = QStringLiteral("(Offener Posten)<br>") + c.description;
    c.category = shortened(view.group(), 32);
    c.number = htmlEscaped(view.number());
    c.misc1 = htmlEscaped(view.receipt());
    c.accountNumber = htmlEscaped(view.accountNumber());
    c.account = shortened(view.account(), 32);
    // Without VAT both cells stay empty, while the gross amount is filled in either way.
    if (view.hasVat()) {
        c.net = frame.amount(view.net(), AmountRule::Head);
        c.rate = formatRate(view.taxRate(), frame.locale());
    }
    c.gross = frame.amount(view.amount(), AmountRule::Head);
    // The unpaid mark takes precedence over the marker for the kind of entry.
    c.mark = unpaid ? QStringLiteral("!") : entryKindMarker(entry);
    return c;
}

// Gives, for example, "Company · Overview, 2024 · Page " with a space at the end.
QString annualReportFooter(const QString& company, const QString& titleLabel, const QString& yearText,
                           const QString& pageLabel)
{
    return company + u' ' + kMiddleDot + u' ' + titleLabel + QStringLiteral(", ") + yearText + u' ' + kMiddleDot
           + u' ' + pageLabel + u' ';
}

// Margins are left, top, right, bottom. The PDF is fixed to portrait, whereas the print parameters
// below have the same margins but leave the orientation unset.
PrintParameters annualReportPdfParameters()
{
    return PrintParameters{QMarginsF(20, 40, 20, 60), QPageLayout::Portrait, 100.0};
}

PrintParameters annualReportPrintParameters()
{
    return PrintParameters{QMarginsF(20, 40, 20, 60), std::nullopt, 100.0};
}

} // namespace selvano
