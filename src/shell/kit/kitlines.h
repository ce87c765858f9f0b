#pragma once
// One-device-pixel lines for the widget kit's bars, boxes and separators.
#include <QColor>
#include <QRectF>

class QPainter;

namespace selvano::kit {

// Draws a line exactly one device pixel thick inside `rect` (in the painter's
// coordinates): the rectangle is widened to whole device pixels, the line lies
// on one row (horizontal) or column (vertical) of them, `position` device
// pixels in from the rectangle's first row or column, and `inset` device
// pixels shorter at both ends. A flipped view counts rows from the top (Qt's
// own way), an unflipped one from the bottom. `flip` counts the position from
// the far edge instead. The pixel ratio is the one of the device being painted.
void kvDrawPixelThickLine(QPainter& painter, const QColor& color, int position, int inset, const QRectF& rect,
                          bool flippedView, bool horizontal, bool flip);

// The device pixel ratio of what the painter paints on (the redirected target
// when a widget renders into an image).
qreal kvPaintedPixelRatio(const QPainter& painter);

} // namespace selvano::kit
