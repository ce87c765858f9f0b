/*
 * Builds reports for made-up tabs and compares the HTML and the footer with literal strings,
 * including escaping, shortening, sums, and which parts appear under which settings. Each test
 * fills a ReportFixture, changes its settings, tab or letterhead, and calls build(), which
 * computes the figures again from the tab's present entries, so one fixture can serve several
 * builds in a row. entryRows() takes the entry list apart for cell-by-cell checks; it finds rows
 * only if prefsExportPrintWithList was switched on before the build. The expected strings contain
 * style attributes, so a change to the report's markup has to be repeated here.
 */
#include "vat/tabreport.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include "support/testsupport.h"
#include "vatfixtures.h"

using namespace selvano;
using namespace vatfixtures;

namespace {

// Two UTF-16 units, a space and the ellipsis sign. A shortened text keeps at most max - 1 units
// and then gains these two, so it can come out one unit longer than max: 30 units for a limit of
// 29.
const QString kEllipsis = QStringLiteral(" ") + QChar(0x2026);

// The inputs of one report, starting with an empty tab titled Januar. Tests write to the members
// directly between builds; nothing is cached here, so the next build() sees the change.
struct ReportFixture {
    Settings settings;
    RecordPtr theTab = tab(QStringLiteral("Januar"), {});
    QString letterhead = QStringLiteral("<b>Muster GmbH</b>");

    // Replaces the whole entry list. The order given is kept in the tab, and sorting by date is
    // left to the report.
    void setEntries(const RecordList& entries) { theTab->mutableRecords(QStringLiteral("items")) = entries; }

    TabReportPage build(const QLocale& locale = english())
    {
        // The same list supplies both the printed rows and the period figures, so the sums in a
        // report belong to the entries shown in it. The reference points into the tab, which must
        // not be changed before the report is built.
        const RecordList& entries = theTab->records(QStringLiteral("items"));
        // Filled by position, so the values must stay in the order in which TabReportInput
        // declares its members.
        TabReportInput in{theTab, QStringLiteral("2015"), entries, computePeriodFigures(entries), letterhead,
                          QDate(2015, 3, 1), settings.reader(), locale};
        return buildTabReport(in);
    }
};

// The texts of the cells of the entry rows, markup removed, one list per row.
QList<QStringList> entryRows(const QString& html)
{
    QList<QStringList> rows;
    // The list begins at the only h4 heading. Searching from there keeps the tables above it out
    // of the result, and a report without a list gives no rows.
    const qsizetype listStart = html.indexOf(QStringLiteral("<h4>"));
    if (listStart < 0)
        return rows;
    // An entry row is recognised by the 16px height that opens its first cell's style; other rows
    // of the list are passed over. The match is lazy, so it stops at the first closing tr. The dot
    // does not match a line break, so a row must stand on one line of HTML.
    static const QRegularExpression rowRe(QStringLiteral("<tr><td style=\"height: 16px;.*?</tr>"));
    // Captures what stands between the td tags. Inner tags such as small and br and escaped
    // characters stay in the text, which is why the expected cells contain them.
    static const QRegularExpression cellRe(QStringLiteral("<td[^>]*>(.*?)</td>"));
    for (auto it = rowRe.globalMatch(html, listStart); it.hasNext();) {
        QStringList cells;
        // The outer loop has no step of its own: next() in this initialiser moves it on by one
        // row, so it must be called exactly once per pass.
        for (auto c = cellRe.globalMatch(it.next().captured(0)); c.hasNext();)
            cells << c.next().captured(1);
        rows << cells;
    }
    return rows;
}

} // namespace

TEST(TabReport, FooterNamesCompanyTabYearAndPageLabel)
{
    ReportFixture f;
    // Muster is the company name that Settings starts with, not a piece of the letterhead, which
    // says Muster GmbH. The footer ends with the page label and a space, without a number.
    EXPECT_EQ(f.build().footer, QStringLiteral("Muster · Tab, Januar 2015 · Page "));
    EXPECT_EQ(tabReportFooter(QStringLiteral("A & B"), QStringLiteral("Tab"), QStringLiteral("Q1"), QStringLiteral("2016"),
                              QStringLiteral("Seite")),
              QStringLiteral("A & B · Tab, Q1 2016 · Seite ")); // drawn as text, so not escaped
}

