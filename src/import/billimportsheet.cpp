/*
 * Fills in the configuration that turns the shared preview sheet into the Bill one: texts, object
 * names, the setting behind the date choice and the operations. The sheet holds no import logic;
 * each operation goes through the controller it is handed to the Bill import.
 */
#include "import/billimportsheet.h"

#include "import/billimport.h"
#include "import/importcontroller.h"
#include "import/importpreview.h"
#include "platform/settingkeys.h"

namespace selvano {

namespace {

ImportPreviewSheetConfig billConfig()
{
    ImportPreviewSheetConfig c;
    c.sheetName = ImportController::kBillImportSheet;
    c.title = "Import From Bill";
    c.explanation = "Every line of the invoices becomes an income entry of the selected tab. Choose "
                    "the entry date, the account and the category for all of them.";
    c.prefix = QStringLiteral("billImport");
    c.cancelButtonName = QStringLiteral("cancelBillSheetButton");
    c.importButtonName = QStringLiteral("doTheBillImportButton");
    c.hintText = "How to Send Invoices…";
    c.hintButtonName = QStringLiteral("billImportHintButton");
    c.hint = [](ImportController* ic) { ic->bill().openBillImportSheetAction(); };
    c.dateSetting = settingkeys::billImportDate;
    c.applyDate = [](ImportController* ic) { ic->bill().applyBillDateAll(); };
    // The result is dropped because the Bill import ends the sheet itself on success. After false
    // the sheet has not been ended and the user can choose again.
    c.import = [](ImportController* ic) { ic->bill().doTheBillImport(); };
    c.cancel = [](ImportController* ic) { ic->bill().cancelBillSheet(); };
    return c;
}

} // namespace

BillImportSheet::BillImportSheet(ImportController* controller, const Localizer* localizer, QWidget* parent)
    : ImportPreviewSheet(billConfig(), controller, localizer, parent)
{
}

} // namespace selvano
