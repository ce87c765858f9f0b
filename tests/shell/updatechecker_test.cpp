// The update check on the manual clock against a local HTTP server: the
// start-up road and its one-day rule, the menu road, the descriptions it
// accepts and refuses, the notices and the download.
#include "shell/updatechecker.h"
#include "shell/preferenceswindow.h"

#include "platform/localization.h"
#include "platform/network.h"
#include "platform/settingkeys.h"
#include "platform/settings.h"
#include "platform/testing/recordingworkspace.h"

#include "support/localhttpserver.h"
#include "support/servicesfixture.h"
#include "support/testsupport.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace selvano;
using testsupport::LocalHttpServer;

namespace {

// Reads the literals as UTF-8, which the umlauts and the ellipsis in the expected texts need.
QString q(const char* s) { return QString::fromUtf8(s); }

// Request targets as the local server records them. The notes are asked for only after the
// description has named another version.
const QByteArray kCollectivePath = "/macpad/brevaloPRO-versions.plist";
const QByteArray kNotesPath = "/macpad/brevaloPRO.txt";

QByteArray plist(const QByteArray& inner)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\">" + inner + "</plist>\n";
}

// A description of one program.
QByteArray description(const QByteArray& keys)
{
    // The program's keys stand at the root here, with no bundle identifier around them. The
    // checker expects this form when an address file names the description.
    return plist("<dict>" + keys + "</dict>");
}

// The collective description with an entry for this program.
QByteArray collective(const QByteArray& keys)
{
    // The foreign entry comes first and has version 99, so a checker that took the wrong entry
    // would offer an update where the tests expect none.
    return plist("<dict><key>other.program</key><dict><key>productVersion</key><string>99</string></dict>"
                 "<key>de.selvano.Selvano</key><dict>" + keys + "</dict></dict>");
}

QByteArray offering(const char* version)
{
    // The page address leads to another host on purpose. The download test shows that it is not
    // the one opened.
    return collective("<key>productVersion</key><string>" + QByteArray(version) +
                      "</string><key>productPageURL</key><string>https://elsewhere.example/run.sh</string>");
}

// Members are destroyed in reverse order, so the checker goes first, while the box, network,
// workspace, localizer and services it was given still exist. Keep it last when adding members.
// The server outlives them all and sees every request of a test.
class UpdateCheck : public ::testing::Test {
protected:
    // A derived fixture passes another resources folder here. The roots must be known when the
    // services are constructed, so they cannot be changed in the constructor's body.
    explicit UpdateCheck(const QString& resources = QString::fromUtf8(qgetenv("SELVANO_RESOURCES")))
        : ts(rootsWith(resources))
    {
        // The services have to be complete before the checker is built from them below.
        ts.services.localizer = &localizer;
        ts.services.workspace = &workspace;
        ts.services.network = &network;
        ts.settings.set(settingkeys::serverAddress, server.baseAddress());
        // Well under the 10 seconds that settle waits, so a request without an answer ends as a
        // failed check and not as a test that gave up.
        network.setTimeout(3000);
        checker = std::make_unique<WyUpdateChecker>(ts.services);
        checker->setPrefsButton(&box);
    }

    // Static because it runs in the initializer list, before the members exist.
    static Paths::Roots rootsWith(const QString& resources)
    {
        Paths::Roots roots = testsupport::TestServices::testRoots();
        roots.resources = resources;
        return roots;
    }

    // Runs the main loop and the manual scheduler's due calls until every check has ended.
    void settle()
    {
        // Both halves are needed: qWaitFor runs Qt's event loop, which carries the network
        // traffic, while runPending runs the calls queued on the manual scheduler. A failed
        // assertion leaves only this helper, and the calling test goes on.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                ts.scheduler.runPending();
                return checker->checksRunning() == 0;
            },
            10000))
            << "a check did not end";
    }

    // A program that checked before: the first-start default is behind it.
    void checkedBefore(bool on, std::optional<double> secondsAgo)
    {
        // Without this mark awakeFromNib would take the run for a first start and switch the check
        // on by itself. An empty secondsAgo leaves a stored moment as it is, and a negative one
        // puts it in the future.
        ts.settings.setInteger(q("firstUpdateCheck"), 1);
        ts.settings.setInteger(settingkeys::checkForUpdatesAtStart.name(), on ? 1 : 0);
        if (secondsAgo)
            ts.settings.setDouble(settingkeys::lastStartUpdateCheck.name(), Date::now().seconds - *secondsAgo);
    }

    void menuCheck()
    {
        checker->checkForUpdates();
        settle();
    }

    QStringList alertTitles() const
    {
        QStringList titles;
        for (const auto& shown : ts.alerts.shown())
            titles << shown.alert.title;
        return titles;
    }

    LocalHttpServer server;
    testsupport::TestServices ts;
    Localizer localizer{Localizer::Language::English};
    RecordingWorkspace workspace;
    QtNetworkService network{&ts.settings};
    QCheckBox box;
    std::unique_ptr<WyUpdateChecker> checker;
};

