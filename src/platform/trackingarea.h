#pragma once
// Pointer tracking by polling: a view's areas learn when the pointer enters,
// leaves or moves inside them. A registry holds the areas of each view and,
// while it holds any and the pointer can matter to them, compares the pointer
// with every area ten times a second on the scheduler. Rectangles are in the
// view's coordinates and compared in Qt's global coordinates, minimum edges
// inside, maximum edges outside.
//
// The pointer can matter while the program is active, while the pointer is
// over a window holding a view with areas, and while an area holds the pointer
// inside (its leaving is still to be told). Otherwise, in the background with
// the pointer elsewhere, the registry does not poll: it waits for the pointer
// source to say that the program became active or the pointer entered one of
// its windows, and polls from then on. A source that cannot tell where the
// pointer is has it over every window, so the registry polls as long as it
// holds areas.
//
// The registry holds views and owners weakly: a destroyed view leaves with its
// areas, a gone owner gets no event, and the timer stops once nothing is left.
// A pass walks a snapshot of the registry, so an owner may add or remove areas
// while it handles an event: a removed area gets no further event in that
// pass, an added one joins on the next.
#include "platform/keyedarchive.h"
#include "platform/result.h"
#include "platform/value.h"

#include <QObject>
#include <QPoint>
#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace selvano {

class RepeatingTimer;
class Scheduler;

// Where the pointer is, which buttons are held and whether the program is active.
class PointerSource {
public:
    virtual ~PointerSource() = default;
    virtual QPoint position() const = 0; // global coordinates
    virtual Qt::MouseButtons buttons() const = 0;
    virtual bool isApplicationActive() const = 0;
    // Whether the window is the one that takes the keyboard.
    virtual bool isKeyWindow(const QWidget* window) const = 0;
    // Whether the pointer is over the window, as the window system last told; a source that
    // cannot tell says yes.
    virtual bool isOverWindow(const QWidget* window) const
    {
        (void)window;
        return true;
    }
    // `changed` is called when the program becomes active or inactive and when the pointer
    // enters or leaves one of its windows (one handler; a later call replaces it). A source
    // that cannot tell never calls it.
    virtual void setChangeHandler(std::function<void()> changed) { (void)changed; }
};

// The program's pointer: its place from the pointer events of the program's windows (QCursor
// when it left them), QGuiApplication's buttons and state, and the windows' enter and leave events.
class QtPointerSource final : public PointerSource {
public:
    QtPointerSource();
    ~QtPointerSource() override;
    QPoint position() const override;
    Qt::MouseButtons buttons() const override;
    bool isApplicationActive() const override;
    bool isKeyWindow(const QWidget* window) const override;
    bool isOverWindow(const QWidget* window) const override;
    void setChangeHandler(std::function<void()> changed) override;

private:
    std::unique_ptr<QObject> m_watcher; // made with the first handler
    std::unique_ptr<QObject> m_follower; // the pointer's last place, from the program's pointer events
};

namespace tracking {
enum Option : quint32 {
    MouseEnteredAndExited = 0x001,
    MouseMoved = 0x002,
    ActiveWhenFirstResponder = 0x010,
    ActiveInKeyWindow = 0x020,
    ActiveInActiveApp = 0x040,
    ActiveAlways = 0x080,
    AssumeInside = 0x100,
    InVisibleRect = 0x200,
    EnabledDuringMouseDrag = 0x400,
};
// An area needs an event bit and an activity bit.
bool isAcceptable(quint32 options);
} // namespace tracking

// A synthesised pointer event: entered (8), exited (9) or moved (5).
struct TrackingEvent {
    enum Type { MouseMoved = 5, MouseEntered = 8, MouseExited = 9 };
    Type type = MouseMoved;
    QPointer<QWidget> window;
    QPointF locationInWindow;
    Value userInfo; // entered and exited only
};

// Receives an area's events; the owner object given to an area implements it.
class TrackingAreaOwner {
public:
    virtual ~TrackingAreaOwner() = default;
    virtual void mouseEntered(const TrackingEvent& event) = 0;
    virtual void mouseExited(const TrackingEvent& event) = 0;
    virtual void mouseMoved(const TrackingEvent& event) = 0;
};

