#include "platform/popover.h"

#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

namespace selvano {

QRect popoverGeometry(const QRect& anchor, const QSize& size, const QRect& available, const QRect& keepClear)
{
    QRect r(QPoint(anchor.x() + (anchor.width() - size.width()) / 2, anchor.top() - size.height()), size);
    if (!keepClear.isEmpty() && r.intersects(keepClear))
        r.moveTop(anchor.bottom() + 1);
    if (available.isEmpty())
        return r;
    if (r.top() < available.top())
        r.moveTop(anchor.bottom() + 1);
    if (r.bottom() > available.bottom()) // no room below either: as high as the area allows
        r.moveTop(std::max(available.top(), available.bottom() - size.height() + 1));
    if (r.right() > available.right())
        r.moveRight(available.right());
    if (r.left() < available.left())
        r.moveLeft(available.left());
    return r;
}

QtPopover::QtPopover(QWidget* parent) : QFrame(parent, Qt::Popup), m_layout(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("popover"));
    setFrameShape(QFrame::StyledPanel);
    m_layout->setContentsMargins(8, 8, 8, 8);
    m_layout->setSizeConstraint(QLayout::SetFixedSize);
}

void QtPopover::show(QWidget* view, QWidget* anchor)
{
    if (!view)
        return;
    if (m_view && m_view != view) {
        m_layout->removeWidget(m_view);
        m_view->hide();
    }
    if (m_view != view) {
        m_view = view;
        m_layout->addWidget(view);
    }
    view->show();
    m_layout->activate();
    const QSize size = sizeHint().expandedTo(minimumSizeHint());
    QRect anchorRect;
    QRect titleBar;
    const QScreen* screen = nullptr;
    if (anchor) {
        anchorRect = QRect(anchor->mapToGlobal(QPoint(0, 0)), anchor->size());
        screen = anchor->screen();
        // The anchor's window keeps its title bar free; until the window manager told its
        // frame, a usual title bar's height is kept free above the window.
        const QWidget* window = anchor->window();
        const QRect inner = window->geometry();
        const int barHeight = std::max(inner.top() - window->frameGeometry().top(), 28);
        titleBar = QRect(inner.left(), inner.top() - barHeight, inner.width(), barHeight);
    }
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    setGeometry(popoverGeometry(anchorRect, size, screen ? screen->availableGeometry() : QRect(), titleBar));
    QFrame::show();
    raise();
    activateWindow();
    // A view that names its control for the keyboard (its focus proxy) starts there; the
    // others at their first child.
    if (view->focusProxy())
        view->setFocus(Qt::PopupFocusReason);
    else if (QWidget* first = view->nextInFocusChain(); first && view->isAncestorOf(first))
        first->setFocus(Qt::PopupFocusReason);
}

void QtPopover::close()
{
    if (isVisible())
        hide();
}

} // namespace selvano
