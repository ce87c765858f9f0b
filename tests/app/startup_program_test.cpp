// The real program's start: the windows it shows one after another, the
// preferences' own database folder, and one program per database whatever
// runtime folder a start was given.
#include "model/archive.h"
#include "model/record.h"
#include "platform/paths.h"
#include "platform/plist.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>

#include <csignal>
#include <memory>

#include "support/modelfixture.h"
#include "support/programfixture.h"
#include "support/testsupport.h"
#include "support/xdesktop.h"
#include "support/xkeyboard.h"

using namespace selvano;

namespace {

QString k(const char* s) { return QString::fromUtf8(s); }

// A user who has worked with the program before: set up, welcome sheet off, first tab selected.
QByteArray userSettings(const QByteArray& more = {})
{
    return programfixture::settingsDocument(QByteArrayLiteral(R"(<key>veryFirstAlertDone</key><true/>
<key>isClientSetupDone</key><true/>
<key>isSetupDone</key><true/>
<key>5StartEver</key><true/>
<key>firstPrefsLoaded</key><true/>
<key>prefsAlwaysShowWelcomeSheet</key><true/>
<key>prefsAlwaysShowItemHelpDawer</key><false/>
<key>firstStepsDone</key><true/>
)") + programfixture::firstTabSelectedSettings() + more);
}

Value savedSetting(const char* key)
{
    auto settings = readPlistFile(programfixture::settingsPath());
    return settings.ok() ? settings->toDict().value(k(key)) : Value();
}

// One started program with its own runtime folder.
struct Started : programfixture::Started {
    Started(const QString& program, const QString& runtimeFolder, const QProcessEnvironment& more = {})
        : programfixture::Started(program, {}, programfixture::withRuntime(runtimeFolder, more))
    {
    }
};

class Startup : public ::testing::Test {
protected:
    void SetUp() override
    {
        QDir(testsupport::home() + k("/.config/brevalo")).removeRecursively();
        QDir(testsupport::home() + k("/.local/share/brevalo")).removeRecursively();
        ASSERT_TRUE(testsupport::writeDatabase(Paths(), programfixture::oneTabDatabase()));
    }
    static QString runtime(const char* name) { return testsupport::home() + k("/run-") + k(name); }
    static QProcessEnvironment drive(const char* variable, const char* value = "1")
    {
        QProcessEnvironment env;
        env.insert(k(variable), k(value));
        env.insert(k("LANG"), k("en_US.UTF-8"));
        env.insert(k("LC_ALL"), k("en_US.UTF-8"));
        return env;
    }
};

} // namespace

TEST_F(Startup, TheBackupReminderComesAloneAndTheSubscribePanelAfterIt)
{
    // The fifth save is counted at this start's load: the reminder is due, and the panel is on.
    // The welcome sheet comes too (0.4 s): these settings are older than the welcome sheet's own.
    ASSERT_TRUE(testsupport::writeFile(programfixture::settingsPath(), userSettings(R"(<key>backupAlertInt</key><integer>5</integer>
<key>isWelcomeerShown</key><false/>
)")));
    Started program(k(SELVANO_DRIVEN_PROGRAM), runtime("windows"), drive("SELVANO_DRIVE_START_WINDOWS"));
    ASSERT_TRUE(program.started);
    ASSERT_TRUE(program.finish()) << program.text();
    EXPECT_EQ(program.process.exitCode(), 0) << program.text();
    const QByteArray& out = program.output;
    const qsizetype reminder = out.indexOf("driver: alert: Just A Friendly Reminder / Please don't forget to make periodic backups");
    ASSERT_GE(reminder, 0) << program.text();
    // Nothing over the alert: neither the panel nor any window kept above the others.
    EXPECT_TRUE(out.contains("driver: nothing stays above the alert")) << program.text();
    const qsizetype shownWith = out.indexOf("driver: shown with the alert:", reminder);
    ASSERT_GE(shownWith, 0);
    EXPECT_FALSE(out.mid(shownWith, out.indexOf('\n', shownWith) - shownWith).contains("subscribePanel")) << program.text();
    // The panel once the reminder was answered and the welcome sheet closed, floating above the main window only.
    const qsizetype panel = out.indexOf("driver: subscribe panel shown");
    EXPECT_GT(panel, reminder) << program.text();
    EXPECT_GT(panel, out.indexOf("driver: welcome sheet closed")) << program.text();
    EXPECT_TRUE(out.contains("driver: the panel floats above the main window")) << program.text();
}

// On a desktop with a window manager (openbox), a start of a user who has not declined the
// newsletter: the subscribe panel comes in front of the main window and has the keyboard; with
// the welcome sheet on, once the user has closed it with Escape on the keyboard.
TEST_F(Startup, OnADesktopWithAWindowManagerTheSubscribePanelComesInFrontWithTheKeyboard)
{
    testsupport::XDesktop desktop;
    QString why;
    ASSERT_TRUE(desktop.start(&why)) << why.toStdString();
    const QString panel = k("Dravik News"), main = k("Selvano"), welcome = k("Willkommen");
    for (const bool welcomeSheet : {false, true}) {
        SCOPED_TRACE(welcomeSheet ? "with the welcome sheet" : "without the welcome sheet");
        // Settings older than the welcome sheet's own show it once more.
        ASSERT_TRUE(testsupport::writeFile(programfixture::settingsPath(),
                                           userSettings(welcomeSheet ? "<key>isWelcomeerShown</key><false/>\n"
                                                                     : "<key>isWelcomeerShown</key><false/>\n"
                                                                       "<key>updateTo4.0</key><true/>\n")));
        QProcessEnvironment env;
        env.insert(k("DISPLAY"), desktop.display());
        env.insert(k("QT_QPA_PLATFORM"), k("xcb"));
        env.insert(k("LANG"), k("de_DE.UTF-8"));
        env.insert(k("LC_ALL"), k("de_DE.UTF-8"));
        Started program(k(SELVANO_PROGRAM), runtime("desktop"), env);
        ASSERT_TRUE(program.started);
        if (welcomeSheet) {
            ASSERT_TRUE(programfixture::waitFor([&] { return desktop.activeWindow() == welcome; }, 20000))
                << "the keyboard is in " << desktop.activeWindow().toStdString();
            QString none;
            const std::unique_ptr<testsupport::XKeyboard> keys = testsupport::XKeyboard::open(&none, desktop.display());
            ASSERT_TRUE(keys) << none.toStdString();
            keys->press(0xff1b); // Escape
            EXPECT_TRUE(programfixture::waitFor([&] { return !desktop.windowsBottomToTop().contains(welcome); }, 3000));
        }
        ASSERT_TRUE(programfixture::waitFor([&] { return desktop.windowsBottomToTop().contains(panel); }, 20000))
            << desktop.windowsBottomToTop().join(k(", ")).toStdString();
        EXPECT_TRUE(programfixture::waitFor([&] { return desktop.activeWindow() == panel; }, 3000))
            << "the keyboard is in " << desktop.activeWindow().toStdString();
        // And so it stays while the start goes on.
        QThread::msleep(1500);
        EXPECT_EQ(desktop.activeWindow().toStdString(), panel.toStdString());
        const QStringList stacking = desktop.windowsBottomToTop();
        EXPECT_GE(stacking.indexOf(main), 0) << stacking.join(k(", ")).toStdString();
        EXPECT_GT(stacking.indexOf(panel), stacking.indexOf(main)) << stacking.join(k(", ")).toStdString();
        ::kill(pid_t(program.process.processId()), SIGTERM);
        ASSERT_TRUE(program.finish(20000)) << program.text();
        EXPECT_EQ(program.process.exitCode(), 0) << program.text();
    }
}

TEST_F(Startup, TickingTheOwnFolderBoxAndCancellingThePanelKeepsSavingOn)
{
    ASSERT_TRUE(testsupport::writeFile(programfixture::settingsPath(), userSettings("<key>isWelcomeerShown</key><true/>\n")));
    QFile::remove(programfixture::databasePath());
    ASSERT_TRUE(testsupport::writeDatabase(Paths(), programfixture::oneTabDatabase()));
    Started program(k(SELVANO_DRIVEN_PROGRAM), runtime("folder"), drive("SELVANO_DRIVE_OWN_FOLDER"));
    ASSERT_TRUE(program.started);
    ASSERT_TRUE(program.finish()) << program.text();
    EXPECT_EQ(program.process.exitCode(), 0) << program.text();
    // The box asks for the folder at once; cancelling leaves it unticked.
    EXPECT_TRUE(program.output.contains("driver: own-folder box unticked before")) << program.text();
    EXPECT_TRUE(program.output.contains("driver: panel: ")) << "no folder panel:\n" << program.text();
    EXPECT_TRUE(program.output.contains("driver: own-folder box unticked")) << program.text();
    EXPECT_FALSE(program.output.contains("driver: own-folder box ticked\n")) << program.text();
    // Saving stayed on: no critical alert, and the database is where it was.
    EXPECT_FALSE(program.output.contains("THE DATABASE PATH IS NOT ACCESSIBLE")) << program.text();
    EXPECT_FALSE(program.output.contains("data folder missing")) << program.text();
    EXPECT_FALSE(savedSetting("useCustomLocation").toBool());
    auto saved = testsupport::readDatabase(Paths());
    ASSERT_TRUE(saved.ok()) << saved.error().toStdString();
    ASSERT_EQ(saved->size(), 1);
    EXPECT_EQ(saved->first()->text(k("company")), k("Muster GmbH"));
}

TEST_F(Startup, ASecondProgramWithAnotherRuntimeFolderDoesNotRunBesideTheFirst)
{
    ASSERT_TRUE(testsupport::writeFile(programfixture::settingsPath(), userSettings("<key>isWelcomeerShown</key><true/>\n")));
    // The first types an entry through its entry window and quits, saving it.
    QProcessEnvironment typing;
    typing.insert(k("SELVANO_DRIVE_AMOUNT"), k("12"));
    Started first(k(SELVANO_DRIVEN_PROGRAM), runtime("a"), typing);
    ASSERT_TRUE(first.started);
    ASSERT_TRUE(first.waitForOutput("started")) << first.text();

    // A start from another session: it finds the database open and hands itself to the first.
    Started second(k(SELVANO_PROGRAM), runtime("b"));
    ASSERT_TRUE(second.started);
    ASSERT_TRUE(second.finish(15000)) << second.text();
    EXPECT_EQ(second.process.exitCode(), 0) << second.text();
    EXPECT_FALSE(second.output.contains("started")) << "the second program ran beside the first:\n" << second.text();
    EXPECT_TRUE(second.output.contains("the database is open in another Selvano")) << second.text();
    EXPECT_TRUE(first.waitForOutput("another start asks to show the window")) << first.text();

    ASSERT_TRUE(first.finish()) << first.text();
    EXPECT_EQ(first.process.exitCode(), 0) << first.text();
    EXPECT_TRUE(first.output.contains("driver: entry saved")) << first.text();
    // The first's database keeps its entry.
    auto clients = testsupport::readDatabase(Paths());
    ASSERT_TRUE(clients.ok()) << clients.error().toStdString();
    const RecordPtr tab = programfixture::firstTab(*clients);
    ASSERT_EQ(tab->records(k("items")).size(), 1);
    EXPECT_EQ(tab->records(k("items")).first()->text(k("title")), k("Druckerpapier"));
    // The lock is no part of what a later start finds in the way: the next start runs.
    Started next(k(SELVANO_PROGRAM), runtime("b"));
    ASSERT_TRUE(next.waitForOutput("started")) << next.text();
    ::kill(pid_t(next.process.processId()), SIGTERM);
    EXPECT_TRUE(next.finish(20000));
}

TEST_F(Startup, AStartThatCannotReachTheProgramWithItsDatabaseSaysSoAndWritesNothing)
{
    ASSERT_TRUE(testsupport::writeFile(programfixture::settingsPath(), userSettings("<key>isWelcomeerShown</key><true/>\n")));
    Started first(k(SELVANO_PROGRAM), runtime("a"));
    ASSERT_TRUE(first.waitForOutput("started")) << first.text();
    const QByteArray database = testsupport::readFile(programfixture::databasePath());
    // The first's note no longer leads to it (as when its runtime folder could not be used).
    ASSERT_TRUE(testsupport::writeFile(QFileInfo(programfixture::databasePath()).absolutePath() + k("/.selvano.lock"), "/nowhere/selvano.socket"));
    Started second(k(SELVANO_PROGRAM), runtime("b"));
    ASSERT_TRUE(second.started);
    EXPECT_TRUE(second.waitForOutput("the database is open in another Selvano")) << second.text();
    // It waits a few seconds for the first to answer, then shows its alert and goes no further.
    EXPECT_FALSE(second.waitForOutput("started", 8000)) << second.text();
    EXPECT_EQ(second.process.state(), QProcess::Running) << "no alert was waiting for the user:\n" << second.text();
    ::kill(pid_t(second.process.processId()), SIGTERM);
    second.finish(10000);
    EXPECT_EQ(testsupport::readFile(programfixture::databasePath()), database);
    ::kill(pid_t(first.process.processId()), SIGTERM);
    ASSERT_TRUE(first.finish(20000));
    EXPECT_EQ(first.process.exitCode(), 0) << first.text();
}
