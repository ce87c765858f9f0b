/*
 * Pins how a hand-driven scheduler orders delayed calls and timer ticks without real waiting.
 * Calls go in with a delay; advance then moves the clock and runs what falls due on the way, while
 * runPending runs what is due at the present moment. A modal session holds calls back until it has
 * ended and the scheduler is driven again. The last test lends the same clock to Date::now.
 */
#include "platform/testing/manualscheduler.h"
#include "platform/value.h"

#include <gtest/gtest.h>

using namespace selvano;

TEST(ManualScheduler, RunsByDueTimeThenInSchedulingOrder)
{
    ManualScheduler s;
    EXPECT_EQ(s.now(), 1434362400.0); // 2015-06-15 10:00:00 UTC
    QString order;
    const struct { double delay; char name; } calls[] = {{0.3, 'a'}, {0.1, 'b'}, {0.1, 'c'}, {0, 'd'}, {0.3, 'e'}, {1.7, 'f'}};
    for (const auto& c : calls)
        s.performAfterDelay(c.delay, [&order, n = c.name] { order += QLatin1Char(n); });

    EXPECT_EQ(s.pendingCount(), 6);
    EXPECT_EQ(order, QString()); // nothing runs inside performAfterDelay
    // runPending leaves the clock where it is, so of the six calls just the one with delay 0 is
    // due.
    s.runPending();
    EXPECT_EQ(order, QStringLiteral("d"));
    // Three steps of 0.1 reach the calls due at 0.3 exactly.
    s.advance(0.1);
    s.advance(0.1);
    EXPECT_EQ(order, QStringLiteral("dbc"));
    s.advance(0.1);
    EXPECT_EQ(order, QStringLiteral("dbcae"));
    EXPECT_EQ(s.pendingCount(), 1);
    // The step goes from 0.3 to 5.3 and passes 1.7, where f is due. The clock then goes on to the
    // end of the step, not just to the last call.
    s.advance(5);
    EXPECT_EQ(order, QStringLiteral("dbcaef"));
    EXPECT_DOUBLE_EQ(s.now(), 1434362400.0 + 5.3);
}

// While a call runs, the clock stands at its due time. The first call runs at 0.1, so its delay of
// 0 falls due at 0.1, ahead of the call at 0.2, and its delay of 0.3 at 0.4, past the end of the
// first step.
TEST(ManualScheduler, CallsScheduledByCallsRunWhenDueWithinTheStep)
{
    ManualScheduler s;
    QStringList ran;
    s.performAfterDelay(0.1, [&] {
        ran << QStringLiteral("first@%1").arg(s.now() - ManualScheduler::kDefaultStart, 0, 'f', 1);
        s.performAfterDelay(0, [&] { ran << QStringLiteral("at once"); });
        s.performAfterDelay(0.3, [&] { ran << QStringLiteral("later@%1").arg(s.now() - ManualScheduler::kDefaultStart, 0, 'f', 1); });
    });
    s.performAfterDelay(0.2, [&] { ran << QStringLiteral("second"); });
    s.advance(0.3);
    EXPECT_EQ(ran, QStringList({QStringLiteral("first@0.1"), QStringLiteral("at once"), QStringLiteral("second")}));
    s.advance(1);
    EXPECT_EQ(ran.last(), QStringLiteral("later@0.4"));
    EXPECT_EQ(s.pendingCount(), 0);
}

TEST(ManualScheduler, NothingRunsWhileModalAndHeldCallsRunAfterTheLastModal)
{
    ManualScheduler s;
    QString order;
    s.performAfterDelay(0.1, [&] { order += QLatin1Char('a'); });
    {
        ModalGuard outer(&s);
        s.performAfterDelay(0, [&] { order += QLatin1Char('b'); });
        {
            ModalGuard inner(&s); // a sheet's alert on top of a panel
            s.advance(1);
        }
        // The inner guard ended one of two nested sessions; the outer one still holds both calls.
        EXPECT_TRUE(s.isModal());
        s.advance(1);
        EXPECT_EQ(order, QString());
    }
    EXPECT_FALSE(s.isModal());
    EXPECT_EQ(order, QString()); // not inside endModal
    s.runPending();
    EXPECT_EQ(order, QStringLiteral("ba")); // b was due first (at 0, a at 0.1)
    s.endModal(); // an unbalanced end does no harm
    EXPECT_FALSE(s.isModal());
}

TEST(ManualScheduler, RepeatingTimerKeepsItsBeatAndFoldsTicksMissedWhileModal)
{
    ManualScheduler s;
    QList<double> ticks;
    auto timer = s.startRepeating(30, [&] { ticks << s.now() - ManualScheduler::kDefaultStart; });
    QString order;
    s.performAfterDelay(60, [&] { order += QLatin1Char('c'); }); // scheduled after the timer: ticks first at 60
    s.advance(95);
    EXPECT_EQ(ticks, QList<double>({30, 60, 90}));

    s.beginModal();
    s.advance(95); // 120, 150, 180 fall inside the modal session
    s.endModal();
    // The clock is at 190 here. The three missed ticks become one, which runs now and so records
    // 190.
    s.runPending();
    EXPECT_EQ(ticks, QList<double>({30, 60, 90, 190}));
    // The late tick does not shift the beat: the next is due at 210, a multiple of 30, not at 190
    // + 30 = 220.
    s.advance(20);
    EXPECT_EQ(ticks.last(), 210);

    timer->stop();
    EXPECT_FALSE(timer->isActive());
    s.advance(100);
    EXPECT_EQ(ticks.size(), 5);

    auto second = s.startRepeating(1, [&] { order += QLatin1Char('t'); });
    s.advance(2);
    second.reset(); // destroying the handle stops the timer
    s.advance(2);
    EXPECT_EQ(order, QStringLiteral("ctt"));
}

TEST(ManualScheduler, CanBeTheClockOfDateNow)
{
    {
        ManualScheduler s(1000000000.0);
        s.installAsClock();
        EXPECT_EQ(Date::now().unixSeconds(), 1000000000.0);
        s.advance(86400);
        EXPECT_EQ(Date::now().unixSeconds(), 1000086400.0);
    }
    // Back on the system clock once the scheduler is gone.
    EXPECT_GT(Date::now().unixSeconds(), 1600000000.0);
}

