#include "ledgers/depreciationcontroller.h"

#include "editing/addcontroller.h"
#include "editing/vatarithmetic.h"
#include "ledgers/depreciation.h"
#include "ledgers/ledgeroutput.h"
#include "platform/alerts.h"
#include "platform/log.h"
#include "platform/mainloop.h"
#include "platform/settingkeys.h"
#include "platform/settings.h"

#include <QPointer>

namespace selvano {

using namespace depreciation;

namespace {

QString key(const char* k) { return QString::fromLatin1(k); }

const char* const kErrorTitle = "Error!";
const char* const kWatchOut = "Watch Out!";
const char* const kNoChart = "In order to make use of the depreciation feature, you need to use a chart of accounts.";
const char* const kSetupNotice =
    "Selvano handles straight-line depreciation only. When you depreciate an entry, a balancing entry is made "
    "automatically, so that the VAT counts in full and the expense only with the share of the year of acquisition in "
    "reports and VAT pre-returns. The depreciation feature works with the chart of accounts: it relies on the balancing "
    "account \"ZZ 9999\", which has just been added to your chart. Please keep this account in the chart.";
const char* const kAlreadyUsed =
    "The entry was already used to create a depreciation entry. Do you really want to add it twice?";
const char* const kIncomeTitle = "Whoa, Easy Tiger!";
const char* const kIncome =
    "I really doubt that the tax office will understand that you were able to make a depreciation out of an income\u2026";
const char* const kNoPeriod = "Please select a period.";
const char* const kNoDate = "Please select a date.";
const char* const kNoTab = "You need to create a tab first.";
const char* const kDeleteQuestion =
    "Deleting depreciation entries is permanent and cannot be undone. Do you really want to delete the selected entry?";

// The one button of the refusals, shown as it stands.
const QString kOk = QStringLiteral("OK");

} // namespace

// What the balancing entry is made of, taken when the asset is added.
struct AllowanceController::PendingBalancing {
    std::weak_ptr<Record> tab;
    Value date;
    float amount = 0.0f;
    QString title;
    QString label;
};

AllowanceController::AllowanceController(const Services& services, const SharedControllers& controllers,
                                         QObject* parent)
    : QObject(parent), m_s(services), m_ctl(controllers), m_locale(QLocale())
{
}

AllowanceController::~AllowanceController() = default;

// ---- Helpers -----------------------------------------------------------------------------

QString AllowanceController::loc(const char* k) const
{
    return ledgerText(m_s, QString::fromUtf8(k));
}

QString AllowanceController::label(const StringSetting& k) const
{
    return m_s.settings ? m_s.settings->value(k.name()).displayText() : QString();
}

void AllowanceController::beep()
{
    if (m_s.alerts)
        m_s.alerts->beep();
}

void AllowanceController::showError(const char* message, bool lookedUp)
{
    ledgerAlert(m_s, key(kErrorTitle), QString::fromUtf8(message), {lookedUp ? loc("OK") : kOk});
}

RecordPtr AllowanceController::selectedEntry() const
{
    return m_ctl.itemsController ? m_ctl.itemsController->selectedObject() : nullptr;
}

RecordPtr AllowanceController::currentTab() const
{
    return m_ctl.itemsController ? m_ctl.itemsController->contentOwner() : nullptr;
}

Value AllowanceController::setting(const ValueSetting& k) const
{
    return m_s.settings ? m_s.settings->get(k) : Value();
}

void AllowanceController::setSetting(const ValueSetting& k, const Value& value)
{
    if (m_s.settings)
        m_s.settings->set(k, value);
}

qint64 AllowanceController::life() const
{
    return m_s.settings ? m_s.settings->get(settingkeys::depreciationLife) : 0;
}

void AllowanceController::setLife(qint64 years)
{
    if (m_s.settings)
        m_s.settings->set(settingkeys::depreciationLife, years);
    doTheAllowanceCalculation();
}

qint64 AllowanceController::split() const
{
    return m_s.settings ? m_s.settings->get(settingkeys::depreciationYearSplit) : 0;
}

void AllowanceController::setSplit(qint64 split)
{
    if (m_s.settings)
        m_s.settings->set(settingkeys::depreciationYearSplit, split);
    doTheAllowanceCalculation();
}

QString AllowanceController::comment() const
{
    return setting(settingkeys::depreciationComment).displayText();
}

void AllowanceController::setComment(const QString& comment)
{
    setSetting(settingkeys::depreciationComment, Value::string(comment));
}

bool AllowanceController::balancingWanted() const
{
    return setting(settingkeys::depreciationBalancingWanted).toBool();
}

void AllowanceController::setBalancingWanted(bool on)
{
    setSetting(settingkeys::depreciationBalancingWanted, Value::boolean(on));
    emit addSheetChanged();
}

void AllowanceController::setTitle(const QString& title)
{
    m_title = title;
    m_titleTyped = true;
}

QString AllowanceController::lifeTitle(qint64 years) const
{
    return years == 1 ? loc("1 Year") : loc("%1 Years").arg(years);
}

// ---- The window --------------------------------------------------------------------------

void AllowanceController::openAllowanceWindow()
{
    emit allowanceWindowRaised();
}

// ---- Starting a depreciation -------------------------------------------------------------

// Adds "ZZ 9999" to the current client's chart when it lacks it; the first
// time with a notice, and only into a chart that has accounts. False when the
// first set-up is refused.
bool AllowanceController::ensureBalancingAccount()
{
    ArrayController* accounts = m_ctl.accountController;
    const RecordListPtr chart = accounts ? accounts->content() : nullptr;
    const bool firstUse = !(m_s.settings && m_s.settings->get(settingkeys::firstDepreciationSetupDone));
    if (firstUse && (!chart || chart->isEmpty())) {
        beep();
        showError(kNoChart, false);
        return false;
    }
    bool present = false;
    if (chart)
        for (const RecordPtr& account : *chart)
            if (account && AccountView(*account).number() == key(kBalancingAccountNumber))
                present = true;
    if (!present && accounts && (chart || accounts->contentOwner())) {
        const RecordPtr account = accounts->newObject();
        AccountEdit edit(*account);
        edit.setNumber(key(kBalancingAccountNumber));
        edit.setTitle(label(settingkeys::locBalancingItem));
        accounts->addObject(account);
    }
    if (firstUse) {
        ledgerAlert(m_s, key(kWatchOut), QString::fromUtf8(kSetupNotice), {kOk});
        if (m_s.settings)
            m_s.settings->set(settingkeys::firstDepreciationSetupDone, true);
    }
    return true;
}

void AllowanceController::openAllowanceAddSheet()
{
    if (m_sheetOpen)
        return;
    const RecordPtr entry = selectedEntry();
    if (!entry) {
        beep();
        return;
    }
    if (!ensureBalancingAccount())
        return;
    if (isUsed(*entry) && !ledgerConfirmCancelDefault(m_s, key(kWatchOut), QString::fromUtf8(kAlreadyUsed), QStringLiteral("Add \u2026")))
        return;
    openAddSheet();
}

void AllowanceController::openAddSheet()
{
    if (m_sheetOpen)
        return;
    const RecordPtr entry = selectedEntry();
    if (!entry) {
        beep();
        return;
    }
    if (ItemView(*entry).kind() == entrykind::Income) {
        beep();
        ledgerAlert(m_s, key(kIncomeTitle), QString::fromUtf8(kIncome), {kOk});
        return;
    }
    m_sheetEntry = entry;
    m_sheetTab = currentTab();
    m_sheetClient = m_ctl.clientController ? m_ctl.clientController->selectedObject() : nullptr;
    m_rate = m_tax = m_netto = m_compensationAmount = 0.0f;
    m_endDate = m_compensationDate = Date::now();
    m_title.clear();
    m_titleTyped = false;
    if (m_s.settings)
        m_s.settings->set(settingkeys::depreciationLife, 0);
    setSetting(settingkeys::depreciationComment, Value::string(QString()));
    setSetting(settingkeys::depreciationBalancingWanted, Value::boolean(true));
    // The month of acquisition keeps its last choice.
    m_sheetOpen = true;
    calculateVoid();
}

void AllowanceController::closeSheet()
{
    m_sheetOpen = false;
    m_sheetEntry.reset();
    m_sheetTab.reset();
    m_sheetClient.reset();
    emit addSheetChanged();
}

void AllowanceController::cancelAllowanceAddSheet()
{
    if (m_sheetOpen)
        closeSheet();
}

void AllowanceController::doTheAllowanceCalculation()
{
    calculateVoid();
}

void AllowanceController::calculateVoid()
{
    const RecordPtr entry = m_sheetEntry.lock();
    if (!entry)
        return;
    const qint64 years = life();
    const ItemView view(*entry);
    const Figures f = calculate(view.netExpense(), view.vatAmount(), years, split(), m_compensationAmount);
    m_netto = f.netto;
    m_tax = f.tax;
    m_rate = f.rate;
    m_compensationAmount = f.compensationAmount;
    if (m_s.log)
        m_s.log->line(QString::asprintf("compensationAmount: %f", double(m_compensationAmount)));
    if (!m_titleTyped)
        m_title = view.title();
    if (const auto acquired = view.date().toDate())
        m_endDate = depreciation::endDate(*acquired, years);
    emit addSheetChanged();
}

// ---- Adding the asset --------------------------------------------------------------------

bool AllowanceController::addAllowanceItem()
{
    if (!m_sheetOpen)
        return false;
    if (life() < 2) {
        beep();
        showError(kNoPeriod, false);
        return false;
    }
    if (!isValidSplit(split())) {
        beep();
        showError(kNoDate, false);
        return false;
    }
    const RecordPtr entry = m_sheetEntry.lock();
    const std::weak_ptr<Record> tab = m_sheetTab;
    const RecordPtr client = m_sheetClient.lock();
    ArrayController* assets = m_ctl.allowancesController;
    if (!entry || !assets || !client) {
        closeSheet();
        beep();
        return false;
    }
    calculateVoid();
    closeSheet();

    const Value acquired = ItemView(*entry).date();
    const RecordPtr asset = assets->newObject();
    AllowanceEdit edit(*asset);
    edit.setComment(comment());
    edit.setLifeTitle(lifeTitle(life()));
    edit.setTitle(m_title);
    edit.setNetCost(m_netto);
    edit.setPerYear(m_rate);
    if (acquired.toDate())
        edit.setAcquired(acquired);
    edit.setEndDate(Value::date(m_endDate));
    edit.setTaxAmount(m_tax);
    edit.setFirstYear(yearText(acquired));
    edit.setLastYear(yearText(Value::date(m_endDate)));
    // Into the assets of the entry's client, also when another client was chosen meanwhile.
    if (assets->contentOwner() == client)
        assets->addObject(asset);
    else
        client->mutableRecords(AllowanceKeys::clientList()).append(asset);

    entry->setValue(ItemKeys::depreciationMark(), Value::string(key(kUsedMark)));
    if (m_ctl.itemsController)
        m_ctl.itemsController->objectDidChange(entry);

    if (const auto date = acquired.toDate())
        m_compensationDate = *date;
    if (balancingWanted()) {
        PendingBalancing pending{tab, acquired, m_compensationAmount, m_title, label(settingkeys::locBalancingItem)};
        QPointer<AllowanceController> self(this);
        if (!m_s.scheduler) {
            createCompensationItem(pending);
            return true;
        }
        m_s.scheduler->performAfterDelay(0.1, [self, pending] {
            if (self)
                self->createCompensationItem(pending);
        });
    }
    return true;
}

void AllowanceController::createCompensationItem(const PendingBalancing& p)
{
    const RecordPtr tab = p.tab.lock();
    if (!tab) {
        if (m_s.log)
            m_s.log->line(QStringLiteral("No balancing entry for \"%1\": its tab was deleted.").arg(p.title));
        return;
    }
    const RecordPtr entry = Record::create(RecordType::Item);
    if (p.date.toDate())
        entry->setValue(ItemKeys::date(), p.date);
    entry->setValue(ItemKeys::kind(), Value::int32(entrykind::Expense));
    entry->setValue(ItemKeys::taxBool(), Value::boolean(false));
    for (const QString& k : {ItemKeys::grossExpense(), ItemKeys::netExpense(), ItemKeys::net(), ItemKeys::amount()})
        entry->setValue(k, Value::float32(p.amount));
    entry->setValue(ItemKeys::title(), Value::string(p.label + QLatin1Char(' ') + p.title));
    entry->setValue(ItemKeys::accountNumber(), Value::string(key(kBalancingAccountNumber)));
    entry->setValue(ItemKeys::account(), Value::string(p.label));

    ArrayController* items = m_ctl.itemsController;
    if (items && items->contentOwner() == tab) {
        // Through the list, which shows the tab; the entries selected before stay selected.
        const RecordList selected = items->selectedObjects();
        items->addObject(entry);
        items->rearrangeObjects();
        items->setSelectedObjects(selected);
        return;
    }
    tab->mutableRecords(ThelistKeys::entries()).append(entry);
}

// ---- The offered expense arithmetic ------------------------------------------------------

void AllowanceController::calculateCompensationItem()
{
    const RecordPtr e = selectedEntry();
    if (!e || !m_s.settings) {
        beep();
        return;
    }
    if (isBalancingEntry(*e, label(settingkeys::locBalancingItem)))
        return;
    SettingsStore& s = *m_s.settings;
    const ItemView view(*e);
    const Value date = view.date();
    s.set(settingkeys::rememberedDate, date.toDate() ? date : Value());
    // The remembered values are kept as the entry holds them.
    s.set(settingkeys::rememberedGroup, e->value(ItemKeys::group()));
    s.set(settingkeys::rememberedAccount, e->value(ItemKeys::account()));
    s.set(settingkeys::rememberedAccountNumber, e->value(ItemKeys::accountNumber()));
    s.set(settingkeys::rememberedTaxBool, view.hasVat());
    s.set(settingkeys::rememberedTaxTag, view.taxTag());
    s.set(settingkeys::rememberedKind, view.kind());
    if (view.kind() != entrykind::Expense)
        return;
    VatInput in;
    in.amount = view.enteredAmount();
    in.kind = entrykind::Expense;
    in.taxBool = view.hasVat();
    in.taxTag = view.taxTag();
    in.unpaid = view.isUnpaid();
    in.rates = {s.get(settingkeys::vatRate(1)).toFloat(), s.get(settingkeys::vatRate(2)).toFloat(),
                s.get(settingkeys::vatRate(3)).toFloat()};
    if (const auto amounts = computeEntryAmounts(in)) {
        applyEntryAmounts(*e, *amounts);
        m_ctl.itemsController->objectDidChange(e);
    }
}

// ---- Deleting and yearly entries ---------------------------------------------------------

void AllowanceController::deleteAllowanceItem()
{
    ArrayController* assets = m_ctl.allowancesController;
    const RecordPtr asset = assets ? assets->selectedObject() : nullptr;
    if (!asset) {
        beep();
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
        beep();
        return;
    }
    ArrayController* items = m_ctl.itemsController;
    if (!items || !currentTab()) {
        showError(kNoTab, true);
        return;
    }
    const RecordPtr entry = items->newObject();
    const AllowanceView view(*asset);
    entry->setValue(ItemKeys::kind(), Value::int32(entrykind::Expense));
    entry->setValue(ItemKeys::taxBool(), Value::boolean(false));
    entry->setValue(ItemKeys::enteredAmount(), Value::float32(view.perYear()));
    entry->setValue(ItemKeys::title(),
                    Value::string(QStringLiteral("(%1) %2").arg(label(settingkeys::locDepreciation), view.title())));
    if (!items->addObject(entry)) {
        beep();
        return;
    }
    items->rearrangeObjects();
    if (m_editor) {
        m_editor->entries().editItem();
        m_editor->entries().calculateItem();
    }
}

// ---- Printout and CSV --------------------------------------------------------------------

void AllowanceController::printAllowances()
{
    if (!m_ctl.allowancesController) {
        beep();
        return;
    }
    SettingsStore* settings = m_s.settings;
    PrintInput input;
    input.assets = m_ctl.allowancesController->arrangedObjects();
    input.letterhead = m_letterhead ? m_letterhead() : QString();
    input.today = Date::now().toDateTime().toLocalTime().date();
    input.setting = [settings](const QString& k) { return settings ? settings->value(k) : Value(); };
    input.locale = m_locale;
    printLedgerPage(printJob(input), m_s, m_printPanel);
}

void AllowanceController::exportAllowances()
{
    if (!m_ctl.allowancesController) {
        beep();
        return;
    }
    exportLedgerCsv(m_s, csvText(m_ctl.allowancesController->arrangedObjects(), m_locale),
                    label(settingkeys::locDepreciations) + QLatin1Char(' ') + label(settingkeys::company));
}

} // namespace selvano
