/*
 * Places and paints a bubble window whose arrow tip points at a given spot. Free functions do the
 * arithmetic: calloutBestSide picks a side, calloutGeometry turns it into the window's frame and
 * the view's place, and calloutBubblePath gives the outline to paint. ZoAttachedWindow feeds them
 * its view's size, its point and m_shape, and keeps the view's place in m_viewFrame, which
 * painting and the length limits read. An automatic side has to be resolved before placing. Shape
 * changes that affect the frame go through redisplay, where m_resizing stops the resulting resize
 * event from starting another round.
 */
#include "shell/kit/zoattachedwindow.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <QScreen>
#include <QWindow>
#include <QtMath>

#include <algorithm>
#include <cmath>

namespace selvano::kit {

namespace {

// The window's edge that faces the point, which carries the arrow.
enum class Edge { None, Top, Right, Bottom, Left };

// The arrow sits on the edge opposite to the direction in which the bubble lies: a bubble below
// the point has it on top. Automatic and unknown numbers give None, which isPlacedSide relies on
// to tell a usable side from one still to be chosen.
Edge arrowEdge(int side)
{
    switch (side) {
    case CalloutBelow:
    case CalloutBelowLeftwards:
    case CalloutBelowRightwards:
        return Edge::Top;
    case CalloutLeft:
    case CalloutLeftUpwards:
    case CalloutLeftDownwards:
        return Edge::Right;
    case CalloutAbove:
    case CalloutAboveLeftwards:
    case CalloutAboveRightwards:
        return Edge::Bottom;
    case CalloutRight:
    case CalloutRightUpwards:
    case CalloutRightDownwards:
        return Edge::Left;
    default:
        return Edge::None;
    }
}

bool isPlacedSide(int side)
{
    return arrowEdge(side) != Edge::None;
}

bool isFinite(QPointF point)
{
    return std::isfinite(point.x()) && std::isfinite(point.y());
}

// Two straight lines from the current point: to the tip, then to the far end of the base.
void appendArrow(QPainterPath& path, const CalloutShape& shape, Edge edge)
{
    // Without an arrow nothing is added, and the caller's next lineTo draws the edge straight
    // through the gap.
    if (!shape.hasArrow)
        return;
    // The base starts wherever the path stands, so callers first draw up to that spot. The outline
    // runs clockwise, which is why the bottom and left cases subtract along their edge. From (9,
    // 17) on the top edge with base 20 and height 16, the tip is (19, 1) and the base ends at (29,
    // 17).
    const QPointF c = path.currentPosition();
    const qreal b = shape.arrowBaseWidth;
    const qreal a = shape.arrowHeight;
    switch (edge) {
    case Edge::Top:
        path.lineTo(c.x() + b / 2, c.y() - a);
        path.lineTo(c.x() + b, c.y());
        break;
    case Edge::Right:
        path.lineTo(c.x() + a, c.y() + b / 2);
        path.lineTo(c.x(), c.y() + b);
        break;
    case Edge::Bottom:
        path.lineTo(c.x() - b / 2, c.y() + a);
        path.lineTo(c.x() - b, c.y());
        break;
    case Edge::Left:
        path.lineTo(c.x() - a, c.y() - b / 2);
        path.lineTo(c.x(), c.y() - b);
        break;
    case Edge::None:
        break;
    }
}

QRect wholePixels(const QRectF& rect)
{
    // The position is rounded but the size is rounded up, so a fractional width loses no pixel: x
    // 10.4 and width 100.2 become 10 and 101.
    return QRect(qRound(rect.x()), qRound(rect.y()), qCeil(rect.width()), qCeil(rect.height()));
}

} // namespace

// With the default shape this is 8 + 10 = 18, or 10 when the corner beside the arrow is square. It
// has to agree with calloutBubblePath, which starts an inset arrow's base where that corner ends;
// otherwise the tip would miss the point.
float calloutArrowInset(const CalloutShape& shape)
{
    return (shape.drawsRoundCornerBesideArrow ? shape.cornerRadius : 0.0f) + shape.arrowBaseWidth / 2;
}

int calloutBestSide(QPointF point, QSizeF viewSize, const CalloutShape& shape, float distance,
                    const QRectF& screen, const QRectF& reference)
{
    // The bubble without its arrow; the arrow's height and the distance are added in a, and just
    // in the direction away from the point. A 100 by 50 view with the default shape gives w 104, h
    // 54 and a 16, so below a point at y 100 it needs the screen to reach down to 170.
    const qreal w = viewSize.width() + 2 * shape.viewMargin;
    const qreal h = viewSize.height() + 2 * shape.viewMargin;
    const qreal a = shape.arrowHeight + distance;
    const qreal ai = calloutArrowInset(shape);
    const qreal x = point.x();
    const qreal y = point.y();

    // Stays in force when none of the four tests finds room. A bubble ending exactly on the
    // screen's edge counts as fitting below and left, but not right or above.
    int side = CalloutBelow;
    if (y + h + a <= screen.bottom())
        side = CalloutBelow;
    else if (x + w + a < screen.right())
        side = CalloutRight;
    else if (x - w - a >= screen.left())
        side = CalloutLeft;
    else if (y - h - a > screen.top())
        side = CalloutAbove;

    // Keep the bubble over the reference frame: extend it along the edge
    // instead of centring it where it would stick out.
    if (side == CalloutBelow || side == CalloutAbove) {
        // The left overhang is tested first. If it exists but the bubble extended to the right
        // would not fit the screen, the bubble stays centred and the right overhang is not looked
        // at. An extended bubble reaches w - ai to one side and ai to the other, 86 and 18 in the
        // example above.
        if (reference.left() > x - w / 2) {
            if (x + w - ai < screen.right())
                side = side == CalloutBelow ? CalloutBelowRightwards : CalloutAboveRightwards;
        } else if (x + w / 2 >= reference.right()) {
            if (x - w + ai >= screen.left())
                side = side == CalloutBelow ? CalloutBelowLeftwards : CalloutAboveLeftwards;
        }
    } else {
        // The same choice for the vertical edges, with the bottom overhang tested first.
        if (reference.bottom() < y + h / 2) {
            if (y - h + ai > screen.top())
                side = side == CalloutRight ? CalloutRightUpwards : CalloutLeftUpwards;
        } else if (y - h / 2 <= reference.top()) {
            if (y + h - ai <= screen.bottom())
                side = side == CalloutRight ? CalloutRightDownwards : CalloutLeftDownwards;
        }
    }
    return side;
}

CalloutGeometry calloutGeometry(QPointF point, QSizeF viewSize, const CalloutShape& shape, int side,
                                float distance)
{
    // The frame starts as the view plus its margin, with its origin at 0, 0; it is moved to global
    // coordinates at the end, while the view's rectangle stays relative to the window.
    const qreal m = shape.viewMargin;
    const qreal arrow = shape.arrowHeight;
    QRectF frame(0, 0, viewSize.width() + 2 * m, viewSize.height() + 2 * m);
    QRectF view(m, m, viewSize.width(), viewSize.height());

    // Room for the arrow on the edge facing the point.
    const Edge edge = arrowEdge(side);
    // An arrow on the left or top lies at the window's origin, so the view has to be shifted past
    // it; on the right or bottom the frame just grows. The room is added whether or not the shape
    // has an arrow.
    switch (edge) {
    case Edge::Right:
        frame.setWidth(frame.width() + arrow);
        break;
    case Edge::Left:
        frame.setWidth(frame.width() + arrow);
        view.translate(arrow, 0);
        break;
    case Edge::Bottom:
        frame.setHeight(frame.height() + arrow);
        break;
    case Edge::Top:
        frame.setHeight(frame.height() + arrow);
        view.translate(0, arrow);
        break;
    case Edge::None:
        break;
    }

    const qreal ai = calloutArrowInset(shape);
    const qreal w = frame.width();
    const qreal h = frame.height();
    qreal x = point.x();
    qreal y = point.y();
    // Moves the frame's origin so that the arrow tip falls on the point. With a 100 by 50 view,
    // the default shape and the point (200, 100), the frame is 104 by 70: CalloutBelow puts it at
    // (148, 100), and CalloutBelowRightwards at (182, 100), which leaves the tip 18 from the left
    // end. A side outside the twelve leaves the origin on the point.
    switch (side) {
    case CalloutLeft:            x -= w;         y -= h / 2;     break;
    case CalloutBelow:           x -= w / 2;                     break;
    case CalloutRight:                           y -= h / 2;     break;
    case CalloutAbove:           x -= w / 2;     y -= h;         break;
    case CalloutLeftUpwards:     x -= w;         y -= h - ai;    break;
    case CalloutLeftDownwards:   x -= w;         y -= ai;        break;
    case CalloutRightUpwards:                    y -= h - ai;    break;
    case CalloutRightDownwards:                  y -= ai;        break;
    case CalloutAboveLeftwards:  x -= w - ai;    y -= h;         break;
    case CalloutAboveRightwards: x -= ai;        y -= h;         break;
    case CalloutBelowLeftwards:  x -= w - ai;                    break;
    case CalloutBelowRightwards: x -= ai;                        break;
    default: break;
    }

    // Keep the distance: move away from the point.
    switch (edge) {
    case Edge::Right:  x -= distance; break;
    case Edge::Left:   x += distance; break;
    case Edge::Bottom: y -= distance; break;
    case Edge::Top:    y += distance; break;
    case Edge::None:   break;
    }
    frame.moveTo(x, y);
    return {frame, view};
}

QPainterPath calloutBubblePath(const QRectF& viewFrame, const CalloutShape& shape, int side)
{
    const qreal m = shape.viewMargin;
    // The box is the bubble without its arrow; the arrow is drawn outside it, into the room
    // calloutGeometry added.
    const QRectF box = viewFrame.adjusted(-m, -m, m, m);
    // Inside the box on whole pixels, so the border lies on pixel edges.
    const qreal minX = std::ceil(box.left() + 0.5);
    const qreal maxX = std::floor(box.right() - 0.5);
    const qreal minY = std::ceil(box.top() + 0.5);
    const qreal maxY = std::floor(box.bottom() - 0.5);
    const qreal midX = box.center().x();
    const qreal midY = box.center().y();
    const qreal r = shape.cornerRadius;
    const qreal b = shape.arrowBaseWidth;
    const qreal d = 2 * r;
    const Edge edge = arrowEdge(side);

    // A corner beside a corner-placed arrow stays square unless told otherwise.
    const auto rounded = [&](int arrowSide, int otherArrowSide) {
        // Each corner can have an arrow at either of the two edge ends that meet there, so two
        // sides are named for it. A square corner lets the arrow's base begin right at the box's
        // corner, matching the smaller inset.
        return r > 0 && (shape.drawsRoundCornerBesideArrow || (side != arrowSide && side != otherArrowSide));
    };
    const bool topLeft = rounded(CalloutRightDownwards, CalloutBelowRightwards);
    const bool topRight = rounded(CalloutLeftDownwards, CalloutBelowLeftwards);
    const bool bottomRight = rounded(CalloutLeftUpwards, CalloutAboveLeftwards);
    const bool bottomLeft = rounded(CalloutRightUpwards, CalloutAboveRightwards);

    QPainterPath path;
    // The path starts just after the top left corner, so the corner's arc, drawn last, ends where
    // the path began.
    path.moveTo(topLeft ? minX + r : minX, minY);

    // Top edge, left to right.
    const qreal topEnd = topRight ? maxX - r : maxX;
    // Where the arrow is drawn depends on the direction of travel: at once for an arrow by the
    // edge's first corner, after a line to half a base before the middle for a centred one, or one
    // base before the end for the far corner. The other three edges follow the same pattern.
    if (side == CalloutBelowRightwards) {
        appendArrow(path, shape, edge);
    } else if (side == CalloutBelow) {
        path.lineTo(midX - b / 2, minY);
        appendArrow(path, shape, edge);
    } else if (side == CalloutBelowLeftwards) {
        path.lineTo(topEnd - b, minY);
        appendArrow(path, shape, edge);
    }
    // After an arrow at the far end the path is already here and this adds no length.
    path.lineTo(topEnd, minY);
    // Qt counts arc angles counterclockwise, so the negative sweep keeps the outline clockwise:
    // from the top of the circle, 90 degrees, to its right, 0. A square corner needs no step, as
    // the edge already ran to the corner itself.
    if (topRight)
        path.arcTo(QRectF(maxX - d, minY, d, d), 90, -90);

    // Right edge, top to bottom.
    const qreal rightEnd = bottomRight ? maxY - r : maxY;
    if (side == CalloutLeftDownwards) {
        appendArrow(path, shape, edge);
    } else if (side == CalloutLeft) {
        path.lineTo(maxX, midY - b / 2);
        appendArrow(path, shape, edge);
    } else if (side == CalloutLeftUpwards) {
        path.lineTo(maxX, rightEnd - b);
        appendArrow(path, shape, edge);
    }
    path.lineTo(maxX, rightEnd);
    if (bottomRight)
        path.arcTo(QRectF(maxX - d, maxY - d, d, d), 0, -90);

    // Bottom edge, right to left.
    const qreal bottomEnd = bottomLeft ? minX + r : minX;
    // This edge is travelled from right to left, so the arrow near the right end comes first.
    if (side == CalloutAboveLeftwards) {
        appendArrow(path, shape, edge);
    } else if (side == CalloutAbove) {
        path.lineTo(midX + b / 2, maxY);
        appendArrow(path, shape, edge);
    } else if (side == CalloutAboveRightwards) {
        path.lineTo(bottomEnd + b, maxY);
        appendArrow(path, shape, edge);
    }
    path.lineTo(bottomEnd, maxY);
    if (bottomLeft)
        path.arcTo(QRectF(minX, maxY - d, d, d), 270, -90);

    // Left edge, bottom to top.
    const qreal leftEnd = topLeft ? minY + r : minY;
    // Travelled upwards, so the arrow near the bottom comes first.
    if (side == CalloutRightUpwards) {
        appendArrow(path, shape, edge);
    } else if (side == CalloutRight) {
        path.lineTo(minX, midY + b / 2);
        appendArrow(path, shape, edge);
    } else if (side == CalloutRightDownwards) {
        path.lineTo(minX, leftEnd + b);
        appendArrow(path, shape, edge);
    }
    path.lineTo(minX, leftEnd);
    if (topLeft)
        path.arcTo(QRectF(minX, minY, d, d), 180, -90);
    path.closeSubpath();
    return path;
}

// ---- the window ----

std::unique_ptr<ZoAttachedWindow> ZoAttachedWindow::create(QWidget* view, QPointF point, QWidget* window, int side,
                                                           float distance)
{
    // The side is not checked here: the constructor treats an unknown number like the automatic
    // one.
    if (!view || !isFinite(point) || !std::isfinite(distance))
        return nullptr;
    return std::unique_ptr<ZoAttachedWindow>(new ZoAttachedWindow(view, point, window, side, distance));
}

ZoAttachedWindow::ZoAttachedWindow(QWidget* view, QPointF point, QWidget* window, int side, float distance)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint)
    , m_background(QColor::fromRgbF(0.1f, 0.1f, 0.1f, 0.75f))
    , m_borderColor(Qt::white)
    , m_view(view)
    , m_window(window)
    , m_point(point)
    , m_side(side)
    , m_distance(distance)
{
    setAttribute(Qt::WA_TranslucentBackground);
    // A callout never keeps the program running by itself.
    setAttribute(Qt::WA_QuitOnClose, false);

    // WA_Resized tells whether the view was ever given a size; one that was keeps it.
    const QSize hint = view->sizeHint();
    if (!view->testAttribute(Qt::WA_Resized) && hint.isValid())
        view->resize(hint);
    // From here on the callout owns the view and deletes it with itself. Changing the parent also
    // hides a widget, hence the show() at the end.
    view->setParent(this);
    m_viewFrame = QRectF(QPointF(), QSizeF(view->size()));

    // Has to come after the view has its size, which the choice depends on, and before
    // placeWindow, which reserves no arrow room for an unresolved side.
    if (!isPlacedSide(m_side))
        m_side = bestSideForAutomaticPosition();
    placeWindow();
    updateBackground();
    view->show();
}

