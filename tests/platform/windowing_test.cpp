/*
 * Checks where top-level windows are placed and sized, in two ways. Table-driven tests pass plain
 * rectangles and frame margins to the pure geometry functions, so expected values are exact and
 * independent of the display. The other tests show real widgets on the primary screen and compare
 * their resulting geometry with that screen's available area, which needs a running QApplication.
 * Rectangles passed to the geometry functions describe the client area, and the frame margins are
 * added outside it when limits are applied.
 */
#include "platform/windowing.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QDialog>
#include <QGuiApplication>
#include <QMessageBox>
#include <QTimer>
#include <QScreen>
#include <QWidget>

using namespace selvano;

TEST(Windowing, AWindowIsShownCentredOnThePrimaryScreen)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    // A fatal assertion, because the pointer is dereferenced further down.
    ASSERT_NE(screen, nullptr);
    QWidget window(nullptr, Qt::FramelessWindowHint); // its frame is known before it is shown
    // Odd sides have an exact middle pixel: 301 columns from 0 end at 300, with centre 150. The
    // centres can then be compared for equality without a rounding tolerance.
    window.resize(301, 201);
    window.move(0, 0);
    showCentredInFront(&window);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.frameGeometry().center(), screen->availableGeometry().center());

    // Hiding and moving back to the corner keeps the first call's result from satisfying the
    // second check, which names the screen explicitly.
    window.hide();
    window.move(0, 0);
    showCentredInFront(&window, screen);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.frameGeometry().center(), screen->availableGeometry().center());
}

