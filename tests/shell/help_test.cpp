// The help side: the About window, the e-book and the help pages, the manual
// window with its printing, the built manual files and the label-texts panel.
#include "platform/localization.h"
#include "platform/settingkeys.h"
#include "platform/testing/recordingworkspace.h"
#include "shell/aboutwindow.h"
#include "shell/guicontroller.h"
#include "shell/helpcommands.h"
#include "platform/pdfkit.h"
#include "shell/ibookcontroller.h"
#include "shell/manualbook.h"
#include "vat/printpipeline.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QListView>
#include <QPageSize>
#include <QPdfDocument>
#include <QPdfWriter>
#include <QPainter>
#include <QPen>
#include <QScreen>
#include <QStandardPaths>
#include <QLabel>
#include <QTableView>
#include <QTimeZone>
#include <QtTest/QTest>

#include <memory>

#include "support/pdfprintpanel.h"
#include "support/servicesfixture.h"
#include "support/testsupport.h"

using namespace selvano;
using K = RecordingWorkspace::Call::Kind;

namespace {

// The centre of the area that windows may use, without panels or docks, and not of the whole
// screen.
QPoint screenCentre()
{
    return QGuiApplication::primaryScreen()->availableGeometry().center();
}

// A pixel of difference is allowed in each direction, because QRect::center() gives whole pixels:
// for a width of 4 starting at 0 it gives 1. The frame is measured with its title bar, not just
// the contents.
bool isCentred(const QWidget* w)
{
    const QPoint d = w->frameGeometry().center() - screenCentre();
    return std::abs(d.x()) <= 1 && std::abs(d.y()) <= 1;
}

// Asks the pdfinfo tool for the page count, so the result does not depend on the code under test.
// A line such as "Pages:   12" gives 12, since the six characters of the label are cut off and the
// blanks trimmed. The result is -1 if the program fails or prints no such line.
int pdfPages(const QString& path)
{
    QByteArray out;
    if (testsupport::runProgram(QStringLiteral("pdfinfo"), {path}, &out) != 0)
        return -1;
    for (const QByteArray& line : out.split('\n'))
        if (line.startsWith("Pages:"))
            return line.mid(6).trimmed().toInt();
    return -1;
}

// A PDF of pages of the given sizes (points), each with a frame, for the print tests.
QString writePdf(const QString& name, const QList<QSizeF>& pages)
{
    const QString path = testsupport::home() + QStringLiteral("/") + name;
    QPdfWriter writer(path);
    // At 72 dots per inch one drawing unit is one point, so page sizes and drawing coordinates use
    // the same numbers.
    writer.setResolution(72);
    QPainter painter;
    for (int i = 0; i < pages.size(); ++i) {
        // Size and margins have to be set before the page starts, be it by begin() for the first
        // page or newPage() for the others; set later, they would miss the page they are meant
        // for.
        writer.setPageSize(QPageSize(pages[i], QPageSize::Point));
        writer.setPageMargins({});
        if (i == 0)
            painter.begin(&writer);
        else
            writer.newPage();
        painter.setPen(QPen(Qt::black, 2));
        // Leaves 10 points free on each side: a page of 595 x 842 gets a frame of 575 x 822.
        painter.drawRect(QRectF(QPointF(10, 10), pages[i] - QSizeF(20, 20)));
    }
    painter.end();
    return path;
}

// Gives each test a fresh set of test services with the workspace and the localizer replaced by
// the fixture's own, so that opened pages can be read back and the language is known to be
// English.
struct Help : ::testing::Test {
    Help()
    {
        ts.services.workspace = &workspace;
        ts.services.localizer = &localizer;
    }
    // Services whose resources folder holds nothing: no manual, no label file.
    testsupport::TestServices& emptyResources()
    {
        // Only the resources root differs from the usual test folders. The fixture owns the
        // result, and a second call would destroy the first one. It has alerts of its own, so
        // beeps are counted there and not in ts, and its localizer is not replaced here.
        auto roots = testsupport::TestServices::testRoots();
        roots.resources = testsupport::home() + QStringLiteral("/no-resources");
        QDir().mkpath(roots.resources);
        bare = std::make_unique<testsupport::TestServices>(roots);
        bare->services.workspace = &workspace;
        return *bare;
    }

