#include "platform/windowing.h"

#include <gtest/gtest.h>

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
