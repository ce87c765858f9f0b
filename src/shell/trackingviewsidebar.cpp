/*
 * Fades a widget between two opacities as the pointer enters and leaves it. Tracking events, a
 * changed setting and a directly set opacity all end in applyOpacity(), which drops the running
 * fade and either sets the target or starts a new fade from the present opacity. A repeating timer
 * then calls tick(), which moves a paused animation by the scheduler's clock until the time is up.
 */
#include "shell/trackingviewsidebar.h"

#include "platform/mainloop.h"
#include "platform/settingkeys.h"
#include "platform/settings.h"

#include <QGraphicsOpacityEffect>
#include <QPropertyAnimation>

#include <algorithm>
#include <cmath>

namespace selvano {

SidebarFade sidebarFade(bool inside, bool alwaysShow)
{
    if (alwaysShow)
        return {1.0, true};
    // The cap turns the inside target of 1.1 into 1.0; outside it stays at 0.3.
    return {std::min(inside ? ZoTrackingViewSidebar::kInsideTarget : ZoTrackingViewSidebar::kOutsideOpacity, 1.0),
            false};
}

double sidebarOpacityAt(double from, double target, double elapsed)
{
    // Halfway from 0.3 to 1.1, at 0.15 s, this gives 0.3 + (1.0 - 0.3) * 0.5 = 0.65. Times before
    // the start or past the end give the end points.
    const double to = std::min(target, 1.0);
    const double t = std::clamp(elapsed / ZoTrackingViewSidebar::kFadeSeconds, 0.0, 1.0);
    return from + (to - from) * t;
}

ZoTrackingViewSidebar::ZoTrackingViewSidebar(SettingsStore* settings, Scheduler* scheduler, TrackingRegistry* registry,
                                             QWidget* parent)
    : QWidget(parent), m_settings(settings), m_scheduler(scheduler), m_registry(registry)
{
    setObjectName(QStringLiteral("trackingView"));
    m_effect = new QGraphicsOpacityEffect(this);
    m_effect->setOpacity(kOutsideOpacity);
    setGraphicsEffect(m_effect);
    m_animation = new QPropertyAnimation(m_effect, "opacity", this);
    m_animation->setDuration(int(kFadeSeconds * 1000));
    if (m_settings)
        connect(m_settings, &SettingsStore::changed, this, [this](const QString& key) {
            if (key == settingkeys::alwaysShowProView.name())
                applyOpacity();
        });
    resetCursorRects();
    applyOpacity();
}

ZoTrackingViewSidebar::~ZoTrackingViewSidebar()
{
    // The registry pointer turns null if the registry goes first.
    if (m_registry && m_area)
        m_registry->removeTrackingArea(m_area, this);
}

double ZoTrackingViewSidebar::opacity() const
{
    return m_effect->opacity();
}

void ZoTrackingViewSidebar::resetCursorRects()
{
    if (!m_registry)
        return;
    // One area serves for the widget's life; later calls only fit its rectangle to the new size.
    if (!m_area) {
        m_area = std::make_shared<ZoTrackingArea>(QRectF(rect()), kOptions, this);
        m_registry->addTrackingArea(m_area, this);
    } else {
        m_area->setRect(QRectF(rect()));
    }
}

void ZoTrackingViewSidebar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    resetCursorRects();
}

void ZoTrackingViewSidebar::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    resetCursorRects();
}

void ZoTrackingViewSidebar::mouseEntered(const TrackingEvent&)
{
    if (m_inside)
        return;
    m_inside = true;
    applyOpacity();
}

void ZoTrackingViewSidebar::mouseExited(const TrackingEvent&)
{
    if (!m_inside)
        return;
    m_inside = false;
    applyOpacity();
}

void ZoTrackingViewSidebar::mouseMoved(const TrackingEvent&) {}

void ZoTrackingViewSidebar::setOpacityDirectly(double opacity)
{
    m_fadeTimer.reset();
    m_animation->stop();
    m_effect->setOpacity(std::clamp(opacity, 0.0, 1.0));
    applyOpacity();
}

void ZoTrackingViewSidebar::applyOpacity()
{
    const SidebarFade fade = sidebarFade(m_inside, m_settings && m_settings->get(settingkeys::alwaysShowProView));
    m_fadeTimer.reset();
    m_animation->stop();
    // Without a scheduler no clock could move a fade, so the target is set at once.
    if (fade.immediate || !m_scheduler || std::abs(m_effect->opacity() - fade.target) < 1e-9) {
        m_effect->setOpacity(fade.target);
        return;
    }
    // The animation interpolates; the scheduler's clock moves it, so it runs on the program's time.
    m_animation->setStartValue(m_effect->opacity());
    m_animation->setEndValue(fade.target);
    m_animation->start();
    // Pausing keeps Qt's own clock from advancing the animation, while setCurrentTime still
    // applies its values.
    m_animation->pause();
    m_fadeStart = m_scheduler->now();
    QPointer<ZoTrackingViewSidebar> self(this);
    m_fadeTimer = m_scheduler->startRepeating(1.0 / 60.0, [self] {
        if (self)
            self->tick();
    });
}

void ZoTrackingViewSidebar::tick()
{
    const double elapsed = m_scheduler->now() - m_fadeStart;
    // Rounds to the nearest millisecond: 1/60 s becomes 17. The cap holds it at 300.
    const int ms = int(std::min(elapsed, kFadeSeconds) * 1000.0 + 0.5);
    m_animation->setCurrentTime(ms);
    // Eighteen steps of 1/60 s may add up to slightly under 0.3, hence the tolerance.
    if (elapsed >= kFadeSeconds - 1e-9) {
        m_animation->stop();
        m_effect->setOpacity(m_animation->endValue().toDouble());
        // Stopped but not destroyed, because this runs inside the timer's own callback.
        if (m_fadeTimer)
            m_fadeTimer->stop();
    }
}

} // namespace selvano
