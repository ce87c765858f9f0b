#pragma once
// The choices of the entry window's shared popover: a double click in its
// category, account or template list, and its date view's today button. Each
// changes the selected entry (never a balancing entry of a depreciation) and
// closes the popover (CLOSEMULTIPOPOVERNF); a double click on no row beeps
// and leaves the popover up for a choice.
#include "editing/accountlookup.h"

namespace selvano {

class PopoverChoices : public QObject {
    Q_OBJECT
public:
    struct Lists {
        ArrayController* groups = nullptr;
        ArrayController* accounts = nullptr;
        ArrayController* templates = nullptr;
        ArrayController* years = nullptr; // a template's entry names its year
    };

    PopoverChoices(const Services& services, EntryEditing& entries, AccountLookup& lookup, const Lists& lists,
                   QObject* parent = nullptr);
    ~PopoverChoices() override;

    void selectGroupSearchSheet();
    // The account's title; the lookup by title completes the number.
    void selectAccountSearchSheet();
    // The template's keys go into the entry, which is computed again.
    void selectTemplateSearchSheet();
    void setToday();

private:
    bool takeChoice(ArrayController* list, RecordPtr& chosen, RecordPtr& entry);

    Services m_s;
    EntryEditing& m_entries;
    AccountLookup& m_lookup;
    Lists m_lists;
};

} // namespace selvano
