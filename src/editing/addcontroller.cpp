/*
 * Builds the feature objects of the main window and wires them to each other, handing each the
 * services and the lists it works on. The entry editor is the hub: the calculator, the account
 * lookup and the popover choices hold on to it, so it is made before them. Start-up is a separate
 * step, awakeEntryEditor().
 */
#include "editing/addcontroller.h"

#include "platform/valuetransformer.h"

namespace selvano {

AddController::AddController(const Services& services, const SharedControllers& controllers, QObject* parent)
    : QObject(parent), m_s(services), m_ctl(controllers)
{
    m_sheets = new MainWindowSheets(m_s, this);
    m_entries = new EntryEditing(m_s,
                                 {.entries = m_ctl.itemsController,
                                  .tabs = m_ctl.listController,
                                  .years = m_ctl.yearController,
                                  .templates = m_ctl.templateController},
                                 this);
    m_calculator = new AmountCalculator(m_s, *m_entries, this);
    m_lookup = new AccountLookup(m_s, *m_entries, m_ctl.accountController, this);
    // Takes the entry editor and the lookup by reference, so both pointers must be set by now.
    m_popoverChoices = new PopoverChoices(m_s, *m_entries, *m_lookup,
                                          {.groups = m_ctl.groupController,
                                           .accounts = m_ctl.accountController,
                                           .templates = m_ctl.templateController,
                                           .years = m_ctl.yearController},
                                          this);
    m_templates = new EntryTemplates(m_s,
                                     {.entries = m_ctl.itemsController,
                                      .accounts = m_ctl.accountController,
                                      .groups = m_ctl.groupController,
                                      .templates = m_ctl.templateController},
                                     this);
    m_periods = new Periods(m_s, m_ctl.yearController, m_ctl.listController, this);
}

// QObject deletes the features as children after m_s and m_ctl are gone; their destructors must
// not reach back for these.
AddController::~AddController() = default;

void AddController::awakeEntryEditor()
{
    m_entries->awakeEntryEditor();
    m_calculator->awake();
    m_sheets->scheduleWelcome();
}

QString AddController::percentStringFromNumber(const Value& number)
{
    // The namespace is needed: unqualified, the name would find this member and call itself
    // without end.
    return selvano::percentStringFromNumber(number);
}

} // namespace selvano