QPointF ZoAttachedWindow::globalPoint() const
{
    // Worked out anew on each call, so a later placement takes the parent window's present
    // position into account.
    return m_window ? m_window->mapToGlobal(m_point) : m_point;
}

int ZoAttachedWindow::bestSideForAutomaticPosition() const
{
    // The parent window's screen (QWidget::screen falls back to the primary
    // one for a window on no screen), else the primary screen.
    QScreen* screen = m_window ? m_window->screen() : nullptr;
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const QRectF area = screen ? QRectF(screen->availableGeometry()) : QRectF();
    // m_window may be a widget inside a window, so the frame of its top-level window is used.
    const QRectF reference = m_window ? QRectF(m_window->window()->frameGeometry()) : area;
    // If the view has been deleted meanwhile, its last known size stands in.
    const QSizeF size = m_view ? QSizeF(m_view->size()) : m_viewFrame.size();
    return calloutBestSide(globalPoint(), size, m_shape, m_distance, area, reference);
}

void ZoAttachedWindow::placeWindow()
{
    const QSizeF size = m_view ? QSizeF(m_view->size()) : m_viewFrame.size();
    const CalloutGeometry geometry = calloutGeometry(globalPoint(), size, m_shape, m_side, m_distance);
    // Our own frame change is no resize to answer with another redisplay.
    const bool wasResizing = m_resizing;
    m_resizing = true;
    setGeometry(wholePixels(geometry.frame));
    m_resizing = wasResizing;
    // Kept unrounded for the outline, while the view itself gets whole pixels.
    m_viewFrame = geometry.viewFrame;
    if (m_view)
        m_view->setGeometry(wholePixels(m_viewFrame));
}

