// The real program's update check at start-up: against a local server, or
// with the server address unset, when nothing may leave the machine.
#include "platform/plist.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>

#include <csignal>

#include "support/localhttpserver.h"
#include "support/programfixture.h"
#include "support/testsupport.h"

using namespace selvano;
using testsupport::LocalHttpServer;

namespace {

QString k(const char* s) { return QString::fromUtf8(s); }

using programfixture::settingsPath;

// The tests compare the server's recorded targets with these as whole lists, in order, so a
// repeated or additional request fails them.
const QByteArray kCollectivePath = "/macpad/brevaloPRO-versions.plist";
const QByteArray kNotesPath = "/macpad/brevaloPRO.txt";

// The version is spliced into the XML as it stands, without escaping, so callers pass plain text
// such as "9.0".
QByteArray offering(const char* version)
{
    return QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
                             "<key>de.selvano.Selvano</key><dict><key>productVersion</key><string>") +
           version + QByteArrayLiteral("</string><key>productPageURL</key><string>https://x.example/</string>"
                                       "</dict></dict></plist>\n");
}

// A user who accepted the disclaimer and declined the newsletter; the first
// run's set-up follows. `server` is the server address setting, if any.
QByteArray settingsWith(const QString& server)
{
    // An empty address leaves the key out altogether instead of storing an empty string; that is
    // how the test without a server gets its unset address.
    QByteArray more;
    if (!server.isEmpty())
        more = "<key>selvanoServerAddress</key><string>" + server.toUtf8() + "</string>\n";
    return programfixture::settingsDocument(QByteArrayLiteral(R"(<key>veryFirstAlertDone</key><true/>
<key>isWelcomeerShown</key><true/>
)") + more);
}

// Runs the real program as a child process with a fresh home. A test sets the server's answers
// first, then calls start(), waits for a request or a line of output, and calls terminate() before
// it looks at the stored settings. What the program printed gathers in `output` across these
// steps.
class ProgramUpdateCheck : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The programs started here run on a German desktop: its C locale must be real.
        ASSERT_EQ(testsupport::germanDesktopMissing(), QString());
        // Settings or data left by the test before would turn the next run into something other
        // than a first start.
        QDir(testsupport::home() + k("/.config/brevalo")).removeRecursively();
        QDir(testsupport::home() + k("/.local/share/brevalo")).removeRecursively();
    }
    void TearDown() override
    {
        // After terminate() there is nothing left to do. When an assertion ended the test early
        // the program still runs, and it must not outlive its test.
        if (program.state() != QProcess::NotRunning) {
            program.kill();
            program.waitForFinished(5000);
        }
    }

    // A failed ASSERT here leaves this function but not the test that called it, which goes on
    // with its next step.
    void start(const QByteArray& settings)
    {
        ASSERT_TRUE(testsupport::writeFile(settingsPath(), settings));
        // Standard output and standard error arrive as one stream, so a text is found whichever of
        // the two it was written to.
        program.setProcessChannelMode(QProcess::MergedChannels);
        program.start(k(SELVANO_PROGRAM), {});
        ASSERT_TRUE(program.waitForStarted(10000));
    }

    // Searches everything gathered so far, so a line printed before the call counts too. It gives
    // up early when the program ends.
    bool waitForOutput(const char* text, int ms = 30000)
    {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < ms && program.state() != QProcess::NotRunning) {
            // Short waits let the loop look at the clock and the process state again even while
            // nothing is printed.
            program.waitForReadyRead(50);
            output += program.readAll();
            if (output.contains(text))
                return true;
        }
        // Picks up what was written just before the exit or the time limit.
        output += program.readAll();
        return output.contains(text);
    }

    // Asks for a quit by signal and expects an orderly one: a program killed by SIGTERM itself
    // would report a crash exit, not NormalExit with code 0.
    void terminate()
    {
        ::kill(pid_t(program.processId()), SIGTERM);
        ASSERT_TRUE(program.waitForFinished(20000)) << output.toStdString();
        output += program.readAll();
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), 0) << output.toStdString();
    }

    // An unreadable file gives an empty Dict, so a failed read shows up as missing values in the
    // expectations.
    Dict storedSettings() const
    {
        const auto settings = readPlistFile(settingsPath());
        return settings.ok() ? settings->toDict() : Dict();
    }

    LocalHttpServer server;
    QProcess program;
    QByteArray output;
};

TEST_F(ProgramUpdateCheck, TheFirstStartChecksOnceAndStaysSilentForTheSameVersion)
{
    server.setAnswer(kCollectivePath, 200, offering("4.0"));
    start(settingsWith(server.baseAddress()));
    ASSERT_TRUE(server.waitForRequests(1, 30000)) << "no check at the first start";
    ASSERT_TRUE(waitForOutput("started"));
    // Leaves time for a second request or a late message, either of which would break the
    // expectations below.
    QThread::msleep(500);
    terminate();
    EXPECT_EQ(server.targets(), QList<QByteArray>{kCollectivePath});
    EXPECT_FALSE(output.contains("Update check:")) << output.toStdString();
    const Dict settings = storedSettings();
    EXPECT_EQ(settings.value(k("WyUpdateChecker:CheckAtStartup")).toInt64(), 1);
    EXPECT_GT(settings.value(k("WyUpdateChecker:LastCheckDate")).toDouble(), 0.0);
    EXPECT_TRUE(settings.value(k("LastCheckDate")).toDate().has_value());
    EXPECT_EQ(settings.value(k("firstUpdateCheck")).toInt64(), 1);
}

TEST_F(ProgramUpdateCheck, ANewerVersionShowsTheNoticeAndAQuitClosesIt)
{
    server.setAnswer(kCollectivePath, 200, offering("9.0"));
    server.setAnswer(kNotesPath, 200, "Neu in 9.0\n");
    start(settingsWith(server.baseAddress()));
    // The notes are fetched when the notice is about to show.
    ASSERT_TRUE(server.waitForRequests(2, 30000)) << output.toStdString();
    ASSERT_TRUE(waitForOutput("version 9.0 offered"));
    // Gives the notice time to open, so that the signal meets a program with the notice showing.
    QThread::msleep(500);
    terminate();
    EXPECT_EQ(server.targets(), (QList<QByteArray>{kCollectivePath, kNotesPath}));
}

TEST_F(ProgramUpdateCheck, WithoutAServerAddressNothingIsSent)
{
    // The local server is running but the program is not told about it, so the connection count
    // must stay at zero.
    start(settingsWith(QString()));
    ASSERT_TRUE(waitForOutput("Update check:")) << output.toStdString();
    EXPECT_TRUE(output.contains("not sent")) << output.toStdString();
    terminate();
    EXPECT_EQ(server.connectionCount(), 0);
}

} // namespace
