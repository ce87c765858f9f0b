// The layout of report pages: the templates' table and column widths and row
// heights, pages that each draw their own lines and rows, which tables the
// pipeline lays out itself, and characters no font can draw.
#include "vat/htmlimport.h"
#include "vat/printpipeline.h"
#include "vat/reporttext.h"
#include "vat/tabreport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QSet>
#include <QTextDocument>

#include <algorithm>

#include "support/pdftext.h"
#include "support/testsupport.h"
#include "vatfixtures.h"

using namespace selvano;
using namespace vatfixtures;

namespace {

constexpr double kColumnLeft = 50.0;  // A4: the 495-point column between margins of 20, centred
constexpr double kBodyTop = 40.0;
constexpr double kBodyBottom = 842.0 - 60.0;

struct Folder {
    Settings settings;
    PrintEnvironment env;
    Folder()
    {
        env.supportFolder = QDir::home().filePath(QStringLiteral("layout"));
        QDir(env.supportFolder).removeRecursively();
        QDir().mkpath(env.supportFolder);
        env.setting = [this](const QString& k) { return settings.get(k); };
        env.setSetting = [this](const QString& k, const Value& v) { settings.values.insert(k, v); };
    }
    QString pdf() const { return env.filePath(QStringLiteral("PDFPreviewTab.pdf")); }
    QString render(const QString& html, const QString& name = QStringLiteral("page.pdf")) const
    {
        const QString path = env.filePath(name);
        const auto text = ReportText::fromHtml(html);
        EXPECT_TRUE(renderToPdf(*text, path, tabPagePdfParameters(), env));
        return path;
    }
};

const pdftext::Word* findWord(const QList<pdftext::Word>& words, const QString& text, int page = 1)
{
    for (const pdftext::Word& w : words)
        if (w.page == page && w.text == text)
            return &w;
    return nullptr;
}

double middleY(const pdftext::Word& w) { return (w.yMin + w.yMax) / 2.0; }

// Where the text of each column of a table starts (left-aligned cells) or
// ends (right-aligned), by the proportional rule: CSS pixels of 0.75 points,
// border, spacing and padding in pixels.
struct Columns {
    QList<double> left, right;
};
Columns columnsOf(double tablePixels, const QList<double>& columnPixels, double border, double spacing, double padding)
{
    const double b = border * 0.75, s = spacing * 0.75, p = padding * 0.75, cb = border > 0 ? 0.75 : 0;
    const double inner = tablePixels * 0.75 - 2 * b - (columnPixels.size() + 1) * s;
    double sum = 0;
    for (double c : columnPixels)
        sum += c;
    Columns out;
    double x = kColumnLeft + b + s;
    for (double c : columnPixels) {
        const double width = c / sum * inner;
        out.left << x + cb + p;
        out.right << x + width - cb - p;
        x += width + s;
    }
    return out;
}

} // namespace

