#pragma once
// The shared list controllers of the main window: the selection chain
// clients -> years -> tabs -> entries, and beside it the client's accounts,
// categories, templates, cash books with their lines, assets and inventory.
// The composition root makes one set; every feature controller reaches the
// model through it.
#include "model/listcontroller.h"

#include <QObject>

namespace selvano {

struct SharedControllers {
    ArrayController* clientController = nullptr;
    ArrayController* yearController = nullptr;
    ArrayController* listController = nullptr;
    ArrayController* itemsController = nullptr;
    ArrayController* accountController = nullptr;
    ArrayController* groupController = nullptr;
    ArrayController* templateController = nullptr;
    ArrayController* cashBookController = nullptr;
    ArrayController* cashBookItemsController = nullptr;
    ArrayController* allowancesController = nullptr;
    ArrayController* inventoryController = nullptr;
    // A scratch list of entries (references, not copies) with a list of its
    // own, owned by no record: the search results and the gathering of the
    // taxable-income report. Never saved.
    ArrayController* tempItemsController = nullptr;
};

// Makes the controllers (children of `parent`) and binds each to its place in the chain.
// The client controller's content is set by the application delegate.
SharedControllers makeSharedControllers(QObject* parent);

} // namespace selvano
