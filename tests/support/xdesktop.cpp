/*
 * Starts a private X server, gives it a German layout and then a window manager, and answers
 * questions about its windows from properties on the root window. start() has to succeed first: it
 * sets m_display, which the queries use to open a connection of their own, closed again on return.
 * Nothing is cached between queries, so an answer holds for the moment of the call. start() itself
 * polls one of them to learn when the window manager has taken over.
 */
#include "support/xdesktop.h"

#include <QElapsedTimer>
#include <QProcessEnvironment>
#include <QThread>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace testsupport {

namespace {

// Gives a process 3 seconds to go by itself, then kills it and waits up to 3 more. A null pointer,
// as left when start() failed early, and a process already ended are passed over.
void end(std::unique_ptr<QProcess>& process)
{
    if (!process || process->state() == QProcess::NotRunning)
        return;
    process->terminate();
    if (!process->waitForFinished(3000)) {
        process->kill();
        process->waitForFinished(3000);
    }
}

} // namespace

XDesktop::~XDesktop()
{
    // The window manager is a client of the server, so it goes first; the other way round it would
    // lose its display while running.
    end(m_windowManager);
    end(m_server);
}

bool XDesktop::start(QString* why)
{
    // The server tells its display number on the descriptor -displayfd names: here its output.
    // -noreset keeps the keyboard layout when the last client goes.
    m_server = std::make_unique<QProcess>();
    // The output must carry nothing but the display number; the server's messages stay apart and
    // are read for `why` when no number comes.
    m_server->setProcessChannelMode(QProcess::SeparateChannels);
    m_server->start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                                             QStringLiteral("0"), QStringLiteral("1024x768x24"), QStringLiteral("-nolisten"),
                                             QStringLiteral("tcp"), QStringLiteral("-noreset")});
    if (!m_server->waitForStarted(10000)) {
        *why = QStringLiteral("Xvfb does not start (the package xvfb): ") + m_server->errorString();
        return false;
    }
    QByteArray number;
    QElapsedTimer clock;
    clock.start();
    // The number can arrive in pieces, so only the newline shows it is complete: "1" may be the
    // start of "12\n". The short waits let the loop notice a server that has died before the 20
    // seconds are over.
    while (!number.endsWith('\n') && clock.elapsed() < 20000 && m_server->state() == QProcess::Running) {
        m_server->waitForReadyRead(200);
        number += m_server->readAllStandardOutput();
    }
    if (!number.endsWith('\n')) {
        *why = QStringLiteral("Xvfb gives no display: ") + QString::fromLocal8Bit(m_server->readAllStandardError());
        return false;
    }
    // "7\n" becomes ":7".
    m_display = QLatin1Char(':') + QString::fromLatin1(number.trimmed());

    // A copy of the environment: DISPLAY changes for the two programs started below, not for the
    // test process itself.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), m_display);
    QProcess layout;
    layout.setProcessEnvironment(env);
    layout.start(QStringLiteral("setxkbmap"), {QStringLiteral("de")});
    // All three checks are needed: the program may be missing or hang, may crash, or may run and
    // report failure by its exit code.
    if (!layout.waitForFinished(10000) || layout.exitStatus() != QProcess::NormalExit || layout.exitCode() != 0) {
        *why = QStringLiteral("setxkbmap de fails (the package x11-xkb-utils): ") + layout.errorString() +
               QString::fromLocal8Bit(layout.readAllStandardError());
        return false;
    }

    m_windowManager = std::make_unique<QProcess>();
    m_windowManager->setProcessEnvironment(env);
    m_windowManager->setProcessChannelMode(QProcess::MergedChannels);
    m_windowManager->start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
    if (!m_windowManager->waitForStarted(10000)) {
        *why = QStringLiteral("openbox does not start (the package openbox): ") + m_windowManager->errorString();
        return false;
    }
    // A started process does not manage windows yet, so wait until it has announced itself on the
    // root window, giving up after 20 seconds or as soon as it exits.
    clock.restart();
    while (!windowManagerRuns()) {
        if (clock.elapsed() > 20000 || m_windowManager->state() != QProcess::Running) {
            *why = QStringLiteral("openbox does not take the screen: ") + QString::fromLocal8Bit(m_windowManager->readAll());
            return false;
        }
        QThread::msleep(50);
    }
    return true;
}

