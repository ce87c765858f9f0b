#pragma once
// The entry editor: the VAT arithmetic run on the selected entry, new entries,
// editing, save, save and next, cancel, next and previous, and the amount
// field's link to the entry it shows.
//
// The entry window (editing/itemwindow.h) is a thin view over the state kept
// here and in the class it builds on (editing/entrywindowdisplay.h: what the
// window shows and the calls that change only that). The window reports what
// the user does through the calls below and redraws itself on
// itemWindowChanged(); its other fields write the selected entry's keys
// through setEntryValue(). The checks an entry must pass
// (editing/entrychecks.h) and the settings a new entry starts with
// (editing/newentrysettings.h) are classes of their own, held here. The
// calculator, the account lookup and the popover's choices
// (editing/amountcalculator.h, editing/accountlookup.h,
// editing/popoverchoices.h) work on the same window through the calls of the
// last section.
#include "editing/entrychecks.h"
#include "editing/entrywindowdisplay.h"
#include "editing/newentrysettings.h"
#include "platform/services.h"
#include "model/listcontroller.h"

#include <QLocale>

#include <memory>

namespace selvano {

class EntryEditing : public EntryWindowDisplay {
    Q_OBJECT
public:
    // The lists the editor works on.
    struct Lists {
        ArrayController* entries = nullptr;   // the selected tab's entries
        ArrayController* tabs = nullptr;      // the selected year's tabs
        ArrayController* years = nullptr;     // the client's years
        ArrayController* templates = nullptr; // the client's templates (the template button)
    };

    EntryEditing(const Services& services, const Lists& lists, QObject* parent = nullptr);
    ~EntryEditing() override;

    // Start-up: the entry list sorted by date and the selection observer.
    void awakeEntryEditor();

    // The VAT arithmetic of the selected entry, from the number the amount field
    // holds; also the sign field, colours, `allowCashBook` and the remembered
    // settings. Balancing entries of depreciations are never recomputed.
    void calculateItem();

    // The entry window's commands.
    void addItem();         // new entry, or save and next while the window is open
    void editItem();        // opens the window on the selected entry
    void closeItemSheet();  // checks, arithmetic, window closed
    void cancelItemSheet(); // removes the entry this window made, window closed
    void selectExpense();
    void selectIncome();
    void setTaxAutomatically();
    void selectNext();
    void selectPrevious();
    // The window's close box: hands over the typed amount and computes the
    // entry; false (window stays) only when the amount text is not a number.
    bool itemWindowShouldClose();

    // The entry checks, and which entries are balancing entries of a depreciation.
    const EntryChecks& checks() const { return m_checks; }

    // Bindings of the entry window.
    void setSumFieldText(const QString& text); // the user types into the amount field
    void sumFieldEditingEnded();               // hands the number to the entry, then the arithmetic
    void setEntryValue(const QString& key, const Value& value); // a bound field changed the selected entry
    // The locale amounts are typed and shown in ("de_DE"); empty: the program's (QLocale()).
    void setAmountLocale(const QString& localeName) { m_amountLocale = localeName; }
    QLocale amountLocale() const { return m_amountLocale.isEmpty() ? QLocale() : QLocale(m_amountLocale); }

    // ---- For the other features of the entry window -------------------------------------
    ArrayController* entryList() const { return m_lists.entries; }
    RecordPtr selectedEntry() const;
    RecordPtr currentTab() const;
    // The selected entry when it may be changed (not a balancing entry), else null.
    RecordPtr changeableEntry() const;
    // The amount typed so far goes to the entry; false when it is not a number (said once).
    bool finishEditing();
    // calculateItem() on the main loop, after what runs now.
    void scheduleCalculateItem();
    // The amount field shows the entry's amount, dropping what was being typed.
    void showAmountOf(const RecordPtr& entry);

signals:
    void finishEditingRequested(); // the window hands over what is being typed, now
    // An entry is in the window, ready for typing (a new entry, save and next, an entry
    // opened for editing): typing starts at the window's first field.
    void entryReadyForTyping();

private:
    void itemsSelectionDidChange();
    void itemsObjectDidChange(qsizetype arrangedIndex);
    void loadSumField(const RecordPtr& entry);
    void syncSumFieldWithEntry();
    bool commitSumField(bool reportInvalid);
    RecordPtr makeNewEntry();

    Services m_s;
    Lists m_lists;
    EntryChecks m_checks;
    NewEntrySettings m_newEntrySettings;
    QString m_amountLocale;
    // The entry this window session made (new entry or save and next) and its tab:
    // the only entry cancel may remove.
    struct CreatedEntry {
        std::weak_ptr<Record> entry;
        std::weak_ptr<Record> tab;
    };
    CreatedEntry m_created;
    // The entry whose amount the amount field shows, and the value it was loaded from.
    std::weak_ptr<Record> m_sumFieldEntry;
    Value m_sumFieldLoadedValue;
    bool m_reportingInvalidAmount = false;
    bool m_awake = false;
};

} // namespace selvano
