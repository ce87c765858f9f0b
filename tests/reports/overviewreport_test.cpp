/*
 * Builds the overview report as HTML from tabs held in memory and compares its cells with exact
 * strings. Row describes an entry, row() turns it into a record, and Report joins the tabs with
 * settings and builds the page. The helpers entryRows(), tabSums() and yearBalances() then pick
 * cells out of the page by the inline styles of their rows, so a changed style in the report makes
 * them find nothing. One test compares whole pages with stored references instead.
 */
#include "reports/overviewreport.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include "reportsfixture.h"

using namespace selvano;
using namespace reportsfixtures;

namespace {

const QString kLetterhead = QStringLiteral("<font face=\"Helvetica\"><b>Muster GmbH</b>");

// An entry with the texts and VAT of an entry row.
struct Row {
    // The tests fill these fields by position, as in {1, -59.5f, -50.0f, 9}, so their order must
    // stay. Kind 1 is an expense and 2 an income; the expenses here carry negative amounts.
    int kind = 2;
    float gross = 0.0f;
    float net = 0.0f;
    int day = 1; // in January 2015
    QString title = QStringLiteral("Entry");
    bool vat = true;
    bool unpaid = false;
    QString group = QStringLiteral("Office");
    QString account = QStringLiteral("Revenue");
};

RecordPtr row(const Row& r)
{
    // entry() takes the kind, both amounts and the unpaid mark; the rest is set below.
    RecordPtr e = entry({r.kind, r.gross, r.net, r.unpaid});
    // Noon keeps the entry on its day even if a conversion shifts the time by some hours.
    e->setValue(QStringLiteral("date"), Value::date(Date::fromDateTime(QDateTime(QDate(2015, 1, r.day), QTime(12, 0)))));
    e->setValue(QStringLiteral("title"), Value::string(r.title));
    e->setValue(QStringLiteral("group"), Value::string(r.group));
    e->setValue(QStringLiteral("account"), Value::string(r.account));
    // The account number, number and misc1 are the same for each row; expected cells such as
    // "R-1<br><small>B-7</small>" rely on them.
    e->setValue(QStringLiteral("accountNumber"), Value::string(QStringLiteral("8400")));
    e->setValue(QStringLiteral("number"), Value::string(QStringLiteral("R-1")));
    e->setValue(QStringLiteral("misc1"), Value::string(QStringLiteral("B-7")));
    e->setValue(QStringLiteral("taxBool"), Value::boolean(r.vat));
    e->setValue(QStringLiteral("taxPerecent"), Value::float32(r.vat ? 19.0f : 0.0f));
    return e;
}

RecordPtr titled(const QString& title, int day = 1)
{
    Row r;
    r.title = title;
    r.day = day;
    // 10.00 plus 19 % is 11.90.
    r.gross = 11.9f;
    r.net = 10.0f;
    return row(r);
}

// The settings and tabs are read afresh by each build(), so a test can change one of them and
// build again.
struct Report {
    Settings settings;
    RecordList tabs;

    // Without the currency the cells hold bare figures, which keeps the expected strings short.
    // PagesMatchTheReferences turns it on again.
    Report() { settings.set("prefsPrintCurrency", Value::boolean(false)); }

