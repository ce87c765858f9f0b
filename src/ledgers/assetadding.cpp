/*
 * Turns the selected entry into a depreciation asset by way of a sheet. Opening remembers the
 * entry, its tab and the client, and resets the choices; each change of life or split recalculates
 * the figures and signals the view. addAllowanceItem checks the choices, calculates once more,
 * closes the sheet and only then writes the asset, marks the entry and, if wanted, asks for the
 * balancing entry. The choices live in the settings and outlast the sheet, while the remembered
 * records are dropped when it closes.
 */
#include "ledgers/assetadding.h"

#include "editing/vatarithmetic.h"
#include "ledgers/balancingentries.h"
#include "ledgers/depreciation.h"
#include "ledgers/ledgeroutput.h"
#include "model/recordviews.h"
#include "platform/alerts.h"
#include "platform/log.h"
#include "platform/settingkeys.h"
#include "platform/settings.h"

namespace selvano {

using namespace depreciation;

namespace {

// For texts in plain ASCII only. Those with an ellipsis are converted with fromUtf8, as Latin-1
// would garble it.
QString key(const char* k) { return QString::fromLatin1(k); }

const char* const kErrorTitle = "Error!";
const char* const kWatchOut = "Watch Out!";
const char* const kAlreadyUsed =
    "The entry was already used to create a depreciation entry. Do you really want to add it twice?";
const char* const kIncomeTitle = "Whoa, Easy Tiger!";
const char* const kIncome =
    "I really doubt that the tax office will understand that you were able to make a depreciation out of an income\u2026";
const char* const kNoPeriod = "Please select a period.";
const char* const kNoDate = "Please select a date.";

// The one button of the refusals, shown as it stands.
const QString kOk = QStringLiteral("OK");

void beep(const Services& s)
{
    if (s.alerts)
        s.alerts->beep();
}

void refuse(const Services& s, const char* message)
{
    beep(s);
    ledgerAlert(s, key(kErrorTitle), QString::fromUtf8(message), {kOk});
}

} // namespace

// The controllers may be null, and the methods test for that before use. The balancing helper is a
// reference and has to be there throughout.
AssetAdding::AssetAdding(const Services& services, ArrayController* entries, ArrayController* clients,
                         ArrayController* assets, BalancingEntries& balancing, QObject* parent)
    : QObject(parent), m_s(services), m_entries(entries), m_clients(clients), m_assets(assets), m_balancing(balancing)
{
}

AssetAdding::~AssetAdding() = default;

// ---- The sheet's choices -----------------------------------------------------------------

Value AssetAdding::setting(const ValueSetting& k) const
{
    return m_s.settings ? m_s.settings->get(k) : Value();
}

void AssetAdding::setSetting(const ValueSetting& k, const Value& value)
{
    if (m_s.settings)
        m_s.settings->set(k, value);
}

qint64 AssetAdding::life() const
{
    // Without settings the life is 0, which addAllowanceItem refuses as no period.
    return m_s.settings ? m_s.settings->get(settingkeys::depreciationLife) : 0;
}

// The value is stored before the calculation, because calculateVoid reads the life back from the
// settings.
void AssetAdding::setLife(qint64 years)
{
    if (m_s.settings)
        m_s.settings->set(settingkeys::depreciationLife, years);
    doTheAllowanceCalculation();
}

qint64 AssetAdding::split() const
{
    return m_s.settings ? m_s.settings->get(settingkeys::depreciationYearSplit) : 0;
}

void AssetAdding::setSplit(qint64 split)
{
    if (m_s.settings)
        m_s.settings->set(settingkeys::depreciationYearSplit, split);
    doTheAllowanceCalculation();
}

QString AssetAdding::comment() const
{
    return setting(settingkeys::depreciationComment).displayText();
}

void AssetAdding::setComment(const QString& comment)
{
    setSetting(settingkeys::depreciationComment, Value::string(comment));
}

bool AssetAdding::balancingWanted() const
{
    return setting(settingkeys::depreciationBalancingWanted).toBool();
}

// The choice does not enter the figures, so the view is only notified and nothing is recalculated.
void AssetAdding::setBalancingWanted(bool on)
{
    setSetting(settingkeys::depreciationBalancingWanted, Value::boolean(on));
    emit addSheetChanged();
}

// The flag keeps calculateVoid from replacing the typed title with the entry's own at the next
// change of life or split. An emptied title counts as typed too.
void AssetAdding::setTitle(const QString& title)
{
    m_title = title;
    m_titleTyped = true;
}

// Only 1 takes the singular; 0 gives "0 Years" and 5 gives "5 Years".
QString AssetAdding::lifeTitle(qint64 years) const
{
    const auto loc = [this](const char* k) { return ledgerText(m_s, QString::fromUtf8(k)); };
    return years == 1 ? loc("1 Year") : loc("%1 Years").arg(years);
}

// ---- Opening and closing the sheet -------------------------------------------------------

void AssetAdding::openAllowanceAddSheet()
{
    if (m_sheetOpen)
        return;
    const RecordPtr entry = m_entries ? m_entries->selectedObject() : nullptr;
    if (!entry) {
        beep(m_s);
        return;
    }
    // Comes before the question about a second use, so the user is not asked to confirm something
    // that cannot go on without the account.
    if (!m_balancing.ensureBalancingAccount())
        return;
    if (isUsed(*entry) && !ledgerConfirmCancelDefault(m_s, key(kWatchOut), QString::fromUtf8(kAlreadyUsed), QStringLiteral("Add \u2026")))
        return;
    openAddSheet();
}

// Can be called without openAllowanceAddSheet, so it tests the open sheet and the selection
// itself.
void AssetAdding::openAddSheet()
{
    if (m_sheetOpen)
        return;
    const RecordPtr entry = m_entries ? m_entries->selectedObject() : nullptr;
    if (!entry) {
        beep(m_s);
        return;
    }
    if (ItemView(*entry).kind() == entrykind::Income) {
        beep(m_s);
        ledgerAlert(m_s, key(kIncomeTitle), QString::fromUtf8(kIncome), {kOk});
        return;
    }
    // Entry, tab and client are fixed here. Selecting something else while the sheet is open does
    // not change what the asset is made from or where it goes.
    m_sheetEntry = entry;
    m_sheetTab = m_entries->contentOwner();
    m_sheetClient = m_clients ? m_clients->selectedObject() : nullptr;
    m_rate = m_tax = m_netto = m_compensationAmount = 0.0f;
    // Today stands in until calculateVoid finds a date on the entry; for an undated entry it
    // remains.
    m_endDate = m_compensationDate = Date::now();
    m_title.clear();
    m_titleTyped = false;
    // Clears the life of the previous asset, so the user has to choose one: adding needs at least
    // 2 years.
    if (m_s.settings)
        m_s.settings->set(settingkeys::depreciationLife, 0);
    setSetting(settingkeys::depreciationComment, Value::string(QString()));
    setSetting(settingkeys::depreciationBalancingWanted, Value::boolean(true));
    // The month of acquisition keeps its last choice.
    m_sheetOpen = true;
    // The sheet is marked open before this call, since calculateVoid emits addSheetChanged and the
    // listeners should find it open.
    calculateVoid();
}

// The signal comes last, so listeners see the closed state. Figures, title and settings stay as
// they are, and addAllowanceItem still reads them after closing.
void AssetAdding::closeSheet()
{
    m_sheetOpen = false;
    m_sheetEntry.reset();
    m_sheetTab.reset();
    m_sheetClient.reset();
    emit addSheetChanged();
}

void AssetAdding::cancelAllowanceAddSheet()
{
    if (m_sheetOpen)
        closeSheet();
}

// ---- The figures -------------------------------------------------------------------------

void AssetAdding::doTheAllowanceCalculation()
{
    calculateVoid();
}

// Does nothing, not even signal, when the entry no longer exists; the last figures then stay.
void AssetAdding::calculateVoid()
{
    const RecordPtr entry = m_sheetEntry.lock();
    if (!entry)
        return;
    const qint64 years = life();
    const ItemView view(*entry);
    // The compensation amount is both input and result: the previous value goes in and is replaced
    // just below. openAddSheet sets it to 0, so each sheet starts without a leftover.
    const Figures f = calculate(view.netExpense(), view.vatAmount(), years, split(), m_compensationAmount);
    m_netto = f.netto;
    m_tax = f.tax;
    m_rate = f.rate;
    m_compensationAmount = f.compensationAmount;
    if (m_s.log)
        m_s.log->line(QString::asprintf("compensationAmount: %f", double(m_compensationAmount)));
    if (!m_titleTyped)
        m_title = view.title();
    // An undated entry has no start to count from, so the end date keeps its earlier value.
    if (const auto acquired = view.date().toDate())
        m_endDate = depreciation::endDate(*acquired, years);
    emit addSheetChanged();
}

// ---- Adding the asset --------------------------------------------------------------------

bool AssetAdding::addAllowanceItem()
{
    if (!m_sheetOpen)
        return false;
    // The two refusals for a missing choice leave the sheet open, so the user can complete it. A
    // life of 0 or 1 counts as no period.
    if (life() < 2) {
        refuse(m_s, kNoPeriod);
        return false;
    }
    if (!isValidSplit(split())) {
        refuse(m_s, kNoDate);
        return false;
    }
    // Taken before closeSheet, which resets all three members. The entry and client are held as
    // strong pointers, so they last until the asset is written.
    const RecordPtr entry = m_sheetEntry.lock();
    const std::weak_ptr<Record> tab = m_sheetTab;
    const RecordPtr client = m_sheetClient.lock();
    if (!entry || !m_assets || !client) {
        closeSheet();
        beep(m_s);
        return false;
    }
    // Calculated again in case the entry was edited while the sheet was open.
    calculateVoid();
    closeSheet();

    const Value acquired = ItemView(*entry).date();
    const RecordPtr asset = m_assets->newObject();
    AllowanceEdit edit(*asset);
    edit.setComment(comment());
    edit.setLifeTitle(lifeTitle(life()));
    edit.setTitle(m_title);
    edit.setNetCost(m_netto);
    edit.setPerYear(m_rate);
    // For an undated entry the field is left as newObject set it.
    if (acquired.toDate())
        edit.setAcquired(acquired);
    edit.setEndDate(Value::date(m_endDate));
    edit.setTaxAmount(m_tax);
    edit.setFirstYear(yearText(acquired));
    edit.setLastYear(yearText(Value::date(m_endDate)));
    // Into the assets of the entry's client, also when another client was chosen meanwhile.
    if (m_assets->contentOwner() == client)
        m_assets->addObject(asset);
    else
        client->mutableRecords(AllowanceKeys::clientList()).append(asset);

    // The mark is set on the record directly, so the controller is told of the change afterwards.
    // This comes after the asset is stored, and the early returns above leave the entry unmarked.
    entry->setValue(ItemKeys::depreciationMark(), Value::string(key(kUsedMark)));
    if (m_entries)
        m_entries->objectDidChange(entry);

    if (const auto date = acquired.toDate())
        m_compensationDate = *date;
    if (balancingWanted()) {
        const QString label =
            m_s.settings ? m_s.settings->value(settingkeys::locBalancingItem.name()).displayText() : QString();
        // The tab goes along as a weak pointer, so this request does not keep a removed tab alive.
        // The amount is the one from the last calculateVoid.
        m_balancing.scheduleBalancingEntry({tab, acquired, m_compensationAmount, m_title, label});
    }
    return true;
}

} // namespace selvano
