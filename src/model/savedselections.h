#pragma once
// The selections of the shared list controllers as the settings keep them from
// one run to the next: the client, the year, the tab, the cash book and its line,
// each as its first selected index (an empty selection as the index of no object).
#include "model/sharedcontrollers.h"
#include "platform/settingkey.h"

namespace selvano {

class SettingsStore;

// Stores the controller's first selected index under the key.
void storeSelection(SettingsStore& settings, ArrayController* controller, const IntSetting& key);
// Selects the stored index; a negative one or the index of no object selects nothing.
void restoreSelection(SettingsStore& settings, ArrayController* controller, const IntSetting& key);

// The year, tab, cash book and cash book line selections (not the client's).
void storeFourSelections(SettingsStore& settings, const SharedControllers& controllers);
void restoreFourSelections(SettingsStore& settings, const SharedControllers& controllers);

} // namespace selvano
