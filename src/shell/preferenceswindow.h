#pragma once
// The preferences window. For now it holds the Taxes pane: the three VAT rates
// (`prefs1Rate` .. `prefs3Rate`, fields prefsTax1 .. prefsTax3) and their titles
// (`prefs1RateTitle` .. `prefs3RateTitle`), bound to the settings both ways, and
// a help drawer beside it.
#include <QWidget>

class QDoubleSpinBox;
class QFrame;
class QLineEdit;

namespace selvano {

class Localizer;
class SettingsStore;

class PreferencesWindow : public QWidget {
    Q_OBJECT
public:
    PreferencesWindow(SettingsStore* settings, const Localizer* localizer, QWidget* parent = nullptr);

    QDoubleSpinBox* rateField(int tag) const;   // tag 1 to 3
    QLineEdit* rateTitleField(int tag) const;  // tag 1 to 3

    // The help drawer beside the pane.
    QFrame* helpDrawer() const { return m_drawer; }
    bool isHelpDrawerClosed() const;
    void openHelpDrawer();
    void closeHelpDrawer();

    // A rate as it is stored: whole numbers as integers, others as reals.
    static void writeRate(SettingsStore& settings, const QString& key, double rate);

private:
    void load(const QString& key);

    SettingsStore* m_settings;
    const Localizer* m_localizer;
    QDoubleSpinBox* m_rates[3] = {};
    QLineEdit* m_titles[3] = {};
    QFrame* m_drawer = nullptr;
};

} // namespace selvano
