#pragma once
// A pointer for tests: position, buttons, the program's activity and the key
// window are whatever the test says.
#include "platform/trackingarea.h"

#include <QSet>

namespace selvano {

class ScriptedPointer final : public PointerSource {
public:
    QPoint position() const override { return pos; }
    Qt::MouseButtons buttons() const override { return held; }
    bool isApplicationActive() const override { return active; }
    bool isKeyWindow(const QWidget* window) const override { return keyWindows.contains(window); }

    QPoint pos{-10000, -10000};
    Qt::MouseButtons held = Qt::NoButton;
    bool active = true;
    QSet<const QWidget*> keyWindows;
};

} // namespace selvano
