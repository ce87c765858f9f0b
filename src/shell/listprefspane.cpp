/*
 * Builds a pane from a Setup, top to bottom: heading, intro, table, a row of buttons and the help
 * button. Adding runs its command at once, while removing passes through removeSelected, which
 * looks at the controller's selection first.
 */
#include "shell/listprefspane.h"

#include "model/listcontroller.h"
#include "platform/alerts.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace selvano {

ListPrefsPane::ListPrefsPane(const Setup& setup, ArrayController* controller, AlertService* alerts,
                             const Localizer* localizer, PreferencesCommands& commands, QWidget* extra,
                             QWidget* parent)
    : PreferencesPane(localizer, parent), m_controller(controller), m_alerts(alerts)
{
    QVBoxLayout* layout = startLayout(setup.heading);
    layout->addWidget(paneIntro(setup.intro, this));
    m_table = makeListTable(setup.tableName, controller, setup.keys, setup.titles, setup.editable, this);
    layout->addWidget(m_table, 1);
    auto* buttons = new QHBoxLayout;
    // The object name comes from the command: "addGroup" gives "addGroupButton".
    auto* add = smallButton(QStringLiteral("+"), QString::fromLatin1(setup.addCommand) + QStringLiteral("Button"), this);
    add->setToolTip(text("Add"));
    add->setFixedWidth(32);
    auto* remove =
        smallButton(QStringLiteral("−"), QString::fromLatin1(setup.removeCommand) + QStringLiteral("Button"), this);
    remove->setToolTip(text("Remove"));
    remove->setFixedWidth(32);
    QAction* addAction = commands.make(setup.addCommand, text("Add"));
    // Kept in a member because removeSelected triggers it later, long after the constructor.
    m_remove = commands.make(setup.removeCommand, text("Remove"));
    connect(add, &QPushButton::clicked, addAction, &QAction::trigger);
    // Not connected to the action directly, as the add button is, so that a click without a
    // selection gets a beep instead of running the command.
    connect(remove, &QPushButton::clicked, this, &ListPrefsPane::removeSelected);
    buttons->addWidget(add);
    buttons->addWidget(remove);
    buttons->addStretch(1);
    if (extra) {
        extra->setParent(this);
        buttons->addWidget(extra);
        QWidget::setTabOrder(remove, extra); // made before the pane: Tab reaches it after the others
    }
    layout->addLayout(buttons);
    addHelpButton(layout);
}

void ListPrefsPane::removeSelected()
{
    // A missing controller counts as no selection; without an alert service the click passes
    // silently.
    if (!m_controller || !m_controller->hasSelection()) {
        if (m_alerts)
            m_alerts->beep();
        return;
    }
    m_remove->trigger();
}

} // namespace selvano
