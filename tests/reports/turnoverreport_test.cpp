/*
 * Renders tabs of incomes and expenses with buildTurnoverReport and checks the resulting HTML and
 * footer text. A test adjusts the settings, tabs or year text of its Report and then calls build,
 * which takes them as they are at that moment. Whole pages are compared with stored references;
 * for single figures tabRows and balances pick the cells out of the markup by their inline style.
 * The numeric tests pin down when thousands are grouped and where sums are rounded to single
 * precision.
 */
#include "reports/turnoverreport.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include "reportsfixture.h"

using namespace selvano;
using namespace reportsfixtures;

namespace {

// Holds tags and entities on purpose for the escaping test, which expects it at the start of the
// page unchanged.
const QString kLetterhead = QStringLiteral("<font face=\"Helvetica\"><b>Muster GmbH</b> &middot; Hauptstra&szlig;e 1");

struct Report {
    Settings settings;
    RecordList tabs = exampleTabs();
    QString yearText = QStringLiteral("2015");

    // Returns the whole ReportPage, because the footer is delivered apart from the HTML and
    // follows other escaping rules.
    ReportPage build(const QLocale& locale = english()) const
    {
        return buildTurnoverReport({tabs, yearText, kLetterhead, QDate(2016, 3, 1), settings.reader(), locale});
    }
};

// The cells of the tab rows, markup removed: title and the four amounts.
QList<QStringList> tabRows(const QString& html)
{
    static const QRegularExpression rowRe(QStringLiteral("<tr><td style=\"text-align: right;\">.*?</tr>"));
    static const QRegularExpression cellRe(QStringLiteral("<td[^>]*>(.*?)</td>"));
    QList<QStringList> rows;
    for (auto it = rowRe.globalMatch(html); it.hasNext();) {
        const QString row = it.next().captured(0);
        // The balance row starts with the same cell style as the tab rows and differs by its bold
        // text. A title that contains "<b>" cannot be mistaken for it, since titles arrive
        // escaped.
        if (row.contains(QStringLiteral("<b>")))
            continue; // the balance row
        QStringList cells;
        for (auto c = cellRe.globalMatch(row); c.hasNext();)
            cells << c.next().captured(1);
        rows << cells;
    }
    return rows;
}

// The gross and net balance.
QStringList balances(const QString& html)
{
    // Looks for a plain cell directly followed by a bold one that ends the row: gross, then net.
    // The cells of the open items carry a width in their style and so do not match. Without a
    // match the list is empty, and the comparison fails cleanly.
    static const QRegularExpression re(QStringLiteral(
        "<td style=\"text-align: right;\">([^<]*)</td><td style=\"text-align: right;\"><b>([^<]*)</b></td></tr>"));
    const auto m = re.match(html);
    return m.hasMatch() ? QStringList{m.captured(1), m.captured(2)} : QStringList();
}

} // namespace

TEST(TurnoverReport, PagesMatchTheReferences)
{
    struct Case {
        const char* file;
        QLocale locale;
        bool border;
        bool unpaid;
    };
    const Case cases[] = {
        {"turnover_en.html", english(), false, false},
        {"turnover_de_border_open.html", german(), true, true},
    };
    for (const Case& c : cases) {
        Report r;
        r.settings.set("prefsPrintBorder", Value::boolean(c.border));
        r.settings.set("showUnpaidOption", Value::boolean(c.unpaid));
        // The third argument marks an entry as open. The tab is added in both cases, so the first
        // reference also covers open entries while their option is off.
        r.tabs.append(tab(QStringLiteral("März"), {income(119.0f, 100.0f, true), expense(-23.8f, -20.0f, true)}));
        const QString html = r.build(c.locale).html;
        EXPECT_EQ(html, referencePage(QString::fromLatin1(c.file), html)) << c.file;
    }
}

TEST(TurnoverReport, RowsAndBalancesOfTheExampleYear)
{
    Report r;
    const QString html = r.build().html;
    const QList<QStringList> rows = tabRows(html);
    ASSERT_EQ(rows.size(), 2);
    // After the title come expenses gross and net, then incomes gross and net.
    EXPECT_EQ(rows[0], (QStringList{"Januar", "-59.50 EUR", "-50.00 EUR", "1,190.00 EUR", "1,000.00 EUR"}));
    EXPECT_EQ(rows[1], (QStringList{"Februar", "-1,190.00 EUR", "-1,000.00 EUR", "0.00 EUR", "0.00 EUR"}));
    // Gross is 1,190 - 59.50 - 1,190 = -59.50 and net is 1,000 - 50 - 1,000 = -50.
    EXPECT_EQ(balances(html), (QStringList{"-59.50 EUR", "-50.00 EUR"}));
    // The text stops after "Page " so that the page number can follow it.
    EXPECT_EQ(r.build().footer, QStringLiteral("Muster GmbH · Turnover, 2015 · Page "));

    // Without the currency every amount is followed by a single space.
    r.settings.set("prefsPrintCurrency", Value::boolean(false));
    EXPECT_EQ(tabRows(r.build().html)[1], (QStringList{"Februar", "-1,190.00 ", "-1,000.00 ", "0.00 ", "0.00 "}));
}

