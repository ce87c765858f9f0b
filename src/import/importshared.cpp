/*
 * Helpers the imports share for VAT rates, account lookup and amounts. Amounts take two steps:
 * importedEntryAmounts computes without touching an entry, and applyImportedAmounts writes the
 * result into one.
 */
#include "import/importshared.h"

#include "editing/chartlookup.h"
#include "model/recordviews.h"
#include "platform/settingkeys.h"
#include "platform/settings.h"

namespace selvano {

std::array<float, 3> configuredRates(const SettingsStore& settings)
{
    return {settings.get(settingkeys::vatRate(1)).toFloat(), settings.get(settingkeys::vatRate(2)).toFloat(),
            settings.get(settingkeys::vatRate(3)).toFloat()};
}

RecordPtr accountByTitle(const ArrayController& accounts, const QString& title)
{
    return firstAccountWith(accounts, AccountKeys::title(), title);
}

void applyAccount(Record& entry, const Record& account)
{
    const AccountView chart(account);
    ItemEdit e(entry);
    e.setAccount(chart.title());
    e.setAccountNumber(chart.number());
}

Value SharedTexts::operator()(const QString& text)
{
    // A text seen before gets the Value made at its first use, so equal texts in many rows need
    // one conversion.
    auto it = m_values.constFind(text);
    if (it == m_values.constEnd())
        it = m_values.insert(text, Value::string(text));
    return it.value();
}

std::optional<EntryAmounts> importedEntryAmounts(int kind, bool withVat, float rate, float gross)
{
    // The entry arithmetic with the rate given directly: tag 1 stands for it.
    VatInput in;
    in.amount = gross;
    in.kind = kind;
    in.taxBool = withVat;
    in.taxTag = withVat ? 1 : 0;
    in.unpaid = false;
    // All three slots hold the given rate, so the configured rates play no part: a rate of 19 with
    // VAT is computed at 19.
    in.rates = {rate, rate, rate};
    return computeEntryAmounts(in);
}

bool applyImportedAmounts(Record& entry, int kind, bool withVat, float rate, float gross)
{
    const auto amounts = importedEntryAmounts(kind, withVat, rate, gross);
    // Without a result the entry is left untouched and the caller gets false.
    if (!amounts)
        return false;
    applyEntryAmounts(entry, *amounts);
    return true;
}

} // namespace selvano
