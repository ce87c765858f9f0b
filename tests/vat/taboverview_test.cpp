// The tab overview page (pure), and its controller with the printout sheet,
// the preview and the render files.
#include "vat/taboverview.h"

#include "platform/pdfkit.h"
#include "vat/taboverviewcontroller.h"
#include "vat/tabprintsheet.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QPdfDocument>
#include <QPdfView>
#include <QProgressBar>
#include <QRegularExpression>
#include <QTest>
#include <QThread>
#include <QElapsedTimer>
#include <QApplication>

#include "controllerfixture.h"
#include "support/pdftext.h"
#include "support/testsupport.h"
#include "vatfixtures.h"

using namespace selvano;
using namespace vatfixtures;

namespace {

// One line break as the page writes it, repeated below to check the exact length of the run in
// front of the entry list.
const QString kBr = QStringLiteral("<br>");

// Input for the pure page builder, without any controller. Settings and entries are read anew at
// each build(), so a test can change either one and build again with the same fixture.
struct OverviewFixture {
    Settings settings;
    RecordPtr theTab = tab(QStringLiteral("Januar"), {});
    QString letterhead = QStringLiteral("<b>Briefkopf</b>");

    // The entry list is printed only with this setting on. Without it entryRows() finds no list
    // head and returns nothing, so the tests that read rows depend on this default.
    OverviewFixture() { settings.set("prefsExportPrintWithList", Value::boolean(true)); }

    // Replaces the tab's whole list and does not append, so a second call within a test starts
    // from a clean set of entries.
    void setEntries(const RecordList& entries) { theTab->mutableRecords(QStringLiteral("items")) = entries; }

    // Leaving out `presented` lists all entries of the tab. An empty RecordList is a different
    // request: it is a present value and would list none.
    TabReportPage build(const QLocale& locale = english(), std::optional<RecordList> presented = std::nullopt)
    {
        TabOverviewInput in;
        in.tab = theTab;
        in.yearText = QStringLiteral("2015");
        // These entries feed the printed list. The VAT tables and the summary are computed from
        // the tab itself, which is why both are handed over.
        in.presentedEntries = presented ? *presented : theTab->records(QStringLiteral("items"));
        in.letterhead = letterhead;
        in.today = QDate(2015, 3, 1);
        in.setting = settings.reader();
        in.locale = locale;
        return buildTabOverview(in);
    }
};

// The cell texts of each entry row, markup kept.
QList<QStringList> entryRows(const QString& html)
{
    QList<QStringList> rows;
    // The list head is the page's h4. Searching from there keeps the rows of the VAT tables, which
    // come earlier, out of the result; a page without a list gives an empty result.
    const qsizetype listStart = html.indexOf(QStringLiteral("<h4>"));
    if (listStart < 0)
        return rows;
    // Entry rows are recognised by the style of their first cell, so a change to that style in the
    // page makes this helper return no rows. The lazy match stops at the first row end, and since
    // the dot does not match a newline, a row has to stand on one line.
    static const QRegularExpression rowRe(QStringLiteral("<tr><td style=\"height: 16px;.*?</tr>"));
    static const QRegularExpression cellRe(QStringLiteral("<td[^>]*>(.*?)</td>"));
    for (auto it = rowRe.globalMatch(html, listStart); it.hasNext();) {
        QStringList cells;
        for (auto c = cellRe.globalMatch(it.next().captured(0)); c.hasNext();)
            cells << c.next().captured(1);
        rows << cells;
    }
    return rows;
}

// Cells of a row: 0 number, 1 date, 2 description, 3 number and receipt,
// 4 category, 5 account, 6 net, 7 rate, 8 amount, 9 mark.
QString plain(const QString& cell)
{
    // Removes only the small and strong tags. A line break or an escaped character stays in the
    // text, so a cell holding two lines still shows both.
    QString s = cell;
    s.remove(QRegularExpression(QStringLiteral("</?(small|strong)>")));
    return s;
}

// The amount cells ("%@ %@": amount and currency) of the table whose first
// column of the second row reads `rowHead`, in order of appearance.
QStringList tableRow(const QString& html, const QString& rowHead, int occurrence = 0)
{
    // Starting at -1 makes the first search begin at 0; each further round continues one character
    // behind the last hit. Occurrence 0 is thus the row in the VAT table by rate and occurrence 1
    // the row of the same name in the summary. Too few hits give an empty list.
    qsizetype at = -1;
    for (int i = 0; i <= occurrence; ++i) {
        // The closing bracket in front and the cell end behind make the whole cell text match, not
        // a word inside a longer one.
        at = html.indexOf(QStringLiteral(">") + rowHead + QStringLiteral("</td>"), at + 1);
        if (at < 0)
            return {};
    }
    // `at` points to the bracket that closes the head cell's opening tag. The text cut out from
    // there has no opening tag for the head cell, so the cell pattern first matches the cell after
    // it and the result holds the amounts alone.
    const qsizetype end = html.indexOf(QStringLiteral("</tr>"), at);
    static const QRegularExpression cellRe(QStringLiteral("<td[^>]*>(.*?)</td>"));
    QStringList cells;
    for (auto c = cellRe.globalMatch(html.mid(at, end - at)); c.hasNext();)
        cells << c.next().captured(1);
    return cells;
}

// Sets keys on the record handed in and returns that same record, so that a call can wrap entry()
// inside a list. Used for the keys that the tests do not pass to entry() itself.
RecordPtr withKeys(RecordPtr e, std::initializer_list<std::pair<const char*, Value>> keys)
{
    for (const auto& [k, v] : keys)
        e->setValue(QString::fromLatin1(k), v);
    return e;
}

} // namespace

// ---- The page ------------------------------------------------------------------------