    testsupport::TestServices ts;
    std::unique_ptr<testsupport::TestServices> bare;
    RecordingWorkspace workspace;
    Localizer localizer{Localizer::Language::English};
};

} // namespace

TEST_F(Help, ShowAboutMakesOneControllerAndCentresItsWindowEveryTime)
{
    GUIController gui(ts.services);
    EXPECT_EQ(gui.aboutNIBController(), nullptr);
    gui.showAbout();
    AboutNIBController* about = gui.aboutNIBController();
    ASSERT_NE(about, nullptr);
    QWidget* window = about->window();
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(isCentred(window));
    // Moved away and closed by the user, then asked for again.
    window->move(window->pos() + QPoint(150, 90));
    window->close();
    // Proves that the move took effect; otherwise the centring found below would say nothing.
    EXPECT_FALSE(isCentred(window));
    gui.showAbout();
    EXPECT_EQ(gui.aboutNIBController(), about);
    EXPECT_EQ(about->window(), window);
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(isCentred(window));
    // Counts the children in the object tree, so a second controller left beside the first would
    // be found even if the getter returns the old one.
    EXPECT_EQ(gui.findChildren<AboutNIBController*>().size(), 1);
}

TEST_F(Help, EveryHelpCommandAndAboutLinkOpensItsPage)
{
    HelpCommands help(ts.services);
    AboutNIBController about(ts.services);
    const struct {
        std::function<void()> run;
        const char* url;
    } cases[] = {
        {[&] { help.openKurzanleitung(); }, "https://selvano.example/manual/"},
        {[&] { help.openHelp(); }, "https://selvano.example/help/"},
        {[&] { help.openZAZid(); }, "https://zazid.example/"},
        {[&] { about.openManuals(); }, "https://zazid.example/support/manuals/manuals.html"},
        {[&] { about.openDravik(); }, "https://dravik.example/"},
        {[&] { about.openSupport(); }, "https://zazid.example/support/support.html"},
        {[&] { about.openACK(); }, "https://dravik.example/acknowledgment.html"},
    };
    for (const auto& c : cases) {
        workspace.clear();
        c.run();
        // Compares the whole record, so an extra call fails the case as much as a wrong address.
        EXPECT_EQ(workspace.calls(), (std::vector<RecordingWorkspace::Call>{{K::OpenUrl, QString::fromLatin1(c.url)}}))
            << c.url;
    }
    // The About window's buttons are wired to the same pages.
    QWidget* window = about.window();
    // The buttons are found by object name, so these names must stay in step with the window's.
    // click() goes through the signal connection, which the direct calls above leave out.
    for (const char* name : {"aboutManualsLink", "aboutDravikLink", "aboutSupportLink", "aboutAckLink"}) {
        auto* button = window->findChild<QAbstractButton*>(QString::fromLatin1(name));
        ASSERT_NE(button, nullptr) << name;
        workspace.clear();
        button->click();
        EXPECT_EQ(workspace.arguments(K::OpenUrl).size(), 1) << name;
    }
    EXPECT_TRUE(window->findChild<QLabel*>(QStringLiteral("aboutVersion"))->text().contains(AboutNIBController::versionText()));
}

TEST_F(Help, TheEBookOpensWithTheReaderOrFallsBackToItsPage)
{
    const QString ebookPage = QStringLiteral("https://selvano.example/ibook/");
    const QString epub = ts.paths.resourcePath(kManualEpubFile);
    // Needed first: without the built book the fallback below could happen for another reason.
    ASSERT_TRUE(QFileInfo(epub).isFile()) << qPrintable(epub);

    // No reader configured: the page.
    HelpCommands help(ts.services);
    help.showIBookWindow();
    // The attempt with the reader is recorded even though it fails, so two calls are expected, in
    // this order.
    EXPECT_EQ(workspace.calls(), (std::vector<RecordingWorkspace::Call>{{K::OpenWith, epub, kEbookReaderIdentifier},
                                                                         {K::OpenUrl, ebookPage}}));
    // A reader: the EPUB's path, and no page.
    workspace.clear();
    workspace.setLaunchable(kEbookReaderIdentifier);
    help.showIBookWindow();
    EXPECT_EQ(workspace.calls(), (std::vector<RecordingWorkspace::Call>{{K::OpenWith, epub, kEbookReaderIdentifier}}));
    // The reader is there but the EPUB is not: the page.
    workspace.clear();
    HelpCommands noBook(emptyResources().services);
    noBook.showIBookWindow();
    ASSERT_EQ(workspace.calls().size(), 2u);
    EXPECT_EQ(workspace.calls()[1], (RecordingWorkspace::Call{K::OpenUrl, ebookPage}));
}

