/*
 * Checks the textured slider from its images and placement arithmetic up to painting, end buttons,
 * wheel and mouse. The drawing tests call the slider's own paint through paintCell and compare
 * alpha values or bounds, so they need neither a shown window nor reference pictures. The input
 * tests send events straight to the widget and watch both the value and the number of action
 * signals, since the two can change independently. Free functions such as kvSliderWheelValue are
 * tested beside the widget because they give the numbers the widget is expected to show.
 */
#include "shell/kit/texturedslider.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

#include <cmath>

using namespace selvano::kit;

namespace {

// Only what the slider itself paints lands in the image. The end buttons are child widgets and
// stay out of it, which lets a later test demand empty columns where they stand.
QImage paintCell(const KvTexturedSlider& slider, qreal ratio = 1)
{
    QImage image(slider.size() * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    slider.paint(painter);
    return image;
}

// Rows (or columns) holding any painted pixel within the given columns.
QRect litBounds(const QImage& image, int fromX, int toX)
{
    // The rectangle starts out null, and uniting a null rectangle with a pixel gives that pixel,
    // so an image without paint yields a null result.
    QRect bounds;
    for (int y = 0; y < image.height(); ++y)
        for (int x = fromX; x < toX; ++x)
            if (qAlpha(image.pixel(x, y)) != 0)
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

// Covers all rows and the columns from fromX up to but not including toX; 0 means nothing was
// painted there.
int maxAlpha(const QImage& image, int fromX, int toX)
{
    int alpha = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = fromX; x < toX; ++x)
            alpha = std::max(alpha, qAlpha(image.pixel(x, y)));
    return alpha;
}

void sendWheel(KvTexturedSlider& slider, QPoint pixelDelta, QPoint angleDelta)
{
    // The two deltas are passed separately so that a test can imitate a touchpad, which reports
    // pixels, or a plain wheel, which reports angles only.
    QWheelEvent event(QPointF(10, 10), slider.mapToGlobal(QPointF(10, 10)), pixelDelta, angleDelta, Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(&slider, &event);
}

} // namespace

TEST(TexturedSliderImages, FiveTrackAndKnobImagesAndFourEndButtonImages)
{
    const KvSliderImage all[] = {KvSliderImage::TrackLeft,     KvSliderImage::TrackFill,     KvSliderImage::TrackRight,
                                 KvSliderImage::ThumbPressed,  KvSliderImage::ThumbNormal,   KvSliderImage::Style2Minimum,
                                 KvSliderImage::Style2Maximum, KvSliderImage::Style3Minimum, KvSliderImage::Style3Maximum};
    QSet<QString> names;
    for (KvSliderImage which : all) {
        const QImage& image = kvTexturedSliderImage(which);
        SCOPED_TRACE(kvTexturedSliderImageName(which).toStdString());
        EXPECT_FALSE(image.isNull());
        // A picture that loads but is blank would pass the null check, so some pixel has to be
        // clearly visible.
        EXPECT_GT(maxAlpha(image, 0, image.width()), 100);
        names.insert(kvTexturedSliderImageName(which));
    }
    // The set drops duplicates, so nine entries mean that no two images share a name.
    EXPECT_EQ(names.size(), 9);
    EXPECT_EQ(kvTexturedSliderImageName(KvSliderImage::ThumbNormal), QStringLiteral("TexturedSliderThumbN"));
    EXPECT_NE(kvTexturedSliderImage(KvSliderImage::ThumbPressed), kvTexturedSliderImage(KvSliderImage::ThumbNormal));
    // End buttons fit the width set aside for them.
    EXPECT_EQ(kvImageSize(kvTexturedSliderImage(KvSliderImage::Style3Maximum)).width(), 25.0);
}

TEST(TexturedSliderGeometry, TrackAndKnobPlacement)
{
    // Halves round away from zero, in single precision.
    EXPECT_EQ(kvRoundHalf(8.5), 9.0f);
    EXPECT_EQ(kvRoundHalf(-8.5), -9.0f);
    EXPECT_EQ(kvRoundHalf(7.49), 7.0f);

    // The track starts 5 in from the bar and is 9 narrower. A taller track grows upwards: the
    // bottom is 4 + 9 + 5 = 18 in the first case and 4 + 8 + 6 = 18 in the others.
    const QRectF bar(10, 4, 200, 22);
    EXPECT_EQ(kvSliderTrackRect(bar, 5, 0), QRectF(15, 4 + 9, 191, 5)); // (22 - 5) / 2 = 8.5 -> 9
    EXPECT_EQ(kvSliderTrackRect(bar, 5, 1), QRectF(15, 4 + 8, 191, 6)); // one taller
    EXPECT_EQ(kvSliderTrackRect(bar, 5, 7), QRectF(15, 4 + 8, 191, 6)); // any value but 0

    const QRectF knob(50, 4, 15, 22);
    // Bottom edge at 26 - round(3.5) = 22, one lower with trackHeight 0.
    EXPECT_EQ(kvSliderKnobImageRect(knob, QSizeF(15, 15), 0), QRectF(50, 23 - 15, 15, 15));
    EXPECT_EQ(kvSliderKnobImageRect(knob, QSizeF(15, 15), 1), QRectF(50, 22 - 15, 15, 15));
    EXPECT_EQ(kvSliderKnobImageRect(QRectF(50, 4, 20, 22), QSizeF(15, 15), 1).x(), 53.0); // 2.5 -> 3
}

TEST(TexturedSlider, DisabledDrawsTheTrackAtHalfAlphaTheKnobUnchangedAndDisablesTheEndButtons)
{
    KvTexturedSlider slider;
    slider.resize(200, 22);
    slider.setRange(0, 100);
    slider.setValue(0); // the knob at the left, the track's right part free
    // Both pictures are taken at the same value and size, so that the enabled state is the only
    // difference between them.
    const QImage enabled = paintCell(slider);
    slider.setEnabled(false);
    const QImage disabled = paintCell(slider);

    // The track beyond the knob: every pixel at half the alpha.
    int compared = 0;
    for (int y = 0; y < 22; ++y)
        for (int x = 60; x < 190; ++x) {
            const int a = qAlpha(enabled.pixel(x, y));
            if (a == 0)
                continue;
            ++compared;
            // Alpha is stored in whole steps, so half of an odd value cannot be met exactly; the
            // tolerance takes up the rounding.
            EXPECT_NEAR(qAlpha(disabled.pixel(x, y)), a / 2.0, 1.5) << x << "," << y;
        }
    // Keeps the loop from passing on an image in which no track was found at all.
    EXPECT_GT(compared, 100);
    // The knob is the same (above and below the track, which it overlaps).
    EXPECT_EQ(enabled.copy(0, 0, 16, 9), disabled.copy(0, 0, 16, 9));
    // Rows 9 to 13 are left out of both copies, because there the faded track can show around the
    // knob.
    EXPECT_EQ(enabled.copy(0, 14, 16, 8), disabled.copy(0, 14, 16, 8));
    EXPECT_GT(maxAlpha(enabled.copy(0, 0, 16, 9), 0, 16), 200);

    slider.setEnabled(true);
    slider.setIndicatorIndex(2);
    // The buttons exist only after an indicator index such as 2 has been set; the assertion stops
    // the test before a null pointer is used.
    ASSERT_TRUE(slider.minButton() && slider.maxButton());
    EXPECT_TRUE(slider.minButton()->isEnabled());
    slider.setEnabled(false);
    EXPECT_FALSE(slider.minButton()->isEnabled());
    EXPECT_FALSE(slider.maxButton()->isEnabled());
    slider.setEnabled(true);
    EXPECT_TRUE(slider.maxButton()->isEnabled());
}

TEST(TexturedSlider, TallerTrackIsOnePixelTallerAndLiftsTheKnobOnePixel)
{
    KvTexturedSlider slider;
    slider.resize(200, 22);
    slider.setRange(0, 100);
    slider.setValue(0);
    const QImage normal = paintCell(slider);
    slider.setTrackHeight(1);
    EXPECT_EQ(slider.trackHeight(), 1);
    const QImage taller = paintCell(slider);

    // Columns from 60 on are clear of a knob standing at the minimum, so these bounds belong to
    // the track alone.
    const QRect trackBefore = litBounds(normal, 60, 190);
    const QRect trackAfter = litBounds(taller, 60, 190);
    EXPECT_EQ(trackAfter.height(), trackBefore.height() + 1);
    const QRect knobBefore = litBounds(normal, 0, 15);
    const QRect knobAfter = litBounds(taller, 0, 15);
    EXPECT_EQ(knobAfter.top(), knobBefore.top() - 1);
    EXPECT_EQ(knobAfter.height(), knobBefore.height());
}

TEST(TexturedSlider, EndButtonsWidenTheFrameOnceAndTheTrackNeverRunsUnderThem)
{
    QWidget window;
    window.resize(400, 100);
    KvTexturedSlider slider(&window);
    slider.setGeometry(100, 10, 200, 22);
    // Counts at the moment of the call, and only direct children, so buttons that have been taken
    // out of the slider no longer count.
    const auto endButtons = [&slider] {
        return slider.findChildren<QAbstractButton*>(QString(), Qt::FindDirectChildrenOnly).size();
    };

    slider.setIndicatorIndex(0);
    EXPECT_EQ(slider.geometry(), QRect(100, 10, 200, 22));
    EXPECT_EQ(endButtons(), 0);
    slider.setIndicatorIndex(2);
    // Each button takes 25 points and the frame grows by that much on both sides: 100 - 25 = 75
    // and 200 + 50 = 250. The area left for the track keeps its place in the window.
    EXPECT_EQ(slider.geometry(), QRect(75, 10, 250, 22));
    EXPECT_EQ(endButtons(), 2);
    EXPECT_EQ(slider.minButton()->geometry().topLeft(), QPoint(0, 0));
    EXPECT_EQ(slider.maxButton()->geometry().topLeft(), QPoint(225, 0));
    EXPECT_EQ(slider.childAt(5, 11), slider.minButton());
    EXPECT_EQ(slider.childAt(240, 11), slider.maxButton());
    EXPECT_EQ(slider.childAt(125, 11), nullptr);
    slider.setIndicatorIndex(3);
    // Going from one button style to another must not widen the frame a second time.
    EXPECT_EQ(slider.geometry(), QRect(75, 10, 250, 22));
    EXPECT_EQ(endButtons(), 2) << "the new buttons replace the earlier ones";
    EXPECT_EQ(slider.indicatorIndex(), 3);

    // The track and the knob stay between the buttons, at either end of the range.
    for (double value : {0.0, 1.0}) {
        slider.setValue(value);
        const QImage cell = paintCell(slider);
        EXPECT_EQ(maxAlpha(cell, 0, 25), 0);
        EXPECT_EQ(maxAlpha(cell, 225, 250), 0);
        EXPECT_GT(maxAlpha(cell, 25, 225), 200);
    }
    EXPECT_EQ(slider.drawingRect(), QRectF(25, 0, 200, 22));

    // Another index is only stored: the frame and the buttons stay.
    slider.setIndicatorIndex(5);
    EXPECT_EQ(slider.geometry(), QRect(75, 10, 250, 22));
    EXPECT_TRUE(slider.minButton());

    slider.setIndicatorIndex(0);
    EXPECT_EQ(slider.geometry(), QRect(100, 10, 200, 22));
    // No event loop runs in this test, so deletions that were put off with deleteLater have to be
    // delivered by hand before the children are counted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(endButtons(), 0);
    EXPECT_EQ(slider.minButton(), nullptr);
    // Setting 0 again must not narrow the frame below its first width.
    slider.setIndicatorIndex(0);
    EXPECT_EQ(slider.geometry(), QRect(100, 10, 200, 22));
}

TEST(TexturedSlider, EndButtonsAlwaysSendTheAction)
{
    KvTexturedSlider slider;
    slider.resize(250, 22);
    slider.setRange(10, 20);
    slider.setValue(10);
    slider.setIndicatorIndex(3);
    // Created after the setup, so the counts below start at zero whatever the earlier setters
    // sent.
    QSignalSpy actions(&slider, &KvTexturedSlider::action);

    slider.setSliderToMinimum(); // already there
    EXPECT_EQ(actions.count(), 1);
    EXPECT_EQ(slider.value(), 10.0);

    QTest::mouseClick(slider.maxButton(), Qt::LeftButton);
    EXPECT_EQ(slider.value(), 20.0);
    EXPECT_EQ(actions.count(), 2);
    // The knob is already at 20, so the value cannot change, yet the count still goes up.
    slider.setSliderToMaximum();
    EXPECT_EQ(actions.count(), 3);
    QTest::mouseClick(slider.minButton(), Qt::LeftButton);
    EXPECT_EQ(slider.value(), 10.0);
    EXPECT_EQ(actions.count(), 4);
}

// One point moves the value by 100 / 200 = 0.5. Vertical movement adds and horizontal subtracts,
// so {4, 10} gives 50 + (10 - 4) * 0.5 = 53. Angles count only without pixel deltas, at one point
// per 120: -360 gives 50 - 1.5 = 48.5.
TEST(TexturedSlider, WheelMovesByRangeOverLength)
{
    const struct {
        const char* name;
        QPoint pixelDelta;
        QPoint angleDelta;
        double expected;
    } cases[] = {
        {"vertical 10 points", {0, 10}, {0, 120}, 55},
        {"horizontal 10 points", {10, 0}, {120, 0}, 45},
        {"both", {4, 10}, {0, 0}, 53},
        {"one notch of a wheel without pixels", {0, 0}, {0, 120}, 50.5},
        {"three notches towards the user", {0, 0}, {0, -360}, 48.5},
        {"far beyond the maximum", {0, 1000}, {0, 0}, 100},
        {"far below the minimum", {1000, 0}, {0, 0}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        KvTexturedSlider slider;
        slider.resize(200, 22);
        slider.setRange(0, 100);
        slider.setValue(50);
        QSignalSpy actions(&slider, &KvTexturedSlider::action);
        sendWheel(slider, c.pixelDelta, c.angleDelta);
        EXPECT_DOUBLE_EQ(slider.value(), c.expected);
        // A value held at the end of the range still sends exactly one action.
        EXPECT_EQ(actions.count(), 1);
    }
}

TEST(TexturedSlider, WheelOnAZeroRangeOrLengthChangesNothing)
{
    // The arguments are value, minimum, maximum, length, then horizontal and vertical movement. An
    // empty result tells the slider to leave its value alone and send nothing, as the zero range
    // below shows.
    EXPECT_FALSE(kvSliderWheelValue(5, 5, 5, 200, 0, 10));
    EXPECT_FALSE(kvSliderWheelValue(5, 0, 10, 0, 0, 10));
    EXPECT_FALSE(kvSliderWheelValue(5, 0, 10, 200, 0, std::nan("")));
    // Single precision, as the value is set.
    EXPECT_EQ(*kvSliderWheelValue(0, 0, 1, 3, 0, 1), double(float(1.0 / 3.0)));

    KvTexturedSlider slider;
    slider.resize(200, 22);
    slider.setRange(7, 7);
    QSignalSpy actions(&slider, &KvTexturedSlider::action);
    sendWheel(slider, {0, 10}, {0, 120});
    EXPECT_EQ(slider.value(), 7.0);
    EXPECT_EQ(actions.count(), 0);
}

TEST(TexturedSlider, TickMarksNeverShowAndTheSizeStaysRegular)
{
    KvTexturedSlider slider;
    slider.resize(200, 22);
    slider.setValue(0.5);
    const QImage before = paintCell(slider);
    slider.setNumberOfTickMarks(11);
    slider.setControlSize(KvTexturedSlider::ControlSize::Mini);
    // Both setters are accepted without effect, so the getters and the painted image must stay as
    // they were.
    EXPECT_EQ(slider.numberOfTickMarks(), 0);
    EXPECT_EQ(slider.controlSize(), KvTexturedSlider::ControlSize::Regular);
    EXPECT_EQ(paintCell(slider), before);
}

TEST(TexturedSlider, DraggingTheKnobShowsItPressedAndFollowsTheMouse)
{
    KvTexturedSlider slider;
    slider.resize(215, 22); // 200 points of travel for a 15-point knob
    slider.setRange(0, 100);
    slider.setValue(0);
    QSignalSpy actions(&slider, &KvTexturedSlider::action);
    const QImage normal = paintCell(slider);

    QTest::mousePress(&slider, Qt::LeftButton, Qt::NoModifier, QPoint(7, 11)); // on the knob
    EXPECT_TRUE(slider.isPressed());
    // Pressing on the knob does not move it. The distance between mouse and knob is kept for the
    // drag: 100 points further gives exactly 50, where centring the knob on the mouse would give
    // (107 - 7.5) / 200, or 49.75.
    EXPECT_EQ(slider.value(), 0.0);
    EXPECT_NE(paintCell(slider).copy(0, 0, 15, 22), normal.copy(0, 0, 15, 22));
    QMouseEvent move(QEvent::MouseMove, QPointF(107, 11), slider.mapToGlobal(QPointF(107, 11)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&slider, &move);
    EXPECT_DOUBLE_EQ(slider.value(), 50.0);
    QTest::mouseRelease(&slider, Qt::LeftButton, Qt::NoModifier, QPoint(107, 11));
    EXPECT_FALSE(slider.isPressed());
    // Press, move and release together make one action.
    EXPECT_EQ(actions.count(), 1);

    // A press on the track brings the knob's middle there.
    QTest::mouseClick(&slider, Qt::LeftButton, Qt::NoModifier, QPoint(157, 11));
    EXPECT_DOUBLE_EQ(slider.value(), 74.75); // (157 - 7.5) / 200
    QTest::mouseClick(&slider, Qt::LeftButton, Qt::NoModifier, QPoint(214, 11));
    // (214 - 7.5) / 200 is above 1, so the value is held at the maximum.
    EXPECT_DOUBLE_EQ(slider.value(), 100.0);
    EXPECT_EQ(actions.count(), 3);
}