TEST(TabOverview, VatByRateSummaryAndBalanceOfAnIncomeAndAnExpense)
{
    OverviewFixture f;
    // At 19 % a gross of 119.00 splits into 100.00 net and 19.00 VAT, and 59.50 into 50.00 and
    // 9.50. Kind 2 lands in the income rows, kind 1 in the expense rows.
    f.setEntries({entry({.kind = 2, .taxTag = 1, .gross = 119.0f}), entry({.kind = 1, .taxTag = 1, .gross = 59.5f})});
    const QString html = f.build().html;
    const QStringList rates = {QStringLiteral("19.00 EUR"), QStringLiteral("0.00 EUR"), QStringLiteral("0.00 EUR")};
    // The VAT table has one column per rate. Tag 1 puts both entries into the first, and the
    // unused rates print 0.00 instead of an empty cell.
    EXPECT_EQ(tableRow(html, QStringLiteral("Einnahmen")), rates);
    EXPECT_EQ(tableRow(html, QStringLiteral("Ausgaben")),
              (QStringList{QStringLiteral("9.50 EUR"), QStringLiteral("0.00 EUR"), QStringLiteral("0.00 EUR")}));
    // Output VAT less input VAT: 19.00 - 9.50 = 9.50.
    EXPECT_EQ(tableRow(html, QStringLiteral("Saldo"), 0),
              (QStringList{QStringLiteral("9.50 EUR"), QStringLiteral("0.00 EUR"), QStringLiteral("0.00 EUR")}));
    // The summary: net, gross, VAT.
    EXPECT_EQ(tableRow(html, QStringLiteral("Einnahmen"), 1),
              (QStringList{QStringLiteral("100.00 EUR"), QStringLiteral("119.00 EUR"), QStringLiteral("19.00 EUR")}));
    // Expenses carry a minus in net and gross, but their VAT is printed as a positive amount.
    EXPECT_EQ(tableRow(html, QStringLiteral("Ausgaben"), 1),
              (QStringList{QStringLiteral("-50.00 EUR"), QStringLiteral("-59.50 EUR"), QStringLiteral("9.50 EUR")}));
    const QStringList balance = tableRow(html, QStringLiteral("Saldo"), 1);
    // Net and gross are sums of signed values, 100.00 - 50.00 and 119.00 - 59.50, while the
    // positive input VAT has to be subtracted: 19.00 - 9.50.
    EXPECT_EQ(balance, (QStringList{QStringLiteral("50.00 EUR"), QStringLiteral("59.50 EUR"), QStringLiteral("9.50 EUR")}));
    // The rate texts head the three VAT tables.
    EXPECT_EQ(html.count(QStringLiteral("Steuersatz 1 <br><small>(19,00 %)</small>")), 3);
    // The rate text keeps its decimal comma although this page is built with the English locale,
    // whose amounts use a point.
    EXPECT_EQ(html.count(QStringLiteral("Steuersatz 2 <br><small>(7,00 %)</small>")), 3);
}

TEST(TabOverview, AmountRulesOfTheVatTablesAndThePayments)
{
    OverviewFixture f;
    // With the currency off, the space that separates it from the amount remains, hence the
    // trailing blank in the expected texts here.
    f.settings.set("prefsPrintCurrency", Value::boolean(false));
    // An expense-only tab with 1,500.00 input VAT at rate 1.
    f.setEntries({entryWith({.kind = 1, .taxTag = 1, .vat = 1500.0f, .amount = -9394.74f})});
    // The payments are printed only for a tab marked as declared, so without this the last part of
    // the test would find no such table.
    f.theTab->setValue(QStringLiteral("taxBool"), Value::boolean(true));
    // Balance and payment get the same magnitude with opposite signs, so that a difference in
    // digit grouping can come from the sign alone.
    f.theTab->setValue(QStringLiteral("balance"), Value::float32(-1500.0f));
    f.theTab->setValue(QStringLiteral("payment"), Value::float32(1500.0f));
    const QString html = f.build().html;
    // Expense table by the payments rule, balance table by the head rule.
    EXPECT_EQ(tableRow(html, QStringLiteral("Ausgaben")).value(0), QStringLiteral("1,500.00 "));
    // No income stands against the input VAT: 0.00 - 1500.00 gives -1500.00, and this table still
    // groups the thousands.
    EXPECT_EQ(tableRow(html, QStringLiteral("Saldo")).value(0), QStringLiteral("-1,500.00 "));
    // A negative VAT sum (a credit note) tells the rules apart: the income table
    // groups no negative value, the balance table groups by magnitude.
    f.setEntries({entryWith({.kind = 2, .taxTag = 2, .vat = -1500.0f, .amount = -7894.74f})});
    // A second page from the new entries. The first one stays in `html`, because the payments are
    // checked on it further down.
    const QString credit = f.build().html;
    EXPECT_EQ(tableRow(credit, QStringLiteral("Einnahmen")).value(1), QStringLiteral("-1500.00 "));
    EXPECT_EQ(tableRow(credit, QStringLiteral("Saldo")).value(1), QStringLiteral("-1,500.00 "));
    // Payments: 1500 grouped, -1500 not.
    const qsizetype payments = html.indexOf(QStringLiteral(">Nachzahlung<"));
    ASSERT_GE(payments, 0);
    // Cut down to the payments table, since the expense table of the same page also holds a cell
    // reading 1,500.00 and would satisfy the check.
    const QString paymentRow = html.mid(payments, html.indexOf(QStringLiteral("</table>"), payments) - payments);
    EXPECT_TRUE(paymentRow.contains(QStringLiteral(">1,500.00 </td>")));
    EXPECT_TRUE(paymentRow.contains(QStringLiteral(">-1500.00 </td>")));
}

