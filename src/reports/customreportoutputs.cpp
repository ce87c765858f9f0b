/*
 * Adds three output buttons to a report window, connects their clicks to the controller's output
 * object and gives that object a preview panel. Buttons and panel take the window as their parent,
 * so the returned struct only points at them. Window and controller must not be null; the
 * localizer may be.
 */
#include "reports/customreportoutputs.h"

#include "platform/localization.h"
#include "reports/reportswindow.h"
#include "reports/reportswindowcontroller.h"
#include "vat/previewwindow.h"

#include <QPushButton>

namespace selvano {

CustomReportOutputs installCustomReportOutputs(ReportsWindow* window, ReportsWindowController* controller,
                                               const Localizer* localizer)
{
    auto text = [localizer](const char* key) {
        const QString k = QString::fromUtf8(key);
        // Without a localizer the key itself is shown, which is why the keys below are readable
        // English labels.
        return localizer ? localizer->text(k) : k;
    };
    CustomReportOutputs out;
    auto button = [&](const char* name, const char* label) {
        auto* b = new QPushButton(text(label), window);
        b->setObjectName(QString::fromLatin1(name));
        // In a dialog, pressing Enter would otherwise trigger whichever of these buttons has the
        // focus.
        b->setAutoDefault(false);
        window->addOutputButton(b);
        return b;
    };
    out.preview = button("customReportPreviewButton", "Preview");
    out.print = button("customReportPrintButton", "Print");
    out.workbook = button("customReportExportButton", "Excel Workbook");
    ReportsWindowOutput* const output = &controller->output();
    QObject::connect(out.preview, &QPushButton::clicked, output, &ReportsWindowOutput::preview);
    QObject::connect(out.print, &QPushButton::clicked, output, &ReportsWindowOutput::print);
    QObject::connect(out.workbook, &QPushButton::clicked, output, &ReportsWindowOutput::exportWorkbook);

    out.previewPanel = new PreviewWindow(window);
    out.previewPanel->setObjectName(QStringLiteral("customReportPreviewWindow"));
    output->setPreview(out.previewPanel);
    return out;
}

} // namespace selvano
