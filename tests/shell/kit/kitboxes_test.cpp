/*
 * Paints the kit's boxes into off-screen images and compares single pixels or whole rows with the
 * expected colours. Helpers create an image for a pixel ratio and let a box paint over its full
 * logical size, so the tests can count in device rows and tell a hairline from a line that is two
 * rows thick. One test shows a real widget instead, since repaint requests need the event loop.
 * The noise boxes are judged by row averages, because their grain makes single pixels differ.
 */
#include "shell/kit/kitboxes.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTest>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>

using namespace selvano::kit;

namespace {

constexpr double kNear = 0.012; // a little more than the rounding of one 8-bit step and a gradient row

QImage blank(QSize logical, qreal ratio, QColor fill = Qt::transparent)
{
    // The image has logical size times ratio in device pixels, while a painter on it still works
    // in logical units. A 16 by 6 box at ratio 2 therefore fills 12 device rows.
    QImage image(logical * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(fill);
    return image;
}

QImage render(const KvBlackBox& box, QSize logical, qreal ratio)
{
    QImage image = blank(logical, ratio);
    QPainter painter(&image);
    box.paint(painter, QRectF(QPointF(), QSizeF(logical)));
    return image;
}

// The white default matters for translucent boxes: the gradient test computes its expected colours
// over a white page. Pass transparent to read the box's own alpha.
QImage render(KvNoiseBox& box, QSize logical, qreal ratio, QColor fill = Qt::white)
{
    QImage image = blank(logical, ratio, fill);
    QPainter painter(&image);
    box.paint(painter, QRectF(QPointF(), QSizeF(logical)));
    return image;
}

// The channels are those of the unpremultiplied colour, so a half transparent grey is still
// compared as its full grey, with the alpha checked apart.
void expectColour(const QColor& actual, double r, double g, double b, double a = 1.0)
{
    EXPECT_NEAR(actual.redF(), r, kNear);
    EXPECT_NEAR(actual.greenF(), g, kNear);
    EXPECT_NEAR(actual.blueF(), b, kNear);
    EXPECT_NEAR(actual.alphaF(), a, kNear);
}

// Compares exactly, alpha included, so it suits solid or fully transparent rows and not blended
// ones.
bool rowIs(const QImage& image, int row, const QColor& colour)
{
    for (int x = 0; x < image.width(); ++x)
        if (image.pixelColor(x, row) != colour)
            return false;
    return true;
}

class CountingBlackBox : public KvBlackBox {
public:
    int paints = 0;

protected:
    void paintEvent(QPaintEvent* event) override
    {
        ++paints;
        KvBlackBox::paintEvent(event);
    }
};

} // namespace

TEST(KitBlackBox, PaintsBlackByDefaultAndTheGradientWinsOverTheFill)
{
    for (const qreal ratio : {1.0, 2.0}) {
        SCOPED_TRACE(ratio);
        KvBlackBox box;
        const QImage plain = render(box, QSize(30, 100), ratio);
        for (int y = 0; y < plain.height(); ++y)
            ASSERT_EQ(plain.pixelColor(3, y), QColor(Qt::black)) << y;

        // The fill is still on here, so these colours also show that the gradient replaces it.
        box.setHasGradient(true);
        const QImage gradient = render(box, QSize(30, 100), ratio);
        expectColour(gradient.pixelColor(3, 0), 0.676, 0.722, 0.765);
        expectColour(gradient.pixelColor(3, gradient.height() - 1), 0.514, 0.568, 0.617);

        // With gradient and fill both off, whatever is painted must come from the borders.
        box.setHasGradient(false);
        box.setHasFillColor(false);
        box.setHasTopBorder(true);
        box.setHasBottomBorder(true);
        const QImage lines = render(box, QSize(30, 100), ratio);
        const int h = lines.height();
        for (int y = 0; y < h; ++y) {
            const QColor c = lines.pixelColor(3, y);
            // Each border is one device row at either ratio: rows 0 and 99 at ratio 1, rows 0 and
            // 199 at ratio 2.
            if (y == 0 || y == h - 1)
                expectColour(c, 0.226, 0.226, 0.226);
            else
                EXPECT_EQ(c.alpha(), 0) << y;
        }
    }
}

TEST(KitBlackBox, HighlightTakesTheOutermostRowOrTheNextInsideABorder)
{
    const QColor white(Qt::white);
    const QColor black(Qt::black);
    for (const qreal ratio : {1.0, 2.0}) {
        for (const bool border : {false, true}) {
            SCOPED_TRACE(testing::Message() << "ratio " << ratio << " border " << border);
            KvBlackBox box;
            // Full alpha makes the highlights pure white, which allows exact comparison.
            box.setTopInsetAlpha(1);
            box.setBottomInsetAlpha(1);
            box.setHasTopBorder(border);
            box.setHasBottomBorder(border);
            // Two different colours reveal a top and bottom border that have been swapped.
            box.setTopBorderColor(Qt::red);
            box.setBottomBorderColor(Qt::blue);
            const QImage image = render(box, QSize(12, 20), ratio);
            const int h = image.height();
            if (border) {
                EXPECT_TRUE(rowIs(image, 0, Qt::red));
                EXPECT_TRUE(rowIs(image, 1, white));
                EXPECT_TRUE(rowIs(image, h - 1, Qt::blue));
                EXPECT_TRUE(rowIs(image, h - 2, white));
                // Black again in the third row from each edge proves that the highlight is one
                // device row thick at ratio 2 as well.
                EXPECT_TRUE(rowIs(image, 2, black));
                EXPECT_TRUE(rowIs(image, h - 3, black));
            } else {
                EXPECT_TRUE(rowIs(image, 0, white));
                EXPECT_TRUE(rowIs(image, 1, black));
                EXPECT_TRUE(rowIs(image, h - 1, white));
                EXPECT_TRUE(rowIs(image, h - 2, black));
            }
        }
    }
    // An alpha of 0 leaves nothing to see over the fill or over nothing at all.
    KvBlackBox box;
    for (int y = 0; y < 20; ++y)
        ASSERT_TRUE(rowIs(render(box, QSize(12, 20), 1.0), y, black));
    box.setHasFillColor(false);
    const QImage bare = render(box, QSize(12, 20), 2.0);
    for (int y = 0; y < bare.height(); ++y)
        ASSERT_TRUE(rowIs(bare, y, QColor(0, 0, 0, 0))) << y;
}

TEST(KitBlackBox, RepaintsOnlyWhenAColourChanges)
{
    CountingBlackBox box;
    box.resize(40, 20);
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    // Lets the paints caused by showing the window arrive first, or they would be counted against
    // the first setter.
    QTest::qWait(20);
    QApplication::processEvents();

    // The first five setters hand back the colour the box already has. The rest do change a flag
    // or an inset alpha, yet must not cause a repaint, so a caller who wants to see such a change
    // has to request the update.
    const std::function<void()> setters[] = {
        [&] { box.setFillColor(box.fillColor()); },
        [&] { box.setFillStartingColor(box.fillStartingColor()); },
        [&] { box.setFillEndingColor(box.fillEndingColor()); },
        [&] { box.setTopBorderColor(box.topBorderColor()); },
        [&] { box.setBottomBorderColor(box.bottomBorderColor()); },
        [&] { box.setHasGradient(true); },
        [&] { box.setHasFillColor(false); },
        [&] { box.setHasTopBorder(true); },
        [&] { box.setHasBottomBorder(true); },
        [&] { box.setTopInsetAlpha(0.5f); },
        [&] { box.setBottomInsetAlpha(0.5f); },
    };
    for (std::size_t i = 0; i < std::size(setters); ++i) {
        box.paints = 0;
        setters[i]();
        // A requested update is delivered later by the event loop, so the count means something
        // only after it has run for a while.
        QTest::qWait(30);
        EXPECT_EQ(box.paints, 0) << "setter " << i;
    }
    box.paints = 0;
    // The counterpart to the loop: a colour that really differs must repaint, which also proves
    // that the counter works.
    box.setFillColor(Qt::red);
    EXPECT_TRUE(QTest::qWaitFor([&] { return box.paints > 0; }, 1000));
}

TEST(KitSmallLine, DrawsForThePixelRatioOfTheDevice)
{
    KvSmallLine line;
    line.setProperties(1.0);
    EXPECT_FLOAT_EQ(line.bottomInsetAlpha(), 0.0f);
    EXPECT_NEAR(line.fillColor().alphaF(), 0.5, 0.01);
    line.setProperties(2.0);
    EXPECT_FLOAT_EQ(line.topInsetAlpha(), 0.6f);
    EXPECT_NEAR(line.fillColor().alphaF(), 0.8, 0.01);
    EXPECT_EQ(line.bottomBorderColor(), QColor(Qt::white));

    // Going back to 1.0 must undo what the call with 2.0 has set.
    line.setProperties(1.0);
    const QImage single = render(line, QSize(16, 6), 1.0);
    for (int y = 0; y < 5; ++y)
        expectColour(single.pixelColor(4, y), 0.502, 0.502, 0.502, 0.5);
    // White at 0.9 over the grey fill at 0.5.
    const double alpha = 0.9 + 0.5 * 0.1;
    // Divided by the alpha because pixels are read back unpremultiplied: alpha is 0.95 and grey is
    // (0.9 + 0.0251) / 0.95, about 0.974.
    const double grey = (0.9 + 0.502 * 0.5 * 0.1) / alpha;
    expectColour(single.pixelColor(4, 5), grey, grey, grey, alpha);

    // The line was last set up for ratio 1, yet must come out in its ratio 2 form, so painting
    // follows the device and not the earlier call. Of the 12 rows, row 11 is white, row 9 is grey
    // and the others stay empty.
    const QImage twice = render(line, QSize(16, 6), 2.0);
    const int h = twice.height();
    for (int y = 0; y < h; ++y) {
        const QColor c = twice.pixelColor(4, y);
        if (y == h - 1)
            EXPECT_EQ(c, QColor(Qt::white));
        else if (y == h - 3)
            expectColour(c, 2.0 / 3, 2.0 / 3, 2.0 / 3);
        else
            EXPECT_EQ(c.alpha(), 0) << y;
    }
}

TEST(KitNoiseBoxes, GradientUnderAFaintFixedGrain)
{
    struct Case {
        const char* name;
        // A factory instead of a finished box, so that each ratio starts with a fresh one.
        std::function<std::unique_ptr<KvNoiseBox>()> make;
    };
    const Case cases[] = {
        {"gray", [] { return std::make_unique<KvGrayBox>(); }},
        {"blue", [] { return std::make_unique<KvBlueBox>(); }},
        {"sidebar", [] { return std::make_unique<KvSidebarBox>(); }},
        {"blue gradient", [] { return std::make_unique<KvBlueGradientBox>(); }},
        {"light background", [] { return std::make_unique<KvLightBackgroundBox>(); }},
        {"dark mono sidebar", [] { return std::make_unique<KvDarkMonoSidebarBox>(); }},
    };
    for (const qreal ratio : {1.0, 2.0}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << c.name << " at ratio " << ratio);
            auto box = c.make();
            const QSize size(64, 64);
            const QImage first = render(*box, size, ratio);
            const QImage second = render(*box, size, ratio);
            // Two paints of one box must match pixel for pixel: the grain may not be drawn anew at
            // random.
            EXPECT_EQ(first, second);

            const QColor start = box->startingColor();
            const QColor end = box->endingColor();
            bool varied = false;
            for (const int logicalRow : {0, 32, 63}) {
                const int row = int(logicalRow * ratio);
                // Where along the gradient the row lies, from the starting edge.
                const double fromTop = (row + 0.5) / first.height();
                // A flipped box starts its gradient at the top, the others at the bottom. Row 32
                // of 64 has its centre at 32.5 / 64 = 0.508 from the top, which gives t = 0.492
                // for a box that is not flipped.
                const double t = box->isFlipped() ? fromTop : 1.0 - fromTop;
                double sum[3] = {0, 0, 0};
                for (int x = 0; x < first.width(); ++x) {
                    const QColor p = first.pixelColor(x, row);
                    sum[0] += p.redF();
                    sum[1] += p.greenF();
                    sum[2] += p.blueF();
                    // The gradient is constant along a row, so a pixel that differs from the first
                    // one in its row can only come from the grain.
                    varied = varied || p != first.pixelColor(0, row);
                }
                const double expectedChannel[3] = {start.redF() + (end.redF() - start.redF()) * t,
                                                   start.greenF() + (end.greenF() - start.greenF()) * t,
                                                   start.blueF() + (end.blueF() - start.blueF()) * t};
                const double alpha = start.alphaF() + (end.alphaF() - start.alphaF()) * t;
                for (int i = 0; i < 3; ++i) {
                    // Over the white page.
                    const double expected = expectedChannel[i] * alpha + (1.0 - alpha);
                    // The grain may shift the row's average by its own fraction at most, and 0.005
                    // is left for rounding.
                    EXPECT_NEAR(sum[i] / first.width(), expected, box->noiseFraction() + 0.005) << row << " " << i;
                }
            }
            EXPECT_TRUE(varied);
        }
    }
}

