/*
 * Tells owners when the pointer enters, leaves or moves within rectangles of their views, by
 * polling rather than by widget events. TrackingRegistry keeps the areas grouped by view and runs
 * a repeating timer only while a pass could find something. Each tick goes through
 * checkMouseLocation, which reads the pointer once and hands each registered area to checkArea;
 * that compares the point with the area's stored inside state and calls the owner. QtPointerSource
 * supplies the pointer state and, through its change handler, restarts or stops the polling. Areas
 * can also be written to and read from a keyed archive.
 */
#include "platform/trackingarea.h"

#include "platform/mainloop.h"

#include <QCursor>
#include <QEnterEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QRegularExpression>

#include <algorithm>

#include <utility>

namespace selvano {

namespace {

// Calls the handler when the program's state changes or the pointer enters or leaves one of its
// windows: after the event, once Qt has marked the widgets under the pointer.
class PointerChangeWatcher : public QObject {
public:
    explicit PointerChangeWatcher(std::function<void()> changed) : m_changed(std::move(changed))
    {
        qApp->installEventFilter(this);
        connect(qApp, &QGuiApplication::applicationStateChanged, this, [this] { tell(); });
    }
    // Returns false so that the watched event still reaches its receiver; the filter only
    // observes.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if ((type == QEvent::Enter || type == QEvent::Leave) && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->isWindow())
            tell();
        return false;
    }

private:
    // Merges a burst of changes into one queued call: while one is pending, further ones return at
    // once.
    void tell()
    {
        if (m_told)
            return;
        m_told = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                // Cleared before the handler runs, so a change that happens during the handler
                // queues a new call instead of being lost.
                m_told = false;
                m_changed();
            },
            Qt::QueuedConnection);
    }

    std::function<void()> m_changed;
    bool m_told = false; // a call is on its way
};

// Where the pointer is, as the window system last told the program: every pointer event over one
// of its windows (and, while a button is held, outside them) carries the pointer's place on the
// screen. Asking the window server instead (QCursor::pos()) is a round trip that wakes the program's
// threads several times, ten times a second while the tracking areas poll; it is asked only when the
// pointer left the program's windows, once, for where it went.
class PointerPositionFollower : public QObject {
public:
    PointerPositionFollower() { qApp->installEventFilter(this); }

    // Asks the cursor at most once after the place became unknown; later calls reuse the stored
    // point until an event replaces it or a leave discards it.
    QPoint position()
    {
        if (!m_known) {
            m_position = QCursor::pos();
            m_known = true;
        }
        return m_position;
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::MouseMove:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
            m_position = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
            m_known = true;
            break;
        case QEvent::Enter:
            // Only events of the QWindow count here. Widgets get enter and leave events too, as
            // the pointer crosses from one to another inside a window, and those must not discard
            // a known position.
            if (watched->isWindowType()) {
                m_position = static_cast<QEnterEvent*>(event)->globalPosition().toPoint();
                m_known = true;
            }
            break;
        case QEvent::Leave:
            // Off to another program's window or the desktop: where to is asked when next needed.
            if (watched->isWindowType())
                m_known = false;
            break;
        default:
            break;
        }
        return false;
    }

private:
    QPoint m_position;
    bool m_known = false;
};

} // namespace

QtPointerSource::QtPointerSource()
{
    // The follower installs itself on the application object, so without one there is none, and
    // position falls back to asking the cursor each time.
    if (qApp)
        m_follower = std::make_unique<PointerPositionFollower>();
}
QtPointerSource::~QtPointerSource() = default;

QPoint QtPointerSource::position() const
{
    return m_follower ? static_cast<PointerPositionFollower*>(m_follower.get())->position() : QCursor::pos();
}
Qt::MouseButtons QtPointerSource::buttons() const { return QGuiApplication::mouseButtons(); }
bool QtPointerSource::isApplicationActive() const
{
    return QGuiApplication::applicationState() == Qt::ApplicationActive;
}
bool QtPointerSource::isKeyWindow(const QWidget* window) const { return window && window->isActiveWindow(); }
// Qt marks the widgets under the pointer as it delivers the window system's enter and leave events.
bool QtPointerSource::isOverWindow(const QWidget* window) const { return window && window->underMouse(); }
void QtPointerSource::setChangeHandler(std::function<void()> changed)
{
    // The old watcher goes first, and its queued call with it, since the watcher is that call's
    // context object. An empty function therefore just ends the notifications.
    m_watcher.reset();
    if (changed && qApp)
        m_watcher = std::make_unique<PointerChangeWatcher>(std::move(changed));
}