TEST(TabOverview, CurrencyFollowsEveryHeadAmountOnlyWhenAskedFor)
{
    for (const bool printCurrency : {true, false}) {
        OverviewFixture f;
        f.settings.set("prefsPrintCurrency", Value::boolean(printCurrency));
        f.settings.set("prefsCurrency", Value::string(QStringLiteral("EUR")));
        // Marks the tab as declared so that the four payment amounts are on the page and enter the
        // count.
        f.theTab->setValue(QStringLiteral("taxBool"), Value::boolean(true));
        f.setEntries({entry({.kind = 2, .taxTag = 1, .gross = 119.0f})});
        const QString html = f.build().html;
        const QString suffix = printCurrency ? QStringLiteral(" EUR") : QStringLiteral(" ");
        // Four payments, three tables of three and the summary's nine amounts.
        static const QRegularExpression amountCell(QStringLiteral(">-?[\\d,]+\\.\\d\\d( EUR| )</td>"));
        // The count is needed because the loop below passes without a single check if the pattern
        // matches nothing.
        int count = 0;
        // Only the part before the list head is searched. If the entry rows were included, a
        // change to them could disturb the count of the head amounts.
        for (auto it = amountCell.globalMatch(html.left(html.indexOf(QStringLiteral("<h4>")))); it.hasNext();) {
            EXPECT_EQ(it.next().captured(1), suffix);
            ++count;
        }
        // 4 + 9 + 9 = 22 amounts, the same with and without currency, because the pattern accepts
        // either ending.
        EXPECT_EQ(count, 4 + 9 + 9) << printCurrency;
        // The entry rows carry no currency.
        EXPECT_EQ(plain(entryRows(html).value(0).value(8)), QStringLiteral("119.00"));
    }
}

TEST(TabOverview, DeclarationStateAndTheBreaksBeforeTheList)
{
    struct Case { bool marked; const char* text; int breaks; };
    // A marked tab prints the payments table and has six breaks fewer before the list. With the
    // list head's own four the whole run is 19 breaks for an unmarked tab and 13 for a marked one.
    const Case cases[] = {{false, "Voranmeldung noch nicht erstellt", 15}, {true, "Voranmeldung erstellt am: Mar 14, 2015", 9}};
    for (const Case& c : cases) {
        OverviewFixture f;
        f.theTab->setValue(QStringLiteral("taxBool"), Value::boolean(c.marked));
        // The date is set in both cases: a date alone does not make the tab count as declared, the
        // mark does.
        f.theTab->setValue(QStringLiteral("date"), dateValue(2015, 3, 14));
        f.setEntries({entry({.gross = 10.0f})});
        const QString html = f.build().html;
        EXPECT_TRUE(html.contains(QString::fromUtf8(c.text))) << c.text;
        EXPECT_EQ(html.contains(QStringLiteral(">Nachzahlung<")), c.marked);
        // The summary table ends, then the leading breaks and the list head's own four.
        EXPECT_TRUE(html.contains(QStringLiteral("</table>") + kBr.repeated(c.breaks + 4) + QStringLiteral("<h4>")))
            << c.breaks;
        // One break more must not occur either. The table end and the list head enclose the run,
        // so these checks fail on a single break too many or too few.
        EXPECT_FALSE(html.contains(QStringLiteral("</table>") + kBr.repeated(c.breaks + 5) + QStringLiteral("<h4>")));
    }
}

TEST(TabOverview, EntryListOnlyWhenAskedFor)
{
    for (const bool withList : {true, false}) {
        OverviewFixture f;
        f.settings.set("prefsExportPrintWithList", Value::boolean(withList));
        f.setEntries({entry({.gross = 10.0f, .title = QStringLiteral("Beratung")})});
        const QString html = f.build().html;
        EXPECT_EQ(html.contains(QStringLiteral("<h4>")), withList);
        EXPECT_EQ(html.contains(QStringLiteral("Beratung")), withList);
        EXPECT_EQ(entryRows(html).size(), withList ? 1 : 0);
        // The page is the head and the list; the head ends with the summary table.
        if (!withList) {
            // Without the list its leading breaks are left out as well, so nothing follows the
            // summary table.
            EXPECT_TRUE(html.endsWith(QStringLiteral("</table>")));
        }
    }
}

TEST(TabOverview, EntryOrderByDateNewestFirstOrByReceiptAsText)
{
    OverviewFixture f;
    auto e = [](const char* title, QDate date, const char* receipt) {
        return withKeys(entry({.gross = 10.0f, .title = QString::fromLatin1(title), .date = date}),
                        {{"misc1", Value::string(QString::fromLatin1(receipt))}});
    };
    // Entered neither in date order nor in receipt order, so the expected sequence cannot come
    // from the list as it was filled.
    f.setEntries({e("alt", QDate(2015, 1, 2), "9"), e("neu", QDate(2015, 1, 20), "10"),
                  e("mitte", QDate(2015, 1, 10), "100")});
    auto titles = [](const QString& html) {
        QStringList t;
        for (const QStringList& row : entryRows(html))
            t << row.value(2);
        return t;
    };
    // Order 0 sorts by date with the newest first: 20, 10 and 2 January. Order 1 below sorts by
    // the receipt in misc1.
    f.settings.set("prefsTabSortOrder", Value::int32(0));
    EXPECT_EQ(titles(f.build().html), (QStringList{"neu", "mitte", "alt"}));
    // The running number is given after sorting: "neu" was entered second and is row 1.
    EXPECT_EQ(plain(entryRows(f.build().html).value(0).value(0)), QStringLiteral("1"));
    f.settings.set("prefsTabSortOrder", Value::int32(1));
    EXPECT_EQ(titles(f.build().html), (QStringList{"neu", "mitte", "alt"})); // "10" < "100" < "9"
    // As text "10" comes before "9", because the first characters decide. A comparison by number
    // would put "neun" first.
    f.setEntries({e("neun", QDate(2015, 1, 2), "9"), e("zehn", QDate(2015, 1, 20), "10")});
    EXPECT_EQ(titles(f.build().html), (QStringList{"zehn", "neun"}));
}

