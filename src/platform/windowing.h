#pragma once
// Small window chores shared by the program's windows.
class QScreen;
class QWidget;

namespace selvano {

// Centres the window's frame on the available area of the screen (the primary
// screen when none is given), then shows it, raises it and makes it active.
void showCentredInFront(QWidget* window, const QScreen* screen = nullptr);

// Centres the window's frame on the frame of `over` (a visible window), kept
// inside the available area of its screen, then shows, raises and activates
// it; on the screen when `over` is not shown.
void showCentredOver(QWidget* window, const QWidget* over);

} // namespace selvano