class TrackingRegistry;

class ZoTrackingArea {
public:
    // The owner is held weakly and gets events when it implements TrackingAreaOwner.
    ZoTrackingArea(const QRectF& rect, quint32 options, QObject* owner, const Value& userInfo = {});

    QRectF rect() const { return m_rect; }
    quint32 options() const { return m_options; }
    QObject* owner() const { return m_owner; }
    const Value& userInfo() const { return m_userInfo; }
    // Stores the rectangle and runs a pass of the registry the area was last added to.
    void setRect(const QRectF& rect);

    bool _inside() const { return m_inside; }
    void _setInside(bool inside) { m_inside = inside; }
    void _setNotInside() { m_inside = false; }
    QPointF _lastMovedPoint() const { return m_lastMovedPoint; }
    void _setLastMovedPoint(const QPointF& p) { m_lastMovedPoint = p; }

    // Same rectangle, options, owner and user info; outside, last moved point (0, 0), not registered.
    std::shared_ptr<ZoTrackingArea> copy() const;

    // The archive form: "_rect" (as "{{x, y}, {w, h}}"), "_options", "_userInfo" and "_owner", which
    // is written only when `ownerUid` finds the owner in the archive anyway (else nil).
    KeyedArchiver::Uid encode(KeyedArchiver& archiver,
                              const std::function<std::optional<KeyedArchiver::Uid>(QObject*)>& ownerUid) const;
    // Reads that form back; `ownerFor` gives the object an owner's uid stands for.
    static Result<std::shared_ptr<ZoTrackingArea>> decode(const KeyedUnarchiver& archive, KeyedUnarchiver::Uid uid,
                                                          const std::function<QObject*(KeyedUnarchiver::Uid)>& ownerFor = {});

private:
    friend class TrackingRegistry;
    QRectF m_rect;
    quint32 m_options = 0;
    QPointer<QObject> m_owner;
    Value m_userInfo;
    QPointF m_lastMovedPoint;
    bool m_inside = false;
    QPointer<TrackingRegistry> m_registry;
};

using TrackingAreaPtr = std::shared_ptr<ZoTrackingArea>;

// The registry of the views' areas and its polling timer.
class TrackingRegistry : public QObject {
    Q_OBJECT
public:
    // The registry takes the pointer's change handler.
    TrackingRegistry(Scheduler* scheduler, PointerSource* pointer, QObject* parent = nullptr);
    ~TrackingRegistry() override;

    // Refused (ignored) without area or view, or without an event or activity bit.
    void addTrackingArea(const TrackingAreaPtr& area, QWidget* view);
    void removeTrackingArea(const TrackingAreaPtr& area, QWidget* view);
    // The view's areas in registration order; none for an unregistered view.
    std::optional<std::vector<TrackingAreaPtr>> trackingAreasForView(const QWidget* view) const;
    // One pass over every registered area.
    void checkMouseLocation();

    // Whether it polls: it holds areas and the pointer can matter to them.
    bool isTimerRunning() const { return m_timer != nullptr; }
    int viewCount() const { return int(m_views.size()); }

private:
    struct Entry {
        QPointer<QWidget> view;
        std::vector<TrackingAreaPtr> areas;
    };
    Entry* entryFor(const QWidget* view);
    bool isRegistered(const QWidget* view, const ZoTrackingArea* area) const;
    void pruneDestroyedViews();
    bool pointerCanMatter() const;
    void updateTimer();
    void checkArea(const Entry& entry, const TrackingAreaPtr& area, const QPoint& global, bool drag);

    Scheduler* m_scheduler;
    PointerSource* m_pointer;
    std::vector<Entry> m_views;
    std::unique_ptr<RepeatingTimer> m_timer;
    // Stopped timers, kept until no tick of theirs runs.
    std::vector<std::unique_ptr<RepeatingTimer>> m_retiredTimers;
    bool m_inTick = false;
};

} // namespace selvano
