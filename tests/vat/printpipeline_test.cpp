/*
 * Takes a tab's entries to a PDF on disk and reads the result back by page, line and word
 * position. busyTab makes the entries, reportOf turns them into a page, and produceTabReport
 * writes PDFPreviewTab.html and PDFPreviewTab.pdf into the support folder and stores the footer
 * text in the settings. printJournal and loadPDFTab then work from what lies there, so a report
 * has to be produced first for them to have real content. Environment, ScriptedPanel and
 * ScriptedPreview stand in for the user by counting, recording and answering; two tests use the
 * real print dialog and preview window instead.
 */
#include "vat/printpipeline.h"

#include "platform/pdfkit.h"
#include "vat/htmlimport.h"
#include "vat/previewwindow.h"
#include "vat/tabreport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QHBoxLayout>
#include <QFile>
#include <QPdfDocument>
#include <QPrinter>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTimer>

#include "support/pdftext.h"
#include "support/testsupport.h"
#include "vatfixtures.h"

using namespace selvano;
using namespace vatfixtures;

namespace {

// A print environment on a private support folder, counting beeps and system-viewer calls.
struct Environment {
    Settings settings;
    int beeps = 0;
    QStringList openedInViewer;
    PrintEnvironment env;

    explicit Environment(const QString& folderName = QStringLiteral("support"))
    {
        // A fresh folder for every test, so no render file of an earlier test is found.
        env.supportFolder = QDir::home().filePath(folderName);
        // Removing the folder also removes its own directory, so it has to be made again before a
        // report can be written into it.
        QDir(env.supportFolder).removeRecursively();
        QDir().mkpath(env.supportFolder);
        // These callbacks hold this, so an Environment has to stay where it was built: a copy
        // would go on reading and writing the settings and counters of the first one.
        env.setting = [this](const QString& k) { return settings.get(k); };
        env.setSetting = [this](const QString& k, const Value& v) { settings.values.insert(k, v); };
        env.beep = [this] { ++beeps; };
        env.openInSystemViewer = [this](const QString& p) {
            openedInViewer << p;
            return true;
        };
    }
};

// Ends in a blank because the page number is appended directly when a page is drawn; the stored
// setting holds the text without a number.
const QString kFooter = QStringLiteral("Muster · Tab, Januar 2015 · Page ");

// A tab of many entries, so that the report runs over several pages.
RecordPtr busyTab(int entries)
{
    RecordList list;
    // Indexes divisible by 3 are expenses, the others incomes: 60 entries give 20 and 40, 3
    // entries give 1 and 2, and a single entry is an expense. The day runs from 1 to 28 and starts
    // again, so the dates are not ascending once there are more than 28 entries.
    for (int i = 0; i < entries; ++i)
        list << entry({.kind = i % 3 == 0 ? 1 : 2, .taxTag = 1, .gross = 119.0f, .rate = 19,
                       .title = QStringLiteral("Posten %1").arg(i + 1), .date = QDate(2015, 1, 1 + i % 28)});
    return tab(QStringLiteral("Januar"), list);
}

TabReportPage reportOf(const RecordPtr& t, const Settings& settings)
{
    const RecordList& entries = t->records(QStringLiteral("items"));
    return buildTabReport({t, QStringLiteral("2015"), entries, computePeriodFigures(entries),
                           QStringLiteral("<b>Muster GmbH</b>"), QDate(2015, 3, 1), settings.reader(), english()});
}

// Sends the job to a PDF file instead of asking anyone.
struct ScriptedPanel : PrintPanel {
    // Has to be set before run(), which hands it to the printer.
    QString outputPath;
    // The panel's answer. The printer is set up either way, so a refusal tests that the caller
    // heeds the return value.
    bool accept = true;
    int runs = 0;
    QPageSize paper{QPageSize::A4};
    bool run(QPrinter& printer) override
    {
        ++runs;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(outputPath);
        printer.setPageSize(paper);
        return accept;
    }
};

struct ScriptedPreview : PdfPresenter {
    QString title;
    QStringList shown;
    void setPreviewTitle(const QString& t) override { title = t; }
    void showPdf(const QString& path) override { shown << path; }
};

// Centres are compared rather than edges where a text is placed by its middle, so that small
// differences in its measured width or height count half.
double centreX(const pdftext::Word& w) { return (w.xMin + w.xMax) / 2.0; }
double centreY(const pdftext::Word& w) { return (w.yMin + w.yMax) / 2.0; }

} // namespace

