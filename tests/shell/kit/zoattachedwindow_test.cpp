/*
 * Checks the callout window, a bubble around a view with an arrow pointing at a given spot, first
 * as pure geometry and then as a real widget. The free functions choose a side, compute the window
 * frame and the view's place in it, and build the bubble path; the tests compare these with worked
 * numbers and then require ZoAttachedWindow to arrive at the same ones. Later tests cover the
 * setter limits, the painted pixels and the way a close is passed to the parent window. Without a
 * parent the point is in screen coordinates, with one it is relative to that parent.
 */
#include "shell/kit/zoattachedwindow.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QScreen>
#include <QTest>
#include <QtTest/qtestspontaneevent.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>

using namespace selvano::kit;

namespace {

constexpr double kNear = 0.012; // a little more than one 8-bit step

// The path's vertex farthest in the direction the arrow points.
QPointF tipOf(const QPainterPath& path, int side)
{
    // Needs a path with at least one element. The comparisons below are strict, so of several
    // equally far vertices the first is returned.
    QPointF best = path.elementAt(0);
    for (int i = 1; i < path.elementCount(); ++i) {
        const QPointF p = path.elementAt(i);
        bool further = false;
        // The side says where the window lies seen from the point, so the arrow points the
        // opposite way: a window below has its tip at the smallest y, as y grows downwards, and a
        // window on the left has it at the largest x.
        switch (side) {
        case CalloutBelow: case CalloutBelowLeftwards: case CalloutBelowRightwards: further = p.y() < best.y(); break;
        case CalloutAbove: case CalloutAboveLeftwards: case CalloutAboveRightwards: further = p.y() > best.y(); break;
        case CalloutLeft: case CalloutLeftUpwards: case CalloutLeftDownwards: further = p.x() > best.x(); break;
        default: further = p.x() < best.x(); break;
        }
        if (further)
            best = p;
    }
    return best;
}

// The view has no parent and belongs to the caller until create succeeds. From then on it is a
// child of the window and is deleted with it, so tests must not delete it themselves.
QWidget* viewOfSize(int width, int height)
{
    auto* view = new QWidget;
    view->resize(width, height);
    return view;
}

// Calls paintBubble directly, so the image shows the bubble without the view and the window need
// not be shown.
QImage render(const ZoAttachedWindow& window, qreal ratio = 1.0)
{
    QImage image(window.size() * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    window.paintBubble(painter);
    return image;
}

bool isClear(const QImage& image, int x, int y)
{
    return image.pixelColor(x, y).alpha() == 0;
}

bool isWhite(const QImage& image, int x, int y)
{
    return image.pixelColor(x, y) == QColor(Qt::white);
}

// The default bubble colour: a grey of 0.1 at 0.75, nearly black.
bool isBubbleColour(const QImage& image, int x, int y)
{
    // The image stores premultiplied colours, so the grey comes back slightly off: 0.1 at 0.75 is
    // kept as about 19 of 255 and reads back as about 25, or 0.098. Hence a tolerance instead of
    // an exact match.
    const QColor c = image.pixelColor(x, y);
    return std::abs(c.redF() - 0.1) < kNear && std::abs(c.greenF() - 0.1) < kNear
           && std::abs(c.blueF() - 0.1) < kNear && std::abs(c.alphaF() - 0.75) < kNear;
}

// The expected numbers in these tests rest on the defaults: margin 2, corner radius 8, arrow base
// 20 and arrow height 16. A changed default shifts nearly all of them.
const CalloutShape kDefaults;

// The frame is in screen coordinates. Upright sides centre the window on the point, 500 - 104 / 2
// = 448. Inset ones put the arrow 18 from one end: 500 - 18 = 482 for BelowRightwards and 500 -
// (104 - 18) = 414 for BelowLeftwards. Rows must stay in the order of the side values, as a later
// test uses the side as an index.
struct SideCase {
    int side;
    QRectF frame;
    QPointF tip;
};

// A 100 x 50 view with the defaults pointing at (500, 400). The tip lies one
// pixel inside the window, the bubble being shrunk to whole pixels.
const SideCase kSides[] = {
    {CalloutLeft, QRectF(380, 373, 120, 54), QPointF(499, 400)},
    {CalloutBelow, QRectF(448, 400, 104, 70), QPointF(500, 401)},
    {CalloutRight, QRectF(500, 373, 120, 54), QPointF(501, 400)},
    {CalloutAbove, QRectF(448, 330, 104, 70), QPointF(500, 399)},
    {CalloutLeftUpwards, QRectF(380, 364, 120, 54), QPointF(499, 399)},
    {CalloutLeftDownwards, QRectF(380, 382, 120, 54), QPointF(499, 401)},
    {CalloutRightUpwards, QRectF(500, 364, 120, 54), QPointF(501, 399)},
    {CalloutRightDownwards, QRectF(500, 382, 120, 54), QPointF(501, 401)},
    {CalloutAboveLeftwards, QRectF(414, 330, 104, 70), QPointF(499, 399)},
    {CalloutAboveRightwards, QRectF(482, 330, 104, 70), QPointF(501, 399)},
    {CalloutBelowLeftwards, QRectF(414, 400, 104, 70), QPointF(499, 401)},
    {CalloutBelowRightwards, QRectF(482, 400, 104, 70), QPointF(501, 401)},
};

} // namespace

TEST(KitCallout, ABubbleBelowThePointAsInTheExample)
{
    // The window is 100 + 2 * 2 = 104 wide and 50 + 2 * 2 + 16 = 70 high. The arrow takes the top
    // 16 rows, so the view starts at y 16 + 2 = 18.
    const CalloutGeometry geometry = calloutGeometry({500, 400}, {100, 50}, kDefaults, CalloutBelow, 0);
    EXPECT_EQ(geometry.frame, QRectF(448, 400, 104, 70));
    EXPECT_EQ(geometry.viewFrame, QRectF(2, 18, 100, 50));
    const QPainterPath path = calloutBubblePath(geometry.viewFrame, kDefaults, CalloutBelow);
    EXPECT_EQ(geometry.frame.topLeft() + tipOf(path, CalloutBelow), QPointF(500, 401));

    QWidget* view = viewOfSize(100, 50);
    const auto window = ZoAttachedWindow::create(view, {500, 400}, nullptr, CalloutBelow);
    ASSERT_TRUE(window);
    EXPECT_EQ(window->geometry(), QRect(448, 400, 104, 70));
    EXPECT_EQ(view->parentWidget(), window.get());
    EXPECT_EQ(view->geometry(), QRect(2, 18, 100, 50));
    EXPECT_EQ(window->side(), CalloutBelow);
    EXPECT_EQ(window->viewFrame(), QRectF(2, 18, 100, 50));
}

TEST(KitCallout, TwelveSidesPlaceTheWindowAndTheArrowTip)
{
    for (const SideCase& c : kSides) {
        SCOPED_TRACE(c.side);
        const CalloutGeometry geometry = calloutGeometry({500, 400}, {100, 50}, kDefaults, c.side, 0);
        EXPECT_EQ(geometry.frame, c.frame);
        // The path is in the window's own coordinates; adding the frame's top left turns the tip
        // into a screen position.
        const QPainterPath path = calloutBubblePath(geometry.viewFrame, kDefaults, c.side);
        EXPECT_EQ(geometry.frame.topLeft() + tipOf(path, c.side), c.tip);
        // The view and its margin sit inside the window, clear of the arrow.
        EXPECT_TRUE(QRectF(QPointF(), c.frame.size()).contains(geometry.viewFrame.adjusted(-2, -2, 2, 2)));
        // The view is shrunk by 6 first so that its corners stay clear of the rounded corners of
        // the path.
        EXPECT_TRUE(path.contains(geometry.viewFrame.adjusted(6, 6, -6, -6)));

        const auto window = ZoAttachedWindow::create(viewOfSize(100, 50), {500, 400}, nullptr, c.side);
        ASSERT_TRUE(window);
        EXPECT_EQ(QRectF(window->geometry()), c.frame);
        EXPECT_EQ(window->side(), c.side);
    }
}

TEST(KitCallout, ASquareCornerBesideAnInsetArrowKeepsTheTipOnThePoint)
{
    CalloutShape square;
    square.drawsRoundCornerBesideArrow = false;
    // The inset is half the arrow base plus the corner radius, 10 + 8 = 18. A square corner needs
    // no room for its arc, which leaves 10.
    EXPECT_FLOAT_EQ(calloutArrowInset(kDefaults), 18);
    EXPECT_FLOAT_EQ(calloutArrowInset(square), 10);

    // The corner next to each inset arrow, as the pixel just inside it.
    const struct {
        int side;
        bool right;
        bool bottom;
    } corners[] = {
        {CalloutLeftUpwards, true, true},       {CalloutLeftDownwards, true, false},
        {CalloutRightUpwards, false, true},     {CalloutRightDownwards, false, false},
        {CalloutAboveLeftwards, true, true},    {CalloutAboveRightwards, false, true},
        {CalloutBelowLeftwards, true, false},   {CalloutBelowRightwards, false, false},
    };
    for (const auto& c : corners) {
        SCOPED_TRACE(c.side);
        // The same tip is expected for both shapes: the window shifts by the difference of the
        // insets while the arrow stays on the point.
        const SideCase& expected = kSides[c.side];
        for (const CalloutShape& shape : {kDefaults, square}) {
            const CalloutGeometry geometry = calloutGeometry({500, 400}, {100, 50}, shape, c.side, 0);
            const QPainterPath path = calloutBubblePath(geometry.viewFrame, shape, c.side);
            EXPECT_EQ(geometry.frame.topLeft() + tipOf(path, c.side), expected.tip);

            const QRectF box = geometry.viewFrame.adjusted(-2, -2, 2, 2);
            // A point 1.5 in from both edges is just inside a square corner, the path itself lying
            // one pixel in, but outside the arc of a rounded one. That makes it tell the two
            // shapes apart.
            const QPointF corner(c.right ? box.right() - 1.5 : box.left() + 1.5,
                                 c.bottom ? box.bottom() - 1.5 : box.top() + 1.5);
            EXPECT_EQ(path.contains(corner), !shape.drawsRoundCornerBesideArrow);
        }
    }
}

TEST(KitCallout, TheDistanceMovesTheWindowAwayFromThePoint)
{
    for (const SideCase& c : kSides) {
        SCOPED_TRACE(c.side);
        // The shift goes along the arrow only, so the inset variants move exactly like their plain
        // side.
        QPointF away;
        switch (c.side) {
        case CalloutLeft: case CalloutLeftUpwards: case CalloutLeftDownwards: away = {-10, 0}; break;
        case CalloutRight: case CalloutRightUpwards: case CalloutRightDownwards: away = {10, 0}; break;
        case CalloutAbove: case CalloutAboveLeftwards: case CalloutAboveRightwards: away = {0, -10}; break;
        default: away = {0, 10}; break;
        }
        const CalloutGeometry geometry = calloutGeometry({500, 400}, {100, 50}, kDefaults, c.side, 10);
        EXPECT_EQ(geometry.frame, c.frame.translated(away));

        const auto window = ZoAttachedWindow::create(viewOfSize(100, 50), {500, 400}, nullptr, c.side, 10);
        EXPECT_EQ(QRectF(window->geometry()), c.frame.translated(away));
    }
}

// Sides are tried in the order below, right, left, above, and below is also the answer when none
// fits. Below needs y + distance + 70 within the screen: 1010 + 70 = 1080 just fits, 1000 + 20 +
// 70 does not. The side is then extended if the centred window would stick out of the reference
// rectangle: at x 310 it would begin at 258, left of 300. The extension is dropped when it leaves
// the screen, as 310 - 18 + 104 = 396 does with a width of 390.
TEST(KitCallout, TheBestSideIsTheFirstThatFitsThenExtendsAlongTheParent)
{
    const QRectF screen(0, 0, 1920, 1080);
    const QRectF parent(300, 200, 800, 600);
    const struct {
        const char* what;
        QPointF point;
        float distance;
        QRectF screen;
        QRectF reference;
        int side;
    } cases[] = {
        {"room below", {500, 400}, 0, screen, screen, CalloutBelow},
        {"room below just so", {500, 1010}, 0, screen, screen, CalloutBelow},
        {"the distance takes the room below", {500, 1000}, 20, screen, screen, CalloutRight},
        {"no room below, right fits", {500, 1040}, 0, screen, screen, CalloutRight},
        {"no room below nor right", {1900, 1040}, 0, screen, screen, CalloutLeft},
        {"only above fits", {115, 1060}, 0, QRectF(0, 0, 230, 1080), QRectF(0, 0, 230, 1080), CalloutAbove},
        {"nowhere fits", {40, 20}, 0, QRectF(0, 0, 80, 40), QRectF(0, 0, 80, 40), CalloutBelow},
        {"near the parent's left edge", {310, 500}, 0, screen, parent, CalloutBelowRightwards},
        {"near the parent's right edge", {1090, 500}, 0, screen, parent, CalloutBelowLeftwards},
        {"extending right does not fit", {310, 500}, 0, QRectF(0, 0, 390, 1080), parent, CalloutBelow},
        {"right, sticking out at the bottom", {500, 1060}, 0, screen, screen, CalloutRightUpwards},
        {"left, sticking out at the bottom", {1900, 1060}, 0, screen, screen, CalloutLeftUpwards},
        {"right, sticking out at the top", {1000, 210}, 0, QRectF(0, 0, 1920, 250), parent, CalloutRightDownwards},
        {"above, sticking out on the right", {115, 1060}, 0, QRectF(0, 0, 230, 1080), QRectF(0, 900, 150, 180),
         CalloutAboveLeftwards},
    };
    for (const auto& c : cases)
        EXPECT_EQ(calloutBestSide(c.point, {100, 50}, kDefaults, c.distance, c.screen, c.reference), c.side) << c.what;
}

TEST(KitCallout, TheProgramPlacesAgainstTheParentWindowAndItsScreen)
{
    QWidget parent;
    parent.setGeometry(100, 100, 400, 300);
    parent.show();
    // The screen and the frame with its decorations are read next, and they are settled only once
    // the window is really on screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
    const QRectF area = parent.screen()->availableGeometry();
    const QRectF frame = parent.frameGeometry();

    // Near the parent's left edge: below, extending to the right.
    const auto window = ZoAttachedWindow::create(viewOfSize(100, 50), {5, 150}, &parent);
    ASSERT_TRUE(window);
    // The free functions work in screen coordinates, so the point relative to the parent has to be
    // mapped before they are called.
    const QPointF global = parent.mapToGlobal(QPointF(5, 150));
    const int side = calloutBestSide(global, {100, 50}, kDefaults, 0, area, frame);
    EXPECT_EQ(side, CalloutBelowRightwards);
    EXPECT_EQ(window->side(), side);
    EXPECT_EQ(QRectF(window->geometry()), calloutGeometry(global, {100, 50}, kDefaults, side, 0).frame);
    EXPECT_EQ(window->parentWindow(), &parent);

    // A new point with the automatic side is placed as a new window would be.
    window->setPoint({395, 295}, CalloutAutomatic);
    const auto fresh = ZoAttachedWindow::create(viewOfSize(100, 50), {395, 295}, &parent, CalloutAutomatic);
    // Centred on x 395 the window would reach 395 + 52 = 447, past the parent's width of 400, so
    // it extends to the left.
    EXPECT_EQ(window->side(), CalloutBelowLeftwards);
    EXPECT_EQ(window->side(), fresh->side());
    EXPECT_EQ(window->geometry(), fresh->geometry());
    EXPECT_EQ(window->point(), QPointF(395, 295));

    // A chosen side is taken as it is; an unknown one is resolved like the automatic one.
    window->setPoint({200, 100}, CalloutAbove);
    EXPECT_EQ(window->side(), CalloutAbove);
    EXPECT_EQ(QRectF(window->geometry()),
              calloutGeometry(parent.mapToGlobal(QPointF(200, 100)), {100, 50}, kDefaults, CalloutAbove, 0).frame);
    // The side was Above just before, so getting BelowLeftwards shows that 40 was resolved anew
    // and the old side not kept.
    window->setPoint({395, 295}, 40);
    EXPECT_EQ(window->side(), CalloutBelowLeftwards);
    // A point that is no number changes nothing.
    const QRect before = window->geometry();
    // The side passed along is a valid one, but it must not be taken over without the point.
    window->setPoint({std::numeric_limits<double>::quiet_NaN(), 3}, CalloutAbove);
    EXPECT_EQ(window->geometry(), before);
    EXPECT_EQ(window->side(), CalloutBelowLeftwards);
}

TEST(KitCallout, AParentWindowOnNoScreenIsPlacedAgainstThePrimaryScreen)
{
    // Far off every screen: the room below is counted on the primary screen.
    QWidget parent;
    parent.setGeometry(-5000, 100, 400, 300);
    const auto window = ZoAttachedWindow::create(viewOfSize(100, 50), {10, 10}, &parent);
    const QRectF primary = QGuiApplication::primaryScreen()->availableGeometry();
    // The point is at y 110 and the bubble needs 70 more, so a lower screen could turn the answer
    // away from below.
    ASSERT_GE(primary.height(), 200);
    EXPECT_EQ(window->side(), CalloutBelowRightwards);
    EXPECT_EQ(window->side(), calloutBestSide(parent.mapToGlobal(QPointF(10, 10)), {100, 50}, kDefaults, 0, primary,
                                              parent.frameGeometry()));
}

TEST(KitCallout, NoWindowWithoutAViewOrForAPointThatIsNoNumber)
{
    EXPECT_EQ(ZoAttachedWindow::create(nullptr, {10, 10}), nullptr);
    // A failed create does not take the view over, so the test has to own it here; were it taken,
    // it would be deleted twice.
    const std::unique_ptr<QWidget> view(viewOfSize(10, 10));
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(ZoAttachedWindow::create(view.get(), {nan, 10}), nullptr);
    EXPECT_EQ(ZoAttachedWindow::create(view.get(), {10, inf}), nullptr);
    EXPECT_EQ(ZoAttachedWindow::create(view.get(), {10, 10}, nullptr, CalloutBelow, float(nan)), nullptr);
    EXPECT_EQ(view->parentWidget(), nullptr);
}

TEST(KitCallout, SettersKeepTheLengthsWithinTheirLimits)
{
    // Makes a fresh window of 44 x 40 with its left edge at 500 - 22 = 478. Assigning the next one
    // to w destroys the one before together with its view, so limits reached in one step do not
    // carry over.
    const auto window = [] { return ZoAttachedWindow::create(viewOfSize(40, 20), {500, 400}, nullptr, CalloutBelow); };

    auto w = window();
    w->setBorderWidth(5);
    EXPECT_FLOAT_EQ(w->borderWidth(), 2);
    w->setBorderWidth(1);
    EXPECT_FLOAT_EQ(w->borderWidth(), 1);

    w = window();
    w->setCornerRadius(100);
    // The limit comes from the shorter side of the box, the 24 high one, even though this arrow
    // sits on the wider top edge.
    EXPECT_FLOAT_EQ(w->cornerRadius(), 2); // (20 + 4 - 20) / 2
    EXPECT_FLOAT_EQ(w->arrowBaseWidth(), 20);

    // The arrow's base leaves room for the corners: one less when the corner beside it is square.
    w = window();
    w->setArrowBaseWidth(100);
    EXPECT_FLOAT_EQ(w->arrowBaseWidth(), 8); // 20 + 4 - 8 - 8
    w->setDrawsRoundCornerBesideArrow(0);
    w->setArrowBaseWidth(100);
    // With one corner square only a single radius is taken off: 20 + 4 - 8 = 16.
    EXPECT_FLOAT_EQ(w->arrowBaseWidth(), 16);
    w->setArrowBaseWidth(12);
    EXPECT_FLOAT_EQ(w->arrowBaseWidth(), 12);

    // A new margin passes the corner radius and the base through their limits again.
    w = window();
    w->setViewMargin(0);
    EXPECT_FLOAT_EQ(w->viewMargin(), 0);
    // The radius is limited before the base: (20 - 20) / 2 = 0, and then the base may keep 20 - 0
    // - 0 = 20. The other way round the base would have been cut to 20 - 8 - 8 = 4.
    EXPECT_FLOAT_EQ(w->cornerRadius(), 0);
    EXPECT_FLOAT_EQ(w->arrowBaseWidth(), 20);
    EXPECT_EQ(w->geometry().size(), QSize(40, 36));

    // A taller arrow makes a taller window.
    w = window();
    w->setArrowHeight(30);
    // The window is 24 + 30 = 54 high and the view moves down to 30 + 2 = 32, while the top edge
    // stays on the point.
    EXPECT_EQ(w->geometry(), QRect(478, 400, 44, 54));
    EXPECT_EQ(w->view()->geometry(), QRect(2, 32, 40, 20));

    const std::function<void(ZoAttachedWindow&, float)> setters[] = {
        [](ZoAttachedWindow& x, float v) { x.setBorderWidth(v); },
        [](ZoAttachedWindow& x, float v) { x.setViewMargin(v); },
        [](ZoAttachedWindow& x, float v) { x.setCornerRadius(v); },
        [](ZoAttachedWindow& x, float v) { x.setArrowBaseWidth(v); },
        [](ZoAttachedWindow& x, float v) { x.setArrowHeight(v); },
    };
    // Must list the same properties in the same order as the setters, since the loop pairs them by
    // index.
    const std::function<float(const ZoAttachedWindow&)> getters[] = {
        [](const ZoAttachedWindow& x) { return x.borderWidth(); },
        [](const ZoAttachedWindow& x) { return x.viewMargin(); },
        [](const ZoAttachedWindow& x) { return x.cornerRadius(); },
        [](const ZoAttachedWindow& x) { return x.arrowBaseWidth(); },
        [](const ZoAttachedWindow& x) { return x.arrowHeight(); },
    };
    for (std::size_t i = 0; i < std::size(setters); ++i) {
        SCOPED_TRACE(i);
        w = window();
        const float before = getters[i](*w);
        for (const float odd : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                                -std::numeric_limits<float>::infinity()}) {
            // Values that are not finite are ignored, while a negative length below is taken as
            // zero.
            setters[i](*w, odd);
            EXPECT_FLOAT_EQ(getters[i](*w), before);
        }
        setters[i](*w, -3);
        EXPECT_FLOAT_EQ(getters[i](*w), 0);
    }
    // No arrow room left: the window is the bubble.
    w = window();
    w->setArrowHeight(-16);
    EXPECT_EQ(w->geometry(), QRect(478, 400, 44, 24));
}