TEST(TabReport, ShortensLongTextsWithoutCuttingCharacters)
{
    const QString x29 = QString(29, u'x');
    const QString x30 = QString(30, u'x');
    const QString emoji = QString::fromUtf8("\xF0\x9F\x94\x8C"); // one character, two UTF-16 units
    // The limit max counts UTF-16 units, not visible characters.
    struct Case { QString text; int max; QString printed; };
    // A text exactly at its limit stays whole, and one unit more triggers the cut. With 29 the cut
    // falls after unit 28: 27 letters plus the emoji would need 29 units, so the emoji is dropped,
    // while 26 letters plus the emoji make exactly 28 and it stays.
    const Case cases[] = {
        {x29, 29, x29},
        {x30, 29, QString(28, u'x') + kEllipsis},
        {QString(32, u'c'), 32, QString(32, u'c')},
        {QString(33, u'c'), 32, QString(31, u'c') + kEllipsis},
        // The 28th unit would be the first half of the emoji: the emoji goes whole.
        {QString(27, u'a') + emoji + QStringLiteral("bbbb"), 29, QString(27, u'a') + kEllipsis},
        {QString(26, u'a') + emoji + QStringLiteral("bbbb"), 29, QString(26, u'a') + emoji + kEllipsis},
        // A letter with a combining accent stays together.
        {QString(27, u'a') + QStringLiteral("e\u0301bbbb"), 29, QString(27, u'a') + kEllipsis},
    };
    for (const Case& c : cases)
        EXPECT_EQ(shortenedForPrint(c.text, c.max), c.printed) << c.text.toStdString();
}

TEST(TabReport, EntryRowsShowTextsAmountsRatesAndMarks)
{
    ReportFixture f;
    f.settings.set("prefsExportPrintWithList", Value::boolean(true));
    // The title has 30 units against a limit of 29, the group below has 33 against 32, and the
    // account has exactly 32. So the first two are cut and the account is not.
    auto expense = entry({.kind = 1, .taxTag = 1, .gross = 119.0f, .rate = 19, .title = QString(30, u't'),
                          .date = QDate(2015, 1, 20)});
    expense->setValue(QStringLiteral("group"), Value::string(QString(33, u'g')));
    expense->setValue(QStringLiteral("account"), Value::string(QString(32, u'a')));
    expense->setValue(QStringLiteral("accountNumber"), Value::string(QStringLiteral("4930")));
    expense->setValue(QStringLiteral("number"), Value::string(QStringLiteral("R<1>")));
    expense->setValue(QStringLiteral("misc1"), Value::string(QStringLiteral("B&7")));
    // With taxBool false the row shows the gross amount only; its net cell is empty and its rate
    // cell holds no figure.
    auto income = entry({.kind = 2, .taxBool = false, .gross = 1500.0f, .title = QStringLiteral("Kabel <5m>"),
                         .date = QDate(2015, 1, 5)});
    // Net is 10.70 / 1.07 = 10.00. Being unpaid puts a line before the title and replaces the
    // arrow with an exclamation mark.
    auto unpaid = entry({.kind = 2, .taxTag = 2, .gross = 10.7f, .rate = 7, .title = QStringLiteral("Offen"),
                         .date = QDate(2015, 1, 31), .unpaid = true});
    // Has the same date as the unpaid entry, to test ties in the sorting. An amount of zero prints
    // as an empty cell in the list, though the rate still appears.
    auto zero = entry({.kind = 2, .taxTag = 1, .gross = 0.0f, .title = QStringLiteral("Null"), .date = QDate(2015, 1, 31)});
    // Given out of date order on purpose. Sorted, they become income, expense, unpaid, zero, and
    // the running numbers 1 to 4 follow that order.
    f.setEntries({expense, unpaid, zero, income});

    const auto rows = entryRows(f.build().html);
    // Must be an ASSERT: it leaves the test on a wrong count, before the loop below indexes rows
    // that do not exist.
    ASSERT_EQ(rows.size(), 4);
    // Oldest first; entries of the same date keep their order.
    const QString right(QChar(0x21E5));
    const QString left(QChar(0x21E4));
    // Nine cells per row: running number, date, title over group, number over misc1, account
    // number over account, net, rate, gross, mark. Expenses print negative with the right arrow,
    // so 119 at 19 % gives -100.00 and -119.00.
    const QStringList cells[] = {
        {"<small><strong>1</strong></small>", "<small>1/5/15</small>", "Kabel &lt;5m&gt;<br><small></small>",
         "<br><small></small>", "<br><small></small>", "", "<small><small></small></small>", "1,500.00",
         "<small><small>" + left + "</small></small>"},
        {"<small><strong>2</strong></small>", "<small>1/20/15</small>",
         QString(28, u't') + kEllipsis + "<br><small>" + QString(31, u'g') + kEllipsis + "</small>",
         "R&lt;1&gt;<br><small>B&amp;7</small>", "4930<br><small>" + QString(32, u'a') + "</small>", "-100.00",
         "<small><small>19,00 %</small></small>", "-119.00", "<small><small>" + right + "</small></small>"},
        {"<small><strong>3</strong></small>", "<small>1/31/15</small>", "(Offener Posten)<br>Offen<br><small></small>",
         "<br><small></small>", "<br><small></small>", "10.00", "<small><small>7,00 %</small></small>", "10.70",
         "<small><small>!</small></small>"},
        {"<small><strong>4</strong></small>", "<small>1/31/15</small>", "Null<br><small></small>",
         "<br><small></small>", "<br><small></small>", "", "<small><small>19,00 %</small></small>", "",
         "<small><small>" + left + "</small></small>"},
    };
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(rows[i], cells[i]) << "row " << i + 1;

    // Nothing is cut when the user asks for whole texts.
    f.settings.set("prefsPrintUnshortened", Value::boolean(true));
    const auto whole = entryRows(f.build().html);
    ASSERT_EQ(whole.size(), 4);
    // Row 1 is the expense, second by date, and cell 2 holds its title and group.
    EXPECT_EQ(whole[1][2], QString(30, u't') + "<br><small>" + QString(33, u'g') + "</small>");
}

