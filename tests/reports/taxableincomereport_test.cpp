/*
 * Checks the taxable income report by building its HTML from small hand-made years and reading the
 * page back with regular expressions. The direct tests fill a Report with tabs, settings and a
 * chart, call build(), and pass the HTML to sections() and yearTotals(), which turn it into
 * account sections, row cells and sums that can be compared as plain strings. Those helpers rely
 * on the exact markup, such as the row height and the separator line, so a change of layout can
 * break them even when the figures are right. The last test takes the same example year through
 * the annual-report window, where the chart comes from the client's records and the page is read
 * from disk.
 */
#include "reports/taxableincomereport.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include "reportsfixture.h"

using namespace selvano;
using namespace reportsfixtures;

namespace {

// The expected footers carry only the name from this letterhead, so the markup around it also
// tests that tags are stripped there.
const QString kLetterhead = QStringLiteral("<font face=\"Helvetica\"><b>Muster GmbH</b>");

// On an account record "number" is the account number that entries refer to through
// "accountNumber"; on an entry the same key holds something else, see withTexts further down.
RecordPtr account(const QString& number, const QString& title)
{
    auto a = Record::create(RecordType::Account);
    a->setValue(QStringLiteral("number"), Value::string(number));
    a->setValue(QStringLiteral("title"), Value::string(title));
    return a;
}

// The chart of the examples: 4930, 8400 and 1000.
RecordList exampleChart()
{
    return {account(QStringLiteral("4930"), QStringLiteral("Bürobedarf")),
            account(QStringLiteral("8400"), QStringLiteral("Erlöse 19 % USt")),
            account(QStringLiteral("1000"), QStringLiteral("Kasse"))};
}

// An entry booked to an account number on a day of 2015, with 19 % VAT.
RecordPtr booked(RecordPtr e, const QString& number, int month, int day, const QString& title = QString())
{
    // Changes the record it is given and hands it back, so a call can wrap income() or expense()
    // inside a list. An empty number is stored as an empty string, which puts the entry into the
    // section headed "— —".
    e->setValue(QStringLiteral("accountNumber"), Value::string(number));
    // Noon leaves twelve hours on either side before the calendar day would change, so the day
    // does not hang on a small shift of the clock.
    e->setValue(QStringLiteral("date"), Value::date(Date::fromDateTime(QDateTime(QDate(2015, month, day), QTime(12, 0)))));
    e->setValue(QStringLiteral("title"), Value::string(title));
    e->setValue(QStringLiteral("taxBool"), Value::boolean(true));
    e->setValue(QStringLiteral("taxPerecent"), Value::float32(19.0f));
    return e;
}

// Holds everything one report is built from. Tests change settings, tabs or chart between calls,
// and each build() assembles a new input, so the next page shows the change.
struct Report {
    Settings settings;
    RecordList tabs;
    RecordList chart = exampleChart();

    // With the currency off, amounts print bare, as in "-178.50". Tests that want it turn it on
    // again.
    Report() { settings.set("prefsPrintCurrency", Value::boolean(false)); }

