// The custom report's page, its preview and printout, and its workbook.
#include "reports/customreportpage.h"
#include "reports/reportswindowcontroller.h"

#include "platform/fileio.h"
#include "platform/localization.h"
#include "platform/pdfkit.h"
#include "platform/settingkeys.h"
#include "platform/testing/scriptedpanels.h"
#include "reports/customreportoutputs.h"
#include "reports/reportswindow.h"
#include "vat/previewwindow.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDateTime>
#include <QPdfDocument>
#include <QPointer>
#include <QPushButton>
#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include "reportsfixture.h"
#include "support/pdftext.h"
#include "support/pythonxlsx.h"
#include "support/testsupport.h"

using namespace selvano;
using namespace reportsfixtures;

namespace {

// Builds a date in local time. The default hour of noon puts an entry in the middle of its day,
// while the tests pass 0 and 23 for the two ends of a period. An entry on the first or last day of
// a period therefore lies between them.
Date at(int y, int m, int d, int h = 12)
{
    return Date::fromDateTime(QDateTime(QDate(y, m, d), QTime(h, 0)));
}

// Changes the record it is given and returns the same pointer, so calls can be nested, as in
// withVat(dated(income(...))).
RecordPtr dated(RecordPtr e, Date date, const QString& title)
{
    e->setValue(QStringLiteral("date"), Value::date(date));
    e->setValue(QStringLiteral("title"), Value::string(title));
    return e;
}

// Sets the switch and the rate together. The tests below expect an entry with both to show net
// amount and rate in its VAT cell, and an entry without them to show a cell with nothing but its
// line break.
RecordPtr withVat(RecordPtr e, float rate)
{
    e->setValue(QStringLiteral("taxBool"), Value::boolean(true));
    e->setValue(QStringLiteral("taxPerecent"), Value::float32(rate));
    return e;
}

// The cells of the entry table's rows, tags removed, one list per row.
QList<QStringList> entryRows(const QString& html)
{
    // The search starts at the first <h5>, which stands between the sums and the entry table, so
    // rows of the tables above it are not picked up. A page without that heading gives an empty
    // list.
    QList<QStringList> rows;
    const qsizetype start = html.indexOf(QStringLiteral("<h5>"));
    if (start < 0)
        return rows;
    // The lazy groups stop at the nearest closing tag, so neighbouring rows and cells are not
    // joined. A dot does not match a newline here, which means a row must stand on one line of the
    // HTML to be found.
    static const QRegularExpression row(QStringLiteral("<tr>(.*?)</tr>"));
    static const QRegularExpression cell(QStringLiteral("<td[^>]*>(.*?)</td>"));
    static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
    for (auto r = row.globalMatch(html, start); r.hasNext();) {
        QStringList cells;
        for (auto c = cell.globalMatch(r.next().captured(1)); c.hasNext();) {
            QString text = c.next().captured(1);
            // The line breaks have to be turned into bars before the tags go, or the two lines of
            // a cell would run together: "840.33<br>19,00 %" becomes "840.33|19,00 %". Entities
            // are not decoded, so the header's first cell still reads "No.|&nbsp;".
            text.replace(QStringLiteral("<br>"), QStringLiteral("|"));
            cells << text.remove(tag);
        }
        rows << cells;
    }
    return rows;
}

// Tests the page maker by itself, with no window, controller or PDF: a test stores its settings,
// builds an input and looks at the HTML that comes back. The test framework makes a new fixture
// for each test, so settings do not carry over from one to the next.
class CustomReportPageTest : public ::testing::Test {
protected:
    // Gives a complete input for the year 2015 in the English locale; a test changes single fields
    // afterwards if it needs to. Tests store their settings before they call this.
    CustomReportPageInput input(const RecordList& entries)
    {
        CustomReportPageInput in;
        in.entries = entries;
        // The bare ampersand and the tags are there on purpose: they show whether the letterhead
        // passes into the page unescaped.
        in.letterhead = QStringLiteral("<font face=\"Helvetica\"><b>Letter & head</b>");
        in.reportTitle = QStringLiteral("Report");
        in.reportDate = at(2016, 3, 4);
        in.beginDate = at(2015, 1, 1, 0);
        in.endDate = at(2015, 12, 31, 23);
        in.setting = settings.reader();
        in.locale = english();
        return in;
    }
    Settings settings;
};

TEST_F(CustomReportPageTest, EmptyReportHasZeroSumsAndTheBlocksTheSettingsAskFor)
{
    struct Case {
        bool currency, unpaid, items;
    };
    // Currency and open items are switched together in these four cases, and the entry table is
    // tried with and without that pair.
    for (const Case c : {Case{true, true, true}, Case{false, false, true}, Case{true, true, false},
                         Case{false, false, false}}) {
        SCOPED_TRACE(testing::Message() << c.currency << c.unpaid << c.items);
        settings.set("prefsPrintCurrency", Value::boolean(c.currency));
        settings.set("showUnpaidOption", Value::boolean(c.unpaid));
        settings.set("prefsPrintCustomReportsWithItems", Value::boolean(c.items));
        const QString html = customReportPage(input({})).html;

        EXPECT_TRUE(html.contains(QStringLiteral("<small>Entries: 0</small>")));
        // Without the currency the space after the amount stays, so the text to look for is ">0.00
        // <" and not ">0.00<".
        const QString zero = c.currency ? QStringLiteral(">0.00 EUR<") : QStringLiteral(">0.00 <");
        EXPECT_EQ(html.count(zero), c.unpaid ? 8 : 6); // four sums, two balances, two open-item sums
        // Of the zero amounts, only those set in bold directly before the number are counted here:
        // one normally, and a second one when the open items are shown.
        EXPECT_EQ(html.count(QStringLiteral("<b>0.00 ") + (c.currency ? QStringLiteral("EUR") : QString())),
                  c.unpaid ? 2 : 1);
        EXPECT_EQ(html.contains(QStringLiteral("<b>Open Items</b>")), c.unpaid);
        if (c.items) {
            // With the open items shown, fewer line breaks stand between the sums and the entry
            // table. The text runs from </table> to <h5>, so one break too many or too few already
            // fails the check.
            const QString breaks = c.unpaid ? QStringLiteral("</table><br><br><br><br><br><br><br><br><br><br><br><h5>")
                                            : QStringLiteral("</table><br><br><br><br><br><br><br><br><br><br><br><br><br>"
                                                             "<br><br><br><h5>");
            EXPECT_TRUE(html.contains(breaks));
            const auto rows = entryRows(html);
            ASSERT_EQ(rows.size(), 1); // the header row alone
            EXPECT_EQ(rows[0].first(), QStringLiteral("No.|&nbsp;"));
            EXPECT_TRUE(html.endsWith(QStringLiteral("</tr></tbody></table>")));
        } else {
            // Without the entry table the page must end right after the sums: no heading, and none
            // of the line breaks that otherwise lead to the table.
            EXPECT_FALSE(html.contains(QStringLiteral("<h5>")));
            EXPECT_TRUE(html.endsWith(QStringLiteral("</tr></tbody></table>")));
            EXPECT_FALSE(html.endsWith(QStringLiteral("<br>")));
        }
    }
}

TEST_F(CustomReportPageTest, EntriesNewestFirstWithAmountsMarkersAndEmptyVatCells)
{
    // The five entries are handed over in the order January 3, 5, 4, 2, 1, so the table's order 5,
    // 4, 3, 2, 1 can only come from sorting by date.
    settings.set("prefsPrintCustomReportsWithItems", Value::boolean(true));
    // An amount of zero with VAT must still print "0.00" and its rate; only an entry without VAT
    // gets the empty cell.
    RecordPtr zero = withVat(dated(income(0.0f, 0.0f), at(2015, 1, 3), QStringLiteral("Zero")), 19.0f);
    // 999.99 and the 1000 of the next entry lie on either side of the first thousands separator,
    // which shows as "999.99" and "1,000.00".
    RecordPtr small = withVat(dated(income(999.99f, 840.33f), at(2015, 1, 5), QStringLiteral("Small")), 19.0f);
    RecordPtr big = dated(income(1000.0f, 1000.0f), at(2015, 1, 4), QStringLiteral("Big"));
    // The third argument makes this an open item, which brings the extra title line and the "!"
    // marker. Its amounts do not follow from the 7 percent, so the row shows that the stored
    // numbers are printed and nothing is worked out from the rate.
    RecordPtr open = withVat(dated(expense(-1000.0f, -1190.0f, true), at(2015, 1, 2), QStringLiteral("Open")), 7.0f);
    open->setValue(QStringLiteral("number"), Value::string(QStringLiteral("R-1")));
    open->setValue(QStringLiteral("misc1"), Value::string(QStringLiteral("B7")));
    open->setValue(QStringLiteral("accountNumber"), Value::string(QStringLiteral("4930")));
    open->setValue(QStringLiteral("account"), Value::string(QStringLiteral("Bürobedarf")));
    open->setValue(QStringLiteral("group"), Value::string(QStringLiteral("Büro")));
    // A paid expense, for the marker that differs from both the income's and the open item's.
    RecordPtr paidExpense = dated(expense(-5.0f, -5.0f), at(2015, 1, 1), QStringLiteral("Paid"));

    const QString html = customReportPage(input({zero, small, big, open, paidExpense})).html;
    const auto rows = entryRows(html);
    // Six rows are the header and the five entries. The check stops the test if rows are missing,
    // because the loop below reads up to index 5.
    ASSERT_EQ(rows.size(), 6);
    // Each row holds running number, date, title, the entry's number with misc1, group, account
    // number with account, net amount with VAT rate, gross amount and marker. Cells of two lines
    // show a bare "|" when both are empty. The rate is expected with a comma even though the
    // amounts follow the English locale.
    const QList<QStringList> expected = {
        {QStringLiteral("1"), QStringLiteral("1/5/15"), QStringLiteral("Small"), QStringLiteral("|"), QString(),
         QStringLiteral("|"), QStringLiteral("840.33|19,00 %"), QStringLiteral("999.99"), QStringLiteral("⇤")},
        {QStringLiteral("2"), QStringLiteral("1/4/15"), QStringLiteral("Big"), QStringLiteral("|"), QString(),
         QStringLiteral("|"), QStringLiteral("|"), QStringLiteral("1,000.00"), QStringLiteral("⇤")},
        {QStringLiteral("3"), QStringLiteral("1/3/15"), QStringLiteral("Zero"), QStringLiteral("|"), QString(),
         QStringLiteral("|"), QStringLiteral("0.00|19,00 %"), QStringLiteral("0.00"), QStringLiteral("⇤")},
        {QStringLiteral("4"), QStringLiteral("1/2/15"), QStringLiteral("(Offener Posten)|Open"),
         QStringLiteral("R-1|B7"), QStringLiteral("Büro"), QStringLiteral("4930|Bürobedarf"),
         QStringLiteral("-1,190.00|7,00 %"), QStringLiteral("-1,000.00"), QStringLiteral("!")},
        {QStringLiteral("5"), QStringLiteral("1/1/15"), QStringLiteral("Paid"), QStringLiteral("|"), QString(),
         QStringLiteral("|"), QStringLiteral("|"), QStringLiteral("-5.00"), QStringLiteral("⇥")},
    };
    // Row 0 is the header, so entry i is compared with row i + 1.
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_EQ(rows[i + 1], expected[i]) << i;
    // The sums are added in the list's order, not the table's.
    EXPECT_TRUE(html.contains(QStringLiteral("<small>Entries: 5</small>")));
    // -1000 for the open item and -5 for the paid one: open items count in the expenses too.
    EXPECT_TRUE(html.contains(QStringLiteral(">-1,005.00 EUR<"))); // gross expenses
    // 0 + 999.99 + 1000, the first amounts given to income().
    EXPECT_TRUE(html.contains(QStringLiteral(">1,999.99 EUR<")));  // gross proceeds
}

TEST_F(CustomReportPageTest, ValuesAreEscapedTheLetterheadAndTheFooterAreNot)
{
    // The entry table has to be on, or the title with the tags would not be in the page at all.
    settings.set("prefsPrintCustomReportsWithItems", Value::boolean(true));
    settings.set("prefsCompany", Value::string(QStringLiteral("A & B")));
    settings.set("prefsTaxID", Value::string(QStringLiteral("<1>")));
    // The label in front of the count comes from a setting, so it must be escaped like any other
    // value.
    settings.set("locEntries", Value::string(QStringLiteral("E<n>tries")));
    CustomReportPageInput in = input({dated(income(1.0f, 1.0f), at(2015, 6, 1), QStringLiteral("<b>bold</b> & co"))});
    in.reportTitle = QStringLiteral("Q1/Q2 <draft>");
    const ReportPage page = customReportPage(in);

    // Both rules meet in one line: the letterhead's "&" stays as it is, while the company's "&"
    // right behind it becomes "&amp;".
    EXPECT_TRUE(page.html.startsWith(QStringLiteral("<font face=\"Helvetica\"><b>Letter & head</b><h2>A &amp; B</h2>")));
    EXPECT_TRUE(page.html.contains(QStringLiteral("&lt;1&gt;")));
    EXPECT_TRUE(page.html.contains(QStringLiteral("E&lt;n&gt;tries: 1")));
    EXPECT_TRUE(page.html.contains(QStringLiteral("<h4><b>Q1/Q2 &lt;draft&gt;<br>")));
    EXPECT_TRUE(page.html.contains(QStringLiteral("&lt;b&gt;bold&lt;/b&gt; &amp; co")));
    // The escaped text alone would not rule out a second, raw copy of the title elsewhere in the
    // page, so that is checked as well.
    EXPECT_FALSE(page.html.contains(QStringLiteral("<b>bold</b>")));
    // The footer is plain text and not HTML, so escaping it would print "&amp;" on the paper. It
    // ends in "Page " and a space because the page number is added when the PDF is made.
    EXPECT_EQ(page.footer, QStringLiteral("A & B · Q1/Q2 <draft> · Jan 1, 2015 - Dec 31, 2015 · Page "));
}

TEST(CustomReportPeriod, MediumDatesInTheLocale)
{
    // The hours 0 and 23 leave no trace in the text: the end is still December 31.
    EXPECT_EQ(customReportPeriod(at(2015, 1, 1, 0), at(2015, 12, 31, 23), english()),
              QStringLiteral("Jan 1, 2015 - Dec 31, 2015"));
    EXPECT_EQ(customReportPeriod(at(2015, 1, 1, 0), at(2015, 12, 31, 23), german()),
              QStringLiteral("01.01.2015 - 31.12.2015"));
    // With no begin date the text before the dash is empty, but the dash and its spaces stay.
    EXPECT_EQ(customReportPeriod(std::nullopt, at(2015, 12, 31, 23), english()), QStringLiteral(" - Dec 31, 2015"));
}

// ---- The controller's outputs ------------------------------------------------------------

// A print panel that notes the job's orientation and the busy display while it runs.
struct NotingPrintPanel : PrintPanel {
    QString outputPath;
    // Runs while the panel counts as open, so a test can look at the window's state at that
    // moment.
    std::function<void()> onRun;
    // Empty until the panel has run. A comparison with Portrait therefore also fails when the
    // panel was never shown.
    std::optional<QPageLayout::Orientation> orientation;
    int runs = 0;
    bool run(QPrinter& printer) override
    {
        ++runs;
        // Read before the output is changed below, so this is the orientation the job arrived
        // with.
        orientation = printer.pageLayout().orientation();
        if (onRun)
            onRun();
        // Sends the job to a PDF file, so no real printer is needed and the tests can read back
        // what was printed.
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(outputPath);
        // Answers as if the user had pressed Print.
        return true;
    }
};

// Tests preview, print and export through the reports window's controller, with fakes for the
// preview, the print panel and the save panel. A test calls openAndFilter() first, then one
// output, and moves the scheduler on by hand to reach the later steps.
class CustomReportOutputTest : public JournalTest {
protected:
    // Every workbook here is written as in a German session whose C library prints "0,7":
    // the files must still hold their numbers with a point.
    testsupport::GermanCNumbers germanNumbers;
    CustomReportOutputTest()
    {
        // The controller again, now with the save panel.
        services.panels = &panels;
        // The save panel has to be in the services before this line, since the controller is built
        // from them here.
        controller = std::make_unique<JournalController>(services, ctl);
        controller->output().chain().setPreview(&preview, [this] { ++preview.cleared; });
        controller->output().awakeFromNib();
        settings.setString(QStringLiteral("prefsCompany"), QStringLiteral("Muster"));
        settings.setBool(QStringLiteral("prefsPrintCustomReportsWithItems"), true);
        settings.setBool(QStringLiteral("showUnpaidOption"), true);
        settings.setBool(QStringLiteral("prefsAlwaysShowReportsHelp"), false);
        // The entries are stored with March before January, so an output sorted by date cannot
        // simply copy the stored order.
        year->mutableRecords(QStringLiteral("thelists")) = {
            tab(QStringLiteral("Q1 2015"), {dated(income(119.0f, 100.0f), at(2015, 3, 1), QStringLiteral("March")),
                                            dated(expense(-11.9f, -10.0f), at(2015, 1, 10), QStringLiteral("January"))})};
        // A second year with one entry. Filtering over 2015 alone gives two entries, over both
        // years three.
        y2014 = Record::create(RecordType::Year);
        y2014->setValue(QStringLiteral("dateValue"), Value::string(QStringLiteral("2014")));
        y2014->mutableRecords(QStringLiteral("thelists")) = {
            tab(QStringLiteral("Q4 2014"), {dated(income(1190.0f, 1000.0f), at(2014, 12, 20), QStringLiteral("December"))})};
        // The newer year comes first in the list, while the workbook test expects the entry of
        // 2014 at the top.
        client->mutableRecords(QStringLiteral("theYears")) = {year, y2014};
        refreshLists();
        // Opening the reports calls this maker, which puts the fakes in place before any output
        // runs. No real window is made here.
        controller->customReports().setReportsWindowMaker([this](ReportsWindowController& c) {
            c.output().setPreview(&preview);
            c.output().setPrintPanel(&notingPanel);
            c.output().setLetterhead([] { return QStringLiteral("<font face=\"Helvetica\"><b>Letterhead</b>"); });
        });
        notingPanel.outputPath = QDir(testsupport::home()).filePath(QStringLiteral("printed-report.pdf"));
    }
    // Removes the printed file, so the next test cannot read the printout of this one.
    ~CustomReportOutputTest() override { QFile::remove(notingPanel.outputPath); }

