/*
 * Runs delayed calls and timer ticks on a clock kept as whole microseconds, which moves only when
 * a call falls due or a step ends. Delayed calls wait in a map sorted by due time and scheduling
 * number, timers in a list that is searched. Each pass of advance() has runNextDueBy() pick the
 * earliest of both, set the clock to its due time and run it. One scheduler at a time can also
 * stand behind the program-wide clock through a global pointer.
 */
#include "platform/testing/manualscheduler.h"

#include "platform/value.h"

#include <QtGlobal>

#include <algorithm>
#include <cmath>

namespace selvano {

namespace {

// Rounds to the nearest microsecond, so 0.1 s gives exactly 100000. Zero, negative and NaN delays
// all give 0, which means due now.
qint64 toMicros(double seconds)
{
    return (seconds > 0) ? qint64(std::llround(seconds * 1e6)) : 0;
}

// The scheduler that Date::now() reads while one is installed.
std::atomic<ManualScheduler*> g_clockScheduler{nullptr};
ClockFunction g_previousClock = nullptr;

// A plain function can be given to setClock() where a member cannot, so it finds its scheduler
// through the global pointer.
double manualClock()
{
    const ManualScheduler* s = g_clockScheduler.load();
    return s ? s->now() : systemClock();
}

} // namespace

struct ManualScheduler::Timer {
    qint64 intervalMicros = 0;
    qint64 nextMicros = 0;
    quint64 seq = 0;
    std::function<void()> fn;
    bool active = true;
};

class ManualScheduler::TimerHandle final : public RepeatingTimer {
public:
    explicit TimerHandle(std::shared_ptr<Timer> t) : m_timer(std::move(t)) {}
    // The scheduler shares the Timer, so dropping the handle only marks it inactive;
    // runNextDueBy() removes it later.
    ~TimerHandle() override { stop(); }
    void stop() override { m_timer->active = false; }
    bool isActive() const override { return m_timer->active; }

private:
    std::shared_ptr<Timer> m_timer;
};

ManualScheduler::ManualScheduler(double startUnixSeconds)
    : m_nowMicros(qint64(std::llround(startUnixSeconds * 1e6)))
{
}

ManualScheduler::~ManualScheduler()
{
    if (m_isClock) {
        g_clockScheduler.store(nullptr);
        setClock(g_previousClock);
    }
}

double ManualScheduler::now() const
{
    return double(m_nowMicros.load()) / 1e6;
}

void ManualScheduler::performAfterDelay(double seconds, std::function<void()> fn)
{
    if (fn)
        m_queue.emplace(Key{m_nowMicros.load() + toMicros(seconds), m_nextSeq++}, std::move(fn));
}

std::unique_ptr<RepeatingTimer> ManualScheduler::startRepeating(double intervalSeconds, std::function<void()> fn)
{
    auto t = std::make_shared<Timer>();
    // At least one microsecond, because runNextDueBy() divides by the interval.
    t->intervalMicros = std::max<qint64>(1, toMicros(intervalSeconds));
    t->nextMicros = m_nowMicros.load() + t->intervalMicros;
    t->seq = m_nextSeq++;
    t->fn = std::move(fn);
    t->active = bool(t->fn);
    m_timers.push_back(t);
    return std::make_unique<TimerHandle>(std::move(t));
}

void ManualScheduler::beginModal()
{
    ++m_modalDepth;
}

void ManualScheduler::endModal()
{
    if (m_modalDepth > 0)
        --m_modalDepth;
}

bool ManualScheduler::isModal() const
{
    return m_modalDepth > 0;
}

bool ManualScheduler::runNextDueBy(qint64 limitMicros)
{
    std::erase_if(m_timers, [](const auto& t) { return !t->active; });

    // The earliest of the first delayed call and every timer's next tick.
    std::shared_ptr<Timer> timer;
    // Starts just past the limit with the lowest number, so only something due by the limit can
    // compare less.
    Key best{limitMicros + 1, 0};
    if (!m_queue.empty() && m_queue.begin()->first < best)
        best = m_queue.begin()->first;
    for (const auto& t : m_timers) {
        const Key k{t->nextMicros, t->seq};
        if (k < best) {
            best = k;
            timer = t;
        }
    }
    if (best.first > limitMicros)
        return false;

    // A call held back while modal can be due before now; the clock must not go back for it.
    m_nowMicros.store(std::max(m_nowMicros.load(), best.first));
    if (timer) {
        // Ticks missed while modal fold into this one; the timer keeps its beat.
        const qint64 now = m_nowMicros.load();
        // With interval 10, next tick 10 and now 35, behind is 3 and the next tick 40.
        const qint64 behind = (now - timer->nextMicros) / timer->intervalMicros + 1;
        timer->nextMicros += behind * timer->intervalMicros;
        timer->seq = m_nextSeq++;
        const auto keep = timer; // the tick may stop or drop its own timer
        keep->fn();
    } else {
        auto fn = std::move(m_queue.begin()->second);
        // Taken out before it runs, since the call may itself add to the queue.
        m_queue.erase(m_queue.begin());
        fn();
    }
    return true;
}

void ManualScheduler::advance(double seconds)
{
    const qint64 target = m_nowMicros.load() + toMicros(seconds);
    // A call that keeps rescheduling itself at delay 0 would never let this
    // return; make that a clear failure instead of a hung test.
    constexpr int kMaxRuns = 1000000;
    int runs = 0;
    // The depth is read again before each run, so a call that begins a modal state holds back the
    // rest.
    while (m_modalDepth == 0 && runNextDueBy(target)) {
        if (++runs == kMaxRuns)
            qFatal("ManualScheduler: calls keep scheduling calls without end");
    }
    m_nowMicros.store(std::max(m_nowMicros.load(), target));
}

void ManualScheduler::runPending()
{
    advance(0);
}

int ManualScheduler::pendingCount() const
{
    return int(m_queue.size());
}

void ManualScheduler::installAsClock()
{
    if (m_isClock)
        return;
    // The previous clock is saved only when no manual one was installed, so a takeover keeps the
    // clock to restore.
    if (ManualScheduler* other = g_clockScheduler.exchange(this))
        other->m_isClock = false; // the newest takes over
    else
        g_previousClock = clock();
    m_isClock = true;
    setClock(&manualClock);
}

} // namespace selvano
