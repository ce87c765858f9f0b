#pragma once
// The ledger features and how they are wired: the cash book ("kassenBuchButton"),
// the inventory ("inventoryButton") and the depreciations ("allowanceButton"),
// each with its window, its sheets and its button in the entry window, and the
// VAT's letterhead on their printouts.
#include "model/sharedcontrollers.h"
#include "platform/lazywindow.h"
#include "platform/services.h"

class QObject;

namespace selvano {

class AllowanceController;
class CashBookWindow;
class DepreciationWindow;
class InventoryController;
class InventoryWindow;
class KassenbuchController;
class WindowHost;
struct EditingFeatures;
struct VatFeatures;

struct LedgersFeatures {
    KassenbuchController* kassenbuch = nullptr;           // cash book
    LazyWindow<CashBookWindow> cashBookWindow;            // cash book
    InventoryController* inventoryController = nullptr;   // inventory
    LazyWindow<InventoryWindow> inventoryWindow;          // inventory
    AllowanceController* allowanceController = nullptr;   // depreciation
    LazyWindow<DepreciationWindow> depreciationWindow;    // depreciation
};

// Makes the ledger features (QObjects as children of `owner`, windows of the host's main window)
// beside the entry window, and connects them to the host's buttons.
LedgersFeatures installLedgers(const Services& services, const SharedControllers& controllers, WindowHost& host,
                               const EditingFeatures& editing, const VatFeatures& vat, QObject* owner);

} // namespace selvano