TEST(TabReport, ValuesAreEscapedAndTheLetterheadIsNot)
{
    ReportFixture f;
    f.settings.set("prefsCompany", Value::string(QStringLiteral("Meier & Söhne <KG>")));
    f.settings.set("prefsTaxID", Value::string(QStringLiteral("12<3")));
    f.settings.set("prefsExportPrintWithList", Value::boolean(true));
    f.theTab->setValue(QStringLiteral("title"), Value::string(QStringLiteral("Q1 <alt>")));
    // Markup in the letterhead must reach the page unchanged and come first, whereas the same
    // characters in company, tax number or title are escaped.
    f.letterhead = QStringLiteral("<h1>Briefkopf</h1>");
    const TabReportPage page = f.build();
    EXPECT_TRUE(page.html.startsWith(QStringLiteral("<h1>Briefkopf</h1><h2>Meier &amp; Söhne &lt;KG&gt;</h2>")));
    EXPECT_TRUE(page.html.contains(QStringLiteral("Tax number: 12&lt;3")));
    EXPECT_TRUE(page.html.contains(QStringLiteral("<h3><b>Tab, Q1 &lt;alt&gt; 2015</b></h3>")));
    EXPECT_TRUE(page.html.contains(QStringLiteral("<h4>Meier &amp; Söhne &lt;KG&gt; &middot; Overview &middot; Q1 &lt;alt&gt; 2015</h4>")));
    EXPECT_FALSE(page.html.contains(QStringLiteral("<KG>")));
    // The footer is plain text, so the same company and title appear in it unescaped.
    EXPECT_EQ(page.footer, QStringLiteral("Meier & Söhne <KG> · Tab, Q1 <alt> 2015 · Page "));

    // A value holding a placeholder prints as it stands.
    f.theTab->setValue(QStringLiteral("title"), Value::string(QStringLiteral("50%@ %i")));
    EXPECT_TRUE(f.build().html.contains(QStringLiteral("Tab, 50%@ %i 2015")));
}

