#pragma once
// The widget kit's slider: a horizontal track of three images, a knob of two,
// optional buttons at both ends that jump to the minimum or the maximum, and
// a value that follows the scroll wheel.
#include <QAbstractButton>
#include <QImage>
#include <QPointer>
#include <QRectF>
#include <QString>
#include <QWidget>

#include <optional>

namespace selvano::kit {

// The slider's images, drawn by the program once and kept for all sliders.
enum class KvSliderImage {
    TrackLeft,    // left end of the track
    TrackFill,    // middle of the track, stretched; its height is the track's
    TrackRight,   // right end of the track
    ThumbPressed, // the knob while it is dragged
    ThumbNormal,  // the knob otherwise
    Style2Minimum,
    Style2Maximum,
    Style3Minimum,
    Style3Maximum,
};
const QImage& kvTexturedSliderImage(KvSliderImage which);
// The image's name ("TexturedSliderTrackLeft", ..., "TexturedSliderStyle3Maximum").
QString kvTexturedSliderImageName(KvSliderImage which);
// The image's size in points (device-independent pixels).
QSizeF kvImageSize(const QImage& image);

// Rounds to the nearest whole number in single precision, halves away from zero.
float kvRoundHalf(double value);

// Where the track lies in the bar rectangle: 5 in from the left, 9 narrower,
// the fill image's height (one more when trackHeight is not 0), centred
// across with the spare height's half rounded.
QRectF kvSliderTrackRect(const QRectF& bar, qreal fillHeight, int trackHeight);
// Where the knob image lies in the knob rectangle: centred along; its bottom
// edge at the rectangle's bottom less the rounded half of the spare height,
// one lower when trackHeight is 0.
QRectF kvSliderKnobImageRect(const QRectF& knob, const QSizeF& image, int trackHeight);
// The value after a wheel turn of dx, dy points on a slider `length` long:
// one point moves the value by range / length, a positive dy raises it, a
// positive dx lowers it. None when the range or the length is 0 (or not a
// number); the value stays within minimum and maximum, in single precision.
std::optional<double> kvSliderWheelValue(double value, double minimum, double maximum, double length, double dx,
                                         double dy);

class KvTexturedSlider : public QWidget {
    Q_OBJECT
public:
    // The width set aside for each end button.
    static constexpr float kEndButtonWidth = 25;
    enum class ControlSize { Regular = 0, Small = 1, Mini = 2 };

    explicit KvTexturedSlider(QWidget* parent = nullptr);

    double value() const { return m_value; }
    double minimum() const { return m_minimum; }
    double maximum() const { return m_maximum; }
    // The value is kept within the minimum and the maximum.
    void setValue(double value);
    void setMinimum(double minimum);
    void setMaximum(double maximum);
    void setRange(double minimum, double maximum);
    // A continuous slider sends its action while the knob moves, any other when it is let go.
    bool isContinuous() const { return m_continuous; }
    void setContinuous(bool continuous) { m_continuous = continuous; }

    int trackHeight() const { return m_trackHeight; }
    void setTrackHeight(int trackHeight);
    bool isPressed() const { return m_pressed; }

    // 0: no end buttons; 2 and 3: end buttons in one of two looks. Going from
    // 0 to 2 or 3 widens the slider by 25 on each side so the track stays in
    // place; going back to 0 narrows it again and takes the buttons away. A
    // new index 2 or 3 replaces the buttons; other values are only stored.
    int indicatorIndex() const { return m_indicatorIndex; }
    void setIndicatorIndex(int index);
    QAbstractButton* minButton() const { return m_minButton; }
    QAbstractButton* maxButton() const { return m_maxButton; }

    // Set the value to the minimum (maximum) and send the action, also when it was there.
    void setSliderToMinimum();
    void setSliderToMaximum();

    // Always none and always the regular size: setting either changes nothing.
    int numberOfTickMarks() const { return 0; }
    void setNumberOfTickMarks(int) {}
    ControlSize controlSize() const { return ControlSize::Regular; }
    void setControlSize(ControlSize) {}

    // The rectangle the track and knob are drawn in: the bounds, with end
    // buttons narrowed by 25 on each side.
    QRectF drawingRect() const;
    QRectF knobRect() const;
    // Draws the track and the knob (not the end buttons).
    void paint(QPainter& painter) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    // The slider's action: the user moved it, turned the wheel or clicked an end button.
    void action();
    void valueChanged(double value);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void removeEndButtons();
    void makeEndButtons(int style);
    void placeMaxButton();
    void setValueFromKnobX(qreal knobX);

    double m_value = 0;
    double m_minimum = 0;
    double m_maximum = 1;
    bool m_continuous = true;
    int m_trackHeight = 0;
    bool m_pressed = false;
    qreal m_grabOffset = 0;
    int m_indicatorIndex = 0;
    bool m_widened = false;
    QPointer<QAbstractButton> m_minButton;
    QPointer<QAbstractButton> m_maxButton;
};

} // namespace selvano::kit
