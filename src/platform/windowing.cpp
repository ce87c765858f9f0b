#include "platform/windowing.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace selvano {

void showCentredInFront(QWidget* window, const QScreen* screen)
{
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (screen) {
        QRect frame = window->frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        window->move(frame.topLeft());
    }
    window->show();
    window->raise();
    window->activateWindow();
}

} // namespace selvano