TEST_F(UpdateCheck, FirstStartSwitchesTheCheckOnWithoutAskingAndChecksAtOnce)
{
    server.setAnswer(kCollectivePath, 200, offering("4.0"));
    // The manual clock moves only when a test advances it, so the moments stored during the check
    // can be compared for equality.
    const Date now = Date::now();
    checker->awakeFromNib();
    settle();
    EXPECT_EQ(ts.alerts.count(), 0) << "asked, or the start-up check showed the same version";
    EXPECT_EQ(server.targets(), (QList<QByteArray>{kCollectivePath}));
    EXPECT_EQ(ts.settings.integerValue(settingkeys::checkForUpdatesAtStart.name()), 1);
    EXPECT_EQ(ts.settings.integerValue(q("firstUpdateCheck")), 1);
    // The same moment is kept twice: as a number of seconds for the one-day rule, and as a date
    // for the last check of either kind.
    EXPECT_EQ(ts.settings.doubleValue(settingkeys::lastStartUpdateCheck.name()), now.seconds);
    EXPECT_EQ(ts.settings.value(q("LastCheckDate")).toDate(), now);
    EXPECT_TRUE(box.isChecked());
    // The tests rely on this: offering("4.0") means the running version, and other texts mean an
    // update.
    EXPECT_EQ(WyUpdateChecker::runningVersion(), q("4.0"));
}

TEST_F(UpdateCheck, StartUpChecksOnlyWhenTheLastCheckIsMoreThanADayOld)
{
    server.setAnswer(kCollectivePath, 200, offering("4.0"));
    // The limit itself does not count: 86400 seconds ago sends nothing, 86401 does. A moment in
    // the future does not check either. The single-precision cases keep far from the limit,
    // because a float rounds large counts: near 600 million seconds it holds only multiples of 64.
    const struct {
        double secondsAgo;
        bool singlePrecision; // written by an older version
        bool checks;
    } cases[] = {
        {86400.0, false, false},
        {86401.0, false, true},
        {3600.0, false, false},
        {0.0, false, false},
        {-3600.0, false, false},
        {2 * 86400.0, true, true},
        {3600.0, true, false},
    };
    for (const auto& c : cases) {
        // The server keeps its requests across the loop, so each case counts only what it added.
        const int before = server.requests().size();
        checkedBefore(true, std::nullopt);
        const double last = Date::now().seconds - c.secondsAgo;
        if (c.singlePrecision)
            ts.settings.setFloat(settingkeys::lastStartUpdateCheck.name(), float(last));
        else
            ts.settings.setDouble(settingkeys::lastStartUpdateCheck.name(), last);
        // Removed so that its presence afterwards tells whether this case made a check.
        ts.settings.remove(q("LastCheckDate"));
        checker->awakeFromNib();
        settle();
        EXPECT_EQ(server.requests().size() - before, c.checks ? 1 : 0) << c.secondsAgo;
        EXPECT_EQ(ts.settings.contains(q("LastCheckDate")), c.checks) << c.secondsAgo;
        if (c.checks) {
            EXPECT_EQ(ts.settings.doubleValue(settingkeys::lastStartUpdateCheck.name()), Date::now().seconds);
        }
        // Moves the clock on, so that a moment left over from this case cannot pass for one
        // written in the next.
        ts.scheduler.advance(1.0);
    }
    EXPECT_EQ(ts.alerts.count(), 0);
}

