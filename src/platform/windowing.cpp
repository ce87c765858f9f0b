#include "platform/windowing.h"

#include "platform/mainloop.h"

#include <QApplication>
#include <QEvent>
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

QRect fittedWindowGeometry(const QRect& geometry, const QMargins& frame, const QSize& minimum, const QRect& available)
{
    if (available.isEmpty())
        return geometry;
    const int frameWidth = frame.left() + frame.right();
    const int frameHeight = frame.top() + frame.bottom();
    QSize size = geometry.size();
    size.setWidth(qMax(qMin(size.width(), available.width() - frameWidth), minimum.width()));
    size.setHeight(qMax(qMin(size.height(), available.height() - frameHeight), minimum.height()));
    QRect outer(geometry.topLeft() - QPoint(frame.left(), frame.top()), size.grownBy(frame));
    if (outer.right() > available.right())
        outer.moveRight(available.right());
    if (outer.bottom() > available.bottom())
        outer.moveBottom(available.bottom());
    if (outer.left() < available.left())
        outer.moveLeft(available.left());
    if (outer.top() < available.top())
        outer.moveTop(available.top());
    return QRect(outer.topLeft() + QPoint(frame.left(), frame.top()), size);
}

namespace {

// Fits each window into its screen as it is shown (before it is mapped, so nothing jumps).
class WindowFitter : public QObject {
public:
    WindowFitter(QWidget* mainWindow, QObject* parent) : QObject(parent), m_main(mainWindow) {}

protected:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        if (event->type() == QEvent::Show && object->isWidgetType())
            fit(static_cast<QWidget*>(object));
        return false;
    }

private:
    void fit(QWidget* w) const
    {
        if (!w->isWindow())
            return;
        switch (w->windowType()) {
        case Qt::Popup:
        case Qt::ToolTip:
        case Qt::SplashScreen:
        case Qt::Desktop:
        case Qt::SubWindow:
            return;
        default:
            break;
        }
        const QScreen* screen = m_main && m_main->isVisible() && m_main != w ? m_main->screen() : w->screen();
        if (!screen)
            screen = QGuiApplication::primaryScreen();
        if (!screen)
            return;
        const QRect outer = w->frameGeometry();
        const QRect inner = w->geometry();
        QMargins frame(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                       outer.bottom() - inner.bottom());
        // A window not yet shown has no frame yet: the window manager's is taken from the
        // main window, or a usual one assumed.
        if (frame.isNull() && !(w->windowFlags() & Qt::FramelessWindowHint)) {
            if (m_main && m_main != w && m_main->isVisible()) {
                const QRect mo = m_main->frameGeometry();
                const QRect mi = m_main->geometry();
                frame = QMargins(mi.left() - mo.left(), mi.top() - mo.top(), mo.right() - mi.right(), mo.bottom() - mi.bottom());
            }
            if (frame.isNull())
                frame = QMargins(4, 28, 4, 4);
        }
        const QRect fitted = fittedWindowGeometry(inner, frame, w->minimumSize(), screen->availableGeometry());
        if (fitted.size() != inner.size())
            w->resize(fitted.size());
        if (fitted.topLeft() != inner.topLeft())
            w->move(fitted.topLeft() - QPoint(frame.left(), frame.top())); // move() places the frame
    }

    QPointer<QWidget> m_main;
};

} // namespace

void installWindowFitting(QWidget* mainWindow)
{
    if (!qApp)
        return;
    qApp->installEventFilter(new WindowFitter(mainWindow, qApp));
}

void runWhenNoModalWindow(Scheduler* scheduler, QObject* context, std::function<void()> fn)
{
    if (!fn)
        return;
    const bool busy = (scheduler && scheduler->isModal()) || QApplication::activeModalWidget();
    if (!busy || !scheduler) {
        fn();
        return;
    }
    QPointer<QObject> guard(context);
    scheduler->performAfterDelay(0.2, [scheduler, guard, fn = std::move(fn)]() mutable {
        if (guard)
            runWhenNoModalWindow(scheduler, guard, std::move(fn));
    });
}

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
