/*
 * Draws the export sheet and turns its controls into controller calls; it keeps no export state of
 * its own. The chooser passes the kind to the controller at once, and the buttons call its cancel
 * and close commands. Changes come back through sheetChanged, on which sync reloads the chooser
 * and the page view.
 */
#include "export/tabexportsheet.h"

#include "editing/sheetstate.h"
#include "export/tabexport.h"
#include "platform/localization.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace selvano {

TabExportSheet::TabExportSheet(TabExportController* controller, const Localizer* localizer, QWidget* window)
    : QDialog(window), m_c(controller), m_localizer(localizer), m_kinds(new QComboBox(this)),
      m_pages(this, QStringLiteral("tabPDFViewExport"), QStringLiteral("tabPDFViewIndicatorExport")),
      m_export(new QPushButton(this))
{
    setObjectName(QStringLiteral("tabJournalExportWindow"));
    setWindowTitle(text("Export Tab"));

    m_kinds->setObjectName(QStringLiteral("exportKindChooser"));
    for (const auto& item : TabExportController::chooserItems())
        m_kinds->addItem(text(item.label), item.code);
    // activated fires for a choice by the user and not for setCurrentIndex, so sync can set the
    // chooser without writing the setting.
    connect(m_kinds, &QComboBox::activated, this, [this](int index) {
        m_c->setSelectedKind(m_kinds->itemData(index).toInt());
    });

    auto* cancel = new QPushButton(text("Cancel"), this);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    // With autoDefault on, this button would become the default while focused; off, Return stays
    // with Export.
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
    top->addWidget(m_pages.indicator());

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cancel);
    buttons->addWidget(m_export);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_pages.view(), 1);
    layout->addLayout(buttons);
    resize(620, 760);

    connect(m_c, &TabExportController::sheetChanged, this, &TabExportSheet::sync);
    bindSheet(this, &m_c->sheet(), 0);
    // Picks up the state the controller had before the connection was made.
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

    // A closed sheet is given an empty path, even if the controller still has a rendered PDF.
    m_pages.show(m_c->isRendering(), m_c->sheet().isOpen() ? m_c->pdfPath() : QString(), m_c->renderCount());
}

// Escape and the window's close button end up here. The call goes to the controller and not to
// QDialog::reject, so the sheet's end callback runs and the Export command is enabled again.
void TabExportSheet::reject()
{
    m_c->cancelTabJournalExport();
}

} // namespace selvano
