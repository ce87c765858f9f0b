#pragma once
// The callout of the widget kit: a borderless, semi-transparent bubble around
// one view, with an arrow whose tip points at a spot of a window or of the screen.
#include <QBrush>
#include <QColor>
#include <QPainterPath>
#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QSizeF>
#include <QWidget>

#include <memory>

class QImage;
class QPainter;

namespace selvano::kit {

// Where the bubble lies relative to the point, and so where its arrow sits.
// "Upwards" and "downwards" mean on screen; an arrow inset from an end of its
// edge lies `calloutArrowInset` from that end, measured to its tip.
enum CalloutSide : int {
    CalloutLeft = 0,                // arrow in the middle of the right edge
    CalloutBelow = 1,               // arrow in the middle of the top edge
    CalloutRight = 2,               // arrow in the middle of the left edge
    CalloutAbove = 3,               // arrow in the middle of the bottom edge
    CalloutLeftUpwards = 4,         // right edge, inset from the bottom
    CalloutLeftDownwards = 5,       // right edge, inset from the top
    CalloutRightUpwards = 6,        // left edge, inset from the bottom
    CalloutRightDownwards = 7,      // left edge, inset from the top
    CalloutAboveLeftwards = 8,      // bottom edge, inset from the right
    CalloutAboveRightwards = 9,     // bottom edge, inset from the left
    CalloutBelowLeftwards = 10,     // top edge, inset from the right
    CalloutBelowRightwards = 11,    // top edge, inset from the left
    CalloutAutomatic = 12,          // the side where the bubble fits best
};

// The settings that shape the bubble, in device-independent pixels.
struct CalloutShape {
    float viewMargin = 2;
    float arrowBaseWidth = 20;
    float arrowHeight = 16;
    float cornerRadius = 8;
    bool hasArrow = true;
    bool drawsRoundCornerBesideArrow = true;
};

// The window's frame (global coordinates) and the view's place inside it.
struct CalloutGeometry {
    QRectF frame;
    QRectF viewFrame;
};

// Distance from the named end of an edge to an inset arrow's tip.
float calloutArrowInset(const CalloutShape& shape);

// The side on which a bubble around a view of `viewSize` fits best next to
// `point` (global): the first of below, right, left and above with room on
// `screen` (below when none has), then the variant extending along the edge
// when the centred bubble would stick out over `reference` (the parent
// window's frame, or the screen area without one) and the variant fits.
int calloutBestSide(QPointF point, QSizeF viewSize, const CalloutShape& shape, float distance,
                    const QRectF& screen, const QRectF& reference);

// The window's frame and the view's place for a side (0 to 11), the bubble
// kept `distance` away from the point.
CalloutGeometry calloutGeometry(QPointF point, QSizeF viewSize, const CalloutShape& shape, int side,
                                float distance);

// The bubble's outline in window coordinates around the view at `viewFrame`:
// shrunk to whole pixels, clockwise from the top left, with the arrow when
// the shape has one.
QPainterPath calloutBubblePath(const QRectF& viewFrame, const CalloutShape& shape, int side);

// A callout window. It holds its view as its only child, can take the
// keyboard focus, is never the program's main window and lists nowhere.
class ZoAttachedWindow : public QWidget {
    Q_OBJECT
public:
    // A callout around `view` (which it takes as its child; a view never
    // given a size gets its size hint) pointing at `point`: in `window`'s
    // coordinates when there is a parent window, global otherwise. No window
    // for a null view or a point or distance that is not a finite number.
    static std::unique_ptr<ZoAttachedWindow> create(QWidget* view, QPointF point, QWidget* window = nullptr,
                                                    int side = CalloutAutomatic, float distance = 0);

    // Points the arrow at a new spot from a new side (automatic: the best
    // side again). A point that is not a finite number changes nothing.
    void setPoint(QPointF point, int side);

    QWidget* view() const { return m_view; }
    QWidget* parentWindow() const { return m_window; }
    QPointF point() const { return m_point; }
    int side() const { return m_side; }
    float distance() const { return m_distance; }
    QRectF viewFrame() const { return m_viewFrame; }
    const CalloutShape& shape() const { return m_shape; }

    // The bubble's fill: a colour, or an image as a repeating pattern.
    QBrush windowBackgroundColor() const { return m_background; }
    void setBackgroundColor(const QBrush& brush);
    // A null image changes nothing.
    void setBackgroundImage(const QImage& image);
    QColor borderColor() const { return m_borderColor; }
    void setBorderColor(const QColor& color);

    // Lengths: a negative value is taken as 0, one that is not a finite
    // number is refused.
    float borderWidth() const { return m_borderWidth; }
    void setBorderWidth(float width);    // at most the view margin
    float viewMargin() const { return m_shape.viewMargin; }
    void setViewMargin(float margin);
    float cornerRadius() const { return m_shape.cornerRadius; }
    void setCornerRadius(float radius);  // at most half of what the arrow leaves of the shorter side
    float arrowBaseWidth() const { return m_shape.arrowBaseWidth; }
    void setArrowBaseWidth(float width); // at most what the corners leave of the shorter side
    float arrowHeight() const { return m_shape.arrowHeight; }
    void setArrowHeight(float height);

    // The two flags as numbers, 1 or 0; a number given is truncated toward
    // zero (so 0.5 is off), one that is not a number is refused.
    double hasArrow() const { return m_shape.hasArrow ? 1.0 : 0.0; }
    void setHasArrow(double flag);
    double drawsRoundCornerBesideArrow() const { return m_shape.drawsRoundCornerBesideArrow ? 1.0 : 0.0; }
    void setDrawsRoundCornerBesideArrow(double flag);

    QPainterPath backgroundPath() const;
    // Paints the bubble over a device of the window's size.
    void paintBubble(QPainter& painter) const;

    // The user's close: goes to the parent window when there is one.
    void performClose();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    ZoAttachedWindow(QWidget* view, QPointF point, QWidget* window, int side, float distance);

    QPointF globalPoint() const;
    int bestSideForAutomaticPosition() const;
    void placeWindow();
    void updateBackground();
    void redisplay();

    QBrush m_background;
    QColor m_borderColor;
    float m_borderWidth = 2;
    CalloutShape m_shape;
    QPointer<QWidget> m_view;
    QPointer<QWidget> m_window;
    QPointF m_point;
    int m_side = CalloutAutomatic;
    float m_distance = 0;
    QRectF m_viewFrame;
    bool m_resizing = false;
};

} // namespace selvano::kit