TEST_F(Help, TheReaderIsTheSettingsCommandOrTheFirstOneFound)
{
    const auto finder = [](QStringList installed) {
        return [installed](const QString& name) { return installed.contains(name) ? "/usr/bin/" + name : QString(); };
    };
    EXPECT_EQ(ebookReaderLaunchCommand(ts.settings, finder({})), LaunchCommand{});
    // fbreader wins although okular stands first in the list, so the order of preference lies in
    // the function and not in the finder.
    EXPECT_EQ(ebookReaderLaunchCommand(ts.settings, finder({"okular", "fbreader"})),
              (LaunchCommand{"/usr/bin/fbreader", {}}));
    // The quotes keep the blank inside the program's path, and the rest becomes the argument list.
    // The setting also wins over okular, which the finder would have found.
    ts.settings.set(settingkeys::ebookReaderCommand, "\"/opt/My Reader/read\" --book");
    EXPECT_EQ(ebookReaderLaunchCommand(ts.settings, finder({"okular"})),
              (LaunchCommand{"/opt/My Reader/read", {"--book"}}));
}

TEST_F(Help, TheManualWindowShowsTheBuiltPdfWithAThumbnailPerPage)
{
    iBookController manual(ts.services);
    // The window is built on first showing, not by the constructor.
    EXPECT_FALSE(manual.isWindowLoaded());
    manual.showWindow();
    ASSERT_TRUE(manual.isWindowLoaded());
    EXPECT_TRUE(manual.window()->isVisible());
    // Centred on the screen; on a screen lower or narrower than the window its title bar
    // and left edge stay on the screen.
    const QRect frame = manual.window()->frameGeometry();
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    if (frame.width() <= available.width() && frame.height() <= available.height()) {
        EXPECT_TRUE(isCentred(manual.window()));
    } else {
        EXPECT_TRUE(available.contains(frame.topLeft())) << frame.x() << "," << frame.y();
    }
    const int pages = manual.pageCount();
    // More than one page is needed, or the jump to the last page below would not leave page 0.
    EXPECT_GT(pages, 1);
    EXPECT_EQ(pages, pdfPages(ts.paths.resourcePath(kManualPdfFile)));
    QListView* thumbnails = manual.pdfThumbnailView();
    ASSERT_EQ(thumbnails->model()->rowCount(), pages);
    EXPECT_EQ(thumbnails->palette().color(QPalette::Base), QColor::fromRgbF(0.82f, 0.847f, 0.878f));
    EXPECT_FALSE(thumbnails->model()->index(0, 0).data(Qt::DecorationRole).value<QIcon>().isNull());

    // A thumbnail turns the page.
    EXPECT_EQ(manual.currentPage(), 0);
    // The signal is emitted by hand, without a mouse event that would depend on the layout.
    // Thumbnail rows and pages both count from 0, so the last is pages - 1.
    emit thumbnails->clicked(thumbnails->model()->index(pages - 1, 0));
    EXPECT_EQ(manual.currentPage(), pages - 1);

    // The three download buttons open the maker's support page.
    for (const char* name : {"downloadPDFButton", "downloadEPUBButton", "iBookStoreButton"}) {
        workspace.clear();
        manual.window()->findChild<QAbstractButton*>(QString::fromLatin1(name))->click();
        EXPECT_EQ(workspace.arguments(K::OpenUrl), QStringList{"https://dravik.example/support/"}) << name;
    }
}

