#pragma once
// The inventory window, its two sheets and the entry window's inventory
// button: thin views over InventoryController. The window lists the client's
// items with their age; a sheet shows while the controller says so and writes
// what the user types straight into the new item. Children carry the names
// the tests look them up by ("inventoryTable", "titleField", "grossField", ...).
#include "ledgers/inventorycontroller.h"

#include <QDialog>
#include <QWidget>

class QLineEdit;
class QPushButton;
class QTableView;

namespace selvano {

class DateField;

// A sheet of the inventory: title, gross and net value, purchase date, category
// and comment of the new item; Cancel and Add. Escape and the close box cancel.
class InventorySheet : public QDialog {
    Q_OBJECT
public:
    InventorySheet(InventoryController* controller, InventoryController::Sheet sheet, QWidget* window);

    // Shows or hides the sheet as the controller's state says; fills the fields when it opens.
    void sync();

protected:
    void reject() override; // Escape and the close box

private:
    QString loc(const char* key) const;
    QLineEdit* textField(const char* name, const QString& itemKey);
    QLineEdit* amountField(const char* name, const QString& itemKey);
    void confirm();

    InventoryController* m_c;
    InventoryController::Sheet m_sheet;
    QList<std::pair<QLineEdit*, QString>> m_texts;   // field and the item's key
    QList<std::pair<QLineEdit*, QString>> m_amounts; // field and the item's key
    QLineEdit* m_title = nullptr;
    DateField* m_date = nullptr;
};

class InventoryWindow : public QWidget {
    Q_OBJECT
public:
    // The add-from-entry sheet opens on `entryWindow` (the entry window), the direct one on this window.
    InventoryWindow(InventoryController* controller, QWidget* entryWindow, QWidget* parent = nullptr);

    InventorySheet* sheet(InventoryController::Sheet which) const;
    // Centred and in front (what the controller's inventoryWindowRaised does).
    void bringToFront();
    // Each sheet shown or hidden as the controller says (what its sheetChanged does).
    void syncSheets();

private:
    QString loc(const char* key) const;

    InventoryController* m_c;
    QTableView* m_table = nullptr;
    InventorySheet* m_entrySheet = nullptr;
    InventorySheet* m_directSheet = nullptr;
};

// The entry window's button that makes an inventory item from the entry.
QPushButton* makeInventoryButton(InventoryController* controller, QWidget* parent);

} // namespace selvano
