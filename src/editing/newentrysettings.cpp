// The settings a new entry starts with (editing/newentrysettings.h).
#include "editing/newentrysettings.h"

#include "model/recordviews.h"
#include "platform/log.h"
#include "platform/settingkeys.h"
#include "platform/settings.h"

#include <cmath>
#include <utility>

namespace selvano {

// Either controller may be null; the matching name is then written as an empty text.
NewEntrySettings::NewEntrySettings(const Services& services, ArrayController* tabs, ArrayController* years)
    : m_s(services), m_tabs(tabs), m_years(years)
{
}

void NewEntrySettings::rememberSettingsOf(const Record& e)
{
    SettingsStore& s = *m_s.settings;
    const Value date = e.value(ItemKeys::date());
    // A value that does not convert to a date is stored as a null Value. This also overwrites the
    // date of an earlier entry, so that one cannot come back later.
    s.set(settingkeys::rememberedDate, date.toDate() ? date : Value());
    s.set(settingkeys::rememberedGroup, e.value(ItemKeys::group()));
    s.set(settingkeys::rememberedAccount, e.value(ItemKeys::account()));
    s.set(settingkeys::rememberedAccountNumber, e.value(ItemKeys::accountNumber()));
    s.set(settingkeys::rememberedTaxBool, ItemView(e).hasVat());
    s.set(settingkeys::rememberedTaxTag, ItemView(e).taxTag());
    s.set(settingkeys::rememberedKind, ItemView(e).kind());
}

// The order counts: tab, year and identity come first, then one of the two groups of settings, and
// the date rule last, so that it can overrule the date set before it.
void NewEntrySettings::applyNewEntrySettings(Record& e) const
{
    SettingsStore& s = *m_s.settings;
    const RecordPtr tab = m_tabs ? m_tabs->selectedObject() : nullptr;
    const RecordPtr year = m_years ? m_years->selectedObject() : nullptr;
    e.setValue(ItemKeys::parentTab(), Value::string(tab ? tab->value(ThelistKeys::title()).displayText() : QString()));
    e.setValue(ItemKeys::parentYear(), Value::string(year ? year->value(YearKeys::yearText()).displayText() : QString()));
    // Whole seconds as text, the fraction cut off: 1700000000.9 becomes "1700000000".
    e.setValue(ItemKeys::uuid(), Value::string(QString::number(qint64(std::floor(Date::now().unixSeconds())))));

    if (s.get(settingkeys::alwaysRememberLastSettings)) {
        const std::pair<QString, const ValueSetting*> remembered[] = {
            {ItemKeys::group(), &settingkeys::rememberedGroup},
            {ItemKeys::account(), &settingkeys::rememberedAccount},
            {ItemKeys::accountNumber(), &settingkeys::rememberedAccountNumber}};
        // A setting that was never stored is passed over, so the entry keeps the value it came
        // with.
        for (const auto& [entryKey, settingsKey] : remembered)
            if (s.contains(*settingsKey))
                e.setValue(entryKey, s.get(*settingsKey));
        // Only a true flag is applied, and below only a rate or kind other than 0; otherwise the
        // entry's own value stays.
        if (s.get(settingkeys::rememberedTaxBool))
            ItemEdit(e).setHasVat(true);
        if (const qint64 tag = s.get(settingkeys::rememberedTaxTag); tag != 0)
            ItemEdit(e).setTaxTag(qint32(tag));
        if (const qint64 kind = s.get(settingkeys::rememberedKind); kind != 0)
            ItemEdit(e).setKind(qint32(kind));
        if (const auto date = s.get(settingkeys::rememberedDate).toDate())
            ItemEdit(e).setDate(Value::date(*date));
    } else {
        if (s.get(settingkeys::carryVatAutomatically))
            ItemEdit(e).setHasVat(true);
        if (s.get(settingkeys::setTaxAutomatically))
            ItemEdit(e).setTaxTag(1);
    }

    // Applies after both branches above. With a remembered date the entry gets that one; without
    // it, the current moment. When this setting is off, the date stays as the branches left it.
    if (s.get(settingkeys::rememberDate)) {
        if (const auto date = s.get(settingkeys::rememberedDate).toDate()) {
            if (m_s.log)
                m_s.log->line(QStringLiteral("shouldSetRememberDate!"));
            ItemEdit(e).setDate(Value::date(*date));
        } else {
            ItemEdit(e).setDate(Value::now());
        }
    }
}

} // namespace selvano
