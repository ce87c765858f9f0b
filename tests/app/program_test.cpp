// Starts the real program offscreen with the test's private HOME, stops it the
// way a desktop logout does (SIGTERM) and reads the database it wrote.
#include "model/archive.h"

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
