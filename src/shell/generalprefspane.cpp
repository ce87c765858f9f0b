/*
 * Builds the page of general preferences from top to bottom, the order of the calls being the
 * order on screen. The plain check boxes are tied to their settings by bindSetting(), while the
 * sort order, a number behind a combo box, is kept in step by hand in both directions. The update
 * check box is only created here and kept in a member, without a setting bound to it.
 */
#include "shell/generalprefspane.h"

#include "platform/settingkeys.h"
#include "platform/settings.h"
#include "shell/settingbinding.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace selvano {

GeneralPrefsPane::GeneralPrefsPane(SettingsStore* settings, const Localizer* localizer, QWidget* parent)
    : PreferencesPane(localizer, parent), m_settings(settings)
{
    QVBoxLayout* layout = startLayout(text("General"));
    const auto box = [this, layout](const BoolSetting& key, const char* label) {
        auto* check = new QCheckBox(text(label), this);
        check->setObjectName(key.name());
        bindSetting(check, m_settings, key);
        layout->addWidget(check);
    };
    layout->addSpacing(4);
    layout->addWidget(paneSection(text("Entry window"), this));
    box(settingkeys::alwaysShowProView, "Always show the side panel of the entry window in full");
    layout->addSpacing(8);
    layout->addWidget(paneSection(text("Reports and printouts"), this));
    box(settingkeys::printBorder, "Print tables with borders");
    box(settingkeys::printCurrency, "Print the currency after amounts");
    box(settingkeys::printUnshortened, "Print long texts in full");
    box(settingkeys::showUnpaid, "Include open items in reports");
    box(settingkeys::patience, "Don't show the hint before creating annual reports");
    box(settingkeys::loadInPreview, "Open PDF previews in the system's PDF viewer");
    {
        // The order of the entries in the tab overview printout: 0 by date, 1 by receipt number.
        auto* row = new QHBoxLayout;
        auto* order = new QComboBox(this);
        order->setObjectName(settingkeys::tabSortOrder.name());
        order->addItem(text("by date, newest first"), 0);
        order->addItem(text("by receipt number"), 1);
        const IntSetting& key = settingkeys::tabSortOrder;
        // Any value but 0 shows the second entry, so a stored 5 appears as "by receipt number";
        // without a settings store the first one shows. The blocker keeps the combo box from
        // signalling a change the user did not make.
        const auto show = [this, order, &key] {
            const QSignalBlocker block(order);
            order->setCurrentIndex(m_settings && m_settings->get(key) != 0 ? 1 : 0);
        };
        show();
        // activated comes only from the user's choice, so show() cannot cause a write. Picking the
        // value already stored writes nothing.
        connect(order, &QComboBox::activated, this, [this, order, &key](int index) {
            if (m_settings && m_settings->get(key) != order->itemData(index).toInt())
                m_settings->set(key, order->itemData(index).toInt());
        });
        // Follows changes made elsewhere. With the combo box as context, the connection ends when
        // it is destroyed, so show() never touches a deleted widget.
        if (m_settings)
            connect(m_settings, &SettingsStore::changed, order, [show, &key](const QString& changed) {
                if (changed == key.name())
                    show();
            });
        row->addWidget(new QLabel(text("Entries of the tab overview printout:"), this));
        row->addWidget(order);
        row->addStretch(1);
        layout->addLayout(row);
    }
    layout->addSpacing(8);
    layout->addWidget(paneSection(text("Updates"), this));
    m_updateCheckBox = new QCheckBox(text("Check for a newer version once a day at start-up"), this);
    m_updateCheckBox->setObjectName(QStringLiteral("checkAtStartupButton"));
    layout->addWidget(m_updateCheckBox);
    layout->addStretch(1);
    addHelpButton(layout);
}

} // namespace selvano
