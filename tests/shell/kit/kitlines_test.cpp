/*
 * Draws single lines with kvDrawPixelThickLine into transparent images and checks which device
 * pixels were touched. The tests get an image from blank, paint in an inner scope so that the
 * painter has ended before the image is read, and collect the result with litPixels. Rectangles
 * and painter coordinates are in points while the expected rows and columns are device pixels, so
 * running at ratios 1 and 2 shows which arguments scale and which do not.
 */
#include "shell/kit/kitlines.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <vector>

using namespace selvano::kit;

namespace {

QImage blank(QSize logical, qreal ratio)
{
    // The size is in device pixels, and the ratio set next lets a painter go on working in points:
    // 20 x 10 at ratio 2 becomes 40 x 20 pixels.
    QImage image(logical * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    // A QImage made from a size holds undefined pixels; without this fill litPixels would count
    // whatever was in memory.
    image.fill(Qt::transparent);
    return image;
}

struct Lit {
    std::vector<QPoint> pixels;
    bool allOpaque = true;
};

Lit litPixels(const QImage& image)
{
    Lit lit;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const int alpha = qAlpha(image.pixel(x, y));
            if (alpha == 0)
                continue;
            lit.pixels.push_back({x, y});
            lit.allOpaque = lit.allOpaque && alpha == 255;
        }
    return lit;
}

} // namespace

// Position and inset count device pixels at either ratio: inset 3 lights columns 3 to 16 of 20 at
// ratio 1, and 3 to 36 of 40 at ratio 2.
TEST(PixelThickLine, LiesOnExactlyOneRowOrColumnOfDevicePixels)
{
    const QSize view(20, 10);
    const struct {
        const char* name;
        int position;
        int inset;
        QRectF rect;
        bool flippedView;
        bool horizontal;
        bool flip;
        // In device pixels of the image, at the ratio of the row.
        int line;     // row of a horizontal line, column of a vertical one (-1: counted from the far edge as -1 - value)
        int from, to; // the lit span along the line, end exclusive
    } cases[] = {
        {"flipped view, position 0: top row", 0, 0, QRectF(0, 0, 20, 10), true, true, false, 0, 0, 0},
        {"unflipped view, position 0: bottom row", 0, 0, QRectF(0, 0, 20, 10), false, true, false, -1, 0, 0},
        {"flipped view with flip: bottom row", 0, 0, QRectF(0, 0, 20, 10), true, true, true, -1, 0, 0},
        {"unflipped view with flip: top row", 0, 0, QRectF(0, 0, 20, 10), false, true, true, 0, 0, 0},
        {"position 2 with flip: third row from the bottom", 2, 0, QRectF(0, 0, 20, 10), true, true, true, -3, 0, 0},
        {"inset 3 shortens both ends", 0, 3, QRectF(0, 0, 20, 10), true, true, false, 0, 3, -3},
        {"vertical, position 1: second column", 1, 0, QRectF(0, 0, 20, 10), true, false, false, 1, 0, 0},
        {"vertical with flip: rightmost column", 0, 0, QRectF(0, 0, 20, 10), true, false, true, -1, 0, 0},
    };
    for (const qreal ratio : {1.0, 2.0}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << c.name << " at ratio " << ratio);
            QImage image = blank(view, ratio);
            {
                QPainter painter(&image);
                kvDrawPixelThickLine(painter, Qt::red, c.position, c.inset, c.rect, c.flippedView, c.horizontal, c.flip);
            }
            const int across = c.horizontal ? image.height() : image.width();
            const int along = c.horizontal ? image.width() : image.height();
            // A negative row counts from the far edge: -3 gives row 7 of 10 at ratio 1 and row 17
            // of 20 at ratio 2.
            const int line = c.line >= 0 ? c.line : across + c.line;
            const int from = c.from;
            const int to = c.to > 0 ? c.to : along + c.to;
            const Lit lit = litPixels(image);
            EXPECT_TRUE(lit.allOpaque);
            // The collected pixels are distinct, so this count and the range checks below together
            // prove a span without gaps.
            ASSERT_EQ(int(lit.pixels.size()), to - from);
            for (const QPoint& p : lit.pixels) {
                EXPECT_EQ(c.horizontal ? p.y() : p.x(), line);
                const int at = c.horizontal ? p.x() : p.y();
                EXPECT_GE(at, from);
                EXPECT_LT(at, to);
            }
            EXPECT_EQ(image.pixelColor(c.horizontal ? from : line, c.horizontal ? line : from), QColor(Qt::red));
        }
    }
}

TEST(PixelThickLine, FractionalRectangleGetsOneFullRowAndNoHalfTones)
{
    // 1.3 .. 6.5 across, 2.6 .. 5.7 down: widened to 1 .. 7 and 2 .. 6 at ratio 1.
    for (const qreal ratio : {1.0, 2.0}) {
        SCOPED_TRACE(ratio);
        QImage image = blank(QSize(10, 10), ratio);
        {
            QPainter painter(&image);
            // With antialiasing on, a line left at fractional coordinates would show up as partly
            // transparent pixels.
            painter.setRenderHint(QPainter::Antialiasing, true);
            kvDrawPixelThickLine(painter, Qt::blue, 0, 0, QRectF(1.3, 2.6, 5.2, 3.1), true, true, false);
        }
        const Lit lit = litPixels(image);
        EXPECT_TRUE(lit.allOpaque);
        // At ratio 2 the span runs from floor(2.6) = 2 to ceil(13) = 13, eleven pixels, in row
        // floor(5.2) = 5.
        const int left = int(std::floor(1.3 * ratio));
        const int right = int(std::ceil(6.5 * ratio));
        ASSERT_EQ(int(lit.pixels.size()), right - left);
        for (const QPoint& p : lit.pixels)
            EXPECT_EQ(p.y(), int(std::floor(2.6 * ratio)));
    }
}

TEST(PixelThickLine, FollowsThePainterTransformAndTheDevicesRatio)
{
    // A translated painter (a child widget's origin) still hits whole device pixels,
    // and an image of ratio 2 gets a line one device pixel thick, not two.
    QImage image = blank(QSize(10, 10), 2.0);
    {
        QPainter painter(&image);
        painter.translate(0, 3);
        kvDrawPixelThickLine(painter, Qt::green, 1, 0, QRectF(0, 0, 10, 4), true, true, false);
    }
    const Lit lit = litPixels(image);
    // Ten points are 20 device pixels. The translation by 3 points is 6 device rows and position 1
    // adds a single one, hence row 7.
    ASSERT_EQ(int(lit.pixels.size()), 20);
    for (const QPoint& p : lit.pixels)
        EXPECT_EQ(p.y(), 7);
}
