/*
 * Takes files opened from the desktop and turns each accepted one into a click on the button of
 * its import. openFile checks the extension and the set-up, records the path in the settings and
 * queues a click; clickDue empties the queue from the front, one file per pass, while no sheet is
 * open. The settings hold a single path, so the queue is what keeps several files apart. Delayed
 * calls come back through the scheduler and check m_alive before they touch the object.
 */
#include "model/handoverfiles.h"

#include "platform/alerts.h"
#include "platform/localization.h"
#include "platform/log.h"
#include "platform/mainloop.h"
#include "platform/settingkeys.h"
#include "platform/settings.h"

#include <QFileInfo>

namespace selvano {

namespace {
struct Kind {
    const char* extension; // compared exactly: "BREVO" is no hand-over file
    const char* button;
    const char* notSetUpMessage;
};

const Kind kKinds[] = {
    {"brevo", "gtImportButton",
     "You need to setup brevalo properly first in order to make use of the GrandTotal import."},
    {"brevobill", "billDicsButton",
     "You need to setup brevalo properly first in order to make use of the Bill import."},
};

// A click is due when the clock has reached its time (the clock counts in steps finer than this).
constexpr double kClockSlack = 1e-3;
} // namespace

HandOverFiles::HandOverFiles(const Services& services) : m_s(services) {}

HandOverFiles::~HandOverFiles() = default;

QString HandOverFiles::loc(const QString& k) const
{
    return m_s.localizer ? m_s.localizer->text(k) : k;
}

void HandOverFiles::alert(const QString& title, const QString& message, const QString& button)
{
    Alert a;
    a.style = Alert::Style::Warning;
    a.title = title;
    a.message = message;
    a.buttons = {button};
    m_s.alerts->runModal(a);
}

bool HandOverFiles::openFile(const QString& path)
{
    SettingsStore& s = *m_s.settings;
    // suffix() is the part after the last dot, so "invoice.2.brevo" still gives "brevo".
    const QString extension = QFileInfo(path).suffix();
    for (const Kind& kind : kKinds) {
        if (extension != QLatin1String(kind.extension))
            continue;
        // Refused before anything is written: the settings and the clicks already waiting stay
        // untouched.
        if (!s.get(settingkeys::setupDone)) {
            alert(loc(QStringLiteral("Error!")), loc(QString::fromLatin1(kind.notSetUpMessage)), QStringLiteral("OK"));
            return false;
        }
        s.set(settingkeys::handOverPending, true);
        s.set(settingkeys::importFilePath, path);
        if (m_s.log)
            m_s.log->line(QStringLiteral("hand-over file accepted: ") + path);
        const QString button = QString::fromLatin1(kind.button);
        // With a single user the click waits 1.7 seconds. With several users it is tried at once,
        // provided saveAllowed is on; otherwise just the two settings remember the file and
        // nothing is queued.
        if (!s.get(settingkeys::useMultipleAccounts)) {
            m_waiting.push_back({path, button, m_s.scheduler->now() + kClickDelay});
            // The call holds a weak pointer because a shared one would keep the token alive and
            // the check would pass even after the object is gone.
            std::weak_ptr<int> alive = m_alive;
            m_s.scheduler->performAfterDelay(kClickDelay, [this, alive] {
                if (alive.lock())
                    clickDue();
            });
        } else if (s.get(settingkeys::saveAllowed)) {
            m_waiting.push_back({path, button, m_s.scheduler->now()});
            clickDue();
        }
        // Several users and the database not loaded yet: the import waits for the choice of user.
        return true;
    }
    // Any other file: whatever waits is cleared.
    s.set(settingkeys::handOverPending, false);
    s.set(settingkeys::importFilePath, QString());
    m_waiting.clear();
    alert(loc(QStringLiteral("Hint!")),
          loc(QStringLiteral("In order to keep the integrity of the database, please make use of the \"File\" menu commands to import brevalo data.")),
          loc(QStringLiteral("OK")));
    return false;
}

void HandOverFiles::clickDue()
{
    SettingsStore& s = *m_s.settings;
    // Each queued file brings its own delayed call, so a call may find nothing due or several
    // entries due. Both are fine, since the loop looks at the front entry and the clock alone.
    while (!m_waiting.empty() && m_waiting.front().due <= m_s.scheduler->now() + kClockSlack) {
        // Asked again on each pass, because the click just made may have opened a sheet that the
        // next file must wait for.
        if (m_busy && m_busy()) {
            // The previous import's sheet is open: look again in a moment.
            if (!m_retryScheduled) {
                m_retryScheduled = true;
                if (m_s.log && !m_waitLogged)
                    m_s.log->line(QStringLiteral("hand-over file waits until the open window is closed: ") + m_waiting.front().path);
                m_waitLogged = true;
                std::weak_ptr<int> alive = m_alive;
                m_s.scheduler->performAfterDelay(kBusyRetry, [this, alive] {
                    if (!alive.lock())
                        return;
                    m_retryScheduled = false;
                    clickDue();
                });
            }
            return;
        }
        // Copied and removed before the click, so a clickDue that runs during the click cannot
        // take the same file twice.
        const Waiting next = m_waiting.front();
        m_waiting.pop_front();
        m_waitLogged = false;
        // Written again because a later file may have replaced the path since. Files opened at
        // 10.0 and 10.5 seconds are due at 11.7 and 12.2; at 11.7 the setting still names the
        // second file.
        s.set(settingkeys::handOverPending, true);
        s.set(settingkeys::importFilePath, next.path);
        if (m_s.log)
            m_s.log->line(QStringLiteral("hand-over file to its import (%1): %2").arg(next.button, next.path));
        if (m_click)
            m_click(next.button);
    }
}

void HandOverFiles::sendSelProNotification()
{
    // Clicks at once, past the queue and the busy check, and leaves importFilePath as it stands.
    if (m_click)
        m_click(QStringLiteral("gtImportButton"));
}

void HandOverFiles::sendBillNotification()
{
    if (m_click)
        m_click(QStringLiteral("billDicsButton"));
}

} // namespace selvano
