/*
 * Turns one tab and its entries into a German HTML overview page, then stores that page and reads
 * it back as report text. A builder object first fills its shared, already escaped texts (border,
 * currency, titles, rates) from the input, then pours them and the computed sums into fixed
 * templates by position. All sums come from the tab's own entries, while the optional entry list
 * uses the entries as presented, so a filter changes the rows but not the totals. Building touches
 * no files. The writing step clears the old render files first, so a failed write leaves no
 * earlier page behind.
 */
#include "vat/taboverview.h"

#include "model/recordviews.h"
#include "platform/fileio.h"
#include "platform/settingkeys.h"
#include "vat/numberformat.h"

#include <QFile>

#include <algorithm>
#include <optional>

namespace selvano {

namespace {

// Page templates. "%@" takes a text and "%i" an integer, in order.

const char16_t* const kPaymentsTable =
    uR"HTML(<br><br><table style="text-align: left; width:  505px;" border="%i" cellpadding="2" cellspacing="2"><tbody><tr><td style="height: 36px; width: 112px; text-align: right;">Zahlung</td><td style="width: 112px; text-align: right;">Nachzahlung</td><td style="width: 112px; text-align: right;">Erstattung</td><td style="width: 112px; height: 56px;text-align: right;"><span style="font-weight: bold;">Saldo</span></td></tr><tr><td style="height: 24px; text-align: right;">%@ %@</td><td style="text-align: right;">%@ %@</td><td style="text-align: right;">%@ %@</td><td style="text-align: right; height: 56px;font-weight: bold;">%@ %@</td></tr></tbody></table>)HTML";

// Ten values in this order: the border, the three rates for the head row, then an amount and its
// currency for each rate. The first cell of the second row is what the expense and balance
// variants replace, so a change to its markup has to be repeated in balanceTableTemplate().
const char16_t* const kIncomeTable =
    uR"HTML(<table style="text-align: left; width:  505px;" border="%i" cellpadding="2" cellspacing="2"><tbody><tr><td style="height: 36px; width: 66px;"></td><td style="width: 112px; text-align: right;">Steuersatz 1 <br><small>(%@)</small></td><td style="width: 112px; text-align: right;">Steuersatz 2 <br><small>(%@)</small></td><td style="width: 112px; text-align: right;">Steuersatz 3 <br><small>(%@)</small></td></tr><tr><td style="height: 24px; text-align: right; width: 76px;">Einnahmen</td><td style="text-align: right;">%@ %@</td><td style="text-align: right;">%@ %@</td><td style="text-align: right;">%@ %@</td></tr></tbody></table>)HTML";

// Takes the border and then nine pairs of amount and currency, 19 values in all. They run row by
// row (incomes, expenses, balance) and within a row net, gross, VAT.
const char16_t* const kSummaryTable =
    uR"HTML(<table style="text-align: left; width:  505px;" border="%i" cellpadding="2" cellspacing="2"><tbody><tr><td style="width: 56px;"></td><td style="height: 24px; width: 112px; text-align: right;">ohne Steuern</td><td style="height: 36px; width: 112px; text-align: right;">mit Steuern</td><td style="height: 36px; width: 112px; text-align: right;">Steuerbetrag</td></tr><tr><td style="height: 24px; width: 76px; text-align: right;">Einnahmen</td><td style="height: 24px; width: 112px; text-align: right;">%@ %@</td><td style="text-align: right;">%@ %@</td><td style="text-align: right;">%@ %@</td></tr><tr><td style="height: 24px; width: 76px; text-align: right;">Ausgaben</td><td style="height: 24px; width: 112px; text-align: right;">%@ %@</td><td style="text-align: right;">%@ %@</td><td style="text-align: right;">%@ %@</td></tr><tr><td style="height: 24px; width: 76px; text-align: right;font-weight: bold;">Saldo</td><td style="height: 24px; width: 112px; text-align: right;font-weight: bold;">%@ %@</td><td style="text-align: right;font-weight: bold;">%@ %@</td><td style="text-align: right;font-weight: bold;">%@ %@</td></tr></tbody></table>)HTML";

// Eleven values: letterhead, company, tax number, date, tab title, year, the pre-return part, the
// three VAT tables and the summary. The last five are finished HTML, so they must go in unescaped.
const char16_t* const kHead =
    uR"HTML(%@<h2>%@</h2><h3><small>Steuernummer: %@</small></h3><small>Datum: %@</small><br><br><h3><b>&Uuml;bersicht %@ %@</b></h3><br><br><br></font><font face="Lucida Grande" size="4" class="f2">%@<br><br><br><br>%@<br><br>%@<br><br>%@<br><br><br><br>%@)HTML";

// Five values: the leading line breaks, company, tab title, year and border. The ten head cells
// fix the columns that each kEntryRow has to match in number and order.
const char16_t* const kListHead =
    uR"HTML(%@<br><br><br><br><h4>%@ &middot; &Uuml;bersicht %@ %@</h4><br><br><table style="text-align: left; width: 575px; height: 65px; font-size: 7px;" border="%i" cellpadding="2" cellspacing="1"><tbody><tr><td style="height: 24px; text-align: left; width: 32px; font-weight: bold;">Nr.</td><td style="height: 24px; text-align: left; width: 56px; font-weight: bold;">Datum</td><td style="text-align: left; width: 244px; font-weight: bold;">Bezeichnung</td><td style="text-align: left; width: 62px; font-weight: bold;">Nummer</td><td style="text-align: left; width: 104px; font-weight: bold;">Kategorie</td><td style="text-align: left; width: 244px; font-weight: bold;">Kostenstelle</td><td style="text-align: right; width: 66px; font-weight: bold;">exkl.</td><td style="text-align: right; width: 32px; font-weight: bold;">Satz</td><td style="text-align: right; width: 62px; font-weight: bold;">Summe</td><td style="text-align: right; width: 8px; font-weight: bold;"></td></tr>)HTML";

// Eleven values for ten cells, because the fourth cell holds two: the entry's number and, in small
// type below it, its receipt.
const char16_t* const kEntryRow =
    uR"HTML(<tr><td style="height: 16px; text-align: left;vertical-align: top;"><small><strong>%i</strong></small></td><td style="text-align: left;vertical-align: top;"><small>%@</small></td><td style="text-align: left;vertical-align: top;">%@</td><td style="text-align: left;vertical-align: top;">%@<br><small>%@</small></td><td style="text-align: left;vertical-align: top;">%@</td><td style="text-align: left;vertical-align: top;">%@</td><td style="text-align: right;vertical-align: top;">%@</td><td style="text-align: right;vertical-align: top;"><small>%@</small></td><td style="text-align: right;vertical-align: top;">%@</td><td style="text-align: right;vertical-align: top;"><small><small>%@</small></small></td></tr>)HTML";

const QChar kMiddleDot(0x00B7);

// The expense and balance tables are the income table with another first cell.
QString incomeTableTemplate()
{
    return QString::fromUtf16(kIncomeTable);
}

// The angle brackets in the search text restrict the match to a cell whose whole content is the
// word.
QString expenseTableTemplate()
{
    QString t = incomeTableTemplate();
    t.replace(QStringLiteral(">Einnahmen<"), QStringLiteral(">Ausgaben<"));
    return t;
}

// The whole cell is matched rather than just its word because its height changes too, from 24 to
// 56 pixels. QString::replace leaves the text alone when nothing matches, so a search text that no
// longer agrees with kIncomeTable would silently leave the balance table labelled as incomes.
QString balanceTableTemplate()
{
    QString t = incomeTableTemplate();
    t.replace(QStringLiteral("<td style=\"height: 24px; text-align: right; width: 76px;\">Einnahmen</td>"),
              QStringLiteral("<td style=\"height: 56px; text-align: right; width: 76px;\">Saldo</td>"));
    return t;
}

// Bridges the QString templates to the filler, which takes a zero-terminated char16_t text. The
// pointer from utf16() stays valid only while templ is alive and unchanged, which holds for the
// length of this call.
QString fillText(const QString& templ, std::initializer_list<QString> args)
{
    return fillReportTemplate(reinterpret_cast<const char16_t*>(templ.utf16()), args);
}

// Builder for a single page. It keeps a reference to the input, which must therefore outlive it,
// and its text members are empty until build() fills them; the part methods rely on that and are
// called from build() only.
class Overview {
public:
    explicit Overview(const TabOverviewInput& in) : m_in(in), m_locale(in.locale) {}