void ZoAttachedWindow::updateBackground()
{
    update();
}

void ZoAttachedWindow::redisplay()
{
    // The resize event from placeWindow's own setGeometry ends here instead of recursing.
    if (m_resizing)
        return;
    m_resizing = true;
    // Remembering the state lets a caller that had switched updates off find them still off. In
    // between, no half-finished state is painted.
    const bool updates = updatesEnabled();
    setUpdatesEnabled(false);
    placeWindow();
    updateBackground();
    setUpdatesEnabled(updates);
    m_resizing = false;
}

void ZoAttachedWindow::setPoint(QPointF point, int side)
{
    if (!isFinite(point))
        return;
    m_point = point;
    // The automatic choice reads m_point through globalPoint, so the new point has to be stored
    // first.
    m_side = isPlacedSide(side) ? side : bestSideForAutomaticPosition();
    const bool updates = updatesEnabled();
    setUpdatesEnabled(false);
    placeWindow();
    updateBackground();
    setUpdatesEnabled(updates);
}

void ZoAttachedWindow::setBackgroundColor(const QBrush& brush)
{
    if (brush == m_background)
        return;
    m_background = brush;
    updateBackground();
}

void ZoAttachedWindow::setBackgroundImage(const QImage& image)
{
    if (image.isNull())
        return;
    // The image travels as a texture brush, so colours and images share one field and one painting
    // path.
    setBackgroundColor(QBrush(image));
}

