#pragma once
// The Taxes pane of the preferences: the three VAT rates (`prefs1Rate` ..
// `prefs3Rate`, fields prefsTax1 .. prefsTax3) with their titles
// (`prefs1RateTitle` .. `prefs3RateTitle`), and the DATEV export's default
// contra account. The fields follow the settings both ways.
#include "platform/settingkey.h"
#include "shell/preferencespane.h"

class QDoubleSpinBox;
class QLineEdit;

namespace selvano {

class SettingsStore;

class TaxesPrefsPane : public PreferencesPane {
    Q_OBJECT
public:
    TaxesPrefsPane(SettingsStore* settings, const Localizer* localizer, QWidget* parent);

    QDoubleSpinBox* rateField(int tag) const;  // tag 1 to 3
    QLineEdit* rateTitleField(int tag) const;  // tag 1 to 3

    // A rate as it is stored: whole numbers as integers, others as reals.
    static void writeRate(SettingsStore& settings, const ValueSetting& key, double rate);

private:
    void load(const QString& key);

    SettingsStore* m_settings;
    QDoubleSpinBox* m_rates[3] = {};
    QLineEdit* m_titles[3] = {};
};

} // namespace selvano
