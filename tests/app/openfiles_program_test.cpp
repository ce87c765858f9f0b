// GrandTotal and Bill files opened with the real program: from its command
// line, and from a later start while it runs. The test's own HOME and runtime
// folder keep both away from a program the developer is running.
#include "benchdata.h"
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
#include <QStandardPaths>
#include <QThread>

#include <csignal>
#include <iostream>

#include "support/modelfixture.h"
#include "support/programfixture.h"
#include "support/testsupport.h"

using namespace selvano;

namespace {

QString k(const char* s) { return QString::fromUtf8(s); }

using programfixture::databasePath;
using programfixture::settingsPath;

// A user whose set-up assistant is done and whose database exists. The settings are of this
// version (no upgrade switches the welcome sheet back on), so no sheet is ever open when a
// hand-over file comes: the routing would wait for the user to close it.
QByteArray setUpSettings()
{
    return programfixture::settingsDocument(QByteArrayLiteral(R"(<key>updateTo4.0</key><true/>
<key>veryFirstAlertDone</key><true/>
<key>isWelcomeerShown</key><true/>
<key>isClientSetupDone</key><true/>
<key>isSetupDone</key><true/>
<key>5StartEver</key><true/>
<key>firstPrefsLoaded</key><true/>
<key>prefsAlwaysShowWelcomeSheet</key><true/>
<key>firstStepsDone</key><true/>
)"));
}

// A setting of the settings file the program wrote.
Value savedSetting(const char* key)
{
    auto settings = readPlistFile(settingsPath());
    return settings.ok() ? settings->toDict().value(k(key)) : Value();
}

QByteArray oneClientDatabase()
{
    auto client = Record::create(RecordType::Client);
    client->setValue(k("company"), Value::string(k("Muster GmbH")));
    return archiveRecordList(k("clients"), {client});
}

// One started program: its output collected (the log goes to stderr).
struct Started {
    explicit Started(const QStringList& arguments, const QString& workingFolder = testsupport::home())
    {
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.setWorkingDirectory(workingFolder);
        process.start(k(SELVANO_PROGRAM), arguments);
        started = process.waitForStarted(10000);
    }
    ~Started()
    {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(5000);
        }
    }

    bool waitForOutput(const QString& text, int ms = 30000)
    {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < ms) {
            if (output.contains(text.toUtf8()))
                return true;
            if (process.state() == QProcess::NotRunning)
                break;
            process.waitForReadyRead(50);
            output += process.readAll();
        }
        output += process.readAll();
        return output.contains(text.toUtf8());
    }

    // SIGTERM, the way a logout ends it; true when it ended with status 0.
    bool stop()
    {
        ::kill(pid_t(process.processId()), SIGTERM);
        const bool ended = process.waitForFinished(20000);
        output += process.readAll();
        return ended && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    }

    QProcess process;
    QByteArray output;
    bool started = false;
};

class OpenFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The programs started here run on a German desktop: its C locale must be real.
        ASSERT_EQ(testsupport::germanDesktopMissing(), QString());
        QDir(testsupport::home() + k("/.config/brevalo")).removeRecursively();
        QDir(testsupport::home() + k("/.local/share/brevalo")).removeRecursively();
        ASSERT_TRUE(testsupport::writeFile(settingsPath(), setUpSettings()));
        ASSERT_TRUE(testsupport::writeFile(databasePath(), oneClientDatabase()));
        invoices = testsupport::home() + k("/Rechnungen");
        ASSERT_TRUE(testsupport::writeFile(invoices + k("/März 2026.brevobill"), "<plist/>"));
        ASSERT_TRUE(testsupport::writeFile(invoices + k("/Februar.brevo"), "<plist/>"));
    }

    QString invoices;
};

} // namespace

TEST_F(OpenFiles, TheProgramTakesAFileFromItsCommandLineOnceItHasStarted)
{
    const QString file = invoices + k("/Februar.brevo");
    Started program({file});
    ASSERT_TRUE(program.started);
    ASSERT_TRUE(program.waitForOutput(k("hand-over file to its import (gtImportButton): ") + file))
        << program.output.toStdString();
    // The hidden button starts the GrandTotal import of that file.
    EXPECT_TRUE(program.waitForOutput(k("GrandTotal import of ") + file)) << program.output.toStdString();
    // Routed after the start-up had loaded the database.
    const QByteArray& out = program.output;
    EXPECT_LT(out.indexOf("started"), out.indexOf("hand-over file accepted")) << out.toStdString();
    ASSERT_TRUE(program.stop()) << program.output.toStdString();

    EXPECT_EQ(savedSetting("importFilePath").toString(), file);
    EXPECT_TRUE(savedSetting("isSelProAction").toBool());
}