TEST_F(UpdateCheck, SwitchedOffNothingIsSent)
{
    checkedBefore(false, 10 * 86400.0);
    // Set against the stored setting, so that the cleared box proves awakeFromNib has written it.
    box.setChecked(true);
    checker->awakeFromNib();
    settle();
    EXPECT_FALSE(box.isChecked());
    // Counts connections and not requests, so even an opened connection without a request would
    // fail.
    EXPECT_EQ(server.connectionCount(), 0);
    EXPECT_EQ(ts.alerts.count(), 0);
}

TEST_F(UpdateCheck, TheBoxWritesTheSettingAndForgetsTheLastCheck)
{
    server.setAnswer(kCollectivePath, 200, offering("4.0"));
    checkedBefore(true, 10.0);
    for (const bool on : {false, true}) {
        // A fresh moment before each click, or the zero expected below could be left over from the
        // previous round.
        ts.settings.setDouble(settingkeys::lastStartUpdateCheck.name(), Date::now().seconds);
        box.setChecked(on); // the user's click
        // setChecked does not emit clicked, so the test hands the box over as the click would.
        checker->takeBoolFromObject(&box);
        EXPECT_TRUE(ts.settings.value(settingkeys::checkForUpdatesAtStart.name()).isNumber());
        EXPECT_EQ(ts.settings.integerValue(settingkeys::checkForUpdatesAtStart.name()), on ? 1 : 0);
        // Zero lies far more than a day back. That is how the next start comes to check at once,
        // although the box was clicked a moment ago.
        EXPECT_EQ(ts.settings.doubleValue(settingkeys::lastStartUpdateCheck.name()), 0.0) << on;
        EXPECT_EQ(checker->checkAtStartup(), on);
    }
    // Switched on again, the next start checks at once.
    checker->awakeFromNib();
    settle();
    EXPECT_EQ(server.requests().size(), 1);
    // setCheckAtStartup shows the setting in the box.
    checker->setCheckAtStartup(false);
    EXPECT_FALSE(box.isChecked());
}

TEST_F(UpdateCheck, AMissingSettingIsAskedFor)
{
    server.setAnswer(kCollectivePath, 200, offering("4.0"));
    // Escape counts as no, like the second button. Either way the answer is stored as 1 or 0, so
    // the setting is no longer missing.
    const struct {
        int answer;
        bool on;
    } cases[] = {{kAlertDefault, true}, {kAlertAlternate, false}, {ScriptedAlerts::kEscape, false}};
    for (const auto& c : cases) {
        ts.alerts.clear();
        // With the first start marked as done, the missing setting leads to the question and not
        // to the silent default.
        ts.settings.setInteger(q("firstUpdateCheck"), 1);
        ts.settings.remove(settingkeys::checkForUpdatesAtStart.name());
        ts.settings.remove(settingkeys::lastStartUpdateCheck.name());
        const int before = server.requests().size();
        // Queued before the call, since the question comes up while the checker wakes or settles.
        ts.alerts.queueAnswer(c.answer);
        checker->awakeFromNib();
        settle();
        ASSERT_EQ(ts.alerts.count(), 1);
        EXPECT_EQ(ts.alerts.last().title, q("Check for updates automatically?"));
        EXPECT_TRUE(ts.alerts.last().message.contains(q("Selvano"))) << ts.alerts.last().message.toStdString();
        EXPECT_EQ(ts.alerts.last().buttons, (QStringList{q("OK"), q("Cancel")}));
        EXPECT_EQ(ts.settings.integerValue(settingkeys::checkForUpdatesAtStart.name()), c.on ? 1 : 0);
        EXPECT_EQ(box.isChecked(), c.on);
        // With no stored moment a yes leads straight to a check, and a no sends nothing.
        EXPECT_EQ(server.requests().size() - before, c.on ? 1 : 0);
    }
}

