/*
 * Carries out the depreciation window's commands on the shared lists, as printouts and as CSV
 * text. The commands that read or change a list first check for that list, and for a selected
 * asset where they need one, and end with a beep or an alert before anything has changed. Amounts
 * and page contents are not worked out here: a yearly entry takes the amount stored in the asset,
 * and the printout and CSV text come from the depreciation functions. Making an asset is left to
 * the two feature objects built in the constructor.
 */
#include "ledgers/depreciationcontroller.h"

#include "editing/addcontroller.h"
#include "editing/vatarithmetic.h"
#include "ledgers/depreciation.h"
#include "ledgers/ledgeroutput.h"
#include "model/recordviews.h"
#include "platform/alerts.h"
#include "platform/settingkeys.h"
#include "platform/settings.h"

namespace selvano {

using namespace depreciation;

namespace {

const char* const kNoTab = "You need to create a tab first.";
const char* const kDeleteQuestion =
    "Deleting depreciation entries is permanent and cannot be undone. Do you really want to delete the selected entry?";

void beep(const Services& s)
{
    if (s.alerts)
        s.alerts->beep();
}

// A report label text of the settings.
QString label(const Services& s, const StringSetting& k)
{
    // Without a settings store every label is empty, and the commands still run.
    return s.settings ? s.settings->value(k.name()).displayText() : QString();
}

} // namespace

AllowanceController::AllowanceController(const Services& services, const SharedControllers& controllers,
                                         QObject* parent)
    : QObject(parent), m_s(services), m_ctl(controllers), m_locale(QLocale())
{
    // The balancing feature is made first because the add feature is handed a reference to it.
    // Both have this object as parent and are deleted with it.
    m_balancing = new BalancingEntries(services, controllers.itemsController, controllers.accountController, this);
    m_adding = new AssetAdding(services, controllers.itemsController, controllers.clientController,
                               controllers.allowancesController, *m_balancing, this);
}

AllowanceController::~AllowanceController() = default;

// ---- The window --------------------------------------------------------------------------

void AllowanceController::openAllowanceWindow()
{
    emit allowanceWindowRaised();
}

// ---- Deleting and yearly entries ---------------------------------------------------------

void AllowanceController::deleteAllowanceItem()
{
    ArrayController* assets = m_ctl.allowancesController;
    // The asset is fetched before the question and removed by this pointer, so the one deleted is
    // the one selected when the command began.
    const RecordPtr asset = assets ? assets->selectedObject() : nullptr;
    if (!asset) {
        beep(m_s);
        return;
    }
    if (!ledgerConfirmCancelDefault(m_s, QStringLiteral("Warning!"), QString::fromUtf8(kDeleteQuestion), QStringLiteral("Delete")))
        return;
    assets->removeObject(asset);
}

void AllowanceController::createNewItemFromAllowance()
{
    ArrayController* assets = m_ctl.allowancesController;
    const RecordPtr asset = assets ? assets->selectedObject() : nullptr;
    if (!asset) {
        beep(m_s);
        return;
    }
    ArrayController* items = m_ctl.itemsController;
    // Checked before newObject(), so that no entry is made while there is no tab to hold it.
    if (!items || !items->contentOwner()) {
        const auto loc = [this](const char* k) { return ledgerText(m_s, QString::fromUtf8(k)); };
        ledgerAlert(m_s, QStringLiteral("Error!"), QString::fromUtf8(kNoTab), {loc("OK")});
        return;
    }
    const RecordPtr entry = items->newObject();
    const AllowanceView view(*asset);
    entry->setValue(ItemKeys::kind(), Value::int32(entrykind::Expense));
    // The yearly amount is a share of the net cost, so the entry carries no VAT: 1200 net over 4
    // years gives an entry of 300.
    entry->setValue(ItemKeys::taxBool(), Value::boolean(false));
    entry->setValue(ItemKeys::enteredAmount(), Value::float32(view.perYear()));
    // Both arguments are filled in at once, so a "%1" or "%2" inside a label or title stays as it
    // is.
    entry->setValue(ItemKeys::title(),
                    Value::string(QStringLiteral("(%1) %2").arg(label(m_s, settingkeys::locDepreciation), view.title())));
    // A refused entry ends the command here, before the editor is told to edit.
    if (!items->addObject(entry)) {
        beep(m_s);
        return;
    }
    items->rearrangeObjects();
    // Without an editor the entry still stays in the list, only unopened. The editor is opened
    // before it is told to calculate.
    if (m_editor) {
        m_editor->entries().editItem();
        m_editor->entries().calculateItem();
    }
}

// ---- Printout and CSV --------------------------------------------------------------------

void AllowanceController::printAllowances()
{
    if (!m_ctl.allowancesController) {
        beep(m_s);
        return;
    }
    SettingsStore* settings = m_s.settings;
    PrintInput input;
    input.assets = m_ctl.allowancesController->arrangedObjects();
    input.letterhead = m_letterhead ? m_letterhead() : QString();
    // The local day, not the UTC one: 23:30 UTC on 31 December is already 1 January in Berlin.
    input.today = Date::now().toDateTime().toLocalTime().date();
    // The reader holds the store's pointer by value and gives empty values when there is none.
    input.setting = [settings](const QString& k) { return settings ? settings->value(k) : Value(); };
    input.locale = m_locale;
    printLedgerPage(printJob(input), m_s, m_printPanel);
}

void AllowanceController::exportAllowances()
{
    if (!m_ctl.allowancesController) {
        beep(m_s);
        return;
    }
    exportLedgerCsv(m_s, csvText(m_ctl.allowancesController->arrangedObjects(), m_locale),
                    label(m_s, settingkeys::locDepreciations) + QLatin1Char(' ') + label(m_s, settingkeys::company));
}

} // namespace selvano
