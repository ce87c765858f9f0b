#include "vat/renderedpages.h"

#include <QPdfDocument>
#include <QPdfView>
#include <QProgressBar>

namespace selvano {

RenderedPages::RenderedPages(QWidget* sheet, const QString& viewName, const QString& indicatorName)
    : m_sheet(sheet), m_view(new QPdfView(sheet)), m_indicator(new QProgressBar(sheet))
{
    m_view->setObjectName(viewName);
    m_view->setPageMode(QPdfView::PageMode::MultiPage);
    m_indicator->setObjectName(indicatorName);
    m_indicator->setRange(0, 0); // runs without an end
    m_indicator->setTextVisible(false);
    m_indicator->setMaximumWidth(160);
}

QPdfDocument* RenderedPages::document() const
{
    if (!m_document) {
        m_document = new QPdfDocument(m_sheet);
        m_view->setDocument(m_document);
    }
    return m_document;
}

void RenderedPages::show(bool rendering, const QString& pdfPath, int renderCount)
{
    m_indicator->setVisible(rendering);
    if (!pdfPath.isEmpty()) {
        if (m_shownRender != renderCount) {
            m_shownRender = renderCount;
            document()->close();
            m_document->load(pdfPath);
        }
        m_view->setZoomMode(QPdfView::ZoomMode::FitToWidth);
        m_view->show();
    } else {
        m_view->hide();
        if (!rendering) {
            if (m_document)
                m_document->close();
            m_shownRender = -1;
        }
    }
    if (rendering && m_sheet->isVisible())
        m_sheet->repaint();
}

} // namespace selvano
