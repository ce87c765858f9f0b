/*
 * Builds the taxable-income page as HTML. build() sorts the year's entries into one list per
 * account number and hands the lists to addSection(), first in the order of the chart, then the
 * numbers the chart lacks. addSection() appends its table to the shared body text and adds its
 * sums to the running totals, with row() supplying the table lines. The year's and the open items'
 * tables read those totals, so they must be filled after the last section is written.
 */
#include "reports/taxableincomereport.h"

#include "model/recordviews.h"
#include "vat/tabreport.h"
#include "platform/settingkeys.h"

#include <QHash>

#include <algorithm>
#include <limits>
#include <vector>

namespace selvano {

namespace {

// Account number, account title, border, then the heads: number, date,
// description over category, number over receipt, net, rate, amount.
const char16_t* const kSectionHead =
    uR"HTML(<div style="text-align: left;"><h4><b>%@<br><small>%@</small></b></h4></div><table style="text-align: left; width: 575px; height: 65px; font-size: 7px;" border="%i" cellpadding="2" cellspacing="1"><tbody><tr><td style="height: 24px; text-align: left; width: 32px; font-weight: bold;">%@<br><small>&nbsp;</small></td><td style="height: 24px; text-align: left; width: 56px; font-weight: bold;">%@<br><small>&nbsp;</small></td><td style="text-align: left; width: 244px; font-weight: bold;">%@<br><small>%@</small></td><td style="text-align: left; width: 76px; font-weight: bold;">%@<br><small>%@</small></td><td style="text-align: right; width: 72px; font-weight: bold;">%@<br><small>&nbsp;</small></td><td style="text-align: right; width: 56px; font-weight: bold;">%@<br><small>&nbsp;</small></td><td style="text-align: right; width: 82px; font-weight: bold;">%@<br><small>&nbsp;</small></td><td style="text-align: right; width: 8px; font-weight: bold;"></td></tr>)HTML";

// Row number, date, title over category, number over receipt, net, rate, amount, marker.
const char16_t* const kRow =
    uR"HTML(<tr><td style="height: 16px; text-align: left;vertical-align: top;"><small><strong>%i</strong></small></td><td style="text-align: left;vertical-align: top;"><small>%@</small></td><td style="text-align: left;vertical-align: top;">%@<br><small>%@</small></td><td style="text-align: left;vertical-align: top;">%@<br><small>%@</small></td><td style="text-align: right;vertical-align: top;">%@</td><td style="text-align: right;vertical-align: top;"><small><small>%@</small></small></td><td style="text-align: right;vertical-align: top;">%@</td><td style="text-align: right;vertical-align: top;"><small><small>%@</small></small></td></tr>)HTML";

// Has no placeholders, so addSection() appends it as it is instead of passing it through
// fillTemplate().
const char16_t* const kTableEnd = u"</tr></tbody></table><br>";

// Balance label, gross label, gross total, currency, balance label, net label,
// net total, currency, separator line.
const char16_t* const kAccountTotals =
    uR"HTML(<table style="text-align: left; width: 294px; font-size: 8px;" border="0"cellpadding="2" cellspacing="2"><tbody><tr><td style="height: 24px; width: 52px; text-align: left;"><small>%@, %@:</small></td><td style="width: 192px; width: 52px; text-align: left;"><small>%@ %@</small></td></tr><tr><td style="height: 32px; text-align: left; width: 52px; font-weight: bold;">%@, %@:</td><td style="text-align: left; width: 52px; font-weight: bold;">%@ %@</td></tr></tbody></table><br>%@<br><br>)HTML";

// Separator line, then as the account totals without the separator.
const char16_t* const kYearTotals =
    uR"HTML(%@<br><br><br><table style="text-align: left; width: 294px; font-size: 11px;" border="0"cellpadding="2" cellspacing="2"><tbody><tr><td style="height: 24px; width: 52px; text-align: left;"><small>%@, %@:</small></td><td style="width: 156px; width: 52px; text-align: left;"><small>%@ %@</small></td></tr><tr><td style="height: 32px; text-align: left; width: 52px; font-weight: bold;">%@, %@:</td><td style="text-align: left; width: 52px; font-weight: bold;">%@ %@</td></tr></tbody></table>)HTML";

// Open-items label, gross label, gross sum, currency, open-items label, net label, net sum, currency.
const char16_t* const kOpenItems =
    uR"HTML(<br><br><table style="text-align: left; width: 294px; font-size: 9px;" border="0"cellpadding="2" cellspacing="2"><tbody><tr><td style="height: 24px; width: 52px; text-align: left;"><small>%@<small> (%@)</small>:</small></td><td style="width: 156px; width: 52px; text-align: left;"><small>%@ %@</small></td></tr><tr><td style="height: 32px; text-align: left; width: 52px; font-weight: bold;">%@<small> (%@)</small>:</td><td style="text-align: left; width: 52px; font-weight: bold;">%@ %@</td></tr></tbody></table>)HTML";

// It also replaces the title of a section whose entries carry no account title.
const QChar kEmDash(0x2014);          // the heading of entries without an account number

QString separatorLine()
{
    // The 96 underscores in a size at which the line fits the page's column instead of wrapping.
    return QStringLiteral("<span style=\"font-size: 8px;\">") + QString(96, u'_') + QStringLiteral("</span>");
}

// Account numbers the chart lacks, in number order: numbers by value, then
// other texts, the empty number last.
bool numberBefore(const QString& a, const QString& b)
{
    // When one of the two is empty, a goes first if b is the empty one. Two empty numbers fall
    // through to the text comparison and count as equal.
    if (a.isEmpty() != b.isEmpty())
        return b.isEmpty();
    bool aNumeric = false, bNumeric = false;
    // The whole text must be a number that fits 64 bits, otherwise the flag stays false. By value
    // "420" comes before "1000", where a text comparison would put "1000" first; "12a" is no
    // number and follows both.
    const qlonglong x = a.toLongLong(&aNumeric);
    const qlonglong y = b.toLongLong(&bNumeric);
    if (aNumeric != bNumeric)
        return aNumeric;
    // Equal values with different spellings go on to the text comparison: "0420" and "420" are
    // both 420, and "0420" comes first. Without that step the two would tie and std::sort could
    // leave them in either order.
    if (aNumeric && x != y)
        return x < y;
    return a < b;
}

// Minus infinity is smaller than any real date and equal to itself, so entries without a date
// gather at the front and tie with one another.
double dateKey(const Record& e)
{
    const auto d = ItemView(e).date().toDate();
    return d ? d->seconds : -std::numeric_limits<double>::infinity();
}

// Entries oldest first; entries of one date keep their order, entries without a date come first.
void sortByDate(RecordList& entries)
{
    // The dates are read once per entry here, not again in each comparison of the sort.
    std::vector<std::pair<double, RecordPtr>> keyed;
    keyed.reserve(size_t(entries.size()));
    for (const RecordPtr& e : entries)
        keyed.emplace_back(dateKey(*e), e);
    // The comparison sees the date and nothing else, so entries of one day are ties. A plain
    // std::sort could shuffle them, and with them the row numbers of the report.
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (qsizetype i = 0; i < entries.size(); ++i)
        entries[i] = std::move(keyed[size_t(i)].second);
}

// One object makes one report: the body and the totals only grow, so a second build() on the same
// object would count the year twice. The input is held by reference and must outlive the object.
class TaxableIncome {
public:
    // Members are initialised in the order of their declaration, so m_frame has to stay declared
    // before m_unshortened, whose value is read from it.
    explicit TaxableIncome(const AnnualReportInput& input)
        : m_in(input), m_frame(input, settingkeys::locTaxableIncome), m_unshortened(m_frame.flag(settingkeys::printUnshortened))
    {
    }