void ZoAttachedWindow::setBorderColor(const QColor& color)
{
    if (color == m_borderColor)
        return;
    m_borderColor = color;
    updateBackground();
}

void ZoAttachedWindow::setBorderWidth(float width)
{
    if (!std::isfinite(width) || width == m_borderWidth)
        return;
    // With the default margin of 2, a width of 5 becomes 2 and -3 becomes 0. The frame does not
    // depend on the border, so a repaint is enough.
    m_borderWidth = std::max(0.0f, std::min(width, m_shape.viewMargin));
    updateBackground();
}

void ZoAttachedWindow::setViewMargin(float margin)
{
    if (!std::isfinite(margin) || margin == m_shape.viewMargin)
        return;
    m_shape.viewMargin = std::max(0.0f, margin);
    // The margin changes the limits of both the radius and the arrow base, so the current radius
    // is set again; that call passes on to setArrowBaseWidth, which ends in redisplay.
    setCornerRadius(m_shape.cornerRadius);
}

void ZoAttachedWindow::setCornerRadius(float radius)
{
    // An unchanged radius is not skipped, because setViewMargin passes the current one to have it
    // limited again.
    if (!std::isfinite(radius))
        return;
    const float shorter = float(std::min(m_viewFrame.width(), m_viewFrame.height()));
    // For a 100 by 50 view with margin 2 and base 20, the limit is (50 + 4 - 20) / 2 = 17. A view
    // only 10 high gives -3, which the outer max turns into 0.
    const float limit = (shorter + 2 * m_shape.viewMargin - m_shape.arrowBaseWidth) / 2;
    m_shape.cornerRadius = std::max(0.0f, std::min(radius, limit));
    setArrowBaseWidth(m_shape.arrowBaseWidth);
}

