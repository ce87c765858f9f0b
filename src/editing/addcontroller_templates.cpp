// Templates, quick-add rows and duplicating entries: new accounts, categories
// and templates put into their tables with the first cell in edit, a template
// made from the selected entry, and a full copy of the selected entry.
#include "editing/addcontroller.h"

#include "editing/chartlookup.h"
#include "model/archive.h"
#include "platform/alerts.h"
#include "platform/localization.h"

namespace selvano {

namespace {

QString key(const char* k) { return QString::fromUtf8(k); }

} // namespace

ArrayController* AddController::quickAddController(QuickAddTable table) const
{
    switch (table) {
    case QuickAddTable::Accounts:
    case QuickAddTable::AccountsSetup: return m_ctl.accountController;
    case QuickAddTable::Groups:
    case QuickAddTable::GroupsSetup: return m_ctl.groupController;
    case QuickAddTable::Templates: return m_ctl.templateController;
    }
    return nullptr;
}

// The list places the new record by its sort order; its row, found by
// identity, is edited. A record a search filter hides has no row to edit.
void AddController::editNewRow(QuickAddTable table, const RecordPtr& record)
{
    ArrayController* list = quickAddController(table);
    list->rearrangeObjects();
    const qsizetype row = list->arrangedIndexOf(record);
    if (row != kNotFound)
        emit editRowRequested(table, row);
}

void AddController::quickAdd(QuickAddTable table)
{
    ArrayController* list = quickAddController(table);
    const RecordPtr r = list ? list->add() : nullptr;
    if (!r) { // no client to add to
        m_s.alerts->beep();
        return;
    }
    if (table == QuickAddTable::Templates) {
        r->setValue(key("UUID"), Value::string(uuidForNow()));
        list->objectDidChange(r);
    }
    editNewRow(table, r);
}

void AddController::addAccount() { quickAdd(QuickAddTable::Accounts); }
void AddController::addAccountSetup() { quickAdd(QuickAddTable::AccountsSetup); }
void AddController::addGroup() { quickAdd(QuickAddTable::Groups); }
void AddController::addGroupSetup() { quickAdd(QuickAddTable::GroupsSetup); }
void AddController::addTemplate() { quickAdd(QuickAddTable::Templates); }

void AddController::makeTemplateFromItem()
{
    const RecordPtr e = selectedEntry();
    ArrayController* templates = m_ctl.templateController;
    const RecordPtr t = e && templates ? templates->add() : nullptr;
    if (!t) {
        m_s.alerts->beep();
        return;
    }
    t->setValue(key("UUID"), Value::string(uuidForNow()));
    // A key the entry lacks (an entry from an older file) keeps the template's default.
    copyPresentKeys(*e, *t, templateKeys());
    templates->objectDidChange(t);
    emit selectTemplatesPrefsButtonClicked();
    editNewRow(QuickAddTable::Templates, t);
}

void AddController::duplicateItem()
{
    const RecordPtr e = selectedEntry();
    if (!e) {
        showError(loc("No entry selected."), key("OK"));
        return;
    }
    // Every key, the identifier, the amounts, the attached file and the
    // side-ledger marks included: the copy is the entry archived and read back.
    const RecordPtr copy = deepCopy(*e);
    if (!copy || !m_ctl.itemsController->addObject(copy))
        m_s.alerts->beep();
}

} // namespace selvano