    ReportPage build();

private:
    void addSection(const QString& number, const QString& title, const RecordList& entries);
    QString row(const Record& entry, int number);
    // Used for the account and year totals; the open items are formatted with comma() instead.
    QString amount(float v) const { return m_frame.amount(v, AmountRule::Head); }

    const AnnualReportInput& m_in;
    const ReportFrame m_frame;
    const bool m_unshortened;

    // Filled by addSection() and read by build() after the last section.
    QString m_body;
    float m_yearGross = 0.0f, m_yearNet = 0.0f;
    float m_openGross = 0.0f, m_openNet = 0.0f;
};

ReportPage TaxableIncome::build()
{
    // One pass over the year: every entry to the list of its account number,
    // tabs as the tab list arranges them, each by date; then each list by date
    // across the tabs.
    QHash<QString, RecordList> byNumber;
    // It grows only together with a new key in byNumber, so it holds each number once.
    QStringList numbersSeen; // in the order they first appear
    for (const RecordPtr& tab : m_in.tabs) {
        if (!tab)
            continue;
        // Null entries are dropped here; the loops further down dereference the pointers without a
        // check.
        RecordList entries;
        for (const RecordPtr& e : ThelistView(*tab).entries())
            if (e)
                entries.append(e);
        sortByDate(entries);
        for (const RecordPtr& e : entries) {
            const QString number = ItemView(*e).accountNumber();
            auto it = byNumber.find(number);
            if (it == byNumber.end()) {
                // insert() returns the iterator of the new, still empty list, so the append below
                // serves new and known numbers alike.
                it = byNumber.insert(number, {});
                numbersSeen.append(number);
            }
            it->append(e);
        }
    }
    // Each list now holds the tabs one after another. With 5 Jan and 2 Mar from the first tab and
    // 1 Feb from the second, it reads Jan, Mar, Feb until this sort puts February in the middle.
    // On equal dates the earlier tab stays first. With a single tab the lists are in order
    // already.
    if (m_in.tabs.size() > 1)
        for (RecordList& list : byNumber)
            sortByDate(list);

    // The chart's accounts in its order; a number already handled gives no second section.
    for (const RecordPtr& account : m_in.accounts) {
        if (!account)
            continue;
        const QString number = AccountView(*account).number();
        auto it = byNumber.find(number);
        // An account of the chart without entries gets no section.
        if (it == byNumber.end())
            continue;
        addSection(htmlEscaped(number), htmlEscaped(AccountView(*account).title()), *it);
        // Erasing marks the number as handled, and what is left after the loop is what the chart
        // lacks. It has to follow addSection(), which reads the list through a reference into the
        // hash.
        byNumber.erase(it);
    }

    // Numbers the chart lacks, by number, the entries without one last: listed
    // and counted, headed by what the entries carry.
    QStringList rest;
    for (const QString& n : numbersSeen)
        if (byNumber.contains(n))
            rest.append(n);
    // After the sort, "90", "1200", "A1" and the empty number come in just this order.
    std::sort(rest.begin(), rest.end(), numberBefore);
    for (const QString& number : rest) {
        // value() returns a temporary, and binding it to a const reference keeps it alive to the
        // end of the loop body.
        const RecordList& entries = byNumber.value(number);
        QString title;
        // Takes the first title that isn't empty, in date order. If the entries carry different
        // titles for one number, the oldest titled entry decides.
        for (const RecordPtr& e : entries) {
            title = ItemView(*e).account();
            if (!title.isEmpty())
                break;
        }
        addSection(number.isEmpty() ? QString(kEmDash) : htmlEscaped(number),
                   title.isEmpty() ? QString(kEmDash) : htmlEscaped(title), entries);
    }

    const QString& cur = m_frame.currency();
    // The values must follow the order of the placeholders in kYearTotals: separator, then the
    // gross line, then the net line.
    const QString year = fillTemplate(kYearTotals, {separatorLine(), m_frame.label(settingkeys::locBalance),
                                                    m_frame.label(settingkeys::locWithTaxes), amount(m_yearGross), cur,
                                                    m_frame.label(settingkeys::locBalance), m_frame.label(settingkeys::locWithoutTaxes),
                                                    amount(m_yearNet), cur});
    QString openItems;
    // The open sums are collected whether or not this option is set; it decides only if the table
    // is shown.
    if (m_frame.flag(settingkeys::showUnpaid))
        openItems = fillTemplate(kOpenItems, {m_frame.label(settingkeys::locOpenItems), m_frame.label(settingkeys::locWithTaxes),
                                              m_frame.comma(m_openGross), cur, m_frame.label(settingkeys::locOpenItems),
                                              m_frame.label(settingkeys::locWithoutTaxes), m_frame.comma(m_openNet), cur});

    ReportPage page;
    page.footer = m_frame.footer();
    page.html = m_frame.pageHead() + QStringLiteral("<br><br>") + m_body + year + openItems;
    return page;
}

// number and title go into the markup as given, so the caller escapes them first, as build() does
// in both of its loops.
void TaxableIncome::addSection(const QString& number, const QString& title, const RecordList& entries)
{
    m_body += fillTemplate(kSectionHead, {number, title, m_frame.border(), m_frame.label(settingkeys::locNo),
                                          m_frame.label(settingkeys::locDate), m_frame.label(settingkeys::locDescription),
                                          m_frame.label(settingkeys::locCategory), m_frame.label(settingkeys::locNumber),
                                          m_frame.label(settingkeys::locReceipt), m_frame.label(settingkeys::locNet),
                                          m_frame.label(settingkeys::locRate), m_frame.label(settingkeys::locAmount)});
    // The sums start from zero in each section, and so does the row number.
    float gross = 0.0f, net = 0.0f;
    int n = 0;
    for (const RecordPtr& e : entries) {
        const ItemView entry(*e);
        // The open amounts go straight into the year's sums because no section prints them.
        m_openGross += entry.openGross();
        m_openNet += entry.openNet();
        // Counting up before the call gives the first row the number 1.
        m_body += row(*e, ++n);
        gross += entry.amount();
        net += entry.net();
    }
    m_body += QString::fromUtf16(kTableEnd);
    const QString& cur = m_frame.currency();
    m_body += fillTemplate(kAccountTotals, {m_frame.label(settingkeys::locBalance), m_frame.label(settingkeys::locWithTaxes), amount(gross),
                                            cur, m_frame.label(settingkeys::locBalance), m_frame.label(settingkeys::locWithoutTaxes),
                                            amount(net), cur, separatorLine()});
    // The year is summed from the section sums, not entry by entry: sections of 100 and 50 make
    // 150. In single precision the order of additions can change the last digits, so regrouping
    // them may alter the printed totals.
    m_yearGross += gross;
    m_yearNet += net;
}

// The cell texts come from annualEntryCells(); this method only puts them in the order of kRow,
// where the category stands under the description and misc1 under the number. A change to the
// template's columns needs the same change here.
QString TaxableIncome::row(const Record& entry, int number)
{
    const AnnualEntryCells c = annualEntryCells(m_frame, entry, m_unshortened);
    return fillTemplate(kRow, {QString::number(number), c.date, c.description, c.category, c.number, c.misc1, c.net,
                               c.rate, c.gross, c.mark});
}

} // namespace

// The temporary object lives until the end of the return statement, so its reference to the input
// stays valid throughout.
ReportPage buildTaxableIncomeReport(const AnnualReportInput& input)
{
    return TaxableIncome(input).build();
}

} // namespace selvano