TEST_F(UpdateCheck, TheSameVersionIsSilentAtStartUpAndUpToDateFromTheMenu)
{
    for (const char* same : {"4.0"}) {
        ts.alerts.clear();
        server.setAnswer(kCollectivePath, 200, offering(same));
        // Two days, so that the start-up road really sends its request and its silence is not just
        // the one-day rule.
        checkedBefore(true, 2 * 86400.0);
        checker->awakeFromNib();
        settle();
        EXPECT_EQ(ts.alerts.count(), 0) << same;
        menuCheck();
        ASSERT_EQ(ts.alerts.count(), 1) << same;
        const Alert& shown = ts.alerts.last();
        EXPECT_EQ(shown.title, q("You're up to date.")) << same;
        EXPECT_EQ(shown.message, q("There is no newer version of Selvano."));
        EXPECT_EQ(shown.buttons, QStringList{q("OK")});
    }
    EXPECT_TRUE(workspace.calls().empty());
}

TEST_F(UpdateCheck, AnotherVersionBringsTheNoticeWithTheNotesAndDownloadOpensTheFixedAddress)
{
    // The percent sequences would be changed or eaten if the notes went through arg() or a format
    // string.
    server.setAnswer(kNotesPath, 200, "Version 5.0:\n- 100% mehr Übersicht, %1 %@ %s\n");
    // Versions compare as texts: whatever differs from "4.0" in a character is another version.
    for (const char* other : {"5.0", "3.9", "4.0.1", "4.0b2", "4.0.0", "04.00", " 4.0\n"}) {
        // Older and oddly written versions are offered like newer ones, and surrounding blanks are
        // not trimmed: " 4.0\n" is another version too. Each is tried with both answers, to show
        // that only the download button opens an address.
        for (const bool download : {true, false}) {
            ts.alerts.clear();
            workspace.clear();
            const int before = server.requests().size();
            server.setAnswer(kCollectivePath, 200, offering(other));
            ts.alerts.queueAnswer(download ? kAlertDefault : ScriptedAlerts::kEscape);
            menuCheck();
            ASSERT_EQ(ts.alerts.count(), 1) << other;
            const Alert& shown = ts.alerts.last();
            EXPECT_EQ(shown.title, q("Update available!"));
            // The notes exactly as sent, percent signs and all, then the question.
            EXPECT_EQ(shown.message, q("Version 5.0:\n- 100% mehr Übersicht, %1 %@ %s\nDo you want to download the update now?\n"));
            EXPECT_EQ(shown.buttons, (QStringList{q("Download…"), q("Cancel")}));
            EXPECT_EQ(shown.cancelButton, 1);
            // The notes are fetched before the notice.
            EXPECT_EQ(server.targets().mid(before), (QList<QByteArray>{kCollectivePath, kNotesPath}));
            if (download) {
                // The address is put together from the server's base and a fixed path. The
                // productPageURL in the description plays no part.
                EXPECT_EQ(workspace.arguments(RecordingWorkspace::Call::Kind::OpenUrl),
                          QStringList{server.baseAddress() + q("downloads/brevaloPRO.zip")}) << other;
            } else {
                EXPECT_TRUE(workspace.calls().empty()) << other;
            }
        }
    }
}

TEST_F(UpdateCheck, AtStartUpAnotherVersionIsShownToo)
{
    // Nothing is stored beforehand, so this is a first start, which checks without asking. The
    // only alert is therefore the update notice.
    server.setAnswer(kCollectivePath, 200, offering("4.1"));
    server.setAnswer(kNotesPath, 200, "Neu.\n");
    ts.alerts.queueAnswer(kAlertAlternate);
    checker->awakeFromNib();
    settle();
    ASSERT_EQ(ts.alerts.count(), 1);
    EXPECT_EQ(ts.alerts.last().title, q("Update available!"));
    EXPECT_TRUE(workspace.calls().empty());
}

TEST_F(UpdateCheck, UnreachableNotesLeaveTheNoticeWithoutMessageButWithItsButtons)
{
    server.setAnswer(kCollectivePath, 200, offering("5.0"));
    server.setAnswer(kNotesPath, 404, "missing");
    menuCheck();
    ASSERT_EQ(ts.alerts.count(), 1);
    EXPECT_EQ(ts.alerts.last().title, q("Update available!"));
    // Without notes the closing question is dropped as well, not only the notes.
    EXPECT_TRUE(ts.alerts.last().message.isEmpty()) << ts.alerts.last().message.toStdString();
    EXPECT_EQ(ts.alerts.last().buttons, (QStringList{q("Download…"), q("Cancel")}));
    // No answer was queued. The scripted alerts then take the download button, which works without
    // the notes.
    EXPECT_EQ(workspace.arguments(RecordingWorkspace::Call::Kind::OpenUrl).size(), 1);
}

