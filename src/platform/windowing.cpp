/*
 * Works out where windows open and how they change size, and applies the result to the widgets.
 * The geometry functions are plain arithmetic: they add the frame to the client area, move the
 * outer rectangle and take the frame off again. The functions acting on widgets supply a frame,
 * measured or estimated, and a screen's available area, then pass the answer to placeClientAt,
 * resize(), setGeometry() or an animation. An event filter on the application does this as windows
 * are shown. State between calls stays on the widgets: a named child animation, a dynamic property
 * and Qt's WA_Moved attribute.
 */
#include "platform/windowing.h"

#include "platform/mainloop.h"

#include <QApplication>
#include <QDialog>
#include <QLayout>
#include <QMessageBox>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QPropertyAnimation>
#include <QScreen>
#include <QWidget>

namespace selvano {

namespace {

const char kResizeAnimationName[] = "topEdgeResizeAnimation";

// The animation object stays a child of its window after it has finished, so finding it is not
// enough: null is returned unless it is running now.
QPropertyAnimation* runningResize(const QWidget* window)
{
    auto* animation = window->findChild<QPropertyAnimation*>(QLatin1String(kResizeAnimationName),
                                                             Qt::FindDirectChildrenOnly);
    return animation && animation->state() == QAbstractAnimation::Running ? animation : nullptr;
}

} // namespace

// With an area of 1000 x 800 at (0, 0) and a frame of 4, 28, 4, 4, a client area of 400 x 300 at
// (900, 100) has an outer rectangle from x 896 to 1303. Its right edge moves to 999, so the client
// area ends up at (596, 100), its size unchanged.
QRect fittedWindowGeometry(const QRect& geometry, const QMargins& frame, const QSize& minimum, const QRect& available)
{
    if (available.isEmpty())
        return geometry;
    const int frameWidth = frame.left() + frame.right();
    const int frameHeight = frame.top() + frame.bottom();
    QSize size = geometry.size();
    // The minimum is applied last and so wins over the available width. An invalid QSize, whose
    // sides are -1, sets no minimum.
    size.setWidth(qMax(qMin(size.width(), available.width() - frameWidth), minimum.width()));
    size.setHeight(qMax(qMin(size.height(), available.height() - frameHeight), minimum.height()));
    QRect outer(geometry.topLeft() - QPoint(frame.left(), frame.top()), size.grownBy(frame));
    // Right and bottom come first, left and top last: when the window is larger than the area the
    // later moves win, and the title bar and left edge stay reachable.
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

QRect dialogGeometry(const QSize& size, const QMargins& frame, const QRect& ownerGeometry, const QMargins& ownerFrame,
                     DialogPlacement placement, const QRect& available)
{
    const QRect ownerOuter = ownerGeometry.marginsAdded(ownerFrame);
    QRect outer(QPoint(0, 0), size.grownBy(frame));
    outer.moveCenter(ownerOuter.center());
    // The top of the dialog's frame goes to the top of the owner's client area, just under the
    // owner's title bar; the horizontal centring from the line above is kept.
    if (placement == DialogPlacement::SheetAtTop)
        outer.moveTop(ownerGeometry.top());
    const QRect geometry(outer.topLeft() + QPoint(frame.left(), frame.top()), size);
    // The default QSize is invalid, so here the dialog may be shrunk to the area without regard to
    // a minimum size.
    return fittedWindowGeometry(geometry, frame, QSize(), available);
}

// The size is left as it is. A centred window that fits has no edge outside, so the two checks
// matter when it is too large: 1200 pixels centred on 1000 would start left of the area, and is
// moved to its left edge with the excess on the right.
QRect centredWindowGeometry(const QSize& size, const QMargins& frame, const QRect& available)
{
    QRect outer(QPoint(0, 0), size.grownBy(frame));
    outer.moveCenter(available.center());
    if (outer.left() < available.left())
        outer.moveLeft(available.left());
    if (outer.top() < available.top())
        outer.moveTop(available.top());
    return QRect(outer.topLeft() + QPoint(frame.left(), frame.top()), size);
}

namespace {

// Holds the pos() at which placeDialog last put a dialog, so that the next show can tell that
// position from one chosen elsewhere.
const char kPlacedAtProperty[] = "selvanoPlacedAt";

// The differences between the two rectangles. All four are 0 while the frame is not known, which
// callers test with isNull().
QMargins frameMargins(const QWidget* w)
{
    const QRect outer = w->frameGeometry();
    const QRect inner = w->geometry();
    return QMargins(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                    outer.bottom() - inner.bottom());
}

// The frame the window manager gives (or will give) a window: its own once it
// has one, else that of another visible window of the program, else a usual one.
QMargins estimatedFrame(const QWidget* w, const QWidget* other)
{
    QMargins frame = frameMargins(w);
    // Without a window manager (the offscreen and minimal platforms) no window gets a frame.
    static const bool noWindowManager = QGuiApplication::platformName() == QLatin1String("offscreen") ||
                                        QGuiApplication::platformName() == QLatin1String("minimal");
    // A zero frame is the true answer for a frameless window or without a window manager; only
    // otherwise does it mean "not known yet".
    if (!frame.isNull() || (w->windowFlags() & Qt::FramelessWindowHint) || noWindowManager)
        return frame;
    if (other && other != w && other->isVisible())
        frame = frameMargins(other);
    // Also reached when `other` was given but has no known frame itself. Frameless windows and
    // pop-ups are passed over, as their zero margins say nothing about a normal frame.
    if (frame.isNull()) {
        for (const QWidget* top : QApplication::topLevelWidgets()) {
            if (top != w && top->isVisible() && !(top->windowFlags() & Qt::FramelessWindowHint) &&
                top->windowType() != Qt::Popup && top->windowType() != Qt::ToolTip) {
                frame = frameMargins(top);
                if (!frame.isNull())
                    break;
            }
        }
    }
    return frame.isNull() ? QMargins(4, 28, 4, 4) : frame;
}

// Puts the window's client area at the point. Qt's move() places the frame
// only when it knows it; before the window manager told it, the client area
// is placed (a window not yet created is created for that first).
void placeClientAt(QWidget* w, const QPoint& clientTopLeft)
{
    if (!w->testAttribute(Qt::WA_WState_Created))
        w->createWinId();
    // Read after the window is created, and with the same margins move() will count: with a known
    // frame of 4 and 28, a client point of (100, 100) becomes move(96, 72); with none it stays
    // (100, 100).
    const QMargins known = frameMargins(w);
    w->move(clientTopLeft - QPoint(known.left(), known.top()));
}

bool isDialog(const QWidget* w)
{
    // One sign is enough: a plain QWidget made modal counts as a dialog although it is neither a
    // QDialog nor of a dialog window type.
    return qobject_cast<const QDialog*>(w) || w->windowType() == Qt::Dialog || w->windowType() == Qt::Sheet ||
           w->windowModality() != Qt::NonModal;
}

// The window a dialog belongs to: its parent's window (past pop-ups), else the main window.
QWidget* ownerOf(const QWidget* w, QWidget* mainWindow)
{
    for (QWidget* p = w->parentWidget(); p; p = p->parentWidget()) {
        QWidget* window = p->window();
        // A hidden parent window gives no owner at all; the main window is not tried in its place.
        if (window->windowType() != Qt::Popup && window->windowType() != Qt::ToolTip)
            return window->isVisible() ? window : nullptr;
        // Continues from the pop-up itself, so that the loop's step goes on to the pop-up's own
        // parent.
        p = window;
    }
    return mainWindow && mainWindow != w && mainWindow->isVisible() ? mainWindow : nullptr;
}

// Fits each window into its screen as it is shown (before it is mapped, so nothing jumps).
class WindowFitter : public QObject {
public:
    WindowFitter(QWidget* mainWindow, QObject* parent) : QObject(parent), m_main(mainWindow) {}

protected:
    // As a filter on the application this sees events of every kind of object, so the widget check
    // must come before the cast. Returning false lets the window still receive its event.
    bool eventFilter(QObject* object, QEvent* event) override
    {
        if (event->type() == QEvent::Show && object->isWidgetType())
            fit(static_cast<QWidget*>(object));
        return false;
    }

private:
    void fit(QWidget* w) const
    {
        // Child widgets get show events too, and their place belongs to their layout.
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
        // A dialog that placeDialog declines goes on below and is fitted into the screen like
        // other windows.
        if (isDialog(w) && placeDialog(w))
            return;
        const QScreen* screen = m_main && m_main->isVisible() && m_main != w ? m_main->screen() : w->screen();
        if (!screen)
            screen = QGuiApplication::primaryScreen();
        if (!screen)
            return;
        const QRect inner = w->geometry();
        // A window not yet shown has no frame yet: the window manager's is estimated.
        const QMargins frame = estimatedFrame(w, m_main);
        QRect fitted = fittedWindowGeometry(inner, frame, w->minimumSize(), screen->availableGeometry());
        if (fitted.size() != inner.size())
            w->resize(fitted.size());
        // move() sets WA_Moved, and placeClientAt uses move(). A window centred here therefore
        // counts as placed at its next show, and is then merely fitted where it stands.
        if (!w->testAttribute(Qt::WA_Moved)) {
            // A dialog nobody placed places itself (centred on the screen). A window nobody
            // placed opens centred on the screen, so that its place is known from the start
            // (a sheet over it goes where it is) and its title bar is on the screen.
            if (!isDialog(w))
                placeClientAt(w, centredWindowGeometry(fitted.size(), frame, screen->availableGeometry()).topLeft());
            return;
        }
        if (fitted.topLeft() != inner.topLeft())
            placeClientAt(w, fitted.topLeft());
    }

    // Places a dialog over its window; false when it has none to go over or was placed by the program.
    bool placeDialog(QWidget* w) const
    {
        QWidget* owner = ownerOf(w, m_main);
        if (!owner)
            return false;
        const bool sheet = w->windowModality() == Qt::WindowModal;
        const QVariant placedAt = w->property(kPlacedAtProperty);
        // WA_Moved alone cannot tell, since placing the dialog here sets it as well. It counts as
        // placed elsewhere when its position differs from the recorded one, which also holds for a
        // dialog the user has dragged.
        const bool placedByProgram =
            w->testAttribute(Qt::WA_Moved) && !(placedAt.isValid() && placedAt.toPoint() == w->pos());
        if (placedByProgram && !sheet)
            return false;
        // The size the dialog opens with: a message box works it out as it is shown.
        if (qobject_cast<QMessageBox*>(w)) {
            // Sent rather than posted, so that the size is settled before w->size() is read below.
            QEvent request(QEvent::LayoutRequest);
            QCoreApplication::sendEvent(w, &request);
        } else if (w->layout()) {
            w->layout()->activate();
        }
        const QScreen* screen = owner->screen() ? owner->screen() : QGuiApplication::primaryScreen();
        const QRect available = screen ? screen->availableGeometry() : QRect();
        const QMargins frame = estimatedFrame(w, owner);
        const QRect placed = dialogGeometry(w->size(), frame, owner->geometry(), estimatedFrame(owner, m_main),
                                            sheet ? DialogPlacement::SheetAtTop : DialogPlacement::Centred, available);
        if (placed.size() != w->size())
            w->resize(placed.size());
        placeClientAt(w, placed.topLeft());
        // Records pos(), the frame's position, and not the client point, because the next show
        // compares it with pos(). It must come after the move.
        w->setProperty(kPlacedAtProperty, w->pos());
        return true;
    }

    // Becomes null when the main window is destroyed; the filter belongs to the application and
    // can outlive it.
    QPointer<QWidget> m_main;
};

} // namespace

void centreOnScreen(QWidget* window)
{
    if (!window)
        return;
    const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QMargins frame = estimatedFrame(window, nullptr);
    const QRect placed = centredWindowGeometry(window->size(), frame, screen->availableGeometry());
    placeClientAt(window, placed.topLeft());
}

// The size and the position are each applied only when they change, so a window already inside is
// not touched and does not gain WA_Moved.
void keepOnScreen(QWidget* window)
{
    if (!window)
        return;
    const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect inner = window->geometry();
    const QRect fitted =
        fittedWindowGeometry(inner, estimatedFrame(window, nullptr), window->minimumSize(), screen->availableGeometry());
    if (fitted.size() != inner.size())
        window->resize(fitted.size());
    if (fitted.topLeft() != inner.topLeft())
        placeClientAt(window, fitted.topLeft());
}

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
    // Without a scheduler there is nothing to wait on, so fn runs at once even while a modal
    // window is open.
    if (!busy || !scheduler) {
        fn();
        return;
    }
    QPointer<QObject> guard(context);
    // The lambda is mutable so that fn can be moved on to the next round instead of copied. Each
    // round checks the guard first and then starts the whole test again.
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
        const QMargins frame = estimatedFrame(window, nullptr);
        const QRect placed = centredWindowGeometry(window->size(), frame, screen->availableGeometry());
        if (placed.topLeft() != window->geometry().topLeft())
            placeClientAt(window, placed.topLeft());
    };
    centre();
    window->show();
    // A window shown for the first time may only now know its frame (and its
    // layout its size): centred again with them.
    centre();
    window->raise();
    window->activateWindow();
}

