#include "import/importinstall.h"

#include "editing/editinginstall.h"
#include "editing/entrylist.h"
#include "import/billimport.h"
#include "import/billimportsheet.h"
#include "import/csvimportsheet.h"
#include "import/grandtotalproimport.h"
#include "import/grandtotalprosheet.h"
#include "import/importcontroller.h"
#include "import/moneymoneyimport.h"
#include "import/moneymoneysheet.h"
#include "import/oldgtimport.h"
#include "import/oldgtimportsheet.h"
#include "platform/windowhost.h"

#include <QPushButton>

namespace selvano {

ImportFeatures installImport(const Services& services, const SharedControllers& controllers, WindowHost& host,
                             const EditingFeatures& editing, QObject* owner)
{
    ImportFeatures f;
    QWidget* const window = host.mainWindow();
    // ---- import ----
    // Entries from CSV files and the files of GrandTotal and Bill: the CSV sheet, the hidden
    // buttons the hand-over files click and the two import notifications.
    auto* const imports = f.importController = new ImportController(services, controllers, owner);
    imports->setWindow(window);
    f.csvImportSheet = new CsvImportSheet(imports, services.localizer, window);
    if (QPushButton* button = host.hiddenButton(QStringLiteral("gtImportButton")))
        QObject::connect(button, &QPushButton::clicked, imports, &ImportController::gtImportButtonaction);
    if (QPushButton* button = host.hiddenButton(QStringLiteral("billDicsButton")))
        QObject::connect(button, &QPushButton::clicked, imports, &ImportController::createBillDicsAction);
    if (editing.entryLists)
        editing.entryLists->setImportHooks([imports] { imports->grandTotal().openProImportSheet(); },
                                           [imports] { imports->bill().createBillDics(); });
    // ---- end import ----
    // ---- moneymoney: the preview sheet of MoneyMoney's transactions ----
    f.moneyMoneyImport = new MoneyMoneyImport(*imports, owner);
    f.moneyMoneySheet = new MoneyMoneySheet(f.moneyMoneyImport, services.localizer, window);
    // ---- end moneymoney ----
    // ---- Bill import ----
    // The preview sheet of the Bill import; the hidden button "billDicsButton" and the
    // notification reach createBillDics through the import block.
    f.billImportSheet = new BillImportSheet(imports, services.localizer, window);
    // ---- end Bill import ----
    // ---- older GrandTotal import ----
    // The sheet the File menu opens for ".sel" and ".plist" files.
    f.oldGTImportSheet = new OldGTImportSheet(imports, &imports->oldGT(), services.localizer, window);
    // ---- end older GrandTotal import ----
    // ---- GrandTotal import ----
    // The preview sheet of the newer GrandTotal import (hand-over files, ".selpro" from the
    // File menu); the hidden button and the notification reach it through the import block.
    f.gtProImportSheet = new GrandTotalProSheet(imports, services.localizer, window);
    // ---- end GrandTotal import ----
    return f;
}

} // namespace selvano