TEST_F(UpdateCheck, TheVersionKeysAndTheirFallBack)
{
    // productVersion counts only together with productPageURL; otherwise version is read. In the
    // first case productVersion 4.0 would mean up to date, but the page address is missing, so
    // version 5.0 is taken and offered. In the fourth there is no version to fall back on, and 5.0
    // is not used. A blank text or a number is no version.
    const struct {
        const char* name;
        QByteArray keys;
        bool offered; // else an error
    } cases[] = {
        {"productVersion without productPageURL takes version",
         "<key>productVersion</key><string>4.0</string><key>version</key><string>5.0</string>", true},
        {"productPageURL without productVersion takes version",
         "<key>productPageURL</key><string>https://x.example/</string><key>version</key><string>5.0</string>", true},
        {"version and url only", "<key>version</key><string>5.0</string><key>url</key><string>u</string>", true},
        {"productVersion without productPageURL nor version",
         "<key>productVersion</key><string>5.0</string>", false},
        {"an empty version", "<key>productVersion</key><string> </string><key>productPageURL</key><string>u</string>", false},
        {"a numeric version", "<key>productVersion</key><real>5.0</real><key>productPageURL</key><string>u</string>", false},
        {"nothing", "", false},
    };
    server.setAnswer(kNotesPath, 200, "notes");
    for (const auto& c : cases) {
        server.setAnswer(kCollectivePath, 200, collective(c.keys));
        // Start-up: silent unless a version is offered.
        ts.alerts.clear();
        ts.log.clear();
        // A default answer and not a queued one, because the start-up and the menu check of a case
        // may both show a notice. It declines, so no download is opened.
        ts.alerts.setDefaultAnswer(kAlertAlternate);
        checkedBefore(true, 2 * 86400.0);
        checker->awakeFromNib();
        settle();
        EXPECT_EQ(ts.alerts.count(), c.offered ? 1 : 0) << c.name;
        if (!c.offered) {
            EXPECT_FALSE(ts.log.lines().isEmpty()) << c.name << ": no log line";
        }
        // Menu: the notice or the error panel.
        ts.alerts.clear();
        menuCheck();
        ASSERT_EQ(ts.alerts.count(), 1) << c.name;
        EXPECT_EQ(ts.alerts.last().title, c.offered ? q("Update available!") : q("Update check failed")) << c.name;
    }
}

TEST_F(UpdateCheck, DescriptionsThatAreNotUsableBringTheErrorPanel)
{
    // The last two bodies would offer 5.0 if they were read, so the error has to come from the
    // HTTP status. The truncated text ends after 120 characters, inside the document type line and
    // before any key.
    const struct {
        const char* name;
        int status;
        QByteArray body;
    } cases[] = {
        {"truncated XML", 200, offering("5.0").left(120)},
        {"an array root", 200, plist("<array><string>5.0</string></array>")},
        {"a numeric version", 200, collective("<key>productVersion</key><integer>5</integer><key>productPageURL</key><string>u</string>")},
        {"no entry for the program", 200, plist("<dict><key>other.program</key><dict><key>version</key><string>5</string></dict></dict>")},
        {"the entry is no dictionary", 200, plist("<dict><key>de.selvano.Selvano</key><string>5.0</string></dict>")},
        {"not a property list", 200, "<html>Moved</html>"},
        {"empty", 200, ""},
        {"not found", 404, offering("5.0")},
        {"server error", 500, offering("5.0")},
    };
    for (const auto& c : cases) {
        server.setAnswer(kCollectivePath, c.status, c.body);
        ts.alerts.clear();
        menuCheck();
        ASSERT_EQ(ts.alerts.count(), 1) << c.name;
        const Alert& shown = ts.alerts.last();
        EXPECT_EQ(shown.title, q("Update check failed")) << c.name;
        EXPECT_EQ(shown.message, q("Selvano could not find out whether a newer version is available. "
                                   "Please check your internet connection and try again later."));
        EXPECT_EQ(shown.buttons, QStringList{q("OK")});
        // At start-up: a line in the log, nothing shown.
        ts.alerts.clear();
        ts.log.clear();
        // The menu check above does not count as a start-up check. The two days make the start-up
        // road send its request.
        checkedBefore(true, 2 * 86400.0);
        checker->awakeFromNib();
        settle();
        EXPECT_EQ(ts.alerts.count(), 0) << c.name;
        ASSERT_FALSE(ts.log.lines().isEmpty()) << c.name;
        EXPECT_TRUE(ts.log.lines().last().startsWith(q("Update check: "))) << ts.log.lines().last().toStdString();
    }
    EXPECT_TRUE(workspace.calls().empty());
}