TEST(ReportLayout, TabReportTablesKeepTheTemplatesWidthsAndRowHeights)
{
    Folder f;
    f.settings.set("prefsPrintBorder", Value::boolean(true));
    f.settings.set("prefsExportPrintWithList", Value::boolean(true));
    // Labels that fit their columns, so that no word widens one.
    f.settings.set("locAddPayment", Value::string(QStringLiteral("Extra")));
    f.settings.set("locReimbursement", Value::string(QStringLiteral("Refund")));
    f.settings.set("locExpenses", Value::string(QStringLiteral("Out")));
    f.settings.set("locProceeds", Value::string(QStringLiteral("In")));
    f.settings.set("locNo", Value::string(QStringLiteral("Nr")));
    f.settings.set("locBalance", Value::string(QStringLiteral("Sum")));
    f.settings.set("prefsCurrency", Value::string(QString()));
    RecordList entries;
    for (int i = 0; i < 3; ++i)
        entries << entry({.kind = 2, .taxTag = 1, .gross = 1.19f, .rate = 19, .title = QStringLiteral("Kabel"),
                          .date = QDate(2015, 1, 10 + i)});
    RecordPtr t = tab(QStringLiteral("Januar"), entries);
    t->setValue(QStringLiteral("taxBool"), Value::boolean(true));
    t->setValue(QStringLiteral("date"), dateValue(2015, 2, 10));
    const RecordList& items = t->records(QStringLiteral("items"));
    const TabReportPage page = buildTabReport({t, QStringLiteral("2015"), items, computePeriodFigures(items),
                                               QString(), QDate(2015, 3, 1), f.settings.reader(), english()});
    ASSERT_TRUE(produceTabReport(page, f.env).ok);
    const auto words = pdftext::words(f.pdf());
    ASSERT_FALSE(words.isEmpty());

    // The payments table: 400 px (300 points), four columns of 112 px sharing it.
    const Columns payments = columnsOf(400, {112, 112, 112, 112}, 1, 2, 2);
    const QStringList heads = {QStringLiteral("Payment"), QStringLiteral("Extra"), QStringLiteral("Refund"),
                               QStringLiteral("Sum")};
    for (int c = 0; c < 4; ++c) {
        const pdftext::Word* w = findWord(words, heads[c]);
        ASSERT_TRUE(w) << heads[c].toStdString();
        EXPECT_NEAR(w->xMax, payments.right[c], 1.0) << heads[c].toStdString();
    }
    EXPECT_NEAR(payments.right[3] + 0.75 + 1.5 + 0.75 + 1.5, kColumnLeft + 300, 0.01); // the table's right edge
    // Both rows are 56 px (42 points) high: the amounts sit 42 points and the spacing below the labels.
    const pdftext::Word* label = findWord(words, QStringLiteral("Payment"));
    const pdftext::Word* amount = nullptr;
    for (const pdftext::Word& w : words)
        if (w.page == 1 && w.text == QStringLiteral("0.00") && w.yMin > label->yMax && !amount)
            amount = &w;
    ASSERT_TRUE(amount);
    EXPECT_NEAR(middleY(*amount) - middleY(*label), 42 + 1.5, 1.0);

    // The sum table: 324 + 3 x 112 px shrink in proportion into its 400 px.
    const Columns sums = columnsOf(400, {324, 112, 112, 112}, 1, 2, 2);
    const pdftext::Word* out = findWord(words, QStringLiteral("Out"));
    const pdftext::Word* in = findWord(words, QStringLiteral("In"));
    const pdftext::Word* withLabel = findWord(words, QStringLiteral("VAT:"));
    ASSERT_TRUE(out && in && withLabel);
    EXPECT_NEAR(out->xMax, sums.right[1], 1.0);
    EXPECT_NEAR(in->xMax, sums.right[2], 1.0);
    EXPECT_NEAR(withLabel->xMax, sums.right[0], 1.0);

    // The entry list: 575 px with the columns of its head (876 px together).
    const Columns list = columnsOf(575, {32, 56, 244, 76, 250, 72, 56, 82, 8}, 1, 1, 2);
    const struct {
        const char* word;
        int column;
        bool right;
    } cells[] = {{"Nr", 0, false},       {"Date", 1, false}, {"Description", 2, false}, {"Number", 3, false},
                 {"Account", 4, false}, {"(net)", 5, true}, {"Rate", 6, true},         {"Amount", 7, true}};
    const pdftext::Word* head = nullptr;
    for (const pdftext::Word& w : words)
        if (w.text == QStringLiteral("Description") && !head)
            head = &w;
    ASSERT_TRUE(head);
    for (const auto& c : cells) {
        const pdftext::Word* w = findWord(words, QString::fromLatin1(c.word), head->page);
        ASSERT_TRUE(w) << c.word;
        // The narrow date and mark columns widen to hold their widest word (a
        // date does not break at its slashes, an arrow not at all), as in a
        // browser, and the others give way a little.
        const double tolerance = c.column == 0 ? 0.5 : 5.0;
        EXPECT_NEAR(c.right ? w->xMax : w->xMin, c.right ? list.right[c.column] : list.left[c.column], tolerance) << c.word;
    }
    // The table keeps its 575 px: its last column, as wide as its arrow needs, ends 431.25 points from the left.
    const pdftext::Word* arrow = findWord(words, QString(QChar(0x21E4)), head->page);
    ASSERT_TRUE(arrow);
    const double markColumn = std::max(8 * 422.25 / 876, arrow->xMax - arrow->xMin + 3.0);
    // (The arrow's box in the PDF may be a little narrower than its advance.)
    EXPECT_NEAR(arrow->xMin, kColumnLeft + 431.25 - 0.75 - 0.75 - markColumn + 0.75 + 1.5, 2.0);
}

TEST(ReportLayout, TablesWiderThanTheColumnAreFittedToIt)
{
    Folder f;
    const QString pdf = f.render(QStringLiteral(
        "<table style=\"width: 900px; font-size: 10px\" border=\"0\" cellpadding=\"0\" cellspacing=\"0\"><tr>"
        "<td style=\"width: 300px\">LEFT</td><td style=\"width: 600px; text-align: right\">RIGHT</td></tr></table>"));
    const auto words = pdftext::words(pdf);
    const pdftext::Word* left = findWord(words, QStringLiteral("LEFT"));
    const pdftext::Word* right = findWord(words, QStringLiteral("RIGHT"));
    ASSERT_TRUE(left && right);
    EXPECT_NEAR(left->xMin, kColumnLeft, 1.0);
    EXPECT_NEAR(right->xMax, kColumnLeft + 495, 1.0);
}