    QString build(const QLocale& locale = english()) const
    {
        // Year, letterhead and date are fixed, so the page does not depend on the day the tests
        // run.
        return buildOverviewReport({tabs, QStringLiteral("2015"), kLetterhead, QDate(2016, 3, 1), settings.reader(), locale})
            .html;
    }
};

QStringList cellsOf(const QString& rowHtml)
{
    // The lazy match stops at the first closing tag, so a cell keeps its inner markup, such as
    // <br> and <small>. A dot does not match a line break, so a cell written over two lines would
    // be missed.
    static const QRegularExpression cellRe(QStringLiteral("<td[^>]*>(.*?)</td>"));
    QStringList cells;
    for (auto c = cellRe.globalMatch(rowHtml); c.hasNext();)
        cells << c.next().captured(1);
    return cells;
}

// The entry rows, cell by cell as written.
QList<QStringList> entryRows(const QString& html)
{
    // The height of 16px at the start of the row is what tells an entry row from the others.
    static const QRegularExpression rowRe(QStringLiteral("<tr><td style=\"height: 16px;.*?</tr>"));
    QList<QStringList> rows;
    for (auto it = rowRe.globalMatch(html); it.hasNext();)
        rows << cellsOf(it.next().captured(0));
    return rows;
}

// The second rows of the tab sum tables: the four sums.
QList<QStringList> tabSums(const QString& html)
{
    // The height and width together mark the row of figures. Its cells are the expenses with and
    // without VAT, then the incomes with and without VAT.
    static const QRegularExpression rowRe(QStringLiteral("<tr><td style=\"height: 24px; width: 102px;.*?</tr>"));
    QList<QStringList> rows;
    for (auto it = rowRe.globalMatch(html); it.hasNext();)
        rows << cellsOf(it.next().captured(0));
    return rows;
}

// The year's balance with and without VAT.
QStringList yearBalances(const QString& html)
{
    // Finds the first row that ends in two right-aligned cells, the second one bold. Without a
    // match the result is an empty list, so a comparison fails cleanly instead of reading past the
    // end.
    static const QRegularExpression re(QStringLiteral(
        "<td style=\"text-align: right;\">([^<]*)</td><td style=\"text-align: right;\"><b>([^<]*)</b></td></tr>"));
    const auto m = re.match(html);
    return m.hasMatch() ? QStringList{m.captured(1), m.captured(2)} : QStringList();
}

QString smallSmall(const QString& s) { return QStringLiteral("<small><small>") + s + QStringLiteral("</small></small>"); }

// The separator line: 96 underscores, in a size at which they fit the page's column.
const QString kSeparator = QStringLiteral("<span style=\"font-size: 8px;\">") + QString(96, u'_') + QStringLiteral("</span>");

} // namespace

TEST(OverviewReport, PagesMatchTheReferences)
{
    struct Case {
        const char* file;
        QLocale locale;
        bool border;
        bool unpaid;
    };
    const Case cases[] = {
        {"overview_en.html", english(), false, false},
        {"overview_de_border_open.html", german(), true, true},
    };
    for (const Case& c : cases) {
        Report r;
        r.settings.set("prefsPrintCurrency", Value::boolean(true));
        r.settings.set("prefsPrintBorder", Value::boolean(c.border));
        r.settings.set("showUnpaidOption", Value::boolean(c.unpaid));
        // The three entries are dated the 9th, 3rd and 20th and are added in that order, and the
        // second tab is empty, so the references cover sorting and an empty tab too.
        Row expenseRow{1, -59.5f, -50.0f, 9, QStringLiteral("Druckerpapier"), true, true};
        Row incomeRow{2, 1190.0f, 1000.0f, 3, QStringLiteral("Honorar Januar")};
        Row freeRow{2, 80.0f, 80.0f, 20, QStringLiteral("Spende"), false};
        r.tabs = {tab(QStringLiteral("Januar"), {row(expenseRow), row(incomeRow), row(freeRow)}),
                  tab(QStringLiteral("Februar"), {})};
        const QString html = r.build(c.locale);
        EXPECT_EQ(html, referencePage(QString::fromLatin1(c.file), html)) << c.file;
    }
}

TEST(OverviewReport, RowsRunOnAcrossTabsEachTabOldestFirst)
{
    Report r;
    r.tabs = {tab(QStringLiteral("A"), {titled(QStringLiteral("a3"), 20), titled(QStringLiteral("a1"), 2),
                                        titled(QStringLiteral("a2"), 9)}),
              tab(QStringLiteral("B"), {titled(QStringLiteral("b2"), 5), titled(QStringLiteral("b1"), 4)})};
    // The days are given as 20, 2, 9 in A and 5, 4 in B. Tab B's entries of the 4th and 5th still
    // come after A's of the 20th, because sorting stays within a tab.
    const QList<QStringList> rows = entryRows(r.build());
    ASSERT_EQ(rows.size(), 5);
    const char* titles[] = {"a1", "a2", "a3", "b1", "b2"};
    for (int i = 0; i < 5; ++i) {
        // The number does not start again with a tab: b1 is entry 4.
        EXPECT_EQ(rows[i][0], QStringLiteral("<small><strong>%1</strong></small>").arg(i + 1));
        EXPECT_TRUE(rows[i][2].startsWith(QLatin1String(titles[i]) + QStringLiteral("<br>"))) << rows[i][2].toStdString();
    }
    EXPECT_EQ(rows[0][1], QStringLiteral("<small>1/2/15</small>"));
    EXPECT_EQ(rows[0][3], QStringLiteral("R-1<br><small>B-7</small>"));
    EXPECT_EQ(rows[0][4], QStringLiteral("8400<br><small>Revenue</small>"));
}