    TabReportPage build();

private:
    // An input without a reader yields a default Value for each key, so a page can be built
    // without any settings.
    template <typename T>
    Value setting(const Setting<T>& key) const
    {
        return m_in.setting ? m_in.setting(key.name()) : Value();
    }
    bool flag(const BoolSetting& key) const { return setting(key).toBool(); }
    QString amount(double v, AmountRule rule) const { return formatAmount(v, rule, m_locale); }

    QString declarationPart() const;
    QString vatTable(const QString& templ, const float values[3], AmountRule rule) const;
    QString summaryTable() const;
    QString entryList() const;
    QString entryRow(const Record& entry, int number) const;

    const TabOverviewInput& m_in;
    const QLocale m_locale;
    QString m_border;
    QString m_currency;
    QString m_company;
    QString m_tabTitle;
    QString m_yearText;
    QString m_rates[3];
};

TabReportPage Overview::build()
{
    // These members come first because the part methods below read them while the head is being
    // filled. With the currency switched off, m_currency is empty but is still passed, since the
    // templates count on a value in its place.
    m_border = QString::number(flag(settingkeys::printBorder) ? 1 : 0);
    m_currency = flag(settingkeys::printCurrency) ? htmlEscaped(setting(settingkeys::currency).toString()) : QString();
    // The company and title are kept in two forms: the raw texts go into the footer, the escaped
    // ones into the HTML. Swapping them would show escape sequences in the footer or let a title's
    // characters act as markup.
    const QString rawCompany = setting(settingkeys::company).toString();
    const QString rawTitle = m_in.tab ? ThelistView(*m_in.tab).title() : QString();
    m_company = htmlEscaped(rawCompany);
    m_tabTitle = htmlEscaped(rawTitle);
    m_yearText = htmlEscaped(m_in.yearText);
    m_rates[0] = htmlEscaped(reportRateText(setting(settingkeys::vatRate(1)), m_locale));
    m_rates[1] = htmlEscaped(reportRateText(setting(settingkeys::vatRate(2)), m_locale));
    m_rates[2] = htmlEscaped(reportRateText(setting(settingkeys::vatRate(3)), m_locale));
    const QDate today = m_in.today.isValid() ? m_in.today : Date::now().toDateTime().toLocalTime().date();

    // The VAT by rate comes from the tab's own entries, like the summary beside
    // it, whatever filter the entry list has.
    const RecordList& items = m_in.tab ? ThelistView(*m_in.tab).entries() : RecordList();
    const VatByRate vat = vatByRate(items);
    // Income VAT less expense VAT for each rate: 38 on incomes and 19 on expenses at rate 1 give
    // balance[0] = 19. A negative result means more input VAT than output VAT at that rate.
    float balance[3];
    for (int r = 0; r < 3; ++r)
        balance[r] = vat.income[r] - vat.expense[r];

    TabReportPage page;
    page.footer = tabOverviewFooter(rawCompany, rawTitle, m_in.yearText);
    // The values are matched to kHead by position alone, so this list and the template must change
    // together. The balance table is formatted with the Head rule, as the summary is, and the two
    // tables above it with the Payments rule.
    const QString head = fillReportTemplate(
        kHead, {m_in.letterhead, m_company, htmlEscaped(setting(settingkeys::taxNumber).toString()),
                htmlEscaped(mediumDateString(today, m_locale)), m_tabTitle, m_yearText, declarationPart(),
                vatTable(incomeTableTemplate(), vat.income, AmountRule::Payments),
                vatTable(expenseTableTemplate(), vat.expense, AmountRule::Payments),
                vatTable(balanceTableTemplate(), balance, AmountRule::Head), summaryTable()});
    page.html = head + (flag(settingkeys::exportPrintWithList) ? entryList() : QString());
    return page;
}

// Without a tab, or with one that is not filed, the part is a single sentence. A filed tab gets
// its date and the payments table, which makes the page taller; entryList() allows for that with
// the same test.
QString Overview::declarationPart() const
{
    const Record* tab = m_in.tab.get();
    if (!tab || !ThelistView(*tab).isFiled())
        return QStringLiteral("Voranmeldung noch nicht erstellt");
    const QString line = QStringLiteral("Voranmeldung erstellt am: ")
                         + htmlEscaped(mediumDateString(reportLocalDate(ThelistView(*tab).date()), m_locale));
    const ThelistView view(*tab);
    auto pay = [&](float value) { return amount(value, AmountRule::Payments); };
    return line + fillReportTemplate(kPaymentsTable, {m_border, pay(view.payment()), m_currency, pay(view.additionalPayment()),
                                                      m_currency, pay(view.rePayment()), m_currency, pay(view.balance()),
                                                      m_currency});
}

// values[0] to values[2] belong to rates 1 to 3 and stand under m_rates[0] to m_rates[2], so both
// arrays must keep the same order.
QString Overview::vatTable(const QString& templ, const float values[3], AmountRule rule) const
{
    return fillText(templ, {m_border, m_rates[0], m_rates[1], m_rates[2], amount(values[0], rule), m_currency,
                            amount(values[1], rule), m_currency, amount(values[2], rule), m_currency});
}

QString Overview::summaryTable() const
{
    // The conditional yields a temporary list, and binding it to this const reference keeps it
    // alive to the end of the method.
    const RecordList& items = m_in.tab ? ThelistView(*m_in.tab).entries() : RecordList();
    // Each sum is narrowed to float before the differences are taken, so the rows are computed in
    // single precision like the VAT by rate. These sums do not pass through vatByRate(), so its
    // restriction to tags 1 to 3 does not apply to them.
    const float grossIncomes = float(reportKeySum(items, ItemKeys::grossIncome()));
    const float incomeVat = float(reportKeySum(items, ItemKeys::outputVat()));
    const float grossExpenses = float(reportKeySum(items, ItemKeys::grossExpense()));
    const float expenseVat = float(reportKeySum(items, ItemKeys::inputVat()));
    // VAT is subtracted for incomes but added for expenses, because the formulas take gross
    // expenses as negative and their VAT as positive. Incomes of 238 with 38 VAT give net 200;
    // expenses of -119 with 19 VAT give net -100. The balance row is then net 100, gross 119 and
    // VAT 38 - 19 = 19. Changing the sign of either expense sum would upset the whole row.
    const float netIncomes = grossIncomes - incomeVat;
    const float netExpenses = grossExpenses + expenseVat;
    const float netBalance = netIncomes + netExpenses;
    const float grossBalance = grossIncomes + grossExpenses;
    const float vatBalance = incomeVat - expenseVat;
    auto head = [&](float v) { return amount(v, AmountRule::Head); };
    return fillReportTemplate(kSummaryTable,
                              {m_border, head(netIncomes), m_currency, head(grossIncomes), m_currency, head(incomeVat),
                               m_currency, head(netExpenses), m_currency, head(grossExpenses), m_currency,
                               head(expenseVat), m_currency, head(netBalance), m_currency, head(grossBalance),
                               m_currency, head(vatBalance), m_currency});
}

QString Overview::entryList() const
{
    // A filed tab has the payments table in its head, which already takes up height, so 9 breaks
    // push the list down where an unfiled tab needs 15.
    const bool marked = m_in.tab && ThelistView(*m_in.tab).isFiled();
    // The list starts on a later page.
    const QString breaks = QStringLiteral("<br>").repeated(marked ? 9 : 15);
    QString list = fillReportTemplate(kListHead, {breaks, m_company, m_tabTitle, m_yearText, m_border});
    // The rows are the presented entries, not the tab's own, so with a filter set they need not
    // add up to the summary.
    const RecordList ordered = overviewEntryOrder(m_in.presentedEntries, setting(settingkeys::tabSortOrder).toInt());
    // Room for about 700 characters a row, to spare repeated growth while appending. It is an
    // allocation hint, not a limit.
    list.reserve(list.size() + ordered.size() * 700);
    // Numbers follow the sorted order and are raised only for rows that are written, so they run
    // from 1 without gaps.
    int number = 0;
    for (const RecordPtr& entry : ordered)
        if (entry)
            list += entryRow(*entry, ++number);
    return list;
}

QString Overview::entryRow(const Record& entry, int number) const
{
    const ItemView item(entry);
    QString description = htmlEscaped(item.title());
    // The prefix goes on after the title has been escaped; otherwise its line break would be
    // printed as text.
    if (item.isUnpaid())
        description = QStringLiteral("(Offener Posten)<br>") + description;
    // Both stay empty for an entry without VAT. The cells are still written, which keeps the later
    // columns in place.
    QString net;
    QString rate;
    if (item.hasVat()) {
        net = amount(item.net(), AmountRule::EntryList);
        rate = htmlEscaped(formatRate(item.taxRate(), m_locale));
    }
    const QString mark = entryKindMarker(entry);
    return fillReportTemplate(
        kEntryRow, {QString::number(number),
                    htmlEscaped(shortDateString(reportLocalDate(item.date()), m_locale)),
                    description, htmlEscaped(item.number()),
                    htmlEscaped(item.receipt()), htmlEscaped(item.group()),
                    htmlEscaped(item.account()), net, rate,
                    amount(item.amount(), AmountRule::EntryList), mark});
}

} // namespace

// Null entries, entries without the VAT flag and tags outside 1 to 3 are left out, which also
// keeps the index tag - 1 within the arrays. A kind 1 entry with tag 2 and input VAT 7 adds 7 to
// expense[1].
VatByRate vatByRate(const RecordList& entries)
{
    VatByRate sums;
    for (const RecordPtr& e : entries) {
        if (!e)
            continue;
        const ItemView entry(*e);
        if (!entry.hasVat())
            continue;
        const int tag = entry.taxTag();
        if (tag < 1 || tag > 3)
            continue;
        if (entry.kind() == 1)
            sums.expense[tag - 1] += entry.inputVat();
        else
            sums.income[tag - 1] += entry.outputVat();
    }
    return sums;
}

RecordList overviewEntryOrder(const RecordList& entries, int sortOrder)
{
    RecordList ordered = entries;
    // Both comparisons below dereference their entries, so nulls have to be gone before sorting.
    // Only the copy is changed; the caller's list keeps its order.
    ordered.removeAll(RecordPtr());
    if (sortOrder == 0) {
        // Newest first; an entry without a date goes last.
        auto seconds = [](const RecordPtr& e) {
            const auto d = ItemView(*e).date().toDate();
            return d ? std::optional<double>(d->seconds) : std::nullopt;
        };
        std::stable_sort(ordered.begin(), ordered.end(), [&](const RecordPtr& a, const RecordPtr& b) {
            // An entry with a date precedes one without, and two without a date count as equal,
            // which gives std::stable_sort the consistent ordering it requires. Entries at 10,
            // none and 20 seconds come out as 20, 10, none.
            const auto da = seconds(a);
            const auto db = seconds(b);
            if (!da || !db)
                return da.has_value() && !db.has_value();
            return *da > *db;
        });
    } else {
        // Receipts are compared as text, character by character and with case, not as numbers:
        // "10" comes before "9", and an empty receipt comes first.
        std::stable_sort(ordered.begin(), ordered.end(), [](const RecordPtr& a, const RecordPtr& b) {
            return QString::compare(ItemView(*a).receipt(), ItemView(*b).receipt()) < 0;
        });
    }
    return ordered;
}

// Joins the texts unescaped. An empty value leaves its surrounding spaces in place.
QString tabOverviewFooter(const QString& company, const QString& tabTitle, const QString& yearText)
{
    return company + u' ' + kMiddleDot + QStringLiteral(" \u00dcbersicht ") + tabTitle + u' ' + yearText + u' '
           + kMiddleDot + QStringLiteral(" Seite ");
}

// The builder refers to input without copying it, which is enough here because it is gone when the
// statement ends.
TabReportPage buildTabOverview(const TabOverviewInput& input)
{
    return Overview(input).build();
}

std::unique_ptr<ReportText> writeTabOverview(const TabReportPage& page, const PrintEnvironment& environment,
                                             QString* error)
{
    const QString htmlPath = environment.filePath(QString::fromLatin1(kTabPageHtmlFile));
    const QString pdfPath = environment.filePath(QString::fromLatin1(kTabPagePdfFile));
    // Both files go before anything is written: a PDF found here would belong to an earlier page,
    // and a failure further down must not leave the old HTML to be taken for the new.
    QFile::remove(htmlPath);
    QFile::remove(pdfPath);
    // The footer is stored before the page is written, so it is replaced even when the write then
    // fails.
    if (environment.setSetting)
        environment.setSetting(settingkeys::printFooter.name(), Value::string(page.footer));
    if (const Status written = writeFileAtomically(htmlPath, page.html.toUtf8()); !written) {
        QFile::remove(htmlPath);
        if (error)
            *error = written.error;
        return nullptr;
    }
    // The caller gets the page as parsed from the file, not from the string in memory, so what is
    // rendered is what was stored. The error text is set only on failure and only when the caller
    // passed a place for it.
    auto text = readBackReport(htmlPath);
    if (!text && error)
        *error = QStringLiteral("The page \"%1\" could not be read back.").arg(htmlPath);
    return text;
}

} // namespace selvano