TEST(ReportLayout, QtsImporterGetsTheSameColumnsAsTheLayout)
{
    // documentFromHtml (for readers of the page that want a QTextDocument) and
    // the pipeline's own table layout place the columns alike.
    Folder f;
    const QString page = QStringLiteral(
        "<table style=\"text-align: left; width: 400px; font-size:11px; \" border=\"1\" cellpadding=\"2\" "
        "cellspacing=\"2\"><tbody><tr><td style=\"width: 324px;\">AAA</td><td style=\"width: 112px;\">BBB</td>"
        "<td style=\"width: 112px;\">CCC</td><td style=\"width: 112px; text-align: right;\">DDD</td></tr></tbody></table>");
    ASSERT_EQ(ReportText::fromHtml(page)->layoutTableCount(), 1);
    const auto own = pdftext::words(f.render(page, QStringLiteral("own.pdf")));
    const QString qtPdf = f.env.filePath(QStringLiteral("qt.pdf"));
    ASSERT_TRUE(renderToPdf(*documentFromHtml(page), qtPdf, tabPagePdfParameters(), f.env));
    const auto qt = pdftext::words(qtPdf);
    for (const QString& text : {QStringLiteral("AAA"), QStringLiteral("BBB"), QStringLiteral("CCC"), QStringLiteral("DDD")}) {
        const pdftext::Word* a = findWord(own, text);
        const pdftext::Word* b = findWord(qt, text);
        ASSERT_TRUE(a && b) << text.toStdString();
        EXPECT_NEAR(a->xMin, b->xMin, 1.0) << text.toStdString();
    }
}

TEST(ReportLayout, EveryLineAndRowIsOnExactlyOnePageWithinTheMargins)
{
    Folder f;
    f.settings.set("prefsExportPrintWithList", Value::boolean(true));
    RecordList entries;
    for (int i = 0; i < 120; ++i)
        entries << entry({.kind = 2, .taxTag = 1, .gross = 119.0f, .rate = 19,
                          .title = QStringLiteral("Entry%1").arg(i + 1, 3, 10, QLatin1Char('0')),
                          .date = QDate(2015, 1, 1 + i % 28)});
    const RecordPtr t = tab(QStringLiteral("Januar"), entries);
    const RecordList& items = t->records(QStringLiteral("items"));
    ASSERT_TRUE(produceTabReport(buildTabReport({t, QStringLiteral("2015"), items, computePeriodFigures(items),
                                                 QString(), QDate(2015, 3, 1), f.settings.reader(), english()}),
                                 f.env)
                    .ok);

    // A report of long text, and one whose table goes through Qt's importer (a paragraph in a cell).
    QString text;
    QString qtTable = QStringLiteral("<table border=\"1\">");
    for (int i = 1; i <= 150; ++i) {
        text += QStringLiteral("<p>Line%1 of the text</p>").arg(i, 3, 10, QLatin1Char('0'));
        qtTable += QStringLiteral("<tr><td><p>Row%1</p></td><td>cell</td></tr>").arg(i, 3, 10, QLatin1Char('0'));
    }
    ASSERT_EQ(ReportText::fromHtml(qtTable)->layoutTableCount(), 0);

    const struct {
        QString pdf;
        QString prefix;
        int count;
    } cases[] = {{f.pdf(), QStringLiteral("Entry"), 120},
                 {f.render(text, QStringLiteral("text.pdf")), QStringLiteral("Line"), 150},
                 {f.render(qtTable, QStringLiteral("qttable.pdf")), QStringLiteral("Row"), 150}};
    for (const auto& c : cases) {
        const auto words = pdftext::words(c.pdf);
        const int pages = words.isEmpty() ? 0 : words.last().page;
        EXPECT_GE(pages, 3) << c.prefix.toStdString();
        QHash<QString, int> seen;
        int lastPage = 1;
        for (const pdftext::Word& w : words) {
            if (!w.text.startsWith(c.prefix))
                continue;
            ++seen[w.text];
            EXPECT_GE(w.page, lastPage) << w.text.toStdString(); // in order, page after page
            lastPage = w.page;
            EXPECT_GE(w.yMin, kBodyTop - 1.0) << w.text.toStdString();
            EXPECT_LE(w.yMax, kBodyBottom + 1.0) << w.text.toStdString();
        }
        EXPECT_EQ(seen.size(), c.count) << c.prefix.toStdString();
        for (auto it = seen.cbegin(); it != seen.cend(); ++it)
            EXPECT_EQ(it.value(), 1) << it.key().toStdString();
    }
}

