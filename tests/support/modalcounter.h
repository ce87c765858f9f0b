#pragma once
// A scheduler that only counts modal sessions, for the tests of the Qt panels
// and alerts. Unlike ManualScheduler it lets the count go below zero, so an
// unbalanced endModal() shows up as "not modal" at the next session.
#include "platform/mainloop.h"

namespace testsupport {

class ModalCounter : public selvano::Scheduler {
public:
    double now() const override { return 0; }
    void performAfterDelay(double, std::function<void()>) override {}
    std::unique_ptr<selvano::RepeatingTimer> startRepeating(double, std::function<void()>) override { return nullptr; }
    void beginModal() override { ++depth; }
    void endModal() override { --depth; }
    bool isModal() const override { return depth > 0; }
    int depth = 0;
};

} // namespace testsupport