    ReportPage build(const QLocale& locale = english()) const
    {
        // Year and report date are fixed, so the page does not depend on the day the tests run.
        AnnualReportInput in{tabs, QStringLiteral("2015"), kLetterhead, QDate(2016, 3, 1), settings.reader(), locale};
        in.accounts = chart;
        return buildTaxableIncomeReport(in);
    }
};

// The year of the examples: two tabs, entries on 4930, 8400, on 9999 (not in
// the chart) and without an account number.
RecordList exampleYear()
{
    return {tab(QStringLiteral("Januar"),
                {booked(expense(-59.5f, -50.0f), QStringLiteral("4930"), 1, 10, QStringLiteral("Papier")),
                 booked(income(1190.0f, 1000.0f), QStringLiteral("8400"), 1, 5, QStringLiteral("Rechnung 1")),
                 booked(expense(-23.8f, -20.0f), QStringLiteral("9999"), 1, 20, QStringLiteral("Fremdkonto"))}),
            tab(QStringLiteral("Februar"),
                {booked(expense(-119.0f, -100.0f), QStringLiteral("4930"), 2, 3, QStringLiteral("Toner")),
                 booked(expense(-11.9f, -10.0f), QString(), 2, 8, QStringLiteral("Ohne Konto"))})};
}

// One account's part of the page as text. If the totals table does not give exactly two amounts,
// gross and net stay empty and the comparison with an expected amount fails.
struct Section {
    QString number;
    QString title;
    QList<QStringList> rows; // the cells of each row, markup removed
    QString gross;           // the account totals
    QString net;
};

// Line breaks become "|" before the tags go, because otherwise the two lines of a cell would run
// together: "Papier<br>Büro" gives "Papier|Büro". Entities are not decoded, so "&lt;" stays
// visible as such.
QString plain(QString html)
{
    static const QRegularExpression tagRe(QStringLiteral("<[^>]*>"));
    html.replace(QStringLiteral("<br>"), QStringLiteral("|"));
    return html.remove(tagRe);
}

QList<Section> sections(const QString& html)
{
    // Captures number, title, the table of entries and the totals table that follows it. The lazy
    // groups end at the nearest closing markup, which keeps one match from running into the next
    // account.
    static const QRegularExpression sectionRe(
        QStringLiteral("<h4><b>(.*?)<br><small>(.*?)</small></b></h4>(.*?)</tbody></table><br><table(.*?)</table>"));
    // Entry rows are told from other rows by the height of their first cell.
    static const QRegularExpression rowRe(QStringLiteral("<tr><td style=\"height: 16px;.*?</tr>"));
    static const QRegularExpression cellRe(QStringLiteral("<td[^>]*>(.*?)</td>"));
    // Matches amount cells only: the character class excludes ":" and "<", so a label that ends in
    // a colon does not count as a total.
    static const QRegularExpression totalRe(QStringLiteral("<td[^>]*>(?:<small>)?([^<:]*)(?:</small>)?</td>"));
    QList<Section> result;
    for (auto it = sectionRe.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        Section s{m.captured(1), m.captured(2), {}, {}, {}};
        for (auto r = rowRe.globalMatch(m.captured(3)); r.hasNext();) {
            QStringList cells;
            for (auto c = cellRe.globalMatch(r.next().captured(0)); c.hasNext();)
                cells << plain(c.next().captured(1));
            s.rows << cells;
        }
        QStringList totals;
        for (auto c = totalRe.globalMatch(m.captured(4)); c.hasNext();)
            totals << c.next().captured(1).trimmed();
        // Order matters here: the first amount is gross, the second net.
        if (totals.size() == 2) {
            s.gross = totals[0];
            s.net = totals[1];
        }
        result << s;
    }
    return result;
}

// The year totals (gross, net): the last two amounts after the last separator line.
QStringList yearTotals(const QString& html)
{
    // The dot does not match a line break without an extra option, so this works only while the
    // markup from the separator to the second amount stays on one line. No match gives an empty
    // list, which differs from any expected pair.
    static const QRegularExpression re(QStringLiteral(
        "_{96}</span><br><br><br><table[^>]*font-size: 11px;.*?<small>([^<]*)</small></td></tr>.*?font-weight: bold;\">([^<]*)</td></tr>"));
    const auto m = re.match(html);
    return m.hasMatch() ? QStringList{m.captured(1).trimmed(), m.captured(2).trimmed()} : QStringList();
}

// Folds the headings into one list, so a single comparison checks which sections exist, their
// order and their titles.
QStringList numbersAndTitles(const QList<Section>& s)
{
    QStringList out;
    for (const Section& x : s)
        out << x.number + u' ' + x.title;
    return out;
}

} // namespace

