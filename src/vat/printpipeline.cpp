/*
 * Turns a stored HTML page into paged output, on a PDF file or a printer, and opens the finished
 * PDF for viewing. Both outputs follow the same path: fix the page layout, derive the column width
 * from the paper, then let QePrintableTextView paginate and draw the text with its footer. They
 * differ in where the paper comes from, the environment alone or the print panel as well.
 * Settings, beep and system viewer are reached through the callbacks of PrintEnvironment.
 */
#include "vat/printpipeline.h"

#include "platform/alerts.h"
#include "platform/fileio.h"
#include "platform/paths.h"
#include "platform/pdfkit.h"
#include "platform/services.h"
#include "platform/settingkeys.h"
#include "platform/settings.h"
#include "platform/workspace.h"
#include "vat/htmlimport.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPointer>
#include <QTextDocument>
#include <QWidget>

#include <algorithm>

namespace selvano {

namespace {

constexpr int kPointsPerInch = 72;
// The size of text that names no size of its own, in points (= pixels at 72 dpi).
constexpr double kMediumFontSize = 12.0;
// The text column of A4 portrait, for tables sized before the paper is known.
constexpr double kA4Column = 495.0;

// Formatted text starts from a plain sans-serif face; pages name their own
// fonts where they want others.
QFont defaultReportFont()
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPointSizeF(kMediumFontSize);
    return pageFont(f);
}

QFont footerFont()
{
    QFont f = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    f.setPointSizeF(8.0);
    return pageFont(f);
}

// The paper of the user's page setup in the given orientation, painted in full:
// the pipeline places everything itself, margins included.
QPageLayout fullPageLayout(const QPageSize& paper, QPageLayout::Orientation orientation)
{
    QPageLayout layout(paper, orientation, QMarginsF(0, 0, 0, 0), QPageLayout::Point);
    // In full-page mode the painter's origin is the corner of the paper, so the margins added in
    // print() are the only ones.
    layout.setMode(QPageLayout::FullPageMode);
    return layout;
}

std::function<QString()> footerReader(const PrintEnvironment& env)
{
    // Holds the environment by reference, so the returned function must not outlive it. Both
    // callers keep it in a view that is local to the call.
    return [&env] { return env.footerText(); };
}

} // namespace

QString PrintEnvironment::filePath(const QString& fileName) const
{
    return QDir(supportFolder).filePath(fileName);
}

QString PrintEnvironment::footerText() const
{
    // Without a setting reader the text is empty and the footer is just the page number.
    return setting ? setting(settingkeys::printFooter.name()).toString() : QString();
}

PrintEnvironment printEnvironmentFor(const Services& services)
{
    // The callbacks copy the service pointers, not the Services object, so the services themselves
    // must outlive the environment. Paper size and orientation keep their defaults, A4 portrait,
    // until a caller changes them.
    PrintEnvironment env;
    env.supportFolder = services.paths ? services.paths->supportFolder() : QString();
    SettingsStore* settings = services.settings;
    env.setting = [settings](const QString& key) { return settings ? settings->value(key) : Value(); };
    env.setSetting = [settings](const QString& key, const Value& v) {
        if (settings)
            settings->setValue(key, v);
    };
    AlertService* alerts = services.alerts;
    env.beep = [alerts] {
        if (alerts)
            alerts->beep();
    };
    Workspace* workspace = services.workspace;
    env.openInSystemViewer = [workspace](const QString& path) { return workspace && workspace->openFile(path); };
    return env;
}

PrintParameters tabPagePdfParameters()
{
    return PrintParameters{QMarginsF(20, 40, 20, 60), QPageLayout::Portrait, 100.0};
}

PrintParameters tabPagePrintParameters()
{
    // The bottom margin sets both the room for the text and the place of the footer. On A4, 842
    // points high, the 20 here leave 782 points for the body, while the 60 of the PDF leave 742.
    return PrintParameters{QMarginsF(20, 40, 20, 20), std::nullopt, 100.0};
}

std::unique_ptr<QTextDocument> documentFromHtml(const QString& html)
{
    auto doc = std::make_unique<QTextDocument>();
    doc->setDefaultFont(defaultReportFont());
    doc->setDocumentMargin(0);
    doc->setUseDesignMetrics(true);
    // The 495 points are the A4 width of 595 less the usual reduction of 100.
    setReportHtml(*doc, prepareReportHtml(html, kMediumFontSize, kA4Column));
    return doc;
}

