#pragma once
// The road of every report to paper or PDF: the report writer stores its page
// as HTML (UTF-8) in a render file of the support folder and its footer text in
// the setting "printFooter"; the pipeline reads the page back as formatted text
// (ReportText: the page's plain tables laid out by the pipeline itself, the
// rest through QTextDocument; see reporttext.h), sets it in a column as wide as
// the paper less 100 points at 72 dpi (a font pixel is a point, a CSS length
// pixel 0.75 points), paginates it by lines and table rows within the margins
// and either renders a PDF without asking anything or prints through the print
// panel. Every page gets the footer text followed by its page number.
#include "platform/services.h"
#include "platform/value.h"
#include "vat/reporttext.h"

#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QSizeF>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QPagedPaintDevice;
class QPainter;
class QPrinter;
class QTextDocument;
class QWidget;

namespace selvano {

using SettingReader = std::function<Value(const QString&)>;
using SettingWriter = std::function<void(const QString&, const Value&)>;

// Render files of the tab pages, in the support folder.
inline constexpr const char* kTabPageHtmlFile = "PDFPreviewTab.html";
inline constexpr const char* kTabPagePdfFile = "PDFPreviewTab.pdf";
inline constexpr const char* kTabPreviewTitle = "Preview - Tab";

// What the pipeline needs from the rest of the program. The composition root
// fills it from the settings store, the folders and the workspace services.
struct PrintEnvironment {
    QString supportFolder;                               // where the render files live
    SettingReader setting;                               // reads "printFooter" and "loadInPreview.app"
    SettingWriter setSetting;                            // report writers store "printFooter" through it
    std::function<void()> beep;
    std::function<bool(const QString& path)> openInSystemViewer; // the desktop's PDF viewer
    // The user's page setup.
    QPageSize paperSize{QPageSize::A4};
    QPageLayout::Orientation orientation = QPageLayout::Portrait;

    QString filePath(const QString& fileName) const;
    QString footerText() const; // the current "printFooter"
};

// The environment of the running program (or of a test's doubles): the support
// folder, the settings store, the beep of the alert service and the workspace's viewer.
PrintEnvironment printEnvironmentFor(const Services& services);

// One use of the recipe.
struct PrintParameters {
    QMarginsF margins;                                    // left, top, right, bottom, in points
    std::optional<QPageLayout::Orientation> orientation;  // unset: the user's page setup decides
    double widthReduction = 100.0;                        // the text column is the paper width less this
};

// Rendering a tab page to PDF: margins 40 top, 20 left and right, 60 bottom, portrait.
PrintParameters tabPagePdfParameters();
// Printing the tab page with the panel: margins 40 top, 20 left, right and bottom; page setup orientation.
PrintParameters tabPagePrintParameters();

// Formatted text from an HTML page, all of it through Qt's importer (for
// readers that want a QTextDocument, such as an RTF writer).
std::unique_ptr<QTextDocument> documentFromHtml(const QString& html);
// The read-back step: the page in the render file as formatted text; null when
// the file is missing or unreadable or its page holds no text.
std::unique_ptr<ReportText> readBackReport(const QString& path);
// The same as a QTextDocument, all of it through Qt's importer.
std::unique_ptr<QTextDocument> readBackHtml(const QString& path);

// The column a report is set in. It lays the formatted text out on the device
// it prints on (at 72 dpi), gives each page the lines and rows that fit on it,
// and draws the footer on every page: the footer text with the page number
// right behind it, in the 8-point system font, centred across the page and in
// the bottom margin.
class QePrintableTextView {
public:
    // The text must outlive the view.
    QePrintableTextView(const ReportText& text, double width, std::function<QString()> footer);
    // Keeps its own copy of the document.
    QePrintableTextView(const QTextDocument& text, double width, std::function<QString()> footer);
    ~QePrintableTextView();
    QePrintableTextView(const QePrintableTextView&) = delete;
    QePrintableTextView& operator=(const QePrintableTextView&) = delete;

    double width() const { return m_width; }

    // Prints every page on a device whose resolution is 72 dpi and whose page
    // layout paints the full page; the column is centred between the side
    // margins. Returns the number of pages, 0 when the device cannot be painted on.
    int print(QPagedPaintDevice& device, const QMarginsF& margins);

    // The footer of one page of size pageSize (points), in page coordinates.
    void drawPageBorder(QPainter& painter, const QSizeF& pageSize, int pageNumber, double bottomMargin) const;

private:
    std::unique_ptr<ReportText> m_ownText;
    const ReportText* m_text;
    double m_width;
    std::function<QString()> m_footer;
};

// Render to PDF: the text paginated on the user's paper into pdfPath, written
// atomically. No panel. False when nothing could be written.
bool renderToPdf(const ReportText& text, const QString& pdfPath, const PrintParameters& parameters,
                 const PrintEnvironment& environment);
bool renderToPdf(const QTextDocument& text, const QString& pdfPath, const PrintParameters& parameters,
                 const PrintEnvironment& environment);

// The print panel. The program's shows the platform's print dialog; tests use a
// double that sends the job to a PDF file.
class PrintPanel {
public:
    virtual ~PrintPanel() = default;
    // Lets the user set up the printer; false when cancelled.
    virtual bool run(QPrinter& printer) = 0;
};

// The print dialog over `parent` (without one: over the window with the keyboard); once it
// closes, the keyboard is back where it was.
class DialogPrintPanel : public PrintPanel {
public:
    explicit DialogPrintPanel(QWidget* parent = nullptr) : m_parent(parent) {}
    bool run(QPrinter& printer) override;

private:
    QWidget* m_parent;
};

// Print with panel: true when the job was handed on, false when cancelled.
bool printWithPanel(const ReportText& text, const PrintParameters& parameters,
                    const PrintEnvironment& environment, PrintPanel& panel);
bool printWithPanel(const QTextDocument& text, const PrintParameters& parameters,
                    const PrintEnvironment& environment, PrintPanel& panel);

// Where a rendered PDF is shown inside the program (the preview window).
class PdfPresenter {
public:
    virtual ~PdfPresenter() = default;
    virtual void setPreviewTitle(const QString& title) = 0;
    virtual void showPdf(const QString& path) = 0;
};

// Prints the tab page written last ("PDFPreviewTab.html") with the print panel.
// A missing or empty page prints nothing and beeps. True when a job was handed on.
bool printJournal(const PrintEnvironment& environment, PrintPanel& panel);

// Shows "PDFPreviewTab.pdf": in the preview window, or in the system's viewer
// when "loadInPreview.app" is set. The preview's title is set either way.
void loadPDFTab(const PrintEnvironment& environment, PdfPresenter& preview);

} // namespace selvano
