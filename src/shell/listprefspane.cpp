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

ListPrefsPane::ListPrefsPane(const Spec& spec, ArrayController* controller, AlertService* alerts,
                             const Localizer* localizer, PreferencesCommands& commands, QWidget* extra,
                             QWidget* parent)
    : PreferencesPane(localizer, parent), m_controller(controller), m_alerts(alerts)
{
    QVBoxLayout* layout = startLayout(spec.heading);
    layout->addWidget(paneIntro(spec.intro, this));
    m_table = makeListTable(spec.tableName, controller, spec.keys, spec.titles, spec.editable, this);
    layout->addWidget(m_table, 1);
    auto* buttons = new QHBoxLayout;
    auto* add = smallButton(QStringLiteral("+"), QString::fromLatin1(spec.addCommand) + QStringLiteral("Button"), this);
    add->setToolTip(text("Add"));
    add->setFixedWidth(32);
    auto* remove =
        smallButton(QStringLiteral("−"), QString::fromLatin1(spec.removeCommand) + QStringLiteral("Button"), this);
    remove->setToolTip(text("Remove"));
    remove->setFixedWidth(32);
    QAction* addAction = commands.make(spec.addCommand, text("Add"));
    m_remove = commands.make(spec.removeCommand, text("Remove"));
    connect(add, &QPushButton::clicked, addAction, &QAction::trigger);
    connect(remove, &QPushButton::clicked, this, &ListPrefsPane::removeSelected);
    buttons->addWidget(add);
    buttons->addWidget(remove);
    buttons->addStretch(1);
    if (extra) {
        extra->setParent(this);
        buttons->addWidget(extra);
    }
    layout->addLayout(buttons);
    addHelpButton(layout);
}

void ListPrefsPane::removeSelected()
{
    if (!m_controller || !m_controller->hasSelection()) {
        if (m_alerts)
            m_alerts->beep();
        return;
    }
    m_remove->trigger();
}

} // namespace selvano
