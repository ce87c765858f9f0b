/*
 * Checks how views are placed in a window's title bar, first as plain arithmetic on numbers, then
 * in a real QMainWindow whose menu bar and toolbar together make up the title bar. A view keeps
 * its distance to the left or right window edge, depending on where it starts, and its mask limits
 * the pointer to its controls.
 */
#include "platform/titlebar.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QHBoxLayout>
#include <QMainWindow>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>

using namespace selvano;

TEST(TitleBar, PlacementAnchorsByTheHalfTheViewStartsIn)
{
    const struct {
        double x;
        int windowWidth;
        bool right;
        int widenedX; // after the window grew by 200
    } cases[] = {
        {500.0, 1000, false, 500}, // exactly half: left edge
        {501.0, 1000, true, 701},  // one further: right edge
        {500.5, 1000, true, 701},  // any bit past the half counts
        {0.0, 1000, false, 0},
        {967.0, 1000, true, 1167},
    };
    for (const auto& c : cases) {
        const TitleBarPlacement p = titleBarPlacement(c.x, 30, c.windowWidth, 52);
        EXPECT_EQ(p.anchoredRight, c.right) << c.x;
        EXPECT_EQ(p.rect.top(), 0);
        EXPECT_EQ(p.rect.width(), 30);
        EXPECT_EQ(p.rect.height(), 52);
        // A right-anchored view moves by the whole growth, 501 + 200 = 701, and 500.5 has to land
        // on pixel 701 too. The height comes from the last argument, so it changes from 52 to 60
        // while the width stays.
        const QRect widened = reanchoredTitleBarRect(p, c.windowWidth, c.windowWidth + 200, 60);
        EXPECT_EQ(widened.left(), c.widenedX) << c.x;
        EXPECT_EQ(widened.top(), 0);
        EXPECT_EQ(widened.width(), 30);
        EXPECT_EQ(widened.height(), 60);
    }
}

TEST(TitleBar, VersionRuleCountsTheWholePartOnly)
{
    EXPECT_FALSE(isYosemiteAndAbove(1265.0));
    // Rounding to the nearest number would turn this into 1266 and fail.
    EXPECT_FALSE(isYosemiteAndAbove(1265.9));
    EXPECT_TRUE(isYosemiteAndAbove(1266.0));
    EXPECT_FALSE(isYosemiteAndAbove(1138.5));
    EXPECT_TRUE(isYosemiteAndAbove()); // our layer stands for a current desktop
}

namespace {

struct PlainWindow {
    PlainWindow()
    {
        window.setCentralWidget(new QWidget);
        window.menuBar()->addMenu(QStringLiteral("File"));
        auto* tools = window.addToolBar(QStringLiteral("tools"));
        tools->addAction(QStringLiteral("One"));
        window.resize(1000, 600);
        window.show();
        // Lets the shown window settle its layout before a test reads the heights of the bars.
        QApplication::processEvents();
    }
    // Returns a view without a parent, which belongs to the window once it is added. The button
    // stays 20 high at the top when the view is stretched, which the mask check relies on.
    QWidget* view(int width)
    {
        auto* v = new QWidget;
        auto* l = new QHBoxLayout(v);
        l->setContentsMargins(0, 0, 0, 0);
        l->setAlignment(Qt::AlignTop);
        auto* b = new QToolButton(v);
        b->setFixedSize(width, 20);
        l->addWidget(b);
        v->resize(width, 20);
        return v;
    }
    QMainWindow window;
};

} // namespace

TEST(TitleBar, ARealWindowKeepsItsViewsAtTheTopAndTheirEdges)
{
    PlainWindow w;
    const int barHeight = w.window.menuBar()->height() + w.window.findChild<QToolBar*>()->height();
    EXPECT_EQ(heightOfTitleBar(&w.window), barHeight);
    // The bar must be higher than the button, or a mask of the button alone could not be told from
    // the whole view.
    EXPECT_GT(barHeight, 20);

    QWidget* half = w.view(24);
    QWidget* right = w.view(24);
    addViewToTitleBar(&w.window, half, 500);
    addViewToTitleBar(&w.window, right, 501);
    EXPECT_EQ(half->parentWidget(), &w.window);
    EXPECT_EQ(half->geometry(), QRect(500, 0, 24, barHeight));
    EXPECT_EQ(right->geometry(), QRect(501, 0, 24, barHeight));
    EXPECT_TRUE(right->isVisible());

    w.window.resize(1300, 700);
    QApplication::processEvents();
    EXPECT_EQ(half->geometry(), QRect(500, 0, 24, barHeight));
    EXPECT_EQ(right->geometry(), QRect(801, 0, 24, barHeight));
    // The side is chosen once, when the view is added: 801 - 400 = 401 lies in the left half of
    // the 900 wide window, yet the view still follows the right edge.
    w.window.resize(900, 500);
    QApplication::processEvents();
    EXPECT_EQ(right->geometry(), QRect(401, 0, 24, barHeight));

    // Only its control takes the pointer: the toolbar beneath the rest stays reachable.
    EXPECT_EQ(right->mask(), QRegion(QRect(0, 0, 24, 20)));
    // A view without controls takes none of it (an empty mask would mean the whole view).
    auto* empty = new QWidget;
    empty->resize(40, 20);
    addViewToTitleBar(&w.window, empty, 700);
    // The mask has to be a region that is not empty but lies wholly outside the view.
    EXPECT_FALSE(empty->mask().isEmpty());
    EXPECT_TRUE(empty->mask().intersected(empty->rect()).isEmpty());
    // A control added later joins the mask.
    auto* b = new QToolButton(empty);
    b->setGeometry(5, 0, 20, 20);
    // A child created after its parent was shown stays hidden until it is shown itself.
    b->show();
    QApplication::processEvents();
    EXPECT_EQ(empty->mask(), QRegion(QRect(5, 0, 20, 20)));
}
