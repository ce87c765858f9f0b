/*
 * Turns one tab and the print settings into an HTML page, and that page into a PDF. buildTabReport
 * makes a short-lived Report whose build() first derives the shared texts and then lets each
 * section fill a template by position, so a template and its argument list must change together.
 * Sections are joined by nesting: the open items fill the last placeholder of the sum table, which
 * itself fills one in the page head. produceTabReport takes the finished page separately, writes
 * it, reads it back and renders that text, stopping at the first step that reports a failure.
 */
#include "vat/tabreport.h"

#include "model/recordviews.h"
#include "platform/fileio.h"
#include "platform/settingkeys.h"
#include "vat/numberformat.h"

#include <QFile>
#include <QTextBoundaryFinder>
#include <QTextDocument>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>

namespace selvano {

namespace {

// Page templates. "%@" takes a text and "%i" an integer, in order.

const char16_t* const kPaymentsTable =
    uR"HTML(<br><br><table style="text-align: left; width: 400px; font-size:11px; " border="%i" cellpadding="2" cellspacing="2"><tbody><tr><td style="height: 36px; width: 112px; text-align: right;">%@</td><td style="width: 112px; text-align: right;">%@</td><td style="width: 112px; text-align: right;">%@</td><td style="width: 112px; height: 56px;text-align: right;"><span style="font-weight: bold;">%@</span></td></tr><tr><td style="height: 24px; text-align: right;">%@ %@</td><td style="text-align: right;">%@ %@</td><td style="text-align: right;">%@ %@</td><td style="text-align: right; height: 56px;font-weight: bold;">%@ %@</td></tr></tbody></table>)HTML";

// Eight placeholders: the border, the heading, then a label, an amount and a currency for each of
// the two rows.
const char16_t* const kOpenItemsTable =
    uR"HTML(<br><br><table style="text-align: left; width: 400px; font-size:9px; " border="%i" cellpadding="2" cellspacing="2"><tbody><tr><td style="text-align: right; height: 32px; width: 324px;"><br></td><td style="width: 112px; text-align: right;">&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;</td> <td style="width: 112px; text-align: right;">&nbsp;</td> <td style="width: 112px; text-align: right;"><b>%@</b></td></tr> <tr><td style="height: 32px; width: 324px; text-align: right;"></td><td style="width: 112px; text-align: right;">&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;</td><td style="width: 112px; text-align: right;">%@:</td><td style="width: 112px; text-align: right;"><b>%@ %@</b></td></tr> <tr><td style="height: 32px; width: 324px; text-align: right;"></td><td style="width: 112px; text-align: right;">&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;</td><td style="width: 112px; text-align: right;">%@:</td><td style="width: 112px; text-align: right;"><b>%@ %@</b></td></tr></tbody></table>)HTML";

// The columns run expenses, proceeds, balance, and the two rows give them with and without taxes.
// The placeholder after the closing table tag takes the open items table, or an empty text when
// that table is switched off.
const char16_t* const kSumTable =
    uR"HTML(<br><br><table style="text-align: left; width: 400px; font-size:11px; " border="%i" cellpadding="2" cellspacing="2"><tbody><tr><td style="text-align: right; height: 32px; width: 324px;"><br></td><td style="width: 112px; text-align: right;">%@</td> <td style="width: 112px; text-align: right;">%@</td> <td style="width: 112px; text-align: right;"><b>%@</b></td></tr> <tr><td style="height: 32px; width: 324px; text-align: right;">%@:</td><td style="width: 112px; text-align: right;">%@ %@</td><td style="width: 112px; text-align: right;">%@ %@</td><td style="width: 112px; text-align: right;"><b>%@ %@</b></td></tr> <tr><td style="height: 32px; width: 324px; text-align: right;">%@:</td><td style="width: 112px; text-align: right;">%@ %@</td><td style="width: 112px; text-align: right;">%@ %@</td><td style="width: 112px; text-align: right;"><b>%@ %@</b></td></tr></tbody></table>%@)HTML";

// Every row opens with <tr>.
const char16_t* const kTurnoverTable =
    uR"HTML(<br><br><table style="text-align: left; width: 400px; font-size:11px; " border="%i" cellpadding="2" cellspacing="2"><tbody><tr><td style="text-align: right; height: 32px; width: 224px;"><br></td><td style="width: 56px; text-align: right;"><b></b></td></tr><tr><td style="height: 24px; width: 224px; text-align: right;">%@:</td><td style="width: 56px; text-align: right;"><b>%@ %@</b></td></tr><tr><td style="height: 24px; width: 224px; text-align: right;">%@ (%@):</td><td style="width: 56px; text-align: right;"><b>%@ %@</b></td></tr><tr><td style="height: 24px; width: 224px; text-align: right;">%@ (%@):</td><td style="width: 56px; text-align: right;"><b>%@ %@</b></td></tr><tr><td style="height: 24px; width: 224px; text-align: right;">%@ (%@):</td><td style="width: 56px; text-align: right;"><b>%@ %@</b></td></tr><tr><td style="height: 24px; width: 224px; text-align: right;">%@:</td><td style="width: 56px; text-align: right;"><b>%@ %@</b></td></tr></tbody></table>)HTML";

// The last three placeholders take whole sections that are HTML already: declaration, sums and
// turnover. They must not be escaped again.
const char16_t* const kHead =
    uR"HTML(%@<h2>%@</h2><h3><small>%@: %@</small></h3><small>%@: %@</small><br><br><br><br><h3><b>%@, %@ %@</b></h3><br><br><br></font><font face="Lucida Grande" size="4" class="f2"><br><br>%@<br><br>%@<br><br>%@)HTML";

// The first placeholder takes the run of line breaks that entryList() computes. The nine header
// cells must match the nine cells of kEntryRow in number and order, or the columns shift.
const char16_t* const kListHead =
    uR"HTML(%@<h4>%@ &middot; %@ &middot; %@ %@</h4><br><br><table style="text-align: left; width: 575px; height: 65px; font-size: 7px;" border="%i" cellpadding="2" cellspacing="1"><tbody><tr><td style="height: 24px; text-align: left; width: 32px; font-weight: bold;">%@<br><small>&nbsp;</small></td><td style="height: 24px; text-align: left; width: 56px; font-weight: bold;">%@<br><small>&nbsp;</small></td><td style="text-align: left; width: 244px; font-weight: bold;">%@<br><small>%@</small></td><td style="text-align: left; width: 76px; font-weight: bold;">%@<br><small>%@</small></td><td style="text-align: left; width: 250px; font-weight: bold;">%@<br><small>&nbsp;</small></td><td style="text-align: right; width: 72px; font-weight: bold;">%@<br><small>&nbsp;</small></td><td style="text-align: right; width: 56px; font-weight: bold;">%@<br><small>&nbsp;</small></td><td style="text-align: right; width: 82px; font-weight: bold;">%@<br><small>&nbsp;</small></td><td style="text-align: right; width: 8px; font-weight: bold;"></td></tr>)HTML";

// Three of the cells hold two values, one above the other: description and category, number and
// receipt, account number and account. That is why nine cells need twelve arguments.
const char16_t* const kEntryRow =
    uR"HTML(<tr><td style="height: 16px; text-align: left;vertical-align: top;"><small><strong>%i</strong></small></td><td style="text-align: left;vertical-align: top;"><small>%@</small></td><td style="text-align: left;vertical-align: top;">%@<br><small>%@</small></td><td style="text-align: left;vertical-align: top;">%@<br><small>%@</small></td><td style="text-align: left;vertical-align: top;">%@<br><small>%@</small></td><td style="text-align: right;vertical-align: top;">%@</td><td style="text-align: right;vertical-align: top;"><small><small>%@</small></small></td><td style="text-align: right;vertical-align: top;">%@</td><td style="text-align: right;vertical-align: top;"><small><small>%@</small></small></td></tr>)HTML";

const QChar kMiddleDot(0x00B7);

QString fill(const char16_t* templ, std::initializer_list<QString> args)
{
    return fillReportTemplate(templ, args);
}

QDate localDate(const Value& v)
{
    return reportLocalDate(v);
}

QString rateText(const Value& v, const QLocale& locale)
{
    return reportRateText(v, locale);
}

double keySum(const RecordList& records, const QString& key)
{
    return reportKeySum(records, key);
}

// Holds what the sections of one page share. It is made for a single build() call: the derived
// text members are empty until build() fills them, so a section method called before that would
// print blanks.
class Report {
public:
    explicit Report(const TabReportInput& in) : m_in(in), m_locale(in.locale) {}