TEST(TurnoverReport, IncomesGroupFromOneThousandUpAndExpensesByMagnitude)
{
    struct Case {
        float amount;
        const char* asIncome;
        const char* asExpense;
    };
    // Negative incomes and positive expenses are included to tell the two rules apart. An income
    // is grouped only if it is at least 1000, so -1000 prints as -1000.00; an expense is grouped
    // by its size without the sign, giving -1,000.00. Both limits include 1000 itself, and 999.99
    // stays below them.
    const Case cases[] = {
        {1000.0f, "1,000.00", "1,000.00"},     {999.99f, "999.99", "999.99"},
        {-999.99f, "-999.99", "-999.99"},     {-1000.0f, "-1000.00", "-1,000.00"},
        {-1234.5f, "-1234.50", "-1,234.50"},  {-1500.0f, "-1500.00", "-1,500.00"},
        {0.0f, "0.00", "0.00"},
    };
    for (const Case& c : cases) {
        Report r;
        r.settings.set("prefsPrintCurrency", Value::boolean(false));
        r.tabs = {tab(QStringLiteral("A"), {income(c.amount, c.amount)}), tab(QStringLiteral("B"), {expense(c.amount, c.amount)})};
        const QList<QStringList> rows = tabRows(r.build().html);
        ASSERT_EQ(rows.size(), 2);
        // Column 3 is the income gross of tab A, column 1 the expense gross of tab B.
        EXPECT_EQ(rows[0][3], QString::fromLatin1(c.asIncome) + u' ') << c.amount;
        EXPECT_EQ(rows[1][1], QString::fromLatin1(c.asExpense) + u' ') << c.amount;
    }
}

TEST(TurnoverReport, YearTotalsAreSinglePrecisionSums)
{
    // 16,777,216 + 1 is 16,777,216 in single precision; a double sum would print 16,777,217.00.
    Report r;
    r.settings.set("prefsPrintCurrency", Value::boolean(false));
    // Neighbouring floats are 2 apart from 16,777,216 on, so the 1 from the second tab is lost in
    // rounding.
    r.tabs = {tab(QStringLiteral("A"), {income(16777216.0f, 16777216.0f)}), tab(QStringLiteral("B"), {income(1.0f, 1.0f)})};
    EXPECT_EQ(balances(r.build().html), (QStringList{"16,777,216.00 ", "16,777,216.00 "}));

    // A year of expenses only: negative balances, grouped from -1000 down.
    r.tabs = {tab(QStringLiteral("A"), {expense(-600.0f, -500.0f)}), tab(QStringLiteral("B"), {expense(-600.0f, -500.0f)})};
    // Net adds up to exactly -1000 and is still grouped, so balances follow the magnitude rule of
    // the expenses with the limit included.
    EXPECT_EQ(balances(r.build().html), (QStringList{"-1,200.00 ", "-1,000.00 "}));
}

// A tab's cells print the sum of its entries to the cent; only the year's
// totals and balances are single-precision sums (131,072.01 is 131,072.015625
// in single precision, 232,020.60 is 232,020.59375).
TEST(TurnoverReport, TabCellsPrintTheTabsSumAndTheYearAddsItInSinglePrecision)
{
    struct Case {
        const char* name;
        float first, second;     // two entries of one tab, gross and net alike
        bool asIncome;
        const char* cell;        // every cell of the tab's kind
        const char* balance;     // gross and net balance
    };
    // Near 131,072 floats are 1/64 apart, so adding 0.01 lands on the next step, .015625, and the
    // balance prints .02 while the cell keeps .01. In the last case the two floats add up to just
    // under 1000, but the single-precision sum rounds to 1000 and therefore selects the grouped
    // pattern.
    const Case cases[] = {
        {"expenses 131,072.00 and 0.01", -131072.0f, -0.01f, false, "-131,072.01", "-131,072.02"},
        {"a freelancer's expenses", -232000.0f, -20.6f, false, "-232,020.60", "-232,020.59"},
        {"incomes 131,072.00 and 0.01", 131072.0f, 0.01f, true, "131,072.01", "131,072.02"},
        // The pattern is still chosen on the single-precision figure, which is 1000.
        {"incomes 999.99 and 0.01", 999.99f, 0.01f, true, "1,000.00", "1,000.00"},
    };
    for (const Case& c : cases) {
        Report r;
        r.settings.set("prefsPrintCurrency", Value::boolean(false));
        // Default arguments are not carried along by a function pointer, so the calls below have
        // to pass the open flag themselves.
        const auto make = c.asIncome ? income : expense;
        r.tabs = {tab(QStringLiteral("A"), {make(c.first, c.first, false), make(c.second, c.second, false)})};
        const QString html = r.build().html;
        const QList<QStringList> rows = tabRows(html);
        ASSERT_EQ(rows.size(), 1) << c.name;
        const QString cell = QString::fromLatin1(c.cell) + u' ';
        // The cells of the other kind stay at zero, which also shows that the entries were not
        // booked on both sides.
        const QStringList expected = c.asIncome ? QStringList{"A", "0.00 ", "0.00 ", cell, cell}
                                                : QStringList{"A", cell, cell, "0.00 ", "0.00 "};
        EXPECT_EQ(rows[0], expected) << c.name;
        const QString balance = QString::fromLatin1(c.balance) + u' ';
        EXPECT_EQ(balances(html), (QStringList{balance, balance})) << c.name;
    }
}

