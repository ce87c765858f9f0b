#pragma once
// PDF pages and printers, from a module loaded at their first use.
//
// Qt's PDF library (with the network library it needs), its PDF view and the print support are
// about 3 MB of memory mapped and relocated at a start that links them, and the first window
// needs none of them. So the program does not link them: the module "selvano-pdfkit" does, and
// the program loads it the first time a PDF is shown, read or printed (pdfKit()). The module
// gives its objects through the plain interfaces below; what it makes for a widget or an object
// is a child of the parent it is given (a QPdfView, a QPdfDocument), so Qt's ownership and
// lookups (findChild) work as for any other child.
//
// The module is looked for beside the program, in ../lib/selvano of an installed program and in
// the build tree. When it cannot be loaded, pdfKit() answers null and pdfKitError() says why;
// the program is told once (reportModuleFailure: the composition root shows moduleMissingAlert)
// and the caller goes on without the pages or the print.
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QSize>
#include <QSizeF>
#include <QString>

#include <memory>

class QObject;
class QPagedPaintDevice;
class QPrinter;
class QWidget;

namespace selvano {

// A PDF document (a QPdfDocument, child of the parent it was made with).
class PdfPages {
public:
    virtual ~PdfPages() = default; // deletes the document when its parent has not
    // Reads the PDF at path in place of what was open; false when it cannot be read.
    virtual bool load(const QString& path) = 0;
    virtual void close() = 0;
    // Read and usable.
    virtual bool isReady() const = 0;
    virtual int pageCount() const = 0;
    virtual QSizeF pagePointSize(int page) const = 0;
    virtual QImage render(int page, const QSize& size) const = 0;
    // The QPdfDocument.
    virtual QObject* object() const = 0;
};

// A view of a PdfPages (a QPdfView, child of the parent widget it was made with).
class PdfPagesView {
public:
    enum class Zoom { Custom, FitToWidth, FitInView };
    virtual ~PdfPagesView() = default; // deletes the view when its parent has not
    virtual QWidget* widget() const = 0;
    virtual void setDocument(PdfPages* pages) = 0;
    virtual void setZoom(Zoom zoom, double factor = 1.0) = 0;
    virtual Zoom zoom() const = 0;
    virtual int currentPage() const = 0;
    virtual void jumpToPage(int page) = 0;
};

// A printer for one job (a QPrinter at high resolution).
class PrinterJob {
public:
    virtual ~PrinterJob() = default;
    virtual QPrinter& printer() = 0;
    virtual QPagedPaintDevice& device() = 0; // the same printer, to paint on
    virtual void setResolution(int dotsPerInch) = 0;
    virtual int resolution() const = 0;
    // Paints the whole paper, margins included.
    virtual void setFullPage(bool fullPage) = 0;
};

class PdfKit {
public:
    virtual ~PdfKit() = default;
    virtual std::unique_ptr<PdfPages> makePages(QObject* parent) = 0;
    // A view of several pages below each other, or of one page at a time.
    virtual std::unique_ptr<PdfPagesView> makeView(QWidget* parent, bool multiPage) = 0;
    virtual std::unique_ptr<PrinterJob> makePrinter(const QPageSize& paper, QPageLayout::Orientation orientation) = 0;
    // The platform's print dialog for the job; false when cancelled.
    virtual bool runPrintDialog(QPrinter& printer, QWidget* parent) = 0;
};

// The module's kit, loaded by the first call; null when it cannot be loaded. Main thread only.
PdfKit* pdfKit();
// Why the module could not be loaded.
QString pdfKitError();
// Pages owned by `owner` and a view of them (several below each other, or one at a time) added to
// the layout of `container`, made together the first time; false, and nothing made, when the
// module cannot be loaded.
bool makeShownPages(QObject* owner, QWidget* container, bool multiPage, std::unique_ptr<PdfPages>& pages,
                    std::unique_ptr<PdfPagesView>& view);

} // namespace selvano

// The module's entry point: the kit, made once.
extern "C" {
using SelvanoPdfKitEntry = selvano::PdfKit* (*)();
}
