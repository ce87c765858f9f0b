/*
 * Finds out whether another version is on offer and tells the user. The check at program start and
 * the one from the menu share one path: fetch a description, judge it against the running version,
 * then show a notice from the main loop. They differ in what is shown, as a check nobody asked for
 * stays silent unless there is an offer. Every outcome that is reported or passed over ends in
 * finishOne(), which balances the count of running checks. Settings, alerts and scheduler are
 * needed throughout, while localizer, log, paths, network and workspace may be null.
 */
#include "shell/updatechecker.h"

#include "platform/alerts.h"
#include "platform/localization.h"
#include "platform/log.h"
#include "platform/mainloop.h"
#include "platform/network.h"
#include "platform/paths.h"
#include "platform/plist.h"
#include "platform/settingkeys.h"
#include "platform/settings.h"
#include "platform/workspace.h"

#include <QAbstractButton>
#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

#ifndef SELVANO_VERSION
// A build without a version counts as "0", so any description that names another version is an
// offer.
#define SELVANO_VERSION "0"
#endif

namespace selvano {

namespace {
// How the log line of a check begins that sent nothing for want of a server address.
const char kNoServerReason[] = "no server address set: ";
} // namespace

QString WyUpdateChecker::runningVersion() { return QStringLiteral(SELVANO_VERSION); }
// Used twice when fetching: as the file name added to an incomplete address, and as the key of
// this program's entry in a collective list.
QString WyUpdateChecker::bundleIdentifier() { return QStringLiteral("de.selvano.Selvano"); }
QString WyUpdateChecker::displayName() { return QStringLiteral("Selvano"); }

WyUpdateChecker::WyUpdateChecker(const Services& services, QObject* parent) : QObject(parent), m_services(services) {}

WyUpdateChecker::~WyUpdateChecker() = default;

QString WyUpdateChecker::tableText(const char* key) const
{
    // Without a localizer the key itself is shown.
    const QString k = QString::fromLatin1(key);
    return m_services.localizer ? m_services.localizer->textInTable(kTable, k) : k;
}

QString WyUpdateChecker::text(const char* key) const
{
    // UTF-8 here, because some of these keys are the English texts themselves and contain
    // characters such as the ellipsis in "Download…".
    const QString k = QString::fromUtf8(key);
    return m_services.localizer ? m_services.localizer->text(k) : k;
}

void WyUpdateChecker::log(const QString& line) const
{
    if (m_services.log)
        m_services.log->line(QStringLiteral("Update check: ") + line);
}

void WyUpdateChecker::onMainLoop(std::function<void()> fn)
{
    // The function runs in a later turn of the scheduler, so a modal alert does not open inside a
    // network callback. It is dropped if the checker is gone by then, which is why callers may
    // capture a bare this.
    QPointer<WyUpdateChecker> self(this);
    m_services.scheduler->performAfterDelay(0.0, [self, fn = std::move(fn)] {
        if (self)
            fn();
    });
}

// ---- the setting ---------------------------------------------------------------------------

void WyUpdateChecker::setPrefsButton(QAbstractButton* button)
{
    // The button takes over the present setting at once; later changes reach it through
    // setCheckAtStartup() and awakeFromNib().
    m_prefsButton = button;
    if (m_prefsButton)
        m_prefsButton->setChecked(checkAtStartup());
}

bool WyUpdateChecker::checkAtStartup() const
{
    // A setting that was never stored counts as on.
    SettingsStore* settings = m_services.settings;
    return !settings->contains(settingkeys::checkForUpdatesAtStart) || settings->get(settingkeys::checkForUpdatesAtStart) != 0;
}

void WyUpdateChecker::setCheckAtStartup(bool on)
{
    m_services.settings->set(settingkeys::checkForUpdatesAtStart, on ? 1 : 0);
    if (m_prefsButton)
        m_prefsButton->setChecked(on);
    // The next start measures its interval from 0 and no longer from the latest check.
    m_services.settings->set(settingkeys::lastStartUpdateCheck, 0.0);
}

void WyUpdateChecker::takeBoolFromObject(QAbstractButton* sender)
{
    if (sender)
        setCheckAtStartup(sender->isChecked());
}

// ---- the two roads -------------------------------------------------------------------------

void WyUpdateChecker::awakeFromNib()
{
    SettingsStore* settings = m_services.settings;
    if (!settings->get(settingkeys::firstUpdateCheckDone) != 0)
        settings->set(settingkeys::checkForUpdatesAtStart, 1);
    // Read before the question below stores an answer, as only a missing setting leads to the
    // question.
    const bool stored = settings->contains(settingkeys::checkForUpdatesAtStart);
    bool on = settings->get(settingkeys::checkForUpdatesAtStart) != 0;
    const bool hasLast = settings->contains(settingkeys::lastStartUpdateCheck);
    // A real at full precision; an older single-precision value reads as well.
    const double last = settings->get(settingkeys::lastStartUpdateCheck);
    settings->set(settingkeys::firstUpdateCheckDone, 1);

    if (!stored) {
        Alert alert;
        alert.style = Alert::Style::Informational;
        alert.title = tableText("CHECK_FOR_UPDATES_TITLE");
        alert.message = tableText("CHECK_FOR_UPDATES_TEXT").arg(displayName());
        alert.buttons = {text("OK"), text("Cancel")};
        alert.cancelButton = 1; // not checking sends nothing
        on = m_services.alerts->runModal(alert) == kAlertDefault;
        // A refusal is stored as well, so the key exists from now on and the question is not
        // repeated at the next start.
        settings->set(settingkeys::checkForUpdatesAtStart, on ? 1 : 0);
    }
    if (m_prefsButton)
        m_prefsButton->setChecked(on);
    if (!on)
        return;

    // The gap must be greater than the interval: an equal gap still waits, and so does a stored
    // moment in the future, which makes the gap negative.
    const Date now = Date::now();
    // The distant past when there was no check yet.
    if (hasLast && !(now.seconds - last > kCheckInterval))
        return;
    checkForUpdatesAndNotify(false);
    // The moment is written without waiting for the outcome, so a check that fails also holds back
    // the next automatic one until the interval has passed.
    settings->set(settingkeys::lastStartUpdateCheck, now.seconds);
    settings->set(settingkeys::lastUpdateCheck, now);
}

void WyUpdateChecker::checkForUpdates()
{
    checkForUpdatesAndNotify(true);
    // The automatic check keeps its own moment: a menu check does not put it off.
    m_services.settings->set(settingkeys::lastUpdateCheck, Date::now());
}

// ---- fetching and judging the description ----------------------------------------------

void WyUpdateChecker::latestVersionsDictionary(std::function<void(std::optional<Dict>, QString)> done)
{
    // Hands the description, or nothing and a reason, to done. That happens before this method
    // returns when the address file cannot be read or there is no network, otherwise from the
    // reply. If the checker is destroyed first, done is not called at all.
    QString address;
    bool collective = false;
    const QString resource = m_services.paths ? m_services.paths->resourcePath(kAddressResource) : QString();
    if (!resource.isEmpty() && QFileInfo(resource).isFile()) {
        QFile file(resource);
        if (!file.open(QIODevice::ReadOnly)) {
            done(std::nullopt, QStringLiteral("%1 is not readable").arg(kAddressResource));
            return;
        }
        // At most 64 KiB are read, and the address is what follows the last line feed: "a\nb"
        // gives "b".
        const QStringList lines = QString::fromUtf8(file.read(64 * 1024)).split(QLatin1Char('\n'));
        address = lines.last().trimmed();
        // Such an address is only a beginning, so the file name is added; any other address is
        // used as it stands.
        if (address.endsWith(QLatin1Char('/')) || address.endsWith(QLatin1Char('=')))
            address += bundleIdentifier() + QStringLiteral(".plist");
    } else {
        address = text("UPDATE_PLIST_URL");
        // This address leads to a list for several programs, so the entry for this one has to be
        // picked out of the reply.
        collective = true;
    }
    if (!m_services.network) {
        done(std::nullopt, QStringLiteral("no network"));
        return;
    }
    QPointer<WyUpdateChecker> self(this);
    // The reply may come after the checker is gone. It is tested first because done refers to the
    // checker too and must not run without it.
    m_services.network->get(address, [self, collective, done = std::move(done)](const NetworkReply& reply) {
        if (!self)
            return;
        if (!reply.succeeded()) {
            // The beginning of this text is the only sign by which checkForUpdatesAndNotify()
            // recognises a missing server address, so it has to stay in front.
            done(std::nullopt, refusedForNoServerAddress(reply, self->m_services.settings)
                                   ? QLatin1String(kNoServerReason) + reply.describe()
                                   : reply.describe());
            return;
        }
        const auto plist = readPlist(reply.body);
        if (!plist) {
            done(std::nullopt, reply.describe() + QStringLiteral(", not a property list: ") + plist.error());
            return;
        }
        if (!plist->isDict()) {
            done(std::nullopt, reply.describe() + QStringLiteral(", not a dictionary"));
            return;
        }
        // From the program's own address, the whole dictionary is the description.
        if (!collective) {
            done(plist->toDict(), {});
            return;
        }
        const Value& entry = plist->toDict().value(bundleIdentifier());
        if (!entry.isDict()) {
            done(std::nullopt, reply.describe() + QStringLiteral(", no entry for ") + bundleIdentifier());
            return;
        }
        done(entry.toDict(), {});
    });
}

bool WyUpdateChecker::sameVersion(const QString& a, const QString& b)
{
    // Character for character: "4.0.0", "4.0 " or "v4.0" is another version than "4.0".
    return a == b;
}

WyUpdateChecker::Result WyUpdateChecker::resultForDescription(const std::optional<Dict>& description,
                                                              const QString& running)
{
    Result result;
    // The early returns leave the kind at its default and fill in only the reason.
    if (!description) {
        result.reason = QStringLiteral("no description");
        return result;
    }
    Value version = description->value(QStringLiteral("productVersion"));
    Value page = description->value(QStringLiteral("productPageURL"));
    // The two names are taken as a pair and never mixed. A description with productVersion "4.1"
    // but no productPageURL is read through version and url instead, and if it has no version, it
    // names none.
    if (version.isNull() || page.isNull()) {
        version = description->value(QStringLiteral("version"));
        page = description->value(QStringLiteral("url"));
    }
    if (!version.isString() || version.toString().trimmed().isEmpty()) {
        result.reason = QStringLiteral("the description names no version");
        return result;
    }
    // Kept with any spaces around it, since trimming served only the test for a blank text.
    result.version = version.toString();
    result.pageUrl = page.toString();
    // The versions are compared for equality, not for order: with "4.0" running, "3.9" is an offer
    // just as "4.1" is.
    result.kind = sameVersion(result.version, running) ? Result::Kind::UpToDate : Result::Kind::Offered;
    return result;
}

void WyUpdateChecker::checkForUpdatesAndNotify(bool userAsked)
{
    // Each way out of the check below has to reach finishOne() exactly once, or the count no
    // longer fits.
    ++m_running;
    latestVersionsDictionary([this, userAsked](std::optional<Dict> description, QString why) {
        Result result = resultForDescription(description, runningVersion());
        // The reason from the fetch says more than the general "no description", so it takes its
        // place.
        if (!why.isEmpty())
            result.reason = why;
        result.noServerAddress = !description && why.startsWith(QLatin1String(kNoServerReason));
        switch (result.kind) {
        case Result::Kind::UpToDate:
            // Nobody asked, so there is nothing to say, and the log gets no line either.
            if (!userAsked) {
                finishOne();
                return;
            }
            break;
        case Result::Kind::Error:
            // Logged in both cases; only a check the user asked for goes on to show an alert.
            log(result.reason);
            if (!userAsked) {
                finishOne();
                return;
            }
            break;
        case Result::Kind::Offered:
            log(QStringLiteral("version %1 offered, running %2").arg(result.version, runningVersion()));
            break;
        }
        onMainLoop([this, result] { notifyAboutUpdateToNewVersion(result); });
    });
}

void WyUpdateChecker::finishOne()
{
    // The count goes down before the signal, so whoever receives it sees this check as finished.
    if (m_running > 0)
        --m_running;
    emit checkFinished();
}

// ---- the notices ---------------------------------------------------------------------------

void WyUpdateChecker::notifyAboutUpdateToNewVersion(const Result& result)
{
    if (result.kind == Result::Kind::UpToDate) {
        Alert alert;
        alert.style = Alert::Style::Informational;
        alert.title = tableText("UP_TO_DATE_TITLE");
        alert.message = tableText("UP_TO_DATE_TEXT").arg(displayName());
        alert.buttons = {tableText("OK")};
        m_services.alerts->runModal(alert);
        finishOne();
        return;
    }
    if (result.kind == Result::Kind::Error) {
        Alert alert;
        alert.style = Alert::Style::Warning;
        alert.title = tableText("UPDATE_ERROR_TITLE");
        // A missing server address gets its own text, as opposed to a fetch or a description that
        // failed.
        alert.message = tableText(result.noServerAddress ? "UPDATE_NO_SERVER_TEXT" : "UPDATE_ERROR_TEXT").arg(displayName());
        alert.buttons = {QStringLiteral("OK")};
        m_services.alerts->runModal(alert);
        finishOne();
        return;
    }
    // The release notes first, fetched anew (the service keeps no cache).
    if (!m_services.network) {
        // The offer is still made without a network, just with an empty message.
        showUpdateNotice(result, {}, false);
        return;
    }
    QPointer<WyUpdateChecker> self(this);
    m_services.network->get(kReleaseNotesPath, [self, result](const NetworkReply& reply) {
        if (!self)
            return;
        // Missing release notes are logged but do not stop the notice.
        if (!reply.succeeded())
            self->log(QStringLiteral("release notes: ") + reply.describe());
        // UTF-8, anything broken replaced; shown as plain text.
        const QString notes = reply.succeeded() ? QString::fromUtf8(reply.body) : QString();
        // Kept apart from the notes, because a successful but empty reply still gets the question
        // in the notice.
        const bool fetched = reply.succeeded();
        self->onMainLoop([self, result, notes, fetched] { self->showUpdateNotice(result, notes, fetched); });
    });
}

void WyUpdateChecker::showUpdateNotice(const Result& result, const QString& notes, bool notesFetched)
{
    Alert alert;
    alert.style = Alert::Style::Informational;
    alert.title = text("Update available!");
    // The notes as they are, then the question; nothing when the notes could not be had.
    if (notesFetched)
        alert.message = notes + text("Do you want to download the update now?") + QLatin1Char('\n');
    alert.buttons = {text("Download…"), text("Cancel")};
    alert.cancelButton = 1;
    // Blocks until the user answers, so the check counts as running for as long as the notice is
    // open.
    const int answer = m_services.alerts->runModal(alert);
    if (answer == kAlertDefault) {
        // Always the fixed download address on our server, never one from the description.
        const std::optional<QUrl> url = resolveServerUrl(serverBaseAddress(m_services.settings), kDownloadPath);
        // Without an address nothing is opened. This failure and a failed opening are only logged;
        // the user sees no second alert.
        if (!url)
            log(QStringLiteral("no secure download address for version ") + result.version);
        else if (!m_services.workspace || !m_services.workspace->openUrl(*url))
            log(QStringLiteral("the download address could not be opened: ") + url->toString());
    }
    // Reached whatever the answer was, after a failed opening as well.
    finishOne();
}

// ---- the menu item -------------------------------------------------------------------------

void installUpdateMenuItem(QMainWindow& window, WyUpdateChecker& checker, const Localizer* localizer)
{
    // Looks for an existing menu by object name and adds one at the end of the bar if there is
    // none.
    QMenu* help = window.menuBar()->findChild<QMenu*>(QStringLiteral("helpMenu"));
    if (!help)
        help = window.menuBar()->addMenu(localizer ? localizer->text(QStringLiteral("Help")) : QStringLiteral("Help"));
    const QString label = QStringLiteral("Check for Updates…");
    auto* action = new QAction(localizer ? localizer->text(label) : label, &window);
    action->setObjectName(QStringLiteral("checkForUpdatesAction"));
    // On macOS this role moves the item into the application menu.
    action->setMenuRole(QAction::ApplicationSpecificRole);
    // With the checker as receiver, the connection ends when the checker is destroyed.
    QObject::connect(action, &QAction::triggered, &checker, &WyUpdateChecker::checkForUpdates);
    // After the program's own links (website, support, feedback, acknowledgements).
    QAction* before = nullptr;
    const QList<QAction*> actions = help->actions();
    // Finds the action behind the acknowledgements. If they are at index 1 of four, the new item
    // goes before index 2; if they are last, value() gives null for the index past the end. A null
    // position, also when they are not found, makes insertAction append the item.
    for (qsizetype i = 0; i < actions.size(); ++i)
        if (actions[i]->objectName() == QLatin1String("acknowledgementsAction"))
            before = actions.value(i + 1);
    help->insertAction(before, action);
}

} // namespace selvano