namespace {

// A connection to the desktop for a few questions about its root window's properties.
class Connection {
public:
    // xcb_connect gives an object even when it fails, so the destructor can always disconnect.
    // After a failure m_root stays 0, which is what ok() tests, and callers must ask it before
    // reading properties.
    explicit Connection(const QString& display) : m_c(xcb_connect(display.toLatin1().constData(), nullptr))
    {
        if (!xcb_connection_has_error(m_c))
            m_root = xcb_setup_roots_iterator(xcb_get_setup(m_c)).data->root;
    }
    ~Connection() { xcb_disconnect(m_c); }
    bool ok() const { return m_root != 0; }

    std::vector<uint32_t> windows(xcb_window_t w, const char* property)
    {
        // Window ids are 32-bit values, four bytes each: 8 bytes give two windows. A missing
        // property gives an empty list.
        const QByteArray v = value(w, property, XCB_ATOM_WINDOW);
        std::vector<uint32_t> out(size_t(v.size()) / 4);
        std::memcpy(out.data(), v.constData(), out.size() * 4);
        return out;
    }
    std::vector<uint32_t> rootWindows(const char* property) { return windows(m_root, property); }
    QString title(xcb_window_t w) { return QString::fromUtf8(value(w, "_NET_WM_NAME", atom("UTF8_STRING"))); }

private:
    xcb_atom_t atom(const char* name)
    {
        xcb_intern_atom_reply_t* r = xcb_intern_atom_reply(m_c, xcb_intern_atom(m_c, 0, uint16_t(std::strlen(name)), name), nullptr);
        const xcb_atom_t a = r ? r->atom : XCB_NONE;
        free(r);
        return a;
    }
    // The length is counted in units of four bytes, so 4096 reads at most 16384 bytes, or 4096
    // window ids; anything beyond is cut off. A property of another type than asked for comes back
    // without data. The reply is allocated by xcb and freed here once its bytes are copied.
    QByteArray value(xcb_window_t w, const char* property, xcb_atom_t type)
    {
        xcb_get_property_reply_t* r =
            xcb_get_property_reply(m_c, xcb_get_property(m_c, 0, w, atom(property), type, 0, 4096), nullptr);
        QByteArray v;
        if (r)
            v = QByteArray(static_cast<const char*>(xcb_get_property_value(r)), xcb_get_property_value_length(r));
        free(r);
        return v;
    }

    xcb_connection_t* m_c;
    xcb_window_t m_root = 0;
};

} // namespace

// A window manager that runs names its check window on the root window.
bool XDesktop::windowManagerRuns() const
{
    Connection c(m_display);
    return c.ok() && !c.rootWindows("_NET_SUPPORTING_WM_CHECK").empty();
}

QStringList XDesktop::windowsBottomToTop() const
{
    // The property already lists windows from the bottom up, so its order is kept. A window
    // without a title adds an empty string.
    Connection c(m_display);
    QStringList titles;
    if (c.ok())
        for (const uint32_t w : c.rootWindows("_NET_CLIENT_LIST_STACKING"))
            titles << c.title(w);
    return titles;
}

QString XDesktop::activeWindow() const
{
    Connection c(m_display);
    if (!c.ok())
        return {};
    const std::vector<uint32_t> active = c.rootWindows("_NET_ACTIVE_WINDOW");
    // No active window can show as a missing property or as window 0; both give an empty string.
    return active.empty() || active.front() == 0 ? QString() : c.title(active.front());
}

} // namespace testsupport