TEST(PrintPipeline, TabReportPdfCarriesTheFiguresAndAFooterOnEveryPage)
{
    Environment e;
    // The entry list is part of the report only with this setting; it is also what makes the
    // report run over at least three pages.
    e.settings.set("prefsExportPrintWithList", Value::boolean(true));
    const RecordPtr t = busyTab(60);
    const TabReportPage page = reportOf(t, e.settings);
    ASSERT_TRUE(produceTabReport(page, e.env).ok);

    EXPECT_EQ(e.settings.get(QStringLiteral("printFooter")), Value::string(kFooter));
    EXPECT_EQ(testsupport::readFile(e.env.filePath(QStringLiteral("PDFPreviewTab.html"))), page.html.toUtf8());

    const QStringList pages = pdftext::pages(e.env.filePath(QStringLiteral("PDFPreviewTab.pdf")));
    ASSERT_GE(pages.size(), 3);
    for (int p = 0; p < pages.size(); ++p)
        EXPECT_EQ(pdftext::lastLine(pages[p]), kFooter + QString::number(p + 1));

    // 40 incomes and 20 expenses of 119.00 gross at 19 %. Amounts and their
    // currency share narrow cells, so rows are read by position.
    const QString pdf = e.env.filePath(QStringLiteral("PDFPreviewTab.pdf"));
    // Gross, 20 x 119 = 2,380 of expenses and 40 x 119 = 4,760 of incomes leave 2,380. Net, each
    // entry is 119 / 1.19 = 100, so 2,000 and 4,000 leave 2,000.
    const auto words = pdftext::words(pdf);
    EXPECT_EQ(pdftext::rowFrom(words, 1, QStringLiteral("with")),
              QStringLiteral("with VAT: -2,380.00 EUR 4,760.00 EUR 2,380.00 EUR"));
    EXPECT_EQ(pdftext::rowFrom(words, 1, QStringLiteral("without")),
              QStringLiteral("without VAT: -2,000.00 EUR 4,000.00 EUR 2,000.00 EUR"));
    // Turnover counts the incomes alone: 40 x 100.00 net.
    EXPECT_EQ(pdftext::rowFrom(words, 1, QStringLiteral("Taxable")),
              QStringLiteral("Taxable turnover (19,00 %): 4,000.00 EUR"));
    const QString all = pages.join(QString());
    // Narrow cells break their text over lines; simplified() turns each run of blanks and line
    // breaks into one blank, so that a phrase can be searched as a whole.
    auto squeezed = [](QString s) { return s.simplified(); };
    EXPECT_TRUE(squeezed(all).contains(QStringLiteral("VAT declaration not created yet")));
    // Row 60 carries 28 January, although the entry added last (index 59) is dated 4 January: the
    // list is numbered by date, not in the order of the tab.
    EXPECT_TRUE(squeezed(all).contains(QStringLiteral("60 1/28/15 Posten")));
    EXPECT_TRUE(all.contains(QStringLiteral("-119.00")));
}

TEST(PrintPipeline, TextColumnIsThePaperLessOneHundredPointsCentredBetweenTheMargins)
{
    Environment e;
    const auto doc = documentFromHtml(QStringLiteral(
        "<table width=\"100%\" cellpadding=\"0\" cellspacing=\"0\"><tr><td>LEFTMARK</td>"
        "<td align=\"right\">RIGHTMARK</td></tr></table>"));
    // 495 is the A4 width of 595 points less 100.
    QePrintableTextView view(*doc, 495, [] { return QString(); });
    EXPECT_EQ(view.width(), 495.0);

    struct Case { QPageSize paper; double width; };
    const Case cases[] = {{QPageSize(QPageSize::A4), 595}, {QPageSize(QPageSize::Letter), 612}};
    for (const Case& c : cases) {
        // The same document is rendered for both papers, so the column has to follow the paper
        // size of the environment: its right edge lies at 545 points on A4 and at 562 on Letter.
        e.env.paperSize = c.paper;
        const QString pdf = e.env.filePath(QStringLiteral("column.pdf"));
        ASSERT_TRUE(renderToPdf(*doc, pdf, tabPagePdfParameters(), e.env));
        const auto words = pdftext::words(pdf);
        pdftext::Word left, right;
        ASSERT_TRUE(pdftext::box(words, 1, {QStringLiteral("LEFTMARK")}, &left));
        ASSERT_TRUE(pdftext::box(words, 1, {QStringLiteral("RIGHTMARK")}, &right));
        // The column starts 50 points in and is 100 points narrower than the paper.
        EXPECT_NEAR(left.xMin, 50.0, 1.0) << c.width;
        EXPECT_NEAR(right.xMax, c.width - 50.0, 1.0) << c.width;
        EXPECT_NEAR(left.yMin, 40.0, 1.5) << c.width;
    }
}