// What counts is whether the whole part is zero: 0.9 and -0.5 become 0, while -1.5 becomes -1 and
// is stored as 1.
TEST(KitCallout, TheFlagsAreNumbersTruncatedTowardZero)
{
    const auto w = ZoAttachedWindow::create(viewOfSize(40, 20), {500, 400}, nullptr, CalloutBelowRightwards);
    EXPECT_EQ(w->hasArrow(), 1.0);
    EXPECT_EQ(w->drawsRoundCornerBesideArrow(), 1.0);
    const struct {
        double given;
        double stored;
    } cases[] = {{0.9, 0.0}, {-1.5, 1.0}, {-0.5, 0.0}, {2.0, 1.0}, {1.0, 1.0}, {0.0, 0.0},
                 {std::numeric_limits<double>::infinity(), 1.0}};
    for (const auto& c : cases) {
        w->setHasArrow(c.given);
        EXPECT_EQ(w->hasArrow(), c.stored) << c.given;
        w->setDrawsRoundCornerBesideArrow(c.given);
        EXPECT_EQ(w->drawsRoundCornerBesideArrow(), c.stored) << c.given;
    }
    w->setHasArrow(std::numeric_limits<double>::quiet_NaN());
    // The loop ended with infinity, so both flags were already 1 at this point; the frame taken
    // below relies on the round corner being on.
    EXPECT_EQ(w->hasArrow(), 1.0);

    // A square corner beside the arrow moves the window by the radius it no longer needs.
    const QRect round = w->geometry();
    w->setDrawsRoundCornerBesideArrow(0);
    // The arrow inset drops from 18 to 10, so the left edge goes from 500 - 18 = 482 to 500 - 10 =
    // 490.
    EXPECT_EQ(w->geometry(), round.translated(8, 0));
}