std::unique_ptr<ReportText> readBackReport(const QString& path)
{
    const Result<QByteArray> bytes = readWholeFile(path);
    // The result is tested before it is dereferenced; an unreadable file and an empty one end the
    // same way.
    if (!bytes.ok() || bytes->isEmpty())
        return nullptr;
    auto text = ReportText::fromHtml(QString::fromUtf8(*bytes));
    if (text->isEmpty())
        return nullptr;
    return text;
}

std::unique_ptr<QTextDocument> readBackHtml(const QString& path)
{
    const Result<QByteArray> bytes = readWholeFile(path);
    if (!bytes.ok() || bytes->isEmpty())
        return nullptr;
    auto doc = documentFromHtml(QString::fromUtf8(*bytes));
    if (doc->isEmpty())
        return nullptr;
    return doc;
}

// ---- QePrintableTextView ------------------------------------------------------

QePrintableTextView::QePrintableTextView(const ReportText& text, double width, std::function<QString()> footer)
    : m_text(&text), m_width(width), m_footer(std::move(footer))
{
}

// m_ownText is declared before m_text and so is initialised first; swapping the two members would
// make m_text read a pointer that is not set yet.
QePrintableTextView::QePrintableTextView(const QTextDocument& text, double width, std::function<QString()> footer)
    : m_ownText(ReportText::fromDocument(text)), m_text(m_ownText.get()), m_width(width), m_footer(std::move(footer))
{
}

QePrintableTextView::~QePrintableTextView() = default;

// Lays the whole text out once, splits that layout into page ranges by the body height and draws
// one range per page. The footer is drawn from the same painter after each range.
int QePrintableTextView::print(QPagedPaintDevice& device, const QMarginsF& margins)
{
    const QSizeF page = device.pageLayout().fullRectPoints().size();
    const double bodyHeight = page.height() - margins.top() - margins.bottom();
    // A column or body without any extent prints nothing, and the caller sees 0 pages.
    if (m_width <= 0 || bodyHeight <= 0)
        return 0;

    // The text is laid out on the device itself, which works at 72 dpi: one
    // pixel of the page is one point, so "11px" in the page is 11 points.
    const ReportLayout layout(*m_text, m_width, &device);
    const QList<PageRange> pages = layout.paginate(bodyHeight);

    QPainter painter;
    if (!painter.begin(&device))
        return 0;
    // The column is centred between the side margins.
    const double free = page.width() - margins.left() - margins.right() - m_width;
    // On A4 with side margins of 20 and a column of 495, 60 points are free and the column starts
    // at 20 + 30 = 50. A column wider than the space starts at the left margin and runs on to the
    // right.
    const double x = margins.left() + std::max(0.0, free / 2.0);
    for (qsizetype p = 0; p < pages.size(); ++p) {
        // The device begins on its first page, so a new one is requested only between pages;
        // otherwise the output would open with a blank sheet.
        if (p > 0)
            device.newPage();
        // The shift to the column is undone before the footer is drawn, because the footer is
        // placed in page coordinates.
        painter.save();
        painter.translate(x, margins.top());
        layout.draw(painter, pages[p]);
        painter.restore();
        drawPageBorder(painter, page, int(p + 1), margins.bottom());
    }
    painter.end();
    return int(pages.size());
}

void QePrintableTextView::drawPageBorder(QPainter& painter, const QSizeF& pageSize, int pageNumber,
                                         double bottomMargin) const
{
    // The footer is read again for each page. No separator is added, so "Page " gives "Page 3",
    // while "Page" gives "Page3".
    const QString text =
        replaceUnprintableText(m_footer ? m_footer() : QString(), reportFontsCanDraw) + QString::number(pageNumber);
    const QFont font = footerFont();
    // Measured for the device being painted on, so that the width used for centring matches the
    // drawn text at its resolution.
    const QFontMetricsF metrics(font, painter.device());
    const double textWidth = metrics.horizontalAdvance(text);
    const double textHeight = metrics.height();
    const double bottom = double(float(bottomMargin));
    const double left = (pageSize.width() - textWidth) / 2.0;
    // Centres the line in the bottom margin: with a page height of 842, a margin of 60 and a text
    // height of 10, the top is 842 - 35 = 807, which leaves 25 points above and below.
    const double top = pageSize.height() - (bottom + textHeight) / 2.0;

    painter.save();
    painter.setFont(font);
    painter.setPen(Qt::black);
    // drawText takes the baseline, not the top edge, hence the added ascent.
    painter.drawText(QPointF(left, top + metrics.ascent()), text);
    painter.restore();
}

// ---- Render to PDF and print with panel ----------------------------------------

bool renderToPdf(const QTextDocument& text, const QString& pdfPath, const PrintParameters& parameters,
                 const PrintEnvironment& environment)
{
    // The temporary ReportText lives until the call returns, which is long enough for the view
    // that points to it.
    return renderToPdf(*ReportText::fromDocument(text), pdfPath, parameters, environment);
}

