// The account lookup of the entry window (by the typed number, by the title
// chosen in the account popup), the choices of the shared popover (category,
// account, template, today) and the one end handler of the main window's sheets.
#include "editing/addcontroller.h"

#include "editing/chartlookup.h"
#include "platform/alerts.h"
#include "platform/mainloop.h"

#include <QPointer>

namespace selvano {

namespace {

QString key(const char* k) { return QString::fromUtf8(k); }

const char kMessageNoAccount[] =
    "Account does not exist. Please check the number and, if needed, create the account in Preferences.";

} // namespace

RecordPtr AddController::changeableEntry() const
{
    const RecordPtr e = selectedEntry();
    return e && !isBalancingEntry(*e) ? e : nullptr;
}

void AddController::refreshAccountPopUp()
{
    const RecordPtr e = selectedEntry();
    m_itemWindow.accountPopUp.text = e ? e->text(key("account")) : QString();
}

void AddController::setAccountIndicator(bool shown)
{
    m_itemWindow.accountNumberIndicatorShown = shown;
    emit itemWindowChanged();
}

// The account's title and number go into the entry together; the popup shows
// the title, and the number field the number when asked to.
void AddController::writeAccount(const RecordPtr& e, const Record& account, bool showNumber)
{
    e->setValue(key("account"), Value::string(account.text(key("title"))));
    e->setValue(key("accountNumber"), Value::string(account.text(key("number"))));
    m_itemWindow.accountPopUp.text = account.text(key("title"));
    if (showNumber)
        m_itemWindow.accountField.text = account.text(key("number"));
    m_ctl.itemsController->objectDidChange(e);
}

// ---- lookup by number ----------------------------------------------------------------

void AddController::validateAccountNumber()
{
    if (m_itemWindow.accountField.text.isEmpty())
        return;
    if (!changeableEntry()) {
        m_s.alerts->beep();
        return;
    }
    validateAccountFieldVoid();
}

void AddController::validateAccountFieldVoid()
{
    const QString typed = m_itemWindow.accountField.text;
    const RecordPtr e = changeableEntry();
    if (typed.isEmpty() || !e || !m_ctl.accountController)
        return;
    setAccountIndicator(true);
    if (const RecordPtr account = firstAccountWith(*m_ctl.accountController, key("number"), typed)) {
        emit accountNumberAccepted(); // the focus moves on to the invoice number
        writeAccount(e, *account, false);
    } else {
        showError(loc(key(kMessageNoAccount)), key("OK"));
        emit accountNumberRefused(); // the field's text selected for retyping
    }
    setAccountIndicator(false);
}

// ---- lookup by title -----------------------------------------------------------------

void AddController::chooseAccountTitle(const QString& title)
{
    const RecordPtr e = changeableEntry();
    if (!e) {
        m_s.alerts->beep();
        emit itemWindowChanged();
        return;
    }
    e->setValue(key("account"), Value::string(title));
    m_itemWindow.accountPopUp.text = title;
    m_ctl.itemsController->objectDidChange(e);
    validateAccountTitle();
}

void AddController::validateAccountTitle()
{
    QPointer<AddController> self(this);
    m_s.scheduler->performAfterDelay(0.1, [self] {
        if (self)
            self->validateAccountPopUpVoid();
    });
}

void AddController::validateAccountPopUpVoid()
{
    const RecordPtr e = changeableEntry();
    if (!e || !m_ctl.accountController)
        return;
    setAccountIndicator(true);
    // The popup shows the entry's account title; no message when no account has it.
    if (const RecordPtr account = firstAccountWith(*m_ctl.accountController, key("title"), m_itemWindow.accountPopUp.text))
        writeAccount(e, *account, true);
    setAccountIndicator(false);
}

// ---- the popover's choices -----------------------------------------------------------

void AddController::selectGroupSearchSheet()
{
    ArrayController* groups = m_ctl.groupController;
    const RecordPtr group = groups ? groups->selectedObject() : nullptr;
    if (!group) { // a double click on no row: the popover stays for a choice
        m_s.alerts->beep();
        return;
    }
    m_s.notifications->post(CLOSEMULTIPOPOVERNF);
    const RecordPtr e = changeableEntry();
    if (!e) {
        m_s.alerts->beep();
        return;
    }
    e->setValue(key("group"), Value::string(group->text(key("title"))));
    m_ctl.itemsController->objectDidChange(e);
    groups->setFilterPredicate({});
}

void AddController::selectAccountSearchSheet()
{
    ArrayController* accounts = m_ctl.accountController;
    const RecordPtr account = accounts ? accounts->selectedObject() : nullptr;
    if (!account) {
        m_s.alerts->beep();
        return;
    }
    m_s.notifications->post(CLOSEMULTIPOPOVERNF);
    const RecordPtr e = changeableEntry();
    if (!e) {
        m_s.alerts->beep();
        return;
    }
    e->setValue(key("account"), Value::string(account->text(key("title"))));
    m_itemWindow.accountPopUp.text = account->text(key("title"));
    m_ctl.itemsController->objectDidChange(e);
    accounts->setFilterPredicate({});
    // The popup now shows the chosen title; the lookup by title completes the number.
    validateAccountPopUpVoid();
}

void AddController::selectTemplateSearchSheet()
{
    ArrayController* templates = m_ctl.templateController;
    const RecordPtr t = templates ? templates->selectedObject() : nullptr;
    if (!t) {
        m_s.alerts->beep();
        return;
    }
    m_s.notifications->post(CLOSEMULTIPOPOVERNF);
    const RecordPtr e = changeableEntry();
    if (!e) {
        m_s.alerts->beep();
        return;
    }
    const RecordPtr tab = currentTab();
    const RecordPtr year = m_ctl.yearController ? m_ctl.yearController->selectedObject() : nullptr;
    e->setValue(key("parentTab"), Value::string(tab ? tab->value(key("title")).displayText() : QString()));
    e->setValue(key("parentYear"), Value::string(year ? year->value(key("dateValue")).displayText() : QString()));
    e->setValue(key("UUID"), Value::string(uuidForNow()));
    // Date, invoice number, comment, the open-item flag, the attachment and the
    // marks stay; a key the template lacks leaves the entry's value.
    copyPresentKeys(*t, *e, templateKeys());
    m_itemWindow.accountField.text = e->text(key("accountNumber"));
    m_itemWindow.accountPopUp.text = e->text(key("account"));
    // The amount field shows the template's amount, not what was being typed.
    loadSumField(e);
    m_ctl.itemsController->objectDidChange(e);
    emit itemWindowChanged();
    scheduleCalculateItem();
    templates->setFilterPredicate({});
    QPointer<AddController> self(this);
    m_s.scheduler->performAfterDelay(0.1, [self] {
        if (self)
            self->validateAccountTitle();
    });
}

void AddController::setToday()
{
    const RecordPtr e = changeableEntry();
    if (!e) {
        m_s.alerts->beep();
        return;
    }
    e->setValue(key("date"), Value::now());
    m_ctl.itemsController->objectDidChange(e);
    m_s.notifications->post(CLOSEMULTIPOPOVERNF);
}

// ---- sheets ---------------------------------------------------------------------------

void AddController::beginSheet(const QString& sheet)
{
    if (m_shownSheets.contains(sheet))
        return;
    m_shownSheets.insert(sheet);
    emit sheetChanged(sheet);
}

void AddController::didEndSheet(const QString& sheet, int, const void*)
{
    if (!m_shownSheets.remove(sheet))
        return;
    emit sheetChanged(sheet);
}

} // namespace selvano