void ZoAttachedWindow::setArrowBaseWidth(float width)
{
    if (!std::isfinite(width))
        return;
    // An arrow may come to sit on any edge, so the shorter side sets the limit. With height 50,
    // margin 2 and radius 8 it is 54 - 16 = 38 when both corners are round, and 46 when the one
    // beside the arrow is square.
    const float shorter = float(std::min(m_viewFrame.width(), m_viewFrame.height()));
    float limit = shorter + 2 * m_shape.viewMargin - m_shape.cornerRadius;
    if (m_shape.drawsRoundCornerBesideArrow)
        limit -= m_shape.cornerRadius;
    m_shape.arrowBaseWidth = std::max(0.0f, std::min(width, limit));
    redisplay();
}

void ZoAttachedWindow::setArrowHeight(float height)
{
    if (!std::isfinite(height) || height == m_shape.arrowHeight)
        return;
    m_shape.arrowHeight = std::max(0.0f, height);
    redisplay();
}

void ZoAttachedWindow::setHasArrow(double flag)
{
    // NaN has to be refused first, since it compares unequal to 0 and would switch the arrow on.
    // -1.7 truncates to -1 and counts as on.
    if (std::isnan(flag))
        return;
    const bool on = std::trunc(flag) != 0;
    if (on == m_shape.hasArrow)
        return;
    m_shape.hasArrow = on;
    // A repaint is enough: the arrow's room stays in the frame either way, so the bubble does not
    // move.
    updateBackground();
}

