#include "platform/trackingarea.h"

#include "platform/keyedarchive.h"
#include "platform/testing/manualscheduler.h"
#include "platform/testing/scriptedpointer.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

#include <functional>

using namespace selvano;

namespace {

// Writes down every event it gets, as "entered 12,7" (location in the window).
class RecordingOwner : public QObject, public TrackingAreaOwner {
public:
    void mouseEntered(const TrackingEvent& e) override { record(QStringLiteral("entered"), e); }
    void mouseExited(const TrackingEvent& e) override { record(QStringLiteral("exited"), e); }
    void mouseMoved(const TrackingEvent& e) override { record(QStringLiteral("moved"), e); }
    QStringList takeLog() { return std::exchange(log, {}); }

    QStringList log;
    std::function<void(const TrackingEvent&)> onEvent;

private:
    void record(const QString& what, const TrackingEvent& e)
    {
        log << QStringLiteral("%1 %2,%3").arg(what).arg(e.locationInWindow.x()).arg(e.locationInWindow.y());
        if (onEvent)
            onEvent(e);
    }
};

class Tracking : public ::testing::Test {
protected:
    Tracking() : registry(&scheduler, &pointer)
    {
        window.setGeometry(200, 100, 400, 300);
        view = new QWidget(&window);
        view->setGeometry(10, 20, 100, 50);
        other = new QWidget(&window);
        other->setGeometry(200, 20, 100, 50);
        window.show();
        QApplication::processEvents();
    }
    // A point given in the view's coordinates, as the pointer reports it.
    void pointAt(int x, int y) { pointer.pos = view->mapToGlobal(QPoint(x, y)); }
    void pass() { scheduler.advance(0.1); }
    TrackingAreaPtr area(quint32 options, QObject* owner = nullptr)
    {
        return std::make_shared<ZoTrackingArea>(QRectF(0, 0, 100, 50), options, owner ? owner : &owner1);
    }

    ManualScheduler scheduler;
    ScriptedPointer pointer;
    TrackingRegistry registry;
    QWidget window;
    QWidget* view;
    QWidget* other;
    RecordingOwner owner1;
};

} // namespace

TEST_F(Tracking, PointerBehaviourByOptions)
{
    // Each step: the pointer (in the view's coordinates, or outside), the buttons held, whether the
    // program is active and the window key; then one pass, and what the owner got in it.
    struct Step {
        QPoint at;
        Qt::MouseButtons held = Qt::NoButton;
        bool active = true;
        bool key = true;
        QStringList expected;
    };
    const QPoint out(150, 5);
    const struct {
        const char* what;
        quint32 options;
        std::vector<Step> steps;
    } cases[] = {
        {"assumed inside, registered outside: exited on the first pass",
         0x181,
         {{out, {}, true, true, {"exited 160,25"}}, {out, {}, true, true, {}}}},
        {"entered and moved: entering sends only entered, moved only on a change",
         0x083,
         {{{5, 5}, {}, true, true, {"entered 15,25"}},
          {{5, 5}, {}, true, true, {"moved 15,25"}},
          {{5, 5}, {}, true, true, {}},
          {{6, 5}, {}, true, true, {"moved 16,25"}},
          {out, {}, true, true, {"exited 160,25"}}}},
        {"moved alone: no entered or exited, first pass inside only sets the flag",
         0x082,
         {{{5, 5}, {}, true, true, {}},
          {{7, 8}, {}, true, true, {"moved 17,28"}},
          {out, {}, true, true, {}},
          {{9, 9}, {}, true, true, {"moved 19,29"}}}},
        {"minimum edges in, maximum edges out",
         0x081,
         {{{0, 0}, {}, true, true, {"entered 10,20"}},
          {{100, 10}, {}, true, true, {"exited 110,30"}},
          {{99, 49}, {}, true, true, {"entered 109,69"}},
          {{50, 50}, {}, true, true, {"exited 60,70"}}}},
        {"a held button without 0x400 keeps the state",
         0x081,
         {{{5, 5}, Qt::LeftButton, true, true, {}},
          {{5, 5}, Qt::RightButton, true, true, {}},
          {{5, 5}, Qt::MiddleButton, true, true, {"entered 15,25"}},
          {out, Qt::LeftButton, true, true, {}},
          {out, {}, true, true, {"exited 160,25"}}}},
        {"a held button with 0x400 keeps tracking",
         0x481,
         {{{5, 5}, Qt::LeftButton, true, true, {"entered 15,25"}}, {out, Qt::LeftButton, true, true, {"exited 160,25"}}}},
        {"key window only: untouched while not key or the program inactive",
         0x021,
         {{{5, 5}, {}, true, false, {}},
          {{5, 5}, {}, false, true, {}},
          {{5, 5}, {}, true, true, {"entered 15,25"}},
          {out, {}, false, true, {}},
          {out, {}, true, false, {}},
          {out, {}, true, true, {"exited 160,25"}}}},
        {"active program: the key window does not matter",
         0x041,
         {{{5, 5}, {}, true, false, {"entered 15,25"}}, {out, {}, false, true, {}}, {out, {}, true, false, {"exited 160,25"}}}},
    };
    for (const auto& c : cases) {
        RecordingOwner owner;
        const auto a = area(c.options, &owner);
        registry.addTrackingArea(a, view);
        int n = 0;
        for (const Step& s : c.steps) {
            pointAt(s.at.x(), s.at.y());
            pointer.held = s.held;
            pointer.active = s.active;
            pointer.keyWindows.clear();
            if (s.key)
                pointer.keyWindows.insert(&window);
            pass();
            EXPECT_EQ(owner.takeLog(), s.expected) << c.what << ", step " << n;
            ++n;
        }
        registry.removeTrackingArea(a, view);
        EXPECT_FALSE(registry.isTimerRunning()) << c.what;
    }
}

