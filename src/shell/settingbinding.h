#pragma once
// Ties a control to one settings key both ways: the control shows the key's
// value when bound and whenever the key changes (SettingsStore::changed, also
// from elsewhere in the program), and the user's change of the control writes
// the key. A display-only text field follows the key without writing it.
#include "platform/settingkey.h"

#include <QString>

#include <functional>

class QCheckBox;
class QLineEdit;

namespace selvano {

class SettingsStore;

// A check box for a boolean key: checked writes YES, unchecked NO.
void bindSetting(QCheckBox* box, SettingsStore* settings, const BoolSetting& key);

// A check box whose change is a decision of its own: the user's tick or untick goes to
// `change` (which may ask, and may leave the key as it was), and the box then shows the
// key's value again. Nothing is written here.
void bindSetting(QCheckBox* box, SettingsStore* settings, const BoolSetting& key, std::function<void(bool)> change);

// A text field for a text key. An editable field writes the key when the user
// has finished editing (and only when its text differs); a read-only field
// shows the stored text and never writes.
void bindSetting(QLineEdit* field, SettingsStore* settings, const StringSetting& key);

} // namespace selvano
