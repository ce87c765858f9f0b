/*
 * Reserves a strip along a window's bottom edge and paints it as a gradient bar with a darker line
 * on top. The strip is a contents margin set in the constructor, so painting only needs the
 * current height to find it. A resize computes the new client rectangle first, moves the window
 * sideways if a sheet must stay centred, and then changes the size.
 */
#include "shell/kit/bottombarwindows.h"

#include "platform/windowing.h"
#include "shell/kit/kitlines.h"

#include <QLinearGradient>
#include <QPainter>

#include <cmath>

namespace selvano::kit {

std::optional<QRect> kvResizedGeometry(const QRect& geometry, const QSize& size, bool isSheet)
{
    if (size.width() <= 0 || size.height() <= 0)
        return std::nullopt;
    float x = float(geometry.x());
    // A sheet 400 wide at x 100 that shrinks to 300 moves to 150; one that grows moves left.
    if (isSheet)
        x += (float(geometry.width()) - float(size.width())) / 2.0f;
    // Qt counts y downwards: the top edge stays where it is.
    return QRect(int(std::lround(x)), geometry.y(), size.width(), size.height());
}

KvBottomBarWindow::KvBottomBarWindow(int barHeight, QWidget* parent, bool textured)
    : QWidget(parent), m_barHeight(barHeight), m_textured(textured)
{
    QMargins margins = contentsMargins();
    margins.setBottom(barHeight);
    setContentsMargins(margins);
}

bool KvBottomBarWindow::isSheet() const
{
    return parentWidget() != nullptr && windowModality() == Qt::WindowModal;
}

void KvBottomBarWindow::kvResizeToSize(const QSize& size, bool animate)
{
    const QRect from = targetGeometry(this);
    const std::optional<QRect> to = kvResizedGeometry(from, size, isSheet());
    if (!to)
        return;
    // move() takes the frame's position but the rectangles are client ones, so the frame's left
    // offset is added: pos x 100, client x 108 and target 150 give 142.
    if (to->x() != from.x())
        move(to->x() + (pos().x() - geometry().x()), pos().y());
    resizeKeepingTopEdge(this, size, animate ? kWindowResizeMilliseconds : 0);
}

void KvBottomBarWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRectF bar(0, height() - m_barHeight, width(), m_barHeight);
    QLinearGradient gradient(bar.topLeft(), bar.bottomLeft());
    gradient.setColorAt(0, QColor::fromRgbF(0.91f, 0.91f, 0.91f));
    gradient.setColorAt(1, QColor::fromRgbF(0.82f, 0.82f, 0.82f));
    painter.fillRect(bar, gradient);
    kvDrawPixelThickLine(painter, QColor::fromRgbF(0.64f, 0.64f, 0.64f), 0, 0, bar, true, true, false);
}

} // namespace selvano::kit