    TabReportPage build();

private:
    // Without a reader each setting comes back as a default-constructed Value, so the report can
    // be built without any settings at hand.
    template <typename T>
    Value setting(const Setting<T>& key) const
    {
        return m_in.setting ? m_in.setting(key.name()) : Value();
    }
    // The unescaped form is for the footer, which is plain text, and for values that are escaped
    // at a later point. Text going into a template uses label() instead.
    QString rawLabel(const StringSetting& key) const { return setting(key).toString(); }
    QString label(const StringSetting& key) const { return htmlEscaped(rawLabel(key)); }
    bool flagSetting(const BoolSetting& key) const { return setting(key).toBool(); }
    QString amount(double v, AmountRule rule) const { return formatAmount(v, rule, m_locale); }

    QString declarationPart() const;
    QString sumTable() const;
    QString openItemsPart() const;
    QString turnoverTable() const;
    QString entryList() const;
    QString entryRow(const Record& entry, int number) const;

    // A reference, not a copy: the input must outlive the Report.
    const TabReportInput& m_in;
    const QLocale m_locale;
    QString m_border;
    QString m_currency;
    QString m_tabTitle;
    QString m_yearText;
    QString m_company;
};

TabReportPage Report::build()
{
    m_border = QString::number(flagSetting(settingkeys::printBorder) ? 1 : 0);
    // With the currency switched off the text is empty but its placeholders stay in the templates,
    // so the argument lists are the same in both cases.
    m_currency = flagSetting(settingkeys::printCurrency) ? htmlEscaped(rawLabel(settingkeys::currency)) : QString();
    // The raw title and company are kept beside their escaped forms because the footer takes the
    // former and the HTML the latter. Escaping the footer too would show entities in plain text.
    const QString rawTitle = m_in.tab ? ThelistView(*m_in.tab).title() : QString();
    const QString rawCompany = rawLabel(settingkeys::company);
    m_tabTitle = htmlEscaped(rawTitle);
    m_yearText = htmlEscaped(m_in.yearText);
    m_company = htmlEscaped(rawCompany);
    const QDate today = m_in.today.isValid() ? m_in.today : Date::now().toDateTime().toLocalTime().date();

    TabReportPage page;
    page.footer = tabReportFooter(rawCompany, rawLabel(settingkeys::locTab), rawTitle, m_in.yearText, rawLabel(settingkeys::locPage));

    // The section calls in this list read m_border, m_currency and the escaped titles, so it has
    // to come after their assignment.
    const QString head = fill(kHead, {m_in.letterhead, m_company, label(settingkeys::locTaxNumber), htmlEscaped(rawLabel(settingkeys::taxNumber)),
                                      label(settingkeys::locDate), mediumDateString(today, m_locale), label(settingkeys::locTab), m_tabTitle,
                                      m_yearText, declarationPart(), sumTable(), turnoverTable()});
    page.html = head + (flagSetting(settingkeys::exportPrintWithList) ? entryList() : QString());
    return page;
}

// Has two outcomes. Without a tab, or with one that is not filed, it is a single line saying that
// the declaration does not exist yet; for a filed tab it is a line with the creation date followed
// by the payments table.
QString Report::declarationPart() const
{
    const Record* tab = m_in.tab.get();
    if (!tab || !ThelistView(*tab).isFiled())
        return label(settingkeys::locVATDeclaration) + u' ' + label(settingkeys::locNotCreatedYet);
    const QString line = label(settingkeys::locVATDeclaration) + u' ' + label(settingkeys::locCreatedOn) + QStringLiteral(": ")
                         + mediumDateString(localDate(ThelistView(*tab).date()), m_locale);
    const ThelistView view(*tab);
    auto pay = [&](float value) { return amount(value, AmountRule::Payments); };
    return line + fill(kPaymentsTable, {m_border, label(settingkeys::locPayment), label(settingkeys::locAddPayment), label(settingkeys::locReimbursement),
                                        label(settingkeys::locBalance), pay(view.payment()), m_currency, pay(view.additionalPayment()),
                                        m_currency, pay(view.rePayment()), m_currency, pay(view.balance()), m_currency});
}

// Works out net from gross by removing the VAT. Expenses enter with a negative sign, which is why
// balances are sums and input VAT is added. With an income of 119 holding 19 output VAT and an
// expense of -59.50 holding 9.50 input VAT, the net figures are 100 and -50, the gross balance is
// 59.50 and the net balance 50.
QString Report::sumTable() const
{
    // The conditional yields a temporary list, and binding it to a const reference keeps it alive
    // to the end of the method.
    const RecordList& items = m_in.tab ? ThelistView(*m_in.tab).entries() : RecordList();
    // The sums are formed in double and narrowed to float here, so the subtractions and balances
    // below work on the narrowed values.
    const float grossIncomes = float(keySum(items, ItemKeys::grossIncome()));
    const float grossExpenses = float(keySum(items, ItemKeys::grossExpense()));
    const float netIncomes = grossIncomes - float(keySum(items, ItemKeys::outputVat()));
    const float netExpenses = grossExpenses + float(keySum(items, ItemKeys::inputVat()));
    const float grossBalance = grossIncomes + grossExpenses;
    const float netBalance = netIncomes + netExpenses;
    auto head = [&](float v) { return amount(v, AmountRule::Head); };
    return fill(kSumTable, {m_border, label(settingkeys::locExpenses), label(settingkeys::locProceeds), label(settingkeys::locBalance),
                            label(settingkeys::locWithTaxes), head(grossExpenses), m_currency, head(grossIncomes), m_currency,
                            head(grossBalance), m_currency, label(settingkeys::locWithoutTaxes), head(netExpenses), m_currency,
                            head(netIncomes), m_currency, head(netBalance), m_currency, openItemsPart()});
}

// Supplies the tail of the sum table. An empty result is valid and leaves nothing behind in the
// page.
QString Report::openItemsPart() const
{
    if (!flagSetting(settingkeys::showUnpaid))
        return QString();
    const RecordList& items = m_in.tab ? ThelistView(*m_in.tab).entries() : RecordList();
    // Unlike the sums above, these stay in double and go through commaStringFromNumber rather than
    // an AmountRule.
    const double openWith = keySum(items, ItemKeys::openGross());
    const double openWithout = keySum(items, ItemKeys::openNet());
    return fill(kOpenItemsTable, {m_border, label(settingkeys::locOpenItems), label(settingkeys::locWithTaxes),
                                  commaStringFromNumber(openWith, m_locale), m_currency, label(settingkeys::locWithoutTaxes),
                                  commaStringFromNumber(openWithout, m_locale), m_currency});
}

// Prints turnover that was computed beforehand and adds up no entries itself, so the caller must
// pass figures that belong to the same tab. The rows do not follow the index order: index 4 comes
// first, then the rates 1 to 3, then 5.
QString Report::turnoverTable() const
{
    const PeriodFigures& f = m_in.figures;
    auto head = [&](float v) { return amount(v, AmountRule::Head); };
    // A rate that is not set gives an empty text, so its row still appears, with empty
    // parentheses.
    auto rate = [&](const ValueSetting& key) { return rateText(setting(key), m_locale); };
    return fill(kTurnoverTable, {m_border, label(settingkeys::locExempt), head(f.netTurnover(4)), m_currency,
                                 label(settingkeys::locTaxable), rate(settingkeys::vatRate(1)), head(f.netTurnover(1)), m_currency,
                                 label(settingkeys::locTaxable), rate(settingkeys::vatRate(2)), head(f.netTurnover(2)), m_currency,
                                 label(settingkeys::locTaxable), rate(settingkeys::vatRate(3)), head(f.netTurnover(3)), m_currency,
                                 label(settingkeys::locOutsideScope), head(f.netTurnover(5)), m_currency});
}

QString Report::entryList() const
{
    const bool unpaidShown = flagSetting(settingkeys::showUnpaid);
    const bool declared = m_in.tab && ThelistView(*m_in.tab).isFiled();
    // The optional tables above the list take up height, so the gap shrinks when they are present:
    // by 6 breaks for the open items and by 5 for the payments of a filed tab. With neither it is
    // 22, with both 22 - 6 - 5 = 11. A change to the height of either table calls for new numbers
    // here.
    const int breaks = unpaidShown ? (declared ? 11 : 16) : (declared ? 17 : 22);
    const QString spacing = QStringLiteral("<br>").repeated(breaks);

    QString out = fill(kListHead, {spacing, m_company, label(settingkeys::locOverview), m_tabTitle, m_yearText, m_border,
                                   label(settingkeys::locNo), label(settingkeys::locDate), label(settingkeys::locDescription), label(settingkeys::locCategory),
                                   label(settingkeys::locNumber), label(settingkeys::locReceipt), label(settingkeys::locAccount), label(settingkeys::locNet),
                                   label(settingkeys::locRate), label(settingkeys::locAmount)});

    // Oldest first; entries of the same date keep their order.
    RecordList entries;
    // Works on a separate list, so sorting leaves the input's order alone. Null records are
    // dropped here because the sort key and entryRow() dereference each element.
    for (const RecordPtr& e : m_in.presentedEntries)
        if (e)
            entries.append(e);
    auto dateKey = [](const RecordPtr& e) {
        const auto d = ItemView(*e).date().toDate();
        // An entry without a date gets negative infinity and so comes before all dated ones, while
        // the comparison stays consistent for the sort.
        return d ? d->seconds : -std::numeric_limits<double>::infinity();
    };
    std::stable_sort(entries.begin(), entries.end(),
                     [&](const RecordPtr& a, const RecordPtr& b) { return dateKey(a) < dateKey(b); });
    // Numbering starts after the sort, so number 1 is the first row printed and not the first
    // entry handed in.
    int n = 0;
    for (const RecordPtr& e : entries)
        out += entryRow(*e, ++n);
    return out;
}

QString Report::entryRow(const Record& entry, int number) const
{
    const ItemView item(entry);
    const bool unshortened = flagSetting(settingkeys::printUnshortened);
    // Shortens first and escapes second. The other way round, the cut could fall inside an entity
    // and the length would count the entity's characters instead of the one the user typed.
    auto shortened = [&](const QString& text, int maxLength) {
        return htmlEscaped(unshortened ? text : shortenedForPrint(text, maxLength));
    };
    const bool unpaid = item.isUnpaid();
    QString description = shortened(item.title(), 29);
    // The prefix contains a line break tag, so it is added after escaping. It also does not count
    // towards the 29 units of the title.
    if (unpaid)
        description = QStringLiteral("(Offener Posten)<br>") + description;
    const QString category = shortened(item.group(), 32);
    const QString account = shortened(item.account(), 32);

    // Both stay empty for an entry without VAT. The cells are still written, which keeps the
    // amount in its column.
    QString net;
    QString rate;
    if (item.hasVat()) {
        net = amount(item.net(), AmountRule::EntryList);
        rate = formatRate(item.taxRate(), m_locale);
    }
    // The exclamation mark takes the place of the direction arrow, so an unpaid row does not show
    // whether it is an expense or an income.
    const QString mark = unpaid ? QStringLiteral("!")
                                : entryKindMarker(entry);

    return fill(kEntryRow, {QString::number(number), shortDateString(localDate(item.date()), m_locale),
                            description, category, htmlEscaped(item.number()),
                            htmlEscaped(item.receipt()),
                            htmlEscaped(item.accountNumber()), account, net, rate,
                            amount(item.amount(), AmountRule::EntryList), mark});
}

} // namespace

// Copies the template character by character and puts the next argument wherever a placeholder
// stands. The kind of placeholder makes no difference: "%i" takes whatever text is next in line,
// so numbers must arrive formatted.
QString fillReportTemplate(const char16_t* templ, std::initializer_list<QString> args)
{
    const QString t = QString::fromUtf16(templ);
    QString out;
    qsizetype size = t.size();
    // Template length plus all arguments is an upper bound, since each placeholder that is
    // replaced frees two characters. The output therefore needs no second allocation.
    for (const QString& a : args)
        size += a.size();
    out.reserve(size);
    auto arg = args.begin();
    for (qsizetype i = 0; i < t.size(); ++i) {
        // A percent sign followed by anything else, or standing at the very end, is ordinary text
        // and is copied as it is.
        if (t[i] == u'%' && i + 1 < t.size() && (t[i + 1] == u'@' || t[i + 1] == u'i')) {
            // When the arguments run out, the remaining placeholders vanish from the output
            // without a message.
            if (arg != args.end())
                out += *arg++;
            ++i;
            continue;
        }
        out += t[i];
    }
    // Catches surplus arguments in builds with assertions on. Too few arguments pass this check,
    // because the list is used up in that case as well.
    Q_ASSERT(arg == args.end());
    return out;
}

QString entryKindMarker(const Record& entry)
{
    return QString(QChar(ItemView(entry).kind() == 1 ? 0x21E5 : 0x21E4));
}

QDate reportLocalDate(const Value& v)
{
    const auto d = v.toDate();
    // The conversion to local time has to come before taking the day: 23:30 UTC on 31 March is
    // already 1 April in a zone two hours ahead.
    return d ? d->toDateTime().toLocalTime().date() : QDate();
}

QString reportRateText(const Value& v, const QLocale& locale)
{
    // Tests for absence before converting, so that a rate of 0 is still printed while a rate
    // nobody entered leaves a blank.
    if (v.isNull() || (v.isString() && v.toString().trimmed().isEmpty()))
        return QString();
    return formatRate(v.toDouble(), locale);
}

double reportKeySum(const RecordList& records, const QString& key)
{
    double sum = 0.0;
    // Null records are skipped and an empty list gives 0. Each float is widened before it is
    // added, so rounding builds up in double precision rather than in float.
    for (const RecordPtr& r : records)
        if (r)
            sum += double(r->floatValue(key));
    return sum;
}

// Handles each source character once, so the ampersand of an inserted entity is not escaped again.
// Quotation marks pass through unchanged: the result fits between tags, not inside an attribute
// value. Calling it twice on the same text would show entities on the page.
QString htmlEscaped(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        if (c == u'&')
            out += QStringLiteral("&amp;");
        else if (c == u'<')
            out += QStringLiteral("&lt;");
        else if (c == u'>')
            out += QStringLiteral("&gt;");
        else
            out += c;
    }
    return out;
}

