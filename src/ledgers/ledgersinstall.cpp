#include "ledgers/ledgersinstall.h"

#include "editing/addcontroller.h"
#include "editing/editinginstall.h"
#include "editing/itemwindow.h"
#include "ledgers/cashbookwindow.h"
#include "ledgers/depreciationcontroller.h"
#include "ledgers/depreciationwindow.h"
#include "ledgers/inventorycontroller.h"
#include "ledgers/inventorywindow.h"
#include "ledgers/kassenbuchcontroller.h"
#include "platform/windowhost.h"
#include "vat/vatcontroller.h"
#include "vat/vatinstall.h"

#include <QLineEdit>
#include <QPushButton>

namespace selvano {

LedgersFeatures installLedgers(const Services& services, const SharedControllers& controllers, WindowHost& host,
                               const EditingFeatures& editing, const VatFeatures& vat, QObject* owner)
{
    LedgersFeatures f;
    QWidget* const window = host.mainWindow();
    ItemWindow* const itemWindow = editing.itemWindow;
    AddController* const add = editing.addController;
    const VatController* const vatController = vat.vatController;
    const auto letterhead = [vatController] { return vatController->tabLetterhead(); };

    // ---- Cash book: the toolbar's cash-book command, the cash-book window and its sheets, the entry window's button ----
    f.kassenbuch = new KassenbuchController(services, controllers, owner);
    f.kassenbuch->output().setLetterhead(letterhead);
    const auto entryField = [itemWindow](const char* name) {
        return [itemWindow, name] {
            const auto* field = itemWindow->findChild<QLineEdit*>(QString::fromLatin1(name));
            return field ? field->text() : QString();
        };
    };
    f.kassenbuch->setEntryWindowFields(
        {entryField("titleField"), entryField("receiptField"), [add] { return add->entries().itemWindow().accountField.text; }});
    f.cashBookWindow = new CashBookWindow(f.kassenbuch, itemWindow, window);
    itemWindow->addLedgerButton(makeCashBookButton(f.kassenbuch, itemWindow));
    if (QPushButton* button = host.hiddenButton(QStringLiteral("kassenBuchButton")))
        QObject::connect(button, &QPushButton::clicked, f.kassenbuch, &KassenbuchController::openKassenbuch);
    f.kassenbuch->lines().awakeFromNib();
    // ---- end cash book ----

    // ---- Inventory: the menu's inventory command, the inventory window and its two sheets, the entry window's button ----
    f.inventoryController = new InventoryController(services, controllers, owner);
    f.inventoryController->setLetterhead(letterhead);
    f.inventoryWindow = new InventoryWindow(f.inventoryController, itemWindow, window);
    itemWindow->addLedgerButton(makeInventoryButton(f.inventoryController, itemWindow));
    if (QPushButton* button = host.hiddenButton(QStringLiteral("inventoryButton")))
        QObject::connect(button, &QPushButton::clicked, f.inventoryController, &InventoryController::showInventoryWindow);
    // ---- end inventory ----

    // ---- Depreciation: the menu's depreciation command, the depreciation window and its add sheet, the entry window's button ----
    f.allowanceController = new AllowanceController(services, controllers, owner);
    f.allowanceController->setEntryEditor(add);
    f.allowanceController->setLetterhead(letterhead);
    f.depreciationWindow = new DepreciationWindow(f.allowanceController, itemWindow, window);
    itemWindow->addLedgerButton(makeDepreciationButton(f.allowanceController, itemWindow));
    if (QPushButton* button = host.hiddenButton(QStringLiteral("allowanceButton")))
        QObject::connect(button, &QPushButton::clicked, f.allowanceController, &AllowanceController::openAllowanceWindow);
    // ---- end depreciation ----
    return f;
}

} // namespace selvano
