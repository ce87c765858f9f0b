/*
 * Builds the HTML page and the plain-text footer of a custom report by filling fixed templates
 * with settings, dates and summed amounts. Page reads the settings through a callback, takes the
 * totals over the entries and joins frame, summary, balance and optional open items, then the
 * optional entry table. The placeholders carry no names, so the order of a value list must match
 * its template. Two sort helpers return the entries by date in either direction and leave the list
 * passed in as it is; the table uses the newest-first one.
 */
#include "reports/customreportpage.h"

#include "model/recordviews.h"
#include "reports/customreport.h"
#include "vat/numberformat.h"
#include "vat/tabreport.h"

#include <algorithm>

namespace selvano {

namespace {

// Letterhead, company, tax-number label, tax number, date label, report date,
// report title, period, entries line, summary table (closed here).
const char16_t* const kPageFrame =
    uR"HTML(%@<h2>%@</h2><h3><small>%@: %@</small></h3><small>%@: %@</small><br><br><br><br><br><br><br><h4><b>%@<br><small>%@<br><br><small>%@</small></small></b></h4><br><br><br></font><br><br>%@</tbody></table><br><br><br>)HTML";

// Border; four labels over their sub-labels; four amounts with the currency.
const char16_t* const kSummaryTable =
    uR"HTML(<table style="text-align: left; width: 575px;font-size: 10px;" border="%@" cellpadding="2" cellspacing="2"><tbody><tr><td style="height: 46px; width: 136px; text-align: right;"></td><td style="width: 102px; text-align: right;"><b>%@</b><br><small>%@</small></td><td style="width: 102px; text-align: right;"><b>%@</b><br><small>%@</small></td><td style="width: 102px; text-align: right;"><b>%@</b><br><small>%@</small></td><td style="width: 102px; text-align: right;"><b>%@</b><br><small>%@</small></td></tr><tr><td style="text-align: right;"> </td><td style="height: 24px; text-align: right;">%@ %@</td><td style="text-align: right;">%@ %@</td><td style="text-align: right;">%@ %@</td><td style="text-align: right;">%@ %@</td></tr>)HTML";

// Border; the two balance labels; the two balances with the currency.
const char16_t* const kBalanceTable =
    uR"HTML(<table style="text-align: left; width: 575px;font-size: 12px;" border="%@" cellpadding="2" cellspacing="2"><tbody><tr><td style="height: 46px; width: 136px; text-align: right;"></td><td style="width: 102px; text-align: right;"></td><td style="width: 102px; text-align: right;"></td><td style="width: 122px; text-align: right;">%@<br><small><small>%@</small></small></td><td style="width: 122px; text-align: right;"><b>%@<br><small><small>%@</small></small></b></td></tr><tr><td style="text-align: right;"></td><td style="height: 46px; text-align: right;"></td><td style="text-align: right;"></td><td style="text-align: right;">%@ %@</td><td style="text-align: right;"><b>%@ %@</b></td></tr></tbody></table>)HTML";

// A macro rather than a constant, because only literals can be joined at compile time with the
// neighbouring strings of the block below.
#define SELVANO_NINE_NBSP u"&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;"
// Border; the open-items label; with-taxes label, gross; without-taxes label, net.
const char16_t* const kOpenItemsBlock =
    u"<br><br><table style=\"text-align: left; width: 475px; font-size:9px; \" border=\"%@\" cellpadding=\"2\" "
    u"cellspacing=\"2\"><tbody>"
    u"<tr><td style=\"text-align: right; height: 32px; width: 324px;\"><br></td>"
    u"<td style=\"width: 112px; text-align: right;\">" SELVANO_NINE_NBSP u"</td>"
    u"<td style=\"width: 112px; text-align: right;\">&nbsp;</td>"
    u"<td style=\"width: 112px; text-align: right;\"><b>%@</b></td></tr>"
    u"<tr><td style=\"height: 32px; width: 324px; text-align: right;\"></td>"
    u"<td style=\"width: 112px; text-align: right;\">" SELVANO_NINE_NBSP u"</td>"
    u"<td style=\"width: 112px; text-align: right;\">%@:</td>"
    u"<td style=\"width: 112px; text-align: right;\">%@ %@</td></tr>"
    u"<tr><td style=\"height: 32px; width: 324px; text-align: right;\"></td>"
    u"<td style=\"width: 112px; text-align: right;\">" SELVANO_NINE_NBSP u"</td>"
    u"<td style=\"width: 112px; text-align: right;\"><b>%@:</b></td>"
    u"<td style=\"width: 112px; text-align: right;\"><b>%@ %@</b></td></tr>"
    u"</tbody></table>";
#undef SELVANO_NINE_NBSP

// Vertical space before the entry table when the open-items block is printed; that block already
// fills part of the page, so fewer breaks are used than without it.
const char16_t* const kSevenBreaks = u"<br><br><br><br><br><br><br>";
const char16_t* const kTwelveBreaks = u"<br><br><br><br><br><br><br><br><br><br><br><br>";

// Company, report title, period; then the entry table's head with the border
// and the labels.
const char16_t* const kEntrySectionHead =
    uR"HTML(<br><br><br><br><h5>%@ &middot; %@ &middot; %@</h5><br><br><table style="text-align: left; width: 575px; height: 65px; font-size: 7px;" border="%@" cellpadding="2" cellspacing="1"><tbody><tr><td style="height: 24px; text-align: left; width: 32px; font-weight: bold;"><small>%@<br>&nbsp;</small></td><td style="height: 24px; text-align: left; width: 68px; font-weight: bold;"><small>%@<br>&nbsp;</small></td><td style="text-align: left; width: 208px; font-weight: bold;"><small>%@<br>&nbsp;</small></td><td style="text-align: left; width: 88px; font-weight: bold;"><small>%@<br>%@</small></td><td style="text-align: left; width: 118px; font-weight: bold;"><small>%@<br>&nbsp;</small></td><td style="text-align: left; width: 128px; font-weight: bold;"><small>%@<br>&nbsp;</small></td><td style="text-align: right; width: 68px; font-weight: bold;"><small>%@<br>%@</small></td><td style="text-align: right; width: 88px; font-weight: bold;"><small>%@<br>&nbsp;</small></td><td style="text-align: right; width: 8px; font-weight: bold;"></td></tr>)HTML";

// Number, date, description, invoice number / receipt, category, account
// number / title, net / rate, gross, marker.
const char16_t* const kEntryRow =
    uR"HTML(<tr><td style="height: 16px; text-align: left;vertical-align: top;"><small><strong>%i</strong></small></td><td style="text-align: left;vertical-align: top;">%@</td><td style="text-align: left;vertical-align: top;">%@</td><td style="text-align: left;vertical-align: top;">%@<br><small><small>%@</small></small></td><td style="text-align: left;vertical-align: top;">%@</td><td style="text-align: left;vertical-align: top;">%@<br><small><small>%@</small></small></td><td style="text-align: right;vertical-align: top;">%@<br><small><small>%@</small></small></td><td style="text-align: right;vertical-align: top;">%@</td><td style="text-align: right;vertical-align: top;"><small><small>%@</small></small></td></tr>)HTML";

// Closes the tbody and table that kEntrySectionHead leaves open for the rows.
const char16_t* const kEntryTableEnd = u"</tbody></table>";

// Given as a code point for the plain-text footer; the HTML heading of the entry table writes the
// same dot as an entity.
const QChar kMiddleDot(0x00B7);

QDate localDay(const Date& date)
{
    // The day depends on the machine's time zone: an instant at 23:30 UTC on 31 March is already 1
    // April where local time is two hours ahead.
    return date.toDateTime().toLocalTime().date();
}

// The sort key of an entry. A null entry is treated like one without a date, so sorting needs no
// null check of its own.
double dateSeconds(const RecordPtr& e)
{
    const std::optional<Date> d = e ? ItemView(*e).date().toDate() : std::nullopt;
    return d ? d->seconds : -1e300; // no date: before every other
}

// Sorts small pairs of date and list position and copies the records over afterwards, so each date
// is read once and not at every comparison. With dates 300, 100, 300 at positions 0, 1, 2, newest
// first gives 0, 2, 1 and oldest first gives 1, 0, 2.
RecordList sortedByDate(const RecordList& entries, bool ascending)
{
    std::vector<std::pair<double, qsizetype>> keys;
    keys.reserve(size_t(entries.size()));
    for (qsizetype i = 0; i < entries.size(); ++i)
        keys.emplace_back(dateSeconds(entries[i]), i);
    // Only the date is compared, and strictly, so equal dates count as ties and the stable sort
    // keeps their list order in both directions. Reversing an ascending result instead would turn
    // the ties around. Entries without a date come first when ascending and last when descending.
    std::stable_sort(keys.begin(), keys.end(), [ascending](const auto& a, const auto& b) {
        return ascending ? a.first < b.first : a.first > b.first;
    });
    RecordList out;
    out.reserve(entries.size());
    for (const auto& k : keys)
        out.append(entries[k.second]);
    return out;
}

// Holds the input and the locale while one page is built. The input is kept by reference, so it
// must outlive the object; customReportPage meets this by using a temporary within its own call.
class Page {
public:
    explicit Page(const CustomReportPageInput& in) : m_in(in), m_locale(in.locale) {}

