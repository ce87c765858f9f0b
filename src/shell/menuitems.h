#pragma once
// Menu items a feature adds to the main window's menus: each has an object name
// (the item's name in tests and the toolbar), the key of its text and what it runs.
#include <QString>

#include <functional>

class QAction;
class QMenu;
class QMenuBar;

namespace selvano {

class Localizer;

struct MenuItem {
    const char* objectName;
    const char* textKey;
    std::function<void()> run;
};

// Adds the item to `menu` before `before` (at the end when null) and returns it;
// the item belongs to the menu and runs while the menu lives.
QAction* insertMenuItem(QMenu* menu, const MenuItem& item, QAction* before, const Localizer* localizer);

// The menu bar's menu of this object name; made at the end of the bar with the
// title looked up under `titleKey` when the bar has none yet.
QMenu* namedMenu(QMenuBar* bar, const QString& objectName, const QString& titleKey, const Localizer* localizer);

} // namespace selvano