TEST(TabOverview, EntryRowCells)
{
    OverviewFixture f;
    const QString longTitle = QStringLiteral("Eine sehr lange Bezeichnung, die nie gek\u00fcrzt wird");
    const QString longGroup = QStringLiteral("Eine Kategorie mit einem langen Namen");
    f.setEntries({
        withKeys(entry({.kind = 2, .taxTag = 1, .gross = 0.0f, .title = QStringLiteral("Null")}), {}),
        withKeys(entry({.kind = 1, .taxBool = false, .gross = 1234.5f, .title = longTitle}),
                 {{"group", Value::string(longGroup)}, {"account", Value::string(QStringLiteral("B\u00fcrobedarf"))},
                  {"number", Value::string(QStringLiteral("R-7"))}, {"misc1", Value::string(QStringLiteral("B 12"))}}),
        entry({.kind = 1, .taxTag = 1, .gross = 11.9f, .title = QStringLiteral("Offen"), .unpaid = true}),
        entry({.kind = 2, .taxTag = 1, .gross = 23.8f, .title = QStringLiteral("Kabel <5m>"), .unpaid = true}),
    });
    f.settings.set("prefsTabSortOrder", Value::int32(1)); // all receipts empty but one: list order kept
    const QList<QStringList> rows = f.build().html.isEmpty() ? QList<QStringList>() : entryRows(f.build().html);
    // Has to stop the test on a wrong count, since the rows are accessed by fixed index below.
    ASSERT_EQ(rows.size(), 4);
    // Receipt "B 12" sorts after the three empty receipts.
    const QStringList& zero = rows[0];
    // The entries come out as first, third, fourth, second: the three empty receipts compare equal
    // and keep their order, and the second entry's "B 12" follows them.
    EXPECT_EQ(zero[2], QStringLiteral("Null"));
    EXPECT_EQ(zero[6], QString()); // a VAT entry's net of 0
    // A zero empties the money cells only; the rate of a VAT entry is printed all the same.
    EXPECT_EQ(plain(zero[7]), QStringLiteral("19,00 %"));
    EXPECT_EQ(zero[8], QString()); // an amount of 0
    // The mark shows the kind of the entry: U+21E4 for kind 2 and U+21E5 for kind 1, whether the
    // entry is paid or not.
    EXPECT_EQ(plain(zero[9]), QString(QChar(0x21E4)));

    const QStringList& unpaidExpense = rows[1];
    EXPECT_EQ(unpaidExpense[2], QStringLiteral("(Offener Posten)<br>Offen"));
    // Net is 11.90 / 1.19 = 10.00. In the list both net and amount of an expense carry the minus.
    EXPECT_EQ(unpaidExpense[6], QStringLiteral("-10.00"));
    EXPECT_EQ(unpaidExpense[8], QStringLiteral("-11.90"));
    EXPECT_EQ(plain(unpaidExpense[9]), QString(QChar(0x21E5))); // the arrow of its kind, never "!"

    const QStringList& typed = rows[2];
    // Only the typed title is escaped. The prefix for an unpaid entry is the page's own markup,
    // and its line break must stay a tag.
    EXPECT_EQ(typed[2], QStringLiteral("(Offener Posten)<br>Kabel &lt;5m&gt;"));
    EXPECT_EQ(plain(typed[9]), QString(QChar(0x21E4)));

    const QStringList& noVat = rows[3];
    EXPECT_EQ(noVat[2], longTitle); // never shortened
    // Number and receipt share one cell, with the receipt in small type on the second line.
    EXPECT_EQ(noVat[3], QStringLiteral("R-7<br><small>B 12</small>"));
    EXPECT_EQ(noVat[4], longGroup);
    EXPECT_EQ(noVat[5], QStringLiteral("B\u00fcrobedarf"));
    EXPECT_EQ(noVat[6], QString()); // no VAT: empty net and rate
    EXPECT_EQ(plain(noVat[7]), QString());
    // List amounts group their thousands for negative values too, unlike the negative payment,
    // which prints as -1500.00.
    EXPECT_EQ(noVat[8], QStringLiteral("-1,234.50"));
    // The test gives this entry no date, so the row shows the one entry() fills in, in the short
    // form of the English locale.
    EXPECT_EQ(plain(noVat[1]), QStringLiteral("1/10/15"));
}

TEST(TabOverview, TagsFourAndFiveCountInTheSummaryOnly)
{
    OverviewFixture f;
    f.settings.set("prefsPrintCurrency", Value::boolean(false));
    RecordPtr exempt = entry({.kind = 2, .taxTag = 4, .gross = 200.0f, .rate = 0});
    RecordPtr outside = entry({.kind = 1, .taxTag = 5, .gross = 50.0f, .rate = 0});
    // A VAT amount on a tag 4 or 5 entry counts in the summary, never by rate.
    exempt->setValue(QStringLiteral("taxFeePay"), Value::float32(3.0f));
    outside->setValue(QStringLiteral("taxFeeGet"), Value::float32(2.0f));
    f.setEntries({exempt, outside});
    const QString html = f.build().html;
    // Tags 4 and 5 have no column in the VAT table, so the forced VAT amounts must leave all three
    // columns at zero.
    const QStringList zeros = {QStringLiteral("0.00 "), QStringLiteral("0.00 "), QStringLiteral("0.00 ")};
    EXPECT_EQ(tableRow(html, QStringLiteral("Einnahmen")), zeros);
    EXPECT_EQ(tableRow(html, QStringLiteral("Ausgaben")), zeros);
    EXPECT_EQ(tableRow(html, QStringLiteral("Saldo")), zeros);
    // Net is gross less VAT: 200.00 - 3.00 = 197.00.
    EXPECT_EQ(tableRow(html, QStringLiteral("Einnahmen"), 1),
              (QStringList{QStringLiteral("197.00 "), QStringLiteral("200.00 "), QStringLiteral("3.00 ")}));
    // The same with the sign of an expense: -50.00 + 2.00 = -48.00, while the VAT itself stays
    // positive.
    EXPECT_EQ(tableRow(html, QStringLiteral("Ausgaben"), 1),
              (QStringList{QStringLiteral("-48.00 "), QStringLiteral("-50.00 "), QStringLiteral("2.00 ")}));
}

