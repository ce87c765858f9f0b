#pragma once
// Small window chores shared by the program's windows.
#include <QMargins>
#include <QRect>
#include <QSize>

class QScreen;
class QWidget;

namespace selvano {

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

// Centres the window's frame on the frame of `over` (a visible window), kept
// inside the available area of its screen, then shows, raises and activates
// it; on the screen when `over` is not shown.
void showCentredOver(QWidget* window, const QWidget* over);

} // namespace selvano
