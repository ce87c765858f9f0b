#pragma once
// The main loop as the controllers see it: "perform after a delay", repeating
// timers, the clock, and a notification centre. The program uses QtScheduler;
// tests use ManualScheduler and say "advance 0.3 s" instead of sleeping.
//
// Calls scheduled with performAfterDelay run on the main thread after the
// current event, in order of due time and then of scheduling. While an
// application-modal alert, panel or print dialog runs (between beginModal and
// endModal) none of them runs; they wait until the last modal ends.
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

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

} // namespace selvano