TEST(KitGrayBox, OpacityBelowATenthBecomesSevenTenths)
{
    // The limit itself is kept: 0.1 stays 0.1. Infinity and a value that is not a number are
    // replaced too, although neither compares as below a tenth.
    const struct {
        const char* name;
        std::optional<float> set;
        float after;
    } cases[] = {
        {"never set", std::nullopt, 0.7f},
        {"0.05", 0.05f, 0.7f},
        {"0", 0.0f, 0.7f},
        {"not a number", std::numeric_limits<float>::quiet_NaN(), 0.7f},
        {"infinite", std::numeric_limits<float>::infinity(), 0.7f},
        {"0.1", 0.1f, 0.1f},
        {"0.5", 0.5f, 0.5f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        KvGrayBox box;
        if (c.set)
            box.setOpacity(*c.set);
        const QImage image = render(box, QSize(20, 20), 1.0, Qt::transparent);
        // Read after a paint, so the test fixes the value by that time and not which call replaces
        // it.
        EXPECT_FLOAT_EQ(box.opacity(), c.after);
        // The tint's alpha, with the grain's few hundredths over it.
        const double alpha = c.after + 0.025 * (1.0 - c.after);
        EXPECT_NEAR(image.pixelColor(10, 10).alphaF(), alpha, 0.01);
        // The rule holds: the next paint keeps the value.
        render(box, QSize(20, 20), 1.0);
        EXPECT_FLOAT_EQ(box.opacity(), c.after);
    }
}
