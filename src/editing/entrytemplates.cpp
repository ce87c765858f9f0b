// Templates, quick-add rows and duplicating entries (editing/entrytemplates.h).
#include "editing/entrytemplates.h"

#include "editing/chartlookup.h"
#include "model/archive.h"
#include "model/recordviews.h"
#include "platform/alerts.h"
#include "platform/localization.h"

namespace selvano {

namespace {

QString key(const char* k) { return QString::fromUtf8(k); }

} // namespace

EntryTemplates::EntryTemplates(const Services& services, const Lists& lists, QObject* parent)
    : QObject(parent), m_s(services), m_lists(lists)
{
}

EntryTemplates::~EntryTemplates() = default;

QString EntryTemplates::loc(const char* k) const
{
    return m_s.localizer ? m_s.localizer->text(key(k)) : key(k);
}

ArrayController* EntryTemplates::quickAddController(QuickAddTable table) const
{
    switch (table) {
    case QuickAddTable::Accounts:
    case QuickAddTable::AccountsSetup: return m_lists.accounts;
    case QuickAddTable::Groups:
    case QuickAddTable::GroupsSetup: return m_lists.groups;
    case QuickAddTable::Templates: return m_lists.templates;
    }
    return nullptr;
}

// The list places the new record by its sort order; its row, found by
// identity, is edited. A record a search filter hides has no row to edit.
void EntryTemplates::editNewRow(QuickAddTable table, const RecordPtr& record)
{
    ArrayController* list = quickAddController(table);
    list->rearrangeObjects();
    const qsizetype row = list->arrangedIndexOf(record);
    if (row != kNotFound)
        emit editRowRequested(table, row);
}

void EntryTemplates::quickAdd(QuickAddTable table)
{
    ArrayController* list = quickAddController(table);
    const RecordPtr r = list ? list->add() : nullptr;
    if (!r) { // no client to add to
        m_s.alerts->beep();
        return;
    }
    if (table == QuickAddTable::Templates) {
        r->setValue(ItemKeys::uuid(), Value::string(uuidForNow()));
        list->objectDidChange(r);
    }
    editNewRow(table, r);
}

void EntryTemplates::addAccount() { quickAdd(QuickAddTable::Accounts); }
void EntryTemplates::addAccountSetup() { quickAdd(QuickAddTable::AccountsSetup); }
void EntryTemplates::addGroup() { quickAdd(QuickAddTable::Groups); }
void EntryTemplates::addGroupSetup() { quickAdd(QuickAddTable::GroupsSetup); }
void EntryTemplates::addTemplate() { quickAdd(QuickAddTable::Templates); }

void EntryTemplates::makeTemplateFromItem()
{
    const RecordPtr e = m_lists.entries ? m_lists.entries->selectedObject() : nullptr;
    ArrayController* templates = m_lists.templates;
    const RecordPtr t = e && templates ? templates->add() : nullptr;
    if (!t) {
        m_s.alerts->beep();
        return;
    }
    t->setValue(ItemKeys::uuid(), Value::string(uuidForNow()));
    // A key the entry lacks (an entry from an older file) keeps the template's default.
    copyPresentKeys(*e, *t, templateKeys());
    templates->objectDidChange(t);
    emit selectTemplatesPrefsButtonClicked();
    editNewRow(QuickAddTable::Templates, t);
}

void EntryTemplates::duplicateItem()
{
    const RecordPtr e = m_lists.entries ? m_lists.entries->selectedObject() : nullptr;
    if (!e) {
        runWarning(m_s.alerts, loc("Error!"), loc("No entry selected."), {key("OK")});
        return;
    }
    // Every key, the identifier, the amounts, the attached file and the
    // side-ledger marks included: the copy is the entry archived and read back.
    const RecordPtr copy = deepCopy(*e);
    if (!copy || !m_lists.entries->addObject(copy))
        m_s.alerts->beep();
}

} // namespace selvano