TEST(PrintPipeline, FooterIsCentredAcrossThePageAndInTheBottomMargin)
{
    Environment e;
    e.settings.set("printFooter", Value::string(kFooter));
    const auto doc = documentFromHtml(QStringLiteral("<p>Text</p>"));
    struct Case { PrintParameters parameters; double centreY; };
    // Distances from the top of an A4 page 842 points high: the footer's middle is at 812 in the
    // PDF made for the preview and at 832 in the one for the printer.
    const Case cases[] = {{tabPagePdfParameters(), 842 - 30}, {tabPagePrintParameters(), 842 - 10}};
    for (const Case& c : cases) {
        const QString pdf = e.env.filePath(QStringLiteral("footer.pdf"));
        ASSERT_TRUE(renderToPdf(*doc, pdf, c.parameters, e.env));
        pdftext::Word footer;
        // The box spans all words of the footer including the page number, so the centring is that
        // of the complete line and not of the stored text alone.
        ASSERT_TRUE(pdftext::box(pdftext::words(pdf), 1,
                                 {QStringLiteral("Muster"), QStringLiteral("·"), QStringLiteral("Tab,"),
                                  QStringLiteral("Januar"), QStringLiteral("2015"), QStringLiteral("Page"),
                                  QStringLiteral("1")},
                                 &footer));
        EXPECT_NEAR(centreX(footer), 595 / 2.0, 1.0);
        EXPECT_NEAR(centreY(footer), c.centreY, 2.0);
        EXPECT_LT(footer.yMax - footer.yMin, 11.0); // 8-point type
    }
}

TEST(PrintPipeline, FooterIsTheTextStoredLast)
{
    Environment e;
    // Leaves the page file that printJournal needs and stores this report's own footer, which the
    // next step overwrites.
    ASSERT_TRUE(produceTabReport(reportOf(busyTab(1), e.settings), e.env).ok);
    // Another report stores its footer; the next print of the tab page shows it.
    e.settings.set("printFooter", Value::string(QStringLiteral("Other report · Seite ")));
    ScriptedPanel panel;
    panel.outputPath = e.env.filePath(QStringLiteral("printed.pdf"));
    ASSERT_TRUE(printJournal(e.env, panel));
    const QStringList pages = pdftext::pages(panel.outputPath);
    ASSERT_FALSE(pages.isEmpty());
    // The last page is checked, so its number equals the page count, however many pages the report
    // takes.
    EXPECT_EQ(pdftext::lastLine(pages.last()), QStringLiteral("Other report · Seite %1").arg(pages.size()));
}

