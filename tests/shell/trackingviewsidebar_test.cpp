// The main window's side view and title-bar views, on the scripted pointer and the manual clock.
#include "model/sharedcontrollers.h"
#include "platform/images.h"
#include "platform/paths.h"
#include "platform/testing/scriptedpointer.h"
#include "platform/titlebar.h"
#include "platform/trackingarea.h"
#include "shell/mainwindow.h"
#include "shell/splitviewcontroller.h"
#include "shell/trackingviewsidebar.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMenuBar>
#include <QSplitter>
#include <QToolBar>
#include <QToolButton>

#include "support/servicesfixture.h"

using namespace selvano;

TEST(SidebarFade, TargetsAndValuesAlongTheFade)
{
    // The first argument raises the target from 0.3 to 1.0. The second does so by itself, and then
    // without a fade.
    EXPECT_EQ(sidebarFade(false, false).target, 0.3);
    EXPECT_FALSE(sidebarFade(false, false).immediate);
    EXPECT_EQ(sidebarFade(true, false).target, 1.0); // 1.1, capped
    EXPECT_EQ(sidebarFade(true, true).target, 1.0);
    EXPECT_TRUE(sidebarFade(false, true).immediate);
    EXPECT_EQ(sidebarFade(false, true).target, 1.0);

    // The fade is linear and lasts 0.3 seconds, and the target is capped at 1.0 before the value
    // is worked out: from 0.3 towards 1.1, half the time gives 0.3 + 0.7 * 0.5 = 0.65, not 0.7.
    // Elapsed times outside the fade give its ends, so 2.0 yields the target and -1.0 the start.
    const struct {
        double from, target, elapsed, expected;
    } cases[] = {
        {0.3, 1.1, 0.0, 0.3}, {0.3, 1.1, 0.15, 0.65}, {0.3, 1.1, 0.3, 1.0}, {0.3, 1.1, 2.0, 1.0},
        {1.0, 0.3, 0.1, 1.0 - 0.7 / 3}, {0.5, 0.3, 0.3, 0.3}, {1.0, 0.3, -1.0, 1.0},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(sidebarOpacityAt(c.from, c.target, c.elapsed), c.expected, 1e-9) << c.from << " " << c.elapsed;
}

namespace {

// The window is declared after the images, pointer, registry and controllers it works with, so it
// is destroyed before them. The registry is built from the pointer and has to stay below it. The
// toolbar and side members are plain pointers into the window and are not deleted here.
class MainWindowViews : public ::testing::Test, public testsupport::TestServices {
protected:
    MainWindowViews() : images(Paths::systemRoots().resources), registry(&scheduler, &pointer)
    {
        controllers = makeSharedControllers(&owner);
        window = std::make_unique<MainWindow>(controllers, &images);
        // The toolbar goes in before the title-bar views are placed, because their height is
        // expected to be that of menu bar and toolbar together.
        toolbar = window->addToolBar(QStringLiteral("tools"));
        toolbar->addAction(QStringLiteral("New Year"));
        window->placeTitleBarViews();
        side = window->installTrackingView(&settings, &scheduler, &registry);
        window->show();
        QApplication::processEvents();
    }
    // Changes only the scripted position, in global coordinates. The view learns of it when the
    // tracking pass runs, so a test must advance the scheduler afterwards before it looks at the
    // view.
    void pointerOnSide(bool inside)
    {
        pointer.pos = inside ? side->mapToGlobal(side->rect().center()) : window->mapToGlobal(QPoint(5, 300));
    }

    QObject owner;
    ImageLibrary images;
    ScriptedPointer pointer;
    TrackingRegistry registry;
    SharedControllers controllers;
    std::unique_ptr<MainWindow> window;
    QToolBar* toolbar = nullptr;
    ZoTrackingViewSidebar* side = nullptr;
};

} // namespace

TEST_F(MainWindowViews, TheSideViewIsFaintUntilThePointerComesNear)
{
    ASSERT_NE(side, nullptr);
    EXPECT_EQ(side->objectName(), QStringLiteral("trackingView"));
    EXPECT_TRUE(side->isAncestorOf(window->findChild<QLineEdit*>(QStringLiteral("mainSumField"))));
    pointerOnSide(false);
    scheduler.advance(1.0);
    EXPECT_DOUBLE_EQ(side->opacity(), 0.3);

    pointerOnSide(true);
    scheduler.advance(0.1); // the pass notices; the fade begins
    EXPECT_TRUE(side->isInside());
    scheduler.advance(0.15);
    // Halfway through the fade the value is about 0.65. The bounds are wide because the test does
    // not fix when, within the preceding 0.1 seconds, the fade began.
    EXPECT_GT(side->opacity(), 0.5);
    EXPECT_LT(side->opacity(), 0.8);
    scheduler.advance(0.2);
    EXPECT_DOUBLE_EQ(side->opacity(), 1.0);

    // A held button keeps tracking (the area has 0x400).
    pointer.held = Qt::LeftButton;
    pointerOnSide(false);
    scheduler.advance(0.1);
    EXPECT_FALSE(side->isInside());
    scheduler.advance(0.4);
    EXPECT_DOUBLE_EQ(side->opacity(), 0.3);
    pointer.held = Qt::NoButton;

    // The entry editor sets the opacity directly: with the pointer inside it fades back to full.
    pointerOnSide(true);
    scheduler.advance(0.5);
    // The value holds until the clock moves. The 0.4 seconds that follow leave 0.1 for the pass
    // and 0.3 for a whole fade.
    side->setOpacityDirectly(0.3);
    EXPECT_DOUBLE_EQ(side->opacity(), 0.3);
    scheduler.advance(0.4);
    EXPECT_DOUBLE_EQ(side->opacity(), 1.0);

    // The area follows the view's bounds.
    window->resize(1300, 800);
    QApplication::processEvents();
    EXPECT_EQ(side->trackingArea()->rect(), QRectF(side->rect()));
}

TEST_F(MainWindowViews, AlwaysShowProViewKeepsTheSideViewFull)
{
    pointerOnSide(false);
    scheduler.advance(0.5);
    settings.setBool(QStringLiteral("alwaysShowProView"), true);
    EXPECT_DOUBLE_EQ(side->opacity(), 1.0); // at once
    pointerOnSide(true);
    scheduler.advance(0.5);
    pointerOnSide(false);
    // Looks after each step, since a fade that dipped and came back would go unseen in a single
    // check at the end.
    for (int i = 0; i < 5; ++i) {
        scheduler.advance(0.1);
        EXPECT_DOUBLE_EQ(side->opacity(), 1.0);
    }
    // The pointer is still outside, so without the setting the view fades from 1.0 back to 0.3.
    settings.setBool(QStringLiteral("alwaysShowProView"), false);
    scheduler.advance(0.4);
    EXPECT_DOUBLE_EQ(side->opacity(), 0.3);
}

TEST_F(MainWindowViews, TitleBarViewsStandAtTheirPlacesThroughFullScreen)
{
    QWidget* search = window->searchView();
    QWidget* newsletter = window->newsletterView();
    const int w = window->width(), s = search->width(), n = newsletter->width();
    ASSERT_TRUE(isYosemiteAndAbove());
    const int barHeight = window->menuBar()->height() + toolbar->height();
    EXPECT_EQ(search->parentWidget(), window.get());
    // The search view ends 3 pixels before the right edge, and the newsletter view ends 4 pixels
    // before the search view. In a window 1000 wide, with views of 100 and 80, they start at 897
    // and 813.
    EXPECT_EQ(search->geometry(), QRect(w - s - 3, 0, s, barHeight));
    EXPECT_EQ(newsletter->geometry(), QRect(w - n - s - 7, 0, n, barHeight));
    // The search button sits at the top, in the menu bar's row.
    EXPECT_EQ(window->searchViewButton()->geometry().top(), 0);

    window->showFullScreen();
    QApplication::processEvents();
    const int fw = window->width();
    EXPECT_EQ(search->x(), fw - s - 3);
    window->showNormal();
    QApplication::processEvents();
    EXPECT_EQ(window->width(), w);
    EXPECT_EQ(search->geometry(), QRect(w - s - 3, 0, s, barHeight));
    EXPECT_EQ(newsletter->geometry(), QRect(w - n - s - 7, 0, n, barHeight));
}

TEST_F(MainWindowViews, TheMainWindowsSplittersKeepTheirLimits)
{
    // The names go by the divider, not by Qt's orientation: the vertical one has its panes side by
    // side. findChild gives null for an unknown name, hence the assertion before use.
    auto* sideBySide = window->findChild<QSplitter*>(QStringLiteral("simpleVerticalSplitView"));
    auto* stacked = window->findChild<QSplitter*>(QStringLiteral("simpleHorizontalSplitView"));
    ASSERT_TRUE(sideBySide && stacked);
    EXPECT_EQ(window->splitViewController()->simpleVerticalSplitView(), sideBySide);
    EXPECT_EQ(KvSplitViewController::firstPaneExtent(sideBySide), 184);
    const auto setFirst = [](QSplitter* s, int first) {
        const QList<int> sizes = s->sizes();
        s->setSizes({first, sizes[0] + sizes[1] - first});
    };
    // No splitterMoved here: the lower limit takes hold on setSizes alone, once the events are
    // processed.
    setFirst(stacked, 111);
    QApplication::processEvents();
    EXPECT_EQ(KvSplitViewController::firstPaneExtent(stacked), 112);
    setFirst(sideBySide, 250);
    emit sideBySide->splitterMoved(250, 1);
    QApplication::processEvents();
    EXPECT_EQ(KvSplitViewController::firstPaneExtent(sideBySide), 184);
}