// An area needs at least one kind of event and at least one activity condition. MouseMoved alone
// is refused, while MouseMoved with ActiveAlways passes; other flags do not help.
bool tracking::isAcceptable(quint32 options)
{
    const bool event = options & (MouseEnteredAndExited | MouseMoved);
    const bool activity = options & (ActiveWhenFirstResponder | ActiveInKeyWindow | ActiveInActiveApp | ActiveAlways);
    return event && activity;
}

// ---- the area -----------------------------------------------------------------------------

ZoTrackingArea::ZoTrackingArea(const QRectF& rect, quint32 options, QObject* owner, const Value& userInfo)
    : m_rect(rect), m_options(options), m_owner(owner), m_userInfo(userInfo)
{
}

// Rechecks at once instead of waiting for the next tick, so the owner may be called before this
// returns.
void ZoTrackingArea::setRect(const QRectF& rect)
{
    m_rect = rect;
    if (m_registry)
        m_registry->checkMouseLocation();
}

// Takes over rectangle, options, owner and user info, but not the registry: the copy has to be
// added to a view itself.
TrackingAreaPtr ZoTrackingArea::copy() const
{
    return std::make_shared<ZoTrackingArea>(m_rect, m_options, m_owner.data(), m_userInfo);
}

namespace {

QString rectText(const QRectF& r)
{
    // Seventeen significant digits let each finite double come back exactly when read; 0.1 is
    // written as 0.10000000000000001.
    const auto n = [](double v) { return QString::number(v, 'g', 17); };
    return QStringLiteral("{{%1, %2}, {%3, %4}}").arg(n(r.x()), n(r.y()), n(r.width()), n(r.height()));
}

// Reads what rectText writes, such as {{10, 20}, {30, 40}}, with optional white space around the
// parts. Any other form gives nullopt.
std::optional<QRectF> rectFromText(const QString& text)
{
    static const QRegularExpression form(QStringLiteral(
        R"(^\s*\{\s*\{\s*([^,{}\s]+)\s*,\s*([^,{}\s]+)\s*\}\s*,\s*\{\s*([^,{}\s]+)\s*,\s*([^,{}\s]+)\s*\}\s*\}\s*$)"));
    const auto m = form.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    double v[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        v[i] = m.captured(i + 1).toDouble(&ok);
        if (!ok || !qIsFinite(v[i]))
            return std::nullopt;
    }
    return QRectF(v[0], v[1], v[2], v[3]);
}

} // namespace

KeyedArchiver::Uid ZoTrackingArea::encode(
    KeyedArchiver& archiver, const std::function<std::optional<KeyedArchiver::Uid>(QObject*)>& ownerUid) const
{
    // The caller decides how an owner is archived. A destroyed owner, no callback or an empty
    // answer all leave 0 in the _owner field.
    std::optional<KeyedArchiver::Uid> owner;
    if (m_owner && ownerUid)
        owner = ownerUid(m_owner.data());
    std::vector<std::pair<QString, KeyedArchiver::Uid>> fields;
    fields.emplace_back(QStringLiteral("_rect"), archiver.encode(Value::string(rectText(m_rect))));
    fields.emplace_back(QStringLiteral("_options"), archiver.encode(Value::int64(qint64(m_options))));
    fields.emplace_back(QStringLiteral("_userInfo"), m_userInfo.isNull() ? 0 : archiver.encode(m_userInfo));
    fields.emplace_back(QStringLiteral("_owner"), owner.value_or(0));
    return archiver.addObject(QStringLiteral("ZoTrackingArea"), {}, fields);
}

