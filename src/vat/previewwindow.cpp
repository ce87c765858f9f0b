#include "vat/previewwindow.h"

#include "platform/windowing.h"

#include <QGuiApplication>
#include <QPdfDocument>
#include <QPdfView>
#include <QScreen>
#include <QVBoxLayout>

namespace selvano {

PreviewWindow::PreviewWindow(QWidget* parent) : QWidget(parent, Qt::Window), m_view(new QPdfView(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
    m_view->setPageMode(QPdfView::PageMode::MultiPage);
    resize(640, 820);
}

PreviewWindow::~PreviewWindow() = default;

QPdfDocument* PreviewWindow::document() const
{
    if (!m_document) {
        m_document = new QPdfDocument(const_cast<PreviewWindow*>(this));
        m_view->setDocument(m_document);
    }
    return m_document;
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
    document()->close();
    m_document->load(path);
    m_view->setZoomMode(QPdfView::ZoomMode::Custom);
    m_view->setZoomFactor(1.0);
    // Centred on the screen, its title bar on the screen however small it is.
    showCentredInFront(this, screen() ? screen() : QGuiApplication::primaryScreen());
    m_view->setZoomMode(QPdfView::ZoomMode::FitInView);
}

} // namespace selvano