TEST(OverviewReport, AnEmptyTabGivesItsHeadingZeroSumsAndAHeaderOnlyTable)
{
    Report r;
    r.tabs = {tab(QStringLiteral("Leer"), {})};
    const QString html = r.build();
    EXPECT_TRUE(html.contains(QStringLiteral("<div style=\"text-align: left;\"><h4>Leer</h4></div><table")));
    // With the currency off, a sum still ends in a space, unlike the amounts in the entry rows.
    EXPECT_EQ(tabSums(html), (QList<QStringList>{{"0.00 ", "0.00 ", "0.00 ", "0.00 "}}));
    EXPECT_TRUE(entryRows(html).isEmpty());
    // The table's heading row, closed at once, then the tab's separator and the report's.
    EXPECT_TRUE(html.contains(QStringLiteral("width: 8px; font-weight: bold;\"></td></tr></tbody></table>") + kSeparator
                              + QStringLiteral("<br><br>") + kSeparator));
    EXPECT_EQ(yearBalances(html), (QStringList{"0.00 ", "0.00 "}));
}

TEST(OverviewReport, LongTextsAreCutWithoutSplittingACharacter)
{
    // The lengths sit on both sides of the limits. A title of 29 stays whole and one of 30 is cut
    // to 28 plus " …"; a group or account of 32 stays whole and one of 33 is cut to 31 plus " …".
    const QString t29(29, u'x'), t30(30, u'y'), c32(32, u'c'), c33(33, u'd');
    // A pair of UTF-16 units at the cut: the whole character goes.
    const QString smiley = QString(27, u'z') + QString::fromUtf8("\U0001F600") + QStringLiteral("tail");
    struct Case {
        QString title, group, account;
        bool unpaid;
        // The third cell holds title and group, the fifth the account's number and name. In smiley
        // the emoji takes units 28 and 29, so a cut after 28 would leave half of it; 27 letters
        // remain.
        QString cell3, cell5;
    };
    const QString ell = QStringLiteral(" …");
    const Case cases[] = {
        {t29, c32, c32, false, t29 + "<br><small>" + c32 + "</small>", "8400<br><small>" + c32 + "</small>"},
        {t30, c33, c33, false, t30.left(28) + ell + "<br><small>" + c33.left(31) + ell + "</small>",
         "8400<br><small>" + c33.left(31) + ell + "</small>"},
        {t30, c32, c32, true, "(Offener Posten)<br>" + t30.left(28) + ell + "<br><small>" + c32 + "</small>",
         "8400<br><small>" + c32 + "</small>"},
        {smiley, c32, c32, false, QString(27, u'z') + ell + "<br><small>" + c32 + "</small>",
         "8400<br><small>" + c32 + "</small>"},
    };
    for (const Case& c : cases) {
        Report r;
        Row e;
        e.title = c.title;
        e.group = c.group;
        e.account = c.account;
        // The "(Offener Posten)" line does not count towards the title's limit: the title of 30 is
        // still cut to 28. It appears in the entry's cell even though showUnpaidOption is not set
        // here.
        e.unpaid = c.unpaid;
        r.tabs = {tab(QStringLiteral("A"), {row(e)})};
        const QList<QStringList> rows = entryRows(r.build());
        ASSERT_EQ(rows.size(), 1);
        EXPECT_EQ(rows[0][2], c.cell3) << c.title.toStdString();
        EXPECT_EQ(rows[0][4], c.cell5) << c.title.toStdString();

        // Printed unshortened on request.
        r.settings.set("prefsPrintUnshortened", Value::boolean(true));
        // The same entry is built again; only the setting has changed.
        const QStringList whole = entryRows(r.build())[0];
        EXPECT_EQ(whole[2], (c.unpaid ? QStringLiteral("(Offener Posten)<br>") : QString()) + c.title + "<br><small>"
                                + c.group + "</small>");
        EXPECT_EQ(whole[4], "8400<br><small>" + c.account + "</small>");
    }
}

