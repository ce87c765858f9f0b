/*
 * Pins a view to the top of a main window by recording its placement once and recomputing its
 * geometry from that record when the window or its central widget changes. addViewToTitleBar hangs
 * a TitleBarAccessory on the view as a child object, and the accessory filters events of the
 * window, the central widget, the view and the view's direct children. Window and central-widget
 * events lead to apply, which sets geometry and mask, while events of the view or its children
 * refresh only the mask.
 */
#include "platform/titlebar.h"

#include <QChildEvent>
#include <QEvent>
#include <QMainWindow>
#include <QPointer>
#include <QRegion>
#include <QWidget>

#include <cmath>

namespace selvano {

// The comparison is strict: in a window 800 wide, x = 400 stays anchored left and 400.5 is
// anchored right.
TitleBarPlacement titleBarPlacement(double x, int viewWidth, int windowWidth, int titleBarHeight)
{
    TitleBarPlacement p;
    p.anchoredRight = x > windowWidth / 2.0;
    p.rect = QRect(int(std::lround(x)), 0, viewWidth, titleBarHeight);
    return p;
}

// Works from the original placement, so repeated resizes add up no error: left 700 placed at width
// 800 gives 900 at width 1000, and 700 again at 800.
QRect reanchoredTitleBarRect(const TitleBarPlacement& placed, int placedWindowWidth, int windowWidth,
                             int titleBarHeight)
{
    QRect r = placed.rect;
    if (placed.anchoredRight)
        r.moveLeft(r.left() + (windowWidth - placedWindowWidth));
    r.moveTop(0);
    r.setHeight(titleBarHeight);
    return r;
}

int heightOfTitleBar(const QMainWindow* window)
{
    if (!window)
        return 0;
    const QWidget* central = window->centralWidget();
    return central ? qMax(0, window->height() - central->height()) : 0;
}

namespace {

// Keeps one placed view in its place and its pointer mask on its controls.
class TitleBarAccessory final : public QObject {
public:
    // The view is the QObject parent, so the accessory goes when the view does. Width and
    // placement must be stored before apply reads them.
    TitleBarAccessory(QMainWindow* window, QWidget* view, double x)
        : QObject(view), m_window(window), m_view(view)
    {
        m_placedWidth = window->width();
        m_placement = titleBarPlacement(x, view->width(), m_placedWidth, heightOfTitleBar(window));
        window->installEventFilter(this);
        if (QWidget* central = window->centralWidget())
            central->installEventFilter(this);
        view->installEventFilter(this);
        for (QWidget* child : view->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            child->installEventFilter(this);
        apply();
    }

    void apply()
    {
        if (!m_window || !m_view)
            return;
        const QRect r = reanchoredTitleBarRect(m_placement, m_placedWidth, m_window->width(), heightOfTitleBar(m_window));
        // Setting geometry sends move and resize events back through this filter, so an unchanged
        // rectangle is left alone.
        if (m_view->geometry() != r)
            m_view->setGeometry(r);
        m_view->raise();
        updateMask();
    }

    void updateMask()
    {
        QRegion controls;
        // isHidden is true only for a child hidden itself, so controls count even while the view
        // is not yet on screen.
        for (QWidget* child : m_view->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (!child->isHidden())
                controls += child->geometry();
        // An empty region would clear the mask and let the whole view take the pointer:
        // a view without controls gets one pixel outside itself.
        if (controls.isEmpty())
            controls = QRegion(-1, -1, 1, 1);
        if (m_view->mask() != controls)
            m_view->setMask(controls);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::Resize:
        case QEvent::Move:
        case QEvent::LayoutRequest:
            if (watched == m_view || (m_view && watched->parent() == m_view))
                updateMask();
            else
                apply();
            break;
        case QEvent::Show:
        case QEvent::Hide:
            if (m_view && watched->parent() == m_view)
                updateMask();
            break;
        case QEvent::ChildAdded:
            if (watched == m_view)
                if (auto* w = qobject_cast<QWidget*>(static_cast<QChildEvent*>(event)->child()))
                    w->installEventFilter(this);
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QPointer<QMainWindow> m_window;
    QPointer<QWidget> m_view;
    TitleBarPlacement m_placement;
    int m_placedWidth = 0;
};

} // namespace

void addViewToTitleBar(QMainWindow* window, QWidget* view, double x)
{
    if (!window || !view)
        return;
    if (view->parentWidget() != window)
        view->setParent(window);
    // A view placed again leaves its old place.
    const QObjectList children = view->children();
    // Walks a copy of the child list because each delete changes the view's own list. The
    // accessory has no Q_OBJECT macro, hence dynamic_cast.
    for (QObject* child : children)
        if (auto* old = dynamic_cast<TitleBarAccessory*>(child))
            delete old;
    new TitleBarAccessory(window, view, x);
    // Reparenting hides a widget, so it has to be shown again here.
    view->show();
}

bool isYosemiteAndAbove(double frameworkVersion)
{
    // Only the whole part counts: 1265.9 gives false, 1266.0 gives true.
    return std::floor(frameworkVersion) > 1265.0;
}

double frameworkVersionNumber()
{
    // Our layer stands for a current desktop.
    return 1404.0;
}

bool isYosemiteAndAbove()
{
    return isYosemiteAndAbove(frameworkVersionNumber());
}

} // namespace selvano
