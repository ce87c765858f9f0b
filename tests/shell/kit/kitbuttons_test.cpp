/*
 * Tests the coloured and link buttons by what they draw and by what a click does. Looks are
 * checked on rendered images: a titled button is compared with an untitled one of the same class,
 * so the pixels that differ belong to the title, while a link is drawn on a transparent image
 * where each lit pixel must be its own. Clicks go to a recording workspace, whose list of calls
 * shows which addresses were opened.
 */
#include "shell/kit/kitbuttons.h"

#include "platform/testing/recordingworkspace.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QTest>

#include <cmath>
#include <functional>
#include <memory>

using namespace selvano;
using namespace selvano::kit;

namespace {

const QSize kButtonSize(180, 34);

// The button as it paints itself, without a window background behind it.
QImage render(QWidget& widget, QColor fill = Qt::transparent)
{
    // A size set by the caller is kept; only an empty one is replaced. Images that are to be
    // compared must come from widgets of the same size.
    widget.resize(widget.size().isValid() && !widget.size().isEmpty() ? widget.size() : kButtonSize);
    QImage image(widget.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(fill);
    widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

// Sum of the four channel distances, 0 only for identical pixels.
int difference(QRgb a, QRgb b)
{
    return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b)) +
           std::abs(qAlpha(a) - qAlpha(b));
}

// The pixel of the title that stands out most from the button without a title.
struct Strongest {
    // Stays at -1, -1 when no pixel differs, so check the count before using the position.
    QPoint at{-1, -1};
    int changed = 0; // pixels the title changes
};
// Both images must have the same size, as the blank one is read at the titled one's coordinates.
// Among equal differences the first in reading order wins.
Strongest strongestTitlePixel(const QImage& titled, const QImage& blank)
{
    Strongest strongest;
    int best = 0;
    for (int y = 0; y < titled.height(); ++y)
        for (int x = 0; x < titled.width(); ++x) {
            const int d = difference(titled.pixel(x, y), blank.pixel(x, y));
            if (d == 0)
                continue;
            ++strongest.changed;
            if (d > best) {
                best = d;
                strongest.at = {x, y};
            }
        }
    return strongest;
}

// Blends a translucent colour over an opaque one. The grey title, 0.325 at alpha 0.975, over white
// gives 0.325 * 0.975 + 0.025, about 0.342.
QColor over(const QColor& top, const QColor& below)
{
    const double a = top.alphaF();
    return QColor::fromRgbF(float(top.redF() * a + below.redF() * (1 - a)), float(top.greenF() * a + below.greenF() * (1 - a)),
                            float(top.blueF() * a + below.blueF() * (1 - a)));
}

// The tolerance is in steps of 0 to 255, and alpha is not compared.
void expectNear(const QColor& actual, const QColor& expected, int tolerance)
{
    EXPECT_NEAR(actual.red(), expected.red(), tolerance);
    EXPECT_NEAR(actual.green(), expected.green(), tolerance);
    EXPECT_NEAR(actual.blue(), expected.blue(), tolerance);
}

} // namespace