TEST(OverviewReport, MarkersVatCellsAndAmounts)
{
    struct Case {
        Row entry;
        const char* net;
        const char* rate;
        const char* gross;
        QString marker;
    };
    // Expenses get the arrow to the right, incomes the one to the left, and so does the entry of
    // kind 0. An unpaid entry gets "!" in place of its arrow.
    const QString right(QChar(0x21E5)), left(QChar(0x21E4));
    const Case cases[] = {
        {{1, -119.0f, -100.0f, 1, "e", true, true}, "-100.00", "19,00 %", "-119.00", "!"},
        {{1, -119.0f, -100.0f}, "-100.00", "19,00 %", "-119.00", right},
        {{2, 1000.0f, 840.34f}, "840.34", "19,00 %", "1,000.00", left},
        {{0, 999.99f, 999.99f}, "999.99", "19,00 %", "999.99", left},
        {{1, -1000.0f, -1000.0f}, "-1,000.00", "19,00 %", "-1,000.00", right},
        {{2, 0.0f, 0.0f}, "0.00", "19,00 %", "0.00", left},
        // Without VAT net and rate stay empty, whatever the net amount holds.
        {{2, 50.0f, 42.0f, 1, "free", false}, "", "", "50.00", left},
    };
    for (const Case& c : cases) {
        Report r;
        r.tabs = {tab(QStringLiteral("A"), {row(c.entry)})};
        const QList<QStringList> rows = entryRows(r.build());
        ASSERT_EQ(rows.size(), 1);
        // mid(5) skips running number, date, title, number and account. The rate keeps its decimal
        // comma in the English report, while the amounts follow the locale.
        EXPECT_EQ(rows[0].mid(5), (QStringList{c.net, smallSmall(c.rate), c.gross, smallSmall(c.marker)}))
            << c.entry.gross;
    }
}

TEST(OverviewReport, TabSumsIncomesGroupFromOneThousandUpExpensesByMagnitude)
{
    Report r;
    r.tabs = {tab(QStringLiteral("A"), {row({2, -1500.0f, -1500.0f}), row({1, -1500.0f, -1500.0f})}),
              tab(QStringLiteral("B"), {row({2, 1000.0f, 999.99f}), row({1, -999.99f, -0.5f})})};
    const QString html = r.build();
    // As an income, -1500 is below 1000 and prints without a group sign; as an expense its
    // magnitude counts, so it prints as -1,500.00. In tab B, 1000 is just enough for the group
    // sign and 999.99 is not.
    EXPECT_EQ(tabSums(html), (QList<QStringList>{{"-1,500.00 ", "-1,500.00 ", "-1500.00 ", "-1500.00 "},
                                                 {"-999.99 ", "-0.50 ", "1,000.00 ", "999.99 "}}));
    // With VAT: -1500 - 1500 + 1000 - 999.99 = -2,999.99. Without: -1500 - 1500 + 999.99 - 0.50 =
    // -2,000.51. Both are negative and still grouped, so the balances go by magnitude as well.
    EXPECT_EQ(yearBalances(html), (QStringList{"-2,999.99 ", "-2,000.51 "}));
}

// A tab's sum table prints the sum of its entries to the cent; only the
// year's balances are single-precision sums (131,072.01 is 131,072.015625 in
// single precision, 232,020.60 is 232,020.59375).
TEST(OverviewReport, TabSumsPrintTheTabsSumAndTheYearAddsItInSinglePrecision)
{
    // Between 131,072 and 262,144 single-precision numbers lie 1/64 = 0.015625 apart. Adding 0.01
    // to 131,072 therefore lands on the next step and prints as .02, and 232,020.60 falls back to
    // 38/64 = .59375 and prints as .59.
    struct Case {
        const char* name;
        int kind;
        float first, second; // two entries of one tab, gross and net alike
        const char* sum;     // both sums of the tab's kind
        const char* balance; // both balances
    };
    const Case cases[] = {
        {"expenses 131,072.00 and 0.01", 1, -131072.0f, -0.01f, "-131,072.01", "-131,072.02"},
        {"a freelancer's expenses", 1, -232000.0f, -20.6f, "-232,020.60", "-232,020.59"},
        {"incomes 131,072.00 and 0.01", 2, 131072.0f, 0.01f, "131,072.01", "131,072.02"},
        // The pattern is still chosen on the single-precision figure, which is 1000.
        {"incomes 999.99 and 0.01", 2, 999.99f, 0.01f, "1,000.00", "1,000.00"},
    };
    for (const Case& c : cases) {
        Report r;
        r.tabs = {tab(QStringLiteral("A"), {row({c.kind, c.first, c.first}), row({c.kind, c.second, c.second, 2})})};
        const QString html = r.build();
        const QString sum = QString::fromLatin1(c.sum) + u' ';
        // Both entries are of one kind, so the two sums of the other kind stay zero.
        const QStringList expected = c.kind == 1 ? QStringList{sum, sum, "0.00 ", "0.00 "}
                                                 : QStringList{"0.00 ", "0.00 ", sum, sum};
        // In the last case the more exact sum is about 999.99999, below 1000. If the pattern were
        // chosen on that figure, the result would print as 1000.00 without its group sign.
        EXPECT_EQ(tabSums(html), QList<QStringList>{expected}) << c.name;
        const QString balance = QString::fromLatin1(c.balance) + u' ';
        EXPECT_EQ(yearBalances(html), (QStringList{balance, balance})) << c.name;
    }
    // German figures: the same cent.
    Report r;
    r.tabs = {tab(QStringLiteral("A"), {row({1, -131072.0f, -131072.0f}), row({1, -0.01f, -0.01f, 2})})};
    EXPECT_EQ(tabSums(r.build(german())), (QList<QStringList>{{"-131.072,01 ", "-131.072,01 ", "0,00 ", "0,00 "}}));
}