TEST_F(Tracking, RegistryRefusesListsOnceAndRunsItsTimerWhileItHoldsAreas)
{
    const auto refused = area(0x001);
    registry.addTrackingArea(refused, view);
    registry.addTrackingArea(area(0x080), view);
    registry.addTrackingArea(area(0x200 | 0x100 | 0x400), view);
    EXPECT_FALSE(registry.trackingAreasForView(view).has_value());
    EXPECT_FALSE(registry.isTimerRunning());
    EXPECT_FALSE(registry.trackingAreasForView(nullptr).has_value());

    const auto a = area(0x181);
    registry.addTrackingArea(a, view);
    EXPECT_TRUE(a->_inside());
    a->_setNotInside();
    registry.addTrackingArea(a, view);
    EXPECT_TRUE(a->_inside()); // 0x100 again
    ASSERT_TRUE(registry.trackingAreasForView(view).has_value());
    EXPECT_EQ(registry.trackingAreasForView(view)->size(), 1u);
    EXPECT_TRUE(registry.isTimerRunning());

    // A second area keeps its order; removing an area the view does not hold changes nothing.
    const auto b = area(0x081);
    registry.addTrackingArea(b, view);
    registry.removeTrackingArea(area(0x081), view);
    registry.removeTrackingArea(b, other);
    EXPECT_EQ(*registry.trackingAreasForView(view), (std::vector<TrackingAreaPtr>{a, b}));

    registry.removeTrackingArea(a, view);
    EXPECT_TRUE(registry.isTimerRunning());
    registry.removeTrackingArea(b, view);
    EXPECT_FALSE(registry.isTimerRunning());
    EXPECT_FALSE(registry.trackingAreasForView(view).has_value());

    // The next registration starts a new timer, a pass every 0.1 s.
    registry.addTrackingArea(b, view);
    EXPECT_TRUE(registry.isTimerRunning());
    pointAt(5, 5);
    scheduler.advance(0.05);
    EXPECT_TRUE(owner1.log.isEmpty());
    scheduler.advance(0.05);
    EXPECT_EQ(owner1.takeLog(), QStringList{"entered 15,25"});
}