    // Use it after openAndFilter(), which opens the reports; the result is the controller that
    // belongs to that opening.
    ReportsWindowController& reports() { return *controller->customReports().reportsController(); }

    // Opens the window and runs the filter over the period, the chart page made.
    void openAndFilter(Date begin, Date end)
    {
        controller->customReports().openReports();
        reports().filterFields().setBeginDate(begin);
        reports().filterFields().setEndDate(end);
        reports().setFilter();
        scheduler.advance(ReportsWindowController::kDelay);
        ASSERT_FALSE(reports().windowState().busy());
    }

    QString support(const char* name) const { return QDir(paths.supportFolder()).filePath(QString::fromLatin1(name)); }

    // Puts old files of the tab page in the support folder, so a test can see that a custom
    // report's output removes them.
    void writeTabPageFiles()
    {
        for (const char* name : {kTabPageHtmlFile, kTabPagePdfFile})
            ASSERT_TRUE(writeFileAtomically(support(name), "old"));
    }

    RecordPtr y2014;
    // Answers the save panel from a queue. The answer must be queued before the export is called,
    // because the panel is asked during that call.
    ScriptedPanels panels;
    NotingPrintPanel notingPanel;
};

TEST_F(CustomReportOutputTest, PreviewRendersThePageShowsItASecondLaterAndFiltersAgain)
{
    LocaleGuard locale(english());
    openAndFilter(at(2015, 1, 1, 0), at(2015, 12, 31, 23));
    // Taken before the clock moves on, to compare with the date printed in the PDF further down.
    const Date opened = reports().reportDate();
    scheduler.advance(3 * 86400.0); // the report date stays the opening's
    writeTabPageFiles();

    // The PDF is finished when this call returns; only showing it waits for the scheduler.
    reports().output().preview();
    EXPECT_TRUE(reports().windowState().busy());
    EXPECT_FALSE(QFile::exists(support(kTabPageHtmlFile)));
    EXPECT_FALSE(QFile::exists(support(kTabPagePdfFile)));
    ASSERT_TRUE(QFile::exists(support(kCustomReportPdfFile)));
    EXPECT_TRUE(preview.shown.isEmpty());
    EXPECT_EQ(settings.get(settingkeys::printFooter),
              QStringLiteral("Muster · Report · Jan 1, 2015 - Dec 31, 2015 · Page "));

    // 0.99 and 0.01 together make the one second, so the two checks hold the moment from both
    // sides.
    scheduler.advance(0.99);
    EXPECT_TRUE(preview.shown.isEmpty());
    scheduler.advance(0.01);
    ASSERT_EQ(preview.shown, QStringList{support(kCustomReportPdfFile)});
    // The filter ran again: the blank page and the busy display until the chart page.
    EXPECT_TRUE(reports().windowState().busy());
    EXPECT_EQ(reports().windowState().page, QStringLiteral(" "));
    scheduler.advance(ReportsWindowController::kDelay);
    EXPECT_FALSE(reports().windowState().busy());
    // The blank page is a single space, so more than 100 characters means that the chart page is
    // back.
    EXPECT_GT(reports().windowState().page.size(), 100);

    const QStringList pages = pdftext::pages(support(kCustomReportPdfFile));
    ASSERT_FALSE(pages.isEmpty());
    // The footer setting ends in "Page "; the 1 is added while the PDF is made.
    EXPECT_EQ(pdftext::lastLine(pages.first()), QStringLiteral("Muster · Report · Jan 1, 2015 - Dec 31, 2015 · Page 1"));
    // The clock is three days further by now, so a date read at the time of the preview would
    // print another day than this one.
    const QString dateLine = QStringLiteral("Date: ") + mediumDateString(opened.toDateTime().toLocalTime().date(), english());
    EXPECT_TRUE(pages.first().contains(dateLine)) << qPrintable(pages.first());
    EXPECT_TRUE(pages.first().contains(QStringLiteral("Entries: 2")));
    const auto words = pdftext::words(support(kCustomReportPdfFile));
    ASSERT_FALSE(words.isEmpty());
    for (const pdftext::Word& w : words) {
        // Positions count downwards from the top, in points. With a page height of 842 and a
        // margin of 72, a word reaching below 770 belongs to the footer and need not keep to the
        // side margins.
        if (w.yMax > 842 - 72) // the footer, centred in the bottom margin
            continue;
        // The page is 595 wide, so text may run from 72 to 523. The half point on each side allows
        // for rounding, which makes the limits 71.5 and 523.5.
        EXPECT_GE(w.xMin, 72.0 - 0.5) << qPrintable(w.text);
        EXPECT_LE(w.xMax, 595 - 72 + 0.5) << qPrintable(w.text);
    }
    EXPECT_EQ(alerts.count(), 0);
}

TEST_F(CustomReportOutputTest, PrintHandsAPortraitJobToThePanelAndStaysBusyUntilItReturns)
{
    LocaleGuard locale(german());
    openAndFilter(at(2014, 1, 1, 0), at(2015, 12, 31, 23));
    writeTabPageFiles();
    bool busyDuringPanel = false;
    // Called from inside run(), so it records the busy display while the panel is open and not
    // before or after.
    notingPanel.onRun = [&] { busyDuringPanel = reports().windowState().busy(); };

    // Everything happens within this call: the scheduler is not moved on before the checks.
    reports().output().print();
    EXPECT_EQ(notingPanel.runs, 1);
    EXPECT_TRUE(busyDuringPanel);
    EXPECT_FALSE(reports().windowState().busy());
    EXPECT_EQ(notingPanel.orientation, QPageLayout::Portrait);
    EXPECT_FALSE(QFile::exists(support(kTabPageHtmlFile)));
    EXPECT_FALSE(QFile::exists(support(kTabPagePdfFile)));
    // Unlike the tab page's files, the report's own HTML file is still there after printing.
    EXPECT_TRUE(QFile::exists(support(kCustomReportHtmlFile)));

    const QStringList pages = pdftext::pages(notingPanel.outputPath);
    ASSERT_FALSE(pages.isEmpty());
    // Three entries, because the period covers both years.
    EXPECT_TRUE(pages.first().contains(QStringLiteral("Entries: 3"))) << qPrintable(pages.first());
    for (const pdftext::Word& w : pdftext::words(notingPanel.outputPath)) {
        // Leaves out the footer as in the preview test; of the side margins only the left one is
        // checked here.
        if (w.yMax <= 842 - 72) {
            EXPECT_GE(w.xMin, 72.0 - 0.5) << qPrintable(w.text);
        }
    }
}

TEST_F(CustomReportOutputTest, APageThatCannotBeWrittenShowsOoopsAndEndsTheBusyDisplay)
{
    openAndFilter(at(2015, 1, 1, 0), at(2015, 12, 31, 23));
    // A folder where the page should go: it cannot be written.
    ASSERT_TRUE(QDir().mkpath(support(kCustomReportHtmlFile)));
    // An old PDF from an earlier report. It must be gone after the failure, or it could be taken
    // for the new one.
    ASSERT_TRUE(writeFileAtomically(support(kCustomReportPdfFile), "old"));

    reports().output().preview();
    ASSERT_EQ(alerts.count(), 1);
    EXPECT_EQ(alerts.last().title, QStringLiteral("Ooops!"));
    EXPECT_EQ(alerts.last().cancelButton, 0);
    EXPECT_FALSE(reports().windowState().busy());
    EXPECT_FALSE(QFile::exists(support(kCustomReportPdfFile)));
    // Longer than the second after which a preview would show, so a step still waiting would be
    // noticed here.
    scheduler.advance(2.0);
    EXPECT_TRUE(preview.shown.isEmpty());

    // Printing fails in the same way: a second alert, and the print panel does not open without a
    // page.
    reports().output().print();
    EXPECT_EQ(alerts.count(), 2);
    EXPECT_EQ(notingPanel.runs, 0);
    EXPECT_FALSE(reports().windowState().busy());
    // Takes the blocking folder away again, so later tests can write their page to this path.
    QDir(support(kCustomReportHtmlFile)).removeRecursively();
}

TEST_F(CustomReportOutputTest, WorkbookHoldsTheFilteredEntriesOfBothYearsOldestFirst)
{
    openAndFilter(at(2014, 1, 1, 0), at(2015, 12, 31, 23));
    const QString path = QDir(testsupport::home()).filePath(QStringLiteral("custom.xlsx"));
    // A file left by an earlier run could otherwise be read in place of the new one.
    QFile::remove(path);
    panels.queuePath(path);
    reports().output().exportWorkbook();
    ASSERT_EQ(panels.count(), 1);
    EXPECT_EQ(panels.requests()[0].save.title, QStringLiteral("Export Excel"));
    EXPECT_EQ(panels.requests()[0].save.proposedName, QStringLiteral("Report"));
    EXPECT_EQ(panels.requests()[0].save.requiredExtension, QStringLiteral("xlsx"));
    EXPECT_FALSE(reports().windowState().busy());

    const auto sheets = testsupport::readXlsxWithOpenpyxl(path);
    ASSERT_EQ(sheets.size(), 1);
    EXPECT_EQ(sheets[0].name, QStringLiteral("Report"));
    EXPECT_EQ(sheets[0].cells.value(QStringLiteral("B3")).value.toString(), QStringLiteral("Report"));
    // Entries start in row 6: December 2014, then January and March 2015. That is the reverse of
    // the page's table, which lists the newest first.
    EXPECT_EQ(sheets[0].cells.value(QStringLiteral("D6")).value.toString(), QStringLiteral("December"));
    EXPECT_EQ(sheets[0].cells.value(QStringLiteral("D7")).value.toString(), QStringLiteral("January"));
    EXPECT_EQ(sheets[0].cells.value(QStringLiteral("D8")).value.toString(), QStringLiteral("March"));
    // The cell holds the formula and not its result. The range ends at the last entry, row 8, and
    // the sum stands two rows below it.
    EXPECT_EQ(sheets[0].cells.value(QStringLiteral("J10")).value.toString(), QStringLiteral("=SUM(J5:J8)"));
    QFile::remove(path);
}

TEST_F(CustomReportOutputTest, WorkbookCancelledOrOddlyTitled)
{
    openAndFilter(at(2015, 1, 1, 0), at(2015, 12, 31, 23));
    const QString path = QDir(testsupport::home()).filePath(QStringLiteral("odd.xlsx"));
    QFile::remove(path);

    // Cancelling must leave no file and no busy display, and the window must be able to export
    // again straight after.
    panels.queueCancel();
    reports().output().exportWorkbook();
    EXPECT_FALSE(reports().windowState().busy());
    EXPECT_FALSE(QFile::exists(path));

    reports().setReportTitle(QStringLiteral("Q1/Q2"));
    panels.queuePath(path);
    reports().output().exportWorkbook();
    // The cancelled panel counts as well, so the second request is the one at index 1.
    ASSERT_EQ(panels.count(), 2);
    // A slash is not allowed in a file name, nor in the name of an Excel sheet. The proposed name
    // gets a hyphen, the sheet an underscore, and the title cell keeps "Q1/Q2" as typed.
    EXPECT_EQ(panels.requests()[1].save.proposedName, QStringLiteral("Q1-Q2"));
    const auto sheets = testsupport::readXlsxWithOpenpyxl(path);
    ASSERT_EQ(sheets.size(), 1);
    EXPECT_EQ(sheets[0].name, QStringLiteral("Q1_Q2"));
    EXPECT_EQ(sheets[0].cells.value(QStringLiteral("B3")).value.toString(), QStringLiteral("Q1/Q2"));
    EXPECT_EQ(alerts.count(), 0);

    // A folder that is not there: "Error!" names the file, the display is not left busy.
    const QString missing = QDir(testsupport::home()).filePath(QStringLiteral("no/such/folder/r.xlsx"));
    panels.queuePath(missing);
    reports().output().exportWorkbook();
    ASSERT_EQ(alerts.count(), 1);
    EXPECT_EQ(alerts.last().title, QStringLiteral("Error!"));
    EXPECT_TRUE(alerts.last().message.contains(missing));
    EXPECT_FALSE(reports().windowState().busy());
    QFile::remove(path);
}

// The window's buttons and preview panel, in German and English. With
// SELVANO_SCREENSHOTS set to a folder, the window's picture and the preview's
// PDF go there.
TEST_F(CustomReportOutputTest, TheWindowsButtonsPreviewPrintAndExport)
{
    // They outlive the windows, which go with their controllers.
    Localizer germanTexts(Localizer::Language::German);
    Localizer englishTexts(Localizer::Language::English);
    // The whole round runs once per language, each time with a new window and new buttons.
    for (const bool german : {true, false}) {
        SCOPED_TRACE(german ? "de" : "en");
        // The function needs its namespace here, because the loop's variable of the same name
        // hides it.
        const LocaleGuard locale(german ? reportsfixtures::german() : english());
        Localizer& texts = german ? germanTexts : englishTexts;
        // Becomes null by itself when the window is deleted, so the check after opening also shows
        // that the window still exists.
        QPointer<ReportsWindow> window;
        CustomReportOutputs outputs;
        // Replaces the fixture's maker. It holds references to variables of this round, so the
        // reports must be opened within the same round. No fake preview is set: the preview goes
        // to the window's own panel.
        controller->customReports().setReportsWindowMaker([&](ReportsWindowController& c) {
            auto* w = new ReportsWindow(&c, &texts, &settings);
            c.setWindow(w);
            window = w;
            outputs = installCustomReportOutputs(w, &c, &texts);
            c.output().setPrintPanel(&notingPanel);
            c.output().setLetterhead([] { return QStringLiteral("<font face=\"Helvetica\"><b>Muster</b><br>Hauptstra\u00dfe 1"); });
        });
        openAndFilter(at(2014, 1, 1, 0), at(2015, 12, 31, 23));
        ASSERT_TRUE(window);
        ASSERT_TRUE(outputs.preview && outputs.print && outputs.workbook && outputs.previewPanel);
        EXPECT_EQ(outputs.preview->text(), german ? QStringLiteral("Vorschau") : QStringLiteral("Preview"));
        EXPECT_EQ(outputs.workbook->text(), german ? QStringLiteral("Excel-Arbeitsmappe") : QStringLiteral("Excel Workbook"));
        EXPECT_TRUE(outputs.preview->isEnabled());

        // The click makes the PDF, and the panel appears one second later, as in the preview test.
        outputs.preview->click();
        scheduler.advance(1.0);
        EXPECT_TRUE(outputs.previewPanel->isVisible());
        EXPECT_EQ(texts.text(QStringLiteral("Preview - Custom Report")),
                  german ? QStringLiteral("Vorschau – Eigener Bericht") : QStringLiteral("Preview - Custom Report"));
        EXPECT_GE(outputs.previewPanel->document()->pageCount(), 1);
        // The preview starts the filter again, so this lets it finish before the next button is
        // pressed.
        scheduler.advance(ReportsWindowController::kDelay);

        // The print panel is shared by both rounds and goes on counting, so only the difference is
        // checked.
        const int runs = notingPanel.runs;
        outputs.print->click();
        EXPECT_EQ(notingPanel.runs, runs + 1);

        const int panelsBefore = panels.count();
        // Cancelled on purpose: this test asks only whether the button opens the save panel, and
        // no file is written.
        panels.queueCancel();
        outputs.workbook->click();
        EXPECT_EQ(panels.count(), panelsBefore + 1);

        const QString folder = qEnvironmentVariable("SELVANO_SCREENSHOTS");
        if (!folder.isEmpty()) {
            QDir().mkpath(folder);
            // Lets the window lay out and paint itself before its picture is taken.
            QApplication::processEvents();
            const QString suffix = german ? QStringLiteral("de") : QStringLiteral("en");
            window->grab().save(QDir(folder).filePath(QStringLiteral("customreportout_%1.png").arg(suffix)));
            // QFile::copy() does not overwrite, so an older PDF has to be removed first.
            QFile::remove(QDir(folder).filePath(QStringLiteral("customreportout_%1.pdf").arg(suffix)));
            QFile::copy(support(kCustomReportPdfFile), QDir(folder).filePath(QStringLiteral("customreportout_%1.pdf").arg(suffix)));
        }
    }
}

} // namespace
