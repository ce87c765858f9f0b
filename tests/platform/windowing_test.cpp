#include "platform/windowing.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

using namespace selvano;

TEST(Windowing, AWindowIsShownCentredOnThePrimaryScreen)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    QWidget window(nullptr, Qt::FramelessWindowHint); // its frame is known before it is shown
    window.resize(301, 201);
    window.move(0, 0);
    showCentredInFront(&window);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.frameGeometry().center(), screen->availableGeometry().center());

    window.hide();
    window.move(0, 0);
    showCentredInFront(&window, screen);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.frameGeometry().center(), screen->availableGeometry().center());
}

TEST(Windowing, AResizeKeepsTheTopEdgeAndMovesUpOnlyToStayOnTheScreen)
{
    const QRect area(0, 30, 1280, 994); // below a 30-pixel panel; bottom() is 1023
    const QMargins frame(1, 24, 1, 1);  // a title bar of 24 pixels above the client area
    const struct {
        const char* what;
        QRect geometry;
        QSize size;
        QRect available;
        QRect expected;
    } cases[] = {
        {"shrinking keeps top and left", {100, 200, 600, 500}, {560, 220}, area, {100, 200, 560, 220}},
        {"growing within the area", {100, 200, 560, 220}, {640, 500}, area, {100, 200, 640, 500}},
        {"exactly to the bottom", {100, 200, 560, 220}, {560, 823}, area, {100, 200, 560, 823}},
        {"one pixel too tall moves up one", {100, 200, 560, 220}, {560, 824}, area, {100, 199, 560, 824}},
        {"far too tall stops below the panel", {100, 200, 560, 220}, {560, 2000}, area, {100, 54, 560, 2000}},
        {"the right edge may pass", {1000, 200, 200, 200}, {600, 200}, area, {1000, 200, 600, 200}},
        {"no area, no limit", {100, 900, 560, 220}, {560, 900}, QRect(), {100, 900, 560, 900}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(geometryKeepingTopEdge(c.geometry, frame, c.size, c.available), c.expected) << c.what;
}

TEST(Windowing, AHiddenWindowTakesItsNewSizeAtOnceAndAVisibleOneGlidesThere)
{
    QWidget window(nullptr, Qt::FramelessWindowHint);
    window.setGeometry(50, 60, 400, 300);
    resizeKeepingTopEdge(&window, QSize(300, 200));
    EXPECT_EQ(window.geometry(), QRect(50, 60, 300, 200));

    window.show();
    resizeKeepingTopEdge(&window, QSize(320, 120), 100);
    EXPECT_EQ(targetGeometry(&window), QRect(50, 60, 320, 120));
    // A second resize during the first starts from where the first was going.
    resizeKeepingTopEdge(&window, QSize(280, 140), 100);
    EXPECT_EQ(targetGeometry(&window), QRect(50, 60, 280, 140));
    QElapsedTimer clock;
    clock.start();
    while (window.geometry() != QRect(50, 60, 280, 140) && clock.elapsed() < 3000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_EQ(window.geometry(), QRect(50, 60, 280, 140));
    EXPECT_EQ(targetGeometry(&window), window.geometry());
}
