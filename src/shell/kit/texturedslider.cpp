/*
 * Draws the slider's images in code, lays them out, and turns mouse, wheel and end button input
 * into a value. Input ends in setValue, which clamps, stores and reports the value; the handlers
 * then decide whether to send the action as well. Painting and dragging share drawingRect and
 * knobRect, so the knob is grabbed where it is drawn. Whether room is set aside for end buttons is
 * held in m_widened, not in the indicator index, and drawingRect and the size hints depend on it.
 */
#include "shell/kit/texturedslider.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWheelEvent>

#include <algorithm>
#include <array>
#include <cmath>

namespace selvano::kit {

namespace {

// The images are drawn at twice the point size, for screens of either ratio.
constexpr qreal kImageRatio = 2;

QImage canvas(qreal width, qreal height)
{
    QImage image(QSize(qRound(width * kImageRatio), qRound(height * kImageRatio)),
                 QImage::Format_ARGB32_Premultiplied);
    // With the ratio set, painters on the image work in points: a 12 by 5 canvas has 24 by 10
    // pixels. The fill is needed because a new QImage starts with undefined contents.
    image.setDevicePixelRatio(kImageRatio);
    image.fill(Qt::transparent);
    return image;
}

QColor grey(qreal level, qreal alpha = 1) { return QColor::fromRgbF(float(level), float(level), float(level), float(alpha)); }

// The whole track, 12 by 5 points: a sunken groove, dark at the top, with a
// light line along its lower edge. The caps and the fill are cut from it.
QImage wholeTrack()
{
    QImage image = canvas(12, 5);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF groove(0.5, 0.25, 11, 4.25);
    QLinearGradient fill(groove.topLeft(), groove.bottomLeft());
    fill.setColorAt(0, grey(0.36));
    fill.setColorAt(1, grey(0.58));
    painter.setPen(QPen(grey(0.2, 0.55), 0.5));
    painter.setBrush(fill);
    painter.drawRoundedRect(groove, 2.1, 2.1);
    painter.setPen(QPen(grey(1, 0.65), 0.5));
    painter.setBrush(Qt::NoBrush);
    painter.drawLine(QPointF(2.2, 4.75), QPointF(9.8, 4.75));
    return image;
}

QImage cut(const QImage& whole, qreal x, qreal width)
{
    // The copy rectangle is in pixels, so points are doubled: x 5.5 and width 1 take pixel columns
    // 11 and 12.
    QImage part = whole.copy(QRect(qRound(x * kImageRatio), 0, qRound(width * kImageRatio), whole.height()));
    part.setDevicePixelRatio(kImageRatio);
    return part;
}

// The knob: a round cap of 15 points, light for normal, a shade darker pressed.
QImage knob(bool pressed)
{
    QImage image = canvas(15, 15);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF body(1, 0.75, 13, 13);
    QLinearGradient fill(body.topLeft(), body.bottomLeft());
    fill.setColorAt(0, pressed ? grey(0.86) : grey(1));
    fill.setColorAt(1, pressed ? grey(0.68) : grey(0.84));
    // A soft shadow under the cap, then the cap with its rim.
    painter.setPen(Qt::NoPen);
    painter.setBrush(grey(0, 0.18));
    // The shadow is the cap's circle moved 0.75 down, so it shows only below the lower rim and
    // ends at 14.5, within the 15 points of the canvas.
    painter.drawEllipse(body.translated(0, 0.75));
    painter.setPen(QPen(grey(0.36, 0.9), 0.75));
    painter.setBrush(fill);
    painter.drawEllipse(body);
    painter.setPen(Qt::NoPen);
    painter.setBrush(pressed ? grey(0.45, 0.55) : grey(0.55, 0.45));
    painter.drawEllipse(QRectF(5.5, 5.25, 4, 4));
    return image;
}

// The end buttons: 25 by 22 points, a mark centred on the track's middle.
// Style 2: a small and a large dot; style 3: one short bar and three rising bars.
QImage endButton(int style, bool maximum)
{
    QImage image = canvas(KvTexturedSlider::kEndButtonWidth, 22);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(grey(0.33));
    const QPointF centre(12.5, 11.5);
    if (style == 2) {
        const qreal radius = maximum ? 5 : 2.5;
        painter.drawEllipse(centre, radius, radius);
    } else if (maximum) {
        for (int bar = 0; bar < 3; ++bar) {
            // The bars are 4, 7 and 10 high and share a bottom edge at 16.5, the same as the
            // single bar of the minimum button. They span 8 to 17, which centres them on 12.5.
            const qreal height = 4 + 3 * bar;
            painter.drawRoundedRect(QRectF(8 + 3.5 * bar, centre.y() + 5 - height, 2, height), 0.6, 0.6);
        }
    } else {
        painter.drawRoundedRect(QRectF(11.5, centre.y() + 1, 2, 4), 0.6, 0.6);
    }
    return image;
}

// The order must match KvSliderImage, whose values index this array; the pressed knob therefore
// comes before the normal one.
std::array<QImage, 9> makeImages()
{
    const QImage track = wholeTrack();
    return {cut(track, 0, 3),     cut(track, 5.5, 1), cut(track, 9, 3),
            knob(true),           knob(false),        endButton(2, false),
            endButton(2, true),   endButton(3, false), endButton(3, true)};
}

// An end button: its image, darker while it is pushed in, faint when disabled.
class KvSliderEndButton : public QAbstractButton {
public:
    KvSliderEndButton(const QImage& image, QWidget* parent) : QAbstractButton(parent), m_image(image)
    {
        m_pushed = image.copy();
        m_pushed.setDevicePixelRatio(image.devicePixelRatio());
        QPainter darker(&m_pushed);
        // SourceAtop keeps the image's own transparency, so only the mark gets darker and no grey
        // box appears around it.
        darker.setCompositionMode(QPainter::CompositionMode_SourceAtop);
        darker.fillRect(QRectF(QPointF(), kvImageSize(image)), grey(0, 0.45));
        darker.end();
        // Clicking an end button leaves the keyboard focus where it is.
        setFocusPolicy(Qt::NoFocus);
        setGeometry(QRect(QPoint(), kvImageSize(image).toSize()));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        if (!isEnabled())
            painter.setOpacity(0.5);
        painter.drawImage(QRectF(QPointF(), kvImageSize(m_image)), isDown() ? m_pushed : m_image);
    }

private:
    QImage m_image;
    QImage m_pushed;
};

} // namespace

const QImage& kvTexturedSliderImage(KvSliderImage which)
{
    // Built on the first call and kept, so the returned reference stays valid for later painting.
    static const std::array<QImage, 9> images = makeImages();
    return images[std::size_t(which)];
}

QString kvTexturedSliderImageName(KvSliderImage which)
{
    // Same order as KvSliderImage, like the images; a new image needs an entry in both.
    static const char* const names[] = {
        "TexturedSliderTrackLeft",     "TexturedSliderTrackFill",     "TexturedSliderTrackRight",
        "TexturedSliderThumbP",        "TexturedSliderThumbN",        "TexturedSliderStyle2Minimum",
        "TexturedSliderStyle2Maximum", "TexturedSliderStyle3Minimum", "TexturedSliderStyle3Maximum",
    };
    return QString::fromLatin1(names[std::size_t(which)]);
}

QSizeF kvImageSize(const QImage& image)
{
    return image.deviceIndependentSize();
}

float kvRoundHalf(double value)
{
    return std::round(float(value));
}

// In a bar 22 high with a fill 5 high, trackHeight 0 leaves 17 spare, whose half of 8.5 rounds to
// 9, so the track covers 9 to 14. With another trackHeight it is 6 high and covers 8 to 14.
QRectF kvSliderTrackRect(const QRectF& bar, qreal fillHeight, int trackHeight)
{
    const qreal height = fillHeight + (trackHeight != 0 ? 1 : 0);
    return QRectF(bar.x() + 5, bar.y() + kvRoundHalf((bar.height() - height) / 2), bar.width() - 9, height);
}

// For a knob rectangle 22 high and an image of 15, half the spare height is 3.5 and rounds to 4,
// giving a bottom of 18. With trackHeight 0 it drops to 19, so the knob covers 4 to 19 and its
// middle, 11.5, meets that of the track.
QRectF kvSliderKnobImageRect(const QRectF& knob, const QSizeF& image, int trackHeight)
{
    const qreal x = knob.x() + kvRoundHalf((knob.width() - image.width()) / 2);
    qreal bottom = knob.y() + knob.height() - kvRoundHalf((knob.height() - image.height()) / 2);
    if (trackHeight == 0)
        bottom += 1;
    return QRectF(x, bottom - image.height(), image.width(), image.height());
}

std::optional<double> kvSliderWheelValue(double value, double minimum, double maximum, double length, double dx,
                                         double dy)
{
    const double range = maximum - minimum;
    // Written as !(x > 0) so that a NaN is refused along with zero and negative numbers.
    if (!(range > 0) || !(length > 0) || !std::isfinite(range) || !std::isfinite(dx) || !std::isfinite(dy))
        return std::nullopt;
    // The value is turned into a distance along the slider, moved, and turned back: 0.5 in a range
    // of 0 to 1 on a length of 100 is 50, and a dy of 1 makes it 51, or 0.51.
    const double position = (value - minimum) / range * length + dy - dx;
    const double stepped = double(float(minimum + position / length * range));
    // Clamping comes after the narrowing to float, which can itself step over a bound: 0.1 becomes
    // slightly more than 0.1 in single precision.
    return std::clamp(stepped, minimum, maximum);
}

KvTexturedSlider::KvTexturedSlider(QWidget* parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

// A non-finite value is ignored. valueChanged is sent only when the clamped value differs from the
// stored one, and after storing, so a slot that sets the same value again ends there and does not
// loop.
void KvTexturedSlider::setValue(double value)
{
    if (!std::isfinite(value))
        return;
    value = std::max(m_minimum, std::min(value, m_maximum));
    if (value == m_value)
        return;
    m_value = value;
    update();
    emit valueChanged(m_value);
}

void KvTexturedSlider::setMinimum(double minimum)
{
    setRange(minimum, m_maximum);
}

void KvTexturedSlider::setMaximum(double maximum)
{
    setRange(m_minimum, maximum);
}

// A maximum below the minimum is raised to it, so 5 and 2 give the range 5 to 5; a non-finite
// bound leaves the range as it was. Because of this, setting the bounds one by one depends on the
// order: from 0 to 1, setMaximum(-1) stores 0, and a following setMinimum(-5) gives -5 to 0.
void KvTexturedSlider::setRange(double minimum, double maximum)
{
    if (!std::isfinite(minimum) || !std::isfinite(maximum))
        return;
    m_minimum = minimum;
    m_maximum = std::max(minimum, maximum);
    // Clamps the current value to the new bounds, sending valueChanged if it moves. The update
    // below is still needed, as the knob's place changes with the range even when the value does
    // not.
    setValue(m_value);
    update();
}

void KvTexturedSlider::setTrackHeight(int trackHeight)
{
    m_trackHeight = trackHeight;
    update();
}

void KvTexturedSlider::setIndicatorIndex(int index)
{
    const int w = int(kEndButtonWidth);
    if (index == 2 || index == 3) {
        // The flag keeps a change between 2 and 3 from widening twice. A slider at x 100, 160
        // wide, goes to x 75 and 210 wide, so its track still starts at 100 in the parent.
        if (!m_widened) {
            setGeometry(x() - w, y(), width() + 2 * w, height());
            m_widened = true;
        }
        // The buttons are made after the widening, because the maximum button is placed from the
        // current width.
        removeEndButtons();
        makeEndButtons(index);
    } else if (index == 0) {
        if (m_widened) {
            setGeometry(x() + w, y(), width() - 2 * w, height());
            m_widened = false;
        }
        removeEndButtons();
    }
    m_indicatorIndex = index;
    // The size hints include the end button space, so a layout has to ask for them again.
    updateGeometry();
    update();
}

void KvTexturedSlider::removeEndButtons()
{
    // An end button may be the one being clicked: it goes once its click is over.
    for (QPointer<QAbstractButton>* slot : {&m_minButton, &m_maxButton}) {
        if (QAbstractButton* button = *slot) {
            button->hide();
            // Detached at once, the old button is no longer among the slider's children while it
            // waits for deletion.
            button->setParent(nullptr);
            button->deleteLater();
        }
        *slot = nullptr;
    }
}

// Expects the old buttons to be gone: the pointers are simply overwritten. Styles other than 2 get
// the images of style 3.
void KvTexturedSlider::makeEndButtons(int style)
{
    const bool second = style == 2;
    auto* minimum = new KvSliderEndButton(
        kvTexturedSliderImage(second ? KvSliderImage::Style2Minimum : KvSliderImage::Style3Minimum), this);
    auto* maximum = new KvSliderEndButton(
        kvTexturedSliderImage(second ? KvSliderImage::Style2Maximum : KvSliderImage::Style3Maximum), this);
    connect(minimum, &QAbstractButton::clicked, this, &KvTexturedSlider::setSliderToMinimum);
    connect(maximum, &QAbstractButton::clicked, this, &KvTexturedSlider::setSliderToMaximum);
    m_minButton = minimum;
    m_maxButton = maximum;
    minimum->move(0, 0);
    placeMaxButton();
    // Children added to a widget that is already visible stay hidden until they are shown.
    minimum->show();
    maximum->show();
}

void KvTexturedSlider::placeMaxButton()
{
    if (m_maxButton)
        m_maxButton->move(width() - int(kEndButtonWidth), 0);
}

void KvTexturedSlider::setSliderToMinimum()
{
    // valueChanged, if the value moves, comes before the action, so a slot on the action reads the
    // new value.
    setValue(m_minimum);
    emit action();
}

void KvTexturedSlider::setSliderToMaximum()
{
    setValue(m_maximum);
    emit action();
}

QRectF KvTexturedSlider::drawingRect() const
{
    const QRectF bounds(rect());
    if (!m_widened)
        return bounds;
    return bounds.adjusted(kEndButtonWidth, 0, -kEndButtonWidth, 0);
}

// The knob's left edge travels over the bar's width less the knob's: at 160 wide that is 145, and
// a fraction of 0.5 gives 72.5, rounded to 73. An empty range puts the knob at the left end. The
// rectangle has the bar's full height, so a press above or below the knob image still grabs it.
QRectF KvTexturedSlider::knobRect() const
{
    const QRectF bar = drawingRect();
    const qreal knobWidth = kvImageSize(kvTexturedSliderImage(KvSliderImage::ThumbNormal)).width();
    const double range = m_maximum - m_minimum;
    const double fraction = range > 0 ? (m_value - m_minimum) / range : 0;
    const qreal travel = std::max<qreal>(0, bar.width() - knobWidth);
    return QRectF(bar.x() + std::round(fraction * travel), bar.y(), knobWidth, bar.height());
}

void KvTexturedSlider::paint(QPainter& painter) const
{
    const QRectF bar = drawingRect();
    const QImage& left = kvTexturedSliderImage(KvSliderImage::TrackLeft);
    const QImage& fill = kvTexturedSliderImage(KvSliderImage::TrackFill);
    const QImage& right = kvTexturedSliderImage(KvSliderImage::TrackRight);
    const QRectF track = kvSliderTrackRect(bar, kvImageSize(fill).height(), m_trackHeight);

    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setOpacity(isEnabled() ? 1.0 : 0.5);
    // Each cap takes at most half the track, so on a very short track the caps meet without
    // overlapping and the fill shrinks to nothing.
    const qreal leftWidth = std::min(kvImageSize(left).width(), track.width() / 2);
    const qreal rightWidth = std::min(kvImageSize(right).width(), track.width() / 2);
    painter.drawImage(QRectF(track.x(), track.y(), leftWidth, track.height()), left);
    painter.drawImage(QRectF(track.x() + leftWidth, track.y(), track.width() - leftWidth - rightWidth, track.height()),
                      fill);
    painter.drawImage(QRectF(track.right() - rightWidth, track.y(), rightWidth, track.height()), right);
    // Only the track fades when the slider is disabled; the knob is drawn at full opacity.
    painter.setOpacity(1.0);
    const QImage& knob = kvTexturedSliderImage(m_pressed ? KvSliderImage::ThumbPressed : KvSliderImage::ThumbNormal);
    painter.drawImage(kvSliderKnobImageRect(knobRect(), kvImageSize(knob), m_trackHeight), knob);
    painter.restore();
}

QSize KvTexturedSlider::sizeHint() const
{
    return QSize(160 + (m_widened ? 2 * int(kEndButtonWidth) : 0), 22);
}

QSize KvTexturedSlider::minimumSizeHint() const
{
    return QSize(40 + (m_widened ? 2 * int(kEndButtonWidth) : 0), 22);
}

void KvTexturedSlider::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paint(painter);
}

// The reverse of knobRect, with the same travel, but without its rounding to whole points. A
// position beyond either end gives that end's value, and a bar with no room to travel gives the
// minimum.
void KvTexturedSlider::setValueFromKnobX(qreal knobX)
{
    const QRectF bar = drawingRect();
    const qreal travel = bar.width() - knobRect().width();
    const double fraction = travel > 0 ? std::clamp((knobX - bar.x()) / travel, 0.0, 1.0) : 0.0;
    setValue(m_minimum + fraction * (m_maximum - m_minimum));
}

void KvTexturedSlider::mousePressEvent(QMouseEvent* event)
{
    const QPointF at = event->position();
    // Presses outside the drawing rectangle, such as in the space kept for the end buttons, are
    // left to the parent.
    if (event->button() != Qt::LeftButton || !drawingRect().contains(at)) {
        event->ignore();
        return;
    }
    const QRectF knob = knobRect();
    const double before = m_value;
    m_pressed = true;
    if (knob.contains(at)) {
        // Remembering where the knob was grabbed keeps it from jumping under the pointer when the
        // drag starts.
        m_grabOffset = at.x() - knob.x();
    } else {
        // A press on the bare track centres the knob on the pointer and the drag goes on from
        // there. On a bar 160 wide, x 80 less 7.5 is 72.5 of 145, which is half the range.
        m_grabOffset = knob.width() / 2;
        setValueFromKnobX(at.x() - m_grabOffset);
    }
    update();
    // Compared with the value before the press, so grabbing the knob without moving it sends no
    // action.
    if (m_continuous && m_value != before)
        emit action();
}

void KvTexturedSlider::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_pressed)
        return;
    const double before = m_value;
    setValueFromKnobX(event->position().x() - m_grabOffset);
    if (m_continuous && m_value != before)
        emit action();
}

