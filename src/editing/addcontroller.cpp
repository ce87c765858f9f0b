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

    // The features' signals are this controller's signals, after the features' own handlers.
    connect(m_entries, &EntryEditing::itemWindowChanged, this, &AddController::itemWindowChanged);
    connect(m_entries, &EntryEditing::itemWindowRaised, this, &AddController::itemWindowRaised);
    connect(m_entries, &EntryEditing::finishEditingRequested, this, &AddController::finishEditingRequested);
    connect(m_entries, &EntryEditing::accountNumberEntered, this, &AddController::accountNumberEntered);
    connect(m_calculator, &AmountCalculator::calculatorViewChanged, this, &AddController::calculatorViewChanged);
    connect(m_calculator, &AmountCalculator::splitWindowEnded, this, &AddController::splitWindowEnded);
    connect(m_periods, &Periods::yearWindowChanged, this, &AddController::yearWindowChanged);
    connect(m_periods, &Periods::tabWindowChanged, this, &AddController::tabWindowChanged);
    connect(m_periods, &Periods::changeYearFilesClicked, this, &AddController::changeYearFilesClicked);
    connect(m_periods, &Periods::changeFilesClicked, this, &AddController::changeFilesClicked);
    connect(m_templates, &EntryTemplates::editRowRequested, this, &AddController::editRowRequested);
    connect(m_templates, &EntryTemplates::selectTemplatesPrefsButtonClicked, this,
            &AddController::selectTemplatesPrefsButtonClicked);
    connect(m_lookup, &AccountLookup::accountNumberAccepted, this, &AddController::accountNumberAccepted);
    connect(m_lookup, &AccountLookup::accountNumberRefused, this, &AddController::accountNumberRefused);
    connect(m_sheets, &MainWindowSheets::sheetChanged, this, &AddController::sheetChanged);
    connect(m_sheets, &MainWindowSheets::welcomeSheetChanged, this, &AddController::welcomeSheetChanged);
}

AddController::~AddController() = default;

void AddController::awakeEntryEditor()
{
    m_entries->awakeEntryEditor();
    m_calculator->awake();
    m_sheets->scheduleWelcome();
}

QString AddController::percentStringFromNumber(const Value& number)
{
    return selvano::percentStringFromNumber(number);
}

} // namespace selvano