QString shortenedForPrint(const QString& text, int maxLength)
{
    // A limit below 1 means no shortening at all, not an empty text.
    if (maxLength < 1 || text.size() <= maxLength)
        return text;
    // With a limit of 29, a text of 40 units keeps 28 and gains a space and an ellipsis, 30 units
    // in all. The result can thus be one unit longer than the limit.
    qsizetype cut = maxLength - 1;
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    graphemes.setPosition(cut);
    // If the cut falls inside a character made of several units, it moves back to where that
    // character starts, in the example from 28 to 27 for a surrogate pair. The lower bound of 0
    // covers the finder's -1 for "no earlier boundary".
    if (!graphemes.isAtBoundary())
        cut = std::max<qsizetype>(0, graphemes.toPreviousBoundary());
    return text.left(cut) + QStringLiteral(" ") + QChar(0x2026);
}

QString tabReportFooter(const QString& company, const QString& tabLabel, const QString& tabTitle,
                        const QString& yearText, const QString& pageLabel)
{
    return company + u' ' + kMiddleDot + u' ' + tabLabel + QStringLiteral(", ") + tabTitle + u' ' + yearText + u' '
           + kMiddleDot + u' ' + pageLabel + u' ';
}

TabReportPage buildTabReport(const TabReportInput& input)
{
    // The temporary Report lives until the end of this statement, well within the life of the
    // input it refers to.
    return Report(input).build();
}

