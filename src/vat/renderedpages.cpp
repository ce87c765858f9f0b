/*
 * Shows finished PDF pages in a viewer and runs a busy bar while new ones are being made. What
 * show() displays follows from its arguments; the render number kept in m_shownRender decides
 * whether the file is read again.
 */
#include "vat/renderedpages.h"

#include "platform/pdfkit.h"

#include <QProgressBar>
#include <QVBoxLayout>

namespace selvano {

RenderedPages::RenderedPages(QWidget* sheet, const QString& viewName, const QString& indicatorName)
    : m_sheet(sheet), m_view(new QWidget(sheet)), m_indicator(new QProgressBar(sheet))
{
    m_view->setObjectName(viewName);
    auto* layout = new QVBoxLayout(m_view);
    layout->setContentsMargins(0, 0, 0, 0);
    m_indicator->setObjectName(indicatorName);
    m_indicator->setRange(0, 0); // runs without an end
    m_indicator->setTextVisible(false);
    m_indicator->setMaximumWidth(160);
}

RenderedPages::~RenderedPages() = default;

bool RenderedPages::makeDocument()
{
    return makeShownPages(m_sheet, m_view, true, m_document, m_pdfView);
}

void RenderedPages::show(bool rendering, const QString& pdfPath, int renderCount)
{
    m_indicator->setVisible(rendering);
    if (!pdfPath.isEmpty() && makeDocument()) {
        if (m_shownRender != renderCount) {
            m_shownRender = renderCount;
            m_document->load(pdfPath);
        }
        m_pdfView->setZoom(PdfPagesView::Zoom::FitToWidth);
        m_view->show();
    } else {
        m_view->hide();
        if (!rendering) {
            if (m_document)
                m_document->close();
            // Forgets the render that was shown, so the next pages are loaded even when they come
            // with the same count.
            m_shownRender = -1;
        }
    }
    if (rendering && m_sheet->isVisible())
        m_sheet->repaint();
}

} // namespace selvano