TEST(TabReport, DeclarationPartFollowsTheTabsMark)
{
    ReportFixture f;
    EXPECT_TRUE(f.build().html.contains(QStringLiteral("<br><br>VAT declaration not created yet<br><br>")));
    EXPECT_FALSE(f.build().html.contains(QStringLiteral("Reimbursement")));

    // This mark on the tab, not the presence of amounts, decides between the notice and the table
    // with the creation date.
    f.theTab->setValue(QStringLiteral("taxBool"), Value::boolean(true));
    f.theTab->setValue(QStringLiteral("date"), dateValue(2015, 2, 10));
    f.theTab->setValue(QStringLiteral("payment"), Value::float32(1500.0f));
    f.theTab->setValue(QStringLiteral("additionalPayment"), Value::float32(999.99f));
    f.theTab->setValue(QStringLiteral("rePayment"), Value::float32(-1500.0f));
    f.theTab->setValue(QStringLiteral("balance"), Value::float32(0.0f));
    const QString html = f.build().html;
    EXPECT_TRUE(html.contains(QStringLiteral("VAT declaration created on: Feb 10, 2015<br><br><table")));
    EXPECT_TRUE(html.contains(QStringLiteral(">1,500.00 EUR</td><td style=\"text-align: right;\">999.99 EUR</td>"
                                             "<td style=\"text-align: right;\">-1500.00 EUR</td>"
                                             "<td style=\"text-align: right; height: 56px;font-weight: bold;\">0.00 EUR</td>")));
    EXPECT_TRUE(f.build(german()).html.contains(QStringLiteral("created on: 10.02.2015")));
}

TEST(TabReport, SumsOpenItemsAndTurnover)
{
    ReportFixture f;
    // Net amounts are 1000, -100, 50 and 20. Gross proceeds are 1190 + 50 + 20 = 1260, and 1260 -
    // 107 = 1153; net proceeds are 1000 + 50 + 20 = 1070, and 1070 - 100 = 970.
    f.setEntries({entry({.kind = 2, .taxTag = 1, .gross = 1190.0f, .rate = 19}),
                  entry({.kind = 1, .taxTag = 2, .gross = 107.0f, .rate = 7, .unpaid = true}),
                  entry({.kind = 2, .taxTag = 4, .gross = 50.0f, .rate = 0, .unpaid = true}),
                  entry({.kind = 2, .taxBool = false, .gross = 20.0f})});
    f.settings.set("showUnpaidOption", Value::boolean(true));
    const QString html = f.build().html;
    // with VAT: expenses, proceeds, balance; without VAT likewise.
    EXPECT_TRUE(html.contains(QStringLiteral(">with VAT:</td><td style=\"width: 112px; text-align: right;\">-107.00 EUR</td>"
                                             "<td style=\"width: 112px; text-align: right;\">1,260.00 EUR</td>"
                                             "<td style=\"width: 112px; text-align: right;\"><b>1,153.00 EUR</b>")));
    EXPECT_TRUE(html.contains(QStringLiteral(">without VAT:</td><td style=\"width: 112px; text-align: right;\">-100.00 EUR</td>"
                                             "<td style=\"width: 112px; text-align: right;\">1,070.00 EUR</td>"
                                             "<td style=\"width: 112px; text-align: right;\"><b>970.00 EUR</b>")));
    // Open items: -107 + 50 gross, -100 + 50 net.
    EXPECT_TRUE(html.contains(QStringLiteral("<b>Open items</b>")));
    EXPECT_TRUE(html.contains(QStringLiteral("with VAT:</td><td style=\"width: 112px; text-align: right;\"><b>-57.00 EUR</b>")));
    EXPECT_TRUE(html.contains(QStringLiteral("without VAT:</td><td style=\"width: 112px; text-align: right;\"><b>-50.00 EUR</b>")));
    // Turnover: exempt, three rates, outside scope; every row opens with <tr>.
    const qsizetype turnover = html.indexOf(QStringLiteral("Exempt turnover:"));
    // If the label were missing, the index would be -1 and the backward search below would start
    // from the end of the text and pick some other table.
    ASSERT_GT(turnover, 0);
    // Runs from the start of the turnover table to the end of the page. The entry list is switched
    // off here, so no later rows disturb the counts.
    const QString table = html.mid(html.lastIndexOf(QStringLiteral("<table"), turnover));
    EXPECT_EQ(table.count(QStringLiteral("<tr>")), 6);
    EXPECT_EQ(table.count(QStringLiteral("</tr>")), 6);
    EXPECT_TRUE(table.contains(QStringLiteral("Exempt turnover:</td><td style=\"width: 56px; text-align: right;\"><b>50.00 EUR</b>")));
    EXPECT_TRUE(table.contains(QStringLiteral("Taxable turnover (19,00 %):</td><td style=\"width: 56px; text-align: right;\"><b>1,000.00 EUR</b>")));
    // Zero although an entry at 7 % exists: that one is an expense, and turnover counts proceeds.
    // The 20.00 entry with taxBool false is likewise absent from the outside-scope row.
    EXPECT_TRUE(table.contains(QStringLiteral("Taxable turnover (7,00 %):</td><td style=\"width: 56px; text-align: right;\"><b>0.00 EUR</b>")));
    EXPECT_TRUE(table.contains(QStringLiteral("Outside scope:</td><td style=\"width: 56px; text-align: right;\"><b>0.00 EUR</b>")));

    // Without the option there is no open-items table; a rate that is not set prints empty.
    f.settings.set("showUnpaidOption", Value::boolean(false));
    f.settings.values.remove(QStringLiteral("prefs3Rate"));
    const QString plain = f.build().html;
    EXPECT_FALSE(plain.contains(QStringLiteral("Open items")));
    EXPECT_TRUE(plain.contains(QStringLiteral("Taxable turnover ():")));
    // German figures.
    EXPECT_TRUE(f.build(german()).html.contains(QStringLiteral("Taxable turnover (19.00 %):</td><td style=\"width: 56px; text-align: right;\"><b>1.000,00 EUR</b>")));
}

