#pragma once
// The main window's controller of entries, years and tabs. One object for the
// whole run, made by the composition root. It reaches the data only through the
// shared list controllers; windows are thin views over the state kept here, so
// every operation runs headless in tests.
//
// The class is large; its operations are implemented by feature in
//   editing/addcontroller_entries.cpp   entry arithmetic and the entry editor
//   editing/addcontroller_yearstabs.cpp years and tabs
//   editing/addcontroller_calculator.cpp the amount calculator
//   editing/addcontroller_templates.cpp  templates, quick-add rows, duplicating
//   editing/addcontroller_lookup.cpp     the account lookup, popover choices, sheets
// and each feature keeps its members in its own section below. The period
// figures, the VAT pre-return and Winston belong to the vat library's
// VatController (vat/vatcontroller.h), which callers reach directly.
#include "model/sharedcontrollers.h"
#include "platform/services.h"

#include <QLocale>
#include <QObject>
#include <QSet>

namespace selvano {

class AddController : public QObject {
    Q_OBJECT
public:
    AddController(const Services& services, const SharedControllers& controllers, QObject* parent = nullptr);
    ~AddController() override;

    const Services& services() const { return m_s; }
    const SharedControllers& controllers() const { return m_ctl; }

    // ---- Entry arithmetic and entry editor -------------------------------------------
    //
    // The entry window (editing/itemwindow.h) is a thin view over the state kept
    // here: the amount field's text, the number it holds, its enabled flag and
    // colour, the sign field, the mode buttons and the drawers. The window
    // reports what the user does through the calls below and redraws itself on
    // itemWindowChanged(); its other fields write the selected entry's keys
    // through setEntryValue().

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

    // The amount calculator's view in the shared popover.
    struct CalculatorViewState {
        ControlState sumFieldCalChelp;       // the net amount typed for net-to-gross
        ControlState algebraicFieldCalcHelp; // the sign of the entry's kind
    };

    // Start-up: the entry list sorted by date, the selection observer, the
    // calculator hook (SPLITACTIONNF) and the welcome sheet 0.4 s later.
    void awakeEntryEditor();
    void showWelcome();
    void closeWelcomeSheet();
    void quitApp();
    bool isWelcomeSheetShown() const { return isSheetShown(QStringLiteral("welcomeWindow")); }
    // How quitApp() ends the program.
    void setQuitHandler(std::function<void()> quit) { m_quitHandler = std::move(quit); }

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
    // The calculator view is about to be shown (SPLITACTIONNF).
    void openSplitWindow();

    // A number as "%@ %" text ("7.5 %"); empty for no number. The same text as the
    // list's percent transformer: both are percentStringFromNumber (platform/valuetransformer.h).
    static QString percentStringFromNumber(const Value& number);
    // The message key of the first entry check the selected entry fails, empty when all pass.
    QString failedEntryCheck() const;
    // Whether the entry is a balancing entry of a depreciation (never edited or recomputed).
    bool isBalancingEntry(const Record& entry) const;

    // Bindings of the entry window.
    const ItemWindowState& itemWindow() const { return m_itemWindow; }
    const CalculatorViewState& calculatorView() const { return m_calculatorView; }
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

signals:
    void itemWindowChanged();      // any of itemWindow() changed
    void itemWindowRaised();       // centre the entry window, make it key and bring it to the front
    void finishEditingRequested(); // the window hands over what is being typed, now
    void welcomeSheetChanged();
    void accountNumberEntered();   // the account-number field's editing ended
    void calculatorViewChanged();

public:

    // ---- Amount calculator (the calculator view of the shared popover) ----------------
    // Reads the settings `calculatorHelpIndex` (0 part of the amount, else net
    // to gross), `selectedSplitIndex` (0 25 %, 1 50 %, 2 the custom value, else
    // 25 %) and `customSplitValue`; the view (editing/calculatorview.h) binds
    // its controls to them and shows calculatorView().