TEST(TaxableIncomeReport, EveryEntryIsListedUnderItsAccountAndCountedOnce)
{
    Report r;
    r.tabs = exampleYear();
    const QString html = r.build().html;
    const QList<Section> s = sections(html);
    // Chart order; 1000 has no entries; then the numbers the chart lacks, the empty one last.
    ASSERT_EQ(numbersAndTitles(s), (QStringList{"4930 Bürobedarf", "8400 Erlöse 19 % USt", "9999 —", "— —"}));
    // The assertion above has fixed the number of sections at four, so the indexes below are in
    // range. For 4930 the two tabs add up: -59.50 - 119.00 = -178.50 gross and -50.00 - 100.00 =
    // -150.00 net.
    EXPECT_EQ(s[0].rows.size(), 2);
    EXPECT_EQ(s[0].gross, QStringLiteral("-178.50"));
    EXPECT_EQ(s[0].net, QStringLiteral("-150.00"));
    EXPECT_EQ(s[1].gross, QStringLiteral("1,190.00"));
    EXPECT_EQ(s[1].net, QStringLiteral("1,000.00"));
    EXPECT_EQ(s[2].gross, QStringLiteral("-23.80"));
    EXPECT_EQ(s[3].gross, QStringLiteral("-11.90"));
    EXPECT_EQ(s[3].net, QStringLiteral("-10.00"));
    // 1,190.00 - 178.50 - 23.80 - 11.90 = 975.80, and 1,000.00 - 150.00 - 20.00 - 10.00 = 820.00.
    // The entries outside the chart are part of both sums.
    EXPECT_EQ(yearTotals(html), (QStringList{"975.80", "820.00"}));

    // A chart that holds 4930 twice gives one section, so nothing counts twice.
    r.chart.insert(1, account(QStringLiteral("4930"), QStringLiteral("Bürobedarf (alt)")));
    const QString twice = r.build().html;
    EXPECT_EQ(numbersAndTitles(sections(twice)), (QStringList{"4930 Bürobedarf", "8400 Erlöse 19 % USt", "9999 —", "— —"}));
    // Had 4930 been added for each of its two chart lines, this would read 797.30 and 670.00.
    EXPECT_EQ(yearTotals(twice), (QStringList{"975.80", "820.00"}));

    // Entries whose number the chart lacks are headed by the account title they carry.
    r.tabs[0]->records(QStringLiteral("items"))[2]->setValue(QStringLiteral("account"), Value::string(QStringLiteral("Sonstiges")));
    // The records are shared with the report's tabs, so changing the third January entry is
    // enough. The doubled chart line opens no section of its own, which is why 9999 is still at
    // index 2.
    EXPECT_EQ(sections(r.build().html)[2].title, QStringLiteral("Sonstiges"));
}

TEST(TaxableIncomeReport, SectionsNumberTheirRowsFromOneInDateOrderAcrossTabs)
{
    Report r;
    // Tabs out of date order, entries inside a tab out of date order.
    r.tabs = {tab(QStringLiteral("März"),
                  {booked(expense(-3.0f, -3.0f), QStringLiteral("4930"), 3, 9, QStringLiteral("c")),
                   booked(income(5.0f, 5.0f), QStringLiteral("8400"), 3, 1, QStringLiteral("x"))}),
              tab(QStringLiteral("Januar"),
                  {booked(expense(-2.0f, -2.0f), QStringLiteral("4930"), 1, 31, QStringLiteral("b")),
                   booked(expense(-1.0f, -1.0f), QStringLiteral("4930"), 1, 2, QStringLiteral("a")),
                   booked(expense(-4.0f, -4.0f), QStringLiteral("4930"), 3, 9, QStringLiteral("d"))})};
    const QList<Section> s = sections(r.build().html);
    ASSERT_EQ(s.size(), 2);
    // Each row is reduced to its number and title, the part of the third cell before "|", as in
    // "1:a". That checks numbering and order in one comparison.
    QStringList order;
    for (const QStringList& row : s[0].rows)
        order << row[0] + u':' + row[2].section(u'|', 0, 0);
    // One date in two tabs: the tab the list arranges first comes first.
    EXPECT_EQ(order, (QStringList{"1:a", "2:b", "3:c", "4:d"}));
    // The 8400 entry is the second one stored in its tab, yet it gets number 1: the count starts
    // again in each section.
    EXPECT_EQ(s[1].rows.size(), 1);
    EXPECT_EQ(s[1].rows[0][0], QStringLiteral("1"));
    EXPECT_EQ(s[0].rows[0][1], QStringLiteral("1/2/15"));
}