TEST_F(UpdateCheck, ThePlaceholderServerIsNeverContacted)
{
    // Without the setting the checker is left with its built-in server address. The menu reports
    // this like any other failure, and the start-up check leaves a single log line.
    ts.settings.remove(settingkeys::serverAddress);
    menuCheck();
    ASSERT_EQ(ts.alerts.count(), 1);
    EXPECT_EQ(ts.alerts.last().title, q("Update check failed"));
    ts.log.clear();
    checker->awakeFromNib(); // the first start: on, checks at once
    settle();
    // Still the alert from the menu check; the start-up check added none.
    EXPECT_EQ(ts.alerts.count(), 1);
    ASSERT_EQ(ts.log.lines().size(), 1);
    EXPECT_TRUE(ts.log.lines().first().contains(q("not sent"))) << ts.log.lines().first().toStdString();
    EXPECT_EQ(server.connectionCount(), 0);
}

TEST_F(UpdateCheck, TheMenuCheckLeavesTheAutomaticCheckMomentAlone)
{
    server.setAnswer(kCollectivePath, 200, offering("4.0"));
    checkedBefore(true, 3600.0);
    const double automatic = ts.settings.doubleValue(settingkeys::lastStartUpdateCheck.name());
    // Sets the clock apart from both stored moments, so that a menu check writing the wrong
    // setting would show.
    ts.scheduler.advance(100.0);
    menuCheck();
    EXPECT_EQ(ts.settings.doubleValue(settingkeys::lastStartUpdateCheck.name()), automatic);
    EXPECT_EQ(ts.settings.value(q("LastCheckDate")).toDate(), Date::now());
    // The next start still checks when the automatic moment is a day old.
    ts.scheduler.advance(86400.0 - 3600.0);
    checker->awakeFromNib();
    settle();
    EXPECT_EQ(server.requests().size(), 2);
}

TEST_F(UpdateCheck, TwoChecksAtOnceEachShowTheirNotice)
{
    server.setAnswer(kCollectivePath, 200, offering("4.0"));
    checker->checkForUpdates();
    checker->checkForUpdates();
    // The call returns before its check has ended, and a second call neither joins nor replaces
    // the first.
    EXPECT_EQ(checker->checksRunning(), 2);
    settle();
    EXPECT_EQ(ts.alerts.count(), 2);
}

TEST_F(UpdateCheck, TheNoticeWaitsWhileAnotherModalWindowRuns)
{
    server.setAnswer(kCollectivePath, 200, offering("4.0"));
    ts.scheduler.beginModal();
    checker->checkForUpdates();
    // The request goes out although a modal window is running; only the notice is held back.
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.requests().size() == 1; }, 5000));
    // Real time for the answer to come back, so that the missing alert is not just a slow reply.
    // runPending then gives a notice that is already due its chance to appear.
    QTest::qWait(100);
    ts.scheduler.runPending();
    EXPECT_EQ(ts.alerts.count(), 0);
    ts.scheduler.endModal();
    settle();
    EXPECT_EQ(ts.alerts.count(), 1);
}

