#pragma once
// The entry editor: the VAT arithmetic run on the selected entry, new entries
// with remembered or automatic settings, editing, the entry checks, save, save
// and next, cancel, next and previous, and the state the entry window shows.
//
// The entry window (editing/itemwindow.h) is a thin view over the state kept
// here: the amount field's text, the number it holds, its enabled flag and
// colour, the sign field, the mode buttons and the drawers. The window reports
// what the user does through the calls below and redraws itself on
// itemWindowChanged(); its other fields write the selected entry's keys
// through setEntryValue(). The calculator, the account lookup and the
// popover's choices (editing/amountcalculator.h, editing/accountlookup.h,
// editing/popoverchoices.h) work on the same window through the calls of the
// last section.
#include "platform/services.h"
#include "model/listcontroller.h"

#include <QLocale>
#include <QObject>

#include <functional>
#include <memory>
#include <optional>

namespace selvano {

class EntryEditing : public QObject {
    Q_OBJECT
public:
    // The lists the editor works on.
    struct Lists {
        ArrayController* entries = nullptr;   // the selected tab's entries
        ArrayController* tabs = nullptr;      // the selected year's tabs
        ArrayController* years = nullptr;     // the client's years
        ArrayController* templates = nullptr; // the client's templates (the template button)
    };

    // The text colour of a field: plain, the red of expenses or the green of
    // incomes (colors::red() and colors::green()).
    enum class Tint { Plain, Expense, Income };

    struct ControlState {
        QString text;
        bool enabled = true;
        bool hidden = false;
        Tint tint = Tint::Plain;
    };

    // The amount field: the text it shows and the number it holds (none while
    // the text is empty). `edited` is set while typed text has not yet been
    // handed to the entry.
    struct AmountFieldState : ControlState {
        std::optional<float> number;
        bool edited = false;
    };

    enum class ItemWindowMode { Closed, NewEntry, EditEntry };

    struct ItemWindowState {
        ItemWindowMode mode = ItemWindowMode::Closed;
        AmountFieldState sumField;   // the gross amount
        ControlState algebraicField; // the sign: "-" expense, "+" income
        ControlState accountField;   // the account number
        ControlState accountPopUp;   // the account popup: shows the selected entry's `account`
        ControlState newButton{{}, false, true, Tint::Plain};    // save and next
        ControlState cancelButton{{}, false, true, Tint::Plain}; // offered once the first entry was saved
        ControlState templateButton{{}, false, false, Tint::Plain};
        ControlState itemNextButton{{}, true, true, Tint::Plain};
        ControlState itemPreviousButton{{}, true, true, Tint::Plain};
        bool accountNumberIndicatorShown = false; // shown and animated while an account lookup runs
        QStringList taxSegmentLabels{QString(), QString(), QString()};
        bool helpDrawerOpen = false;
        bool dateDrawerOpen = false;
        double trackingViewAlpha = 0.3; // the side view: 1.0 with `alwaysShowProView`, else 0.3
        // The selected entry is a balancing entry of a depreciation: its fields
        // show it but take no typing (Next and Previous can land on one).
        bool readOnly = false;
        bool visible() const { return mode != ItemWindowMode::Closed; }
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
    void toggleTrackingViewAlpha();
    void windowDidBecomeKey(); // side view and the VAT-rate labels
    // The window's close box: hands over the typed amount and computes the
    // entry; false (window stays) only when the amount text is not a number.
    bool itemWindowShouldClose();

    // The message key of the first entry check the selected entry fails, empty when all pass.
    QString failedEntryCheck() const;
    // Whether the entry is a balancing entry of a depreciation (never edited or recomputed).
    bool isBalancingEntry(const Record& entry) const;

    // Bindings of the entry window.
    const ItemWindowState& itemWindow() const { return m_itemWindow; }
    void setSumFieldText(const QString& text); // the user types into the amount field
    void sumFieldEditingEnded();               // hands the number to the entry, then the arithmetic
    void setAccountFieldText(const QString& text);
    void accountFieldEditingEnded();           // emits accountNumberEntered()
    void setEntryValue(const QString& key, const Value& value); // a bound field changed the selected entry
    void setItemHelpDrawerOpen(bool open);     // the help button
    void setDateDrawerOpen(bool open);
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
    void setAccountPopUpText(const QString& title) { m_itemWindow.accountPopUp.text = title; }
    // Shows or hides the lookup's indicator (and says the window changed).
    void setAccountIndicator(bool shown);
    void notifyItemWindowChanged() { emit itemWindowChanged(); }

signals:
    void itemWindowChanged();      // any of itemWindow() changed
    void itemWindowRaised();       // centre the entry window, make it key and bring it to the front
    void finishEditingRequested(); // the window hands over what is being typed, now
    void accountNumberEntered();   // the account-number field's editing ended

private:
    // Texts looked up with the localizer (as they stand without one).
    QString loc(const QString& key) const;
    QString loc(const char* key) const { return loc(QString::fromUtf8(key)); }
    // A warning; an alert with several buttons names the one that changes nothing
    // (the answer of Escape), or -1 (kNoCancelButton) when every answer changes something.
    int showAlert(const QString& title, const QString& message, const QStringList& buttons, int cancelButton = -1);
    // The warning titled "Error!" (looked up) with the message and one button.
    void showError(const QString& message, const QString& button);
    void computeEntry(Record& entry, float amount);
    void rememberSettingsOf(const Record& entry);
    void showKindOf(const Record& entry);
    void itemsSelectionDidChange();
    void itemsObjectDidChange(qsizetype arrangedIndex);
    void loadSumField(const RecordPtr& entry);
    void syncSumFieldWithEntry();
    bool commitSumField(bool reportInvalid);
    bool runEntryChecks();
    RecordPtr makeNewEntry();
    void applyNewEntrySettings(Record& entry);
    void showNewEntryButtons();
    void raiseItemWindow(ItemWindowMode mode);
    void orderOutItemWindow();
    void updateTrackingViewAlpha();

    Services m_s;
    Lists m_lists;
    ItemWindowState m_itemWindow;
    QString m_amountLocale;
    // The entry this window session made (new entry or save and next) and its tab:
    // the only entry cancel may remove.
    std::weak_ptr<Record> m_createdEntry;
    std::weak_ptr<Record> m_createdEntryTab;
    // The entry whose amount the amount field shows, and the value it was loaded from.
    std::weak_ptr<Record> m_sumFieldEntry;
    Value m_sumFieldLoadedValue;
    bool m_reportingInvalidAmount = false;
    bool m_awake = false;
};

} // namespace selvano