TEST(ReportLayout, PlainTablesAreLaidOutHereAndOthersByQt)
{
    const QString cell = QStringLiteral("<td style=\"width: 100px; text-align: right;\"><b>1,00</b><br><small>EUR</small></td>");
    const struct {
        const char* name;
        QString page;
        int laidOutHere;
    } cases[] = {
        {"template table", QStringLiteral("<table style=\"width: 400px\"><tr>") + cell + QStringLiteral("</tr></table>"), 1},
        {"two tables in a font", QStringLiteral("<font face=\"Lucida Grande\" size=\"4\"><table><tr>") + cell +
                                     QStringLiteral("</tr></table>x<table><tr><td>a</td></tr></table></font>"), 2},
        {"table at the end of the page", QStringLiteral("<table><tr>") + cell, 1},
        {"nested table", QStringLiteral("<table><tr><td><table><tr><td>a</td></tr></table></td></tr></table>"), 0},
        {"merged cells", QStringLiteral("<table><tr><td colspan=\"2\">a</td></tr></table>"), 0},
        {"paragraph in a cell", QStringLiteral("<table><tr><td><p>a</p></td></tr></table>"), 0},
        {"image in a cell", QStringLiteral("<table><tr><td><img src=\"x.png\"></td></tr></table>"), 0},
        {"table in a division", QStringLiteral("<div align=\"center\"><table><tr><td>a</td></tr></table></div>"), 0},
        {"style sheet", QStringLiteral("<style>td { color: red }</style><table><tr><td>a</td></tr></table>"), 0},
        {"unknown entity", QStringLiteral("<table><tr><td>&hearts;</td></tr></table>"), 0},
        {"unknown property", QStringLiteral("<table><tr><td style=\"border-bottom: 1px solid\">a</td></tr></table>"), 0},
    };
    for (const auto& c : cases) {
        const auto text = ReportText::fromHtml(c.page);
        EXPECT_EQ(text->layoutTableCount(), c.laidOutHere) << c.name;
        EXPECT_FALSE(text->isEmpty()) << c.name;
    }
    EXPECT_TRUE(ReportText::fromHtml(QStringLiteral("<html><body> <b> </b></body></html>"))->isEmpty());
    EXPECT_TRUE(ReportText::fromHtml(QStringLiteral("<table><tr><td> </td></tr></table>"))->isEmpty());
}

TEST(ReportLayout, TextBehindATableKeepsTheFontAroundIt)
{
    Folder f;
    const auto words = pdftext::words(f.render(QStringLiteral(
        "<font face=\"Lucida Grande\" style=\"font-size: 20px\">Before<table><tr><td>cell</td></tr></table>After</font>")));
    const pdftext::Word* before = findWord(words, QStringLiteral("Before"));
    const pdftext::Word* after = findWord(words, QStringLiteral("After"));
    const pdftext::Word* cell = findWord(words, QStringLiteral("cell"));
    ASSERT_TRUE(before && after && cell);
    EXPECT_NEAR(after->yMax - after->yMin, before->yMax - before->yMin, 0.5);
    // The table starts again from the medium size.
    EXPECT_LT(cell->yMax - cell->yMin, before->yMax - before->yMin - 3);
    EXPECT_LT(before->yMax, cell->yMin);
    EXPECT_LT(cell->yMax, after->yMin);
}

TEST(ReportLayout, CharactersNoFontHasPrintAsAVisibleReplacement)
{
    const QString plug = QString::fromUtf8("\xF0\x9F\x94\x8C");
    Folder f;
    f.settings.set("printFooter", Value::string(QStringLiteral("Kabel ") + plug + QStringLiteral(" · Page ")));
    const QString pdf = f.render(QStringLiteral("<p>Kabel ") + plug + QStringLiteral(" Stecker</p><table><tr><td>Dose ") +
                                 plug + QStringLiteral(" rund</td></tr></table>"));
    const QString printed = pdftext::pages(pdf).join(QString()).simplified();
    const QString replacement(QChar::ReplacementCharacter);
    EXPECT_TRUE(printed.contains(QStringLiteral("Kabel ") + replacement + QStringLiteral(" Stecker"))) << printed.toStdString();
    EXPECT_TRUE(printed.contains(QStringLiteral("Dose ") + replacement + QStringLiteral(" rund"))) << printed.toStdString();
    EXPECT_TRUE(printed.contains(QStringLiteral("Kabel ") + replacement + QStringLiteral(" · Page 1"))) << printed.toStdString();
    // Letters of the report's languages are the fonts' own.
    EXPECT_TRUE(reportFontsCanDraw(U'ß'));
    EXPECT_TRUE(reportFontsCanDraw(U'€'));
    EXPECT_TRUE(reportFontsCanDraw(0x21E5)); // the entry list's arrows
}