TEST(OverviewReport, YearSumsAreSinglePrecisionAndOpenItemsFollowTheSetting)
{
    Report r;
    // 16,777,216 + 1 is 16,777,216 in single precision.
    r.tabs = {tab(QStringLiteral("A"), {row({2, 16777216.0f, 16777216.0f})}),
              tab(QStringLiteral("B"), {row({2, 1.0f, 1.0f})})};
    // From 16,777,216 (2 to the power of 24) on, single-precision numbers are 2 apart, so the
    // added 1 is lost. The entries lie in different tabs, so the loss happens in the year's sum
    // and not in a tab's.
    EXPECT_EQ(yearBalances(r.build()), (QStringList{"16,777,216.00 ", "16,777,216.00 "}));

    r.tabs = {tab(QStringLiteral("A"), {row({2, 1.0f, 1.0f, 1, "open", true, true})}),
              tab(QStringLiteral("B"), {row({1, -3.5f, -3.0f, 2, "open too", true, true}), row({2, 7.0f, 7.0f})})};
    QString html = r.build();
    // Unpaid entries alone do not bring up the section; the setting has to be on.
    EXPECT_FALSE(html.contains(QStringLiteral("Open Items")));

    r.settings.set("showUnpaidOption", Value::boolean(true));
    html = r.build();
    EXPECT_TRUE(html.contains(QStringLiteral("<b>Open Items</b>")));
    // Open items are added over both tabs: 1.00 - 3.50 = -2.50 with VAT and 1.00 - 3.00 = -2.00
    // without. The paid 7.00 stays out.
    EXPECT_TRUE(html.contains(QStringLiteral(">incl. VAT:</td><td style=\"width: 112px; text-align: right;\">-2.50 </td>")));
    EXPECT_TRUE(html.contains(QStringLiteral("<b>excl. VAT:</b></td><td style=\"width: 112px; text-align: right;\"><b>-2.00 </b>")));
}

TEST(OverviewReport, TextsPrintAsTyped)
{
    Report r;
    r.settings.set("prefsCompany", Value::string(QStringLiteral("Müller & Söhne")));
    Row e;
    e.title = QStringLiteral("Kabel <5m>");
    e.group = QStringLiteral("<b>Büro</b>");
    e.account = QStringLiteral("A&B");
    // Tab name, company, title, group and account reach the page by different routes, so each gets
    // a character that HTML would read as markup.
    r.tabs = {tab(QStringLiteral("R&D <1>"), {row(e)})};
    const QString html = r.build();
    EXPECT_TRUE(html.contains(QStringLiteral("<h4>R&amp;D &lt;1&gt;</h4>")));
    EXPECT_TRUE(html.contains(QStringLiteral("<h2>Müller &amp; Söhne</h2>")));
    const QStringList cells = entryRows(html)[0];
    // The typed <b> is escaped while the report's own <br> and <small> stay markup, so the texts
    // have to be escaped before the cell is put together, not after.
    EXPECT_EQ(cells[2], QStringLiteral("Kabel &lt;5m&gt;<br><small>&lt;b&gt;Büro&lt;/b&gt;</small>"));
    EXPECT_EQ(cells[4], QStringLiteral("8400<br><small>A&amp;B</small>"));
}
