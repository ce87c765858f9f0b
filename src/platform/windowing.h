#pragma once
// Small window chores shared by the program's windows.
#include <QMargins>
#include <QRect>
#include <QSize>

#include <functional>

class QObject;
class QScreen;
class QWidget;

namespace selvano {

class Scheduler;

// Runs fn once no modal window is open: no application-modal alert or panel
// (the scheduler's modal session) and no sheet or dialog that blocks input.
// Until then it looks again every 0.2 s on the scheduler; nothing runs once
// `context` is gone. A window that is not modal never covers a modal one
// this way: it comes after it.
void runWhenNoModalWindow(Scheduler* scheduler, QObject* context, std::function<void()> fn);

// Centres the window's frame on the available area of the screen (the primary
// screen when none is given), then shows it, raises it and makes it active.
void showCentredInFront(QWidget* window, const QScreen* screen = nullptr);

// How long a window takes to grow or shrink to new content, in milliseconds.
inline constexpr int kWindowResizeMilliseconds = 200;

// The geometry (the window's client area, as QWidget::geometry gives it) of a
// window whose content takes the new size while its top and left edges stay:
// the bottom and right edges move. `frame` is what the window manager draws
// around the client area. When the frame's bottom edge would leave `available`
// (the screen's area for windows), the window moves up just enough, never so
// far that its frame's top edge leaves the area; an empty `available` is no limit.
QRect geometryKeepingTopEdge(const QRect& geometry, const QMargins& frame, const QSize& size,
                             const QRect& available);

// Resizes a top-level window to a client size with geometryKeepingTopEdge on
// the available area of the window's screen. A visible window glides there
// over `milliseconds` (a QPropertyAnimation on its geometry); a hidden window,
// or 0 milliseconds, changes at once. A resize that starts while another is
// under way starts from where that one was going.
void resizeKeepingTopEdge(QWidget* window, const QSize& size, int milliseconds = kWindowResizeMilliseconds);

// The geometry the window ends up with: the end of a resize under way, else its geometry now.
QRect targetGeometry(const QWidget* window);

// The geometry (client area) a window opens with so that its frame lies wholly
// inside `available`: a window larger than the area shrinks to it (never below
// its minimum size), then moves just far enough to come inside, its top-left
// corner first when it cannot fit at all. A window already inside keeps its place.
QRect fittedWindowGeometry(const QRect& geometry, const QMargins& frame, const QSize& minimum, const QRect& available);

// Every window of the program, each time it is shown, opens wholly on the screen
// that holds `mainWindow` (the window's own screen while the main window is not
// shown), shrunk to fit when that screen is small. Menus, tool tips and other
// pop-ups are left to Qt. Installed once on the application by the program.
void installWindowFitting(QWidget* mainWindow);

// Centres the window's frame on the frame of `over` (a visible window), kept
// inside the available area of its screen, then shows, raises and activates
// it; on the screen when `over` is not shown.
void showCentredOver(QWidget* window, const QWidget* over);

} // namespace selvano
