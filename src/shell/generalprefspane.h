#pragma once
// The General pane of the preferences: check boxes of the entry window's,
// the reports' and the printouts' settings, the order of the tab overview
// printout, and the box of the update check at start-up.
#include "shell/preferencespane.h"

class QCheckBox;

namespace selvano {

class SettingsStore;

class GeneralPrefsPane : public PreferencesPane {
    Q_OBJECT
public:
    GeneralPrefsPane(SettingsStore* settings, const Localizer* localizer, QWidget* parent);

    // The box of the update check at start-up ("checkAtStartupButton"). It is
    // bound to no setting here: the update checker owns it (its prefsButton).
    QCheckBox* updateCheckBox() const { return m_updateCheckBox; }

private:
    SettingsStore* m_settings;
    QCheckBox* m_updateCheckBox = nullptr;
};

} // namespace selvano
