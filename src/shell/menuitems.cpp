/*
 * Builds menu actions from item descriptions and finds or creates the menus that hold them, so
 * that callers can extend a menu bar by object name.
 */
#include "shell/menuitems.h"

#include "platform/localization.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace selvano {

namespace {

QString localized(const Localizer* localizer, const QString& key)
{
    return localizer ? localizer->text(key) : key;
}

} // namespace

QAction* insertMenuItem(QMenu* menu, const MenuItem& item, QAction* before, const Localizer* localizer)
{
    auto* action = new QAction(localized(localizer, QString::fromUtf8(item.textKey)), menu);
    action->setObjectName(QString::fromLatin1(item.objectName));
    // The menu is the connection's context object, so the command is disconnected when the menu is
    // destroyed, as is the action it owns.
    QObject::connect(action, &QAction::triggered, menu, item.run);
    menu->insertAction(before, action);
    return action;
}

QMenu* namedMenu(QMenuBar* bar, const QString& objectName, const QString& titleKey, const Localizer* localizer)
{
    QMenu* menu = bar->findChild<QMenu*>(objectName);
    if (!menu) {
        menu = bar->addMenu(localized(localizer, titleKey));
        menu->setObjectName(objectName);
    }
    return menu;
}

} // namespace selvano
