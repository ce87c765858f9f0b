// The entry editor (editing/entryediting.h): the VAT arithmetic run on the
// selected entry, new entries, editing, save, save and next, cancel, next and
// previous, and the amount field's link to the entry it shows.
#include "editing/entryediting.h"

#include "editing/amounttext.h"
#include "editing/vatarithmetic.h"
#include "model/recordviews.h"
#include "platform/alerts.h"
#include "platform/localization.h"
#include "platform/mainloop.h"
#include "platform/settingkeys.h"
#include "platform/settings.h"

#include <QLocale>
#include <QPointer>

namespace selvano {

namespace {

QString key(const char* k) { return QString::fromLatin1(k); }

const char kMessageInvalidAmount[] = "The amount is not a number. Please enter a positive amount.";

// A text looked up with the localizer (as it stands without one).
QString loc(const Services& s, const QString& k)
{
    return s.localizer ? s.localizer->text(k) : k;
}

// The warning titled "Error!" (looked up) with the message and one button.
void showError(const Services& s, const QString& message, const QString& button)
{
    runWarning(s.alerts, loc(s, key("Error!")), message, {button});
}

// The VAT arithmetic of an entry from the gross amount typed for it, at the configured rates.
void computeEntry(Record& e, float amount, const SettingsStore& s)
{
    VatInput in;
    in.amount = amount;
    in.kind = ItemView(e).kind();
    in.taxBool = ItemView(e).hasVat();
    in.taxTag = ItemView(e).taxTag();
    in.unpaid = ItemView(e).isUnpaid();
    in.rates = {s.get(settingkeys::vatRate(1)).toFloat(), s.get(settingkeys::vatRate(2)).toFloat(),
                s.get(settingkeys::vatRate(3)).toFloat()};
    // When the arithmetic yields no result, the record keeps the amounts it had.
    if (const auto amounts = computeEntryAmounts(in))
        applyEntryAmounts(e, *amounts);
}

} // namespace

EntryEditing::EntryEditing(const Services& services, const Lists& lists, QObject* parent)
    : EntryWindowDisplay(services.settings, parent), m_s(services), m_lists(lists), m_checks(services),
      m_newEntrySettings(services, lists.tabs, lists.years)
{
}

EntryEditing::~EntryEditing() = default;

// ---- helpers --------------------------------------------------------------------------

RecordPtr EntryEditing::selectedEntry() const
{
    return m_lists.entries ? m_lists.entries->selectedObject() : nullptr;
}

RecordPtr EntryEditing::currentTab() const
{
    return m_lists.tabs ? m_lists.tabs->selectedObject() : nullptr;
}

// Commands that write to the entry can test this one result for null, which covers both an empty
// selection and a balancing entry.
RecordPtr EntryEditing::changeableEntry() const
{
    const RecordPtr e = selectedEntry();
    return e && !m_checks.isBalancingEntry(*e) ? e : nullptr;
}

void EntryEditing::showAmountOf(const RecordPtr& entry)
{
    loadSumField(entry);
}

void EntryEditing::scheduleCalculateItem()
{
    // The call runs later from the main loop, and the editor may be gone by then. The guarded
    // pointer turns null in that case and the step does nothing.
    QPointer<EntryEditing> self(this);
    m_s.scheduler->performAfterDelay(0.0, [self] {
        if (self)
            self->calculateItem();
    });
}

// ---- start-up ------------------------------------------------------------------------

void EntryEditing::awakeEntryEditor()
{
    // A second call would connect the same slots again, and each selection change would then be
    // handled twice.
    if (m_awake)
        return;
    m_awake = true;
    ArrayController* items = m_lists.entries;
    items->setSortDescriptors({{propertyPath(ItemKeys::date()), true}});
    connect(items, &ArrayController::selectionChanged, this, &EntryEditing::itemsSelectionDidChange);
    connect(items, &ArrayController::objectChanged, this, &EntryEditing::itemsObjectDidChange);
    // A selection made before the connections existed sent no signal to this object, so the window
    // state is brought up to date once by hand.
    itemsSelectionDidChange();
}

// ---- the arithmetic -------------------------------------------------------------------

void EntryEditing::calculateItem()
{
    ItemWindowState& w = m_itemWindow;
    // This must come before the arithmetic, which reads the number from the amount field and not
    // from the entry. It hands over a typed amount or reloads one that changed in the entry.
    syncSumFieldWithEntry();
    w.algebraicField.text.clear();
    if (!w.sumField.text.isEmpty())
        m_s.settings->set(settingkeys::cashBookAllowed, true);
    const RecordPtr e = selectedEntry();
    w.readOnly = e && m_checks.isBalancingEntry(*e);
    // With nothing selected or a balancing entry, no amounts are computed and no settings are
    // remembered, but the window is still told to redraw.
    if (!e || w.readOnly) {
        emit itemWindowChanged();
        return;
    }
    m_newEntrySettings.rememberSettingsOf(*e);
    showKindOf(*e);
    const int kind = ItemView(*e).kind();
    // An entry whose kind is neither expense nor income yet keeps its amounts. An empty amount
    // field is computed as 0.
    if (kind == entrykind::Expense || kind == entrykind::Income) {
        computeEntry(*e, w.sumField.number.value_or(0.0f), *m_s.settings);
        m_lists.entries->objectDidChange(e);
    }
    emit itemWindowChanged();
}

// ---- the amount field -----------------------------------------------------------------

void EntryEditing::loadSumField(const RecordPtr& e)
{
    AmountFieldState& f = m_itemWindow.sumField;
    const QLocale locale = amountLocale();
    // Loading discards whatever was being typed, so callers that want to keep it must run
    // commitSumField first.
    f.edited = false;
    m_sumFieldEntry = e;
    const Value v = e ? e->value(ItemKeys::enteredAmount()) : Value();
    // The loaded value is kept next to the entry so that syncSumFieldWithEntry and
    // itemsObjectDidChange can tell whether the entry's amount was changed from elsewhere since.
    m_sumFieldLoadedValue = v;
    // Null and a blank string both mean that no amount was entered. The field is then empty and
    // has no number, which failedEntryCheck tells apart from a typed 0.
    if (v.isNull() || (v.isString() && v.toString().trimmed().isEmpty())) {
        f.text.clear();
        f.number.reset();
        return;
    }
    f.number = v.toFloat();
    f.text = amountDisplayText(*f.number, locale);
}

// Shows the selected entry's amount unless the user is typing one.
void EntryEditing::syncSumFieldWithEntry()
{
    // Typed text takes precedence over the entry's stored amount. It is committed without an
    // alert; text that is not a number stays in the field, still marked as edited.
    if (m_itemWindow.sumField.edited) {
        commitSumField(false);
        return;
    }
    const RecordPtr e = selectedEntry();
    // The field is reloaded only when it belongs to another entry or the stored amount differs
    // from the one loaded. Otherwise its text is left alone.
    if (e != m_sumFieldEntry.lock() || (e && e->value(ItemKeys::enteredAmount()) != m_sumFieldLoadedValue))
        loadSumField(e);
}

// Returns true when the field holds nothing uncommitted, including when nothing was typed. On
// false the text, the edited mark and the entry are all unchanged, so the user can correct the
// text.
bool EntryEditing::commitSumField(bool reportInvalid)
{
    AmountFieldState& f = m_itemWindow.sumField;
    if (!f.edited)
        return true;
    const QLocale locale = amountLocale();
    std::optional<float> number;
    // Blank text is a valid input that clears the amount: it is stored as an empty string, which
    // loadSumField reads back as no amount.
    Value stored = Value::string(QString());
    if (!f.text.trimmed().isEmpty()) {
        number = parseAmountText(f.text, locale);
        if (!number) {
            // Showing the alert can end editing in the field and lead back into this method. The
            // flag makes such a nested call return false without a second alert.
            if (reportInvalid && !m_reportingInvalidAmount) {
                m_reportingInvalidAmount = true;
                showError(m_s, loc(m_s, key(kMessageInvalidAmount)), loc(m_s, key("OK")));
                m_reportingInvalidAmount = false;
            }
            return false;
        }
        stored = Value::float32(*number);
    }
    f.edited = false;
    f.number = number;
    f.text = number ? amountDisplayText(*number, locale) : QString();
    // The amount goes to the entry the field was loaded for, not to the selected one, because the
    // selection may already have moved on. If that entry no longer exists, only the field is
    // updated.
    if (const RecordPtr e = m_sumFieldEntry.lock()) {
        e->setValue(ItemKeys::enteredAmount(), stored);
        // This is set before the list is notified, so that itemsObjectDidChange finds the stored
        // and the loaded value equal and doesn't reload the field.
        m_sumFieldLoadedValue = stored;
        m_lists.entries->objectDidChange(e);
    }
    emit itemWindowChanged();
    return true;
}

void EntryEditing::setSumFieldText(const QString& text)
{
    AmountFieldState& f = m_itemWindow.sumField;
    // Text equal to what is shown is not an edit. Without this test, the window writing back its
    // own text would mark the field as edited.
    if (f.text == text)
        return;
    if (m_itemWindow.readOnly) { // a balancing entry keeps its amount
        // Nothing changed in the state, but the redraw puts the old amount back over what the user
        // typed.
        emit itemWindowChanged();
        return;
    }
    f.text = text;
    f.edited = true;
    emit itemWindowChanged();
}

// Text that is not a number stops here after the alert, so the entry's computed amounts stay as
// they were.
void EntryEditing::sumFieldEditingEnded()
{
    if (!commitSumField(true))
        return;
    calculateItem();
}

bool EntryEditing::finishEditing()
{
    // The signal has to come first: the window passes on text still being typed while it is
    // emitted, and commitSumField then finds it in the field state.
    emit finishEditingRequested();
    return commitSumField(true);
}

void EntryEditing::setEntryValue(const QString& k, const Value& value)
{
    const RecordPtr e = selectedEntry();
    // A balancing entry of a depreciation is never changed here: its amounts are computed elsewhere.
    if (!e || m_checks.isBalancingEntry(*e)) {
        // The redraw makes the control that sent the value show the entry's unchanged value again.
        emit itemWindowChanged();
        return;
    }
    e->setValue(k, value);
    m_lists.entries->objectDidChange(e);
}

// ---- window state ---------------------------------------------------------------------

void EntryEditing::itemsSelectionDidChange()
{
    const RecordPtr e = selectedEntry();
    // An amount typed for the entry just left goes to that entry, with its amounts.
    if (m_itemWindow.sumField.edited) {
        const RecordPtr left = m_sumFieldEntry.lock();
        // Example: 50 is typed for entry A, then B is clicked. A receives 50 and its VAT amounts,
        // and only then is B's amount loaded. Text that is not a number is dropped by that load,
        // without an alert.
        if (left && left != e && commitSumField(false)) {
            if (!m_checks.isBalancingEntry(*left))
                computeEntry(*left, m_itemWindow.sumField.number.value_or(0.0f), *m_s.settings);
            m_lists.entries->objectDidChange(left);
        }
    }
    // The field is reloaded even if the selected entry is the same one, which also clears the
    // edited mark.
    loadSumField(e);
    m_itemWindow.readOnly = e && m_checks.isBalancingEntry(*e);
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
    // Changes to entries other than the selected one don't concern the window, and an amount being
    // typed must not be overwritten by a reload.
    if (!e || e != selectedEntry() || m_itemWindow.sumField.edited)
        return;
    if (e != m_sumFieldEntry.lock() || e->value(ItemKeys::enteredAmount()) != m_sumFieldLoadedValue) {
        loadSumField(e);
        emit itemWindowChanged();
    }
}

// ---- new entries ----------------------------------------------------------------------

// A new entry in the current tab, selected, with the settings of a new entry;
// null when there is no tab to put it in.
RecordPtr EntryEditing::makeNewEntry()
{
    const RecordPtr tab = currentTab();
    // The tab is tested before the list is asked for an entry, so without a tab nothing is
    // created.
    if (!tab)
        return nullptr;
    ArrayController* items = m_lists.entries;
    const RecordPtr e = items->add();
    if (!e)
        return nullptr;
    m_newEntrySettings.applyNewEntrySettings(*e);
    items->objectDidChange(e);
    // The cash book takes an entry once it has an amount; the arithmetic of the entry saved
    // just before (save and next) allowed it for that one.
    m_s.settings->set(settingkeys::cashBookAllowed, false);
    // The list is sorted by date, so it is rearranged only after the new entry's settings are in
    // place.
    items->rearrangeObjects();
    // Each new entry replaces the one noted before. After save and next, cancel therefore removes
    // the newest entry and leaves the saved one in the tab.
    m_created = {e, tab};
    // The window shows the new entry as it now is (a remembered kind enables the amount field).
    loadSumField(e);
    m_itemWindow.accountNumberIndicatorShown = false;
    showKindOf(*e);
    return e;
}

// The same command does two jobs, told apart by whether the window is visible: it opens the window
// on a new entry, or finishes the entry shown and goes on to the next.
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
            showError(m_s, loc(m_s, key("You need to create a tab first.")), loc(m_s, key("OK")));
            return;
        }
        s.set(settingkeys::selectedItemPane, 0);
        // The amount field is disabled before the entry is made, because makeNewEntry can enable
        // it again when the remembered kind allows. Reversing the two steps would lock the field.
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
        emit entryReadyForTyping();
        return;
    }

    // Save and next: the entry shown is finished, computed and checked first.
    if (!finishEditing())
        return;
    calculateItem();
    // A failed check leaves the window on the current entry and makes no new one. The checks
    // follow calculateItem so that they see the committed amount.
    if (!m_checks.runEntryChecks(selectedEntry().get(), m_itemWindow.sumField))
        return;
    s.set(settingkeys::selectedItemPane, 0);
    w.sumField.enabled = false;
    w.accountField.text.clear();
    if (!makeNewEntry()) {
        emit itemWindowChanged();
        showError(m_s, loc(m_s, key("You need to create a tab first.")), loc(m_s, key("OK")));
        return;
    }
    showNewEntryButtons();
    w.itemNextButton.hidden = w.itemPreviousButton.hidden = true;
    w.mode = ItemWindowMode::NewEntry;
    emit itemWindowChanged();
    emit entryReadyForTyping();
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
    if (m_checks.isBalancingEntry(*e)) {
        m_s.alerts->beep();
        runWarning(m_s.alerts, loc(m_s, key("Sorry!")),
                   loc(m_s, key("Balancing items for depreciations cannot be edited because they are internally "
                                "calculated differently.")),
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
    m_created = {};
    emit itemWindowChanged();

    const RecordPtr tab = currentTab();
    const bool warned = tab && ThelistView(*tab).isFiled();
    if (warned) {
        const int answer = runWarning(m_s.alerts, loc(m_s, key("Watch Out!")),
                                      loc(m_s, key("This entry is part of a tab that has already been used to create "
                                                   "a VAT declaration. Are you really sure you want to edit this "
                                                   "entry now?")),
                                      {loc(m_s, key("Cancel")), loc(m_s, QStringLiteral("Edit\u2026"))}, 0);
        // Any answer but the edit button ends here, before the window is raised.
        if (answer != kAlertAlternate)
            return;
    }
    s.set(settingkeys::selectedItemPane, 0);
    w.itemNextButton.hidden = false;
    w.itemPreviousButton.hidden = false;
    // The field is brought in line with the entry before the window appears, so that it opens with
    // the right amount.
    syncSumFieldWithEntry();
    raiseItemWindow(ItemWindowMode::EditEntry);
    if (warned)
        s.set(settingkeys::cashBookAllowed, ItemView(*e).cashBookMark().size() < 4);
    else if (s.get(settingkeys::alwaysShowItemHelpDrawer))
        setItemHelpDrawerOpen(true);
    showKindOf(*e);
    w.accountField.text = ItemView(*e).accountNumber();
    calculateItem();
    emit entryReadyForTyping();
}

// ---- the entry checks, save, cancel ---------------------------------------------------

void EntryEditing::closeItemSheet()
{
    // The order matters: the typed amount is committed, the VAT amounts are computed from it, and
    // only then is the entry checked. A failure in the first or last step keeps the window open.
    if (!finishEditing())
        return;
    if (!selectedEntry()) { // nothing left to save
        m_created = {};
        orderOutItemWindow();
        return;
    }
    calculateItem();
    if (!m_checks.runEntryChecks(selectedEntry().get(), m_itemWindow.sumField))
        return;
    // From here on the entry counts as saved, and a later cancel can't remove it.
    m_created = {};
    orderOutItemWindow();
    m_s.settings->set(settingkeys::firstItemSet, true);
    m_s.settings->set(settingkeys::firstStepsDone, true);
}

// The edited mark is cleared before the entry is removed. Removal can change the selection, and
// itemsSelectionDidChange would otherwise commit the typed amount.
void EntryEditing::cancelItemSheet()
{
    // What was typed is dropped, not handed to an entry.
    m_itemWindow.sumField.edited = false;
    const RecordPtr e = m_created.entry.lock();
    const RecordPtr tab = m_created.tab.lock();
    // The entry may have been deleted or taken out of its tab in the meantime; then there is
    // nothing to remove. For an entry opened with editItem the note is empty, so cancel only
    // closes the window.
    if (e && tab && ThelistView(*tab).entries().contains(e)) {
        ArrayController* items = m_lists.entries;
        // While the list still shows the entry's tab, removal goes through the controller, which
        // keeps its selection and arrangement in step. If another tab is shown, the entry is taken
        // out of its own tab's record directly.
        if (items->contentOwner() == tab)
            items->removeObject(e);
        else
            tab->mutableRecords(ThelistKeys::entries()).removeOne(e);
    }
    m_created = {};
    orderOutItemWindow();
}

// Unlike closeItemSheet, this doesn't run the entry checks: an entry without a description, for
// example, stays in its tab when the window is closed this way.
bool EntryEditing::itemWindowShouldClose()
{
    if (!finishEditing())
        return false;
    calculateItem();
    m_created = {};
    orderOutItemWindow();
    return true;
}

// ---- kind, VAT, next and previous -----------------------------------------------------

void EntryEditing::selectExpense()
{
    setEntryValue(ItemKeys::kind(), Value::int32(entrykind::Expense));
    // The arithmetic is put off to the main loop, so it runs after the current event has been
    // handled and sees the new kind.
    scheduleCalculateItem();
}

void EntryEditing::selectIncome()
{
    setEntryValue(ItemKeys::kind(), Value::int32(entrykind::Income));
    scheduleCalculateItem();
}

void EntryEditing::setTaxAutomatically()
{
    // A tag other than 0 also satisfies the check for a missing tax rate. The arithmetic is
    // scheduled whether or not the setting is on.
    if (m_s.settings->get(settingkeys::setTaxAutomatically))
        setEntryValue(ItemKeys::taxTag(), Value::int32(1));
    scheduleCalculateItem();
}

// The entry being left is committed and computed before the selection moves; the scheduled call
// then computes the newly selected one. An amount that is not a number keeps the selection where
// it is.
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
    // As in selectNext, this must run before the selection changes, since calculateItem works on
    // the selected entry.
    calculateItem();
    m_lists.entries->selectPrevious();
    scheduleCalculateItem();
}

} // namespace selvano