    ReportPage build() const;

private:
    // Without a reader every key gives a default Value, so the page can still be built.
    Value setting(const char* key) const { return m_in.setting ? m_in.setting(QString::fromLatin1(key)) : Value(); }
    bool flag(const char* key) const { return setting(key).toBool(); }
    // The setting as plain text, unescaped. Use it directly only for the footer; text meant for
    // the HTML must pass through htmlEscaped, as label() does.
    QString raw(const char* key) const { return setting(key).toString(); }
    QString label(const char* key) const { return htmlEscaped(raw(key)); }
    QString comma(float v) const { return commaStringFromNumber(double(v), m_locale); }

    QString entryRows(const QString& border) const;

    const CustomReportPageInput& m_in;
    QLocale m_locale;
};

// Returns the complete entry table, heading included. The border arrives ready as "0" or "1", so
// this table matches the others on the page.
QString Page::entryRows(const QString& border) const
{
    const QString company = label("prefsCompany");
    QString out = fillTemplate(
        kEntrySectionHead,
        {company, htmlEscaped(m_in.reportTitle), htmlEscaped(customReportPeriod(m_in.beginDate, m_in.endDate, m_locale)),
         border, label("locNo"), label("locDate"), label("locDescription"), label("locNumber"), label("locReceipt"),
         label("locCategory"), label("locAccount"), label("loc(net)"), label("locRate"), label("locAmount")});

    const RecordList rows = entriesNewestFirst(m_in.entries);
    // Room for about 1100 characters a row, so 50 entries reserve 55,000 more up front. This only
    // saves reallocations; longer rows still fit.
    out.reserve(out.size() + rows.size() * 1100);
    int number = 0;
    for (const RecordPtr& e : rows) {
        if (!e)
            continue;
        // Counted after the null check, so a skipped entry leaves no gap in the numbering. Number
        // 1 is the newest entry.
        ++number;
        const ItemView entry(*e);
        const bool unpaid = entry.isUnpaid();
        QString description = htmlEscaped(entry.title());
        // The prefix is added after the title was escaped; escaping the joined text would print
        // the line break as visible characters.
        if (unpaid)
            description = QStringLiteral("(Offener Posten)<br>") + description;
        // Both stay empty for an entry without VAT. The row template still has their slots, so the
        // cell is left blank and the columns stay aligned.
        QString net;
        QString rate;
        if (entry.hasVat()) {
            net = formatAmount(double(entry.net()), AmountRule::Head, m_locale);
            rate = formatRate(double(entry.taxRate()), m_locale);
        }
        // One marker slot serves two purposes, and unpaid wins: the kind marker of an unpaid entry
        // is not shown.
        const QString marker = unpaid ? QStringLiteral("!")
                                      : entryKindMarker(*e);
        out += fillTemplate(
            kEntryRow,
            {QString::number(number),
             htmlEscaped(shortDateString(reportLocalDate(entry.date()), m_locale)), description,
             htmlEscaped(entry.number()), htmlEscaped(entry.receipt()), htmlEscaped(entry.group()),
             htmlEscaped(entry.accountNumber()), htmlEscaped(entry.account()), net, rate,
             formatAmount(double(entry.amount()), AmountRule::Head, m_locale), marker});
    }
    out += QString::fromUtf16(kEntryTableEnd);
    return out;
}

// Each block is filled on its own first and then appended in page order. The currency and border
// values are worked out once and shared by all the tables.
ReportPage Page::build() const
{
    const QString border = flag("prefsPrintBorder") ? QStringLiteral("1") : QStringLiteral("0");
    // With the currency switched off the text is empty, but the templates keep its slot, so an
    // amount is then followed by just a blank.
    const QString currency = flag("prefsPrintCurrency") ? htmlEscaped(raw("prefsCurrency")) : QString();
    const QString period = customReportPeriod(m_in.beginDate, m_in.endDate, m_locale);
    const QString reportDate = mediumDateString(localDay(m_in.reportDate), m_locale);

    ReportPage page;
    // The footer takes the raw texts because it is not HTML: an ampersand in the company name has
    // to stay a single character here, while the page needs it escaped.
    page.footer = customReportFooter(raw("prefsCompany"), m_in.reportTitle, period, raw("locPage"));

    // Computed over the entries in the order given, not the sorted rows. The option read below
    // only decides whether the open sums are printed; it does not change this call.
    const CustomReportTotals t = customReportTotals(m_in.entries);
    const bool showUnpaid = flag("showUnpaidOption");

    const QString withTaxes = label("locWithTaxes");
    const QString withoutTaxes = label("locWithoutTaxes");
    // Stays empty when the option is off, so it can be appended to the balance block below without
    // another check.
    const QString openItems =
        showUnpaid ? fillTemplate(kOpenItemsBlock, {border, label("locOpenItems"), withTaxes, comma(t.openGross),
                                                    currency, withoutTaxes, comma(t.openNet), currency})
                   : QString();
    const QString expenses = label("locExpenses");
    const QString proceeds = label("locProceeds");
    // Labels come in pairs of heading and sub-label, then amounts in pairs of number and currency.
    // Both run in the same column order, expenses before proceeds and gross before net, so a
    // change to one must be made to the other.
    const QString summary = fillTemplate(
        kSummaryTable, {border, expenses, withTaxes, expenses, withoutTaxes, proceeds, withTaxes, proceeds,
                        withoutTaxes, comma(t.expenseGross), currency, comma(t.expenseNet), currency,
                        comma(t.incomeGross), currency, comma(t.incomeNet), currency});
    const QString balance = label("locBalance");
    const QString balanceBlock = fillTemplate(kBalanceTable, {border, balance, withTaxes, balance, withoutTaxes,
                                                              comma(t.gross), currency, comma(t.net), currency})
                                 + openItems;
    const QString entriesLine = label("locEntries") + QStringLiteral(": ") + QString::number(m_in.entries.size());

    // The summary goes in last because its table is still open and the end of the frame closes it.
    // The balance block brings its own closing tags and can therefore follow the frame.
    page.html = fillTemplate(kPageFrame, {m_in.letterhead, label("prefsCompany"), label("locTaxNumber"),
                                          htmlEscaped(raw("prefsTaxID")), label("locDate"), htmlEscaped(reportDate),
                                          htmlEscaped(m_in.reportTitle), htmlEscaped(period), entriesLine, summary});
    page.html += balanceBlock;
    if (flag("prefsPrintCustomReportsWithItems")) {
        // The larger gap makes up for the missing open-items block, so the entry table starts
        // lower on the page in either case.
        page.html += QString::fromUtf16(showUnpaid ? kSevenBreaks : kTwelveBreaks);
        page.html += entryRows(border);
    }
    return page;
}

} // namespace

ReportPage customReportPage(const CustomReportPageInput& input)
{
    return Page(input).build();
}

QString customReportFooter(const QString& company, const QString& title, const QString& period,
                           const QString& pageLabel)
{
    const QString dot = QStringLiteral(" ") + kMiddleDot + QStringLiteral(" ");
    // With the texts A, B, C and Page this gives "A · B · C · Page ". Empty parts are not dropped,
    // so their dots remain.
    return company + dot + title + dot + period + dot + pageLabel + u' ';
}

QString customReportPeriod(std::optional<Date> begin, std::optional<Date> end, const QLocale& locale)
{
    // A missing end becomes an empty text while the separator stays: without a begin the result
    // starts with " - ", and without both it is just that.
    const QString from = begin ? mediumDateString(localDay(*begin), locale) : QString();
    const QString to = end ? mediumDateString(localDay(*end), locale) : QString();
    return from + QStringLiteral(" - ") + to;
}

RecordList entriesNewestFirst(const RecordList& entries)
{
    return sortedByDate(entries, false);
}

RecordList entriesOldestFirst(const RecordList& entries)
{
    return sortedByDate(entries, true);
}

PrintParameters customReportPrintParameters()
{
    // On paper 595 points wide, for example, the last value leaves a column of 435 points.
    return PrintParameters{QMarginsF(72, 72, 72, 72), QPageLayout::Portrait, 160.0};
}

} // namespace selvano