TEST(KitCallout, PaintsTheBubbleItsBorderAndTheArrow)
{
    const auto w = ZoAttachedWindow::create(viewOfSize(100, 50), {500, 400}, nullptr, CalloutBelow);
    const QImage image = render(*w);
    ASSERT_EQ(image.size(), QSize(104, 70));

    // Inside: the bubble colour, nearly black.
    EXPECT_TRUE(isBubbleColour(image, 52, 43));
    EXPECT_TRUE(isBubbleColour(image, 3, 43));
    EXPECT_TRUE(isBubbleColour(image, 52, 20));
    // The border: two white pixels on every edge, nothing outside them.
    const struct {
        QPoint outside, border1, border2;
    } edges[] = {
        {{0, 43}, {1, 43}, {2, 43}},          // left
        {{103, 43}, {102, 43}, {101, 43}},    // right
        {{52, 69}, {52, 68}, {52, 67}},       // bottom
        {{30, 16}, {30, 17}, {30, 18}},       // top, beside the arrow
    };
    for (const auto& e : edges) {
        SCOPED_TRACE(testing::Message() << e.border1.x() << "," << e.border1.y());
        EXPECT_TRUE(isClear(image, e.outside.x(), e.outside.y()));
        EXPECT_TRUE(isWhite(image, e.border1.x(), e.border1.y()));
        EXPECT_TRUE(isWhite(image, e.border2.x(), e.border2.y()));
    }
    // Outside the rounded corners and beside the arrow: nothing.
    for (const QPoint p : {QPoint(1, 17), QPoint(102, 17), QPoint(1, 68), QPoint(102, 68), QPoint(40, 10),
                           QPoint(64, 10), QPoint(52, 0), QPoint(0, 0)})
        EXPECT_TRUE(isClear(image, p.x(), p.y())) << p.x() << "," << p.y();
    // The arrow: border white near its tip, filled towards its base.
    for (int y = 3; y <= 4; ++y)
        EXPECT_TRUE(isWhite(image, 51, y) && isWhite(image, 52, y)) << y;
    // No row between the tip and the box may be empty, or the arrow would look cut off from its
    // bubble.
    for (int y = 5; y <= 16; ++y)
        EXPECT_GT(image.pixelColor(52, y).alpha(), 0) << y;
    EXPECT_TRUE(isBubbleColour(image, 52, 14));
    // The tip's pixels, one each side of the point, partly covered by the border.
    for (const int x : {51, 52}) {
        const QColor tip = image.pixelColor(x, 1);
        EXPECT_GT(tip.alpha(), 40) << x;
        // The colour is read with its alpha divided out, so even a faint pixel of the white border
        // has a high red value.
        EXPECT_GT(tip.red(), 200) << x;
    }
    // The point is at 500 - 448 = 52 in the window, which is the boundary between columns 51 and
    // 52, so both get the same coverage.
    EXPECT_EQ(image.pixelColor(51, 1), image.pixelColor(52, 1));
    EXPECT_TRUE(isClear(image, 50, 1));
    EXPECT_TRUE(isClear(image, 53, 1));

    // Without the arrow: the same window, the arrow's pixels gone, the top edge closed.
    const QRect frame = w->geometry();
    w->setHasArrow(0);
    // Hiding the arrow keeps its 16 rows reserved, so neither the window nor the view jumps when
    // it is switched.
    EXPECT_EQ(w->geometry(), frame);
    EXPECT_EQ(w->view()->geometry(), QRect(2, 18, 100, 50));
    const QImage bare = render(*w);
    for (int y = 0; y <= 16; ++y)
        EXPECT_TRUE(isClear(bare, 52, y)) << y;
    // The border now runs across the place where the arrow used to open into the box.
    EXPECT_TRUE(isWhite(bare, 52, 17));
    EXPECT_TRUE(isWhite(bare, 52, 18));
    EXPECT_TRUE(isBubbleColour(bare, 52, 43));
}