TEST(TabOverview, FilteredEntryListLeavesTheVatTablesAlone)
{
    OverviewFixture f;
    const RecordPtr shown = entry({.kind = 2, .taxTag = 1, .gross = 119.0f, .title = QStringLiteral("gezeigt")});
    // 107.00 gross at 7 % holds 7.00 VAT. It falls under the second rate, so leaving this entry
    // out of the tables would change the expense and balance rows.
    const RecordPtr hidden = entry({.kind = 1, .taxTag = 2, .gross = 107.0f, .rate = 7, .title = QStringLiteral("versteckt")});
    f.setEntries({shown, hidden});
    const QString all = f.build().html;
    const QString filtered = f.build(english(), RecordList{shown}).html;
    for (const char* head : {"Einnahmen", "Ausgaben", "Saldo"})
        for (int table : {0, 1})
            EXPECT_EQ(tableRow(filtered, QString::fromLatin1(head), table), tableRow(all, QString::fromLatin1(head), table))
                << head << table;
    // A row that is missing from both pages gives two empty lists, which compare equal above. This
    // fixed amount proves that the hidden entry was really counted.
    EXPECT_EQ(tableRow(filtered, QStringLiteral("Ausgaben")).value(1), QStringLiteral("7.00 EUR"));
    // The list shows what the entry list shows.
    ASSERT_EQ(entryRows(filtered).size(), 1);
    EXPECT_EQ(entryRows(filtered)[0][2], QStringLiteral("gezeigt"));
}

TEST(TabOverview, ValuesAreEscapedButTheLetterhead)
{
    OverviewFixture f;
    f.settings.set("prefsCompany", Value::string(QStringLiteral("M\u00fcller & <Sohn>")));
    f.settings.set("prefsTaxID", Value::string(QStringLiteral("12/<34>")));
    f.settings.set("prefsCurrency", Value::string(QStringLiteral("<EUR>")));
    f.theTab->setValue(QStringLiteral("title"), Value::string(QStringLiteral("Q1 <b>")));
    f.setEntries({withKeys(entry({.gross = 10.0f}), {{"group", Value::string(QStringLiteral("<i>x</i>"))},
                                                     {"account", Value::string(QStringLiteral("a&b"))}})});
    const TabReportPage page = f.build();
    // The letterhead is markup and goes in unchanged, ahead of the company heading, whose typed
    // brackets and ampersand become entities.
    EXPECT_TRUE(page.html.startsWith(QStringLiteral("<b>Briefkopf</b><h2>M\u00fcller &amp; &lt;Sohn&gt;</h2>")));
    EXPECT_TRUE(page.html.contains(QStringLiteral("Steuernummer: 12/&lt;34&gt;")));
    EXPECT_TRUE(page.html.contains(QStringLiteral("&Uuml;bersicht Q1 &lt;b&gt; 2015")));
    EXPECT_TRUE(page.html.contains(QStringLiteral("10.00 &lt;EUR&gt;")));
    EXPECT_TRUE(page.html.contains(QStringLiteral(">&lt;i&gt;x&lt;/i&gt;<")));
    EXPECT_TRUE(page.html.contains(QStringLiteral(">a&amp;b<")));
    EXPECT_FALSE(page.html.contains(QStringLiteral("<Sohn>")));
    // The footer is drawn as text: as typed.
    EXPECT_EQ(page.footer, QStringLiteral("M\u00fcller & <Sohn> \u00b7 \u00dcbersicht Q1 <b> 2015 \u00b7 Seite "));
}

TEST(TabOverview, FooterText)
{
    // The text ends with a blank because the page number is appended to it when the pages are
    // rendered, giving "Seite 1".
    EXPECT_EQ(tabOverviewFooter(QStringLiteral("Muster"), QStringLiteral("Januar"), QStringLiteral("2015")),
              QStringLiteral("Muster \u00b7 \u00dcbersicht Januar 2015 \u00b7 Seite "));
}

// ---- The controller, the sheet and the render files -------------------------------------

namespace {

// Adds the overview controller to the shared controller fixture and gives it a preview that
// records what it is shown. The settings made here are the company name, currency and rates the
// expected texts rely on.
class TabOverviewTest : public ControllerTest {
protected:
    TabOverviewTest()
    {
        settings.setString(QStringLiteral("prefsCompany"), QStringLiteral("Muster"));
        settings.setString(QStringLiteral("prefsCurrency"), QStringLiteral("EUR"));
        settings.setBool(QStringLiteral("prefsPrintCurrency"), true);
        settings.setValue(QStringLiteral("prefs1Rate"), Value::real(19));
        settings.setValue(QStringLiteral("prefs2Rate"), Value::real(7));
        settings.setValue(QStringLiteral("prefs3Rate"), Value::real(0));
        services.alerts = &alerts;
        overview = std::make_unique<TabOverviewController>(services, ctl, controller.get());
        overview->setPreview(&preview);
        ctl.yearController->setSelectedObjects({year});
    }

    QString supportFile(const char* name) const { return QDir(paths.supportFolder()).filePath(QString::fromLatin1(name)); }
    // The PDF lies beside PDFPreviewTab.html, from which it is rendered. The tab report writes to
    // the same page file, so several tests look at the content to tell which of the two was
    // written last.
    QString pdf() const { return supportFile("PDFPreviewTab.pdf"); }

    struct Preview : PdfPresenter {
        QString title;
        QStringList shownText; // the text of the PDF at the moment it was shown
        void setPreviewTitle(const QString& t) override { title = t; }
        // The text is extracted at once because a later rendering replaces the file under the same
        // path; keeping only the path would lose the earlier content.
        void showPdf(const QString& path) override { shownText << pdftext::pages(path).join(QString()); }
    };

    // Declared before the controller, which holds a pointer to it: members are destroyed in
    // reverse order, so the preview outlives its user.
    Preview preview;
    std::unique_ptr<TabOverviewController> overview;
};

// The words of every row of the PDF's first page that starts with `first`.
QStringList rowsFrom(const QList<pdftext::Word>& words, const QString& first)
{
    QStringList rows;
    for (const pdftext::Word& w : words) {
        if (w.page != 1 || w.text != first)
            continue;
        // Words count as one row if their vertical middles differ by at most 6 units, which
        // tolerates type of different sizes on a line. Taking only words from the first one's left
        // edge onwards keeps out anything before it.
        const double middle = (w.yMin + w.yMax) / 2.0;
        QList<pdftext::Word> row;
        for (const pdftext::Word& o : words)
            if (o.page == 1 && o.xMin >= w.xMin && std::abs((o.yMin + o.yMax) / 2.0 - middle) <= 6.0)
                row << o;
        // The words need not arrive from left to right, so they are put in order by their left
        // edge before joining.
        std::sort(row.begin(), row.end(), [](const auto& a, const auto& b) { return a.xMin < b.xMin; });
        QStringList texts;
        for (const auto& o : row)
            texts << o.text;
        rows << texts.join(u' ');
    }
    // The comparison is by text, which puts the summary row first in the tests: "Einnahmen 100.00"
    // before "Einnahmen 19.00", and "Ausgaben -50.00" before "Ausgaben 9.50".
    rows.sort(); // the VAT table and the summary, in whichever order the text comes
    return rows;
}

} // namespace

