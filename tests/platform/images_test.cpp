#include "platform/images.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace selvano;

namespace {
// A folder of resources with its "images" folder, and a picture of one colour to put there.
void makeResources(const QTemporaryDir& resources)
{
    ASSERT_TRUE(resources.isValid());
    ASSERT_TRUE(QDir(resources.path()).mkpath("images"));
}

QImage filled(QSize size, QImage::Format format, Qt::GlobalColor colour)
{
    QImage picture(size, format);
    picture.fill(colour);
    return picture;
}
} // namespace

TEST(ImageLibrary, FindsNamedPngAndGivesNothingForOtherNames)
{
    QTemporaryDir resources;
    ASSERT_NO_FATAL_FAILURE(makeResources(resources));
    const QImage picture = filled(QSize(4, 3), QImage::Format_ARGB32, Qt::red);
    ASSERT_TRUE(picture.save(resources.filePath("images/attachment.png")));
    ASSERT_TRUE(picture.save(resources.path() + "/secret.png"));

    ImageLibrary images(resources.path());
    EXPECT_EQ(images.pathFor("attachment"), resources.filePath("images/attachment.png"));
    EXPECT_EQ(images.image("attachment").size(), QSize(4, 3));
    EXPECT_FALSE(images.icon("attachment").isNull());

    for (const char* name : {"missing", "", "../secret", "images/attachment", ".attachment"}) {
        EXPECT_TRUE(images.pathFor(name).isEmpty()) << name;
        EXPECT_TRUE(images.image(name).isNull()) << name;
        EXPECT_TRUE(images.icon(name).isNull()) << name;
    }
    EXPECT_TRUE(ImageLibrary(QString()).image("attachment").isNull());
}

TEST(ImageLibrary, AFileNamedPngThatHoldsAnotherFormatStillReads)
{
    // PNGs are read as PNGs without asking the image plugins; a file of another format under
    // that name is read the way the toolkit finds it, as before.
    QTemporaryDir resources;
    ASSERT_NO_FATAL_FAILURE(makeResources(resources));
    const QImage picture = filled(QSize(5, 2), QImage::Format_RGB32, Qt::blue);
    ASSERT_TRUE(picture.save(resources.filePath("images/plain.png"), "PNG"));
    ASSERT_TRUE(picture.save(resources.filePath("images/bitmap.png"), "BMP"));
    const ImageLibrary images(resources.path());
    for (const char* name : {"plain", "bitmap"}) {
        EXPECT_EQ(images.image(name).size(), QSize(5, 2)) << name;
        EXPECT_EQ(images.image(name).pixelColor(4, 1), QColor(Qt::blue)) << name;
        EXPECT_FALSE(images.icon(name).isNull()) << name;
    }
}

TEST(ImageLibrary, AnImageIsReadFromItsFileOnce)
{
    // The lists paint their icons row by row: an image found is kept, not read again.
    QTemporaryDir resources;
    ASSERT_NO_FATAL_FAILURE(makeResources(resources));
    const QImage picture = filled(QSize(4, 3), QImage::Format_ARGB32, Qt::red);
    ASSERT_TRUE(picture.save(resources.filePath("images/miniTab.png")));
    ImageLibrary images(resources.path());
    const QImage first = images.image("miniTab");
    ASSERT_FALSE(first.isNull());
    // Another library over the same folder (some controllers keep their own) shares the pixels.
    EXPECT_EQ(ImageLibrary(resources.path()).image("miniTab").constBits(), first.constBits());
    ASSERT_TRUE(QFile::remove(resources.filePath("images/miniTab.png")));
    const QImage again = images.image("miniTab");
    EXPECT_EQ(again, first);
    EXPECT_EQ(again.constBits(), first.constBits()); // the same pixels, shared
    EXPECT_FALSE(images.icon("miniTab").isNull());

    // A name with no file yet is looked for again: an image added later is found.
    EXPECT_TRUE(images.image("late").isNull());
    ASSERT_TRUE(picture.save(resources.filePath("images/late.png")));
    EXPECT_FALSE(images.image("late").isNull());
}
