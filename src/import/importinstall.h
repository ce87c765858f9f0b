#pragma once
// The import features and how they are wired: entries from CSV files and the
// files of MoneyMoney, GrandTotal (older and newer) and Bill with their sheets;
// the hidden buttons the hand-over files click ("gtImportButton",
// "billDicsButton") and the two import notifications of the entry lists. The
// File menu's Import items are put in by the shell, which builds that menu.
#include "model/sharedcontrollers.h"
#include "platform/services.h"

class QObject;

namespace selvano {

class BillImportSheet;
class CsvImportSheet;
class GrandTotalProSheet;
class ImportController;
class MoneyMoneyImport;
class MoneyMoneySheet;
class OldGTImportSheet;
class WindowHost;
struct EditingFeatures;

struct ImportFeatures {
    ImportController* importController = nullptr;
    CsvImportSheet* csvImportSheet = nullptr;
    MoneyMoneyImport* moneyMoneyImport = nullptr;     // moneymoney
    MoneyMoneySheet* moneyMoneySheet = nullptr;       // moneymoney
    BillImportSheet* billImportSheet = nullptr;       // Bill import
    OldGTImportSheet* oldGTImportSheet = nullptr;     // older GrandTotal import
    GrandTotalProSheet* gtProImportSheet = nullptr;   // GrandTotal import
};

// Makes the import features (QObjects as children of `owner`, sheets of the host's main window)
// and connects them to the host's buttons and the entry lists' import notifications.
ImportFeatures installImport(const Services& services, const SharedControllers& controllers, WindowHost& host,
                             const EditingFeatures& editing, QObject* owner);

} // namespace selvano