TEST(Windowing, AResizeKeepsTheTopEdgeAndMovesUpOnlyToStayOnTheScreen)
{
    // QRect::bottom() is top + height - 1, so 30 + 994 - 1 = 1023 is the last usable row.
    const QRect area(0, 30, 1280, 994); // below a 30-pixel panel; bottom() is 1023
    const QMargins frame(1, 24, 1, 1);  // a title bar of 24 pixels above the client area
    // The limit applies to the framed window. With height 823 the client ends at 200 + 823 - 1 =
    // 1022 and the lower border takes row 1023; height 824 needs one row more, so the top goes to
    // 199. At height 2000 the top stops at 30 + 24 = 54, keeping the title bar below the panel,
    // and the bottom overflows. Only the vertical position is corrected: x stays 1000 although the
    // right edge passes 1280.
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
    // While the window is hidden the new geometry must be in place on return, with no event
    // processing in between.
    resizeKeepingTopEdge(&window, QSize(300, 200));
    EXPECT_EQ(window.geometry(), QRect(50, 60, 300, 200));

    window.show();
    resizeKeepingTopEdge(&window, QSize(320, 120), 100);
    // targetGeometry gives the end of the running glide, whereas geometry() may still be an
    // intermediate step.
    EXPECT_EQ(targetGeometry(&window), QRect(50, 60, 320, 120));
    // A second resize during the first starts from where the first was going.
    resizeKeepingTopEdge(&window, QSize(280, 140), 100);
    EXPECT_EQ(targetGeometry(&window), QRect(50, 60, 280, 140));
    QElapsedTimer clock;
    clock.start();
    // The glide advances only while events are processed. The 3000 ms limit lets a glide that
    // never arrives fail the check below instead of hanging the test.
    while (window.geometry() != QRect(50, 60, 280, 140) && clock.elapsed() < 3000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_EQ(window.geometry(), QRect(50, 60, 280, 140));
    // Once the glide is over, the target and the actual geometry must agree.
    EXPECT_EQ(targetGeometry(&window), window.geometry());
}

TEST(Windowing, AWindowOpensWhollyInsideTheScreenShrunkWhenTheScreenIsSmall)
{
    const QMargins frame(1, 24, 1, 1);
    const QRect screen900(0, 0, 1440, 900);
    const QRect screen768(0, 0, 1024, 768);
    const QRect panelTop(0, 28, 1024, 740); // a panel at the top takes 28 pixels
    // The client area has to leave room for the frame. On 1024 x 768 the largest client is 1024 -
    // 2 = 1022 by 768 - 25 = 743, placed at (1, 24). The help window's 560 rows plus one border
    // row put its top at 768 - 1 - 560 = 207, and a window off to the right moves to x = 1024 - 1
    // - 400 = 623. A minimum height of 800 wins over the 743 available, so the top stays at 24 and
    // the bottom overflows.
    const struct {
        const char* what;
        QRect geometry;
        QSize minimum;
        QRect available;
        QRect expected;
    } cases[] = {
        {"the help window below the middle of a 900-pixel screen", {460, 355, 520, 560}, {}, screen900, {460, 339, 520, 560}},
        {"the same on 1024 x 768", {460, 355, 520, 560}, {}, screen768, {460, 207, 520, 560}},
        {"a window already inside keeps its place", {100, 100, 400, 300}, {}, screen768, {100, 100, 400, 300}},
        {"taller than the screen: shrunk to it", {50, 40, 900, 900}, {}, screen768, {50, 24, 900, 743}},
        {"wider and taller than the screen: shrunk both ways", {0, 0, 1400, 1000}, {}, screen768, {1, 24, 1022, 743}},
        {"shrunk no further than its minimum", {0, 0, 800, 900}, {800, 800}, screen768, {1, 24, 800, 800}},
        {"off to the left and above", {-300, -50, 400, 300}, {}, screen768, {1, 24, 400, 300}},
        {"off to the right", {900, 100, 400, 300}, {}, screen768, {623, 100, 400, 300}},
        {"under a panel at the top", {10, 10, 400, 300}, {}, panelTop, {10, 52, 400, 300}},
        {"no screen known: left as it is", {10, 900, 400, 300}, {}, QRect(), {10, 900, 400, 300}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QRect fitted = fittedWindowGeometry(c.geometry, frame, c.minimum, c.available);
        EXPECT_EQ(fitted, c.expected);
        // Containment cannot be demanded without an area, nor with the 800-pixel minimum, which
        // exceeds the screen. An omitted minimum is a default QSize, which counts as empty.
        if (!c.available.isEmpty() && c.minimum.isEmpty()) {
            EXPECT_TRUE(c.available.contains(fitted.marginsAdded(frame)));
        }
    }
}

TEST(Windowing, EveryWindowOfTheProgramIsShownOnTheScreen)
{
    QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    const QRect available = screen->availableGeometry();
    QWidget main;
    main.resize(300, 200);
    main.show();
    // Installed through one window, yet the checks below expect it to act on a child window and on
    // one without a parent.
    installWindowFitting(&main);
    // A window placed low on the screen, and one larger than the screen.
    QWidget low(&main, Qt::Window);
    low.resize(available.width() / 2, available.height() * 2 / 3);
    // The top lies a third of the height above the bottom edge while the window is two thirds
    // tall, so about half of it would hang off the screen.
    low.move(available.left() + 10, available.bottom() - available.height() / 3);
    low.show();
    // No events are processed after show(), so the fitting must already have happened when it
    // returns.
    EXPECT_TRUE(available.contains(low.frameGeometry())) << low.frameGeometry().y() << " + " << low.frameGeometry().height();
    QWidget large(nullptr, Qt::Window);
    large.resize(available.width() + 300, available.height() + 300);
    large.show();
    EXPECT_TRUE(available.contains(large.frameGeometry()));
    // Shown again after the user moved it away: back on the screen.
    low.hide();
    low.move(available.right() + 200, available.top());
    low.show();
    EXPECT_TRUE(available.contains(low.frameGeometry()));
}

TEST(Windowing, ADialogSitsOverItsWindowAndStaysOnTheScreen)
{
    const QMargins frame(1, 20, 1, 1); // openbox: a title bar of 20 pixels
    const QRect screen(0, 0, 1024, 768);
    const QRect owner(200, 150, 600, 400); // the window's client area
    // Centring gives x = 200 + (600 - 300) / 2 = 350 and y = 150 + (400 - 120) / 2 = 290. A
    // sheet's own title bar starts at the owner's client top, so its client begins at 150 + 20 =
    // 170. The screen limit comes last: the tall sheet would start at 320 but is raised to 768 - 1
    // - 700 = 67.
    const struct {
        const char* what;
        QSize size;
        QRect owner;
        DialogPlacement placement;
        QRect expected;
    } cases[] = {
        {"an alert centred over its window", {300, 120}, owner, DialogPlacement::Centred, {350, 290, 300, 120}},
        {"a sheet across the window's top, below its title bar", {300, 120}, owner, DialogPlacement::SheetAtTop,
         {350, 170, 300, 120}},
        {"over a window at the screen's edge: kept on the screen", {300, 120}, {900, 700, 600, 400},
         DialogPlacement::Centred, {723, 647, 300, 120}},
        {"a sheet taller than the screen below its window's top: moved up, title bar on the screen", {300, 700},
         {100, 300, 600, 400}, DialogPlacement::SheetAtTop, {250, 67, 300, 700}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QRect placed = dialogGeometry(c.size, frame, c.owner, frame, c.placement, screen);
        EXPECT_EQ(placed, c.expected);
        EXPECT_TRUE(screen.contains(placed.marginsAdded(frame)));
    }
    // A window larger than the screen is centred with its title bar and left edge on the screen.
    EXPECT_EQ(centredWindowGeometry({1100, 800}, frame, screen), QRect(1, 20, 1100, 800));
    // The framed size is what gets centred: (1024 - 602) / 2 + 1 = 212 across, and (768 - 421) / 2
    // = 173, plus the 20-pixel title bar, gives 193.
    EXPECT_EQ(centredWindowGeometry({600, 400}, frame, screen), QRect(212, 193, 600, 400));
}

// Alerts and sheets open over the window they concern, never at the screen's corner.
TEST(Windowing, AlertsAndSheetsOpenOverTheirWindow)
{
    QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    const QRect available = screen->availableGeometry();
    QWidget main(nullptr, Qt::FramelessWindowHint);
    main.setGeometry(available.left() + 300, available.top() + 200, 640, 420);
    main.show();
    installWindowFitting(&main);
    const QPoint mainCentre = main.geometry().center();

    // A sheet: across the window's top.
    QMessageBox sheet(QMessageBox::Warning, QStringLiteral("Achtung!"), QStringLiteral("Posten löschen?"),
                      QMessageBox::Ok | QMessageBox::Cancel, &main);
    // Without a frame, geometry() covers the whole window, so the sheet's top can be compared
    // directly with the main window's top.
    sheet.setWindowFlag(Qt::FramelessWindowHint);
    sheet.open();
    QCoreApplication::processEvents();
    EXPECT_EQ(sheet.windowModality(), Qt::WindowModal);
    // One pixel of tolerance covers the rounding of centres when the dialog's width, set by its
    // text and font, is odd or even.
    EXPECT_LE(std::abs(sheet.geometry().center().x() - mainCentre.x()), 1);
    EXPECT_EQ(sheet.geometry().top(), main.geometry().top());
    sheet.close();

    // An application-modal alert of the window: centred over it.
    QMessageBox alert(QMessageBox::Critical, QStringLiteral("Fehler!"), QStringLiteral("Die Datenbank konnte nicht gesichert werden."),
                      QMessageBox::Ok, &main);
    alert.setWindowFlag(Qt::FramelessWindowHint);
    QRect shownAt;
    // exec() blocks in its own event loop, so the timer has to be set beforehand. It fires inside
    // that loop, records the position while the alert is showing, and closes it so that exec()
    // returns.
    QTimer::singleShot(0, &alert, [&] {
        shownAt = alert.geometry();
        alert.accept();
    });
    alert.exec();
    // manhattanLength() adds both axes, so 2 allows one pixel of rounding in each.
    EXPECT_LE((shownAt.center() - mainCentre).manhattanLength(), 2) << shownAt.x() << "," << shownAt.y();

    // An alert without a window: over the main window, not at the corner.
    QMessageBox lonely(QMessageBox::Information, QStringLiteral("Hinweis"), QStringLiteral("Sicherungskopie"),
                       QMessageBox::Ok);
    lonely.setWindowFlag(Qt::FramelessWindowHint);
    QTimer::singleShot(0, &lonely, [&] {
        shownAt = lonely.geometry();
        lonely.accept();
    });
    lonely.exec();
    EXPECT_LE((shownAt.center() - mainCentre).manhattanLength(), 2) << shownAt.x() << "," << shownAt.y();

    // A dialog the program placed itself keeps its place.
    QDialog placed(&main);
    placed.setWindowFlag(Qt::FramelessWindowHint);
    placed.resize(200, 100);
    // Unlike the dialogs above, this one is moved before it is shown. The spot lies inside the
    // available area, so keeping the window on the screen gives no reason to shift it either.
    placed.move(available.topLeft() + QPoint(20, 30));
    placed.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(placed.pos(), available.topLeft() + QPoint(20, 30));
}
