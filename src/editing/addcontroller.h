#pragma once
// The main window's controller of entries, years and tabs. One object for the
// whole run, made by the composition root. It holds no work of its own: each
// feature is a class of its own, made here and given only the lists and
// services it uses.
//
//   editing/entryediting.h     EntryEditing      entry arithmetic and the entry editor
//   editing/amountcalculator.h AmountCalculator  the amount calculator of the popover
//   editing/periods.h          Periods           years and tabs with their windows
//   editing/entrytemplates.h   EntryTemplates    templates, quick-add rows, duplicating
//   editing/accountlookup.h    AccountLookup     the account lookup by number and title
//   editing/popoverchoices.h   PopoverChoices    the choices of the shared popover
//   editing/mainwindowsheets.h MainWindowSheets  the main window's sheets, the welcome sheet
//
// Callers reach the operations and signals of a feature through its accessor
// (entries(), periods() …): add->periods().addYear().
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

    // Start-up: the entry list sorted by date, the selection observer, the
    // calculator hook (SPLITACTIONNF) and the welcome sheet 0.4 s later.
    void awakeEntryEditor();
    // A number as "%@ %" text ("7.5 %"); empty for no number. The same text as the
    // list's percent transformer: both are percentStringFromNumber (platform/valuetransformer.h).
    static QString percentStringFromNumber(const Value& number);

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
