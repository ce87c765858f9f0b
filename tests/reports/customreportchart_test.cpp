// The chart page of the custom reports: its placeholders, and the page as the
// window's view shows it.
#include "reports/chartpageview.h"
#include "reports/customreportchart.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QMap>

#include <algorithm>

#include "reportsfixture.h"

using namespace selvano;
using namespace reportsfixtures;

namespace {

// The order is shared by fieldTemplate(), which writes the fields, and fields(), which gives the
// values their names by position. A placeholder added here reaches both.
const char* const kPlaceholders[] = {
    "%LOCEXPENSES%", "%LOCPROCEEDS%", "%LOCBALANCE%", "%LOCENTRIES%", "%LOCWITHOUTTAXES%", "%LOCWITHTAXES%",
    "%COUNT%", "%TOTALEXPENSEGROSS%", "%TOTALINCOMEGROSS%", "%TOTALGROSS%", "%TOTALEXPENSENET%",
    "%TOTALINCOMENET%", "%TOTALNET%", "%TOTALEXPENSEGROSSCOMMA%", "%TOTALINCOMEGROSSCOMMA%", "%TOTALGROSSCOMMA%",
    "%TOTALEXPENSENETCOMMA%", "%TOTALINCOMENETCOMMA%", "%TOTALNETCOMMA%", "%JSSCRIPT%", "%CURRENCY%", "%OPENINFO%"};

// Each placeholder in a field of its own: "[%COUNT%]...".
QString fieldTemplate()
{
    QString t;
    for (const char* p : kPlaceholders)
        t += QStringLiteral("[") + QString::fromLatin1(p) + QStringLiteral("]");
    return t;
}

// The filled fields by placeholder.
QMap<QString, QString> fields(const QString& page)
{
    // Values are matched by position, since the names are gone once the page is filled. This needs
    // values free of square brackets, as a bracket inside one would shift every later field.
    QMap<QString, QString> out;
    qsizetype pos = 0;
    for (const char* p : kPlaceholders) {
        const qsizetype open = page.indexOf(u'[', pos);
        const qsizetype close = page.indexOf(u']', open);
        // Stops at the first field that is not closed. The names after it stay out of the map, and
        // looking one up then gives an empty text.
        if (open < 0 || close < 0)
            break;
        // Takes what lies between the brackets: for "[12]" they are at 0 and 3, so two characters
        // are taken from position 1.
        out.insert(QString::fromLatin1(p), page.mid(open + 1, close - open - 1));
        pos = close + 1;
    }
    return out;
}

class ChartPageTest : public ::testing::Test {
protected:
    // The count and totals come from customReportResult(), so a test states only its entries and
    // runs the real sums. The script is copied here, so a test that changes it must do so before
    // this call.
    ChartPageInput input(const RecordList& entries, const QLocale& locale = english())
    {
        const CustomReportResult r = customReportResult(entries);
        ChartPageInput in;
        in.count = r.count();
        in.totals = r.totals;
        in.setting = settings.reader();
        in.script = script;
        in.locale = locale;
        return in;
    }

    // GoogleTest builds a new fixture for each test, so settings and script changed in one test do
    // not carry over to another.
    Settings settings;
    std::optional<QString> script = QStringLiteral("var c = '%CURRENCY%'; var n = '%COUNT%';");
};

} // namespace

// The plain expense fields have their sign turned, -119 becoming 119.000000, while the comma
// fields keep the minus. The plain balance is not turned either and stays at -119.
TEST_F(ChartPageTest, OneExpenseOf119AtNineteenPercent)
{
    const auto f = fields(chartPage(fieldTemplate(), input({expense(-119.0f, -100.0f)})));
    EXPECT_EQ(f["%COUNT%"], "1");
    EXPECT_EQ(f["%TOTALEXPENSEGROSS%"], "119.000000");
    EXPECT_EQ(f["%TOTALEXPENSENET%"], "100.000000");
    EXPECT_EQ(f["%TOTALGROSS%"], "-119.000000");
    EXPECT_EQ(f["%TOTALNET%"], "-100.000000");
    EXPECT_EQ(f["%TOTALINCOMEGROSS%"], "0.000000");
    EXPECT_EQ(f["%TOTALEXPENSEGROSSCOMMA%"], "-119.00");
    EXPECT_EQ(f["%TOTALEXPENSENETCOMMA%"], "-100.00");
    EXPECT_EQ(f["%TOTALGROSSCOMMA%"], "-119.00");
    EXPECT_EQ(f["%LOCEXPENSES%"], "Expenses");
    EXPECT_EQ(f["%LOCPROCEEDS%"], "Income");
    EXPECT_EQ(f["%LOCWITHTAXES%"], "incl. VAT");
    EXPECT_EQ(f["%CURRENCY%"], "EUR");
}