TEST(KitCallout, BorderColourWidthAndAPatternFill)
{
    const auto w = ZoAttachedWindow::create(viewOfSize(100, 50), {500, 400}, nullptr, CalloutAbove);
    w->setBorderColor(Qt::blue);
    EXPECT_EQ(render(*w).pixelColor(1, 20), QColor(Qt::blue));

    // At twice the pixel ratio the border is as wide in device pixels.
    const QImage twice = render(*w, 2.0);
    // Two points of border are four device pixels here: columns 2 to 5 are blue, with the clear
    // edge at 1 and the fill from 6.
    EXPECT_EQ(twice.pixelColor(2, 40), QColor(Qt::blue));
    EXPECT_EQ(twice.pixelColor(5, 40), QColor(Qt::blue));
    EXPECT_EQ(twice.pixelColor(1, 40).alpha(), 0);
    EXPECT_NE(twice.pixelColor(6, 40), QColor(Qt::blue));

    w->setBorderWidth(0);
    // With no border the fill reaches the path itself, so the pixel that was blue takes the bubble
    // colour.
    EXPECT_TRUE(isBubbleColour(render(*w), 1, 20));

    QImage tile(4, 4, QImage::Format_ARGB32);
    tile.fill(Qt::red);
    w->setBackgroundImage(QImage());
    // An empty image is ignored and the colour stays in use.
    EXPECT_TRUE(isBubbleColour(render(*w), 52, 20));
    w->setBackgroundImage(tile);
    EXPECT_EQ(render(*w).pixelColor(52, 20), QColor(Qt::red));
    // The pattern is confined to the bubble and does not reach the window's corner.
    EXPECT_EQ(render(*w).pixelColor(0, 0).alpha(), 0);
    w->setBackgroundColor(QColor(0, 128, 0));
    EXPECT_EQ(w->windowBackgroundColor().color(), QColor(0, 128, 0));
    // Colour and pattern share one background, so setting the colour replaces the tile.
    EXPECT_EQ(render(*w).pixelColor(52, 20), QColor(0, 128, 0));
}

