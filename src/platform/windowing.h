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
// shown), shrunk to fit when that screen is small. A window nobody placed opens
// centred on that screen. Dialogs are placed over the window
// they belong to (their parent's window, the main window when they have none):
// a window-modal one (a sheet) centred across its window's top each time it
// opens, any other dialog centred over its window unless the program placed it
// itself. Menus, tool tips and other pop-ups are left to Qt. Installed once on
// the application by the program.
void installWindowFitting(QWidget* mainWindow);

// How a dialog sits over the window it belongs to.
enum class DialogPlacement {
    Centred,    // centred over the window (an application-modal alert or panel)
    SheetAtTop, // centred across the window with its top at the window's content (a sheet)
};

// The geometry (client area) of a dialog of client size `size` and frame
// `frame` over the owner window whose client area is `ownerGeometry` and whose
// frame is `ownerFrame`, kept wholly inside `available` as fittedWindowGeometry
// keeps a window (an empty `available` is no limit).
QRect dialogGeometry(const QSize& size, const QMargins& frame, const QRect& ownerGeometry, const QMargins& ownerFrame,
                     DialogPlacement placement, const QRect& available);

// The geometry (client area) of a window of client size `size` and frame
// `frame` centred on `available`; a window taller or wider than the area keeps
// its title bar and left edge on it.
QRect centredWindowGeometry(const QSize& size, const QMargins& frame, const QRect& available);

// Centres a window on the available area of its screen, its title bar kept on
// the screen (the frame is estimated while the window has none yet). It is not shown.
void centreOnScreen(QWidget* window);

// Moves (and where it must, shrinks) a window that grew beyond the available
// area of its screen back wholly onto it, as fittedWindowGeometry does; a
// window inside stays where it is.
void keepOnScreen(QWidget* window);

// Centres the window's frame on the frame of `over` (a visible window), kept
// inside the available area of its screen, then shows, raises and activates
// it; on the screen when `over` is not shown.
void showCentredOver(QWidget* window, const QWidget* over);

} // namespace selvano