TEST_F(Help, AMissingManualLeavesTheWindowEmptyAndPrintsNothing)
{
    testsupport::TestServices& s = emptyResources();
    iBookController manual(s.services);
    testsupport::PdfPrintPanel panel;
    panel.outputPath = testsupport::home() + QStringLiteral("/nothing.pdf");
    manual.setPrintPanel(&panel);
    manual.showWindow();
    EXPECT_EQ(manual.pageCount(), 0);
    EXPECT_EQ(manual.pdfThumbnailView()->model()->rowCount(), 0);
    // The refusal comes before the panel runs: no run, no file, and one beep in the alerts of the
    // bare services.
    EXPECT_FALSE(manual.printPDF());
    EXPECT_EQ(panel.runs, 0);
    EXPECT_EQ(s.alerts.beeps(), 1);
    EXPECT_FALSE(QFileInfo::exists(panel.outputPath));
}

TEST(ManualPrint, PagesAreTurnedAndReducedOnlyWhenNeeded)
{
    const QSizeF a4 = QPageSize(QPageSize::A4).size(QPageSize::Point);
    const QSizeF a3 = QPageSize(QPageSize::A3).size(QPageSize::Point);
    const QSizeF a5 = QPageSize(QPageSize::A5).size(QPageSize::Point);
    const QSizeF a4Paper(595, 842); // the paper as the printer rounds it
    // The scale comes from the tighter side. A3 is about 842 x 1191 points, so on 595 x 842 the
    // width asks for 595 / 842, about 0.7067, and the height for 842 / 1191, about 0.7070; the
    // smaller one counts. A page is turned when its orientation differs from the paper's, and A3
    // lying on its side then needs the same scale. A5 keeps 1.0, as a smaller page is not
    // enlarged.
    const struct {
        const char* what;
        QSizeF page, paper;
        bool valid, rotated;
        double scale;
    } cases[] = {
        {"A3 on A4: reduced to fit", a3, a4Paper, true, false, 595.0 / a3.width()},
        {"A5 on A4: its own size", a5, a4Paper, true, false, 1.0},
        {"A4 on A4: its own size", a4, a4Paper, true, false, 1.0},
        {"landscape A4 on portrait A4: turned, its own size", a4.transposed(), a4Paper, true, true, 1.0},
        {"landscape A3 on portrait A4: turned and reduced", a3.transposed(), a4Paper, true, true, 595.0 / a3.width()},
        {"portrait A5 on landscape A4: turned", a5, a4Paper.transposed(), true, true, 1.0},
        {"a page without width", QSizeF(0, 842), a4Paper, false, false, 1.0},
        {"a page without height", QSizeF(595, 0), a4Paper, false, false, 1.0},
        {"paper without area", a4, QSizeF(), false, false, 1.0},
    };
    for (const auto& c : cases) {
        const PdfPagePlacement p = placePdfPage(c.page, c.paper);
        EXPECT_EQ(p.valid, c.valid) << c.what;
        // A refused placement is not held to any rotation or scale.
        if (!c.valid)
            continue;
        EXPECT_EQ(p.rotated, c.rotated) << c.what;
        EXPECT_NEAR(p.scale, c.scale, 1e-3) << c.what;
    }
}

TEST_F(Help, PrintingTheManualGivesAsManyPagesAsItHas)
{
    // pdfPages() would give -1 without the tool, and the comparison would fail for a reason that
    // has nothing to do with printing.
    if (QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty())
        GTEST_SKIP() << "pdfinfo (poppler-utils) missing";
    iBookController manual(ts.services);
    testsupport::PdfPrintPanel panel;
    panel.outputPath = testsupport::home() + QStringLiteral("/printed manual.pdf");
    manual.setPrintPanel(&panel);
    // showWindow() has not been called, so printing has to work without the window having been
    // opened.
    ASSERT_TRUE(manual.printPDF());
    EXPECT_EQ(panel.runs, 1);
    EXPECT_EQ(pdfPages(panel.outputPath), manual.pageCount());
    EXPECT_EQ(ts.alerts.beeps(), 0);
}

