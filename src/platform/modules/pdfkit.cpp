// The module "selvano-pdfkit": Qt's PDF document and view and its print support behind the plain
// interfaces of platform/pdfkit.h. It holds nothing of the program but these classes.
#include "platform/pdfkit.h"

#include <QPdfDocument>
#include <QPdfPageNavigator>
#include <QPdfView>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>

namespace {

using namespace selvano;

// The document may have a QObject parent that deletes it before this wrapper goes. The QPointer
// then turns null, the methods fall back to empty results (false, 0 pages, null image), and the
// destructor has nothing left to delete.
class QtPdfPages final : public PdfPages {
public:
    explicit QtPdfPages(QObject* parent) : m_document(new QPdfDocument(parent)) {}
    ~QtPdfPages() override { delete m_document.data(); }

    bool load(const QString& path) override
    {
        if (!m_document)
            return false;
        // Closed first, so that a failed load doesn't leave the earlier document open behind a
        // false result.
        m_document->close();
        return m_document->load(path) == QPdfDocument::Error::None;
    }
    void close() override
    {
        if (m_document)
            m_document->close();
    }
    bool isReady() const override { return m_document && m_document->status() == QPdfDocument::Status::Ready; }
    int pageCount() const override { return m_document ? m_document->pageCount() : 0; }
    QSizeF pagePointSize(int page) const override { return m_document ? m_document->pagePointSize(page) : QSizeF(); }
    QImage render(int page, const QSize& size) const override
    {
        return m_document ? m_document->render(page, size) : QImage();
    }
    QObject* object() const override { return m_document; }
    QPdfDocument* document() const { return m_document; }

private:
    QPointer<QPdfDocument> m_document;
};

// Shares ownership with the parent widget in the same way as QtPdfPages does with its parent:
// whichever goes first deletes the view, and the QPointer tells the other.
class QtPdfPagesView final : public PdfPagesView {
public:
    QtPdfPagesView(QWidget* parent, bool multiPage) : m_view(new QPdfView(parent))
    {
        m_view->setPageMode(multiPage ? QPdfView::PageMode::MultiPage : QPdfView::PageMode::SinglePage);
    }
    ~QtPdfPagesView() override { delete m_view.data(); }

    QWidget* widget() const override { return m_view; }
    void setDocument(PdfPages* pages) override
    {
        // The cast is unchecked: `pages` must come from this kit's makePages(), and any other
        // implementation of PdfPages would be undefined behaviour. Null detaches the present
        // document. The view doesn't take ownership.
        if (m_view)
            m_view->setDocument(pages ? static_cast<QtPdfPages*>(pages)->document() : nullptr);
    }
    // The factor counts only for Custom, where 1.5 shows the page at 150 percent. In the two
    // fitting modes it is ignored and the view works out the scale from its own size.
    void setZoom(Zoom zoom, double factor) override
    {
        if (!m_view)
            return;
        switch (zoom) {
        case Zoom::Custom:
            m_view->setZoomMode(QPdfView::ZoomMode::Custom);
            m_view->setZoomFactor(factor);
            break;
        case Zoom::FitToWidth:
            m_view->setZoomMode(QPdfView::ZoomMode::FitToWidth);
            break;
        case Zoom::FitInView:
            m_view->setZoomMode(QPdfView::ZoomMode::FitInView);
            break;
        }
    }
    // The reverse of setZoom(). A view that is already gone reports Custom.
    Zoom zoom() const override
    {
        switch (m_view ? m_view->zoomMode() : QPdfView::ZoomMode::Custom) {
        case QPdfView::ZoomMode::FitToWidth:
            return Zoom::FitToWidth;
        case QPdfView::ZoomMode::FitInView:
            return Zoom::FitInView;
        case QPdfView::ZoomMode::Custom:
            break;
        }
        return Zoom::Custom;
    }
    // Pages count from 0, so a missing view gives the same answer as the first page.
    int currentPage() const override { return m_view ? m_view->pageNavigator()->currentPage() : 0; }
    void jumpToPage(int page) override
    {
        // A jump also carries a zoom, so the navigator's present one is passed back to keep it
        // unchanged while the page moves.
        if (m_view)
            m_view->pageNavigator()->jump(page, QPointF(), m_view->pageNavigator()->currentZoom());
    }

private:
    QPointer<QPdfView> m_view;
};

// Holds the printer by value, so the references from printer() and device() name the same object
// and are valid only while the job lives.
class QtPrinterJob final : public PrinterJob {
public:
    QtPrinterJob(const QPageSize& paper, QPageLayout::Orientation orientation) : m_printer(QPrinter::HighResolution)
    {
        m_printer.setPageSize(paper);
        m_printer.setPageOrientation(orientation);
    }
    QPrinter& printer() override { return m_printer; }
    QPagedPaintDevice& device() override { return m_printer; }
    // Replaces the resolution that the HighResolution mode chose in the constructor. Set it before
    // a painter begins on the printer, as Qt doesn't promise an effect later.
    void setResolution(int dotsPerInch) override { m_printer.setResolution(dotsPerInch); }
    int resolution() const override { return m_printer.resolution(); }
    void setFullPage(bool fullPage) override { m_printer.setFullPage(fullPage); }

private:
    QPrinter m_printer;
};

class QtPdfKit final : public PdfKit {
public:
    std::unique_ptr<PdfPages> makePages(QObject* parent) override { return std::make_unique<QtPdfPages>(parent); }
    std::unique_ptr<PdfPagesView> makeView(QWidget* parent, bool multiPage) override
    {
        return std::make_unique<QtPdfPagesView>(parent, multiPage);
    }
    std::unique_ptr<PrinterJob> makePrinter(const QPageSize& paper, QPageLayout::Orientation orientation) override
    {
        return std::make_unique<QtPrinterJob>(paper, orientation);
    }
    // Blocks in a nested event loop until the user decides. The choices go into the printer passed
    // in, so what is painted on it after a true result follows them; false means the dialog was
    // cancelled.
    bool runPrintDialog(QPrinter& printer, QWidget* parent) override
    {
        QPrintDialog dialog(&printer, parent);
        return dialog.exec() == QDialog::Accepted;
    }
};

} // namespace

// One kit, made at the first call, serves all callers and must not be deleted by them. What its
// make functions return belongs to the caller.
extern "C" __attribute__((visibility("default"))) selvano::PdfKit* selvano_pdfkit()
{
    static QtPdfKit kit;
    return &kit;
}
