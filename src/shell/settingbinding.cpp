/*
 * Keeps check boxes and text fields in step with settings keys. Each binding shows the stored
 * value at once, shows it again when SettingsStore::changed names its key, and connects the
 * control's own signal for the way back. Signals are blocked while a value is shown, so showing it
 * does not count as a change by the user.
 */
#include "shell/settingbinding.h"

#include "platform/settings.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QSignalBlocker>

#include <functional>

namespace selvano {

namespace {

// Shows the setting in the box now and whenever it changes; returns what shows it.
std::function<void()> showSetting(QCheckBox* box, SettingsStore* settings, const BoolSetting& key)
{
    box->setProperty("settingsKey", key.name());
    const auto show = [box, settings, key] {
        // Without the blocker, setChecked would emit toggled and the plain binding would write the
        // key again.
        const QSignalBlocker block(box);
        box->setChecked(settings->get(key));
    };
    show();
    QObject::connect(settings, &SettingsStore::changed, box, [show, key](const QString& changed) {
        if (changed == key.name())
            show();
    });
    return show;
}

} // namespace

void bindSetting(QCheckBox* box, SettingsStore* settings, const BoolSetting& key)
{
    if (!box || !settings)
        return;
    showSetting(box, settings, key);
    QObject::connect(box, &QCheckBox::toggled, settings, [settings, key](bool on) { settings->set(key, on); });
}

void bindSetting(QCheckBox* box, SettingsStore* settings, const BoolSetting& key, std::function<void(bool)> change)
{
    if (!box || !settings)
        return;
    const std::function<void()> show = showSetting(box, settings, key);
    // Uses clicked, which setChecked does not emit. The box has already flipped by then: if the
    // key is off and `change` declines the tick, show() unticks it.
    QObject::connect(box, &QCheckBox::clicked, settings, [show, change = std::move(change)](bool on) {
        if (change)
            change(on);
        show();
    });
}

void bindSetting(QLineEdit* field, SettingsStore* settings, const StringSetting& key)
{
    if (!field || !settings)
        return;
    field->setProperty("settingsKey", key.name());
    const auto show = [field, settings, key] {
        const QString text = settings->get(key);
        // Equal text is left alone, so the cursor stays put when the field's own edit comes back
        // as a change.
        if (field->text() != text) {
            const QSignalBlocker block(field);
            field->setText(text);
            field->setCursorPosition(0);
        }
    };
    show();
    QObject::connect(settings, &SettingsStore::changed, field, [show, key](const QString& changed) {
        if (changed == key.name())
            show();
    });
    QObject::connect(field, &QLineEdit::editingFinished, settings, [field, settings, key] {
        // editingFinished also comes when the field merely loses focus, hence the comparison
        // before writing.
        if (!field->isReadOnly() && settings->get(key) != field->text())
            settings->set(key, field->text());
    });
}

} // namespace selvano