TEST_F(Help, EveryPrintedPageGoesOnTheUsersPaper)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty())
        GTEST_SKIP() << "pdfinfo (poppler-utils) missing";
    const QSizeF a4 = QPageSize(QPageSize::A4).size(QPageSize::Point);
    ASSERT_NE(pdfKit(), nullptr) << qPrintable(pdfKitError());
    const std::unique_ptr<PdfPages> document = pdfKit()->makePages(nullptr);
    ASSERT_TRUE(document->load(writePdf("mixed.pdf", {a4.transposed(), QPageSize(QPageSize::A3).size(QPageSize::Point),
                                                      QPageSize(QPageSize::A5).size(QPageSize::Point)})));
    testsupport::PdfPrintPanel panel;
    panel.outputPath = testsupport::home() + QStringLiteral("/mixed-printed.pdf");
    const PrintEnvironment environment = printEnvironmentFor(ts.services);
    ASSERT_TRUE(printPdfDocument(*document, panel, environment));
    // Every page on the portrait A4 paper.
    QPdfDocument printed;
    ASSERT_EQ(printed.load(panel.outputPath), QPdfDocument::Error::None);
    ASSERT_EQ(printed.pageCount(), 3);
    // Each page's frame (10 points inside its edges) as a share of the paper, centred:
    // the landscape page turned at its size, the A3 page reduced, the A5 page at its size.
    const struct {
        // The landscape A4 frame of 822 x 575 stands as 575 x 822 once turned, so it covers 575 /
        // 595, about 0.97, of the width and 822 / 842, about 0.98, of the height; left unturned
        // and reduced it would cover only about half the height. The A3 frame shrinks with its
        // page: 821.89 x 0.7067 is about 581 points, or 0.98 of the width. The A5 frame covers
        // 399.53 / 595, about 0.67.
        double width, height;
    } frames[] = {
        {(a4.width() - 20) / a4.width(), (a4.height() - 20) / a4.height()},
        {(841.89 - 20) * (595.0 / 841.89) / a4.width(), (1190.55 - 20) * (595.0 / 841.89) / a4.height()},
        {(419.53 - 20) / a4.width(), (595.28 - 20) / a4.height()},
    };
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(printed.pagePointSize(i).width(), a4.width(), 1.0) << i;
        EXPECT_NEAR(printed.pagePointSize(i).height(), a4.height(), 1.0) << i;
        // At 595 x 842 pixels one pixel is about one point of the A4 paper.
        const QImage page = printed.render(i, QSize(595, 842)).convertToFormat(QImage::Format_ARGB32);
        // Grows into the smallest rectangle round all dark pixels, which is the frame's outline
        // since nothing else is drawn on the pages. Mostly transparent pixels are passed over,
        // because an unpainted background can be transparent black and would count as dark.
        QRect ink;
        for (int y = 0; y < page.height(); ++y)
            for (int x = 0; x < page.width(); ++x)
                if (const QRgb p = page.pixel(x, y); qAlpha(p) > 128 && qGray(p) < 200)
                    ink |= QRect(x, y, 1, 1);
        ASSERT_FALSE(ink.isEmpty()) << i;
        // A share of 0.01 is about 6 of 595 pixels, which leaves room for line width and
        // smoothing.
        EXPECT_NEAR(double(ink.width()) / page.width(), frames[i].width, 0.01) << i;
        EXPECT_NEAR(double(ink.height()) / page.height(), frames[i].height, 0.01) << i;
        EXPECT_NEAR(ink.center().x(), page.width() / 2, 2) << i;
        EXPECT_NEAR(ink.center().y(), page.height() / 2, 2) << i;
    }
}

TEST_F(Help, ADocumentWithoutPagesPrintsNothingAndBeeps)
{
    ASSERT_NE(pdfKit(), nullptr) << qPrintable(pdfKitError());
    // Nothing is loaded into it, which gives a document without pages.
    const std::unique_ptr<PdfPages> empty = pdfKit()->makePages(nullptr);
    testsupport::PdfPrintPanel panel;
    panel.outputPath = testsupport::home() + QStringLiteral("/empty-printed.pdf");
    EXPECT_FALSE(printPdfDocument(*empty, panel, printEnvironmentFor(ts.services)));
    EXPECT_EQ(panel.runs, 0);
    EXPECT_EQ(ts.alerts.beeps(), 1);
}

