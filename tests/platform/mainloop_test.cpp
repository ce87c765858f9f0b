/*
 * Checks delayed and repeating calls on the Qt event loop, then notifications delivered by name.
 * The scheduler tests queue work and pump events through processEventsUntil, because queued calls
 * run only when the loop turns; spinNestedLoop plays the part of a modal dialog. The notification
 * tests need no loop, since post() has called the observers by the time it returns.
 */
#include "platform/mainloop.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

#include <functional>
#include <thread>

using namespace selvano;

namespace {

// Runs the event loop until the condition holds or 10 s have passed.
bool processEventsUntil(const std::function<bool()>& condition)
{
    // The deadline turns a callback that never comes into a failed expectation instead of a hang.
    QDeadlineTimer deadline(10000);
    while (!condition() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // Asked again, so a condition met in the last pass before the deadline still counts.
    return condition();
}

// Spins a nested event loop for a while, as QMessageBox::exec() does.
void spinNestedLoop(int milliseconds)
{
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace

// ---- QtScheduler ----------------------------------------------------------------

TEST(QtScheduler, RunsOnTheEventLoopByDueTimeThenInOrder)
{
    QtScheduler s;
    QString order;
    // Queued with the longest delay first, so "0abc" can come only from sorting by due time; a and
    // b ask for the same delay and keep their calling order.
    s.performAfterDelay(0.03, [&] { order += QLatin1Char('c'); });
    s.performAfterDelay(0.01, [&] { order += QLatin1Char('a'); });
    s.performAfterDelay(0.01, [&] { order += QLatin1Char('b'); });
    s.performAfterDelay(0, [&] { order += QLatin1Char('0'); });
    // Even a delay of 0 does not run inside performAfterDelay itself.
    EXPECT_EQ(order, QString());
    EXPECT_TRUE(processEventsUntil([&] { return order.size() == 4; }));
    EXPECT_EQ(order, QStringLiteral("0abc"));
    EXPECT_GE(s.now(), 0.03);
}

TEST(QtScheduler, HoldsCallsAndTicksInsideNestedModalLoops)
{
    QtScheduler s;
    int calls = 0;
    int ticks = 0;
    auto timer = s.startRepeating(0.005, [&] { ++ticks; });
    // A first tick proves the timer runs, so the silence below is the work of beginModal().
    ASSERT_TRUE(processEventsUntil([&] { return ticks > 0; }));

    s.beginModal();
    const int ticksBefore = ticks;
    s.performAfterDelay(0, [&] { ++calls; });
    // 60 ms would fit about twelve ticks of 5 ms and the call with no delay.
    spinNestedLoop(60); // Qt's own timers fire in here; ours must not
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(ticks, ticksBefore);
    s.endModal();
    // endModal() does not run the held call itself; that waits for the outer loop.
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(processEventsUntil([&] { return calls == 1 && ticks > ticksBefore; }));
    timer->stop();
}

TEST(QtScheduler, AcceptsCallsFromOtherThreadsAndRunsThemOnTheMainThread)
{
    QtScheduler s;
    bool onMain = false;
    bool ran = false;
    std::thread worker([&] {
        s.performAfterDelay(0, [&] {
            onMain = QThread::currentThread() == QCoreApplication::instance()->thread();
            ran = true;
        });
    });
    // No events are pumped while joining, so performAfterDelay must return without waiting for the
    // main thread, or this would deadlock.
    worker.join();
    EXPECT_TRUE(processEventsUntil([&] { return ran; }));
    EXPECT_TRUE(onMain);
}

// ---- NotificationCenter ---------------------------------------------------------

TEST(NotificationCenter, DeliversByNameInRegistrationOrder)
{
    NotificationCenter nc;
    QStringList heard;
    // Only the addresses matter, as the observers' identities. b registers under two names, and
    // one removeObserver(&b) drops both.
    int a = 0, b = 0;
    nc.addObserver(SPLITACTIONNF, &a, [&] { heard << QStringLiteral("a split"); });
    nc.addObserver(CLOSEMULTIPOPOVERNF, &b, [&] { heard << QStringLiteral("b close"); });
    nc.addObserver(SPLITACTIONNF, &b, [&] { heard << QStringLiteral("b split"); });

    nc.post(SPLITACTIONNF);
    nc.post(SAVEDATANF); // nobody listens
    nc.post(CLOSEMULTIPOPOVERNF);
    EXPECT_EQ(heard, QStringList({QStringLiteral("a split"), QStringLiteral("b split"), QStringLiteral("b close")}));

    heard.clear();
    nc.removeObserver(&b);
    nc.post(SPLITACTIONNF);
    nc.post(CLOSEMULTIPOPOVERNF);
    EXPECT_EQ(heard, QStringList({QStringLiteral("a split")}));
}

TEST(NotificationCenter, ChangesDuringADeliveryAreSafe)
{
    NotificationCenter nc;
    QStringList heard;
    int a = 0, b = 0, c = 0, late = 0;
    nc.addObserver(SAVEDATANF, &a, [&] {
        heard << QStringLiteral("a");
        nc.removeObserver(&a); // removes itself while running
        nc.removeObserver(&b); // and the next one, which must not be called
        nc.addObserver(SAVEDATANF, &late, [&] { heard << QStringLiteral("late"); });
    });
    nc.addObserver(SAVEDATANF, &b, [&] { heard << QStringLiteral("b"); });
    nc.addObserver(SAVEDATANF, &c, [&] { heard << QStringLiteral("c"); });

    nc.post(SAVEDATANF);
    EXPECT_EQ(heard, QStringList({QStringLiteral("a"), QStringLiteral("c")}));
    heard.clear();
    // The late observer missed the delivery that added it and now comes last.
    nc.post(SAVEDATANF);
    EXPECT_EQ(heard, QStringList({QStringLiteral("c"), QStringLiteral("late")}));
}