TEST(TabReport, EmptyTabWithoutCurrency)
{
    ReportFixture f;
    f.settings.set("prefsPrintCurrency", Value::boolean(false));
    const QString html = f.build().html;
    // The space before the currency stays when the currency is left out. Sums print zero as 0.00,
    // unlike the amount cells of an entry.
    EXPECT_EQ(html.count(QStringLiteral("<b>0.00 </b>")), 5 + 2); // turnover rows and the two sum balances
    EXPECT_TRUE(html.endsWith(QStringLiteral("</tbody></table>")));
    EXPECT_FALSE(html.contains(QStringLiteral("<h4>")));
    EXPECT_FALSE(html.contains(QStringLiteral("EUR")));

    f.settings.set("prefsExportPrintWithList", Value::boolean(true));
    const QString withList = f.build().html;
    EXPECT_TRUE(withList.contains(QStringLiteral("<h4>")));
    // The list does have a row, as the next check shows, but it does not open with the 16px cell
    // that entryRows() looks for.
    EXPECT_TRUE(entryRows(withList).isEmpty());
    EXPECT_TRUE(withList.endsWith(QStringLiteral("<td style=\"text-align: right; width: 8px; font-weight: bold;\"></td></tr>")));
}

TEST(TabReport, LineBreaksBeforeTheEntryList)
{
    struct Case { bool showUnpaid; bool declared; int breaks; };
    // The fewer parts are printed above, the more breaks fill the gap. From 22 with neither part,
    // the open-items table takes away 6 and a created declaration 5, so both together leave 22 -
    // 11 = 11.
    const Case cases[] = {{true, true, 11}, {true, false, 16}, {false, true, 17}, {false, false, 22}};
    for (const Case& c : cases) {
        // A new fixture for each case, so no setting or mark carries over from the one before.
        ReportFixture f;
        f.settings.set("prefsExportPrintWithList", Value::boolean(true));
        f.settings.set("showUnpaidOption", Value::boolean(c.showUnpaid));
        f.theTab->setValue(QStringLiteral("taxBool"), Value::boolean(c.declared));
        const QString html = f.build().html;
        const QString turnoverEnd = QStringLiteral("</tbody></table>");
        const qsizetype listHead = html.indexOf(QStringLiteral("<h4>"));
        // Searches backwards from the list heading for the nearest table end and steps past it, so
        // the text compared is exactly what lies between the two. Anything other than breaks there
        // fails the check.
        const qsizetype from = html.lastIndexOf(turnoverEnd, listHead) + turnoverEnd.size();
        EXPECT_EQ(html.mid(from, listHead - from), QStringLiteral("<br>").repeated(c.breaks))
            << c.showUnpaid << c.declared;
    }
}
