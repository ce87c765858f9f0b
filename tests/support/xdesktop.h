// A desktop of the test's own: an X server without a screen (Xvfb) at 1024×768, a German
// keyboard layout, and a window manager (openbox) that decides which window has the keyboard,
// as on a user's desktop. Ended, server and window manager, when the object goes.
#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

#include <memory>

namespace testsupport {

class XDesktop {
public:
    XDesktop() = default;
    ~XDesktop();
    XDesktop(const XDesktop&) = delete;
    XDesktop& operator=(const XDesktop&) = delete;

    // False, with what went wrong in `why`, when the desktop could not be made.
    bool start(QString* why);
    // The DISPLAY of the desktop (":N").
    QString display() const { return m_display; }

    // The titles of the windows the window manager shows, from the lowest to the one on top.
    QStringList windowsBottomToTop() const;
    // The title of the window that has the keyboard; empty when none has it.
    QString activeWindow() const;

private:
    bool windowManagerRuns() const;

    std::unique_ptr<QProcess> m_server;
    std::unique_ptr<QProcess> m_windowManager;
    QString m_display;
};

} // namespace testsupport