Status produceTabReport(const TabReportPage& page, const PrintEnvironment& environment)
{
    const QString htmlPath = environment.filePath(QString::fromLatin1(kTabPageHtmlFile));
    const QString pdfPath = environment.filePath(QString::fromLatin1(kTabPagePdfFile));
    // Old output goes first, so that after a failure further down no PDF of an earlier run can be
    // mistaken for this one.
    QFile::remove(htmlPath);
    QFile::remove(pdfPath);
    // The footer is stored before rendering starts, and it stays stored when a later step fails.
    if (environment.setSetting)
        environment.setSetting(settingkeys::printFooter.name(), Value::string(page.footer));

    const Status written = writeFileAtomically(htmlPath, page.html.toUtf8());
    if (!written)
        return written;
    // Rendering uses the text as it stands on disk, not page.html, so the PDF and the HTML file
    // come from the same content.
    const auto text = readBackReport(htmlPath);
    if (!text)
        return Status::failure(QStringLiteral("The page \"%1\" could not be read back.").arg(htmlPath));
    // On this failure the HTML file remains, while the old PDF is already gone.
    if (!renderToPdf(*text, pdfPath, tabPagePdfParameters(), environment))
        return Status::failure(QStringLiteral("The page could not be rendered to \"%1\".").arg(pdfPath));
    return Status::success();
}

} // namespace selvano
