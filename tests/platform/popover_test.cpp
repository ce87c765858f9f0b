// Where the popover goes beside its button, and the Qt popover showing one view at a time.
#include "platform/popover.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>

using namespace selvano;

TEST(PopoverGeometry, AboveTheButtonWhereThereIsRoomElseBelowAndAlwaysOnScreen)
{
    const QRect screen(0, 0, 1000, 800);
    const QSize size(200, 100);
    struct Case {
        const char* name;
        QRect anchor;
        QRect expected;
    };
    const Case cases[] = {
        {"centred above", QRect(400, 500, 100, 20), QRect(350, 400, 200, 100)},
        {"no room above: below", QRect(400, 50, 100, 20), QRect(350, 70, 200, 100)},
        {"at the right edge", QRect(950, 500, 40, 20), QRect(800, 400, 200, 100)},
        {"at the left edge", QRect(0, 500, 40, 20), QRect(0, 400, 200, 100)},
        {"no room above or below", QRect(400, 50, 100, 740), QRect(350, 700, 200, 100)},
    };
    for (const Case& cs : cases)
        EXPECT_EQ(popoverGeometry(cs.anchor, size, screen), cs.expected) << cs.name;
    // Without a screen: above, unmoved.
    EXPECT_EQ(popoverGeometry(QRect(0, 0, 10, 10), size, QRect()), QRect(-95, -100, 200, 100));

    // A button near its window's top: the popover goes below it and leaves the title bar free.
    const QRect titleBar(100, 80, 600, 20);
    const QRect nearTop(400, 120, 30, 20);
    const QRect below = popoverGeometry(nearTop, size, screen, titleBar);
    EXPECT_EQ(below, QRect(315, 140, 200, 100));
    EXPECT_FALSE(below.intersects(titleBar));
    // Far enough below the title bar it stays above the button.
    EXPECT_EQ(popoverGeometry(QRect(400, 400, 30, 20), size, screen, titleBar), QRect(315, 300, 200, 100));
}

TEST(QtPopover, ShowsOneViewAtATimeAndCloses)
{
    QWidget owner;
    QPushButton anchor(&owner);
    owner.show();
    QtPopover popover(&owner);
    auto* first = new QLabel(QStringLiteral("first"), &owner);
    auto* second = new QLabel(QStringLiteral("second"), &owner);
    first->hide();
    second->hide();
    EXPECT_FALSE(popover.isShown());
    popover.show(first, &anchor);
    EXPECT_TRUE(popover.isShown());
    EXPECT_EQ(popover.view(), first);
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(first->window(), &popover);
    popover.show(second, &anchor);
    EXPECT_EQ(popover.view(), second);
    EXPECT_FALSE(first->isVisible());
    EXPECT_TRUE(second->isVisible());
    popover.close();
    EXPECT_FALSE(popover.isShown());
    EXPECT_EQ(popover.view(), nullptr);
    popover.show(nullptr, &anchor); // nothing to show
    EXPECT_FALSE(popover.isShown());
}
