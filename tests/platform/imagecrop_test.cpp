#include "platform/imagecrop.h"

#include <QBuffer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QImageReader>
#include <QPainter>

#include <gtest/gtest.h>

using namespace selvano;

namespace {

// An image whose first half (left, or top when `vertical`) is red and the other half blue.
QImage twoColoured(int w, int h, bool vertical)
{
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(Qt::blue);
    QPainter p(&image);
    p.fillRect(vertical ? QRect(0, 0, w, h / 2) : QRect(0, 0, w / 2, h), Qt::red);
    return image;
}

// The colour at a point as a short name: "red", "blue", "clear" or "mixed".
std::string colourAt(const QImage& image, int x, int y)
{
    const QColor c = image.pixelColor(x, y);
    if (c.alpha() == 0)
        return "clear";
    if (c.alpha() == 255 && c.red() == 255 && c.blue() == 0 && c.green() == 0)
        return "red";
    if (c.alpha() == 255 && c.blue() == 255 && c.red() == 0 && c.green() == 0)
        return "blue";
    return "mixed";
}

} // namespace

TEST(ImageCrop, SourceAndTargetRectanglesByMethod)
{
    struct Case {
        QSize image;
        int method;
        QRectF source, target;
    } const cases[] = {
        // Wider image into a square: the height is matched, the width cut.
        {{200, 100}, 0, {50, 0, 100, 100}, {0, 0, 100, 100}},
        {{200, 100}, 1, {0, 0, 100, 100}, {0, 0, 100, 100}},
        {{200, 100}, 2, {100, 0, 100, 100}, {0, 0, 100, 100}},
        {{200, 100}, 3, {0, 0, 200, 100}, {0, 25, 100, 50}},
        // Taller image: the width is matched; method 1 keeps the top, 2 the bottom.
        {{100, 200}, 0, {0, 50, 100, 100}, {0, 0, 100, 100}},
        {{100, 200}, 1, {0, 0, 100, 100}, {0, 0, 100, 100}},
        {{100, 200}, 2, {0, 100, 100, 100}, {0, 0, 100, 100}},
        {{100, 200}, 3, {0, 0, 100, 200}, {25, 0, 50, 100}},
        // Equal proportions: the whole image, every method.
        {{50, 50}, 0, {0, 0, 50, 50}, {0, 0, 100, 100}},
        {{50, 50}, 1, {0, 0, 50, 50}, {0, 0, 100, 100}},
        {{50, 50}, 2, {0, 0, 50, 50}, {0, 0, 100, 100}},
        {{50, 50}, 3, {0, 0, 50, 50}, {0, 0, 100, 100}},
    };
    for (const Case& c : cases) {
        const ImageFit fit = fitImage(QSizeF(c.image), QRectF(0, 0, 100, 100), c.method);
        SCOPED_TRACE(testing::Message() << c.image.width() << "x" << c.image.height() << " method " << c.method);
        EXPECT_FALSE(fit.empty);
        EXPECT_EQ(fit.source, c.source);
        EXPECT_EQ(fit.target, c.target);
    }
}

TEST(ImageCrop, SingleStepsRoundHalvesAwayFromZero)
{
    // 3 by 2 scaled to fit 100 by 100: 100 by 66.67, rounded to 67; centred at 16.5.
    const ImageFit fit = fitImage(QSizeF(3, 2), QRectF(10, 20, 100, 100), 3);
    EXPECT_EQ(fit.target, QRectF(10, 20 + 16.5, 100, 67));
    // 2 by 3 cropped (start) into 100 by 100: width matched, height 150, the top 100 kept.
    const ImageFit crop = fitImage(QSizeF(2, 3), QRectF(0, 0, 100, 100), 1);
    EXPECT_NEAR(crop.source.y(), 0.0, 1e-6);
    EXPECT_NEAR(crop.source.height(), 2.0, 1e-5);
}