TEST_F(OpenFiles, ALaterStartHandsItsFileToTheRunningProgramAndEndsAtOnce)
{
    Started first({});
    ASSERT_TRUE(first.started);
    ASSERT_TRUE(first.waitForOutput(k("started"))) << first.output.toStdString();
    const QString socket = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation) + k("/selvano.socket");
    EXPECT_TRUE(QFileInfo(socket).exists()) << socket.toStdString();

    // A path relative to where the later start was made.
    QElapsedTimer clock;
    clock.start();
    Started second({k("März 2026.brevobill")}, invoices);
    ASSERT_TRUE(second.started);
    ASSERT_TRUE(second.process.waitForFinished(10000));
    second.output += second.process.readAll();
    EXPECT_LT(clock.elapsed(), 5000);
    EXPECT_EQ(second.process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.process.exitCode(), 0) << second.output.toStdString();
    EXPECT_FALSE(second.output.contains("started")) << "the later start ran a program of its own:\n"
                                                     << second.output.toStdString();

    const QString file = invoices + k("/März 2026.brevobill");
    ASSERT_TRUE(first.waitForOutput(k("hand-over file to its import (billDicsButton): ") + file))
        << first.output.toStdString();
    EXPECT_TRUE(first.waitForOutput(k("Bill import of ") + file)) << first.output.toStdString();

    // Without files a later start only brings the running program forward.
    Started third({});
    ASSERT_TRUE(third.process.waitForFinished(10000));
    EXPECT_EQ(third.process.exitCode(), 0);
    EXPECT_TRUE(first.waitForOutput(k("another start asks to show the window"))) << first.output.toStdString();

    // Only the first program saves: the database is its to write.
    ASSERT_TRUE(QFile::remove(databasePath()));
    ASSERT_TRUE(first.stop()) << first.output.toStdString();
    EXPECT_FALSE(QFileInfo(socket).exists()) << "the socket outlived the program";
    auto clients = unarchiveRecordList(testsupport::readFile(databasePath()), k("clients"));
    ASSERT_TRUE(clients.ok()) << clients.error().toStdString();
    ASSERT_EQ(clients->size(), 1);
    EXPECT_EQ(clients->first()->text(k("company")), k("Muster GmbH"));
    EXPECT_EQ(savedSetting("importFilePath").toString(), file);
    EXPECT_TRUE(savedSetting("isSelProAction").toBool());

    // Once it has ended, the next start is the program again.
    Started next({});
    ASSERT_TRUE(next.waitForOutput(k("started"))) << next.output.toStdString();
    EXPECT_TRUE(next.stop());
}

TEST_F(OpenFiles, AStartWhileTheProgramQuitsWaitsForItAndBecomesTheProgram)
{
    // Restart's new program comes while the old one saves on its way out; a
    // large database makes that save take a while.
    ASSERT_TRUE(testsupport::writeDatabase(Paths(), bench::makeDatabase()));
    Started quitting({});
    ASSERT_TRUE(quitting.waitForOutput(k("started"), 60000)) << quitting.output.toStdString();
    const QString socket = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation) + k("/selvano.socket");
    ::kill(pid_t(quitting.process.processId()), SIGTERM);
    QElapsedTimer clock;
    clock.start();
    while (QFileInfo::exists(socket) && clock.elapsed() < 20000)
        QThread::msleep(5);
    ASSERT_FALSE(QFileInfo::exists(socket)) << "still listening after SIGTERM";

    const QString file = invoices + k("/Februar.brevo");
    Started next({file});
    ASSERT_TRUE(quitting.process.waitForFinished(60000));
    EXPECT_EQ(quitting.process.exitCode(), 0);
    // The new start did not hand its file to the program on its way out: it runs, and takes it itself.
    ASSERT_TRUE(next.waitForOutput(k("hand-over file to its import (gtImportButton): ") + file, 60000))
        << next.output.toStdString();
    EXPECT_TRUE(next.output.contains("started"));
    std::cout << (next.output.contains("waiting for it") ? "the new start waited for the old program\n"
                                                          : "the old program had ended before the new start\n");
    ASSERT_TRUE(next.stop()) << next.output.toStdString();
    auto saved = testsupport::readDatabase(Paths());
    ASSERT_TRUE(saved.ok()) << saved.error().toStdString();
    EXPECT_EQ(saved->first()->records(k("theYears")).size(), 10);
}
