#pragma once
// The main window's side view: faint (30 %) while the pointer is elsewhere,
// fully visible while it is over the view, fading between the two in 0.3 s.
// With the setting "alwaysShowProView" it is fully visible at once, always.
// The pointer is watched by one tracking area over the view's bounds (entered
// and exited, always active, also while a button is held).
#include "platform/trackingarea.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class QGraphicsOpacityEffect;
class QPropertyAnimation;

namespace selvano {

class RepeatingTimer;
class Scheduler;
class SettingsStore;

// Where the fade goes: the opacity target and whether it is set at once.
struct SidebarFade {
    double target = 0.3;
    bool immediate = false;
};
SidebarFade sidebarFade(bool inside, bool alwaysShow);
// The opacity `elapsed` seconds into a fade from `from` to `target` (0.3 s, linear, capped at 1.0).
double sidebarOpacityAt(double from, double target, double elapsed);

class ZoTrackingViewSidebar : public QWidget, public TrackingAreaOwner {
    Q_OBJECT
public:
    static constexpr quint32 kOptions = 0x481;
    static constexpr double kOutsideOpacity = 0.3;
    static constexpr double kInsideTarget = 1.1; // shown fully opaque
    static constexpr double kFadeSeconds = 0.3;

    ZoTrackingViewSidebar(SettingsStore* settings, Scheduler* scheduler, TrackingRegistry* registry,
                          QWidget* parent = nullptr);
    ~ZoTrackingViewSidebar() override;

    bool isInside() const { return m_inside; }
    double opacity() const;
    const TrackingAreaPtr& trackingArea() const { return m_area; }

    // The entry editor sets the opacity directly; the fade then starts again towards the current state's target.
    void setOpacityDirectly(double opacity);
    void delayedZero() { setOpacityDirectly(1.0); }
    void delayedZeroThree() { setOpacityDirectly(0.3); }

    // Creates and registers the area, or follows the view's bounds.
    void resetCursorRects();

    void mouseEntered(const TrackingEvent& event) override;
    void mouseExited(const TrackingEvent& event) override;
    void mouseMoved(const TrackingEvent& event) override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // Starts the fade towards the current state's target (or sets it at once).
    void applyOpacity();
    void tick();

    SettingsStore* m_settings;
    Scheduler* m_scheduler;
    QPointer<TrackingRegistry> m_registry;
    TrackingAreaPtr m_area;
    bool m_inside = false;
    QGraphicsOpacityEffect* m_effect = nullptr;
    QPropertyAnimation* m_animation = nullptr;
    std::unique_ptr<RepeatingTimer> m_fadeTimer;
    double m_fadeStart = 0.0;
};

} // namespace selvano