TEST_F(TabOverviewTest, RenderedPdfCarriesTheFiguresOfAnIncomeAndAnExpense)
{
    // openTabJournalPrint() takes no locale argument, so the guard provides the English number
    // format that the expected figures are written in.
    LocaleGuard locale{english()};
    settings.setBool(QStringLiteral("prefsPrintCurrency"), false);
    addTab(QStringLiteral("Januar"), {entry({.kind = 2, .taxTag = 1, .gross = 119.0f}),
                                      entry({.kind = 1, .taxTag = 1, .gross = 59.5f})});
    overview->openTabJournalPrint();
    ASSERT_TRUE(overview->isPdfShown());
    const auto words = pdftext::words(pdf());
    EXPECT_EQ(rowsFrom(words, QStringLiteral("Einnahmen")),
              (QStringList{QStringLiteral("Einnahmen 100.00 119.00 19.00"), QStringLiteral("Einnahmen 19.00 0.00 0.00")}));
    EXPECT_EQ(rowsFrom(words, QStringLiteral("Ausgaben")),
              (QStringList{QStringLiteral("Ausgaben -50.00 -59.50 9.50"), QStringLiteral("Ausgaben 9.50 0.00 0.00")}));
    EXPECT_EQ(rowsFrom(words, QStringLiteral("Saldo")),
              (QStringList{QStringLiteral("Saldo 50.00 59.50 9.50"), QStringLiteral("Saldo 9.50 0.00 0.00")}));
}

TEST_F(TabOverviewTest, EveryPageEndsWithTheFooterAndItsNumber)
{
    LocaleGuard locale{german()};
    settings.setBool(QStringLiteral("prefsExportPrintWithList"), true);
    RecordList entries;
    // Income and expense alternate, and the 120 rows are enough to fill several pages.
    for (int i = 0; i < 120; ++i)
        entries << entry({.kind = i % 2 ? 1 : 2, .gross = 119.0f, .title = QStringLiteral("Posten %1").arg(i + 1)});
    addTab(QStringLiteral("Januar"), entries);
    overview->openTabJournalPrint();
    // The setting holds the footer without a number; the number of each page is added during
    // rendering.
    EXPECT_EQ(settings.value(QStringLiteral("printFooter")),
              Value::string(QStringLiteral("Muster \u00b7 \u00dcbersicht Januar 2015 \u00b7 Seite ")));
    const QStringList pages = pdftext::pages(pdf());
    // At least three pages, so that a page in the middle is covered besides the first and the
    // last.
    ASSERT_GE(pages.size(), 3);
    for (int p = 0; p < pages.size(); ++p)
        EXPECT_EQ(pdftext::lastLine(pages[p]), QStringLiteral("Muster \u00b7 \u00dcbersicht Januar 2015 \u00b7 Seite %1").arg(p + 1));
    // The page as written is the overview, not the tab report.
    const QString html = QString::fromUtf8(testsupport::readFile(supportFile("PDFPreviewTab.html")));
    EXPECT_TRUE(html.contains(QStringLiteral("Steuersatz 1")));
}

// An entry whose text is longer than a page runs on to the next page between
// two of its lines: each word once in the PDF's text, none below the body.
TEST_F(TabOverviewTest, AnEntryLongerThanAPageHasEachLineOnOnePage)
{
    LocaleGuard locale{german()};
    settings.setBool(QStringLiteral("prefsExportPrintWithList"), true);
    addTab(QStringLiteral("Januar"), {entry({.kind = 2, .gross = 119.0f, .title = pdftext::numberedWords(QStringLiteral("Wort"), 700)}),
                                      entry({.kind = 1, .gross = 59.5f, .title = QStringLiteral("Papier")})});
    overview->openTabJournalPrint();
    const QStringList pages = pdftext::pages(pdf());
    ASSERT_GE(pages.size(), 2);
    // The limits describe the body of an A4 page 842 points high, leaving 60 at the bottom for the
    // footer. A word beyond them is reported as outside the body.
    const pdftext::WordCount count = pdftext::countWords(pdftext::words(pdf()), QStringLiteral("Wort"), 40.0, 842.0 - 60.0);
    // Counts the different words found. Together with the empty list of repeated ones this means
    // that each of the 700 stands in the text exactly once.
    EXPECT_EQ(count.times.size(), 700);
    EXPECT_TRUE(count.repeated().isEmpty()) << count.repeated().join(u' ').toStdString();
    EXPECT_TRUE(count.outsideTheBody.isEmpty()) << count.outsideTheBody.join(u' ').toStdString();
    for (int p = 0; p < pages.size(); ++p)
        EXPECT_EQ(pdftext::lastLine(pages[p]), QStringLiteral("Muster \u00b7 \u00dcbersicht Januar 2015 \u00b7 Seite %1").arg(p + 1));
    // The short entry behind the long one must still be printed after the page breaks.
    EXPECT_TRUE(pages.join(u' ').contains(QStringLiteral("Papier")));
}

TEST_F(TabOverviewTest, TypedTitlePrintsAsTyped)
{
    settings.setBool(QStringLiteral("prefsExportPrintWithList"), true);
    addTab(QStringLiteral("Januar"), {entry({.gross = 10.0f, .title = QStringLiteral("Kabel <5m>")})});
    overview->openTabJournalPrint();
    EXPECT_TRUE(pdftext::pages(pdf()).join(QString()).contains(QStringLiteral("Kabel <5m>")));
}

