/*
 * Shows a PDF file in a window whose document and view are created on first use. Each call to
 * showPdf loads the file, places the window and then fits the page to it.
 */
#include "vat/previewwindow.h"

#include "platform/pdfkit.h"
#include "platform/windowing.h"

#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>

namespace selvano {

PreviewWindow::PreviewWindow(QWidget* parent) : QWidget(parent, Qt::Window)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    resize(640, 820);
}

// Defined here, where the PDF module's header is included, because the header only
// forward-declares the types the members own.
PreviewWindow::~PreviewWindow() = default;

bool PreviewWindow::makeDocument()
{
    return makeShownPages(this, this, true, m_document, m_view);
}

void PreviewWindow::closeDocument()
{
    if (m_document)
        m_document->close();
}

void PreviewWindow::setPreviewTitle(const QString& title)
{
    setWindowTitle(title);
}

void PreviewWindow::showPdf(const QString& path)
{
    // The document and the view are used unchecked from here on.
    if (!makeDocument())
        return;
    m_document->load(path);
    m_view->setZoom(PdfPagesView::Zoom::Custom, 1.0);
    // Centred on the screen, its title bar on the screen however small it is.
    showCentredInFront(this, screen() ? screen() : QGuiApplication::primaryScreen());
    m_view->setZoom(PdfPagesView::Zoom::FitInView);
}

} // namespace selvano