TEST(KitCallout, IsAFramelessTranslucentToolWindowThatShowsItsBubble)
{
    auto w = ZoAttachedWindow::create(viewOfSize(100, 50), {300, 200}, nullptr, CalloutBelow);
    EXPECT_TRUE(w->windowFlags().testFlag(Qt::Tool));
    EXPECT_TRUE(w->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_FALSE(w->windowFlags().testFlag(Qt::NoDropShadowWindowHint));
    EXPECT_FALSE(w->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));
    EXPECT_TRUE(w->testAttribute(Qt::WA_TranslucentBackground));
    // An open callout must not keep the application running after its last ordinary window has
    // closed.
    EXPECT_FALSE(w->testAttribute(Qt::WA_QuitOnClose));

    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    w->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(w.get()));

    // What the window paints on screen is the bubble.
    const QImage shown = w->grab().toImage();
    EXPECT_TRUE(isClear(shown, 0, 0));
    EXPECT_TRUE(isClear(shown, 40, 10));
    EXPECT_TRUE(isWhite(shown, 1, 43));
    // This pixel is covered by the view, but a plain child QWidget fills no background of its own,
    // so the bubble shows through.
    EXPECT_TRUE(isBubbleColour(shown, 52, 43));

    // A resize from outside is answered with a redisplay at the bubble's size.
    w->resize(300, 300);
    // The size is put back while events are processed, not within resize, so the test waits for up
    // to a second.
    EXPECT_TRUE(QTest::qWaitFor([&] { return w->size() == QSize(104, 70); }, 1000));
    EXPECT_EQ(w->geometry(), QRect(248, 200, 104, 70));
}