// Turning the sign of a float zero gives negative zero, which prints as "-0.000000". Income and
// balance are not turned and print without the minus, as do the comma texts.
TEST_F(ChartPageTest, NoEntryGivesCountZeroAndNegativeZeroForThePlainExpenses)
{
    const auto f = fields(chartPage(fieldTemplate(), input({})));
    EXPECT_EQ(f["%COUNT%"], "0");
    EXPECT_EQ(f["%TOTALEXPENSEGROSS%"], "-0.000000");
    EXPECT_EQ(f["%TOTALEXPENSENET%"], "-0.000000");
    EXPECT_EQ(f["%TOTALINCOMEGROSS%"], "0.000000");
    EXPECT_EQ(f["%TOTALNET%"], "0.000000");
    EXPECT_EQ(f["%TOTALEXPENSEGROSSCOMMA%"], "0.00");
    EXPECT_EQ(f["%TOTALNETCOMMA%"], "0.00");
}

TEST_F(ChartPageTest, PlainNumbersHaveNoGroupingCommaTextsFollowTheLocale)
{
    // The sum 124646.5 has an exact float form, so the expected digits show the formatting alone
    // and no rounding.
    const RecordList entries = {income(1190.0f, 1000.0f), income(123456.5f, 103745.0f)};
    const auto en = fields(chartPage(fieldTemplate(), input(entries)));
    EXPECT_EQ(en["%TOTALINCOMEGROSS%"], "124646.500000");
    EXPECT_EQ(en["%TOTALINCOMEGROSSCOMMA%"], "124,646.50");
    // Only the comma text changes with the locale. The plain number keeps its point and six
    // decimals in both.
    const auto de = fields(chartPage(fieldTemplate(), input(entries, german())));
    EXPECT_EQ(de["%TOTALINCOMEGROSS%"], "124646.500000");
    EXPECT_EQ(de["%TOTALINCOMEGROSSCOMMA%"], "124.646,50");
}

TEST_F(ChartPageTest, TheScriptGetsTheCurrencyButKeepsEarlierPlaceholders)
{
    const auto f = fields(chartPage(fieldTemplate(), input({income(10.0f, 10.0f)})));
    // The script is inserted after the count has been filled in but before the currency. Its
    // %COUNT% therefore stays as text while its %CURRENCY% becomes EUR, and moving either step
    // would change this.
    EXPECT_EQ(f["%JSSCRIPT%"], "var c = 'EUR'; var n = '%COUNT%';");
    // A missing script leaves its place empty.
    script.reset();
    EXPECT_EQ(fields(chartPage(fieldTemplate(), input({})))["%JSSCRIPT%"], "");
}

// The label goes in before the count and the currency are replaced, so placeholders inside it are
// filled as well: two entries turn "(%COUNT%)" into "(2)".
TEST_F(ChartPageTest, ALaterStepAlsoFillsAValueInsertedEarlier)
{
    settings.set("locEntries", Value::string(QStringLiteral("Entries (%COUNT%) in %CURRENCY%")));
    const auto f = fields(chartPage(fieldTemplate(), input({income(1.0f, 1.0f), income(2.0f, 2.0f)})));
    EXPECT_EQ(f["%LOCENTRIES%"], "Entries (2) in EUR");
}

TEST_F(ChartPageTest, OpenItemsBlockOnlyWithTheOptionAndTheCurrencyOnlyWhenPrinted)
{
    // The entry is open, so the block has amounts to show and the option alone decides whether it
    // appears.
    const RecordList entries = {expense(-119.0f, -100.0f, true)};
    // Off: the block vanishes.
    EXPECT_EQ(fields(chartPage(fieldTemplate(), input(entries)))["%OPENINFO%"], "");

    settings.set("showUnpaidOption", Value::boolean(true));
    const QString block = fields(chartPage(fieldTemplate(), input(entries)))["%OPENINFO%"];
    // Compared as a whole, markup included, so any change to the block's tags or colours has to be
    // made here too. The amounts are comma texts and keep their minus.
    EXPECT_EQ(block,
              "<small><strong>Open Items<br /><span style=\"color: rgba(181, 134, 182,0.9);line-height:40%\">"
              "<small>incl. VAT:</small> -119.00 EUR</span><br /><span style=\"color: rgba(153, 153, "
              "153,0.9);line-height:40%\"><small>excl. VAT:</small> -100.00 EUR</span></strong></small>");
    // Shown with zero totals too.
    EXPECT_TRUE(fields(chartPage(fieldTemplate(), input({})))["%OPENINFO%"].contains("0.00 EUR"));

    // Without "prefsPrintCurrency" every currency goes, in the page and in the block.
    settings.set("prefsPrintCurrency", Value::boolean(false));
    const QString page = chartPage(fieldTemplate(), input(entries));
    // Covers the script as well, whose %CURRENCY% must become empty and not stay behind as a
    // placeholder.
    EXPECT_FALSE(page.contains("EUR"));
    EXPECT_FALSE(page.contains("%CURRENCY%"));
    // Only the currency goes: the space that stood before it remains ahead of the closing tag.
    EXPECT_TRUE(fields(page)["%OPENINFO%"].contains("-119.00 </span>"));
}

