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

void showCentredOver(QWidget* window, const QWidget* over)
{
    if (!over || !over->isVisible()) {
        showCentredInFront(window, over ? over->screen() : nullptr);
        return;
    }
    QRect frame = window->frameGeometry();
    frame.moveCenter(over->frameGeometry().center());
    if (const QScreen* screen = over->screen()) {
        const QRect available = screen->availableGeometry();
        frame.moveLeft(qBound(available.left(), frame.left(), qMax(available.left(), available.right() - frame.width())));
        frame.moveTop(qBound(available.top(), frame.top(), qMax(available.top(), available.bottom() - frame.height())));
    }
    window->move(frame.topLeft());
    window->show();
    window->raise();
    window->activateWindow();
}

} // namespace selvano
