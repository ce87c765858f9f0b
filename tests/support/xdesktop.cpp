#include "support/xdesktop.h"

#include <QElapsedTimer>
#include <QProcessEnvironment>
#include <QThread>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

namespace testsupport {

namespace {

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
    end(m_windowManager);
    end(m_server);
}

bool XDesktop::start(QString* why)
{
    // The server tells its display number on the descriptor -displayfd names: here its output.
    // -noreset keeps the keyboard layout when the last client goes.
    m_server = std::make_unique<QProcess>();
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
    while (!number.endsWith('\n') && clock.elapsed() < 20000 && m_server->state() == QProcess::Running) {
        m_server->waitForReadyRead(200);
        number += m_server->readAllStandardOutput();
    }
    if (!number.endsWith('\n')) {
        *why = QStringLiteral("Xvfb gives no display: ") + QString::fromLocal8Bit(m_server->readAllStandardError());
        return false;
    }
    m_display = QLatin1Char(':') + QString::fromLatin1(number.trimmed());

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), m_display);
    QProcess layout;
    layout.setProcessEnvironment(env);
    layout.start(QStringLiteral("setxkbmap"), {QStringLiteral("de")});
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

// A window manager that runs names its check window on the root window.
bool XDesktop::windowManagerRuns() const
{
    xcb_connection_t* c = xcb_connect(m_display.toLatin1().constData(), nullptr);
    bool runs = false;
    if (!xcb_connection_has_error(c)) {
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
        const char* name = "_NET_SUPPORTING_WM_CHECK";
        xcb_intern_atom_reply_t* atom =
            xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr);
        if (atom) {
            xcb_get_property_reply_t* p = xcb_get_property_reply(
                c, xcb_get_property(c, 0, root, atom->atom, XCB_ATOM_WINDOW, 0, 1), nullptr);
            runs = p && xcb_get_property_value_length(p) > 0;
            free(p);
            free(atom);
        }
    }
    xcb_disconnect(c);
    return runs;
}

} // namespace testsupport