// Labels and currency are plain text and must not turn into markup. Escaping the script would
// break it, as "a < b" would reach it as "a &lt; b".
TEST_F(ChartPageTest, LabelsAndCurrencyAreEscapedTheScriptIsNot)
{
    settings.set("locExpenses", Value::string(QStringLiteral("<b>Aus</b> & Ein")));
    settings.set("locOpenItems", Value::string(QStringLiteral("<i>OP</i>")));
    settings.set("prefsCurrency", Value::string(QStringLiteral("<EUR>")));
    settings.set("showUnpaidOption", Value::boolean(true));
    script = QStringLiteral("if (a < b && c) {}");
    const QString page = chartPage(fieldTemplate(), input({}));
    const auto f = fields(page);
    EXPECT_EQ(f["%LOCEXPENSES%"], "&lt;b&gt;Aus&lt;/b&gt; &amp; Ein");
    EXPECT_EQ(f["%CURRENCY%"], "&lt;EUR&gt;");
    EXPECT_EQ(f["%JSSCRIPT%"], "if (a < b && c) {}");
    EXPECT_TRUE(f["%OPENINFO%"].startsWith("<small><strong>&lt;i&gt;OP&lt;/i&gt;<br />"));
    // Searches the whole page, because the currency also stands in the open items block, outside
    // its own field.
    EXPECT_FALSE(page.contains("<EUR>"));
}

TEST_F(ChartPageTest, ATemplateWithoutAPlaceholderStaysAsItIs)
{
    // The lone percent sign after 100 belongs to no placeholder and must survive the replacing.
    const QString templ = QStringLiteral("<p>no placeholders, 100% plain</p>");
    EXPECT_EQ(chartPage(templ, input({income(1.0f, 1.0f)})), templ);
}

TEST(ChartBarsTest, DrawsTheGroupToTheScaleOfAllFigures)
{
    // Only the group and the figures vary. The size stays at 100 by 200, so heights from different
    // images can be compared.
    const auto image = [](const char* group, const char* figures) {
        return drawChartBars(QUrl(QStringLiteral("chart:bars?group=%1&%2&w=100&h=200")
                                      .arg(QLatin1String(group), QLatin1String(figures))));
    };
    // The height of the colour's bar in the image, in rows.
    const auto barHeight = [](const QImage& img, const QColor& colour) {
        // Counts the rows that hold at least one pixel of exactly this colour. Leaving the inner
        // loop at the first hit keeps a wide bar from counting a row more than once.
        int rows = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (img.pixelColor(x, y).rgb() == colour.rgb()) {
                    ++rows;
                    break;
                }
        return rows;
    };
    // Both images get all six figures, not just their own group's. The expense bar can then be a
    // tenth of the income bar, 119 to 1190, where scaling each group to itself would make both
    // equally tall.
    const char* figures = "ig=1190.000000&in=1000.000000&eg=119.000000&en=100.000000&g=1071.000000&n=900.000000";
    const QImage income = image("income", figures);
    const QImage expenses = image("expenses", figures);
    ASSERT_EQ(income.size(), QSize(100, 200));
    const int incomeGross = barHeight(income, chartBarColours("income").gross);
    const int expenseGross = barHeight(expenses, chartBarColours("expenses").gross);
    // A tall income bar keeps rounding to whole rows small against the tolerance of 0.02 used for
    // the ratios below.
    EXPECT_GT(incomeGross, 150);
    EXPECT_NEAR(double(expenseGross) / incomeGross, 119.0 / 1190.0, 0.02);
    EXPECT_NEAR(double(barHeight(income, chartBarColours("income").net)) / incomeGross, 1000.0 / 1190.0, 0.02);

    // A negative balance is drawn below the zero line; broken figures count as 0.
    const QImage balance = image("balance", "ig=100&eg=300&g=-200.000000&n=nan&in=abc");
    EXPECT_GT(barHeight(balance, chartBarColours("balance").gross), 0);
    // "nan" reads as a number in many parsers, so it has to be caught apart from text such as
    // "abc". Counted as 0, it leaves no row in the net colour.
    EXPECT_EQ(barHeight(balance, chartBarColours("balance").net), 0);
    // An address with another scheme gives a null image.
    EXPECT_TRUE(drawChartBars(QUrl(QStringLiteral("https://example.com/x.png"))).isNull());
}