TEST(PrintPipeline, PrintJournalPrintsThePageWrittenLastThroughThePanel)
{
    Environment e;
    ScriptedPanel panel;
    panel.outputPath = e.env.filePath(QStringLiteral("printed.pdf"));

    // No page: nothing is printed, the panel is not shown, and the user hears a beep.
    EXPECT_FALSE(printJournal(e.env, panel));
    EXPECT_EQ(e.beeps, 1);
    // The check for a page comes before the panel, so nobody is asked about a print that cannot
    // happen.
    EXPECT_EQ(panel.runs, 0);
    // An empty page counts as none.
    testsupport::writeFile(e.env.filePath(QStringLiteral("PDFPreviewTab.html")), QByteArray());
    EXPECT_FALSE(printJournal(e.env, panel));
    EXPECT_EQ(e.beeps, 2);

    // Three entries are one expense and two incomes, which gives the turnover of 200.00 below.
    ASSERT_TRUE(produceTabReport(reportOf(busyTab(3), e.settings), e.env).ok);
    ASSERT_TRUE(printJournal(e.env, panel));
    EXPECT_EQ(e.beeps, 2);
    EXPECT_EQ(panel.runs, 1);
    const QStringList pages = pdftext::pages(panel.outputPath);
    ASSERT_FALSE(pages.isEmpty());
    EXPECT_EQ(pdftext::rowFrom(pdftext::words(panel.outputPath), 1, QStringLiteral("Taxable")),
              QStringLiteral("Taxable turnover (19,00 %): 200.00 EUR"));
    EXPECT_EQ(pdftext::lastLine(pages.first()), kFooter + QStringLiteral("1"));

    // Cancelled: nothing printed.
    QFile::remove(panel.outputPath);
    panel.accept = false;
    EXPECT_FALSE(printJournal(e.env, panel));
    EXPECT_FALSE(QFile::exists(panel.outputPath));
}

// The print dialog sits over the window that prints, and once it closes the keyboard is back on
// the control it was on (the button that printed), not on the window's first button.
TEST(PrintPipeline, ThePrintDialogSitsOverItsWindowAndTheKeyboardComesBackWhereItWas)
{
    ASSERT_NE(pdfKit(), nullptr) << pdfKitError().toStdString();
    QWidget window;
    auto* layout = new QHBoxLayout(&window);
    auto* settingsButton = new QPushButton(QStringLiteral("Einstellungen"), &window);
    auto* printButton = new QPushButton(QStringLiteral("Drucken …"), &window);
    layout->addWidget(settingsButton);
    layout->addWidget(printButton);
    window.show();
    window.activateWindow();
    // Qt reports no focus widget while none of the application's windows is active, so the focus
    // checks below need an active window.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    for (const bool print : {false, true}) {
        SCOPED_TRACE(print ? "printed" : "cancelled");
        // The second button gets the focus, so that a fallback to the window's first button would
        // show up as a failure.
        printButton->setFocus();
        QWidget* over = nullptr;
        bool answered = false;
        QTimer answer;
        // run() blocks in the dialog's own event loop, so the dialog has to be answered from a
        // timer that fires inside that loop.
        QObject::connect(&answer, &QTimer::timeout, [&] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            // The timer repeats because the dialog may not be up at the first tick; the flag keeps
            // later ticks from answering a second time.
            if (!dialog || answered)
                return;
            answered = true;
            over = dialog->parentWidget();
            // The dialog's own field had the keyboard meanwhile.
            if (QWidget* inside = dialog->focusWidget())
                inside->setFocus();
            if (print)
                dialog->accept();
            else
                dialog->reject();
        });
        answer.start(50);
        QPrinter printer;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QDir(testsupport::home()).filePath(QStringLiteral("printed.pdf")));
        DialogPrintPanel panel;
        EXPECT_EQ(panel.run(printer), print);
        ASSERT_TRUE(answered);
        EXPECT_EQ(over, &window);
        // Lets activation and focus events still queued from the closing dialog arrive before the
        // focus is read.
        QApplication::processEvents();
        EXPECT_EQ(QApplication::focusWidget(), printButton)
            << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "nothing");
    }
}

TEST(PrintPipeline, ReportThatCannotBeWrittenLeavesNoRenderFiles)
{
    Environment e(QStringLiteral("blocked"));
    // The old files go first; then the page cannot be written because its name is taken by a folder.
    testsupport::writeFile(e.env.filePath(QStringLiteral("PDFPreviewTab.pdf")), "old");
    // The subfolder keeps the blocking folder from being empty, so a plain remove cannot clear it
    // out of the way.
    QDir().mkpath(e.env.filePath(QStringLiteral("PDFPreviewTab.html")) + QStringLiteral("/inside"));
    const Status st = produceTabReport(reportOf(busyTab(1), e.settings), e.env);
    EXPECT_FALSE(st.ok);
    EXPECT_FALSE(st.error.isEmpty());
    // The PDF of an earlier report must not survive a failed one, or it would be shown as the
    // current report.
    EXPECT_FALSE(QFile::exists(e.env.filePath(QStringLiteral("PDFPreviewTab.pdf"))));
}

