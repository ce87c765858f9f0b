/*
 * Supplies the names, texts and callbacks that turn the shared preview sheet into the GrandTotal
 * one; the callbacks capture nothing and reach the import through the controller they are handed.
 */
#include "import/grandtotalprosheet.h"

#include "import/grandtotalproimport.h"
#include "import/importcontroller.h"
#include "import/importpreview.h"
#include "platform/settingkeys.h"

namespace selvano {

namespace {

ImportPreviewSheetConfig grandTotalConfig()
{
    ImportPreviewSheetConfig c;
    c.sheetName = ImportController::kGTProImportSheet;
    c.title = "Import From GrandTotal";
    c.explanation = "These rows become income entries of the selected tab. Choose the entry date, "
                    "the account and the category for all of them. Invoices already in the tab "
                    "are not imported again.";
    c.prefix = QStringLiteral("gtImport");
    c.cancelButtonName = QStringLiteral("cancelProSheetButton");
    c.importButtonName = QStringLiteral("doTheProImportButton");
    c.dateSetting = settingkeys::grandTotalImportDate;
    c.applyDate = [](ImportController* ic) { ic->grandTotal().applyGTDateAll(); };
    // The result is dropped here: a refused import is told apart by the sheet staying open, not by
    // a return value.
    c.import = [](ImportController* ic) { ic->grandTotal().doTheProImport(); };
    c.cancel = [](ImportController* ic) { ic->grandTotal().cancelProSheet(); };
    return c;
}

} // namespace

// The configuration comes from a free function because it is needed before the base class exists.
GrandTotalProSheet::GrandTotalProSheet(ImportController* controller, const Localizer* localizer, QWidget* parent)
    : ImportPreviewSheet(grandTotalConfig(), controller, localizer, parent)
{
}

} // namespace selvano
