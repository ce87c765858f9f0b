/*
 * Builds the three ledgers one after another on the same pattern: a controller under the given
 * owner, a window made on demand, signal connections that make and refresh that window, and a
 * button for the entry window once that exists. Control runs from a button to the controller,
 * whose signals then bring up the window or its sheets. The lambdas outlive the installing call,
 * so they capture pointers and LazyWindow copies by value and never the returned struct. The
 * editing and VAT features must therefore be installed before the ledgers.
 */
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
    // The entry window holds the ledgers' buttons and their sheets about an entry; it and each
    // ledger's window are made when first opened.
    const LazyWindow<ItemWindow> itemWindow = editing.itemWindow;
    AddController* const add = editing.addController;
    // The closure holds only the pointer and asks for the letterhead when it is called, not now.
    // All three ledger controllers receive it, so the VAT controller must live as long as they may
    // print.
    const VatController* const vatController = vat.vatController;
    const auto letterhead = [vatController] { return vatController->tabLetterhead(); };

    // ---- Cash book: the toolbar's cash-book command, the cash-book window and its sheets, the entry window's button ----
    auto* const kassenbuch = f.kassenbuch = new KassenbuchController(services, controllers, owner);
    f.kassenbuch->output().setLetterhead(letterhead);
    // Takes a field's object name and returns a getter that looks the field up anew at each call,
    // so no pointer to a widget is stored. When there is no such field, the getter gives an empty
    // text. Only the name's pointer is kept: pass a string literal, as below, not a temporary
    // buffer.
    const auto entryField = [itemWindow](const char* name) {
        return [itemWindow, name] {
            const auto* field = itemWindow->findChild<QLineEdit*>(QString::fromLatin1(name));
            return field ? field->text() : QString();
        };
    };
    // Title and receipt are read from the entry window's line edits, the account from the add
    // controller's own state. The three are passed by position, so their order matters.
    f.kassenbuch->setEntryWindowFields(
        {entryField("titleField"), entryField("receiptField"), [add] { return add->entries().itemWindow().accountField.text; }});
    // itemWindow.get() stands inside the factory, so the entry window is asked for when the
    // cash-book window is made, not during installation.
    f.cashBookWindow = LazyWindow<CashBookWindow>(
        [kassenbuch, itemWindow, window] { return new CashBookWindow(kassenbuch, itemWindow.get(), window); });
    // Made when the window or one of its sheets is first asked for, then shown as asked.
    f.cashBookWindow.buildWhen(kassenbuch, &KassenbuchController::kassenbuchWindowRaised, {},
                               [](CashBookWindow* w) { w->bringToFront(); });
    // The condition is false at Sheet::None, so the closing of a sheet does not count as a request
    // for the window.
    f.cashBookWindow.buildWhen(kassenbuch, &KassenbuchController::sheetChanged,
                               [kassenbuch] { return kassenbuch->openSheet() != KassenbuchController::Sheet::None; },
                               [](CashBookWindow* w) { w->syncSheets(); });
    itemWindow.whenBuilt([kassenbuch](ItemWindow* w) { w->addLedgerButton(makeCashBookButton(kassenbuch, w)); });
    if (QPushButton* button = host.hiddenButton(QStringLiteral("kassenBuchButton")))
        QObject::connect(button, &QPushButton::clicked, f.kassenbuch, &KassenbuchController::openKassenbuch);
    // Runs after the connections above are in place, so a signal the controller sends from here on
    // finds its listeners.
    f.kassenbuch->lines().awakeFromNib();
    // ---- end cash book ----

    // ---- Inventory: the menu's inventory command, the inventory window and its two sheets, the entry window's button ----
    auto* const inventory = f.inventoryController = new InventoryController(services, controllers, owner);
    f.inventoryController->setLetterhead(letterhead);
    f.inventoryWindow = LazyWindow<InventoryWindow>(
        [inventory, itemWindow, window] { return new InventoryWindow(inventory, itemWindow.get(), window); });
    f.inventoryWindow.buildWhen(inventory, &InventoryController::inventoryWindowRaised, {},
                                [](InventoryWindow* w) { w->bringToFront(); });
    f.inventoryWindow.buildWhen(inventory, &InventoryController::sheetChanged,
                                [inventory] { return inventory->openSheet() != InventoryController::Sheet::None; },
                                [](InventoryWindow* w) { w->syncSheets(); });
    itemWindow.whenBuilt([inventory](ItemWindow* w) { w->addLedgerButton(makeInventoryButton(inventory, w)); });
    // The controller is the receiver of the connection, so Qt drops it when either the button or
    // the controller is destroyed. A host without this button gets no connection, and the rest of
    // the feature is still installed.
    if (QPushButton* button = host.hiddenButton(QStringLiteral("inventoryButton")))
        QObject::connect(button, &QPushButton::clicked, f.inventoryController, &InventoryController::showInventoryWindow);
    // ---- end inventory ----

    // ---- Depreciation: the menu's depreciation command, the depreciation window and its add sheet, the entry window's button ----
    auto* const allowance = f.allowanceController = new AllowanceController(services, controllers, owner);
    // Of the three ledgers only this one is given the add controller as its entry editor.
    f.allowanceController->setEntryEditor(add);
    f.allowanceController->setLetterhead(letterhead);
    f.depreciationWindow = LazyWindow<DepreciationWindow>(
        [allowance, itemWindow, window] { return new DepreciationWindow(allowance, itemWindow.get(), window); });
    f.depreciationWindow.buildWhen(allowance, &AllowanceController::allowanceWindowRaised, {},
                                   [](DepreciationWindow* w) { w->bringToFront(); });
    // Here the signal comes from the adding part and not from the controller itself, and the
    // callback syncs the add sheet alone. The part's address is taken once, so adding() must keep
    // returning the same object while the controller lives.
    f.depreciationWindow.buildWhen(&allowance->adding(), &AssetAdding::addSheetChanged,
                                   [allowance] { return allowance->adding().isAddSheetOpen(); },
                                   [](DepreciationWindow* w) { w->addSheet()->sync(); });
    itemWindow.whenBuilt([allowance](ItemWindow* w) { w->addLedgerButton(makeDepreciationButton(allowance, w)); });
    if (QPushButton* button = host.hiddenButton(QStringLiteral("allowanceButton")))
        QObject::connect(button, &QPushButton::clicked, f.allowanceController, &AllowanceController::openAllowanceWindow);
    // ---- end depreciation ----
    return f;
}

} // namespace selvano