TEST_F(UpdateCheck, TheMenuItemAndThePreferencesBoxReachTheChecker)
{
    // The Help menu as the main window has it: the item goes after the program's links.
    QMainWindow window;
    QMenu* help = window.menuBar()->addMenu(q("Help"));
    help->setObjectName(q("helpMenu"));
    help->addAction(q("Support"))->setObjectName(q("supportAction"));
    help->addAction(q("Acknowledgements"))->setObjectName(q("acknowledgementsAction"));
    help->addSeparator();
    help->addAction(q("Maker"))->setObjectName(q("dravikWebsiteAction"));
    installUpdateMenuItem(window, *checker, &localizer);
    const QList<QAction*> actions = help->actions();
    // Four entries with the separator, plus the new one. It stands at index 2, before the
    // separator, and the assertion keeps the indexing below in range.
    ASSERT_EQ(actions.size(), 5);
    EXPECT_EQ(actions[2]->objectName(), q("checkForUpdatesAction"));
    EXPECT_EQ(actions[2]->text(), q("Check for Updates…"));
    server.setAnswer(kCollectivePath, 200, offering("4.0"));
    actions[2]->trigger();
    settle();
    ASSERT_EQ(ts.alerts.count(), 1);
    EXPECT_EQ(ts.alerts.last().title, q("You're up to date."));

    // The General pane's box is the checker's, bound to no setting of its own.
    PreferencesWindow prefs(&ts.settings, &localizer);
    QCheckBox* prefsBox = prefs.generalPane().updateCheckBox();
    ASSERT_NE(prefsBox, nullptr);
    EXPECT_TRUE(prefs.pane(PreferencesWindow::General)->isAncestorOf(prefsBox));
    EXPECT_EQ(prefsBox->objectName(), q("checkAtStartupButton"));
    // Stored before the box is handed over, because setPrefsButton is what brings the box in line
    // with the setting.
    ts.settings.setInteger(settingkeys::checkForUpdatesAtStart.name(), 0);
    checker->setPrefsButton(prefsBox);
    EXPECT_FALSE(prefsBox->isChecked());
    ts.settings.setDouble(settingkeys::lastStartUpdateCheck.name(), 1000.0);
    // The test makes this connection itself. It listens to clicked, which click() emits and
    // setChecked does not, so showing the setting in the box does not write it back.
    QObject::connect(prefsBox, &QCheckBox::clicked, checker.get(), [&] { checker->takeBoolFromObject(prefsBox); });
    prefsBox->click();
    EXPECT_EQ(ts.settings.integerValue(settingkeys::checkForUpdatesAtStart.name()), 1);
    // The 1000 stored above makes the reset visible.
    EXPECT_EQ(ts.settings.doubleValue(settingkeys::lastStartUpdateCheck.name()), 0.0);
}

// The address from the optional resource, in a resources folder of the test's own.
class UpdateCheckWithAddressFile : public UpdateCheck {
protected:
    // Runs before the base class is constructed, so folder() must be static. It also creates the
    // directory, which therefore exists before the services get it as their resources.
    UpdateCheckWithAddressFile() : UpdateCheck(folder()) {}
    static QString folder()
    {
        const QString path = testsupport::home() + q("/update-resources");
        QDir().mkpath(path);
        return path;
    }
    void writeAddress(const QByteArray& content)
    {
        ASSERT_TRUE(testsupport::writeFile(folder() + q("/MacPAD.url"), content));
    }
    // The folder is shared by the tests of this fixture, so a file left behind would give the next
    // one an address.
    void TearDown() override { QFile::remove(folder() + q("/MacPAD.url")); }
};

TEST_F(UpdateCheckWithAddressFile, TheLastLineIsTheAddressOfOneDescription)
{
    const QByteArray single = description("<key>productVersion</key><string>4.0</string><key>productPageURL</key><string>u</string>");
    // Only the last line of the file counts. An address that does not end in .plist gets the
    // program's identifier and ".plist" appended, whether it ends in "=" or "/"; one that does is
    // used unchanged. A leading slash means a path on the configured server.
    const struct {
        QByteArray file;
        QByteArray target;
    } cases[] = {
        {"/ignored.plist\n/macpad/check?id=", "/macpad/check?id=de.selvano.Selvano.plist"},
        {"/macpad/", "/macpad/de.selvano.Selvano.plist"},
        {"/macpad/selvano.plist", "/macpad/selvano.plist"},
    };
    for (const auto& c : cases) {
        writeAddress(c.file);
        server.setAnswer(c.target, 200, single);
        ts.alerts.clear();
        const int before = server.requests().size();
        menuCheck();
        ASSERT_EQ(server.targets().mid(before), QList<QByteArray>{c.target});
        ASSERT_EQ(ts.alerts.count(), 1);
        EXPECT_EQ(ts.alerts.last().title, q("You're up to date.")) << c.target.constData();
    }
    // The full address on the server works as well; one elsewhere over http is not sent.
    writeAddress((server.baseAddress() + q("macpad/selvano.plist")).toUtf8());
    ts.alerts.clear();
    menuCheck();
    EXPECT_EQ(ts.alerts.last().title, q("You're up to date."));
    writeAddress("http://updates.example.com/selvano.plist");
    ts.alerts.clear();
    const int before = server.requests().size();
    menuCheck();
    EXPECT_EQ(ts.alerts.last().title, q("Update check failed"));
    // The refusal comes before sending: the error is shown and the server has received nothing
    // new.
    EXPECT_EQ(server.requests().size(), before);
}

