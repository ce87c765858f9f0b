#include "platform/windowing.h"

#include <QGuiApplication>
#include <QPointer>
#include <QPropertyAnimation>
#include <QScreen>
#include <QWidget>

namespace selvano {

namespace {

const char kResizeAnimationName[] = "topEdgeResizeAnimation";

QPropertyAnimation* runningResize(const QWidget* window)
{
    auto* animation = window->findChild<QPropertyAnimation*>(QLatin1String(kResizeAnimationName),
                                                             Qt::FindDirectChildrenOnly);
    return animation && animation->state() == QAbstractAnimation::Running ? animation : nullptr;
}

} // namespace

void showCentredInFront(QWidget* window, const QScreen* screen)
{
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const auto centre = [window, screen] {
        if (!screen)
            return;
        QRect frame = window->frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        if (frame.topLeft() != window->frameGeometry().topLeft())
            window->move(frame.topLeft());
    };
    centre();
    window->show();
    // A window shown for the first time may only now know its frame (and its
    // layout its size): centred again with them.
    centre();
    window->raise();
    window->activateWindow();
}

QRect geometryKeepingTopEdge(const QRect& geometry, const QMargins& frame, const QSize& size, const QRect& available)
{
    QRect result(geometry.topLeft(), size);
    if (available.isEmpty())
        return result;
    const int frameBottom = result.bottom() + frame.bottom();
    if (frameBottom > available.bottom()) {
        const int highestTop = available.top() + frame.top();
        result.moveTop(qMax(highestTop, result.top() - (frameBottom - available.bottom())));
    }
    return result;
}

QRect targetGeometry(const QWidget* window)
{
    if (QPropertyAnimation* animation = runningResize(window))
        return animation->endValue().toRect();
    return window->geometry();
}

void resizeKeepingTopEdge(QWidget* window, const QSize& size, int milliseconds)
{
    if (!window)
        return;
    const QRect from = targetGeometry(window);
    if (QPropertyAnimation* animation = runningResize(window))
        animation->stop();
    const QRect outer = window->frameGeometry();
    const QRect inner = window->geometry();
    const QMargins frame(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                         outer.bottom() - inner.bottom());
    const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    const QRect available = screen ? screen->availableGeometry() : QRect();
    const QRect to = geometryKeepingTopEdge(from, frame, size, available);
    if (to == window->geometry())
        return;
    if (milliseconds <= 0 || !window->isVisible()) {
        window->setGeometry(to);
        return;
    }
    auto* animation = window->findChild<QPropertyAnimation*>(QLatin1String(kResizeAnimationName),
                                                             Qt::FindDirectChildrenOnly);
    if (!animation) {
        animation = new QPropertyAnimation(window, "geometry", window);
        animation->setObjectName(QLatin1String(kResizeAnimationName));
        animation->setEasingCurve(QEasingCurve::InOutQuad);
    }
    animation->setDuration(milliseconds);
    animation->setStartValue(window->geometry());
    animation->setEndValue(to);
    animation->start();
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