// A wrong class, an unreadable rectangle, options or user info make the whole decode fail. A
// missing owner does not: the area is then built with a null one.
Result<TrackingAreaPtr> ZoTrackingArea::decode(const KeyedUnarchiver& archive, KeyedUnarchiver::Uid uid,
                                               const std::function<QObject*(KeyedUnarchiver::Uid)>& ownerFor)
{
    if (archive.className(uid) != QLatin1String("ZoTrackingArea"))
        return Result<TrackingAreaPtr>::failure(archive.errorFor(uid, QStringLiteral("a tracking area")));
    const auto rectValue = archive.decode(archive.field(uid, QStringLiteral("_rect")));
    const auto rect = rectValue.ok() ? rectFromText(rectValue.value().toString()) : std::nullopt;
    if (!rect)
        return Result<TrackingAreaPtr>::failure(archive.errorFor(uid, QStringLiteral("a tracking area's rectangle")));
    const auto options = archive.decode(archive.field(uid, QStringLiteral("_options")));
    if (!options.ok())
        return Result<TrackingAreaPtr>::failure(options.error());
    Value userInfo;
    // encode writes 0 for null user info, and 0 skips this block.
    if (const auto infoUid = archive.field(uid, QStringLiteral("_userInfo"))) {
        auto info = archive.decode(infoUid);
        if (!info.ok())
            return Result<TrackingAreaPtr>::failure(info.error());
        userInfo = info.value();
    }
    QObject* owner = nullptr;
    if (const auto ownerUid = archive.field(uid, QStringLiteral("_owner")); ownerUid && ownerFor)
        owner = ownerFor(ownerUid);
    // The options were widened from 32 to 64 bits when written, so narrowing them returns the same
    // flags.
    return TrackingAreaPtr(std::make_shared<ZoTrackingArea>(*rect, quint32(options.value().toInt64()), owner, userInfo));
}

// ---- the registry -------------------------------------------------------------------------

TrackingRegistry::TrackingRegistry(Scheduler* scheduler, PointerSource* pointer, QObject* parent)
    : QObject(parent), m_scheduler(scheduler), m_pointer(pointer)
{
    if (m_pointer) {
        // The source may outlive the registry and still hold this handler, so it captures a
        // guarded pointer instead of this.
        QPointer<TrackingRegistry> self(this);
        m_pointer->setChangeHandler([self] {
            if (self)
                self->updateTimer();
        });
    }
}

// The pointer source may be gone first: its handler, left behind, finds no registry.
TrackingRegistry::~TrackingRegistry() = default;

// The result points into m_views and is valid only until that vector changes.
TrackingRegistry::Entry* TrackingRegistry::entryFor(const QWidget* view)
{
    for (Entry& e : m_views)
        if (e.view == view)
            return &e;
    return nullptr;
}

bool TrackingRegistry::isRegistered(const QWidget* view, const ZoTrackingArea* area) const
{
    for (const Entry& e : m_views)
        if (e.view == view)
            for (const auto& a : e.areas)
                if (a.get() == area)
                    return true;
    return false;
}

void TrackingRegistry::addTrackingArea(const TrackingAreaPtr& area, QWidget* view)
{
    if (!area || !view || !tracking::isAcceptable(area->options()))
        return;
    pruneDestroyedViews();
    if (Entry* e = entryFor(view)) {
        // Adding the same area to the same view twice keeps one entry, so its owner is not told
        // twice in a pass.
        if (std::find(e->areas.begin(), e->areas.end(), area) == e->areas.end())
            e->areas.push_back(area);
    } else {
        // The destroyed signal is connected once per view, with its first area; removeTrackingArea
        // disconnects it with the last.
        m_views.push_back(Entry{view, {area}});
        // A view on its way out leaves with its areas (its guard may still hold it while it goes).
        connect(view, &QObject::destroyed, this, [this](QObject* gone) {
            m_views.erase(std::remove_if(m_views.begin(), m_views.end(),
                                         [gone](const Entry& e) {
                                             return e.view.isNull() || static_cast<QObject*>(e.view.data()) == gone;
                                         }),
                          m_views.end());
            updateTimer();
        });
    }
    area->m_registry = this;
    // Starting as inside suppresses the first entered event. If the pointer is in fact elsewhere,
    // the first thing an area with MouseEnteredAndExited reports is an exit.
    if (area->options() & tracking::AssumeInside)
        area->_setInside(true);
    updateTimer();
}

