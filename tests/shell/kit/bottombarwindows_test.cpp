/*
 * Pins down how the bottom bar windows resize and how they draw their bar. The resize rule is
 * first tested as a plain function from old rectangle to new, then through live windows, where the
 * sheet state comes from the window itself. The last test lays out a label above the bar and
 * renders the window off screen, so no window has to be shown.
 */
#include "shell/kit/bottombarwindows.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <QVBoxLayout>

#include <memory>

using namespace selvano::kit;

TEST(BottomBarWindows, ResizedGeometryKeepsTheTopEdgeAndCentresSheets)
{
    // A sheet keeps its horizontal centre: going from width 500 to 300 moves the left edge from
    // 200 to 200 + (500 - 300) / 2 = 300. Other windows keep their left edge. A zero or negative
    // side yields no rectangle.
    const struct {
        QRect from;
        QSize size;
        bool sheet;
        std::optional<QRect> expected;
    } cases[] = {
        {QRect(50, 100, 400, 300), QSize(400, 200), false, QRect(50, 100, 400, 200)},
        {QRect(50, 100, 400, 300), QSize(400, 450), false, QRect(50, 100, 400, 450)},
        {QRect(200, 80, 500, 300), QSize(300, 300), true, QRect(300, 80, 300, 300)},
        {QRect(200, 80, 300, 300), QSize(500, 300), true, QRect(100, 80, 500, 300)},
        {QRect(200, 80, 500, 300), QSize(300, 300), false, QRect(200, 80, 300, 300)},
        {QRect(50, 100, 400, 300), QSize(0, 200), false, std::nullopt},
        {QRect(50, 100, 400, 300), QSize(400, 0), true, std::nullopt},
        {QRect(50, 100, 400, 300), QSize(-5, 200), false, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(kvResizedGeometry(c.from, c.size, c.sheet), c.expected) << c.size.width() << "x" << c.size.height();
}

TEST(BottomBarWindows, ResizeToSizeKeepsTopEdgeMovesSheetsAndIgnoresEmptySizes)
{
    KvRegularBottomBarWindow window;
    window.setGeometry(100, 100, 400, 300);
    window.kvResizeToSize(QSize(400, 200), false);
    EXPECT_EQ(window.geometry(), QRect(100, 100, 400, 200));
    window.kvResizeToSize(QSize(0, 100), true);
    window.kvResizeToSize(QSize(100, 0), false);
    EXPECT_EQ(window.geometry(), QRect(100, 100, 400, 200));

    KvSmallBottomBarWindow parent;
    parent.setGeometry(0, 0, 900, 700);
    KvBigBottomBarWindow sheet(&parent);
    sheet.setWindowFlags(Qt::Sheet);
    sheet.setWindowModality(Qt::WindowModal);
    // Stops here if the window is no sheet, because the centred position expected below would then
    // mean nothing.
    ASSERT_TRUE(sheet.isSheet());
    sheet.setGeometry(200, 80, 500, 300);
    sheet.kvResizeToSize(QSize(300, 300), false);
    EXPECT_EQ(sheet.geometry(), QRect(300, 80, 300, 300));
}

TEST(BottomBarWindows, ReserveAndPaintTheirBottomStrip)
{
    const struct {
        std::unique_ptr<KvBottomBarWindow> window;
        int strip;
    } cases[] = {
        {std::make_unique<KvBigBottomBarWindow>(), 40},
        {std::make_unique<KvRegularBottomBarWindow>(), 34},
        {std::make_unique<KvSmallBottomBarWindow>(nullptr, true), 24},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.strip);
        KvBottomBarWindow& window = *c.window;
        EXPECT_EQ(window.barHeight(), c.strip);
        EXPECT_EQ(window.kvIsTextured(), c.strip == 24);
        auto* layout = new QVBoxLayout(&window);
        // Without margins, the only gap left under the label is the strip itself.
        layout->setContentsMargins(0, 0, 0, 0);
        auto* content = new QLabel(QStringLiteral("x"));
        layout->addWidget(content);
        window.resize(200, 150);
        // Lays out at once, as the window is never shown.
        layout->activate();
        EXPECT_EQ(content->geometry().bottom() + 1, 150 - c.strip);

        for (const qreal ratio : {1.0, 2.0}) {
            QImage image(QSize(200, 150) * ratio, QImage::Format_ARGB32_Premultiplied);
            image.setDevicePixelRatio(ratio);
            image.fill(Qt::transparent);
            window.setAttribute(Qt::WA_NoSystemBackground);
            window.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
            // The strip's first device row: for a strip of 34 at ratio 2 it is (150 - 34) * 2 =
            // 232.
            const int top = int((150 - c.strip) * ratio);
            // The bar's top line: one device row darker than the rows under it.
            const QColor line = image.pixelColor(5, top);
            const QColor under = image.pixelColor(5, top + 1);
            EXPECT_EQ(line.alpha(), 255);
            EXPECT_LT(line.redF(), under.redF() - 0.1);
            EXPECT_EQ(image.pixelColor(5, image.height() - 1).alpha(), 255);
            EXPECT_NE(image.pixelColor(5, top - 1), line);
        }
    }
}