TEST(ImageCrop, DrawnPixelsShowThePartOfEachMethod)
{
    const QSize square(100, 100);
    const QImage wide = twoColoured(200, 100, false);
    const QImage tall = twoColoured(100, 200, true);

    // Method 0 draws source x 50 to 150: red on the left half, blue on the right.
    QImage centre = imageToFitSize(wide, square, 0);
    EXPECT_EQ(centre.size(), square);
    EXPECT_EQ(colourAt(centre, 10, 50), "red");
    EXPECT_EQ(colourAt(centre, 90, 50), "blue");

    EXPECT_EQ(colourAt(imageToFitSize(wide, square, 1), 90, 50), "red");  // left half
    EXPECT_EQ(colourAt(imageToFitSize(wide, square, 2), 10, 50), "blue"); // right half
    EXPECT_EQ(colourAt(imageToFitSize(tall, square, 1), 50, 90), "red");  // upper half
    EXPECT_EQ(colourAt(imageToFitSize(tall, square, 2), 50, 10), "blue"); // lower half

    // Method 3: 100 by 50 in the middle, 25 points from the bottom; the rest transparent.
    const QImage fitted = imageScaledToFitSize(wide, square);
    EXPECT_EQ(fitted.size(), square);
    EXPECT_EQ(colourAt(fitted, 50, 10), "clear");
    EXPECT_EQ(colourAt(fitted, 50, 90), "clear");
    EXPECT_EQ(colourAt(fitted, 10, 50), "red");
    EXPECT_EQ(colourAt(fitted, 90, 50), "blue");
    EXPECT_EQ(colourAt(fitted, 50, 76), "clear");
    EXPECT_NE(colourAt(fitted, 10, 73), "clear");

    // Equal proportions draw the whole image.
    const QImage whole = imageCroppedToFitSize(twoColoured(50, 50, false), square);
    EXPECT_EQ(colourAt(whole, 5, 50), "red");
    EXPECT_EQ(colourAt(whole, 95, 50), "blue");
}

TEST(ImageCrop, ZeroSizesGiveATransparentImageOfTheAskedSize)
{
    const QImage none(0, 40, QImage::Format_ARGB32);
    for (const QImage& source : {none, QImage(), twoColoured(20, 10, false)}) {
        for (int method = 0; method < 4; ++method) {
            const QImage out = imageToFitSize(source, QSize(30, 20), method);
            ASSERT_EQ(out.size(), QSize(30, 20));
            if (source.width() == 0 || source.isNull()) {
                EXPECT_EQ(colourAt(out, 15, 10), "clear");
            }
        }
    }
    EXPECT_TRUE(fitImage(QSizeF(10, 10), QRectF(0, 0, 0, 10), 0).empty);
    EXPECT_TRUE(fitImage(QSizeF(10, 0), QRectF(0, 0, 10, 10), 3).empty);
    // An asked size without area is an image without pixels.
    EXPECT_TRUE(imageToFitSize(twoColoured(20, 10, false), QSize(0, 10), 0).isNull());
}

TEST(ImageRepresentations, FileDataByType)
{
    const QImage image = twoColoured(40, 20, false);
    const auto formatOf = [](const QByteArray& data) {
        QBuffer buffer;
        buffer.setData(data);
        buffer.open(QIODevice::ReadOnly);
        return QImageReader(&buffer).format();
    };
    EXPECT_EQ(formatOf(PNGRepresentation(image)), "png");
    EXPECT_EQ(formatOf(BMPRepresentation(image)), "bmp");
    EXPECT_EQ(formatOf(JPEGRepresentation(image)), "jpeg");
    EXPECT_EQ(JPEGRepresentationWithCompression(image, 3), JPEGRepresentation(image));
    EXPECT_EQ(JPEGRepresentationWithCompression(image, 90), JPEGRepresentation(image));
    EXPECT_TRUE(GIFRepresentation(image).isEmpty());
    EXPECT_TRUE(JPEG2000Representation(image).isEmpty());
    EXPECT_TRUE(PNGRepresentation(QImage()).isEmpty());
    QImage back;
    ASSERT_TRUE(back.loadFromData(PNGRepresentation(image), "png"));
    EXPECT_EQ(back.size(), image.size());
    EXPECT_EQ(colourAt(back, 5, 5), "red");
}

TEST(ImageRepresentations, PdfIsOnePageOfTheImageSize)
{
    const QByteArray pdf = PDFRepresentation(twoColoured(300, 200, false));
    ASSERT_TRUE(pdf.startsWith("%PDF-"));
    // One page, 300 by 200 points, as pdfinfo reads it.
    if (QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty())
        GTEST_SKIP() << "pdfinfo (poppler-utils) missing";
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("image.pdf")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(pdf);
    file.close();
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {file.fileName()});
    ASSERT_TRUE(info.waitForFinished(20000));
    const QString out = QString::fromUtf8(info.readAllStandardOutput());
    EXPECT_TRUE(out.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n")))) << out.toStdString();
    EXPECT_TRUE(out.contains(QRegularExpression(QStringLiteral("Page size:\\s+300 x 200 pts")))) << out.toStdString();
}

TEST(ImageRepresentations, NoPdfOfANullImage)
{
    EXPECT_TRUE(PDFRepresentation(QImage()).isEmpty());
}