TEST_F(Help, TheBuiltEBookIsASoundEpub)
{
    const QString epub = ts.paths.resourcePath(kManualEpubFile);
    ASSERT_TRUE(QFileInfo(epub).isFile());
    // Runs outside the program, so the book is judged by another ZIP and XML reader. EPUB wants
    // the mimetype entry first and uncompressed, so that the file type can be recognised from its
    // first bytes. The script then follows container.xml to the package file and parses each item
    // listed there as XML, so a PNG image in the list would fail. Item paths are relative to the
    // package's folder, "a/b.opf" giving "a/", and the package has to sit in a folder for that.
    const QByteArray script =
        "import sys, zipfile\n"
        "z = zipfile.ZipFile(sys.argv[1])\n"
        "assert z.testzip() is None, 'a damaged entry'\n"
        "first = z.infolist()[0]\n"
        "assert first.filename == 'mimetype', first.filename\n"
        "assert first.compress_type == zipfile.ZIP_STORED, 'mimetype is compressed'\n"
        "assert z.read('mimetype') == b'application/epub+zip'\n"
        "import xml.dom.minidom as m\n"
        "c = m.parseString(z.read('META-INF/container.xml'))\n"
        "opf = c.getElementsByTagName('rootfile')[0].getAttribute('full-path')\n"
        "p = m.parseString(z.read(opf))\n"
        "base = opf.rsplit('/', 1)[0] + '/'\n"
        "for item in p.getElementsByTagName('item'):\n"
        "    m.parseString(z.read(base + item.getAttribute('href')))\n"
        "assert p.getElementsByTagName('dc:title')[0].firstChild.data == 'Selvano Manual'\n"
        "print('ok')\n";
    QByteArray out;
    // A failed assert ends Python with a non-zero code, and "ok" is printed only after the last
    // check.
    EXPECT_EQ(testsupport::runProgram(QStringLiteral("python3"), {QStringLiteral("-c"), QString::fromUtf8(script), epub}, &out), 0);
    EXPECT_EQ(out.trimmed(), QByteArray("ok"));
}

TEST_F(Help, TheSameManualMakesTheSameEBook)
{
    const QString xhtml = QStringLiteral("<?xml version=\"1.0\"?><html xmlns=\"http://www.w3.org/1999/xhtml\"><head>"
                                         "<title>A &amp; B</title></head><body><p>x</p></body></html>");
    // The time is passed in and fixed; books stamped with the current time could differ from one
    // call to the next.
    const QDateTime when(QDate(2026, 3, 1), QTime(12, 0), QTimeZone::utc());
    const QString a = testsupport::home() + QStringLiteral("/a.epub");
    const QString b = testsupport::home() + QStringLiteral("/b.epub");
    ASSERT_TRUE(writeManualEpub(xhtml, a, when));
    ASSERT_TRUE(writeManualEpub(xhtml, b, when));
    EXPECT_EQ(testsupport::readFile(a), testsupport::readFile(b));
    // The title comes back as plain text, with the escaped ampersand decoded; without a title
    // element a fixed name takes its place.
    EXPECT_EQ(manualTitle(xhtml), QStringLiteral("A & B"));
    EXPECT_EQ(manualTitle(QStringLiteral("<p>no title</p>")), QStringLiteral("Selvano Manual"));
    // A book that cannot be written leaves no file and says so.
    EXPECT_FALSE(writeManualEpub(xhtml, testsupport::home() + QStringLiteral("/no/such/folder/c.epub"), when));
}

