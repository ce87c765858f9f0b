// Starts the real program offscreen with the test's private HOME, stops it the
// way a desktop logout does (SIGTERM) and reads the database it wrote.
#include "model/archive.h"
#include "platform/plist.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>

#include <csignal>

#include "support/testsupport.h"

using namespace selvano;

namespace {
bool waitFor(const std::function<bool()>& condition, int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        if (condition())
            return true;
        QThread::msleep(25);
    }
    return condition();
}

QByteArray settingsPlist()
{
    // A user who accepted the disclaimer and declined the newsletter before.
    return QByteArrayLiteral(R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0"><dict>
<key>veryFirstAlertDone</key><true/>
<key>isWelcomeerShown</key><true/>
</dict></plist>
)");
}
} // namespace

TEST(Program, StopsOnSigtermAndSavesTheDatabase)
{
    const QString home = testsupport::home();
    ASSERT_TRUE(testsupport::writeFile(home + QStringLiteral("/.config/brevalo/brevalo.plist"), settingsPlist()));
    const QString db = home + QStringLiteral("/.local/share/brevalo/brevalo.kxdb4");

    QProcess program;
    program.setProcessChannelMode(QProcess::ForwardedChannels);
    program.start(QStringLiteral(SELVANO_PROGRAM), {});
    ASSERT_TRUE(program.waitForStarted(10000));

    // The first-run set-up writes the database 0.3 s after the load.
    ASSERT_TRUE(waitFor([&] { return QFile::exists(db); }, 20000)) << "no database written";
    // Take it away: only the orderly way out can bring it back.
    ASSERT_TRUE(QFile::remove(db));

    ::kill(pid_t(program.processId()), SIGTERM);
    ASSERT_TRUE(program.waitForFinished(20000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);

    auto clients = unarchiveRecordList(testsupport::readFile(db), QStringLiteral("clients"));
    ASSERT_TRUE(clients.ok()) << clients.error().toStdString();
    ASSERT_EQ(clients->size(), 1);
    EXPECT_EQ(clients->first()->text(QStringLiteral("company")), QStringLiteral("New Company"));
    EXPECT_FALSE(clients->first()->records(QStringLiteral("accounts")).isEmpty());

    const QByteArray settings = testsupport::readFile(home + QStringLiteral("/.config/brevalo/brevalo.plist"));
    EXPECT_TRUE(settings.contains("isClientSetupDone"));
    EXPECT_TRUE(settings.contains("yearControllerSelectionIndex"));
}

namespace {
QString settingsPath()
{
    return testsupport::home() + QStringLiteral("/.config/brevalo/brevalo.plist");
}

// Starts the program and stops it with SIGTERM once it is up: on the first run
// when the first-run set-up has written the database, later after a while.
void runAndStop(const char* what, bool firstRun)
{
    SCOPED_TRACE(what);
    const QString db = testsupport::home() + QStringLiteral("/.local/share/brevalo/brevalo.kxdb4");
    QProcess program;
    program.setProcessChannelMode(QProcess::ForwardedChannels);
    program.start(QStringLiteral(SELVANO_PROGRAM), {});
    ASSERT_TRUE(program.waitForStarted(10000));
    if (firstRun)
        ASSERT_TRUE(waitFor([&] { return QFile::exists(db); }, 20000)) << "no database written";
    else
        QThread::msleep(3000);
    ::kill(pid_t(program.processId()), SIGTERM);
    ASSERT_TRUE(program.waitForFinished(20000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
}
} // namespace

// Dates were read and written through 32-bit seconds: a remembered date after
// 2069 came back from a restart as a date in 1932.
TEST(Program, ARememberedDateOf2100SurvivesRestarts)
{
    QByteArray plist = settingsPlist();
    plist.replace("</dict>", "<key>rememberDate</key><date>2100-01-01T00:00:00Z</date>\n</dict>");
    ASSERT_TRUE(testsupport::writeFile(settingsPath(), plist));
    QFile::remove(testsupport::home() + QStringLiteral("/.local/share/brevalo/brevalo.kxdb4"));
    for (const char* run : {"first run", "second run"}) {
        runAndStop(run, run[0] == 'f');
        const auto settings = readPlistFile(settingsPath());
        ASSERT_TRUE(settings.ok()) << settings.error().toStdString();
        EXPECT_TRUE(settings->toDict().value(QStringLiteral("isClientSetupDone")).toBool()) << "settings not rewritten";
        const std::optional<Date> date = settings->toDict().value(QStringLiteral("rememberDate")).toDate();
        ASSERT_TRUE(date) << run;
        EXPECT_EQ(date->toDateTime().toUTC().toString(Qt::ISODate).toStdString(), "2100-01-01T00:00:00Z") << run;
    }
}

// A NUL inside a text of the settings file stopped every start on an assertion
// in libplist. The program starts, tells the user, and keeps the file aside.
TEST(Program, StartsWithASettingsFileHoldingANul)
{
    QByteArray plist = settingsPlist();
    plist.replace("</dict>", QByteArray("<key>prefsCompany</key><string>Muster") + QByteArray(1, '\0') +
                                 QByteArray("GmbH</string>\n</dict>"));
    ASSERT_TRUE(testsupport::writeFile(settingsPath(), plist));
    QFile::remove(settingsPath() + QStringLiteral(".broken"));

    QProcess program;
    program.setProcessChannelMode(QProcess::ForwardedChannels);
    program.start(QStringLiteral(SELVANO_PROGRAM), {});
    ASSERT_TRUE(program.waitForStarted(10000));
    // It waits at its alert about the settings (and then the first-start
    // questions); meanwhile the unreadable file is set aside.
    const QString aside = settingsPath() + QStringLiteral(".broken");
    EXPECT_TRUE(waitFor([&] { return QFile::exists(aside) || program.state() != QProcess::Running; }, 20000));
    QThread::msleep(500);
    EXPECT_EQ(program.state(), QProcess::Running) << "exit status " << int(program.exitStatus());
    EXPECT_EQ(testsupport::readFile(aside), plist);
    const auto settings = readPlistFile(settingsPath());
    EXPECT_TRUE(settings.ok()) << settings.error().toStdString();
    program.kill(); // no user to answer the alerts
    program.waitForFinished(10000);
}