TEST(TaxableIncomeReport, RowCellsCutsMarkersAndAmounts)
{
    // One entry and the cells its row must show. The entry is made by a function, so it is created
    // when its case runs, and unshortened can be left out where the default applies.
    struct Case {
        const char* what;
        std::function<RecordPtr()> make;
        QStringList cells; // no., date, description|category, number|receipt, net, rate, amount, marker
        bool unshortened = false;
    };
    // Fills the texts of the third and fourth cell: group prints under the title, and number and
    // misc1 share the cell after it. This "number" has no say in the section, which follows
    // "accountNumber".
    auto withTexts = [](RecordPtr e, const char* group, const char* number, const char* misc1) {
        e->setValue(QStringLiteral("group"), Value::string(QString::fromUtf8(group)));
        e->setValue(QStringLiteral("number"), Value::string(QString::fromUtf8(number)));
        e->setValue(QStringLiteral("misc1"), Value::string(QString::fromUtf8(misc1)));
        return e;
    };
    // The lengths sit on either side of the limits: a title of 29 characters and a category of 32
    // print whole, one character more is cut.
    const QString t29 = QStringLiteral("A").repeated(29);
    const QString t30 = QStringLiteral("B").repeated(30);
    const QString c32 = QStringLiteral("C").repeated(32);
    const QString c33 = QStringLiteral("D").repeated(33);
    // A cut title keeps 28 characters plus a space and the ellipsis, 30 in all; a cut category
    // keeps 31 and ends up with 33. The result is thus as long as the shortest text that gets cut.
    const QString cut30 = QStringLiteral("B").repeated(28) + QStringLiteral(" …");
    const QString cut33 = QStringLiteral("D").repeated(31) + QStringLiteral(" …");
    const QString rate19 = formatRate(19.0, english()); // the rate pattern as every report prints it
    // The marker in the last cell is "⇥" for the paid expense, "⇤" for incomes and "!" for the
    // unpaid entry, whatever its direction. The "(Offener Posten)" line does not use up the
    // title's length, since the title below it is still cut at its own limit.
    const Case cases[] = {
        {"whole texts", [&] { return withTexts(booked(expense(-59.5f, -50.0f), "4930", 1, 2, t29), qPrintable(c32), "R-1", "B-7"); },
         {"1", "1/2/15", t29 + u'|' + c32, "R-1|B-7", "-50.00", rate19, "-59.50", "⇥"}},
        {"cut texts", [&] { return withTexts(booked(income(999.99f, 840.33f), "4930", 1, 2, t30), qPrintable(c33), "", ""); },
         {"1", "1/2/15", cut30 + u'|' + cut33, "|", "840.33", rate19, "999.99", "⇤"}},
        {"unshortened", [&] { return withTexts(booked(income(1.0f, 1.0f), "4930", 1, 2, t30), qPrintable(c33), "", ""); },
         {"1", "1/2/15", t30 + u'|' + c33, "|", "1.00", rate19, "1.00", "⇤"}, true},
        {"unpaid: prefix after the cut, marker !", [&] { return booked(expense(-1000.0f, -840.34f, true), "4930", 1, 2, t30); },
         {"1", "1/2/15", "(Offener Posten)|" + cut30 + u'|', "|", "-840.34", rate19, "-1,000.00", "!"}},
        {"kind 0 like an income, grouping from 1000", [&] {
             // Overwrites the kind that income() left, so that the marker and the amounts are
             // checked for the value 0.
             RecordPtr e = booked(income(1000.0f, 1000.0f), "4930", 1, 2, QStringLiteral("x"));
             e->setValue(QStringLiteral("kind"), Value::int32(0));
             return e;
         },
         {"1", "1/2/15", "x|", "|", "1,000.00", rate19, "1,000.00", "⇤"}},
        {"no VAT: net and rate empty, zero is 0.00", [&] {
             // Only the net and rate cells go blank; the amount still prints, and a zero prints as
             // "0.00" and not as an empty cell.
             RecordPtr e = booked(income(0.0f, 0.0f), "4930", 1, 2, QStringLiteral("x"));
             e->setValue(QStringLiteral("taxBool"), Value::boolean(false));
             return e;
         },
         {"1", "1/2/15", "x|", "|", "", "", "0.00", "⇤"}},
        {"markup in texts prints as typed", [&] { return withTexts(booked(income(1.0f, 1.0f), "4930", 1, 2, QStringLiteral("<b>&")), "a<b", "1<2", "x&y"); },
         {"1", "1/2/15", "&lt;b&gt;&amp;|a&lt;b", "1&lt;2|x&amp;y", "1.00", rate19, "1.00", "⇤"}},
    };
    // A new Report for each case keeps the unshortened setting of one case out of the next.
    for (const Case& c : cases) {
        Report r;
        r.settings.set("prefsPrintUnshortened", Value::boolean(c.unshortened));
        r.tabs = {tab(QStringLiteral("Januar"), {c.make()})};
        const QList<Section> s = sections(r.build().html);
        // A failed assertion ends the whole test, so the cases after it are not run; the text from
        // c.what tells which one it was.
        ASSERT_EQ(s.size(), 1) << c.what;
        ASSERT_EQ(s[0].rows.size(), 1) << c.what;
        // Comparing the whole list also catches a cell too many or too few.
        EXPECT_EQ(s[0].rows[0], c.cells) << c.what;
    }
}