TEST_F(ChartPageTest, TheShippedPageRendersItsBarsAndItsText)
{
    // The macro must expand to a string literal, since it is joined with the file name at compile
    // time.
    QFile f(QStringLiteral(SELVANO_SOURCE_RESOURCES "/chart.html"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString templ = QString::fromUtf8(f.readAll());
    QFile js(QStringLiteral(SELVANO_SOURCE_RESOURCES "/charts.js"));
    ASSERT_TRUE(js.open(QIODevice::ReadOnly));
    script = QString::fromUtf8(js.readAll());
    settings.set("showUnpaidOption", Value::boolean(true));

    const QString page = chartPage(templ, input({income(1190.0f, 1000.0f), expense(-119.0f, -100.0f)}));
    // Looks for the beginning "%TOTAL", which all the amount placeholders share. The check for any
    // percent sign in the visible text at the end covers the rest.
    EXPECT_FALSE(page.contains(u'%' + QStringLiteral("TOTAL"))) << "every placeholder is filled";

    ChartPageView view;
    view.resize(640, 620);
    view.setHtml(page);
    // grab() paints the widget into a pixmap without a window on screen, so the size set above
    // decides the picture.
    const QImage shot = view.grab().toImage();
    // The longest run of rows holding the colour: the bar (the legend's marks are short).
    const auto barOf = [&shot](const QColor& colour) {
        int longest = 0;
        int run = 0;
        for (int y = 0; y < shot.height(); ++y) {
            bool found = false;
            for (int x = 0; x < shot.width() && !found; ++x)
                found = shot.pixelColor(x, y).rgb() == colour.rgb();
            // A row without the colour sets the run back to 0, so separate spots of the same
            // colour do not add up to a false bar.
            run = found ? run + 1 : 0;
            longest = std::max(longest, run);
        }
        return longest;
    };
    const int incomeBar = barOf(chartBarColours("income").gross);
    const int expenseBar = barOf(chartBarColours("expenses").gross);
    EXPECT_GT(incomeBar, 150);
    // The expenses are a tenth of the income, so an income bar of 150 rows goes with one of about
    // 15. The bound of 12 leaves a little room for rounding.
    EXPECT_GE(expenseBar, 12);
    EXPECT_GT(incomeBar, 4 * expenseBar);

    // The text of the page: count and the comma totals, no script.
    const QString text = view.toPlainText();
    EXPECT_TRUE(text.contains("Entries: 2")) << text.toStdString();
    // The balances follow from the two entries: 1190 - 119 = 1071 with tax and 1000 - 100 = 900
    // without.
    for (const char* amount : {"1,190.00 EUR", "-119.00 EUR", "1,071.00 EUR", "1,000.00 EUR", "-100.00 EUR", "900.00 EUR"})
        EXPECT_TRUE(text.contains(QLatin1String(amount))) << amount;
    // The view must not show the script's source as text of the page.
    EXPECT_FALSE(text.contains("chart script"));
    EXPECT_FALSE(text.contains("%"));
}

// The chart script reads its numbers with a point; a German session's printf wrote "2601,789795".
TEST(ChartNumbers, PlainNumberTextKeepsItsPointInAGermanSession)
{
    // Has to live until the loop is done, as the conversions must run under the German number
    // format.
    testsupport::GermanCNumbers german;
    // Without the German locale the loop would pass even for a conversion that follows the
    // session, so the test stops here and reports what is missing.
    ASSERT_TRUE(german.active()) << testsupport::germanDesktopMissing().toStdString();
    // 2601.7898 has no exact float form, and the nearest one prints as 2601.789795. Negative zero
    // keeps its sign, as the page's plain expenses need, and the last row shows that no grouping
    // is added.
    const struct {
        float value;
        const char* text;
    } cases[] = {{2601.7898f, "2601.789795"}, {0.5f, "0.500000"}, {-50.25f, "-50.250000"}, {-0.0f, "-0.000000"},
                 {1234567.0f, "1234567.000000"}};
    for (const auto& c : cases)
        EXPECT_EQ(stringFromNumberWithoutComma(c.value), QString::fromLatin1(c.text)) << c.text;
}