TEST(HtmlImport, UnprintableCharactersAreReplacedInTheTextOnly)
{
    auto noPlug = [](char32_t c) { return c != 0x1F50C && c != 0x2603; };
    const QString plug = QString::fromUtf8("\xF0\x9F\x94\x8C");
    const QString snow(QChar(0x2603));
    const QString r(QChar::ReplacementCharacter);
    const struct {
        QString page;
        QString printed;
    } cases[] = {
        {QStringLiteral("<td>a") + plug + QStringLiteral("b</td>"), QStringLiteral("<td>a") + r + QStringLiteral("b</td>")},
        {QStringLiteral("<td title=\"") + plug + QStringLiteral("\">") + snow + snow, QStringLiteral("<td title=\"") + plug + QStringLiteral("\">") + r + r},
        {QStringLiteral("Über ß € ⇥"), QStringLiteral("Über ß € ⇥")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(replaceUnprintable(c.page, noPlug), c.printed);
    EXPECT_EQ(replaceUnprintableText(QStringLiteral("x <") + plug, noPlug), QStringLiteral("x <") + r);
}

TEST(HtmlImport, TableGeometryKeepsTheTableWidthAndSharesItInProportion)
{
    const struct {
        const char* name;
        TableRequest request;
        double available;
        double width;
        QList<double> columns;
    } cases[] = {
        // Spacing 1.5 and border 0 unless said: 400 px is 300 points, less 5 spacings.
        {"more than the table", {400, false, {324, 112, 112, 112}, {}, {}, 1.5, 1.5, 0, 0}, 495, 300,
         {292.5 * 324 / 660, 292.5 * 112 / 660, 292.5 * 112 / 660, 292.5 * 112 / 660}},
        {"less than the table", {400, false, {224, 56}, {}, {}, 1.5, 1.5, 0, 0}, 495, 300, {295.5 * 0.8, 295.5 * 0.2}},
        {"wider than the column", {900, false, {300, 600}, {}, {}, 0, 0, 0, 0}, 495, 495, {165, 330}},
        {"percent of the column", {50, true, {1, 1}, {}, {}, 0, 0, 0, 0}, 400, 200, {100, 100}},
        {"no width: natural widths", {0, false, {0, 0}, {40, 60}, {10, 10}, 0, 0, 0, 0}, 495, 100, {40, 60}},
        {"no width, too wide: shrunk to the column", {0, false, {0, 0}, {400, 600}, {10, 10}, 0, 0, 0, 0}, 500, 500, {200, 300}},
        {"a wide word widens its column", {400, false, {100, 100, 200}, {}, {90, 0, 0}, 0, 0, 0, 0}, 495, 300,
         {90, 75 - 15 * 75 / 225, 150 - 15 * 150 / 225}},
        {"border counts", {400, false, {1, 1}, {}, {}, 0, 0, 0.75, 0.75}, 495, 300, {149.25, 149.25}},
    };
    for (const auto& c : cases) {
        const TableGeometry g = tableGeometry(c.request, c.available);
        EXPECT_NEAR(g.width, c.width, 0.01) << c.name;
        ASSERT_EQ(g.columns.size(), c.columns.size()) << c.name;
        for (qsizetype i = 0; i < c.columns.size(); ++i)
            EXPECT_NEAR(g.columns[i], c.columns[i], 0.01) << c.name << " column " << i;
    }
}

// A table no taller than a page starts on a new page rather than being cut;
// a rate keeps its percent sign.
TEST(ReportLayout, TablesStayWholeAndRatesDoNotWrap)
{
    Folder f;
    // Text down to near the foot of the first page, then a table of eight rows.
    QString html;
    for (int i = 1; i <= 44; ++i)
        html += QStringLiteral("<p>Line%1</p>").arg(i, 2, 10, QLatin1Char('0'));
    html += QStringLiteral("<table style=\"width: 400px; font-size: 11px;\" border=\"0\" cellpadding=\"2\" cellspacing=\"2\"><tbody>");
    for (int i = 1; i <= 8; ++i)
        html += QStringLiteral("<tr><td style=\"height: 24px; width: 224px;\">Cell%1 (19,00 %):</td><td style=\"width: 56px;\">1.234,50</td></tr>").arg(i);
    html += QStringLiteral("</tbody></table>");
    ASSERT_EQ(ReportText::fromHtml(html)->layoutTableCount(), 1);
    const auto words = pdftext::words(f.render(html));
    QSet<int> tablePages;
    for (const pdftext::Word& w : words)
        if (w.text.startsWith(QLatin1String("Cell")))
            tablePages.insert(w.page);
    EXPECT_EQ(tablePages.size(), 1) << "the table is cut across pages";
    const pdftext::Word* firstLine = findWord(words, QStringLiteral("Line01"));
    ASSERT_TRUE(firstLine);
    EXPECT_EQ(firstLine->page, 1);

    // The rate's percent sign stays on the line of its figure, also in a narrow column.
    const QString narrow = QStringLiteral(
        "<table style=\"width: 120px; font-size: 11px;\" border=\"0\" cellpadding=\"2\" cellspacing=\"2\"><tbody>"
        "<tr><td style=\"width: 40px;\">19,00 %</td><td style=\"width: 80px;\">Standard</td></tr></tbody></table>");
    EXPECT_TRUE(keepRatesTogether(narrow).contains(QStringLiteral("19,00&nbsp;%")));
    EXPECT_TRUE(keepRatesTogether(QStringLiteral("<td style=\"width: 5 %\">5 %</td>")).startsWith(QStringLiteral("<td style=\"width: 5 %\">5&nbsp;%")));
    const auto rateWords = pdftext::words(f.render(narrow, QStringLiteral("rate.pdf")));
    const pdftext::Word* figure = nullptr;
    const pdftext::Word* sign = nullptr;
    for (const pdftext::Word& w : rateWords) {
        if (w.text.contains(QLatin1String("19,00")))
            figure = &w;
        if (w.text.contains(u'%'))
            sign = &w;
    }
    ASSERT_TRUE(figure && sign);
    EXPECT_NEAR(middleY(*figure), middleY(*sign), 1.0);
}

// A page is laid out at 72 dpi, where its 12-point text is as many pixels as
// the screen's 9-point text. Afterwards the screen's text (menus, lists) keeps
// its size: half the width of the same text at 18 points, not a third more.
TEST(ReportLayout, ScreenTextKeepsItsSizeAfterAPageWasLaidOut)
{
    const QString text = QStringLiteral("Datenbank der Version 1 migrieren");
    const auto inkWidth = [&text](double points) {
        QImage image(900, 60, QImage::Format_RGB32); // 96 dpi, as a screen
        image.fill(Qt::white);
        QPainter painter(&image);
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPointSizeF(points);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(2, 45, text);
        painter.end();
        int right = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qGray(image.pixel(x, y)) < 128)
                    right = std::max(right, x);
        return right - 2;
    };
    Folder f;
    f.render(QStringLiteral("<p>") + text + QStringLiteral("</p><table><tr><td>") + text + QStringLiteral("</td></tr></table>"));
    const int small = inkWidth(9.0);
    const int large = inkWidth(18.0);
    ASSERT_GT(large, 100);
    EXPECT_NEAR(small, large / 2.0, large * 0.05) << small << " against " << large;
}

// A heading is never the last line of a page: wherever the text before it
// ends, the heading is on the page of what follows it (its line of text, its
// table, or its sums and the first rows of its list).
TEST(ReportLayout, AHeadingStaysWithWhatFollowsIt)
{
    const QString table = QStringLiteral(
        "<table style=\"width: 475px; font-size: 9px;\" border=\"0\" cellpadding=\"2\" cellspacing=\"2\"><tbody>");
    QString sums = table;
    for (int r = 1; r <= 2; ++r)
        sums += QStringLiteral("<tr><td style=\"height: 24px; width: 102px;\">Sum%1</td><td style=\"width: 102px;\">1,00</td></tr>").arg(r);
    sums += QStringLiteral("</tbody></table>");
    auto list = [&table](int rows) {
        QString html = table;
        for (int r = 1; r <= rows; ++r)
            html += QStringLiteral("<tr><td style=\"height: 16px; width: 102px;\">Row%1</td><td style=\"width: 102px;\">1,00</td></tr>").arg(r, 2, 10, QLatin1Char('0'));
        return html + QStringLiteral("</tbody></table>");
    };
    const QString tabHeading = QStringLiteral("<div style=\"text-align: left;\"><h4>Heading</h4></div>");
    const struct {
        const char* name;
        QString tail;
        QString follower; // the first word after the heading
        int fromLines, toLines; // lines of text before it: the heading comes down to the foot of the first page
    } cases[] = {
        {"a line of text", tabHeading + QStringLiteral("Status of the tab<br><br>"), QStringLiteral("Status"), 46, 54},
        {"a table of sums", QStringLiteral("<br><br><h3><b>Heading, 2015</b></h3><br><br>") + sums, QStringLiteral("Sum1"), 34, 48},
        {"sums and a short list", tabHeading + sums + QStringLiteral("<br>") + list(12), QStringLiteral("Row01"), 30, 44},
        {"sums and a list longer than a page", tabHeading + sums + QStringLiteral("<br>") + list(70), QStringLiteral("Row01"), 42, 52},
    };
    Folder f;
    for (const auto& c : cases) {
        QSet<int> headingPages;
        for (int lines = c.fromLines; lines <= c.toLines; ++lines) {
            QString html = QStringLiteral("<p>");
            for (int i = 1; i <= lines; ++i)
                html += QStringLiteral("Line%1<br>").arg(i, 2, 10, QLatin1Char('0'));
            html += QStringLiteral("</p>") + c.tail;
            const auto words = pdftext::words(f.render(html));
            const pdftext::Word* heading = nullptr;
            const pdftext::Word* follower = nullptr;
            for (const pdftext::Word& w : words) {
                if (!heading && w.text.startsWith(QLatin1String("Heading")))
                    heading = &w;
                if (!follower && w.text == c.follower)
                    follower = &w;
            }
            ASSERT_TRUE(heading && follower) << c.name << ", " << lines << " lines";
            EXPECT_EQ(heading->page, follower->page) << c.name << ", " << lines << " lines";
            EXPECT_LT(heading->yMax, follower->yMin) << c.name << ", " << lines << " lines";
            headingPages.insert(heading->page);
        }
        // The heading was at the foot of the first page and at the top of the second.
        EXPECT_EQ(headingPages, (QSet<int>{1, 2})) << c.name;
    }
}

// A row taller than a page runs on from where it starts and is cut between
// two lines of its cells: no line is drawn on two pages (in part on each) or
// below the body, and the PDF's text holds each word once. So in a table laid
// out here, where a cell's larger lines lie between a neighbour's smaller ones,
// and in a table that Qt lays out. (Qt also puts the last line above a page
// into that page's text, outside its body and unseen, where a paragraph runs
// on from one page to the next; there only the edges are checked.)
TEST(ReportLayout, ARowTallerThanAPageIsCutBetweenItsLines)
{
    const QString text = pdftext::numberedWords(QStringLiteral("Word"), 700);
    const QString other = pdftext::numberedWords(QStringLiteral("Big"), 150);
    const QString table = QStringLiteral(
        "<table style=\"width: 575px; font-size: 7px;\" border=\"1\" cellpadding=\"2\" cellspacing=\"1\"><tbody>");
    const QString before = QStringLiteral("<p>Before</p><p>the</p><p>table</p>");
    const struct {
        const char* name;
        QString html;
        bool laidOutHere;
        int words;
    } cases[] = {
        {"plain cells", before + table + QStringLiteral("<tr><td style=\"width: 32px;\">1</td><td style=\"width: 244px; vertical-align: top;\">")
                            + text + QStringLiteral("</td><td style=\"width: 82px;\">-1,190.00</td></tr>"
                                                    "<tr><td>2</td><td>Next</td><td>1.00</td></tr></tbody></table>"),
         true, 700},
        {"a paragraph in a cell", before + QStringLiteral("<table border=\"1\"><tr><td><p>") + text
                                      + QStringLiteral("</p></td><td>cell</td></tr><tr><td>Next</td><td>x</td></tr></table>"),
         false, 700},
        {"lines of two sizes side by side", before + table + QStringLiteral("<tr><td style=\"width: 244px; vertical-align: top;\">")
                                                + text + QStringLiteral("</td><td style=\"width: 244px; vertical-align: top; font-size: 19px;\">")
                                                + other + QStringLiteral("</td></tr></tbody></table>"),
         true, 850},
    };
    Folder f;
    for (const auto& c : cases) {
        ASSERT_EQ(ReportText::fromHtml(c.html)->layoutTableCount(), c.laidOutHere ? 1 : 0) << c.name;
        const QString pdf = f.render(c.html, QStringLiteral("tall.pdf"));
        const auto words = pdftext::words(pdf);
        pdftext::WordCount count = pdftext::countWords(words, QStringLiteral("Word"), kBodyTop, kBodyBottom);
        const pdftext::WordCount big = pdftext::countWords(words, QStringLiteral("Big"), kBodyTop, kBodyBottom);
        count.times.insert(big.times);
        count.outsideTheBody << big.outsideTheBody;
        count.acrossAnEdge << big.acrossAnEdge;
        EXPECT_EQ(count.times.size(), c.words) << c.name;
        EXPECT_TRUE(count.acrossAnEdge.isEmpty()) << c.name << ": " << count.acrossAnEdge.join(u' ').toStdString();
        if (c.laidOutHere) {
            EXPECT_TRUE(count.repeated().isEmpty()) << c.name << ": " << count.repeated().join(u' ').toStdString();
            EXPECT_TRUE(count.outsideTheBody.isEmpty()) << c.name << ": " << count.outsideTheBody.join(u' ').toStdString();
        }
        // The row starts on the first page, below the text before it, and runs on to the next.
        const pdftext::Word* first = nullptr;
        const pdftext::Word* last = nullptr;
        for (const pdftext::Word& w : words) {
            if (!first && w.text == QStringLiteral("Word001"))
                first = &w;
            if (w.text == QStringLiteral("Word700"))
                last = &w;
        }
        ASSERT_TRUE(first && last) << c.name;
        EXPECT_EQ(first->page, 1) << c.name;
        EXPECT_GE(last->page, 2) << c.name;
    }
}

// A shortened text ends in " …" (a blank and U+2026); in a narrow cell the
// ellipsis stays on the line of the text before it.
TEST(ReportLayout, AnEllipsisNeverWrapsOntoALineOfItsOwn)
{
    const QString ellipsis(QChar(0x2026));
    EXPECT_EQ(keepEllipsesOnTheirLine(QStringLiteral("<td title=\"a …\">Abc …</td>")),
              QStringLiteral("<td title=\"a …\">Abc") + QChar(QChar::Nbsp) + ellipsis + QStringLiteral("</td>"));
    EXPECT_EQ(keepEllipsesOnTheirLine(QStringLiteral("Abc…")), QStringLiteral("Abc…"));
    Folder f;
    // Cells from narrower to wider than the text (laid out here, and by Qt for a paragraph in a cell).
    for (int width = 190; width <= 260; width += 5) {
        const QString html = QStringLiteral("<table style=\"width: %1px; font-size: 11px;\" border=\"0\" cellpadding=\"2\" "
                                            "cellspacing=\"1\"><tbody><tr><td style=\"width: %1px;\">Honorar Müller Beratung G "
                                            "…</td></tr></tbody></table><table style=\"width: %1px; font-size: 11px;\" border=\"0\" cellpadding=\"2\" "
                                            "cellspacing=\"1\"><tr><td style=\"width: %1px;\"><p>Honorar Müller Beratung G "
                                            "…</p></td></tr></table>")
                                 .arg(width);
        const auto words = pdftext::words(f.render(html));
        QList<const pdftext::Word*> g, dots;
        for (const pdftext::Word& w : words) {
            if (w.text == QLatin1String("G") || (w.text.startsWith(u'G') && w.text.contains(ellipsis)))
                g << &w;
            if (w.text.contains(ellipsis))
                dots << &w;
        }
        ASSERT_EQ(g.size(), 2) << width;
        ASSERT_EQ(dots.size(), 2) << width;
        for (int i = 0; i < 2; ++i)
            EXPECT_NEAR(middleY(*dots[i]), middleY(*g[i]), 1.0) << width;
    }
}

// The PDF's text holds the letters as written, never a ligature: a search for
// "Offener" finds it in the text, in tables, in the footer and in text made elsewhere.
TEST(ReportLayout, ThePdfTextHoldsPlainLettersNoLigatures)
{
    Folder f;
    f.settings.set("printFooter", Value::string(QStringLiteral("Offene Posten · Seite ")));
    const QString page = QStringLiteral("<h4>Offene Posten</h4><p>Eine Auffahrt, ein Pfiff, ein Flug</p>"
                                        "<table><tr><td>(Offener Posten)<br><small>Stoff</small></td></tr></table>");
    const QString qtPdf = f.env.filePath(QStringLiteral("document.pdf"));
    ASSERT_TRUE(renderToPdf(*documentFromHtml(QStringLiteral("<p>Offener Posten, Auffahrt</p>")), qtPdf,
                            tabPagePdfParameters(), f.env));
    for (const QString& pdf : {f.render(page), qtPdf}) {
        const QString text = pdftext::pages(pdf).join(u' ');
        for (QChar c : text)
            EXPECT_FALSE(c.unicode() >= 0xFB00 && c.unicode() <= 0xFB06) << "a ligature in " << text.toStdString();
        EXPECT_TRUE(text.contains(QLatin1String("Offene"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QLatin1String("Auffahrt"))) << text.toStdString();
    }
    const QString text = pdftext::pages(f.render(page)).join(u' ');
    for (const char* word : {"(Offener Posten)", "Stoff", "Pfiff", "Flug", "Offene Posten · Seite 1"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(word))) << word << " in " << text.toStdString();
}