TEST(KitColoredButtons, TitleTakesTheClassColour)
{
    const struct {
        const char* name;
        std::function<std::unique_ptr<QPushButton>(const QString&)> make;
        QColor color;
        bool bold;
    } cases[] = {
        {"bold blue", [](const QString& t) { return std::make_unique<KvBoldBlueButton>(t); },
         QColor::fromRgbF(0.221f, 0.404f, 0.838f), true},
        {"green", [](const QString& t) { return std::make_unique<KvGreenNormalButton>(t); },
         QColor::fromRgbF(0.172f, 0.506f, 0.094f), false},
        {"gray", [](const QString& t) { return std::make_unique<KvGrayNormalButton>(t); },
         QColor::fromRgbF(0.325f, 0.325f, 0.325f, 0.975f), false},
        {"red", [](const QString& t) { return std::make_unique<KvRedNormalButton>(t); },
         QColor::fromRgbF(0.616f, 0.141f, 0.114f), false},
        {"orange", [](const QString& t) { return std::make_unique<KvOrangeButton>(t); },
         QColor::fromRgbF(0.902f, 0.459f, 0.259f), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto titled = c.make(QStringLiteral("MWHIBlm"));
        auto empty = c.make(QString());
        titled->resize(kButtonSize);
        empty->resize(kButtonSize);
        const QImage withTitle = render(*titled, Qt::white);
        const QImage blank = render(*empty, Qt::white);

        const Strongest strongest = strongestTitlePixel(withTitle, blank);
        // Must pass before the position is used, and makes sure that a real title was drawn and
        // not a few stray pixels.
        ASSERT_GT(strongest.changed, 20);
        // The strongest pixel is the one the glyphs cover best, so it shows the title colour with
        // the least smoothing. Blending with the blank button accounts for a colour that is itself
        // translucent.
        const QColor expected = over(c.color, blank.pixelColor(strongest.at));
        expectNear(withTitle.pixelColor(strongest.at), expected, 8);

        EXPECT_EQ(titled->font().bold(), c.bold);
        if (c.bold)
            EXPECT_EQ(titled->font().pointSizeF(), 13.0);
        else
            EXPECT_EQ(titled->font(), QApplication::font());

        // An empty title stays empty: nothing is drawn where a title would be.
        EXPECT_TRUE(empty->text().isEmpty());
        // A plain push button must look exactly like the untitled one, so the class alters nothing
        // but the title.
        QPushButton plain;
        plain.resize(kButtonSize);
        EXPECT_EQ(render(plain, Qt::white), blank);
    }
}

TEST(KitColoredButtons, BoldBlueTitleIsBolderThanTheSameTitleInRegularWeight)
{
    KvBoldBlueButton bold(QStringLiteral("MWHIBlm"));
    KvBoldBlueButton regular(QStringLiteral("MWHIBlm"));
    // Same class, text and colour with only the bold flag cleared, so the weight alone explains a
    // difference in ink.
    QFont font = regular.font();
    font.setBold(false);
    regular.setFont(font);
    KvBoldBlueButton empty;
    for (QWidget* w : {static_cast<QWidget*>(&bold), static_cast<QWidget*>(&regular), static_cast<QWidget*>(&empty)})
        w->resize(kButtonSize);
    const QImage blank = render(empty, Qt::white);
    const int boldInk = strongestTitlePixel(render(bold, Qt::white), blank).changed;
    const int regularInk = strongestTitlePixel(render(regular, Qt::white), blank).changed;
    // Bold must change over a tenth more pixels: with 500 for regular, more than 550. The product
    // is formed before the division to keep integer precision.
    EXPECT_GT(boldInk, regularInk * 11 / 10);
}

namespace {

struct LinkPixels {
    int lit = 0;
    int notBlue = 0; // lit pixels with any red or green: a bezel, a frame, a shadow
    QColor strongest;
    // Start values beyond either end, so the first lit pixel sets both. With no lit pixel, left
    // stays greater than right.
    int left = 1 << 20, right = -1;
    std::vector<int> litPerRow;
};

LinkPixels linkPixels(const QImage& image)
{
    LinkPixels p;
    p.litPerRow.assign(image.height(), 0);
    int strongestAlpha = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb rgb = image.pixel(x, y);
            if (qAlpha(rgb) == 0)
                continue;
            ++p.lit;
            ++p.litPerRow[y];
            p.left = std::min(p.left, x);
            p.right = std::max(p.right, x);
            // Pixels are read unpremultiplied, so the faint, smoothed edge of a blue letter still
            // has no red or green and is not counted here.
            if (qRed(rgb) != 0 || qGreen(rgb) != 0)
                ++p.notBlue;
            if (qAlpha(rgb) > strongestAlpha) {
                strongestAlpha = qAlpha(rgb);
                p.strongest = QColor::fromRgba(rgb);
            }
        }
    return p;
}

void expectLinkLook(QPushButton& button)
{
    button.resize(kButtonSize);
    // Needs the transparent default fill; on a white page every pixel would count as lit.
    const LinkPixels p = linkPixels(render(button));
    ASSERT_GT(p.lit, 30);
    EXPECT_EQ(p.notBlue, 0) << "only the blue title is drawn: no bezel";
    EXPECT_EQ(p.strongest, QColor(0, 0, 255));
    // The underline: one row lit over (nearly) the whole width of the title.
    const int width = p.right - p.left + 1;
    EXPECT_LT(width, kButtonSize.width() / 2) << "nothing but the title is drawn";
    int fullRows = 0;
    // Letters leave gaps in their rows, an underline does not. For a title 50 pixels wide, a row
    // with 45 lit pixels counts as full, and a thicker underline may give several such rows.
    for (int lit : p.litPerRow)
        fullRows += lit >= width * 9 / 10 ? 1 : 0;
    EXPECT_GE(fullRows, 1);
}

} // namespace

