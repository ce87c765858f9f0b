#pragma once
// A pointer for tests: position, buttons, the program's activity, the key
// window and the windows under the pointer are whatever the test says;
// `tellChange()` is the window system telling that one of them changed.
#include "platform/trackingarea.h"

#include <QSet>

#include <functional>
#include <optional>

namespace selvano {

class ScriptedPointer final : public PointerSource {
public:
    QPoint position() const override
    {
        ++positionQueries;
        return pos;
    }
    Qt::MouseButtons buttons() const override { return held; }
    bool isApplicationActive() const override { return active; }
    bool isKeyWindow(const QWidget* window) const override { return keyWindows.contains(window); }
    bool isOverWindow(const QWidget* window) const override
    {
        return !windowsUnderPointer || windowsUnderPointer->contains(window);
    }
    void setChangeHandler(std::function<void()> changed) override { handler = std::move(changed); }
    void tellChange() const
    {
        if (handler)
            handler();
    }

    QPoint pos{-10000, -10000};
    Qt::MouseButtons held = Qt::NoButton;
    bool active = true;
    QSet<const QWidget*> keyWindows;
    // Unset: a pointer that cannot tell, over every window.
    std::optional<QSet<const QWidget*>> windowsUnderPointer;
    std::function<void()> handler;
    mutable int positionQueries = 0; // the round trips a real pointer would make
};

} // namespace selvano
