#include "export/exportinstall.h"

#include "export/exportwriters.h"
#include "export/tabexport.h"
#include "export/tabexportsheet.h"
#include "platform/windowhost.h"
#include "vat/vatinstall.h"

#include <QPushButton>

namespace selvano {

ExportFeatures installExport(const Services& services, const SharedControllers& controllers, WindowHost& host,
                             const VatFeatures& vat, QObject* owner)
{
    ExportFeatures f;
    // ---- Export writers: entry-list CSV, Mac CSV, XML and the DATEV batch file ----
    // The tab and year export dispatchers call these writers; they show nothing themselves.
    f.exportWriters = new ExportWriters(services, controllers, owner);
    // ---- end Export writers ----

    // ---- Tab export: File > Export's sheet of the current tab (hidden button "exportButton") ----
    f.tabExport = new TabExportController(services, controllers, f.exportWriters, vat.tabOverview, owner);
    f.tabExportSheet = new TabExportSheet(f.tabExport, services.localizer, host.mainWindow());
    if (QPushButton* exportButton = host.hiddenButton(QStringLiteral("exportButton"))) {
        QObject::connect(exportButton, &QPushButton::clicked, f.tabExport, &TabExportController::openTabJournalExport);
        // Disabled while the sheet is up, usable again once it ends.
        QObject::connect(f.tabExport, &TabExportController::exportButtonEnabledChanged, exportButton,
                         &QPushButton::setEnabled);
    }
    // ---- end Tab export ----
    return f;
}

} // namespace selvano
