#pragma once
// The Data pane of the preferences: the database, backup and attachments
// folders with the commands that choose them ("setLibraryPath", "setBackupPath",
// "setDocumentsPath"), the box of a database folder of the user's choice
// ("useCustomLocation"), the backup at start and the several-users mode.
#include "shell/preferencespane.h"

namespace selvano {

class SettingsStore;

class DataPrefsPane : public PreferencesPane {
    Q_OBJECT
public:
    DataPrefsPane(SettingsStore* settings, const Localizer* localizer, PreferencesCommands& commands, QWidget* parent);
};

} // namespace selvano
