#include "export/tabexportsheet.h"

#include "editing/sheetstate.h"
#include "export/tabexport.h"
#include "platform/localization.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPdfDocument>
#include <QPdfView>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace selvano {

TabExportSheet::TabExportSheet(TabExportController* controller, const Localizer* localizer, QWidget* window)
    : QDialog(window), m_c(controller), m_localizer(localizer), m_kinds(new QComboBox(this)),
      m_document(new QPdfDocument(this)), m_view(new QPdfView(this)), m_indicator(new QProgressBar(this)),
      m_export(new QPushButton(this))
{
    setObjectName(QStringLiteral("tabJournalExportWindow"));
    setWindowTitle(text("Export Tab"));

    m_kinds->setObjectName(QStringLiteral("exportKindChooser"));
    for (const auto& item : TabExportController::chooserItems())
        m_kinds->addItem(text(item.label), item.code);
    connect(m_kinds, &QComboBox::activated, this, [this](int index) {
        m_c->setSelectedKind(m_kinds->itemData(index).toInt());
    });

    m_view->setObjectName(QStringLiteral("tabPDFViewExport"));
    m_view->setPageMode(QPdfView::PageMode::MultiPage);
    m_view->setDocument(m_document);
    m_indicator->setObjectName(QStringLiteral("tabPDFViewIndicatorExport"));
    m_indicator->setRange(0, 0); // runs without an end
    m_indicator->setTextVisible(false);
    m_indicator->setMaximumWidth(160);

    auto* cancel = new QPushButton(text("Cancel"), this);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    cancel->setAutoDefault(false);
    connect(cancel, &QPushButton::clicked, m_c, &TabExportController::cancelTabJournalExport);
    m_export->setText(text("Export"));
    m_export->setObjectName(QStringLiteral("exportButton"));
    m_export->setDefault(true);
    connect(m_export, &QPushButton::clicked, m_c, &TabExportController::closeTabJournalExport);

    auto* top = new QHBoxLayout;
    auto* label = new QLabel(text("Format:"), this);
    label->setBuddy(m_kinds);
    top->addWidget(label);
    top->addWidget(m_kinds);
    top->addStretch(1);
    top->addWidget(m_indicator);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cancel);
    buttons->addWidget(m_export);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_view, 1);
    layout->addLayout(buttons);
    resize(620, 760);

    connect(m_c, &TabExportController::sheetChanged, this, &TabExportSheet::sync);
    bindSheet(this, &m_c->sheet(), 0);
    sync();
}

TabExportSheet::~TabExportSheet() = default;

QString TabExportSheet::text(const char* key) const
{
    const QString k = QString::fromUtf8(key);
    return m_localizer ? m_localizer->text(k) : k;
}

void TabExportSheet::sync()
{
    // The chooser shows the stored kind; a code it does not list writes the CSV.
    int index = m_kinds->findData(m_c->selectedKind());
    if (index < 0)
        index = m_kinds->findData(2);
    m_kinds->setCurrentIndex(index);

    const bool rendering = m_c->isRendering();
    m_indicator->setVisible(rendering);
    const QString pdf = m_c->sheet().isOpen() ? m_c->pdfPath() : QString();
    if (!pdf.isEmpty()) {
        if (m_shownRender != m_c->renderCount()) {
            m_shownRender = m_c->renderCount();
            m_document->close();
            m_document->load(pdf);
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
    if (rendering && isVisible())
        repaint();
}

void TabExportSheet::reject()
{
    m_c->cancelTabJournalExport();
}

} // namespace selvano
