// The real program with backups switched on: its start writes the next zip of
// the rotation and the attachments zip, and moves the count on.
#include "model/archive.h"
#include "model/record.h"
#include "platform/plist.h"
#include "platform/zipwriter.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>

#include <csignal>

#include "support/programfixture.h"
#include "support/testsupport.h"

using namespace selvano;

// Seeds a home folder with settings, a database, one attachment and an old backup, starts the
// program on it, and watches the disk until both zips are there. The contents are checked only
// after the program has ended.
TEST(ProgramBackup, StartWritesTheNextZipOfTheRotation)
{
    const QString home = testsupport::home();
    const QString backupFolder = home + QStringLiteral("/Sicherung");
    const QString docs = home + QStringLiteral("/.local/share/brevalo/Documents");
    const QString db = programfixture::databasePath(home);
    // With the count at 11 the next backup is number 12. The two folders fill %1 and %2, each
    // followed by a slash.
    const QByteArray settings = programfixture::settingsDocument(QStringLiteral(R"(<key>veryFirstAlertDone</key><true/>
<key>isWelcomeerShown</key><true/>
<key>5StartEver</key><true/>
<key>firstPrefsLoaded</key><true/>
<key>isClientSetupDone</key><true/>
<key>prefsMakeBackup</key><true/>
<key>prefsBackupPath</key><string>%1/</string>
<key>prefsDocPath</key><string>%2/</string>
<key>backupCount</key><integer>11</integer>
)").arg(backupFolder, docs).toUtf8());
    ASSERT_TRUE(testsupport::writeFile(programfixture::settingsPath(home), settings));
    auto client = Record::create(RecordType::Client);
    client->setValue(QStringLiteral("company"), Value::string(QStringLiteral("Sicher GmbH")));
    // The bytes are kept so that the copy in the zip can be compared with them exactly.
    const QByteArray database = archiveRecordList(QStringLiteral("clients"), {client});
    ASSERT_TRUE(testsupport::writeFile(db, database));
    ASSERT_TRUE(testsupport::writeFile(docs + QStringLiteral("/Rechnung.pdf"), "invoice"));
    // The next name in the rotation is already taken, so the start has to replace this file.
    ASSERT_TRUE(testsupport::writeFile(backupFolder + QStringLiteral("/brevalo_Backup_12.zip"), "an old backup"));

    QProcess program;
    program.setProcessChannelMode(QProcess::ForwardedChannels);
    program.start(QStringLiteral(SELVANO_PROGRAM), {});
    ASSERT_TRUE(program.waitForStarted(10000));
    const QString zip12 = backupFolder + QStringLiteral("/brevalo_Backup_12.zip");
    const QString attachments = backupFolder + QStringLiteral("/brevalo_Backup_Attachments.zip");
    QElapsedTimer t;
    t.start();
    // The old zip exists from the beginning, so its existence proves nothing; the loop waits until
    // its content differs. After 20 seconds it gives up and leaves the failure to the checks
    // below.
    while (t.elapsed() < 20000 && !(QFile::exists(attachments) && testsupport::readFile(zip12) != "an old backup"))
        QThread::msleep(25);
    ::kill(pid_t(program.processId()), SIGTERM);
    // SIGTERM must lead to an orderly end with exit code 0, not to a death by the signal.
    ASSERT_TRUE(program.waitForFinished(20000));
    EXPECT_EQ(program.exitCode(), 0);

    ZipReader reader;
    ASSERT_TRUE(reader.open(zip12));
    auto bytes = reader.read(QStringLiteral("brevalo/brevalo.kxdb4"));
    ASSERT_TRUE(bytes) << bytes.error().toStdString();
    EXPECT_TRUE(*bytes == database);
    ASSERT_TRUE(reader.open(attachments));
    // The entry's prefix "Documents" is the last folder of prefsDocPath.
    EXPECT_EQ(*reader.read(QStringLiteral("Documents/Rechnung.pdf")), QByteArray("invoice"));
    auto stored = readPlistFile(programfixture::settingsPath(home));
    ASSERT_TRUE(stored);
    // One backup was made, so the stored count went from 11 to 12.
    EXPECT_EQ(stored->toDict().value(QStringLiteral("backupCount")).toInt64(), 12);
}