bool renderToPdf(const ReportText& text, const QString& pdfPath, const PrintParameters& parameters,
                 const PrintEnvironment& environment)
{
    // The PDF is built in memory first, so a failed rendering leaves an existing file at the path
    // as it was.
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    int pages = 0;
    {
        // The writer and the view live in their own block and are gone before the buffer is closed
        // and read.
        QPdfWriter writer(&buffer);
        writer.setCreator(QStringLiteral("Selvano"));
        writer.setResolution(kPointsPerInch);
        writer.setPageLayout(fullPageLayout(environment.paperSize,
                                            parameters.orientation.value_or(environment.orientation)));
        const double paperWidth = writer.pageLayout().fullRectPoints().width();
        QePrintableTextView view(text, paperWidth - parameters.widthReduction, footerReader(environment));
        pages = view.print(writer, parameters.margins);
    }
    buffer.close();
    // Zero pages means that the column had no room or that painting could not begin; no file is
    // written then.
    if (pages == 0 || buffer.data().isEmpty())
        return false;
    return bool(writeFileAtomically(pdfPath, buffer.data()));
}

bool DialogPrintPanel::run(QPrinter& printer)
{
    PdfKit* kit = pdfKit();
    // Without the PDF module the result is the same as for a cancelled dialog.
    if (!kit)
        return false;
    // The panel sits over the window that prints, and the keyboard goes back to where it was
    // (the button that printed), not to whatever comes first in a window.
    const QPointer<QWidget> focus = QApplication::focusWidget();
    // An explicit parent wins, then the window of the focused widget, then the active window.
    QWidget* parent = m_parent ? m_parent : focus ? focus->window() : QApplication::activeWindow();
    const bool printed = kit->runPrintDialog(printer, parent);
    // The widget may be destroyed or hidden while the dialog is open; the QPointer turns null in
    // the first case, and the second is tested here.
    if (focus && focus->isVisible()) {
        focus->activateWindow();
        focus->setFocus(Qt::OtherFocusReason);
    }
    return printed;
}

bool printWithPanel(const QTextDocument& text, const PrintParameters& parameters,
                    const PrintEnvironment& environment, PrintPanel& panel)
{
    return printWithPanel(*ReportText::fromDocument(text), parameters, environment, panel);
}

bool printWithPanel(const ReportText& text, const PrintParameters& parameters,
                    const PrintEnvironment& environment, PrintPanel& panel)
{
    PdfKit* kit = pdfKit();
    if (!kit)
        return false;
    const std::unique_ptr<PrinterJob> job =
        kit->makePrinter(environment.paperSize, parameters.orientation.value_or(environment.orientation));
    // The panel runs before anything is measured, since the user may change the paper there.
    if (!panel.run(job->printer()))
        return false;
    // The paper and orientation are what the user left in the panel.
    job->setResolution(kPointsPerInch);
    job->setFullPage(true);
    QPagedPaintDevice& printer = job->device();
    // Read after the panel: a switch from A4 portrait to landscape widens the paper from 595 to
    // 842 points and the column from 495 to 742.
    const double paperWidth = printer.pageLayout().fullRectPoints().width();
    QePrintableTextView view(text, paperWidth - parameters.widthReduction, footerReader(environment));
    return view.print(printer, parameters.margins) > 0;
}

// ---- The tab page ---------------------------------------------------------------

bool printJournal(const PrintEnvironment& environment, PrintPanel& panel)
{
    const auto text = readBackReport(environment.filePath(QString::fromLatin1(kTabPageHtmlFile)));
    if (!text) {
        // Only a page that cannot be read back or holds no text beeps; cancelling the panel
        // returns false silently.
        if (environment.beep)
            environment.beep();
        return false;
    }
    return printWithPanel(*text, tabPagePrintParameters(), environment, panel);
}

void loadPDFTab(const PrintEnvironment& environment, PdfPresenter& preview)
{
    preview.setPreviewTitle(QString::fromLatin1(kTabPreviewTitle));
    const QString path = environment.filePath(QString::fromLatin1(kTabPagePdfFile));
    // Without a setting reader the preview window is used.
    const bool inSystemViewer =
        environment.setting && environment.setting(settingkeys::loadInPreview.name()).toBool();
    if (inSystemViewer) {
        if (environment.openInSystemViewer)
            environment.openInSystemViewer(path);
        // Once the system viewer is chosen, the preview window stays out of it, whatever the
        // viewer call returns.
        return;
    }
    preview.showPdf(path);
}

} // namespace selvano
