#include "vat/tabprintsheet.h"

#include "editing/sheetstate.h"
#include "platform/localization.h"
#include "vat/taboverviewcontroller.h"

#include <QHBoxLayout>
#include <QPdfDocument>
#include <QPdfView>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace selvano {

TabPrintSheet::TabPrintSheet(TabOverviewController* controller, const Localizer* localizer, QWidget* window)
    : QDialog(window), m_c(controller), m_localizer(localizer), m_document(new QPdfDocument(this)),
      m_view(new QPdfView(this)), m_indicator(new QProgressBar(this))
{
    setObjectName(QStringLiteral("tabJournalPrintWindow"));
    setWindowTitle(text("Tab Overview"));
    m_view->setObjectName(QStringLiteral("tabPDFView"));
    m_view->setPageMode(QPdfView::PageMode::MultiPage);
    m_view->setDocument(m_document);
    m_indicator->setObjectName(QStringLiteral("tabPDFViewIndicator"));
    m_indicator->setRange(0, 0); // runs without an end
    m_indicator->setTextVisible(false);
    m_indicator->setMaximumWidth(160);

    auto button = [this](const char* name, const char* title, void (TabOverviewController::*command)()) {
        auto* b = new QPushButton(text(title), this);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, m_c, command);
        return b;
    };
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(button("refreshButton", "Refresh", &TabOverviewController::generateTabJournal));
    buttons->addWidget(m_indicator);
    buttons->addStretch(1);
    buttons->addWidget(button("previewButton", "Preview", &TabOverviewController::previewJournal));
    buttons->addWidget(button("printButton", "Print\u2026", &TabOverviewController::printJournal));
    buttons->addWidget(button("closeButton", "Close", &TabOverviewController::closeTabJournalPrint));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_view, 1);
    layout->addLayout(buttons);
    resize(620, 760);

    connect(m_c, &TabOverviewController::sheetChanged, this, &TabPrintSheet::sync);
    bindSheet(this, &m_c->sheet(), 0);
    sync();
}

TabPrintSheet::~TabPrintSheet() = default;

QString TabPrintSheet::text(const char* key) const
{
    const QString k = QString::fromUtf8(key);
    return m_localizer ? m_localizer->text(k) : k;
}

void TabPrintSheet::sync()
{
    const bool rendering = m_c->isRendering();
    m_indicator->setVisible(rendering);
    if (m_c->isPdfShown()) {
        if (m_shownRender != m_c->renderCount()) {
            m_shownRender = m_c->renderCount();
            m_document->close();
            m_document->load(m_c->pdfPath());
        }
        m_view->setZoomMode(QPdfView::ZoomMode::FitToWidth);
        m_view->show();
    } else {
        m_view->hide();
        if (!rendering) {
            m_document->close();
            m_shownRender = -1;
        }
    }
    // The page is made right after this, before the event loop runs again:
    // draw the indicator now.
    if (rendering && isVisible())
        repaint();
}

void TabPrintSheet::reject()
{
    m_c->closeTabJournalPrint();
}

} // namespace selvano