void TrackingRegistry::removeTrackingArea(const TrackingAreaPtr& area, QWidget* view)
{
    if (!area || !view)
        return;
    Entry* e = entryFor(view);
    if (!e)
        return;
    const auto it = std::find(e->areas.begin(), e->areas.end(), area);
    if (it == e->areas.end())
        return;
    e->areas.erase(it);
    // A view with no areas left loses its entry, so an entry's list is not left empty. Erasing
    // from the area list did not move m_views, so e still gives the right index.
    if (e->areas.empty()) {
        disconnect(view, &QObject::destroyed, this, nullptr);
        m_views.erase(m_views.begin() + (e - m_views.data()));
    }
    updateTimer();
}

// Returns a copy of the list, which later changes to the registry leave alone; nullopt means a
// null or unregistered view.
std::optional<std::vector<TrackingAreaPtr>> TrackingRegistry::trackingAreasForView(const QWidget* view) const
{
    if (!view)
        return std::nullopt;
    for (const Entry& e : m_views)
        if (e.view == view)
            return e.areas;
    return std::nullopt;
}

// Leaves the timer as it is, so callers follow up with updateTimer.
void TrackingRegistry::pruneDestroyedViews()
{
    m_views.erase(std::remove_if(m_views.begin(), m_views.end(), [](const Entry& e) { return e.view.isNull(); }),
                  m_views.end());
}

// Outside the program's windows, in the background, with no area holding the pointer, a pass
// finds nothing to tell.
bool TrackingRegistry::pointerCanMatter() const
{
    if (!m_pointer || m_pointer->isApplicationActive())
        return true;
    for (const Entry& e : m_views) {
        if (e.view && m_pointer->isOverWindow(e.view->window()))
            return true;
        // An area still marked inside is owed an exit, so polling goes on in the background until
        // the pointer has left it.
        for (const auto& area : e.areas)
            if (area->_inside())
                return true;
    }
    return false;
}

void TrackingRegistry::updateTimer()
{
    // A stopped timer may be the one whose callback is running now, and destroying it would
    // destroy that callback too. Retired timers are therefore freed only on a call made outside a
    // tick.
    if (!m_inTick)
        m_retiredTimers.clear();
    if (m_views.empty() || !pointerCanMatter()) {
        if (m_timer) {
            // This may run inside the timer's own tick: keep the stopped timer until later.
            m_timer->stop();
            m_retiredTimers.push_back(std::move(m_timer));
        }
    } else if (!m_timer && m_scheduler) {
        QPointer<TrackingRegistry> self(this);
        // Ten passes a second, so an owner hears of a change about a tenth of a second late at
        // worst while the event loop is free.
        m_timer = m_scheduler->startRepeating(0.1, [self] {
            if (!self)
                return;
            self->m_inTick = true;
            self->checkMouseLocation();
            // An owner called during the pass may have destroyed the registry, so the guard is
            // tested again before the member is written.
            if (self)
                self->m_inTick = false;
        });
    }
}

void TrackingRegistry::checkMouseLocation()
{
    pruneDestroyedViews();
    // Pruning may have removed the last view, so the timer is reconsidered before the early return
    // below.
    updateTimer();
    if (m_views.empty() || !m_pointer)
        return;
    // Read once per pass, so all areas are judged against the same point.
    const QPoint global = m_pointer->position();
    // A held primary or secondary button counts as a drag.
    const bool drag = m_pointer->buttons() & (Qt::LeftButton | Qt::RightButton);
    // Owners may change the registry while they handle an event: walk a snapshot.
    const std::vector<Entry> snapshot = m_views;
    for (const Entry& entry : snapshot) {
        QWidget* view = entry.view;
        if (!view)
            continue;
        if (!view->window()->isVisible()) {
            for (const auto& area : entry.areas)
                area->_setNotInside();
            continue;
        }
        for (const auto& area : entry.areas) {
            // The guarded pointer in the entry turns null if an owner's handler deleted the view,
            // whereas the raw pointer would dangle.
            if (!entry.view)
                break;
            if (!isRegistered(view, area.get()))
                continue; // removed earlier in this pass
            checkArea(entry, area, global, drag);
        }
    }
    // An area the pointer left may have been the last reason to poll.
    updateTimer();
}

