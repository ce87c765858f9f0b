// The entry editor (editing/entryediting.h): the VAT arithmetic run on the
// selected entry, new entries with remembered or automatic settings, editing,
// the entry checks, save, save and next, cancel, next and previous, and the
// window state the entry window shows.
#include "editing/entryediting.h"

#include "editing/amounttext.h"
#include "editing/vatarithmetic.h"
#include "model/recordviews.h"
#include "platform/alerts.h"
#include "platform/localization.h"
#include "platform/log.h"
#include "platform/mainloop.h"
#include "platform/settingkeys.h"
#include "platform/settings.h"
#include "platform/valuetransformer.h"

#include <QLocale>
#include <QPointer>

#include <cmath>

namespace selvano {

namespace {

QString key(const char* k) { return QString::fromLatin1(k); }

const QString kBalancingAccountNumber = QStringLiteral("ZZ 9999");

const char kMessageNoAmount[] = "The entry is incomplete. Please enter an amount. You have to select expense or income first.";
const char kMessageNoRate[] = "The entry is incomplete. Please select a tax rate.";
const char kMessageTaxOnNothing[] = "Calculating taxes on nothing doesn't make sense.";
const char kMessageNoTitle[] = "The entry is incomplete. Please enter a description.";
const char kMessageInvalidAmount[] = "The amount is not a number. Please enter a positive amount.";

} // namespace

EntryEditing::EntryEditing(const Services& services, const Lists& lists, QObject* parent)
    : QObject(parent), m_s(services), m_lists(lists)
{
}

EntryEditing::~EntryEditing() = default;

// ---- helpers --------------------------------------------------------------------------

QString EntryEditing::loc(const QString& k) const
{
    return m_s.localizer ? m_s.localizer->text(k) : k;
}

int EntryEditing::showAlert(const QString& title, const QString& message, const QStringList& buttons,
                             int cancelButton)
{
    return runWarning(m_s.alerts, title, message, buttons, cancelButton);
}

void EntryEditing::showError(const QString& message, const QString& button)
{
    showAlert(loc("Error!"), message, {button});
}

RecordPtr EntryEditing::selectedEntry() const
{
    return m_lists.entries ? m_lists.entries->selectedObject() : nullptr;
}

RecordPtr EntryEditing::currentTab() const
{
    return m_lists.tabs ? m_lists.tabs->selectedObject() : nullptr;
}

RecordPtr EntryEditing::changeableEntry() const
{
    const RecordPtr e = selectedEntry();
    return e && !isBalancingEntry(*e) ? e : nullptr;
}

void EntryEditing::showAmountOf(const RecordPtr& entry)
{
    loadSumField(entry);
}

void EntryEditing::setAccountIndicator(bool shown)
{
    m_itemWindow.accountNumberIndicatorShown = shown;
    emit itemWindowChanged();
}

bool EntryEditing::isBalancingEntry(const Record& entry) const
{
    if (ItemView(entry).accountNumber() == kBalancingAccountNumber)
        return true;
    // An empty label is no prefix: it would make every entry a balancing entry.
    const QString label = m_s.settings->get(settingkeys::locBalancingItem);
    return !label.isEmpty() && ItemView(entry).title().startsWith(label);
}

void EntryEditing::scheduleCalculateItem()
{
    QPointer<EntryEditing> self(this);
    m_s.scheduler->performAfterDelay(0.0, [self] {
        if (self)
            self->calculateItem();
    });
}

void EntryEditing::updateTrackingViewAlpha()
{
    m_itemWindow.trackingViewAlpha = m_s.settings->get(settingkeys::alwaysShowProView) ? 1.0 : 0.3;
}

// ---- start-up ------------------------------------------------------------------------

void EntryEditing::awakeEntryEditor()
{
    if (m_awake)
        return;
    m_awake = true;
    ArrayController* items = m_lists.entries;
    items->setSortDescriptors({{propertyPath(ItemKeys::date()), true}});
    connect(items, &ArrayController::selectionChanged, this, &EntryEditing::itemsSelectionDidChange);
    connect(items, &ArrayController::objectChanged, this, &EntryEditing::itemsObjectDidChange);
    itemsSelectionDidChange();
}

// ---- the arithmetic -------------------------------------------------------------------

void EntryEditing::rememberSettingsOf(const Record& e)
{
    SettingsStore& s = *m_s.settings;
    const Value date = e.value(ItemKeys::date());
    s.set(settingkeys::rememberedDate, date.toDate() ? date : Value());
    s.set(settingkeys::rememberedGroup, e.value(ItemKeys::group()));
    s.set(settingkeys::rememberedAccount, e.value(ItemKeys::account()));
    s.set(settingkeys::rememberedAccountNumber, e.value(ItemKeys::accountNumber()));
    s.set(settingkeys::rememberedTaxBool, ItemView(e).hasVat());
    s.set(settingkeys::rememberedTaxTag, ItemView(e).taxTag());
    s.set(settingkeys::rememberedKind, ItemView(e).kind());
}

void EntryEditing::computeEntry(Record& e, float amount)
{
    if (isBalancingEntry(e))
        return;
    const SettingsStore& s = *m_s.settings;
    VatInput in;
    in.amount = amount;
    in.kind = ItemView(e).kind();
    in.taxBool = ItemView(e).hasVat();
    in.taxTag = ItemView(e).taxTag();
    in.unpaid = ItemView(e).isUnpaid();
    in.rates = {s.get(settingkeys::vatRate(1)).toFloat(), s.get(settingkeys::vatRate(2)).toFloat(),
                s.get(settingkeys::vatRate(3)).toFloat()};
    if (const auto amounts = computeEntryAmounts(in))
        applyEntryAmounts(e, *amounts);
}

void EntryEditing::calculateItem()
{
    ItemWindowState& w = m_itemWindow;
    syncSumFieldWithEntry();
    w.algebraicField.text.clear();
    if (!w.sumField.text.isEmpty())
        m_s.settings->set(settingkeys::cashBookAllowed, true);
    const RecordPtr e = selectedEntry();
    w.readOnly = e && isBalancingEntry(*e);
    if (!e || w.readOnly) {
        emit itemWindowChanged();
        return;
    }
    rememberSettingsOf(*e);
    showKindOf(*e);
    const int kind = ItemView(*e).kind();
    if (kind == entrykind::Expense || kind == entrykind::Income) {
        computeEntry(*e, w.sumField.number.value_or(0.0f));
        m_lists.entries->objectDidChange(e);
    }
    emit itemWindowChanged();
}

// ---- the amount field -----------------------------------------------------------------

void EntryEditing::loadSumField(const RecordPtr& e)
{
    AmountFieldState& f = m_itemWindow.sumField;
    const QLocale locale = amountLocale();
    f.edited = false;
    m_sumFieldEntry = e;
    const Value v = e ? e->value(ItemKeys::enteredAmount()) : Value();
    m_sumFieldLoadedValue = v;
    if (v.isNull() || (v.isString() && v.toString().trimmed().isEmpty())) {
        f.text.clear();
        f.number.reset();
        return;
    }
    f.number = v.toFloat();
    f.text = amountFieldText(*f.number, locale);
}

// Shows the selected entry's amount unless the user is typing one.
void EntryEditing::syncSumFieldWithEntry()
{
    if (m_itemWindow.sumField.edited) {
        commitSumField(false);
        return;
    }
    const RecordPtr e = selectedEntry();
    if (e != m_sumFieldEntry.lock() || (e && e->value(ItemKeys::enteredAmount()) != m_sumFieldLoadedValue))
        loadSumField(e);
}

bool EntryEditing::commitSumField(bool reportInvalid)
{
    AmountFieldState& f = m_itemWindow.sumField;
    if (!f.edited)
        return true;
    const QLocale locale = amountLocale();
    std::optional<float> number;
    Value stored = Value::string(QString());
    if (!f.text.trimmed().isEmpty()) {
        number = parseAmountText(f.text, locale);
        if (!number) {
            if (reportInvalid && !m_reportingInvalidAmount) {
                m_reportingInvalidAmount = true;
                showError(loc(key(kMessageInvalidAmount)), loc(key("OK")));
                m_reportingInvalidAmount = false;
            }
            return false;
        }
        stored = Value::float32(*number);
    }
    f.edited = false;
    f.number = number;
    f.text = number ? amountFieldText(*number, locale) : QString();
    if (const RecordPtr e = m_sumFieldEntry.lock()) {
        e->setValue(ItemKeys::enteredAmount(), stored);
        m_sumFieldLoadedValue = stored;
        m_lists.entries->objectDidChange(e);
    }
    emit itemWindowChanged();
    return true;
}

void EntryEditing::setSumFieldText(const QString& text)
{
    AmountFieldState& f = m_itemWindow.sumField;
    if (f.text == text)
        return;
    if (m_itemWindow.readOnly) { // a balancing entry keeps its amount
        emit itemWindowChanged();
        return;
    }
    f.text = text;
    f.edited = true;
    emit itemWindowChanged();
}

void EntryEditing::sumFieldEditingEnded()
{
    if (!commitSumField(true))
        return;
    calculateItem();
}

bool EntryEditing::finishEditing()
{
    emit finishEditingRequested();
    return commitSumField(true);
}

void EntryEditing::setAccountFieldText(const QString& text)
{
    m_itemWindow.accountField.text = text;
}

void EntryEditing::accountFieldEditingEnded()
{
    emit accountNumberEntered();
}

void EntryEditing::setEntryValue(const QString& k, const Value& value)
{
    const RecordPtr e = selectedEntry();
    // A balancing entry of a depreciation is never changed here: its amounts are computed elsewhere.
    if (!e || isBalancingEntry(*e)) {
        emit itemWindowChanged();
        return;
    }
    e->setValue(k, value);
    m_lists.entries->objectDidChange(e);
}

// ---- window state ---------------------------------------------------------------------

void EntryEditing::showKindOf(const Record& e)
{
    ItemWindowState& w = m_itemWindow;
    switch (ItemView(e).kind()) {
    case entrykind::Expense:
        w.algebraicField.text = QStringLiteral("-");
        w.algebraicField.tint = w.sumField.tint = Tint::Expense;
        w.sumField.enabled = true;
        break;
    case entrykind::Income:
        w.algebraicField.text = QStringLiteral("+");
        w.algebraicField.tint = w.sumField.tint = Tint::Income;
        w.sumField.enabled = true;
        break;
    case entrykind::None:
        w.sumField.enabled = false;
        break;
    default:
        break;
    }
}

void EntryEditing::itemsSelectionDidChange()
{
    const RecordPtr e = selectedEntry();
    // An amount typed for the entry just left goes to that entry, with its amounts.
    if (m_itemWindow.sumField.edited) {
        const RecordPtr left = m_sumFieldEntry.lock();
        if (left && left != e && commitSumField(false)) {
            computeEntry(*left, m_itemWindow.sumField.number.value_or(0.0f));
            m_lists.entries->objectDidChange(left);
        }
    }
    loadSumField(e);
    m_itemWindow.readOnly = e && isBalancingEntry(*e);
    if (e) {
        m_itemWindow.accountNumberIndicatorShown = false;
        m_itemWindow.accountField.text = ItemView(*e).accountNumber();
        showKindOf(*e);
    }
    updateTrackingViewAlpha();
    emit itemWindowChanged();
}

void EntryEditing::itemsObjectDidChange(qsizetype arrangedIndex)
{
    const RecordPtr e = m_lists.entries->arrangedObjectAt(arrangedIndex);
    if (!e || e != selectedEntry() || m_itemWindow.sumField.edited)
        return;
    if (e != m_sumFieldEntry.lock() || e->value(ItemKeys::enteredAmount()) != m_sumFieldLoadedValue) {
        loadSumField(e);
        emit itemWindowChanged();
    }
}

void EntryEditing::raiseItemWindow(ItemWindowMode mode)
{
    m_itemWindow.mode = mode;
    updateTrackingViewAlpha();
    emit itemWindowChanged();
    emit itemWindowRaised();
}

void EntryEditing::orderOutItemWindow()
{
    m_itemWindow.mode = ItemWindowMode::Closed;
    m_itemWindow.helpDrawerOpen = false;
    m_itemWindow.dateDrawerOpen = false;
    m_createdEntry.reset();
    m_createdEntryTab.reset();
    emit itemWindowChanged();
}

void EntryEditing::setItemHelpDrawerOpen(bool open)
{
    m_itemWindow.helpDrawerOpen = open;
    emit itemWindowChanged();
}

void EntryEditing::setDateDrawerOpen(bool open)
{
    m_itemWindow.dateDrawerOpen = open;
    emit itemWindowChanged();
}

void EntryEditing::toggleTrackingViewAlpha()
{
    updateTrackingViewAlpha();
    emit itemWindowChanged();
}

void EntryEditing::windowDidBecomeKey()
{
    updateTrackingViewAlpha();
    const SettingsStore& s = *m_s.settings;
    m_itemWindow.taxSegmentLabels = {percentStringFromNumber(s.get(settingkeys::vatRate(1))),
                                     percentStringFromNumber(s.get(settingkeys::vatRate(2))),
                                     percentStringFromNumber(s.get(settingkeys::vatRate(3)))};
    emit itemWindowChanged();
}

// ---- new entries ----------------------------------------------------------------------

void EntryEditing::applyNewEntrySettings(Record& e)
{
    SettingsStore& s = *m_s.settings;
    const RecordPtr tab = currentTab();
    const RecordPtr year = m_lists.years ? m_lists.years->selectedObject() : nullptr;
    e.setValue(ItemKeys::parentTab(), Value::string(tab ? tab->value(ThelistKeys::title()).displayText() : QString()));
    e.setValue(ItemKeys::parentYear(), Value::string(year ? year->value(YearKeys::yearText()).displayText() : QString()));
    e.setValue(ItemKeys::uuid(), Value::string(QString::number(qint64(std::floor(Date::now().unixSeconds())))));

    if (s.get(settingkeys::alwaysRememberLastSettings)) {
        const std::pair<QString, const ValueSetting*> remembered[] = {
            {ItemKeys::group(), &settingkeys::rememberedGroup},
            {ItemKeys::account(), &settingkeys::rememberedAccount},
            {ItemKeys::accountNumber(), &settingkeys::rememberedAccountNumber}};
        for (const auto& [entryKey, settingsKey] : remembered)
            if (s.contains(*settingsKey))
                e.setValue(entryKey, s.get(*settingsKey));
        if (s.get(settingkeys::rememberedTaxBool))
            ItemEdit(e).setHasVat(true);
        if (const qint64 tag = s.get(settingkeys::rememberedTaxTag); tag != 0)
            ItemEdit(e).setTaxTag(qint32(tag));
        if (const qint64 kind = s.get(settingkeys::rememberedKind); kind != 0)
            ItemEdit(e).setKind(qint32(kind));
        if (const auto date = s.get(settingkeys::rememberedDate).toDate())
            ItemEdit(e).setDate(Value::date(*date));
    } else {
        if (s.get(settingkeys::carryVatAutomatically))
            ItemEdit(e).setHasVat(true);
        if (s.get(settingkeys::setTaxAutomatically))
            ItemEdit(e).setTaxTag(1);
    }

    if (s.get(settingkeys::rememberDate)) {
        if (const auto date = s.get(settingkeys::rememberedDate).toDate()) {
            if (m_s.log)
                m_s.log->line(QStringLiteral("shouldSetRememberDate!"));
            ItemEdit(e).setDate(Value::date(*date));
        } else {
            ItemEdit(e).setDate(Value::now());
        }
    }
}

// A new entry in the current tab, selected, with the settings of a new entry;
// null when there is no tab to put it in.
RecordPtr EntryEditing::makeNewEntry()
{
    const RecordPtr tab = currentTab();
    if (!tab)
        return nullptr;
    ArrayController* items = m_lists.entries;
    const RecordPtr e = items->add();
    if (!e)
        return nullptr;
    applyNewEntrySettings(*e);
    items->objectDidChange(e);
    items->rearrangeObjects();
    m_createdEntry = e;
    m_createdEntryTab = tab;
    // The window shows the new entry as it now is (a remembered kind enables the amount field).
    loadSumField(e);
    m_itemWindow.accountNumberIndicatorShown = false;
    showKindOf(*e);
    return e;
}

void EntryEditing::showNewEntryButtons()
{
    ItemWindowState& w = m_itemWindow;
    w.newButton.hidden = false;
    w.newButton.enabled = true;
    const bool offerCancel = m_s.settings->get(settingkeys::firstStepsDone);
    w.cancelButton.hidden = !offerCancel;
    w.cancelButton.enabled = offerCancel;
}

void EntryEditing::addItem()
{
    SettingsStore& s = *m_s.settings;
    ItemWindowState& w = m_itemWindow;
    w.accountNumberIndicatorShown = false;
    s.set(settingkeys::firstStepsImage, 5);
    s.set(settingkeys::cashBookAllowed, false);
    s.set(settingkeys::negativeSign, QString());

    if (!w.visible()) {
        w.accountField.text.clear();
        const RecordListPtr templates = m_lists.templates ? m_lists.templates->content() : nullptr;
        w.templateButton.enabled = templates && !templates->isEmpty();
        showNewEntryButtons();
        if (!currentTab()) {
            emit itemWindowChanged();
            showError(loc(key("You need to create a tab first.")), loc(key("OK")));
            return;
        }
        s.set(settingkeys::selectedItemPane, 0);
        w.sumField.enabled = false;
        if (s.get(settingkeys::alwaysShowDateDrawer) && !w.dateDrawerOpen)
            w.dateDrawerOpen = true;
        if (!makeNewEntry()) {
            emit itemWindowChanged();
            return;
        }
        w.itemNextButton.hidden = w.itemPreviousButton.hidden = true;
        raiseItemWindow(ItemWindowMode::NewEntry);
        if (s.get(settingkeys::alwaysShowItemHelpDrawer))
            setItemHelpDrawerOpen(true);
        return;
    }

    // Save and next: the entry shown is finished, computed and checked first.
    if (!finishEditing())
        return;
    calculateItem();
    if (!runEntryChecks())
        return;
    s.set(settingkeys::selectedItemPane, 0);
    w.sumField.enabled = false;
    w.accountField.text.clear();
    if (!makeNewEntry()) {
        emit itemWindowChanged();
        showError(loc(key("You need to create a tab first.")), loc(key("OK")));
        return;
    }
    showNewEntryButtons();
    w.itemNextButton.hidden = w.itemPreviousButton.hidden = true;
    w.mode = ItemWindowMode::NewEntry;
    emit itemWindowChanged();
    // Shows the new entry's sign and gives it the amounts of its remembered kind.
    scheduleCalculateItem();
}

// ---- editing --------------------------------------------------------------------------

void EntryEditing::editItem()
{
    SettingsStore& s = *m_s.settings;
    ItemWindowState& w = m_itemWindow;
    const RecordPtr e = selectedEntry();
    if (!e) {
        m_s.alerts->beep();
        return;
    }
    if (isBalancingEntry(*e)) {
        m_s.alerts->beep();
        showAlert(loc(key("Sorry!")),
                  loc(key("Balancing items for depreciations cannot be edited because they are internally calculated "
                          "differently.")),
                  {key("OK")});
        return;
    }
    w.accountNumberIndicatorShown = false;
    w.cancelButton.hidden = true;
    w.cancelButton.enabled = false;
    w.newButton.hidden = true;
    w.newButton.enabled = false;
    w.templateButton.enabled = false;
    // Editing an existing entry: nothing this window made may be cancelled away any more.
    m_createdEntry.reset();
    m_createdEntryTab.reset();
    emit itemWindowChanged();

    const RecordPtr tab = currentTab();
    const bool warned = tab && ThelistView(*tab).isFiled();
    if (warned) {
        const int answer = showAlert(loc(key("Watch Out!")),
                                     loc(key("This entry is part of a tab that has already been used to create a VAT "
                                             "declaration. Are you really sure you want to edit this entry now?")),
                                     {loc(key("Cancel")), loc(QStringLiteral("Edit\u2026"))}, 0);
        if (answer != kAlertAlternate)
            return;
    }
    s.set(settingkeys::selectedItemPane, 0);
    w.itemNextButton.hidden = false;
    w.itemPreviousButton.hidden = false;
    syncSumFieldWithEntry();
    raiseItemWindow(ItemWindowMode::EditEntry);
    if (warned)
        s.set(settingkeys::cashBookAllowed, ItemView(*e).cashBookMark().size() < 4);
    else if (s.get(settingkeys::alwaysShowItemHelpDrawer))
        setItemHelpDrawerOpen(true);
    showKindOf(*e);
    w.accountField.text = ItemView(*e).accountNumber();
    calculateItem();
}

// ---- the entry checks, save, cancel ---------------------------------------------------

QString EntryEditing::failedEntryCheck() const
{
    const RecordPtr e = selectedEntry();
    const AmountFieldState& f = m_itemWindow.sumField;
    if (f.text.isEmpty())
        return key(kMessageNoAmount);
    if (!e)
        return {};
    const bool vat = ItemView(*e).hasVat();
    if (vat && ItemView(*e).taxTag() == 0)
        return key(kMessageNoRate);
    if (vat && f.number.value_or(0.0f) == 0.0f)
        return key(kMessageTaxOnNothing);
    if (ItemView(*e).title().isEmpty())
        return key(kMessageNoTitle);
    return {};
}

bool EntryEditing::runEntryChecks()
{
    const QString failed = failedEntryCheck();
    if (failed.isEmpty())
        return true;
    showError(loc(failed), loc(key("OK")));
    return false;
}

void EntryEditing::closeItemSheet()
{
    if (!finishEditing())
        return;
    if (!selectedEntry()) { // nothing left to save
        orderOutItemWindow();
        return;
    }
    calculateItem();
    if (!runEntryChecks())
        return;
    orderOutItemWindow();
    m_s.settings->set(settingkeys::firstItemSet, true);
    m_s.settings->set(settingkeys::firstStepsDone, true);
}

void EntryEditing::cancelItemSheet()
{
    // What was typed is dropped, not handed to an entry.
    m_itemWindow.sumField.edited = false;
    const RecordPtr e = m_createdEntry.lock();
    const RecordPtr tab = m_createdEntryTab.lock();
    if (e && tab && ThelistView(*tab).entries().contains(e)) {
        ArrayController* items = m_lists.entries;
        if (items->contentOwner() == tab)
            items->removeObject(e);
        else
            tab->mutableRecords(ThelistKeys::entries()).removeOne(e);
    }
    orderOutItemWindow();
}

bool EntryEditing::itemWindowShouldClose()
{
    if (!finishEditing())
        return false;
    calculateItem();
    orderOutItemWindow();
    return true;
}

// ---- kind, VAT, next and previous -----------------------------------------------------

void EntryEditing::selectExpense()
{
    setEntryValue(ItemKeys::kind(), Value::int32(entrykind::Expense));
    scheduleCalculateItem();
}

void EntryEditing::selectIncome()
{
    setEntryValue(ItemKeys::kind(), Value::int32(entrykind::Income));
    scheduleCalculateItem();
}

void EntryEditing::setTaxAutomatically()
{
    if (m_s.settings->get(settingkeys::setTaxAutomatically))
        setEntryValue(ItemKeys::taxTag(), Value::int32(1));
    scheduleCalculateItem();
}

void EntryEditing::selectNext()
{
    if (!finishEditing())
        return;
    calculateItem(); // the entry being left
    m_lists.entries->selectNext();
    scheduleCalculateItem();
}

void EntryEditing::selectPrevious()
{
    if (!finishEditing())
        return;
    calculateItem();
    m_lists.entries->selectPrevious();
    scheduleCalculateItem();
}

} // namespace selvano
