#pragma once
// Small views of a window's own at the top of the window, over its menu bar and
// toolbar (the window manager owns the real title bar on this desktop). A view
// placed in the right half of the window keeps its distance to the right edge
// when the window changes width; one placed in the left half keeps its
// distance to the left edge. Both stay at the top and as tall as that area.
#include <QRect>

class QMainWindow;
class QWidget;

namespace selvano {

// Where a placed view goes: its rectangle in the window, and the edge it keeps its distance to.
struct TitleBarPlacement {
    QRect rect;
    bool anchoredRight = false;
};

// The placement of a view `viewWidth` wide at x in a window `windowWidth` wide whose area above the
// content is `titleBarHeight` high: anchored right when x is more than half the window's width.
TitleBarPlacement titleBarPlacement(double x, int viewWidth, int windowWidth, int titleBarHeight);
// The same view after the window became `windowWidth` wide and its area above the content
// `titleBarHeight` high (placed first in a window `placedWindowWidth` wide).
QRect reanchoredTitleBarRect(const TitleBarPlacement& placed, int placedWindowWidth, int windowWidth,
                             int titleBarHeight);

// The window's height less its central widget's: menu bar and toolbar together.
int heightOfTitleBar(const QMainWindow* window);
// Makes the view a child of the window at (x, 0), its own width, as tall as the area above the
// content, and keeps it there as the window changes size. Only the view's controls take the
// pointer: the menu bar and toolbar beneath stay usable around them.
void addViewToTitleBar(QMainWindow* window, QWidget* view, double x);

// Whether the desktop layer counts as the generation whose title-bar margins are the narrow
// ones: YES for a framework version whose whole part is above 1265.
bool isYosemiteAndAbove(double frameworkVersion);
// The version this layer reports (it answers YES).
double frameworkVersionNumber();
bool isYosemiteAndAbove();

} // namespace selvano