// In the background with the pointer away from the program's windows, the registry does not
// poll; it reports just what a registry polling all the time reports. Each step sets the pointer
// (over the view, over the window beside the view, or away from the program), whether the program
// is active, and lets the window system tell; then a pass.
TEST_F(Tracking, PollsOnlyWhileThePointerCanMatterAndReportsAsEver)
{
    ScriptedPointer always; // cannot tell where the pointer is: polls as long as it holds areas
    TrackingRegistry polling(&scheduler, &always);
    enum Where { OnView, BesideView, Away };
    struct Step {
        Where where;
        bool active;
        QStringList expected;
        bool polls; // afterwards
    };
    const struct {
        const char* what;
        quint32 options;
        std::vector<Step> steps;
    } cases[] = {
        {"always active (the side view's areas)",
         0x481,
         {{Away, false, {}, false},
          {BesideView, false, {}, true},
          {OnView, false, {"entered 15,25"}, true},
          {Away, false, {"exited 160,-180"}, false},
          {Away, true, {}, true},
          {OnView, true, {"entered 15,25"}, true},
          {OnView, false, {}, true},
          {Away, false, {"exited 160,-180"}, false},
          {Away, false, {}, false}}},
        {"active program only",
         0x041,
         {{OnView, true, {"entered 15,25"}, true},
          {Away, true, {"exited 160,-180"}, true},
          {Away, false, {}, false},
          {OnView, false, {}, true},
          {BesideView, false, {}, true},
          {Away, false, {}, false},
          {OnView, true, {"entered 15,25"}, true}}},
        {"assumed inside: polls until it is told the pointer is out",
         0x181,
         {{Away, false, {"exited 160,-180"}, false}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        pointer.windowsUnderPointer = QSet<const QWidget*>{};
        pointer.active = false;
        RecordingOwner mine, theirs;
        const auto a = area(c.options, &mine);
        const auto b = area(c.options, &theirs);
        registry.addTrackingArea(a, view);
        polling.addTrackingArea(b, view);
        int n = 0;
        for (const Step& s : c.steps) {
            pointAt(s.where == OnView ? 5 : 150, s.where == Away ? -200 : 5);
            if (s.where != Away)
                pointer.windowsUnderPointer = QSet<const QWidget*>{&window};
            else
                pointer.windowsUnderPointer = QSet<const QWidget*>{};
            always.pos = pointer.pos;
            pointer.active = always.active = s.active;
            pointer.tellChange();
            const int queries = pointer.positionQueries;
            pass();
            const QStringList got = mine.takeLog();
            EXPECT_EQ(got, s.expected) << "step " << n;
            EXPECT_EQ(theirs.takeLog(), got) << "step " << n;
            EXPECT_EQ(registry.isTimerRunning(), s.polls) << "step " << n;
            if (!s.polls && s.expected.isEmpty()) {
                EXPECT_EQ(pointer.positionQueries, queries) << "step " << n; // not even asked
            }
            ++n;
        }
        // Nothing is asked while it waits, however long.
        if (!registry.isTimerRunning()) {
            const int queries = pointer.positionQueries;
            scheduler.advance(60);
            EXPECT_EQ(pointer.positionQueries, queries);
        }
        registry.removeTrackingArea(a, view);
        polling.removeTrackingArea(b, view);
        EXPECT_FALSE(registry.isTimerRunning());
    }
    // The handler a registry gone left behind finds nothing to do.
    {
        ScriptedPointer p;
        { TrackingRegistry gone(&scheduler, &p); }
        p.tellChange();
    }
}

TEST_F(Tracking, AViewOutOfItsWindowIsSetOutsideSilentlyAndTheOthersGoOn)
{
    RecordingOwner second;
    const auto a = area(0x081);
    const auto b = std::make_shared<ZoTrackingArea>(QRectF(0, 0, 100, 50), 0x081, &second);
    registry.addTrackingArea(a, view);
    registry.addTrackingArea(b, other);
    pointAt(5, 5);
    pass();
    EXPECT_EQ(owner1.takeLog(), QStringList{"entered 15,25"});
    EXPECT_TRUE(a->_inside());

    view->setParent(nullptr); // taken out of its window, shown in none
    pointer.pos = other->mapToGlobal(QPoint(1, 1));
    pass();
    EXPECT_FALSE(a->_inside());
    EXPECT_TRUE(owner1.takeLog().isEmpty());
    EXPECT_EQ(second.takeLog(), QStringList{"entered 201,21"});
    view->setParent(&window);
    view->show();

    // A hidden window holds its views in no window too.
    window.hide();
    pass();
    EXPECT_FALSE(b->_inside());
    EXPECT_TRUE(second.takeLog().isEmpty());
}

TEST_F(Tracking, DestroyedViewsAndOwnersAreLetGo)
{
    auto* gone = new RecordingOwner;
    const auto a = area(0x081, gone);
    registry.addTrackingArea(a, view);
    delete gone;
    EXPECT_EQ(a->owner(), nullptr);
    pointAt(5, 5);
    pass(); // no owner to tell: no crash, the flag still follows
    EXPECT_TRUE(a->_inside());

    delete view;
    view = nullptr;
    EXPECT_EQ(registry.viewCount(), 0);
    EXPECT_FALSE(registry.isTimerRunning());
    pass();
}

TEST_F(Tracking, OwnersMayChangeTheRegistryWhileTheyHandleAnEvent)
{
    RecordingOwner first, second;
    const auto a = std::make_shared<ZoTrackingArea>(QRectF(0, 0, 100, 50), 0x081, &first);
    const auto b = std::make_shared<ZoTrackingArea>(QRectF(0, 0, 100, 50), 0x081, &second);
    const auto added = std::make_shared<ZoTrackingArea>(QRectF(0, 0, 100, 50), 0x081, &second);
    registry.addTrackingArea(a, view);
    registry.addTrackingArea(b, view);
    // The first owner, on entering, removes the second area and adds another.
    first.onEvent = [&](const TrackingEvent&) {
        registry.removeTrackingArea(b, view);
        registry.addTrackingArea(added, view);
    };
    pointAt(5, 5);
    pass();
    EXPECT_EQ(first.takeLog(), QStringList{"entered 15,25"});
    EXPECT_TRUE(second.takeLog().isEmpty()); // removed during the pass: nothing more in it
    EXPECT_FALSE(b->_inside());
    first.onEvent = nullptr;
    pass(); // the added one joins now
    EXPECT_EQ(second.takeLog(), QStringList{"entered 15,25"});

    // An owner that removes the last area inside the timer's own tick stops it safely.
    first.onEvent = [&](const TrackingEvent&) {
        registry.removeTrackingArea(a, view);
        registry.removeTrackingArea(added, view);
    };
    pointAt(150, 5);
    pass();
    EXPECT_FALSE(registry.isTimerRunning());
    pass();
}

TEST_F(Tracking, CopiesAndTheArchiveForm)
{
    Dict info;
    info.set(QStringLiteral("row"), Value::int32(3));
    const auto a = std::make_shared<ZoTrackingArea>(QRectF(1.5, 2, 30, 40), 0x481, &owner1, Value::dict(info));
    registry.addTrackingArea(a, view);
    const auto copy = a->copy();
    EXPECT_EQ(copy->rect(), a->rect());
    EXPECT_EQ(copy->options(), 0x481u);
    EXPECT_EQ(copy->owner(), &owner1);
    EXPECT_EQ(copy->userInfo(), a->userInfo());
    EXPECT_TRUE(a->_inside() == false && copy->_inside() == false);
    EXPECT_FALSE(registry.trackingAreasForView(view)->at(0) == copy);

    for (const bool ownerArchived : {false, true}) {
        KeyedArchiver archiver;
        const KeyedArchiver::Uid ownerUid = archiver.encode(Value::string(QStringLiteral("owner")));
        const auto uid = a->encode(archiver, [&](QObject* o) -> std::optional<KeyedArchiver::Uid> {
            if (ownerArchived && o == &owner1)
                return ownerUid;
            return std::nullopt;
        });
        KeyedUnarchiver reader;
        ASSERT_TRUE(reader.open(archiver.finish(uid)).ok);
        const auto root = reader.top();
        EXPECT_EQ(reader.decode(reader.field(root, QStringLiteral("_rect"))).value().toString(),
                  QStringLiteral("{{1.5, 2}, {30, 40}}"));
        EXPECT_EQ(reader.field(root, QStringLiteral("_owner")) != 0, ownerArchived);
        const auto back = ZoTrackingArea::decode(reader, root, [&](KeyedUnarchiver::Uid) { return &owner1; });
        ASSERT_TRUE(back.ok()) << back.error().toStdString();
        EXPECT_EQ(back.value()->rect(), a->rect());
        EXPECT_EQ(back.value()->options(), 0x481u);
        EXPECT_EQ(back.value()->userInfo(), a->userInfo());
        EXPECT_EQ(back.value()->owner(), ownerArchived ? &owner1 : nullptr);
    }
}

// The program's pointer source takes the pointer's place from the pointer events of the program's
// windows, without asking the window server each time; once the pointer has left them it asks once.
TEST(QtPointer, FollowsThePointerEventsAndAsksTheServerOnlyAfterALeave)
{
    QtPointerSource source;
    QWidget window;
    window.resize(200, 100);
    window.show();
    QCursor::setPos(40, 50);
    const QPoint server = QCursor::pos();
    QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), QPointF(321, 123), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &move);
    EXPECT_EQ(source.position(), QPoint(321, 123));
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(6, 6), QPointF(322, 124), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(&window, &press);
    EXPECT_EQ(source.position(), QPoint(322, 124));
    // A widget inside the window left: the pointer is still over the window.
    QEvent childLeave(QEvent::Leave);
    QApplication::sendEvent(&window, &childLeave);
    EXPECT_EQ(source.position(), QPoint(322, 124));
    // The window itself left: where the pointer went is asked.
    ASSERT_NE(window.windowHandle(), nullptr);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(window.windowHandle(), &leave);
    EXPECT_EQ(source.position(), server);
}