TEST(KitCallout, AClosingByTheUserGoesToTheParentWindow)
{
    QWidget parent;
    parent.setGeometry(100, 100, 400, 300);
    parent.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
    auto w = ZoAttachedWindow::create(viewOfSize(60, 30), {200, 150}, &parent);
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    // The native window is tied to the parent's, which the window system uses to keep the callout
    // above it.
    EXPECT_EQ(w->windowHandle()->transientParent(), parent.windowHandle());

    // The window system's close: the parent closes, the callout stays.
    QCloseEvent byUser;
    // The spontaneous flag is what marks an event as coming from the window system, and with it a
    // close by the user as opposed to one by the program.
    QSpontaneKeyEvent::setSpontaneous(&byUser);
    // Delivered through notify because sendEvent would clear the spontaneous flag.
    QApplication::instance()->notify(w.get(), &byUser); // as the window system delivers it
    // The callout refuses the event, so Qt does not hide it.
    EXPECT_FALSE(byUser.isAccepted());
    EXPECT_FALSE(parent.isVisible());
    EXPECT_TRUE(w->isVisible());

    // The program's own close closes the callout only.
    parent.show();
    // This close event is not spontaneous, so it is not passed on to the parent.
    w->close();
    EXPECT_FALSE(w->isVisible());
    EXPECT_TRUE(parent.isVisible());

    w->show();
    // Called by the program, but it takes the same path as a close by the user and reaches the
    // parent.
    w->performClose();
    EXPECT_FALSE(parent.isVisible());
    EXPECT_TRUE(w->isVisible());

    // Without a parent window the callout closes itself.
    auto alone = ZoAttachedWindow::create(viewOfSize(60, 30), {200, 150});
    alone->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(alone.get()));
    alone->performClose();
    EXPECT_FALSE(alone->isVisible());
}