TEST_F(TabOverviewTest, OpeningIsRefusedWithoutAFirstEntryOrWithoutEntries)
{
    // The tab has an entry, yet opening is refused: this flag decides before the entries matter,
    // and it has its own message.
    settings.setBool(QStringLiteral("firstStepsDone"), false);
    addTab(QStringLiteral("Januar"), {entry({.gross = 10.0f})});
    overview->openTabJournalPrint();
    ASSERT_EQ(alerts.shown().size(), 1u);
    EXPECT_EQ(alerts.shown()[0].alert.title, QStringLiteral("Error!"));
    EXPECT_EQ(alerts.shown()[0].alert.message, QStringLiteral("You need to create at least one entry first."));
    EXPECT_EQ(alerts.shown()[0].alert.buttons, QStringList{QStringLiteral("OK")});
    EXPECT_FALSE(overview->sheet().isOpen());

    // Emptied so that the next count of one refers to the second refusal alone.
    alerts.clear();
    settings.setBool(QStringLiteral("firstStepsDone"), true);
    // Januar still holds its entry, so the refusal shows that entries of another tab do not count.
    addTab(QStringLiteral("Februar"), {});
    overview->openTabJournalPrint();
    ASSERT_EQ(alerts.shown().size(), 1u);
    EXPECT_EQ(alerts.shown()[0].alert.message, QStringLiteral("You need to create a tab and at least one entry first."));
    EXPECT_FALSE(overview->sheet().isOpen());
    EXPECT_FALSE(QFile::exists(pdf()));
    // Both texts are looked up.
    EXPECT_TRUE(localizer.keys().contains(QStringLiteral("You need to create a tab and at least one entry first.")));
}

TEST_F(TabOverviewTest, SheetShowsTheRenderedPdfWithoutIndicatorAndClosesAgain)
{
    addTab(QStringLiteral("Januar"), {entry({.gross = 119.0f})});
    QList<bool> indicatorSeen;
    // Connected before opening, because both changes of the sheet happen inside the call.
    QObject::connect(overview.get(), &TabOverviewController::sheetChanged, [&] { indicatorSeen << overview->isRendering(); });
    overview->openTabJournalPrint();
    EXPECT_TRUE(overview->sheet().isOpen());
    // Two notifications in this order: the sheet appears with rendering in progress, then again
    // once the PDF is ready.
    EXPECT_EQ(indicatorSeen, (QList<bool>{true, false}));
    EXPECT_FALSE(overview->isRendering());
    EXPECT_TRUE(overview->isPdfShown());
    EXPECT_EQ(overview->pdfPath(), pdf());
    EXPECT_TRUE(QFile::exists(pdf()));

    overview->closeTabJournalPrint();
    EXPECT_FALSE(overview->sheet().isOpen());
    EXPECT_FALSE(overview->isPdfShown());
    EXPECT_FALSE(overview->isRendering());
}

TEST_F(TabOverviewTest, ExportStringRefreshesThePeriodFigures)
{
    // A stale figure that the export has to overwrite. The correct value is the net of the entry,
    // 119.00 / 1.19 = 100.00.
    settings.setValue(QStringLiteral("tab-tax1SumField"), Value::float32(999.0f));
    addTab(QStringLiteral("Januar"), {entry({.kind = 2, .taxTag = 1, .gross = 119.0f})});
    const auto text = overview->exportString();
    ASSERT_TRUE(text);
    EXPECT_FLOAT_EQ(settings.floatValue(QStringLiteral("tab-tax1SumField")), 100.0f);
    EXPECT_TRUE(QFile::exists(supportFile("PDFPreviewTab.html")));
    // The tab report's PDF went with it: only the overview's rendering may follow.
    EXPECT_FALSE(QFile::exists(pdf()));
}

TEST_F(TabOverviewTest, PreviewShowsThePdfAsItIsATenthOfASecondLater)
{
    LocaleGuard locale{english()};
    addTab(QStringLiteral("Januar"), {entry({.gross = 119.0f})});
    overview->openTabJournalPrint();
    overview->previewJournal();
    // Half of the delay has passed, so nothing may have been shown yet.
    scheduler.advance(0.05);
    EXPECT_TRUE(preview.shownText.isEmpty());
    // 0.05 + 0.06 = 0.11 seconds in total, just past the tenth, so the check does not depend on
    // hitting the limit exactly.
    scheduler.advance(0.06);
    ASSERT_EQ(preview.shownText.size(), 1);
    EXPECT_EQ(preview.title, QStringLiteral("Preview - Tab"));
    EXPECT_TRUE(preview.shownText[0].contains(QStringLiteral("Steuersatz 1")));

    // The VAT pre-return window recomputes: the same preview shows the localized report.
    controller->changeAlLCalculates();
    overview->previewJournal();
    scheduler.advance(0.11);
    ASSERT_EQ(preview.shownText.size(), 2);
    // The preview shows whatever the shared PDF holds when the delay ends. After the recomputation
    // that is the tab report, which lacks the overview's rate heading.
    EXPECT_FALSE(preview.shownText[1].contains(QStringLiteral("Steuersatz 1")));
}

TEST_F(TabOverviewTest, PageThatCannotBeWrittenLeavesNoPdfAndBeeps)
{
    addTab(QStringLiteral("Januar"), {entry({.gross = 119.0f})});
    overview->openTabJournalPrint();
    ASSERT_TRUE(QFile::exists(pdf()));
    // A folder where the page goes: the page cannot be written.
    QFile::remove(supportFile("PDFPreviewTab.html"));
    ASSERT_TRUE(QDir().mkpath(supportFile("PDFPreviewTab.html")));
    // Taken as a starting value, so that only the beep of the failing run is counted.
    const int beeps = alerts.beeps();
    overview->generateTabJournal();
    // The PDF of the successful run above must be gone too; otherwise the sheet could present an
    // outdated page as the current one.
    EXPECT_FALSE(QFile::exists(pdf()));
    EXPECT_FALSE(overview->isPdfShown());
    EXPECT_FALSE(overview->isRendering());
    EXPECT_EQ(alerts.beeps(), beeps + 1);
    QDir(supportFile("PDFPreviewTab.html")).removeRecursively();
}