    // Calculates the selected entry's new amount, shows it in the amount field,
    // computes the entry after 0 s and closes the popover (CLOSEMULTIPOPOVERNF).
    // Refused with a beep (and an alert where it says why), changing nothing.
    void splitAction();
    // The calculator's cancel button: the calculator ends without a change.
    void cancelSplitWindow();
    // The user types the net amount into the calculator.
    void setCalculatorInputText(const QString& text);

signals:
    void splitWindowEnded();

public:

    // ---- Years and tabs ---------------------------------------------------------------
    // The year window and the tab window as this controller keeps them. The Qt
    // windows (editing/yearwindow.h, editing/tabwindow.h) draw this state and
    // follow yearWindowChanged() / tabWindowChanged(); the pane each shows is the
    // setting prefsSelectedYearTabTag / prefsSelectedTabTabTag.
    struct PeriodWindowState {
        bool visible = false;    // ordered in
        int broughtToFront = 0;  // times centred and made the key window
        bool drawerOpen = false; // the help drawer
        int fileRefreshes = 0;   // clicks of the button that refreshes the attached-files pane
    };

    // A new year for the current client, shown in the year window.
    void addYear();
    // The year window for the selected year (double click on a year row); a beep without one.
    void editYear();
    // The year window's Done: closes it once a year is chosen in its popup (or
    // when no year is selected any more).
    void closeYear();
    // The selected year with its tabs, entries and file records, after asking.
    void deleteYear();
    // A new tab in the selected year, shown in the tab window; an alert without a year.
    void addList();
    void editList();
    void closeList();
    void deleteList();

    // The popups. The year popup shows and sets the selected year's `dateValue`,
    // the period popup the selected tab's `title`; empty without a selection.
    QString yearPopUpTitle() const;
    QString listPopUpTitle() const;
    void chooseYear(const QString& title);
    void choosePeriod(const QString& title);

    // `changeYearFilesButton` / `changeFilesButton`: refresh the attached-files pane.
    void refreshYearFiles();
    void refreshTabFiles();

    // The help buttons (`yearHelpButton`, `tabHelpButton`) open the help drawer;
    // the drawer's own button closes it.
    void showYearHelp();
    void showTabHelp();
    void closeYearHelp();
    void closeTabHelp();

    const PeriodWindowState& yearWindowState() const { return m_yearWindow; }
    const PeriodWindowState& tabWindowState() const { return m_tabWindow; }


signals:
    void yearWindowChanged();
    void tabWindowChanged();
    // `changeYearFilesButton` / `changeFilesButton` were clicked: the attached-files
    // pane of the selected year / tab is to be refreshed.
    void changeYearFilesClicked();
    void changeFilesClicked();

public:
    // ---- Templates, quick-add rows and duplicating entries ------------------------------
    // (editing/addcontroller_templates.cpp) The tables a quick add edits in
    // place: the composition root gives each its view and answers
    // editRowRequested() by editing the row's first cell with its text selected.
    enum class QuickAddTable { Accounts, AccountsSetup, Groups, GroupsSetup, Templates };

    void addAccount();      // a new account of the client, its row in edit
    void addAccountSetup(); // the same for the set-up assistant's table
    void addGroup();        // a new category, its row in edit
    void addGroupSetup();
    void addTemplate();     // a new empty template (`UUID` now), its row in edit
    // A template from the selected entry's eight template keys; the templates
    // list is brought forward (selectTemplatesPrefsButtonClicked) and its row
    // edited. A beep without a selected entry.
    void makeTemplateFromItem();
    // A full copy of the selected entry joins its tab and is selected; no
    // arithmetic, no re-sort. "No entry selected." without one.
    void duplicateItem();

signals:
    void editRowRequested(AddController::QuickAddTable table, qsizetype row);
    void selectTemplatesPrefsButtonClicked();

public:
    // ---- Account lookup and popover choices ---------------------------------------------
    // (editing/addcontroller_lookup.cpp) Both lookups search the client's whole
    // chart in the account list's sort order and leave its filter alone; each
    // writes the account's title and number into the selected entry together.
    // Without a selected entry nothing changes (a beep for a user's action).

