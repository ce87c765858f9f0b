#include "shell/dataprefspane.h"

#include "platform/settingkeys.h"
#include "platform/settings.h"
#include "shell/settingbinding.h"

#include <QAction>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace selvano {

DataPrefsPane::DataPrefsPane(SettingsStore* settings, const Localizer* localizer, PreferencesCommands& commands,
                             QWidget* parent)
    : PreferencesPane(localizer, parent)
{
    QVBoxLayout* layout = startLayout(text("Data"));
    const auto check = [this, settings](const BoolSetting& key, const char* label) {
        auto* box = new QCheckBox(text(label), this);
        box->setObjectName(key.name());
        bindSetting(box, settings, key);
        return box;
    };
    // A folder as stored, with the button that chooses it.
    const auto folder = [this, settings, layout, &commands](const StringSetting& key, const char* command) {
        auto* row = new QHBoxLayout;
        auto* field = new QLineEdit(this);
        field->setObjectName(key.name());
        field->setReadOnly(true);
        field->setPlaceholderText(text("No folder chosen"));
        bindSetting(field, settings, key);
        auto* choose = smallButton(text("Choose…"), QString::fromLatin1(command) + QStringLiteral("Button"), this);
        QAction* action = commands.make(command, text("Choose…"));
        connect(choose, &QPushButton::clicked, action, &QAction::trigger);
        row->addSpacing(22);
        row->addWidget(field, 1);
        row->addWidget(choose);
        layout->addLayout(row);
    };
    layout->addSpacing(4);
    layout->addWidget(paneSection(text("Database"), this));
    // Ticked, the database goes to the chosen folder at the next save: the box runs the command
    // "useCustomLocation" with the wished state as its data, which asks for the folder when there
    // is none yet and may leave the setting as it was; the box then shows the setting.
    {
        auto* box = new QCheckBox(text("Keep the database in a folder of my choice"), this);
        box->setObjectName(settingkeys::useCustomLocation.name());
        QAction* command = commands.make("useCustomLocation", box->text());
        bindSetting(box, settings, settingkeys::useCustomLocation, [command](bool on) {
            command->setData(on);
            command->trigger();
        });
        layout->addWidget(box);
    }
    folder(settingkeys::customLocationPath, "setLibraryPath");
    layout->addSpacing(8);
    layout->addWidget(paneSection(text("Backups"), this));
    layout->addWidget(check(settingkeys::makeBackup, "Make a backup at every start"));
    folder(settingkeys::backupPath, "setBackupPath");
    layout->addSpacing(8);
    layout->addWidget(paneSection(text("Attachments"), this));
    folder(settingkeys::attachmentsPath, "setDocumentsPath");
    layout->addSpacing(8);
    layout->addWidget(check(settingkeys::useMultipleAccounts, "Set up for several users"));
    layout->addStretch(1);
    addHelpButton(layout);
}

} // namespace selvano
