#pragma once
// The main window's controller of entries, years and tabs. One object for the
// whole run, made by the composition root. It holds no work of its own: each
// feature is a class of its own, made here and given only the lists and
// services it uses, and the operations below forward to it.
//
//   editing/entryediting.h     EntryEditing      entry arithmetic and the entry editor
//   editing/amountcalculator.h AmountCalculator  the amount calculator of the popover
//   editing/periods.h          Periods           years and tabs with their windows
//   editing/entrytemplates.h   EntryTemplates    templates, quick-add rows, duplicating
//   editing/accountlookup.h    AccountLookup     the account lookup by number and title
//   editing/popoverchoices.h   PopoverChoices    the choices of the shared popover
//   editing/mainwindowsheets.h MainWindowSheets  the main window's sheets, the welcome sheet
//
// Callers that know the feature they need can reach it directly (entries(),
// periods() …); the signals of the features are the signals of this class too.
// The period figures, the VAT pre-return and Winston belong to the vat
// library's VatController (vat/vatcontroller.h), which callers reach directly.
#include "editing/accountlookup.h"
#include "editing/amountcalculator.h"
#include "editing/entryediting.h"
#include "editing/entrytemplates.h"
#include "editing/mainwindowsheets.h"
#include "editing/periods.h"
#include "editing/popoverchoices.h"
#include "model/sharedcontrollers.h"
#include "platform/services.h"

#include <QObject>

namespace selvano {

class AddController : public QObject {
    Q_OBJECT
public:
    using Tint = EntryEditing::Tint;
    using ControlState = EntryEditing::ControlState;
    using AmountFieldState = EntryEditing::AmountFieldState;
    using ItemWindowMode = EntryEditing::ItemWindowMode;
    using ItemWindowState = EntryEditing::ItemWindowState;
    using CalculatorViewState = AmountCalculator::CalculatorViewState;
    using PeriodWindowState = Periods::PeriodWindowState;
    using QuickAddTable = EntryTemplates::QuickAddTable;

    AddController(const Services& services, const SharedControllers& controllers, QObject* parent = nullptr);
    ~AddController() override;

    const Services& services() const { return m_s; }
    const SharedControllers& controllers() const { return m_ctl; }

    // The features.
    EntryEditing& entries() const { return *m_entries; }
    AmountCalculator& calculator() const { return *m_calculator; }
    Periods& periods() const { return *m_periods; }
    EntryTemplates& templates() const { return *m_templates; }
    AccountLookup& lookup() const { return *m_lookup; }
    PopoverChoices& popoverChoices() const { return *m_popoverChoices; }
    MainWindowSheets& sheets() const { return *m_sheets; }

    // ---- Entry editor (EntryEditing) -----------------------------------------------------
    // Start-up: the entry list sorted by date, the selection observer, the
    // calculator hook (SPLITACTIONNF) and the welcome sheet 0.4 s later.
    void awakeEntryEditor();
    void calculateItem() { m_entries->calculateItem(); }
    void addItem() { m_entries->addItem(); }
    void editItem() { m_entries->editItem(); }
    void closeItemSheet() { m_entries->closeItemSheet(); }
    void cancelItemSheet() { m_entries->cancelItemSheet(); }
    void selectExpense() { m_entries->selectExpense(); }
    void selectIncome() { m_entries->selectIncome(); }
    void setTaxAutomatically() { m_entries->setTaxAutomatically(); }
    void selectNext() { m_entries->selectNext(); }
    void selectPrevious() { m_entries->selectPrevious(); }
    void toggleTrackingViewAlpha() { m_entries->toggleTrackingViewAlpha(); }
    void windowDidBecomeKey() { m_entries->windowDidBecomeKey(); }
    bool itemWindowShouldClose() { return m_entries->itemWindowShouldClose(); }
    // A number as "%@ %" text ("7.5 %"); empty for no number. The same text as the
    // list's percent transformer: both are percentStringFromNumber (platform/valuetransformer.h).
    static QString percentStringFromNumber(const Value& number);
    QString failedEntryCheck() const { return m_entries->failedEntryCheck(); }
    bool isBalancingEntry(const Record& entry) const { return m_entries->isBalancingEntry(entry); }
    const ItemWindowState& itemWindow() const { return m_entries->itemWindow(); }
    void setSumFieldText(const QString& text) { m_entries->setSumFieldText(text); }
    void sumFieldEditingEnded() { m_entries->sumFieldEditingEnded(); }
    void setAccountFieldText(const QString& text) { m_entries->setAccountFieldText(text); }
    void accountFieldEditingEnded() { m_entries->accountFieldEditingEnded(); }
    void setEntryValue(const QString& key, const Value& value) { m_entries->setEntryValue(key, value); }
    void setItemHelpDrawerOpen(bool open) { m_entries->setItemHelpDrawerOpen(open); }
    void setDateDrawerOpen(bool open) { m_entries->setDateDrawerOpen(open); }
    void setAmountLocale(const QString& localeName) { m_entries->setAmountLocale(localeName); }
    QLocale amountLocale() const { return m_entries->amountLocale(); }

