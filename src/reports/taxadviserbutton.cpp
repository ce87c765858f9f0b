/*
 * Puts the tax-adviser button and a progress bar into one box in the window's command row and
 * shows one of them at a time, according to the busy flag in the output's window state. A click
 * goes directly to the controller's TaxAdviserFolder.
 */
#include "reports/taxadviserbutton.h"

#include "platform/localization.h"
#include "reports/journalcontroller.h"
#include "reports/journalwindow.h"

#include <QBoxLayout>
#include <QHBoxLayout>
#include <QProgressBar>
#include <QPushButton>

namespace selvano {

QWidget* addTaxAdviserButton(JournalWindow* window, JournalController* controller, const Localizer* localizer)
{
    const QString key = QStringLiteral("Folder for the Tax Adviser…");
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("steuerberaterBox"));
    auto* button = new QPushButton(localizer ? localizer->text(key) : key, box);
    button->setObjectName(QStringLiteral("steuerberaterButton"));
    auto* indicator = new QProgressBar(box);
    indicator->setObjectName(QStringLiteral("steuerberaterIndicator"));
    indicator->setTextVisible(false);
    // Capped at the button's width so that the swap doesn't widen the row.
    indicator->setMaximumWidth(button->sizeHint().width());
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(button);
    layout->addWidget(indicator);
    window->commandArea()->addWidget(box);

    // Captures the pointers by value because the connection below outlives this function.
    auto show = [controller, button, indicator] {
        const bool busy = controller->output().windowState().taxAdviserBusy;
        button->setVisible(!busy);
        indicator->setVisible(busy);
        indicator->setRange(0, busy ? 0 : 1); // a range of 0 to 0 runs the indicator
    };
    // Sets the first state without waiting for a signal.
    show();
    // With box as context the connection ends together with the two widgets it changes.
    QObject::connect(&controller->output(), &AnnualReportOutput::windowStateChanged, box, show);
    QObject::connect(button, &QPushButton::clicked, &controller->taxAdviser(), &TaxAdviserFolder::steuerberaterAction);
    return box;
}

} // namespace selvano
