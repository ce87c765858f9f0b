#include "platform/mainloop.h"

#include <QCoreApplication>
#include <QMutexLocker>
#include <QPointer>
#include <QThread>

#include <algorithm>
#include <climits>
#include <cmath>

namespace selvano {

// ---- QtScheduler --------------------------------------------------------------

QtScheduler::QtScheduler(QObject* parent) : QObject(parent)
{
    m_clock.start();
    m_wakeUp.setSingleShot(true);
    m_wakeUp.setTimerType(Qt::PreciseTimer);
    connect(&m_wakeUp, &QTimer::timeout, this, &QtScheduler::runDue);
}

QtScheduler::~QtScheduler() = default;

double QtScheduler::now() const
{
    return double(m_clock.nsecsElapsed()) / 1e9;
}

void QtScheduler::performAfterDelay(double seconds, std::function<void()> fn)
{
    if (!fn)
        return;
    if (!(seconds > 0)) // also catches NaN
        seconds = 0;
    {
        QMutexLocker lock(&m_mutex);
        m_queue.emplace(Key{now() + seconds, m_nextSeq++}, std::move(fn));
    }
    if (QThread::currentThread() == thread())
        arm();
    else
        QMetaObject::invokeMethod(this, [this] { arm(); }, Qt::QueuedConnection);
}

void QtScheduler::arm()
{
    double due = 0;
    {
        QMutexLocker lock(&m_mutex);
        if (m_queue.empty() || m_modalDepth > 0) {
            m_wakeUp.stop();
            return;
        }
        due = m_queue.begin()->first.first;
    }
    const double ms = std::ceil((due - now()) * 1000.0);
    m_wakeUp.start(int(std::clamp(ms, 0.0, double(INT_MAX))));
}

void QtScheduler::runDue()
{
    // Only what is due now runs in this pass: a call that schedules another
    // with delay 0 lets the event loop breathe before that one runs.
    const double until = now();
    while (m_modalDepth == 0) {
        std::function<void()> fn;
        {
            QMutexLocker lock(&m_mutex);
            if (m_queue.empty() || m_queue.begin()->first.first > until)
                break;
            fn = std::move(m_queue.begin()->second);
            m_queue.erase(m_queue.begin());
        }
        fn();
    }
    arm();
}

void QtScheduler::beginModal()
{
    ++m_modalDepth;
    m_wakeUp.stop();
}

void QtScheduler::endModal()
{
    if (m_modalDepth == 0)
        return;
    if (--m_modalDepth == 0)
        arm(); // the held calls run from the event loop, not inside endModal
}

bool QtScheduler::isModal() const
{
    return m_modalDepth > 0;
}

namespace {

struct TimerState {
    std::function<void()> fn;
    bool active = true;
    bool tickHeld = false; // a tick fell inside a modal session and waits
};

class QtRepeatingTimer final : public RepeatingTimer {
public:
    QtRepeatingTimer(QtScheduler* scheduler, double intervalSeconds, std::function<void()> fn)
        : m_scheduler(scheduler), m_state(std::make_shared<TimerState>())
    {
        m_state->fn = std::move(fn);
        const double ms = std::clamp(std::round(intervalSeconds * 1000.0), 1.0, double(INT_MAX));
        m_timer.setInterval(int(ms));
        m_timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { tick(); });
        m_timer.start();
    }
    ~QtRepeatingTimer() override { stop(); }

    void stop() override
    {
        m_state->active = false;
        m_timer.stop();
    }
    bool isActive() const override { return m_state->active; }

private:
    void tick()
    {
        if (!m_scheduler || !m_state->active)
            return;
        if (!m_scheduler->isModal()) {
            m_state->fn();
            return;
        }
        // Inside a modal session: deliver one tick after it ends, through the
        // held queue of delayed calls.
        if (m_state->tickHeld)
            return;
        m_state->tickHeld = true;
        std::weak_ptr<TimerState> weak = m_state;
        m_scheduler->performAfterDelay(0, [weak] {
            const auto state = weak.lock();
            if (!state || !state->active)
                return;
            state->tickHeld = false;
            state->fn();
        });
    }

    QPointer<QtScheduler> m_scheduler;
    std::shared_ptr<TimerState> m_state;
    QTimer m_timer;
};

} // namespace

std::unique_ptr<RepeatingTimer> QtScheduler::startRepeating(double intervalSeconds, std::function<void()> fn)
{
    return std::make_unique<QtRepeatingTimer>(this, intervalSeconds, std::move(fn));
}

// ---- NotificationCenter -------------------------------------------------------

void NotificationCenter::addObserver(const QString& name, const void* owner, std::function<void()> fn)
{
    if (!fn)
        return;
    m_observers.push_back({m_nextId++, name, owner, std::make_shared<std::function<void()>>(std::move(fn))});
}

void NotificationCenter::removeObserver(const void* owner)
{
    std::erase_if(m_observers, [owner](const Observer& o) { return o.owner == owner; });
}

void NotificationCenter::post(const QString& name)
{
    // The observers of this moment, by id; each is looked up again before it is
    // called, so one removed by an earlier observer is skipped.
    std::vector<quint64> ids;
    for (const auto& o : m_observers)
        if (o.name == name)
            ids.push_back(o.id);
    for (const quint64 id : ids) {
        const auto it = std::find_if(m_observers.begin(), m_observers.end(),
                                     [id](const Observer& o) { return o.id == id; });
        if (it == m_observers.end())
            continue;
        const auto fn = it->fn; // keeps the function alive if the observer removes itself
        (*fn)();
    }
}

} // namespace selvano