TEST_F(Help, TheLabelPanelEditsTheReportLabelSettings)
{
    ts.settings.setString("locPage", "Page");
    HelpCommands help(ts.services);
    help.showLocPanel();
    LocPanel* panel = help.locPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_TRUE(isCentred(panel));
    // Rows found through labels are used as rows of the table's model, so both must number them
    // alike; sorting or filtering between the two would break the checks.
    QAbstractItemModel* model = panel->table()->model();
    LabelTextsModel* labels = help.labelTexts();
    const int row = labels->rowOf("locPage");
    ASSERT_GE(row, 0);
    EXPECT_GT(model->rowCount(), 40); // every loc key of the shipped file
    for (int r = 0; r < model->rowCount(); ++r)
        EXPECT_TRUE(labels->keyAt(r).startsWith("loc")) << qPrintable(labels->keyAt(r));
    EXPECT_EQ(model->index(row, LabelTextsModel::TextColumn).data().toString(), QStringLiteral("Page"));

    // The text column is editable and written to its setting; the label column is not.
    EXPECT_TRUE(model->flags(model->index(row, LabelTextsModel::TextColumn)) & Qt::ItemIsEditable);
    EXPECT_FALSE(model->flags(model->index(row, LabelTextsModel::LabelColumn)) & Qt::ItemIsEditable);
    EXPECT_TRUE(model->setData(model->index(row, LabelTextsModel::TextColumn), QStringLiteral("Seite")));
    EXPECT_EQ(ts.settings.stringValue("locPage"), QStringLiteral("Seite"));
    EXPECT_FALSE(model->setData(model->index(row, LabelTextsModel::LabelColumn), QStringLiteral("x")));
    // The label still reads "Page" while the text beside it has become "Seite", so an edit of the
    // text does not reach the label.
    EXPECT_EQ(model->index(row, LabelTextsModel::LabelColumn).data().toString(), QStringLiteral("Page"));
    // A change made elsewhere shows.
    ts.settings.setString("locPage", "Blatt");
    EXPECT_EQ(model->index(row, LabelTextsModel::TextColumn).data().toString(), QStringLiteral("Blatt"));

    // Shown again: the same panel, centred again.
    panel->move(panel->pos() + QPoint(120, 60));
    help.showLocPanel();
    EXPECT_EQ(help.locPanel(), panel);
    EXPECT_TRUE(isCentred(panel));
}

// With SELVANO_HELP_SHOTS naming a folder: pictures of the About window, the
// manual window and the label panel in English and German, to look at.
TEST_F(Help, WindowPicturesWhenAskedFor)
{
    const QString folder = qEnvironmentVariable("SELVANO_HELP_SHOTS");
    if (folder.isEmpty())
        GTEST_SKIP() << "SELVANO_HELP_SHOTS not set";
    QDir().mkpath(folder);
    ts.settings.setString("locPage", "Page");
    ts.settings.setString("locDate", "Date");
    for (const auto language : {Localizer::Language::English, Localizer::Language::German}) {
        Localizer texts(language);
        // The services hold a plain pointer to this pass's localizer. Each window lives in a block
        // of its own, so it is gone before texts is.
        ts.services.localizer = &texts;
        const QString tag = language == Localizer::Language::German ? QStringLiteral("de") : QStringLiteral("en");
        {
            AboutNIBController about(ts.services);
            about.showCentred();
            EXPECT_TRUE(about.window()->grab().save(folder + "/about_" + tag + ".png"));
        }
        {
            iBookController manual(ts.services);
            manual.showWindow();
            QTest::qWait(300);
            // Pages count from 0, so this is the second one.
            manual.goToPage(1);
            QTest::qWait(500); // the view renders its page on a thread of its own
            EXPECT_TRUE(manual.window()->grab().save(folder + "/manual_" + tag + ".png"));
        }
        {
            HelpCommands help(ts.services);
            help.showLocPanel();
            EXPECT_TRUE(help.locPanel()->grab().save(folder + "/labels_" + tag + ".png"));
        }
    }
    // The last texts object has gone with the loop, so the pointer has to be put back before the
    // services are used again.
    ts.services.localizer = &localizer;
    // A landscape A4, an A3 and an A5 page printed on portrait A4.
    const QSizeF a4 = QPageSize(QPageSize::A4).size(QPageSize::Point);
    const std::unique_ptr<PdfPages> document = pdfKit()->makePages(nullptr);
    document->load(writePdf("mixed.pdf", {a4.transposed(), QPageSize(QPageSize::A3).size(QPageSize::Point),
                                          QPageSize(QPageSize::A5).size(QPageSize::Point)}));
    testsupport::PdfPrintPanel panel;
    // Goes into the pictures' folder, to be looked at with them.
    panel.outputPath = folder + "/mixed-printed.pdf";
    EXPECT_TRUE(printPdfDocument(*document, panel, printEnvironmentFor(ts.services)));
}