void TrackingRegistry::checkArea(const Entry& entry, const TrackingAreaPtr& area, const QPoint& global, bool drag)
{
    QWidget* view = entry.view;
    QWidget* window = view->window();
    const quint32 options = area->options();

    // Activity: the first of always, active app, key window, first responder decides.
    const bool appActive = m_pointer->isApplicationActive();
    bool active = false;
    if (options & tracking::ActiveAlways)
        active = true;
    else if (options & tracking::ActiveInActiveApp)
        active = appActive;
    else if (options & tracking::ActiveInKeyWindow)
        active = appActive && m_pointer->isKeyWindow(window);
    else if (options & tracking::ActiveWhenFirstResponder)
        active = appActive && m_pointer->isKeyWindow(window) && window->focusWidget() == view;
    // Returning here leaves the inside state as it was. If the window loses key status with the
    // pointer inside and the pointer then leaves, the exit is reported once the area is active
    // again. The drag test below holds events back in the same way.
    if (!active)
        return;
    if (drag && !(options & tracking::EnabledDuringMouseDrag))
        return;

    // With InVisibleRect the area's own rectangle is ignored and the visible part of the view is
    // used, measured afresh on each pass.
    const QRectF local = (options & tracking::InVisibleRect) ? QRectF(view->visibleRegion().boundingRect()) : area->rect();
    const QPointF origin = view->mapToGlobal(local.topLeft());
    const QRectF screen(origin, local.size());
    const QPointF p(global);
    // Left and top edges belong to the area, right and bottom do not: left 100 with width 50
    // covers 100 up to but not including 150. Areas side by side thus never both hold the pointer,
    // and an empty one never does.
    const bool in = screen.width() > 0 && screen.height() > 0 && p.x() >= screen.left() && p.x() < screen.right() &&
                    p.y() >= screen.top() && p.y() < screen.bottom();

    TrackingEvent event;
    event.window = window;
    event.locationInWindow = window->mapFromGlobal(p);
    // Null when the owner is gone or does not implement the interface; the inside state is still
    // kept up to date.
    auto* owner = dynamic_cast<TrackingAreaOwner*>(area->owner());
    const bool inside = area->_inside();
    if (in && !inside && (options & tracking::MouseEnteredAndExited)) {
        // The state changes before the owner is called. A handler that calls setRect starts a
        // nested pass, which would otherwise send the same entered event again.
        area->_setInside(true);
        event.type = TrackingEvent::MouseEntered;
        event.userInfo = area->userInfo();
        if (owner)
            owner->mouseEntered(event);
    } else if (!in && inside && (options & tracking::MouseEnteredAndExited)) {
        area->_setInside(false);
        event.type = TrackingEvent::MouseExited;
        event.userInfo = area->userInfo();
        if (owner)
            owner->mouseExited(event);
    } else if (in && inside && (options & tracking::MouseMoved)) {
        const QPointF inView = view->mapFromGlobal(p);
        // Compared in the view's coordinates, so a view that moves under a resting pointer also
        // reports a move, while a still pointer over a still view reports nothing new.
        if (inView != area->_lastMovedPoint()) {
            area->_setLastMovedPoint(inView);
            event.type = TrackingEvent::MouseMoved;
            if (owner)
                owner->mouseMoved(event);
        }
    } else if (in && !inside && (options & tracking::MouseMoved)) {
        // Reached only without MouseEnteredAndExited: the first pass over the area marks it inside
        // silently, and moves are reported from the next pass on.
        area->_setInside(true);
    }
}

} // namespace selvano
