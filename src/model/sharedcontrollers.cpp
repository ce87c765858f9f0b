/*
 * Builds the net of list controllers in two passes: first all of them are created, then most are
 * bound to the selected object of another one through a key path. A selection made in one
 * controller thus decides what the controllers bound to it list. The client controller and the
 * scratch list get no binding here. The result is a plain struct of pointers that owns nothing.
 */
#include "model/sharedcontrollers.h"

namespace selvano {

SharedControllers makeSharedControllers(QObject* parent)
{
    SharedControllers c;
    // Ownership goes to the parent; with a null parent the caller would have to delete the
    // controllers.
    const auto make = [parent](RecordType type, const char* name) {
        auto* ctl = new ArrayController(type, parent);
        ctl->setObjectName(QString::fromLatin1(name));
        return ctl;
    };
    c.clientController = make(RecordType::Client, "clientController");
    c.yearController = make(RecordType::Year, "yearController");
    c.listController = make(RecordType::Thelist, "listController");
    c.itemsController = make(RecordType::Item, "itemsController");
    c.accountController = make(RecordType::Account, "accountController");
    c.groupController = make(RecordType::Group, "groupController");
    // Holds the same record type as the entry list; only the binding below tells the two apart.
    c.templateController = make(RecordType::Item, "templateController");
    c.cashBookController = make(RecordType::Cashbook, "cashBookController");
    c.cashBookItemsController = make(RecordType::CashBookItem, "cashBookItemsController");
    c.allowancesController = make(RecordType::Allowance, "allowancesController");
    c.inventoryController = make(RecordType::InventoryItem, "inventoryController");
    c.tempItemsController = make(RecordType::Item, "tempItemsController"); // starts with a list of its own

    // Bindings come after the creation of all controllers, because the struct's pointers are null
    // until then. The key path is looked up in the source's record, so "items" below means a tab's
    // entries in one place and a cash book's lines in the other.
    c.yearController->bindContent(c.clientController, QStringLiteral("theYears"));
    c.listController->bindContent(c.yearController, QStringLiteral("thelists"));
    c.itemsController->bindContent(c.listController, QStringLiteral("items"));
    c.accountController->bindContent(c.clientController, QStringLiteral("accounts"));
    c.groupController->bindContent(c.clientController, QStringLiteral("groups"));
    // Entry templates belong to the client and are archived with it, in its first spare list.
    c.templateController->bindContent(c.clientController, QStringLiteral("arrayOne"));
    c.cashBookController->bindContent(c.clientController, QStringLiteral("cashbooks"));
    c.cashBookItemsController->bindContent(c.cashBookController, QStringLiteral("items"));
    c.allowancesController->bindContent(c.clientController, QStringLiteral("allowances"));
    c.inventoryController->bindContent(c.clientController, QStringLiteral("inventorys"));

    // The entry list shows a tab's entries by date, oldest first; cash-book lines by their number.
    c.itemsController->setSortDescriptors({{QStringLiteral("properties.date"), true}});
    // The flag selects ascending order, as for the entries above.
    c.cashBookItemsController->setSortDescriptors({{QStringLiteral("properties.nummer"), true}});
    // Copies of the struct refer to the same controllers, so a selection made through one copy is
    // seen through all.
    return c;
}

} // namespace selvano