TEST(TaxableIncomeReport, TotalsAreSinglePrecisionAndNetCountsWithoutVat)
{
    // 3,600 entries of 19.99 on one account: 71,962.22 in single precision (71,964.00 in double).
    Report r;
    RecordList entries;
    // Days run from 1 to 28 so that the date exists in each month, February included: i = 27 gives
    // 28 April. All amounts are equal, so the order of adding does not influence the sum.
    for (int i = 0; i < 3600; ++i)
        entries.append(booked(income(19.99f, 19.99f), QStringLiteral("8400"), 1 + i % 12, 1 + i % 28));
    r.tabs = {tab(QStringLiteral("Jahr"), entries)};
    const QString html = r.build().html;
    // Summing in double would move this figure by 1.78, so the type of the running sum is part of
    // the expected result.
    EXPECT_EQ(sections(html)[0].gross, QStringLiteral("71,962.22"));
    EXPECT_EQ(yearTotals(html), (QStringList{"71,962.22", "71,962.22"}));

    // An entry without VAT still counts its net amount; zero totals print 0.00.
    RecordPtr noVat = booked(expense(-10.0f, -10.0f), QStringLiteral("4930"), 1, 1);
    noVat->setValue(QStringLiteral("taxBool"), Value::boolean(false));
    r.tabs = {tab(QStringLiteral("A"), {noVat, booked(income(10.0f, 8.4f), QStringLiteral("4930"), 1, 2)})};
    const QList<Section> s = sections(r.build().html);
    // Gross is -10.00 + 10.00 = 0.00 and net is -10.00 + 8.40 = -1.60. If the entry without VAT
    // were left out of the net sum because its net cell is blank, net would be 8.40.
    EXPECT_EQ(s[0].gross, QStringLiteral("0.00"));
    EXPECT_EQ(s[0].net, QStringLiteral("-1.60"));

    // A year without entries: the head, no section, year totals of 0.00.
    r.tabs = {tab(QStringLiteral("A"), {})};
    const QString empty = r.build().html;
    EXPECT_TRUE(sections(empty).isEmpty());
    EXPECT_EQ(yearTotals(empty), (QStringList{"0.00", "0.00"}));
}

TEST(TaxableIncomeReport, OpenItemsOnlyWithTheOptionAndOverEveryEntry)
{
    Report r;
    // The second entry is on an account the chart lacks, so the sums below show that open items
    // are not limited to chart accounts.
    r.tabs = {tab(QStringLiteral("A"), {booked(expense(-119.0f, -100.0f, true), QStringLiteral("4930"), 1, 1),
                                        booked(income(2380.0f, 2000.0f, true), QStringLiteral("7777"), 1, 2)})};
    QString html = r.build().html;
    EXPECT_FALSE(html.contains(QStringLiteral("Open Items")));
    // Without the option nothing follows the last table, so a leftover open-items block of any
    // wording would be noticed.
    EXPECT_TRUE(html.endsWith(QStringLiteral("</table>")));

    r.settings.set("showUnpaidOption", Value::boolean(true));
    html = r.build().html;
    // 2,380.00 - 119.00 = 2,261.00 with VAT, and 2,000.00 - 100.00 = 1,900.00 without: unpaid
    // expenses lower the open amount.
    EXPECT_TRUE(html.contains(QStringLiteral("<small>Open Items<small> (incl. VAT)</small>:</small></td><td style=\"width: 156px; width: 52px; text-align: left;\"><small>2,261.00 </small>")))
        << html.toStdString();
    EXPECT_TRUE(html.contains(QStringLiteral(">Open Items<small> (excl. VAT)</small>:</td><td style=\"text-align: left; width: 52px; font-weight: bold;\">1,900.00 </td>")));
    // The same data with the other locale changes the separators: 2,261.00 becomes 2.261,00.
    EXPECT_TRUE(r.build(german()).html.contains(QStringLiteral("2.261,00 ")));
}

