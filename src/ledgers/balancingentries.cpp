/*
 * Writes the bookkeeping side of a depreciation through two list controllers: an account in the
 * chart and an expense entry in a tab. ensureBalancingAccount() belongs first, because the entry
 * names its account by number without looking it up in the chart. The figures then travel by value
 * in a Pending from scheduleBalancingEntry() to createCompensationItem().
 * calculateCompensationItem() stands apart: it copies the selected entry into the remembered
 * settings and recomputes it when it is an expense.
 */
#include "ledgers/balancingentries.h"

#include "editing/vatarithmetic.h"
#include "ledgers/depreciation.h"
#include "ledgers/ledgeroutput.h"
#include "model/recordviews.h"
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

// The one button of these alerts, shown as it stands.
const QString kOk = QStringLiteral("OK");

QString balancingLabel(const Services& s)
{
    return s.settings ? s.settings->value(settingkeys::locBalancingItem.name()).displayText() : QString();
}

void beep(const Services& s)
{
    if (s.alerts)
        s.alerts->beep();
}

} // namespace

// The controllers are not owned and must outlive this object; either may be null, as the methods
// test them before use.
BalancingEntries::BalancingEntries(const Services& services, ArrayController* entries, ArrayController* accounts,
                                   QObject* parent)
    : QObject(parent), m_s(services), m_entries(entries), m_accounts(accounts)
{
}

BalancingEntries::~BalancingEntries() = default;

// ---- The balancing account ---------------------------------------------------------------

bool BalancingEntries::ensureBalancingAccount()
{
    const RecordListPtr chart = m_accounts ? m_accounts->content() : nullptr;
    // Without a settings store the set-up counts as not done on every call.
    const bool firstUse = !(m_s.settings && m_s.settings->get(settingkeys::firstDepreciationSetupDone));
    // Refused before anything is changed, so the next attempt starts from the same state. Once the
    // set-up is done, an empty chart no longer stops the method.
    if (firstUse && (!chart || chart->isEmpty())) {
        beep(m_s);
        ledgerAlert(m_s, key(kErrorTitle), QString::fromUtf8(kNoChart), {kOk});
        return false;
    }
    // Matched by number alone, so an account the user has retitled still counts and no second one
    // is added.
    bool present = false;
    if (chart)
        for (const RecordPtr& account : *chart)
            if (account && AccountView(*account).number() == key(kBalancingAccountNumber))
                present = true;
    if (!present && m_accounts && (chart || m_accounts->contentOwner())) {
        const RecordPtr account = m_accounts->newObject();
        AccountEdit edit(*account);
        // Filled in before it joins the list, so followers of the list meet it with number and
        // title in place.
        edit.setNumber(key(kBalancingAccountNumber));
        edit.setTitle(balancingLabel(m_s));
        m_accounts->addObject(account);
    }
    // The notice speaks of the account as already added, so it has to come after the add.
    if (firstUse) {
        ledgerAlert(m_s, key(kWatchOut), QString::fromUtf8(kSetupNotice), {kOk});
        if (m_s.settings)
            m_s.settings->set(settingkeys::firstDepreciationSetupDone, true);
    }
    return true;
}

// ---- The balancing entry -----------------------------------------------------------------

void BalancingEntries::scheduleBalancingEntry(const Pending& pending)
{
    if (!m_s.scheduler) {
        createCompensationItem(pending);
        return;
    }
    // The callback may run after this object is gone; the QPointer is null then and nothing
    // happens. Pending is captured by copy because the caller's reference need not last that long.
    QPointer<BalancingEntries> self(this);
    m_s.scheduler->performAfterDelay(0.1, [self, pending] {
        if (self)
            self->createCompensationItem(pending);
    });
}

void BalancingEntries::createCompensationItem(const Pending& p)
{
    // The strong pointer keeps the tab alive until the entry is in it.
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
    // With VAT off, gross and net are the same, so an amount of 250 is stored as 250 in all four
    // fields.
    for (const QString& k : {ItemKeys::grossExpense(), ItemKeys::netExpense(), ItemKeys::net(), ItemKeys::amount()})
        entry->setValue(k, Value::float32(p.amount));
    entry->setValue(ItemKeys::title(), Value::string(p.label + QLatin1Char(' ') + p.title));
    entry->setValue(ItemKeys::accountNumber(), Value::string(key(kBalancingAccountNumber)));
    entry->setValue(ItemKeys::account(), Value::string(p.label));

    if (m_entries && m_entries->contentOwner() == tab) {
        // Through the list, which shows the tab; the entries selected before stay selected.
        const RecordList selected = m_entries->selectedObjects();
        // The selection was read before these two steps and is put back after them, so whatever
        // they do to it is undone.
        m_entries->addObject(entry);
        m_entries->rearrangeObjects();
        m_entries->setSelectedObjects(selected);
        return;
    }
    tab->mutableRecords(ThelistKeys::entries()).append(entry);
}

// ---- The offered expense arithmetic ------------------------------------------------------

void BalancingEntries::calculateCompensationItem()
{
    const RecordPtr e = m_entries ? m_entries->selectedObject() : nullptr;
    if (!e || !m_s.settings) {
        beep(m_s);
        return;
    }
    // Left before the settings are touched, so the values remembered from an earlier entry
    // survive.
    if (isBalancingEntry(*e, balancingLabel(m_s)))
        return;
    SettingsStore& s = *m_s.settings;
    const ItemView view(*e);
    const Value date = view.date();
    // An entry without a date clears the remembered one instead of leaving an older date there.
    s.set(settingkeys::rememberedDate, date.toDate() ? date : Value());
    // The remembered values are kept as the entry holds them.
    s.set(settingkeys::rememberedGroup, e->value(ItemKeys::group()));
    s.set(settingkeys::rememberedAccount, e->value(ItemKeys::account()));
    s.set(settingkeys::rememberedAccountNumber, e->value(ItemKeys::accountNumber()));
    s.set(settingkeys::rememberedTaxBool, view.hasVat());
    s.set(settingkeys::rememberedTaxTag, view.taxTag());
    s.set(settingkeys::rememberedKind, view.kind());
    // Other kinds have been remembered by now, but their amounts stay as they are.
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
    // Without a result the entry keeps its amounts. The record is changed directly, so the list
    // has to be told.
    if (const auto amounts = computeEntryAmounts(in)) {
        applyEntryAmounts(*e, *amounts);
        m_entries->objectDidChange(e);
    }
}

} // namespace selvano
