#pragma once
// The main loop as the controllers see it: "perform after a delay", repeating
// timers, the clock, and a notification centre. The program uses QtScheduler;
// tests use ManualScheduler (platform/testing/manualscheduler.h) and say
// "advance 0.3 s" instead of sleeping.
//
// Calls scheduled with performAfterDelay run on the main thread after the
// current event, in order of due time and then of scheduling. While an
// application-modal alert, panel or print dialog runs (between beginModal and
// endModal) none of them runs; they wait until the last modal ends. Repeating
// timers are held the same way: ticks that fall inside a modal session are
// folded into one tick delivered after it, then the timer keeps its beat.
#include <QElapsedTimer>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace selvano {

class RepeatingTimer {
public:
    virtual ~RepeatingTimer() = default;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;
};

class Scheduler {
public:
    virtual ~Scheduler() = default;

    // Seconds on the scheduler's clock (the manual scheduler's moves only when told).
    virtual double now() const = 0;
    // Runs fn on the main loop after `seconds` (0: after the current event).
    virtual void performAfterDelay(double seconds, std::function<void()> fn) = 0;
    // A repeating timer; it runs until stopped or destroyed.
    virtual std::unique_ptr<RepeatingTimer> startRepeating(double intervalSeconds, std::function<void()> fn) = 0;

    // An application-modal session begins or ends; nested sessions count.
    virtual void beginModal() = 0;
    virtual void endModal() = 0;
    virtual bool isModal() const = 0;
};

// Holds the scheduler modal for the lifetime of the guard.
class ModalGuard {
public:
    explicit ModalGuard(Scheduler* s) : m_s(s) { if (m_s) m_s->beginModal(); }
    ~ModalGuard() { if (m_s) m_s->endModal(); }
    ModalGuard(const ModalGuard&) = delete;
    ModalGuard& operator=(const ModalGuard&) = delete;

private:
    Scheduler* m_s;
};

// The scheduler of the running program, on Qt's event loop.
//
// now() is monotonic: seconds since the scheduler was made (QElapsedTimer),
// unaffected by changes of the wall clock. Use Date::now() for the wall clock.
//
// The delayed calls sit in the scheduler's own queue, ordered by due time and
// then by scheduling order, and one single-shot QTimer wakes the loop for the
// earliest. The queue is not left to Qt's timers so that the order is exact
// and so that the calls stay put while a modal session runs: QMessageBox::exec
// and QFileDialog::exec spin nested event loops in which Qt's own timers would
// fire. Held calls run from the event loop after the last endModal().
//
// performAfterDelay may be called from any thread (the call still runs on the
// main thread); everything else belongs to the main thread.
class QtScheduler final : public QObject, public Scheduler {
    Q_OBJECT
public:
    explicit QtScheduler(QObject* parent = nullptr);
    ~QtScheduler() override;

    double now() const override;
    void performAfterDelay(double seconds, std::function<void()> fn) override;
    std::unique_ptr<RepeatingTimer> startRepeating(double intervalSeconds, std::function<void()> fn) override;
    void beginModal() override;
    void endModal() override;
    bool isModal() const override;

private:
    void arm();    // sets the wake-up timer for the earliest call
    void runDue(); // runs the calls due when the timer fired

    using Key = std::pair<double, quint64>; // due time, scheduling order
    mutable QMutex m_mutex;                 // guards m_queue and m_nextSeq
    std::map<Key, std::function<void()>> m_queue;
    quint64 m_nextSeq = 0;
    QElapsedTimer m_clock;
    QTimer m_wakeUp;
    int m_modalDepth = 0;
};

// Names of the program's notifications.
inline const QString SAVEDATANF = QStringLiteral("SAVEDATANF");
inline const QString SPLITACTIONNF = QStringLiteral("SPLITACTIONNF");
inline const QString CLOSEMULTIPOPOVERNF = QStringLiteral("CLOSEMULTIPOPOVERNF");
inline const QString GTSELPRONF = QStringLiteral("GTSELPRONF");
inline const QString SELBILLIMPORTNF = QStringLiteral("SELBILLIMPORTNF");

// The default notification centre: notifications are bare names (no object,
// no payload), delivered synchronously to the observers of that name in the
// order they registered. Main thread only.
//
// An observer removed while a notification is being delivered is not called
// any more, even by that delivery; one added during a delivery first hears the
// next post.
class NotificationCenter {
public:
    // `owner` identifies the registration for removeObserver (usually `this`).
    void addObserver(const QString& name, const void* owner, std::function<void()> fn);
    // Removes every registration of the owner.
    void removeObserver(const void* owner);
    void post(const QString& name);

private:
    struct Observer {
        quint64 id;
        QString name;
        const void* owner;
        std::shared_ptr<std::function<void()>> fn;
    };
    std::vector<Observer> m_observers;
    quint64 m_nextId = 0;
};

} // namespace selvano