    // ---- Amount calculator (AmountCalculator) --------------------------------------------
    const CalculatorViewState& calculatorView() const { return m_calculator->calculatorView(); }
    void openSplitWindow() { m_calculator->openSplitWindow(); }
    void splitAction() { m_calculator->splitAction(); }
    void cancelSplitWindow() { m_calculator->cancelSplitWindow(); }
    void setCalculatorInputText(const QString& text) { m_calculator->setCalculatorInputText(text); }

    // ---- Years and tabs (Periods) --------------------------------------------------------
    void addYear() { m_periods->addYear(); }
    void editYear() { m_periods->editYear(); }
    void closeYear() { m_periods->closeYear(); }
    void deleteYear() { m_periods->deleteYear(); }
    void addList() { m_periods->addList(); }
    void editList() { m_periods->editList(); }
    void closeList() { m_periods->closeList(); }
    void deleteList() { m_periods->deleteList(); }
    QString yearPopUpTitle() const { return m_periods->yearPopUpTitle(); }
    QString listPopUpTitle() const { return m_periods->listPopUpTitle(); }
    void chooseYear(const QString& title) { m_periods->chooseYear(title); }
    void choosePeriod(const QString& title) { m_periods->choosePeriod(title); }
    void refreshYearFiles() { m_periods->refreshYearFiles(); }
    void refreshTabFiles() { m_periods->refreshTabFiles(); }
    void showYearHelp() { m_periods->showYearHelp(); }
    void showTabHelp() { m_periods->showTabHelp(); }
    void closeYearHelp() { m_periods->closeYearHelp(); }
    void closeTabHelp() { m_periods->closeTabHelp(); }
    const PeriodWindowState& yearWindowState() const { return m_periods->yearWindowState(); }
    const PeriodWindowState& tabWindowState() const { return m_periods->tabWindowState(); }

    // ---- Templates, quick-add rows and duplicating entries (EntryTemplates) --------------
    void addAccount() { m_templates->addAccount(); }
    void addAccountSetup() { m_templates->addAccountSetup(); }
    void addGroup() { m_templates->addGroup(); }
    void addGroupSetup() { m_templates->addGroupSetup(); }
    void addTemplate() { m_templates->addTemplate(); }
    void makeTemplateFromItem() { m_templates->makeTemplateFromItem(); }
    void duplicateItem() { m_templates->duplicateItem(); }

    // ---- Account lookup (AccountLookup) and popover choices (PopoverChoices) -------------
    void validateAccountNumber() { m_lookup->validateAccountNumber(); }
    void validateAccountFieldVoid() { m_lookup->validateAccountFieldVoid(); }
    void validateAccountTitle() { m_lookup->validateAccountTitle(); }
    void validateAccountPopUpVoid() { m_lookup->validateAccountPopUpVoid(); }
    void chooseAccountTitle(const QString& title) { m_lookup->chooseAccountTitle(title); }
    void selectGroupSearchSheet() { m_popoverChoices->selectGroupSearchSheet(); }
    void selectAccountSearchSheet() { m_popoverChoices->selectAccountSearchSheet(); }
    void selectTemplateSearchSheet() { m_popoverChoices->selectTemplateSearchSheet(); }
    void setToday() { m_popoverChoices->setToday(); }

    // ---- Sheets on the main window (MainWindowSheets) ------------------------------------
    void beginSheet(const QString& sheet) { m_sheets->beginSheet(sheet); }
    void didEndSheet(const QString& sheet, int returnCode = 0, const void* contextInfo = nullptr)
    {
        m_sheets->didEndSheet(sheet, returnCode, contextInfo);
    }
    bool isSheetShown(const QString& sheet) const { return m_sheets->isSheetShown(sheet); }
    void showWelcome() { m_sheets->showWelcome(); }
    void closeWelcomeSheet() { m_sheets->closeWelcomeSheet(); }
    void quitApp() { m_sheets->quitApp(); }
    bool isWelcomeSheetShown() const { return m_sheets->isWelcomeSheetShown(); }
    void setQuitHandler(std::function<void()> quit) { m_sheets->setQuitHandler(std::move(quit)); }

signals:
    // EntryEditing
    void itemWindowChanged();
    void itemWindowRaised();
    void finishEditingRequested();
    void accountNumberEntered();
    // AmountCalculator
    void calculatorViewChanged();
    void splitWindowEnded();
    // Periods
    void yearWindowChanged();
    void tabWindowChanged();
    void changeYearFilesClicked();
    void changeFilesClicked();
    // EntryTemplates
    void editRowRequested(AddController::QuickAddTable table, qsizetype row);
    void selectTemplatesPrefsButtonClicked();
    // AccountLookup
    void accountNumberAccepted();
    void accountNumberRefused();
    // MainWindowSheets
    void sheetChanged(const QString& sheet);
    void welcomeSheetChanged();

private:
    Services m_s;
    SharedControllers m_ctl;
    // Children of this object, made in the constructor.
    MainWindowSheets* m_sheets = nullptr;
    EntryEditing* m_entries = nullptr;
    AmountCalculator* m_calculator = nullptr;
    AccountLookup* m_lookup = nullptr;
    PopoverChoices* m_popoverChoices = nullptr;
    EntryTemplates* m_templates = nullptr;
    Periods* m_periods = nullptr;
};

} // namespace selvano