TEST(PrintPipeline, LoadPdfTabShowsThePreviewOrTheSystemViewer)
{
    Environment e;
    // The file does not exist here; both ways of showing it merely record the path they are given.
    const QString pdf = e.env.filePath(QStringLiteral("PDFPreviewTab.pdf"));

    ScriptedPreview preview;
    loadPDFTab(e.env, preview);
    EXPECT_EQ(preview.title, QStringLiteral("Preview - Tab"));
    EXPECT_EQ(preview.shown, QStringList{pdf});
    EXPECT_TRUE(e.openedInViewer.isEmpty());

    // With this setting the path goes to the system viewer and the preview receives its title but
    // no PDF.
    e.settings.set("loadInPreview.app", Value::boolean(true));
    ScriptedPreview untouched;
    loadPDFTab(e.env, untouched);
    EXPECT_EQ(untouched.title, QStringLiteral("Preview - Tab"));
    EXPECT_TRUE(untouched.shown.isEmpty());
    EXPECT_EQ(e.openedInViewer, QStringList{pdf});
}

TEST(PrintPipeline, PreviewWindowShowsTheRenderedPdfAndReplacesIt)
{
    Environment e;
    e.settings.set("prefsExportPrintWithList", Value::boolean(true));
    ASSERT_TRUE(produceTabReport(reportOf(busyTab(60), e.settings), e.env).ok);

    PreviewWindow window;
    loadPDFTab(e.env, window);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Preview - Tab"));
    EXPECT_TRUE(window.isVisible());
    const int pages = window.document()->pageCount();
    EXPECT_EQ(pages, pdftext::pages(e.env.filePath(QStringLiteral("PDFPreviewTab.pdf"))).size());

    // The second report goes to the same path with one entry instead of 60. A window that kept the
    // document it had loaded would still count the old pages.
    ASSERT_TRUE(produceTabReport(reportOf(busyTab(1), e.settings), e.env).ok);
    loadPDFTab(e.env, window);
    EXPECT_LT(window.document()->pageCount(), pages);
    EXPECT_EQ(qobject_cast<QPdfDocument*>(window.document()->object())->status(), QPdfDocument::Status::Ready);

    // A missing PDF leaves the view empty.
    QFile::remove(e.env.filePath(QStringLiteral("PDFPreviewTab.pdf")));
    loadPDFTab(e.env, window);
    EXPECT_EQ(window.document()->pageCount(), 0);
}

TEST(HtmlImport, FontSizesResolveFromTheParentAsInABrowser)
{
    const auto doc = documentFromHtml(QStringLiteral(
        "<h3>Head<small>small</small></h3>"
        "<font face=\"Lucida Grande\" size=\"4\">Large"
        "<table style=\"font-size: 7px;\"><tr><td>Seven<br><small>Less</small></td></tr></table>"
        "<table><tr><td>Medium</td></tr></table></font>"));
    // Keyed by the text of each fragment, which is why the sample gives each font size a word of
    // its own.
    QHash<QString, double> sizes;
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QFont f = it.fragment().charFormat().font();
            // A QFont carries either a pixel or a point size and returns -1 for the other, so
            // whichever is set is taken. trimmed() also drops the line separator a line break
            // leaves in the text.
            sizes.insert(it.fragment().text().trimmed(), f.pixelSize() > 0 ? f.pixelSize() : f.pointSizeF());
        }
    // The heading is 1.17 times the medium size of 12, and small text is its parent's size divided
    // by 1.2: 14.04 / 1.2 = 11.7.
    EXPECT_NEAR(sizes.value(QStringLiteral("Head")), 14.04, 0.01);
    EXPECT_NEAR(sizes.value(QStringLiteral("small")), 11.7, 0.01);
    EXPECT_NEAR(sizes.value(QStringLiteral("Large")), 13.5, 0.01);
    EXPECT_NEAR(sizes.value(QStringLiteral("Seven")), 7.0, 0.01);
    EXPECT_NEAR(sizes.value(QStringLiteral("Less")), 7.0 / 1.2, 0.01);
    // A table starts again from the medium size: this one lies inside the font of 13.5 and still
    // gets 12.
    EXPECT_NEAR(sizes.value(QStringLiteral("Medium")), 12.0, 0.01);
}