TEST(UpdateCheckTexts, BothLanguagesHaveTheCheckersTable)
{
    for (const auto language : {Localizer::Language::English, Localizer::Language::German}) {
        const Localizer localizer(language);
        for (const char* key : {"CHECK_FOR_UPDATES_TITLE", "CHECK_FOR_UPDATES_TEXT", "UP_TO_DATE_TITLE", "UP_TO_DATE_TEXT",
                                "UPDATE_ERROR_TITLE", "UPDATE_ERROR_TEXT"}) {
            // A missing text comes back as its own key, so a result that differs from the key
            // proves the entry exists. The main table is checked the other way round below.
            const QString shown = localizer.textInTable(WyUpdateChecker::kTable, q(key));
            EXPECT_NE(shown, q(key)) << key;
            if (QByteArray(key).endsWith("_TEXT")) {
                EXPECT_TRUE(shown.contains(q("%1"))) << key;
            }
        }
        // The table's keys are not in the main table, and the main table's address is there.
        EXPECT_EQ(localizer.text(q("UP_TO_DATE_TITLE")), q("UP_TO_DATE_TITLE"));
        EXPECT_TRUE(localizer.text(q("UPDATE_PLIST_URL")).startsWith(QLatin1Char('/')));
    }
    EXPECT_EQ(Localizer(Localizer::Language::German).textInTable(WyUpdateChecker::kTable, q("UP_TO_DATE_TITLE")),
              q("Du bist auf dem neuesten Stand."));
}

TEST(UpdateCheckVersions, SameVersion)
{
    // Versions are compared character by character, not as numbers: "4.01" and "4.1" differ, and
    // so do "4.10" and "4.1". Blanks and a leading "v" count as well.
    const struct {
        const char* a;
        const char* b;
        bool same;
    } cases[] = {
        {"4.0", "4.0", true},     {"4.0.0", "4.0", false}, {" 4.0 ", "4.0", false}, {"4.0\n", "4.0", false},
        {"4", "4.0", false},      {"4.01", "4.1", false},  {"4.0", "4.0.1", false},  {"4.0", "3.9", false},
        {"4.10", "4.1", false},   {"4.0b2", "4.0", false}, {"4.0b2", "4.0b2", true}, {"4.0 beta", "4.0", false},
        {"", "4.0", false},       {"4..0", "4.0", false},  {"v4.0", "4.0", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WyUpdateChecker::sameVersion(q(c.a), q(c.b)), c.same) << c.a << " / " << c.b;
        // What the check makes of a description offering `a` to a program running `b`.
        const auto result = WyUpdateChecker::resultForDescription(
            Dict{{q("productVersion"), Value::string(q(c.a))}, {q("productPageURL"), Value::string(q("https://x/"))}},
            q(c.b));
        // An empty offer is an error before any comparison takes place, so it is neither up to
        // date nor an update.
        if (q(c.a).trimmed().isEmpty()) {
            EXPECT_EQ(result.kind, WyUpdateChecker::Result::Kind::Error) << c.a;
            continue;
        }
        EXPECT_EQ(result.kind, c.same ? WyUpdateChecker::Result::Kind::UpToDate : WyUpdateChecker::Result::Kind::Offered)
            << c.a << " / " << c.b;
        // The version is passed on as written, so " 4.0 " keeps its blanks.
        EXPECT_EQ(result.version, q(c.a));
    }
}

} // namespace
