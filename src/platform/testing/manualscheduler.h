#pragma once
// A scheduler for tests: its clock stands still until the test moves it, and
// delayed calls and timer ticks run only inside advance() and runPending(),
// in order of due time and then of scheduling. Main thread only.
//
// now() is unix seconds on the manual clock. The clock counts whole
// microseconds, so advancing 0.1 s three times reaches a call scheduled
// 0.3 s ahead exactly.
#include "platform/mainloop.h"

#include <QtGlobal>

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace selvano {

class ManualScheduler final : public Scheduler {
public:
    static constexpr double kDefaultStart = 1434362400.0; // 2015-06-15 10:00:00 UTC

    explicit ManualScheduler(double startUnixSeconds = kDefaultStart);
    ~ManualScheduler() override;
    ManualScheduler(const ManualScheduler&) = delete;
    ManualScheduler& operator=(const ManualScheduler&) = delete;

    double now() const override;
    void performAfterDelay(double seconds, std::function<void()> fn) override;
    std::unique_ptr<RepeatingTimer> startRepeating(double intervalSeconds, std::function<void()> fn) override;
    void beginModal() override;
    void endModal() override;
    bool isModal() const override;

    // Moves the clock forward and runs every call and tick due by then, in
    // order; calls scheduled by those calls run too when they fall due within
    // the step. While modal the clock moves but nothing runs; the held calls
    // run at the next advance() or runPending() after the last endModal().
    void advance(double seconds);
    // Runs what is due now, such as calls scheduled with delay 0.
    void runPending();
    // Delayed calls waiting to run (repeating timers not counted).
    int pendingCount() const;

    // Makes Date::now() read this clock until the scheduler is destroyed.
    void installAsClock();

private:
    struct Timer;
    class TimerHandle;
    bool runNextDueBy(qint64 limitMicros);

    using Key = std::pair<qint64, quint64>; // due time in microseconds, scheduling order
    std::map<Key, std::function<void()>> m_queue;
    std::vector<std::shared_ptr<Timer>> m_timers;
    std::atomic<qint64> m_nowMicros;
    quint64 m_nextSeq = 0;
    int m_modalDepth = 0;
    bool m_isClock = false;
};

} // namespace selvano