    // The account-number field's action (also when its editing ends): the lookup by number at once.
    void validateAccountNumber();
    void validateAccountFieldVoid();
    // The account popup's action: the lookup by title 0.1 s later.
    void validateAccountTitle();
    void validateAccountPopUpVoid();
    // The user picked a title in the account popup: the entry's `account`, then validateAccountTitle().
    void chooseAccountTitle(const QString& title);
    // Double clicks in the popover's lists, and its date view's today button.
    void selectGroupSearchSheet();
    void selectAccountSearchSheet();
    void selectTemplateSearchSheet();
    void setToday();

    // ---- Sheets on the main window ------------------------------------------------------
    // A sheet (the welcome sheet "welcomeWindow", the tab printout, the tab
    // export) is named by its window's object name; its window shows while the
    // sheet is begun and follows sheetChanged(). didEndSheet is the one end
    // handler of them all: it orders the sheet out; return code and context
    // are not used.
    void beginSheet(const QString& sheet);
    void didEndSheet(const QString& sheet, int returnCode = 0, const void* contextInfo = nullptr);
    bool isSheetShown(const QString& sheet) const { return m_shownSheets.contains(sheet); }

signals:
    // A lookup found the account: the account field gives up the focus and
    // the invoice-number field's text is selected.
    void accountNumberAccepted();
    // A lookup by number found nothing: the account field's text is selected for retyping.
    void accountNumberRefused();
    void sheetChanged(const QString& sheet);

private:
    Services m_s;
    SharedControllers m_ctl;

    // ---- Entry editor state -------------------------------------------------------------
    ItemWindowState m_itemWindow;
    CalculatorViewState m_calculatorView;
    std::function<void()> m_quitHandler;
    QString m_amountLocale;
    // The entry this window session made (new entry or save and next) and its tab:
    // the only entry cancel may remove.
    std::weak_ptr<Record> m_createdEntry;
    std::weak_ptr<Record> m_createdEntryTab;
    // The entry whose amount the amount field shows, and the value it was loaded from.
    std::weak_ptr<Record> m_sumFieldEntry;
    Value m_sumFieldLoadedValue;
    bool m_reportingInvalidAmount = false;
    bool m_entryEditorAwake = false;

    // Texts looked up with the localizer (as they stand without one); alerts
    // are warnings, answered kAlertDefault without an alert service. An alert
    // with several buttons names the one that changes nothing (the answer of
    // Escape), or -1 (kNoCancelButton) when every answer changes something.
    QString loc(const QString& key) const;
    QString loc(const char* key) const { return loc(QString::fromUtf8(key)); }
    int showAlert(const QString& title, const QString& message, const QStringList& buttons, int cancelButton = -1);
    // The warning titled "Error!" (looked up) with the message and one button.
    void showError(const QString& message, const QString& button);
    RecordPtr selectedEntry() const;
    RecordPtr currentTab() const;
    void scheduleCalculateItem();
    void computeEntry(Record& entry, float amount);
    void rememberSettingsOf(const Record& entry);
    void showKindOf(const Record& entry);
    void itemsSelectionDidChange();
    void itemsObjectDidChange(qsizetype arrangedIndex);
    void loadSumField(const RecordPtr& entry);
    void syncSumFieldWithEntry();
    bool commitSumField(bool reportInvalid);
    bool finishEditing();
    bool runEntryChecks();
    RecordPtr makeNewEntry();
    void applyNewEntrySettings(Record& entry);
    void showNewEntryButtons();
    void raiseItemWindow(ItemWindowMode mode);
    void orderOutItemWindow();
    void updateTrackingViewAlpha();

    // ---- Years and tabs state -----------------------------------------------------------
    PeriodWindowState m_yearWindow;
    PeriodWindowState m_tabWindow;

    // ---- Templates, lookup and sheets state ---------------------------------------------------
    QSet<QString> m_shownSheets;
    ArrayController* quickAddController(QuickAddTable table) const;
    void quickAdd(QuickAddTable table);
    void editNewRow(QuickAddTable table, const RecordPtr& record);
    // The selected entry when it may be changed here (not a balancing entry), else null.
    RecordPtr changeableEntry() const;
    void writeAccount(const RecordPtr& entry, const Record& account, bool showNumber);
    void setAccountIndicator(bool shown);
    void refreshAccountPopUp();
};

} // namespace selvano