TEST(TaxableIncomeReport, PagesMatchTheReferences)
{
    struct Case {
        const char* file;
        QLocale locale;
        bool border;
        bool unpaid;
    };
    const Case cases[] = {
        {"taxableincome_en.html", english(), false, false},
        {"taxableincome_de_border_open.html", german(), true, true},
    };
    for (const Case& c : cases) {
        Report r;
        r.settings.set("prefsPrintCurrency", Value::boolean(true));
        r.settings.set("prefsPrintBorder", Value::boolean(c.border));
        r.settings.set("showUnpaidOption", Value::boolean(c.unpaid));
        r.tabs = exampleYear();
        // The unpaid entry is added in both cases, so the page without the option shows how such
        // an entry looks when no open-items sum is printed.
        r.tabs.append(tab(QStringLiteral("März"), {booked(income(119.0f, 100.0f, true), QStringLiteral("8400"), 3, 1,
                                                          QStringLiteral("Offene Rechnung"))}));
        const ReportPage page = r.build(c.locale);
        EXPECT_EQ(page.html, referencePage(QString::fromLatin1(c.file), page.html)) << c.file;
        // The expected footer is the same for both locales; its wording does not follow the
        // locale.
        EXPECT_EQ(page.footer, QStringLiteral("Muster GmbH · Taxable Income, 2015 · Page "));
    }
}

// ---- Through the annual-report window -------------------------------------------------------

namespace {

// Puts the example chart into the client's own records, where the direct tests hand it to the
// report as input.
class TaxableIncomeWindowTest : public JournalTest {
protected:
    TaxableIncomeWindowTest()
    {
        client->mutableRecords(QStringLiteral("accounts")) = exampleChart();
        refreshLists();
        addTabs(exampleYear());
    }
};

} // namespace

// Follows one preview from the window to the shown PDF. The stray scratch entry would add 1.00 to
// the year if the report picked it up, so the totals guard against that as well.
TEST_F(TaxableIncomeWindowTest, PreviewUsesTheClientsChartAndLeavesTheScratchListEmpty)
{
    // Something the search left in the scratch list, hidden by its filter.
    ctl.tempItemsController->addObject(booked(income(1.0f, 1.0f), QStringLiteral("4930"), 5, 5));
    ctl.tempItemsController->setFilterPredicate([](const Record&) { return false; });

    openAndChoose(4);
    controller->output().previewJournal();
    // The HTML is on disk as soon as previewJournal() returns; the PDF is shown only after the
    // clock has moved on.
    const QString html = QString::fromUtf8(testsupport::readFile(htmlPath()));
    EXPECT_EQ(numbersAndTitles(sections(html)), (QStringList{"4930 Bürobedarf", "8400 Erlöse 19 % USt", "9999 —", "— —"}));
    // This test does not switch the currency off, so the same sums as in the direct test carry
    // "EUR".
    EXPECT_EQ(yearTotals(html), (QStringList{"975.80 EUR", "820.00 EUR"}));
    EXPECT_EQ(settings.stringValue(QStringLiteral("printFooter")), QStringLiteral("Muster GmbH · Taxable Income, 2015 · Page "));

    scheduler.advance(2.0);
    EXPECT_EQ(preview.title, QStringLiteral("Preview - Taxable Income"));
    EXPECT_EQ(preview.shown, QStringList{pdfPath()});
    // Looks at the unfiltered content, because the filter hides the stray entry from the arranged
    // objects and their count alone could be 0 with the entry still there.
    EXPECT_TRUE(ctl.tempItemsController->content()->isEmpty());
    EXPECT_EQ(ctl.tempItemsController->arrangedCount(), 0);
    EXPECT_EQ(alerts.count(), 0);
}
