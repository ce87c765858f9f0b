/*
 * Builds the dialog once and afterwards updates it from the controller's state. Button clicks go
 * straight to controller methods, and changes come back through sheetChanged, which runs sync() to
 * refresh the page view and its indicator. Closing takes the same route through the controller, so
 * the dialog keeps no record of its own about being open.
 */
#include "vat/tabprintsheet.h"

#include "editing/sheetstate.h"
#include "platform/localization.h"
#include "vat/taboverviewcontroller.h"

#include <QHBoxLayout>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace selvano {

TabPrintSheet::TabPrintSheet(TabOverviewController* controller, const Localizer* localizer, QWidget* window)
    : QDialog(window), m_c(controller), m_localizer(localizer),
      m_pages(this, QStringLiteral("tabPDFView"), QStringLiteral("tabPDFViewIndicator"))
{
    setObjectName(QStringLiteral("tabJournalPrintWindow"));
    setWindowTitle(text("Tab Overview"));

    auto button = [this](const char* name, const char* title, void (TabOverviewController::*command)()) {
        auto* b = new QPushButton(text(title), this);
        b->setObjectName(QString::fromLatin1(name));
        // QDialog makes its push buttons auto-default, so without this the Return key could
        // trigger one of them.
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, m_c, command);
        return b;
    };
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(button("refreshButton", "Refresh", &TabOverviewController::generateTabJournal));
    buttons->addWidget(m_pages.indicator());
    buttons->addStretch(1);
    buttons->addWidget(button("previewButton", "Preview", &TabOverviewController::previewJournal));
    buttons->addWidget(button("printButton", "Print\u2026", &TabOverviewController::printJournal));
    buttons->addWidget(button("closeButton", "Close", &TabOverviewController::closeTabJournalPrint));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pages.view(), 1);
    layout->addLayout(buttons);
    resize(620, 760);

    connect(m_c, &TabOverviewController::sheetChanged, this, &TabPrintSheet::sync);
    bindSheet(this, &m_c->sheet(), 0);
    // The signal covers later changes; this call draws the state that exists already.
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
    // An empty path stands for "no PDF to show".
    m_pages.show(m_c->isRendering(), m_c->isPdfShown() ? m_c->pdfPath() : QString(), m_c->renderCount());
}

// QDialog::reject() is not called here, so hiding the dialog is left to the controller.
void TabPrintSheet::reject()
{
    m_c->closeTabJournalPrint();
}

} // namespace selvano