void ZoAttachedWindow::setDrawsRoundCornerBesideArrow(double flag)
{
    if (std::isnan(flag))
        return;
    const bool on = std::trunc(flag) != 0;
    if (on == m_shape.drawsRoundCornerBesideArrow)
        return;
    m_shape.drawsRoundCornerBesideArrow = on;
    // The flag changes calloutArrowInset, so the window may have to move for the tip to stay on
    // the point.
    redisplay();
}

QPainterPath ZoAttachedWindow::backgroundPath() const
{
    return calloutBubblePath(m_viewFrame, m_shape, m_side);
}

void ZoAttachedWindow::paintBubble(QPainter& painter) const
{
    const QPainterPath path = backgroundPath();
    // Callers may pass their own painter; the clip and the hint set here are undone at the end.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setClipPath(path);
    painter.fillPath(path, m_background);
    if (m_borderWidth > 0) {
        // Twice as wide, clipped to the bubble: exactly the border width shows.
        QPen pen(m_borderColor, 2.0 * m_borderWidth);
        pen.setJoinStyle(Qt::RoundJoin);
        painter.strokePath(path, pen);
    }
    painter.restore();
}

void ZoAttachedWindow::performClose()
{
    if (m_window)
        m_window->window()->close();
    else
        close();
}

void ZoAttachedWindow::paintEvent(QPaintEvent*)
{
    // The translucent background leaves everything outside the outline see-through, so just the
    // bubble is drawn.
    QPainter painter(this);
    paintBubble(painter);
}

void ZoAttachedWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The frame is computed from the view's size, not the window's, so a resize from outside is
    // answered by going back to the computed frame.
    redisplay();
}

void ZoAttachedWindow::closeEvent(QCloseEvent* event)
{
    // The user's close (from the window system) closes the parent window;
    // the program's own close() closes the callout.
    if (event->spontaneous() && m_window) {
        // The callout refuses its own closing and passes the request on; a later close() from the
        // program is not spontaneous and takes the normal way below.
        event->ignore();
        m_window->window()->close();
        return;
    }
    QWidget::closeEvent(event);
}

void ZoAttachedWindow::showEvent(QShowEvent* event)
{
    // Kept above its parent window by the window system.
    if (m_window && windowHandle() && m_window->window()->windowHandle())
        windowHandle()->setTransientParent(m_window->window()->windowHandle());
    QWidget::showEvent(event);
}

} // namespace selvano::kit
