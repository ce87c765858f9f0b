/*
 * Fills lines one device pixel thick by calculating in the device's own pixels. The caller's
 * rectangle goes through the painter's world transform and the pixel ratio and grows to whole
 * pixels; position and inset then choose a strip of it. The painter works at device pixel scale
 * only for the fill and gets its state back afterwards.
 */
#include "shell/kit/kitlines.h"

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QTransform>

#include <cmath>

namespace selvano::kit {

qreal kvPaintedPixelRatio(const QPainter& painter)
{
    const QPaintEngine* engine = painter.paintEngine();
    const QPaintDevice* device = engine && engine->paintDevice() ? engine->paintDevice() : painter.device();
    const qreal ratio = device ? device->devicePixelRatioF() : 1.0;
    // The line drawing divides by this ratio, so a zero, negative or non-finite one becomes 1.
    return ratio > 0 && std::isfinite(ratio) ? ratio : 1.0;
}

void kvDrawPixelThickLine(QPainter& painter, const QColor& color, int position, int inset, const QRectF& rect,
                          bool flippedView, bool horizontal, bool flip)
{
    const qreal ratio = kvPaintedPixelRatio(painter);
    // The rectangle in device pixels, widened to whole pixels.
    const QRectF mapped = painter.worldTransform().mapRect(rect);
    // The 1e-9 absorbs rounding noise: a right edge at 15.0000000002 stays 15 instead of growing
    // to 16.
    const double left = std::floor(mapped.left() * ratio + 1e-9);
    const double top = std::floor(mapped.top() * ratio + 1e-9);
    const double right = std::ceil(mapped.right() * ratio - 1e-9);
    const double bottom = std::ceil(mapped.bottom() * ratio - 1e-9);
    const long long width = static_cast<long long>(right - left);
    const long long height = static_cast<long long>(bottom - top);
    if (width <= 0 || height <= 0)
        return;

    // In a rectangle 10 pixels high, position 2 with flip becomes 7, which is row top + 7 in a
    // flipped view and top + 2 in an unflipped one.
    long long p = position;
    if (flip)
        p = (horizontal ? height : width) - p - 1;

    QRectF line;
    if (horizontal) {
        const double row = flippedView ? top + double(p) : bottom - 1 - double(p);
        line = QRectF(left + inset, row, double(width) - 2.0 * inset, 1);
    } else {
        line = QRectF(left + double(p), top + inset, 1, double(height) - 2.0 * inset);
    }
    if (line.width() <= 0 || line.height() <= 0)
        return;

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    // This replaces the transform instead of adding to it, since `line` already includes the
    // painter's own.
    painter.setWorldTransform(QTransform::fromScale(1.0 / ratio, 1.0 / ratio));
    painter.fillRect(line, color);
    painter.restore();
}

} // namespace selvano::kit