TEST(KitLinkButton, LooksLikeALinkAndIsSizedAsABorderedButton)
{
    RecordingWorkspace workspace;
    KvLinkButton link(&workspace, QStringLiteral("Website"));
    {
        SCOPED_TRACE("link button");
        expectLinkLook(link);
    }
    QPushButton any(QStringLiteral("Website"));
    kvSetLinkLook(&any);
    // Set after the link look, to show that a flat button keeps both the drawing and the size hint
    // of a bordered one.
    any.setFlat(true);
    {
        SCOPED_TRACE("any push button with the link look, flat");
        expectLinkLook(any);
    }
    // A request to drop the border changes neither the look nor the size.
    QPushButton bordered(QStringLiteral("Website"));
    EXPECT_EQ(any.sizeHint(), bordered.sizeHint());
    EXPECT_EQ(link.sizeHint(), bordered.sizeHint());

    EXPECT_TRUE(link.testAttribute(Qt::WA_SetCursor));
    EXPECT_EQ(link.cursor().shape(), Qt::PointingHandCursor);
}

TEST(KitLinkButton, ClickOpensTheToolTipsAddressReadAnew)
{
    RecordingWorkspace workspace;
    KvLinkButton link(&workspace, QStringLiteral("Website"));
    link.resize(kButtonSize);
    int otherSlot = 0;
    QObject::connect(&link, &QPushButton::clicked, [&otherSlot] { ++otherSlot; });

    link.setToolTip(QStringLiteral("https://selvano.example/help/start.html"));
    QTest::mouseClick(&link, Qt::LeftButton);
    // Changing the tool tip between the clicks would expose an address stored at the first click
    // or at construction.
    link.setToolTip(QStringLiteral("http://selvano.example/news?x=1"));
    QTest::mouseClick(&link, Qt::LeftButton);

    EXPECT_EQ(workspace.arguments(RecordingWorkspace::Call::Kind::OpenUrl),
              QStringList({QStringLiteral("https://selvano.example/help/start.html"),
                           QStringLiteral("http://selvano.example/news?x=1")}));
    // Counts calls of every kind, so the clicks asked the workspace for nothing else.
    EXPECT_EQ(workspace.calls().size(), 2u);
    // The link's own action took the place of the other one.
    EXPECT_EQ(otherSlot, 0);
}

TEST(KitLinkButton, OpensOnlyWebAddresses)
{
    // Other schemes, paths, shell text and an address without a host must all be refused, because
    // the tool tip decides what is opened.
    const char* const refused[] = {
        "",
        "file:///etc/passwd",
        "/usr/bin/xterm",
        "rm -rf ~",
        "javascript:alert(1)",
        "mailto:info@selvano.example",
        " https://selvano.example/", // the tool tip is taken as it is, never trimmed
        "https://",
        "ftp://selvano.example/file",
    };
    for (const char* tip : refused) {
        SCOPED_TRACE(tip);
        // A new workspace for each tip, so a call can be blamed on the right one.
        RecordingWorkspace workspace;
        KvLinkButton link(&workspace, QStringLiteral("Website"));
        link.resize(kButtonSize);
        link.setToolTip(QString::fromUtf8(tip));
        QTest::mouseClick(&link, Qt::LeftButton);
        EXPECT_TRUE(workspace.calls().empty());
    }
    // The scheme is matched without regard to case and comes back in lower case.
    EXPECT_EQ(kvLinkAddress(QStringLiteral("HTTPS://selvano.example/a")).scheme(), QStringLiteral("https"));

    KvLinkButton withoutWorkspace(nullptr, QStringLiteral("Website"));
    withoutWorkspace.setToolTip(QStringLiteral("https://selvano.example/"));
    withoutWorkspace.openURLInBrowser(); // opens nothing, and does not crash
}