TEST_F(TabOverviewTest, PrintJournalPrintsTheOverview)
{
    addTab(QStringLiteral("Januar"), {entry({.gross = 119.0f})});
    overview->openTabJournalPrint();
    overview->printJournal();
    EXPECT_EQ(printPanel.runs, 1);
    // Reads the file the print panel produced, not the sheet's PDF, so the check covers what is
    // really printed.
    const QStringList pages = pdftext::pages(printPanel.outputPath);
    ASSERT_FALSE(pages.isEmpty());
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Steuersatz 1")));
    EXPECT_EQ(pdftext::lastLine(pages[0]), QStringLiteral("Muster \u00b7 \u00dcbersicht Januar 2015 \u00b7 Seite 1"));
}

TEST_F(TabOverviewTest, SheetWindowFollowsTheController)
{
    QWidget mainWindow;
    // The main window is declared first and therefore destroyed after the sheet that refers to it.
    // The sheet is created while the controller's is closed and must stay hidden until that one
    // opens.
    TabPrintSheet sheet(overview.get(), &localizer, &mainWindow);
    EXPECT_FALSE(sheet.isVisible());
    addTab(QStringLiteral("Januar"), {entry({.gross = 119.0f})});
    overview->openTabJournalPrint();
    EXPECT_TRUE(sheet.isVisible());
    EXPECT_FALSE(sheet.indicator()->isVisible());
    ASSERT_NE(sheet.document(), nullptr);
    // No events are processed in between, so the document has to be loaded completely by the time
    // opening returns.
    EXPECT_EQ(qobject_cast<QPdfDocument*>(sheet.document()->object())->status(), QPdfDocument::Status::Ready);
    EXPECT_EQ(qobject_cast<QPdfView*>(sheet.pdfView()->widget())->zoomMode(), QPdfView::ZoomMode::FitToWidth);
    // Escape must close the sheet in the controller as well, not just hide the window, or the two
    // would disagree about being open.
    QTest::keyClick(&sheet, Qt::Key_Escape);
    EXPECT_FALSE(overview->sheet().isOpen());
    EXPECT_FALSE(sheet.isVisible());
}

// Pictures of the sheet and the rendered overview in German and English, to be
// looked at: SELVANO_SCREENSHOTS names the folder.
TEST_F(TabOverviewTest, Screenshots)
{
    const QString folder = qEnvironmentVariable("SELVANO_SCREENSHOTS");
    if (folder.isEmpty())
        GTEST_SKIP() << "SELVANO_SCREENSHOTS not set";
    QDir().mkpath(folder);
    settings.setBool(QStringLiteral("prefsExportPrintWithList"), true);
    settings.setBool(QStringLiteral("prefsPrintBorder"), true);
    controller->setTabLetterhead(QStringLiteral("<p align=\"right\"><small>Muster &middot; Musterweg 1 &middot; 12345 Musterstadt</small></p>"));
    RecordList entries;
    // Varied rows for the picture: every third entry is an expense, even indices use 19 % with tag
    // 1 and odd ones 7 % with tag 2. The day runs from 1 to 28 and starts over at index 28, which
    // keeps it valid in January. Index 3 has a title with brackets and index 5 is unpaid.
    for (int i = 0; i < 40; ++i)
        entries << withKeys(entry({.kind = i % 3 == 0 ? 1 : 2, .taxTag = 1 + i % 2, .gross = 119.0f + 10.0f * float(i),
                                   .rate = i % 2 ? 7.0f : 19.0f, .title = i == 3 ? QStringLiteral("Kabel <5m>") : QStringLiteral("Beratung Projekt %1").arg(i + 1),
                                   .date = QDate(2015, 1, 1 + i % 28), .unpaid = i == 5}),
                            {{"misc1", Value::string(QString::number(100 + i))},
                             {"group", Value::string(QStringLiteral("Honorare"))},
                             {"account", Value::string(QStringLiteral("Erl\u00f6se 19 %"))}});
    const RecordPtr t = addTab(QStringLiteral("Januar"), entries);
    // Marked as declared so that the picture includes the payments and the declaration date.
    t->setValue(QStringLiteral("taxBool"), Value::boolean(true));
    t->setValue(QStringLiteral("date"), dateValue(2015, 2, 10));
    t->setValue(QStringLiteral("payment"), Value::float32(1234.5f));
    t->setValue(QStringLiteral("balance"), Value::float32(1234.5f));
    for (const auto language : {Localizer::Language::German, Localizer::Language::English}) {
        const QString suffix = language == Localizer::Language::German ? QStringLiteral("_de") : QStringLiteral("_en");
        // Created anew in each round, so the locale of one language ends with its round.
        LocaleGuard locale{language == Localizer::Language::German ? german() : english()};
        Localizer texts(language);
        QWidget mainWindow;
        mainWindow.resize(900, 900);
        mainWindow.show();
        TabPrintSheet sheet(overview.get(), &texts, &mainWindow);
        overview->openTabJournalPrint();
        QElapsedTimer waited;
        waited.start();
        // The PDF view draws its pages asynchronously. Events are processed for 700 ms before the
        // sheet is grabbed, as an earlier picture could show an empty page.
        while (waited.elapsed() < 700) {
            QApplication::processEvents();
            QThread::msleep(20);
        }
        sheet.grab().save(folder + QStringLiteral("/taboverview_sheet") + suffix + QStringLiteral(".png"));
        // QFile::copy does not overwrite, so a picture file from an earlier run has to be removed
        // first.
        QFile::remove(folder + QStringLiteral("/taboverview") + suffix + QStringLiteral(".pdf"));
        QFile::copy(pdf(), folder + QStringLiteral("/taboverview") + suffix + QStringLiteral(".pdf"));
        // Closed before the next language, so that its new sheet starts from a closed state and
        // renders again.
        overview->closeTabJournalPrint();
    }
}
