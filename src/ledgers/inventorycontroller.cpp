/*
 * Runs adding, deleting, printing and exporting inventory items, with m_sheet as the state that
 * decides which commands act. Opening a sheet puts a real item into the list first, then remembers
 * it, the record owning that list and any source entry as weak pointers. The field setters write
 * straight into that item, and confirming and cancelling both end in endSheet(), which keeps or
 * removes it. Both open commands return while a sheet is open, so at most one new item is pending.
 * The pointers must be set or cleared before setSheet(), because listeners to sheetChanged() read
 * them back.
 */
#include "ledgers/inventorycontroller.h"

#include "editing/amounttext.h"
#include "ledgers/inventory.h"
#include "ledgers/ledgeroutput.h"
#include "platform/alerts.h"
#include "platform/settingkeys.h"
#include "platform/settings.h"

namespace selvano {

namespace {

QString key(const char* k) { return QString::fromLatin1(k); }

const char* const kIncomeTitle = "Whoa, Easy Tiger!";
const char* const kIncomeMessage =
    "I really doubt that the tax office will understand that you were able to make an inventory item out of an "
    "income\u2026";
const char* const kUsedTitle = "Watch Out!";
const char* const kUsedMessage = "The entry was already used to create an inventory item. Do you really want to add it twice?";
const char* const kDeleteTitle = "Warning!";
const char* const kDeleteMessage =
    "Deleting inventory items is permanent and cannot be undone. Do you really want to delete the selected item?";
const char* const kAmountTitle = "Error!";
const char* const kAmountMessage = "Please enter the values as amounts of zero or more.";

} // namespace

InventoryController::InventoryController(const Services& services, const SharedControllers& controllers, QObject* parent)
    : QObject(parent), m_s(services), m_ctl(controllers), m_locale(QLocale())
{
}

InventoryController::~InventoryController() = default;

Value InventoryController::setting(const StringSetting& k) const
{
    return m_s.settings ? m_s.settings->value(k.name()) : Value();
}

void InventoryController::beep()
{
    if (m_s.alerts)
        m_s.alerts->beep();
}

void InventoryController::setSheet(Sheet sheet)
{
    m_sheet = sheet;
    emit sheetChanged();
}

// Null also while a sheet is open if the record no longer exists, since only a weak pointer is
// held; callers have to check.
RecordPtr InventoryController::sheetItem() const
{
    return m_sheet == Sheet::None ? nullptr : m_item.lock();
}

// Writes first and notifies afterwards, so whoever reacts to objectDidChange() reads the new
// value. A null item is ignored, which lets setItemText() pass sheetItem() on unchecked.
void InventoryController::changeItem(const RecordPtr& item, const QString& k, const Value& value)
{
    if (!item)
        return;
    item->setValue(k, value);
    if (m_ctl.inventoryController)
        m_ctl.inventoryController->objectDidChange(item);
}

// ---- The window ------------------------------------------------------------------------

void InventoryController::showInventoryWindow()
{
    emit inventoryWindowRaised();
}

// ---- An item from the entry --------------------------------------------------------------

void InventoryController::openItemAddWindow()
{
    if (m_sheet != Sheet::None)
        return;
    const RecordPtr entry = m_ctl.itemsController ? m_ctl.itemsController->selectedObject() : nullptr;
    ArrayController* items = m_ctl.inventoryController;
    if (!entry || !items || !items->content()) {
        beep();
        return;
    }
    if (ItemView(*entry).kind() == 2) {
        beep();
        // The one button of the refusal is shown as it stands.
        ledgerAlert(m_s, key(kIncomeTitle), QString::fromUtf8(kIncomeMessage), {QStringLiteral("OK")});
        return;
    }
    // The question comes up only for a marked entry. Declining returns before an item is made, so
    // there is nothing to undo.
    if (inventory::isUsedForInventory(*entry) &&
        !ledgerConfirmCancelDefault(m_s, key(kUsedTitle), QString::fromUtf8(kUsedMessage), QStringLiteral("Add\u2026")))
        return;

    const RecordPtr item = items->newObject();
    // Filled before it is added, so the list receives the item with its values in place.
    inventory::fillFromEntry(*item, *entry);
    if (!items->addObject(item)) {
        beep();
        return;
    }
    m_item = item;
    // Taken now because the list controller may show another client by the time the sheet is
    // cancelled.
    m_owner = items->contentOwner();
    m_entry = entry;
    setSheet(Sheet::FromEntry);
}

// Has to mark the entry before endSheet(), which clears m_entry. If the entry no longer exists,
// the item is still kept and the answer is still true.
bool InventoryController::itemAddAction()
{
    if (m_sheet != Sheet::FromEntry)
        return false;
    // The entry the sheet was opened for, wherever the entries list's selection went since.
    if (const RecordPtr entry = m_entry.lock()) {
        entry->setValue(ItemKeys::inventoryMark(), Value::string(key(inventory::kUsedMark)));
        if (m_ctl.itemsController)
            m_ctl.itemsController->objectDidChange(entry);
    }
    endSheet(true);
    return true;
}

void InventoryController::cancelItemAddWindow()
{
    if (m_sheet == Sheet::FromEntry)
        endSheet(false);
}

// ---- A direct item -----------------------------------------------------------------------

void InventoryController::openDirectAddWindow()
{
    if (m_sheet != Sheet::None)
        return;
    ArrayController* items = m_ctl.inventoryController;
    if (!items || !items->content()) {
        beep();
        return;
    }
    const RecordPtr item = items->newObject();
    if (!items->addObject(item)) {
        beep();
        return;
    }
    m_item = item;
    m_owner = items->contentOwner();
    // A direct item has no source entry to mark.
    m_entry.reset();
    setSheet(Sheet::Direct);
}

bool InventoryController::directAddAction()
{
    if (m_sheet != Sheet::Direct)
        return false;
    endSheet(true);
    return true;
}

void InventoryController::cancelDirectAddWindow()
{
    if (m_sheet == Sheet::Direct)
        endSheet(false);
}

// The pointers are locked into locals and cleared before the removal, so sheetItem() already
// answers null to anything that reacts to the list changing. The sheet is set to None last, when
// the list is in its final state.
void InventoryController::endSheet(bool keepItem)
{
    const RecordPtr item = m_item.lock();
    const RecordPtr owner = m_owner.lock();
    m_item.reset();
    m_owner.reset();
    m_entry.reset();
    if (!keepItem && item) {
        ArrayController* items = m_ctl.inventoryController;
        // The list shown may belong to another client by now; the item goes from the list it was added to.
        if (!(items && items->removeObject(item)) && owner)
            owner->mutableRecords(InventoryItemKeys::clientList()).removeAll(item);
    }
    setSheet(Sheet::None);
}

// ---- The sheets' fields ------------------------------------------------------------------

void InventoryController::setItemText(const QString& k, const QString& text)
{
    changeItem(sheetItem(), k, Value::string(text));
}

bool InventoryController::setItemAmountText(const QString& k, const QString& text, bool report)
{
    const RecordPtr item = sheetItem();
    if (!item)
        return false;
    const std::optional<float> amount =
        text.trimmed().isEmpty() ? std::optional<float>(0.0f) : parseAmountText(text, m_locale);
    if (!amount) {
        if (report)
            ledgerAlert(m_s, key(kAmountTitle), QString::fromUtf8(kAmountMessage), {ledgerText(m_s, QStringLiteral("OK"))});
        return false;
    }
    // Skips the write when nothing changes, so confirming a sheet, which passes the amounts again,
    // sends no needless change notices. A stored value that is no number is replaced even if it
    // reads as the same float.
    if (item->floatValue(k) != *amount || !item->value(k).isNumber())
        changeItem(item, k, Value::float32(*amount));
    return true;
}

void InventoryController::setItemDate(const QDate& date)
{
    const RecordPtr item = sheetItem();
    if (!item || !date.isValid())
        return;
    const auto old = InventoryItemView(*item).date().toDate();
    // An item bought on 10 May at 15:00 and moved to 12 June becomes 12 June at 15:00; one without
    // a date gets noon. The time matters because ages are counted to the second.
    const QTime time = old ? old->toDateTime().toLocalTime().time() : QTime(12, 0);
    QDateTime moment(date, time);
    if (!moment.isValid()) // a time of day the clock skips that night
        moment = QDateTime(date, QTime(12, 0));
    changeItem(item, InventoryItemKeys::date(), Value::date(Date::fromDateTime(moment)));
}

QString InventoryController::itemAmountText(const QString& k) const
{
    const RecordPtr item = sheetItem();
    return item ? amountFieldText(item->floatValue(k), m_locale) : QString();
}

// Converts to local time before taking the day, matching setItemDate(), which builds a local
// moment. At two hours ahead of UTC, 9 May 23:30 UTC shows as 10 May.
QDate InventoryController::itemDate() const
{
    const RecordPtr item = sheetItem();
    const auto d = item ? InventoryItemView(*item).date().toDate() : std::nullopt;
    return d ? d->toDateTime().toLocalTime().date() : QDate();
}

// Reads the clock and both labels on each call, so the age is not stored and moves on without a
// change to the item.
QString InventoryController::ageText(const Value& date) const
{
    return inventory::ageText(date, Date::now().toDateTime(), setting(settingkeys::locYear).displayText(),
                              setting(settingkeys::locYears).displayText());
}

QString InventoryController::amountText(const Value& value) const
{
    return inventory::amountText(value.toFloat(), m_locale);
}

// ---- Delete ------------------------------------------------------------------------------

void InventoryController::deleteItem()
{
    ArrayController* items = m_ctl.inventoryController;
    const RecordPtr item = items ? items->selectedObject() : nullptr;
    if (!item) {
        beep();
        return;
    }
    // The item is fetched before the question, so the removal hits the one asked about even if the
    // selection moves meanwhile.
    if (!ledgerConfirmCancelDefault(m_s, key(kDeleteTitle), QString::fromUtf8(kDeleteMessage), QStringLiteral("Delete")))
        return;
    items->removeObject(item);
}

// ---- Printout and CSV --------------------------------------------------------------------

void InventoryController::printInventory()
{
    SettingsStore* settings = m_s.settings;
    inventory::PrintInput input;
    if (m_ctl.inventoryController)
        input.items = m_ctl.inventoryController->arrangedObjects();
    input.letterhead = m_letterhead ? m_letterhead() : QString();
    // The clock is read once and the head's date derived from it, so the date and the ages agree
    // even around midnight.
    input.now = Date::now().toDateTime();
    input.today = input.now.toLocalTime().date();
    input.setting = [settings](const QString& k) { return settings ? settings->value(k) : Value(); };
    input.locale = m_locale;
    printLedgerPage(inventory::printJob(input), m_s, m_printPanel);
}

void InventoryController::exportInventory()
{
    // Takes the list in its arranged order; without a list controller the export gets the empty
    // text.
    const RecordList items = m_ctl.inventoryController ? m_ctl.inventoryController->arrangedObjects() : RecordList();
    exportLedgerCsv(m_s, inventory::csvText(items, m_locale), inventory::csvFileName(setting(settingkeys::company).displayText()));
}

} // namespace selvano