TEST(TurnoverReport, BorderAndOpenItemsFollowTheSettings)
{
    Report r;
    // The open items come to 1,190 - 2,380 = -1,190 gross and 1,000 - 2,000 = -1,000 net, the
    // amounts looked for below.
    r.tabs.append(tab(QStringLiteral("März"), {income(1190.0f, 1000.0f, true), expense(-2380.0f, -2000.0f, true)}));
    static const QRegularExpression tableRe(QStringLiteral("<table [^>]*border=\"(\\d)\""));
    // Collects the border digit of the tables in page order. The pattern is static, so the lambda
    // can use it without a capture.
    auto borders = [](const QString& html) {
        QStringList b;
        for (auto it = tableRe.globalMatch(html); it.hasNext();)
            b << it.next().captured(1);
        return b;
    };

    QString html = r.build().html;
    EXPECT_EQ(borders(html), (QStringList{"0", "0"}));
    EXPECT_FALSE(html.contains(QStringLiteral("Open Items")));

    r.settings.set("prefsPrintBorder", Value::boolean(true));
    r.settings.set("showUnpaidOption", Value::boolean(true));
    html = r.build().html;
    // The third table is the one for the open items; the border setting applies to it as well.
    EXPECT_EQ(borders(html), (QStringList{"1", "1", "1"}));
    // Open incomes count positive, open expenses negative; the locale's grouping.
    EXPECT_TRUE(html.contains(QStringLiteral("incl. VAT:</td><td style=\"width: 112px; text-align: right;\">-1,190.00 EUR")))
        << html.toStdString();
    EXPECT_TRUE(html.contains(QStringLiteral("<b>excl. VAT:</b></td><td style=\"width: 112px; text-align: right;\"><b>-1,000.00 EUR")));
    EXPECT_TRUE(r.build(german()).html.contains(QStringLiteral("-1.190,00 EUR")));
}

TEST(TurnoverReport, ValuesAreEscapedAndTheLetterheadIsNot)
{
    Report r;
    r.settings.set("prefsCompany", Value::string(QStringLiteral("Müller & Söhne")));
    r.settings.set("prefsCurrency", Value::string(QStringLiteral("<EUR>")));
    r.settings.set("locTurnovers", Value::string(QStringLiteral("Umsatz <Jahr>")));
    // A tab without entries still gets a row of zeros, which supplies the "0.00" next to the
    // escaped currency below.
    r.tabs = {tab(QStringLiteral("Q1 <vorläufig>"), {})};
    r.yearText = QStringLiteral("2015 & 2016");
    const ReportPage page = r.build();
    EXPECT_TRUE(page.html.startsWith(kLetterhead + QStringLiteral("<h2>Müller &amp; Söhne</h2>")));
    EXPECT_TRUE(page.html.contains(QStringLiteral(">Q1 &lt;vorläufig&gt;</td>")));
    EXPECT_TRUE(page.html.contains(QStringLiteral("<h3><b>Umsatz &lt;Jahr&gt;, 2015 &amp; 2016</b></h3>")));
    EXPECT_TRUE(page.html.contains(QStringLiteral("0.00 &lt;EUR&gt;")));
    EXPECT_FALSE(page.html.contains(QStringLiteral("<EUR>")));
    // The footer is drawn as text.
    EXPECT_EQ(page.footer, QStringLiteral("Müller & Söhne · Umsatz <Jahr>, 2015 & 2016 · Page "));
}

TEST(TurnoverReport, HeadNamesCompanyTaxNumberDateAndYear)
{
    Report r;
    const QString html = r.build().html;
    EXPECT_TRUE(html.contains(QStringLiteral("<h3><small>Tax Number: 123/456/78901</small></h3><small>Date: Mar 1, 2016</small>")));
    EXPECT_TRUE(html.contains(QStringLiteral("<h3><b>Turnover, 2015</b></h3>")));
    // The locale changes the date format but not the label, which stays "Date:".
    EXPECT_TRUE(r.build(german()).html.contains(QStringLiteral("<small>Date: 01.03.2016</small>")));
}
