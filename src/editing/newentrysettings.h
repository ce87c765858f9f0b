#pragma once
// The settings a new entry of the entry window starts with: the names of the
// selected tab and year and a fresh identity, then either the settings
// remembered from the last computed entry (`alwaysRememberLastSettings`:
// category, account, VAT, rate, kind and date) or the automatic ones (VAT on,
// the first rate), and the remembered date or today (`rememberDate`).
#include "model/listcontroller.h"
#include "platform/services.h"

namespace selvano {

class NewEntrySettings {
public:
    // The selected tab's and year's names go into each new entry.
    NewEntrySettings(const Services& services, ArrayController* tabs, ArrayController* years);

    // Keeps the date, category, account, VAT, rate and kind of a computed entry for the next new one.
    void rememberSettingsOf(const Record& entry);
    // Gives a new entry its tab, year, identity and the remembered or automatic settings.
    void applyNewEntrySettings(Record& entry) const;

private:
    Services m_s;
    ArrayController* m_tabs;
    ArrayController* m_years;
};

} // namespace selvano
