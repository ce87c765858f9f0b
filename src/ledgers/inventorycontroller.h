#pragma once
// The inventory of the current client: items made from the entry shown in the
// entry window or typed directly, deleting an item, the printout and the CSV
// file.
//
// One object for the whole run, made by the composition root. It reaches the
// data through the shared list controllers (`inventoryController` for the
// client's items, `itemsController` for the entries of the current tab). An
// item exists from the moment its sheet opens: the list shows it at once, the
// sheet's fields write into it, and cancelling takes it away again. The sheet
// state is kept here; the Qt windows (ledgers/inventorywindow.h) draw it and
// hand the user's doings back, so every command runs headless in tests.
//
// A command that needs a selection (an entry to add from, an item to delete)
// beeps without one and changes nothing.
#include "model/sharedcontrollers.h"
#include "platform/services.h"
#include "platform/settingkey.h"

#include <QDate>
#include <QLocale>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

namespace selvano {

class PrintPanel;

class InventoryController : public QObject {
    Q_OBJECT
public:
    InventoryController(const Services& services, const SharedControllers& controllers, QObject* parent = nullptr);
    ~InventoryController() override;

    const Services& services() const { return m_s; }
    const SharedControllers& controllers() const { return m_ctl; }

    // The letterhead at the top of the printout (the tab report's); its markup takes effect.
    void setLetterhead(std::function<QString()> letterhead) { m_letterhead = std::move(letterhead); }
    // Where printing goes; the platform's print dialog when none is set.
    void setPrintPanel(PrintPanel* panel) { m_printPanel = panel; }
    // The locale amounts are typed and shown in, and the CSV file's dates are written in; the user's by default.
    void setLocale(const QLocale& locale) { m_locale = locale; }
    QLocale locale() const { return m_locale; }

    // ---- Commands ---------------------------------------------------------------------
    // The inventory window: centred and in front (inventoryWindowRaised()).
    void showInventoryWindow();

    // An item from the entry selected in the current tab: refuses an income,
    // asks before a second item from the same entry, adds the item with the
    // entry's values and opens the add-from-entry sheet on the entry window.
    void openItemAddWindow();
    // Confirms that sheet: marks the entry the item was made from. False when no such sheet was open.
    bool itemAddAction();
    // Removes the new item again and closes the sheet; the entry stays unmarked.
    void cancelItemAddWindow();

    // A blank item and the direct-add sheet on the inventory window.
    void openDirectAddWindow();
    // Confirms that sheet; the item stays as typed. False when no such sheet was open.
    bool directAddAction();
    void cancelDirectAddWindow();

    // Deletes the selected item after the question; the entry it came from keeps its mark.
    void deleteItem();

    // The printout of the whole inventory through the print panel.
    void printInventory();
    // The CSV file of the whole inventory.
    void exportInventory();

    // ---- What the windows show ---------------------------------------------------------
    enum class Sheet { None, FromEntry, Direct };
    Sheet openSheet() const { return m_sheet; }
    // The item the open sheet edits (null without one).
    RecordPtr sheetItem() const;

    // The sheet's fields write into the item, each under its key (InventoryItemKeys).
    void setItemText(const QString& key, const QString& text);
    // An amount typed in the locale; an empty text is 0. A text that is no
    // amount of zero or more leaves the value as it was and answers false;
    // with `report` it is also said in an alert.
    bool setItemAmountText(const QString& key, const QString& text, bool report);
    // The purchase date; the item keeps its time of day.
    void setItemDate(const QDate& date);
    // What an amount field of the sheet shows ("119,00" in German).
    QString itemAmountText(const QString& key) const;
    QDate itemDate() const;

    // The age text of a purchase date as the list shows it now.
    QString ageText(const Value& date) const;
    // An amount as the list shows it, in the locale.
    QString amountText(const Value& value) const;

signals:
    void inventoryWindowRaised();
    // A sheet opened or closed (openSheet()).
    void sheetChanged();

private:
    Value setting(const StringSetting& key) const; // a label or text as stored
    void beep();
    void setSheet(Sheet sheet);
    void endSheet(bool keepItem);
    void changeItem(const RecordPtr& item, const QString& key, const Value& value);

    Services m_s;
    SharedControllers m_ctl;
    std::function<QString()> m_letterhead;
    PrintPanel* m_printPanel = nullptr;
    QLocale m_locale;
    Sheet m_sheet = Sheet::None;
    // What the open sheet is for: its item, the client whose list holds it and
    // the entry it was made from (remembered when the sheet opened).
    std::weak_ptr<Record> m_item;
    std::weak_ptr<Record> m_owner;
    std::weak_ptr<Record> m_entry;
};

} // namespace selvano