// With an area 800 high from 0 and a frame of 28 above and 4 below, a window at top 500 growing to
// height 400 would end its frame at 903. That is 104 past 799, so the top becomes 396. The width
// is not held to the area.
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
    // Must be read before the animation is stopped: afterwards targetGeometry would give the
    // geometry half way, and a window moving up would settle at a chance height.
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
    // Looked up again because runningResize ignores a stopped animation. Reusing that object keeps
    // one such child per window.
    auto* animation = window->findChild<QPropertyAnimation*>(QLatin1String(kResizeAnimationName),
                                                             Qt::FindDirectChildrenOnly);
    if (!animation) {
        animation = new QPropertyAnimation(window, "geometry", window);
        animation->setObjectName(QLatin1String(kResizeAnimationName));
        animation->setEasingCurve(QEasingCurve::InOutQuad);
    }
    animation->setDuration(milliseconds);
    // Starts from where the window is now, not from `from`, so that an interrupted glide continues
    // without a jump.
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
    const QScreen* screen = over->screen();
    // `over` also lends its frame as the estimate for a window that has none yet, so both are
    // centred by their outer rectangles.
    const QRect placed = dialogGeometry(window->size(), estimatedFrame(window, over), over->geometry(),
                                        estimatedFrame(over, nullptr), DialogPlacement::Centred,
                                        screen ? screen->availableGeometry() : QRect());
    if (placed.size() != window->size())
        window->resize(placed.size());
    placeClientAt(window, placed.topLeft());
    window->show();
    window->raise();
    window->activateWindow();
}

} // namespace selvano
