// The choices of the entry window's shared popover (editing/popoverchoices.h).
#include "editing/popoverchoices.h"

#include "editing/chartlookup.h"
#include "model/recordviews.h"
#include "platform/alerts.h"
#include "platform/mainloop.h"

#include <QPointer>

namespace selvano {

PopoverChoices::PopoverChoices(const Services& services, EntryEditing& entries, AccountLookup& lookup,
                               const Lists& lists, QObject* parent)
    : QObject(parent), m_s(services), m_entries(entries), m_lookup(lookup), m_lists(lists)
{
}

PopoverChoices::~PopoverChoices() = default;

// The row chosen in a popover's list and the entry it goes into. A double click on no
// row beeps and leaves the popover open for a choice; with a row the popover closes, and
// without an entry to change it beeps.
bool PopoverChoices::takeChoice(ArrayController* list, RecordPtr& chosen, RecordPtr& entry)
{
    chosen = list ? list->selectedObject() : nullptr;
    if (!chosen) {
        m_s.alerts->beep();
        return false;
    }
    m_s.notifications->post(CLOSEMULTIPOPOVERNF);
    entry = m_entries.changeableEntry();
    if (!entry) {
        m_s.alerts->beep();
        return false;
    }
    return true;
}

void PopoverChoices::selectGroupSearchSheet()
{
    ArrayController* groups = m_lists.groups;
    RecordPtr group, e;
    if (!takeChoice(groups, group, e))
        return;
    ItemEdit(*e).setGroup(GroupView(*group).title());
    m_entries.entryList()->objectDidChange(e);
    groups->setFilterPredicate({});
}

void PopoverChoices::selectAccountSearchSheet()
{
    ArrayController* accounts = m_lists.accounts;
    RecordPtr account, e;
    if (!takeChoice(accounts, account, e))
        return;
    ItemEdit(*e).setAccount(AccountView(*account).title());
    m_entries.setAccountPopUpText(AccountView(*account).title());
    m_entries.entryList()->objectDidChange(e);
    accounts->setFilterPredicate({});
    // The popup now shows the chosen title; the lookup by title completes the number.
    m_lookup.validateAccountPopUpVoid();
}

void PopoverChoices::selectTemplateSearchSheet()
{
    ArrayController* templates = m_lists.templates;
    RecordPtr t, e;
    if (!takeChoice(templates, t, e))
        return;
    const RecordPtr tab = m_entries.currentTab();
    const RecordPtr year = m_lists.years ? m_lists.years->selectedObject() : nullptr;
    e->setValue(ItemKeys::parentTab(), Value::string(tab ? tab->value(ThelistKeys::title()).displayText() : QString()));
    e->setValue(ItemKeys::parentYear(),
                Value::string(year ? year->value(YearKeys::yearText()).displayText() : QString()));
    e->setValue(ItemKeys::uuid(), Value::string(uuidForNow()));
    // Date, invoice number, comment, the open-item flag, the attachment and the
    // marks stay; a key the template lacks leaves the entry's value.
    copyPresentKeys(*t, *e, templateKeys());
    const ItemView entry(*e);
    m_entries.setAccountFieldText(entry.accountNumber());
    m_entries.setAccountPopUpText(entry.account());
    // The amount field shows the template's amount, not what was being typed.
    m_entries.showAmountOf(e);
    m_entries.entryList()->objectDidChange(e);
    m_entries.notifyItemWindowChanged();
    m_entries.scheduleCalculateItem();
    templates->setFilterPredicate({});
    QPointer<AccountLookup> lookup(&m_lookup);
    m_s.scheduler->performAfterDelay(0.1, [lookup] {
        if (lookup)
            lookup->validateAccountTitle();
    });
}

void PopoverChoices::setToday()
{
    const RecordPtr e = m_entries.changeableEntry();
    if (!e) {
        m_s.alerts->beep();
        return;
    }
    ItemEdit(*e).setDate(Value::now());
    m_entries.entryList()->objectDidChange(e);
    m_s.notifications->post(CLOSEMULTIPOPOVERNF);
}

} // namespace selvano