void KvTexturedSlider::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_pressed || event->button() != Qt::LeftButton)
        return;
    m_pressed = false;
    update();
    // A slider that is not continuous sends its one action here, even if the value did not change;
    // a continuous one has already sent its actions during the drag.
    if (!m_continuous)
        emit action();
}

void KvTexturedSlider::wheelEvent(QWheelEvent* event)
{
    // Points of movement: the touchpad's pixels, else one point per notch of the wheel.
    const QPointF delta = !event->pixelDelta().isNull() ? QPointF(event->pixelDelta())
                                                         : QPointF(event->angleDelta()) / 120.0;
    // The length is the whole widget's width, end button space included. One notch on a slider 160
    // wide moves a range of 0 to 1 by 1/160; widened to 210, by 1/210.
    const std::optional<double> value =
        kvSliderWheelValue(m_value, m_minimum, m_maximum, width(), delta.x(), delta.y());
    if (!value) {
        // With an empty range the turn is passed on, so a scrolling parent can use it.
        event->ignore();
        return;
    }
    setValue(*value);
    // Sent for each turn that is handled, whether or not the slider is continuous, and also when
    // the value already rests at a bound.
    emit action();
    event->accept();
}

void KvTexturedSlider::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Only the maximum button depends on the width; the minimum button stays at 0.
    placeMaxButton();
}

void KvTexturedSlider::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // The track's opacity follows the enabled state, so a change of it calls for a repaint.
    if (event->type() == QEvent::EnabledChange)
        update();
}

} // namespace selvano::kit
