/*
 * Checks the backup that zips the database folder into one of twelve rotating slots and the
 * attachments folder into an archive of its own. The settings steer it: the two folders and a
 * count, from which the next slot follows. Some tests call the backup directly and read its
 * outcome; others run a program start, where the delegate loads the database first and the backup
 * then works on its own thread and has to be waited for. Results are judged by the bytes and entry
 * names in the zips, the stored count, the log and the alerts. Where a part cannot be backed up,
 * its earlier archives have to stay as they were.
 */
#include "model/zipbackup.h"
#include "platform/databaselock.h"

#include "model/appdelegate.h"
#include "model/archive.h"
#include "platform/zipwriter.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "support/modelfixture.h"
#include "support/servicesfixture.h"

using namespace selvano;

namespace {

// Members are destroyed from the last to the first: the backup with its thread goes before the
// delegate whose database file it was given, and the delegate before its windows and controllers.
class Backup : public ::testing::Test, protected testsupport::TestServices {
protected:
    // The data folders are emptied first, so that nothing set up afterwards is lost. The
    // attachments folder lies inside the database folder, which is why its files turn up in both
    // archives.
    Backup()
    {
        clearDataFolders();
        markStartedBefore();
        backupFolder = paths.documentsFolder() + QStringLiteral("Selvano/Backup/"); // as stored: with its "/"
        attachmentsFolder = paths.supportFolder() + QStringLiteral("Documents/");
        QDir().mkpath(backupFolder);
        QDir().mkpath(attachmentsFolder);
        settings.setString(QStringLiteral("prefsBackupPath"), backupFolder);
        settings.setString(QStringLiteral("prefsDocPath"), attachmentsFolder);
        settings.setBool(QStringLiteral("prefsMakeBackup"), true);
        writeFile(attachmentsFolder + QStringLiteral("receipt.pdf"), "receipt");
    }

    // ASSERT_TRUE needs a function that returns void, so this helper also lets the constructor
    // write files. On failure it leaves the helper, not the test that called it.
    static void writeFile(const QString& path, const QByteArray& bytes) { ASSERT_TRUE(testsupport::writeFile(path, bytes)); }
    QString dbPath() const { return testsupport::databasePath(paths); }
    // filePath adds a "/" only where the folder lacks one, so the backup folder may be given with
    // or without it.
    QString slotPath(int slot) const { return QDir(backupFolder).filePath(ZipBackup::databaseArchiveName(slot)); }
    QString attachmentsZip() const { return QDir(backupFolder).filePath(ZipBackup::attachmentsArchiveName()); }
    // In the normal run this is the slot written last: with 4 stored, the next backup goes to slot
    // 5 and stores 5.
    qint64 count() const { return settings.integerValue(QStringLiteral("backupCount")); }

    // The second field gives the reason when there is no database folder to zip; here it is empty.
    BackupSources sources() const { return {paths.supportFolder(), QString()}; }

    // The bytes of every file in the backup folder, by name.
    QMap<QString, QByteArray> backupFiles() const
    {
        // Looking up a name that is not there gives empty bytes, so a slot missing both before and
        // after compares as unchanged.
        QMap<QString, QByteArray> files;
        for (const QString& name : testsupport::filesIn(backupFolder))
            files[name] = testsupport::readFile(QDir(backupFolder).filePath(name));
        return files;
    }

    // Failures come back as readable texts, so a comparison that fails shows whether the zip or
    // only the entry was at fault.
    static QByteArray entry(const QString& zip, const QString& name)
    {
        ZipReader reader;
        if (!reader.open(zip))
            return "unreadable zip";
        auto bytes = reader.read(name);
        return bytes ? *bytes : QByteArray("no entry");
    }

    static QStringList entries(const QString& zip)
    {
        ZipReader reader;
        return reader.open(zip) ? reader.entryNames() : QStringList{QStringLiteral("unreadable zip")};
    }

    // The program's start with backups on: the delegate, then the backup on its thread.
    void startProgram()
    {
        // A test may call this more than once; each call puts a new delegate and a new backup in
        // the place of the old ones.
        ctl = makeSharedControllers(&owner);
        delegate = std::make_unique<SelvanoAppDelegate>(services, ctl);
        delegate->setWindows(&windows);
        backup = std::make_unique<ZipBackup>(services);
        backup->setWriterHook(writerHook);
        // Set before awakeFromNib, which calls it in the course of the start. It is given the
        // database file so that the backup can tell whether the load succeeded.
        delegate->startUp().setBackupRunner([this] { backup->performBackup(delegate->databaseFile()); });
        // The lock has to be known before the load, since only a start that holds the folder may
        // remove temporary files there.
        if (databaseLock)
            delegate->databaseFile().setDatabaseLock(databaseLock, QString());
        ASSERT_TRUE(delegate->startUp().awakeFromNib());
        // Without this wait the tests would look at the folder, the count and the alerts while the
        // backup's thread is still at work.
        backup->waitForFinished();
    }

    QString backupFolder, attachmentsFolder;
    // Reaches the writer before it writes, so a test can make it fail. Empty unless the test sets
    // it.
    std::function<void(ZipWriter&)> writerHook;
    // The lock of the data folder the start holds, as the program's start takes it first.
    DatabaseLock* databaseLock = nullptr;
    testsupport::FakeAppWindows windows;
    QObject owner;
    SharedControllers ctl;
    std::unique_ptr<SelvanoAppDelegate> delegate;
    std::unique_ptr<ZipBackup> backup;
};

} // namespace

TEST_F(Backup, TwelveSlotsRotateAndOddCountsStartAgain)
{
    // Fifteen starts from count 0, then the counts a hand-edited settings file may hold.
    const struct {
        // Count 12 wraps round: slot 1 is written and 0 is stored, so the start after it writes
        // slot 1 again and stores 1. A count outside 0 to 12 gets no database archive and is only
        // set back to 0.
        qint64 countBefore;
        int slot; // 0: no database archive
        qint64 countAfter;
    } starts[] = {{0, 1, 1},  {1, 2, 2},   {2, 3, 3},   {3, 4, 4},   {4, 5, 5},   {5, 6, 6}, {6, 7, 7},
                  {7, 8, 8},  {8, 9, 9},   {9, 10, 10}, {10, 11, 11}, {11, 12, 12}, {12, 1, 0}, {0, 1, 1},
                  {1, 2, 2},  {13, 0, 0},  {-1, 0, 0},  {40000, 0, 0}};
    int run = 0;
    for (const auto& s : starts) {
        ++run;
        SCOPED_TRACE(run);
        ASSERT_EQ(count(), s.countBefore);
        // Every start has its own content, so an archive left from an earlier round cannot pass
        // for the new one.
        const QByteArray database = "database of start " + QByteArray::number(run);
        const QByteArray attachment = "attachment of start " + QByteArray::number(run);
        writeFile(dbPath(), database);
        writeFile(attachmentsFolder + QStringLiteral("receipt.pdf"), attachment);
        // Taken before the run, so that the eleven other slots, or all twelve, can be shown to be
        // untouched.
        const auto before = backupFiles();

        // Runs on this thread, so the outcome and the files are complete when it returns.
        const BackupOutcome outcome = ZipBackup::run(sources(), settings, &log);
        EXPECT_TRUE(outcome.failures.isEmpty()) << outcome.failures.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(count(), s.countAfter);
        const auto after = backupFiles();
        for (int slot = 1; slot <= 12; ++slot) {
            const QString name = ZipBackup::databaseArchiveName(slot);
            if (slot == s.slot)
                EXPECT_EQ(entry(slotPath(slot), QStringLiteral("brevalo/brevalo.kxdb4")), database) << slot;
            else
                EXPECT_EQ(after.value(name), before.value(name)) << slot;
        }
        EXPECT_EQ(outcome.databaseTarget, s.slot ? slotPath(s.slot) : QString());
        // The attachments are saved in each round, also where the count allowed no database
        // archive.
        EXPECT_EQ(entry(attachmentsZip(), QStringLiteral("Documents/receipt.pdf")), attachment);
        // run has already been raised, so starts[run] is the next row; after the last row there is
        // none and 0 is stored. This is how the odd counts get in.
        settings.setInteger(QStringLiteral("backupCount"), run < int(std::size(starts)) ? starts[run].countBefore : 0);
    }
    EXPECT_EQ(testsupport::filesIn(backupFolder).size(), 13); // twelve slots and the attachments, nothing else
}

// Lets a zip reader that shares no code with the program judge the archives, which shows that
// others can open them too.
TEST_F(Backup, ProgramStartWritesZipsThatPythonReads)
{
    // The name has a space and an umlaut, so it comes back whole only if the archive marks its
    // names properly as UTF-8.
    writeFile(QDir(attachmentsFolder).filePath(QStringLiteral("Scans/Quittung Bäcker.jpg")), QByteArray(70000, 'q'));
    auto client = Record::create(RecordType::Client);
    client->setValue(QStringLiteral("company"), Value::string(QStringLiteral("Zip GmbH")));
    ASSERT_TRUE(testsupport::writeDatabase(paths, {client}));
    // The fifth slot is next, hence slotPath(5) below.
    settings.setInteger(QStringLiteral("backupCount"), 4);
    startProgram();
    EXPECT_EQ(alerts.count(), 0);
    EXPECT_EQ(count(), 5);

    // testzip() gives None when each entry's checksum is right. The database is printed as hex, so
    // its bytes pass through the text output unharmed.
    const QString script = QStringLiteral(
        "import sys, zipfile\n"
        "for path in sys.argv[1:]:\n"
        "    z = zipfile.ZipFile(path)\n"
        "    print(z.testzip())\n"
        "    for n in sorted(z.namelist()): print(n)\n"
        "z = zipfile.ZipFile(sys.argv[1])\n"
        "sys.stdout.write(z.read('brevalo/brevalo.kxdb4').hex() + '\\n')\n");
    QByteArray out;
    ASSERT_EQ(testsupport::runProgram(QStringLiteral("python3"), {QStringLiteral("-c"), script, slotPath(5), attachmentsZip()}, &out), 0);
    const QStringList lines = QString::fromUtf8(out).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Each archive begins with its None. Python sorts by code point, so the capital of "Scans/"
    // comes before the small letter of "receipt.pdf".
    const QStringList expected{
        // The database folder with everything below it: the attachments folder lies inside it.
        QStringLiteral("None"), QStringLiteral("brevalo/"), QStringLiteral("brevalo/Documents/"),
        QStringLiteral("brevalo/Documents/Scans/"), QStringLiteral("brevalo/Documents/Scans/Quittung Bäcker.jpg"),
        QStringLiteral("brevalo/Documents/receipt.pdf"), QStringLiteral("brevalo/brevalo.kxdb4"),
        // The attachments under their folder's own name.
        QStringLiteral("None"), QStringLiteral("Documents/"), QStringLiteral("Documents/Scans/"),
        QStringLiteral("Documents/Scans/Quittung Bäcker.jpg"), QStringLiteral("Documents/receipt.pdf"),
        QString::fromLatin1(testsupport::readFile(dbPath()).toHex())};
    EXPECT_EQ(lines, expected);
    const QString logged = log.lines().join(QLatin1Char('\n'));
    // The log names the folder without its closing "/", so the expected path is cleaned first.
    EXPECT_TRUE(logged.contains(QStringLiteral("path: ") + QDir::cleanPath(paths.supportFolder())));
    EXPECT_TRUE(logged.contains(QStringLiteral("attachmentsBackupPath: ") + attachmentsZip()));
}

TEST_F(Backup, FailedZipKeepsThePreviousBackupsAndTheCount)
{
    // A readable database without clients: the load has to succeed, or the backup would leave out
    // the database before it writes anything.
    writeFile(dbPath(), archiveRecordList(QStringLiteral("clients"), {}));
    writeFile(slotPath(3), "backup 3 of an earlier start");
    writeFile(attachmentsZip(), "attachments of an earlier start");
    // Makes slot 3, which holds the older backup, the one to be replaced.
    settings.setInteger(QStringLiteral("backupCount"), 2);
    // The writing stops half-way, as on a full disk (permissions cannot do it: CI runs as root).
    writerHook = [](ZipWriter& w) {
        // The counter is shared because the check lives on in the writer after this function has
        // returned. An empty answer lets the writing go on; the third call gives the reason and
        // stops it.
        auto calls = std::make_shared<int>(0);
        w.setStopCheck([calls] { return ++*calls > 2 ? QStringLiteral("No space left on device") : QString(); });
    };
    // Both folders get a file of three million bytes, enough work for each archive to reach that
    // third call.
    writeFile(attachmentsFolder + QStringLiteral("large.bin"), QByteArray(3000000, 'x'));
    writeFile(paths.supportFolder() + QStringLiteral("large.bin"), QByteArray(3000000, 'y'));
    startProgram();

    EXPECT_EQ(testsupport::readFile(slotPath(3)), QByteArray("backup 3 of an earlier start"));
    EXPECT_EQ(testsupport::readFile(attachmentsZip()), QByteArray("attachments of an earlier start"));
    EXPECT_EQ(QDir(backupFolder).entryList(QDir::Files | QDir::Hidden).size(), 2); // no temporary file stays
    // The count stays at 2, so the next start tries slot 3 again.
    EXPECT_EQ(count(), 2);
    // Shown once, on the main thread, with both reasons.
    ASSERT_EQ(alerts.count(), 1);
    EXPECT_EQ(alerts.last().title, QStringLiteral("Error!"));
    EXPECT_TRUE(alerts.last().message.startsWith(QStringLiteral("The backup could not be made:\n")));
    // One reason comes from the database archive and one from the attachments; they share a single
    // alert.
    EXPECT_EQ(alerts.last().message.count(QStringLiteral("No space left on device")), 2);
    EXPECT_TRUE(log.lines().join(QLatin1Char('\n')).contains(QStringLiteral("backup failed: ")));
}

// A damaged database must not push out a good backup: if broken files were zipped too, twelve
// starts would replace all that is left.
TEST_F(Backup, UnreadableDatabaseLeavesTheTwelveBackupsAlone)
{
    for (int slot = 1; slot <= 12; ++slot)
        writeFile(slotPath(slot), "good backup " + QByteArray::number(slot));
    writeFile(dbPath(), "bplist00 broken beyond repair");
    // With a readable database these counts would write slot 6, write slot 1 and store 0, or store
    // 0 alone. Here none of that may happen.
    for (const qint64 start : {5, 12, 13}) {
        settings.setInteger(QStringLiteral("backupCount"), start);
        // Cleared for each start, so the one alert expected below belongs to this round.
        alerts.clear();
        startProgram();
        EXPECT_EQ(alerts.count(), 1); // the unreadable database, nothing about the backup
        for (int slot = 1; slot <= 12; ++slot)
            EXPECT_EQ(testsupport::readFile(slotPath(slot)), "good backup " + QByteArray::number(slot)) << slot;
        // Even 13 stays, although a run with a readable database sets it back to 0.
        EXPECT_EQ(count(), start);
        EXPECT_TRUE(log.lines().join(QLatin1Char('\n')).contains(QStringLiteral("no database backup: the database file could not be read")));
    }
    // The attachments are still saved.
    EXPECT_EQ(entry(attachmentsZip(), QStringLiteral("Documents/receipt.pdf")), QByteArray("receipt"));
}

// An archive that took in the backup folder would pack the earlier backups again and grow with
// each start.
TEST_F(Backup, ArchivesLeaveOutTheBackupsThemselves)
{
    writeFile(dbPath(), "the database");
    const QString support = paths.supportFolder();
    // The running program's lock of its data folder is no part of a backup either.
    DatabaseLock running;
    // Taking the lock puts the running program's mark into the very folder that is about to be
    // zipped.
    ASSERT_EQ(running.lockFolder(support, QStringLiteral("/run/me/selvano.socket")), DatabaseLock::Outcome::Taken);
    // Nor is what a killed save of the database left (or a save writes while the backup runs).
    writeFile(support + QStringLiteral(".brevalo.kxdb4.selvano-tmp-0k3x9a1b2c3d4"), "half a database");
    // The three cases expect the same entries in the database archive, wherever the backup folder
    // lies. The second gives its folder without the closing "/".
    const struct {
        const char* name;
        QString backupFolder;
        QStringList databaseEntries;
    } cases[] = {
        // The default database folder chosen as backup folder.
        {"backup folder is the database folder", support,
         {QStringLiteral("brevalo/"), QStringLiteral("brevalo/Documents/"), QStringLiteral("brevalo/Documents/receipt.pdf"),
          QStringLiteral("brevalo/brevalo.kxdb4")}},
        // A backup folder inside the database folder is not taken in.
        {"backup folder inside the database folder", support + QStringLiteral("Backup"),
         {QStringLiteral("brevalo/"), QStringLiteral("brevalo/Documents/"), QStringLiteral("brevalo/Documents/receipt.pdf"),
          QStringLiteral("brevalo/brevalo.kxdb4")}},
        // Inside the attachments folder: left out of both archives.
        {"backup folder inside the attachments folder", attachmentsFolder + QStringLiteral("Backup/"),
         {QStringLiteral("brevalo/"), QStringLiteral("brevalo/Documents/"), QStringLiteral("brevalo/Documents/receipt.pdf"),
          QStringLiteral("brevalo/brevalo.kxdb4")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the case before left, so that its backups are not found in the database
        // folder while the backup folder is another one.
        QDir(support + QStringLiteral("Backup")).removeRecursively();
        QDir(attachmentsFolder + QStringLiteral("Backup")).removeRecursively();
        for (const QString& old : QDir(support).entryList({QStringLiteral("brevalo_Backup_*")}, QDir::Files))
            QFile::remove(support + old);
        // slotPath and attachmentsZip read this member while the backup reads the setting, so both
        // have to change together.
        backupFolder = c.backupFolder;
        QDir().mkpath(backupFolder);
        settings.setString(QStringLiteral("prefsBackupPath"), backupFolder);
        // Earlier backups and a temporary file a crash left behind.
        writeFile(slotPath(1), "an earlier backup");
        writeFile(slotPath(2) + QStringLiteral(".part-k3j2"), "half a backup");
        // The new archive goes to slot 3, beside the planted files of slots 1 and 2.
        settings.setInteger(QStringLiteral("backupCount"), 2);

        const BackupOutcome outcome = ZipBackup::run(sources(), settings, &log);
        ASSERT_TRUE(outcome.failures.isEmpty()) << outcome.failures.join(QLatin1Char('\n')).toStdString();
        QStringList names = entries(slotPath(3));
        // Sorted because the order of the entries in the zip is not what is tested here.
        names.sort();
        EXPECT_EQ(names, c.databaseEntries);
        EXPECT_EQ(entry(slotPath(3), QStringLiteral("brevalo/brevalo.kxdb4")), QByteArray("the database"));
        names = entries(attachmentsZip());
        names.sort();
        EXPECT_EQ(names, (QStringList{QStringLiteral("Documents/"), QStringLiteral("Documents/receipt.pdf")}));
    }
}

// The files a user keeps beside the database (copies made by hand before an update or at the
// year's end, hidden or not) are the user's: a start leaves them and the backup takes them as
// every other file. Only the writer's own temporary files, by their exact form, are removed
// by a start (which holds the folder) and left out of the backup.
TEST_F(Backup, TheUsersFilesBesideTheDatabaseStayAndAreBackedUp)
{
    // The writer's own form is a leading dot, the database's name, ".selvano-tmp-" and 13
    // characters. With 12 characters, or without the dot, the file counts as the user's.
    const struct {
        const char* name;
        bool removedByStart;
        bool inBackup;
    } cases[] = {
        {"brevalo.kxdb4.beforeupdate", false, true},
        {"brevalo.kxdb4.copy20261201", false, true},
        {"brevalo.kxdb4.sicherung0001", false, true},
        {"brevalo.kxdb4.k3x9a1b2c3d4", false, true},  // also what earlier builds of the writer left
        {"brevalo.kxdb4.0k3x9a1b2c3d4", false, true},
        {"brevalo.kxdb4.bak", false, true},
        {"brevalo.kxdb4.", false, true},
        {".brevalo.kxdb4.beforeupdate", false, true},
        {".brevalo.kxdb4.selvano-tmp-0k3x9a1b2c3d", false, true},
        {"brevalo.kxdb4.selvano-tmp-0k3x9a1b2c3d4", false, true},
        {"Kopie von brevalo.kxdb4", false, true},
        {"brevalo-selvano-2026-12-01-101500.kxdb4", false, true},
        {".brevalo.kxdb4.selvano-tmp-0k3x9a1b2c3d4", true, false}, // the writer's own, left by a killed save
        {".brevalo.kxdb4.selvano-tmp-zzzzzzzzzzzzz", true, false},
    };
    markStartedBefore();
    ASSERT_TRUE(testsupport::writeDatabase(paths, {Record::create(RecordType::Client)}));
    const QString support = paths.supportFolder();
    // Each file holds its own name, so an entry stored under a wrong name would show in its bytes.
    for (const auto& c : cases)
        writeFile(support + QString::fromLatin1(c.name), QByteArray("bytes of ") + c.name);
    DatabaseLock lock;
    ASSERT_EQ(lock.lockFolder(support), DatabaseLock::Outcome::Taken);
    // startProgram hands this lock to the delegate; holding it is what entitles the start to clear
    // away the writer's leftovers.
    databaseLock = &lock;
    // The two starts below therefore fill slots 1 and 2.
    settings.setInteger(QStringLiteral("backupCount"), 0);
    startProgram();
    // A save of a change, then the next start's backup.
    delegate->clientList().clients()->first()->setValue(QStringLiteral("company"), Value::string(QStringLiteral("Neu")));
    delegate->save();
    // The save may still be going on in the background; the next start has to load what it wrote.
    delegate->databaseFile().waitForSave();
    // The first delegate gives up the lock before the second start replaces it and takes the same
    // lock over.
    delegate->databaseFile().setDatabaseLock(nullptr, QString());
    startProgram();
    databaseLock = nullptr;
    // The lock is local to this test and ends before the fixture's delegate does, so the delegate
    // must not keep its address.
    delegate->databaseFile().setDatabaseLock(nullptr, QString());
    // Slot 1 was written before the change was saved and slot 2 after it, so this covers the
    // user's files on both sides of a save.
    for (int slot : {1, 2}) {
        SCOPED_TRACE(slot);
        const QStringList inZip = entries(slotPath(slot));
        ASSERT_TRUE(inZip.contains(QStringLiteral("brevalo/brevalo.kxdb4"))) << inZip.join(QLatin1Char(' ')).toStdString();
        for (const auto& c : cases) {
            const QString name = QString::fromLatin1(c.name);
            EXPECT_EQ(QFile::exists(support + name), !c.removedByStart) << c.name;
            // A name is either removed by the start or found in the backup; in no case of the
            // table both.
            EXPECT_EQ(inZip.contains(QStringLiteral("brevalo/") + name), c.inBackup) << c.name;
            if (c.inBackup) {
                EXPECT_EQ(entry(slotPath(slot), QStringLiteral("brevalo/") + name), QByteArray("bytes of ") + c.name);
            }
        }
    }
    // Shows that the save really wrote the database with all those similar names beside it.
    auto saved = testsupport::readDatabase(paths);
    ASSERT_TRUE(saved.ok());
    EXPECT_EQ(saved->first()->text(QStringLiteral("company")), QStringLiteral("Neu"));
}

// A link to an ordinary folder is followed and its files are packed under the link's name. The one
// that leads to the backup folder is left out entirely, without even a folder entry.
TEST_F(Backup, LinksIntoTheBackupFolderAreNotFollowed)
{
    writeFile(dbPath(), "the database");
    writeFile(paths.roots().home + QStringLiteral("/Elsewhere/contract.pdf"), "contract");
    ASSERT_TRUE(QFile::link(paths.roots().home + QStringLiteral("/Elsewhere"), attachmentsFolder + QStringLiteral("Elsewhere")));
    // cleanPath takes off the closing "/", so the link's target is spelled differently from the
    // folder in the settings and still has to be recognised.
    ASSERT_TRUE(QFile::link(QDir::cleanPath(backupFolder), attachmentsFolder + QStringLiteral("Backups")));
    // Gives the linked folder a file that would appear in the archive if the link were followed.
    writeFile(slotPath(7), "an earlier backup");
    ASSERT_TRUE(ZipBackup::run(sources(), settings, &log).failures.isEmpty());
    QStringList names = entries(attachmentsZip());
    names.sort();
    EXPECT_EQ(names, (QStringList{QStringLiteral("Documents/"), QStringLiteral("Documents/Elsewhere/"),
                                  QStringLiteral("Documents/Elsewhere/contract.pdf"), QStringLiteral("Documents/receipt.pdf")}));
}

// A missing attachments folder is no failure. It is logged, and the old archive may be the only
// copy left, so it must not be replaced by an empty one.
TEST_F(Backup, NoAttachmentsFolderKeepsTheirPreviousArchive)
{
    writeFile(dbPath(), "the database");
    writeFile(attachmentsZip(), "attachments of an earlier start");
    // First no folder is set at all, then one that does not exist, as when its disk is not
    // mounted.
    for (const QString& setting : {QString(), paths.roots().home + QStringLiteral("/Unmounted/Documents")}) {
        settings.setString(QStringLiteral("prefsDocPath"), setting);
        // Set back in each round, so both rounds write slot 1 and end with the count at 1.
        settings.setInteger(QStringLiteral("backupCount"), 0);
        const BackupOutcome outcome = ZipBackup::run(sources(), settings, &log);
        EXPECT_TRUE(outcome.failures.isEmpty());
        EXPECT_FALSE(outcome.attachmentsWritten);
        EXPECT_EQ(testsupport::readFile(attachmentsZip()), QByteArray("attachments of an earlier start"));
        // The database is backed up and counted although the attachments were not.
        EXPECT_EQ(count(), 1);
        EXPECT_TRUE(log.lines().join(QLatin1Char('\n')).contains(QStringLiteral("no attachments backup")));
    }
    // A folder without files is still zipped.
    const QString empty = paths.roots().home + QStringLiteral("/Empty Attachments");
    QDir().mkpath(empty);
    settings.setString(QStringLiteral("prefsDocPath"), empty);
    EXPECT_TRUE(ZipBackup::run(sources(), settings, &log).attachmentsWritten);
    // The folder's own entry is all the archive holds, under the folder's name, which here is not
    // "Documents".
    EXPECT_EQ(entries(attachmentsZip()), QStringList{QStringLiteral("Empty Attachments/")});
}

TEST_F(Backup, MissingFoldersTouchNothing)
{
    writeFile(dbPath(), "the database");
    writeFile(attachmentsZip(), "attachments of an earlier start");
    // Slot 5 would be next; it is checked below that it was not written.
    settings.setInteger(QStringLiteral("backupCount"), 4);
    // The database folder went missing: no database archive, the count stays.
    BackupOutcome outcome = ZipBackup::run({QString(), QStringLiteral("the database folder is missing")}, settings, &log);
    EXPECT_TRUE(outcome.databaseTarget.isEmpty());
    EXPECT_EQ(count(), 4);
    EXPECT_FALSE(QFile::exists(slotPath(5)));

    // The backup folder vanished after the start-up looked: logged and reported, nothing touched.
    const QString gone = paths.roots().home + QStringLiteral("/Gone/Backup/");
    settings.setString(QStringLiteral("prefsBackupPath"), gone);
    outcome = ZipBackup::run(sources(), settings, &log);
    // One failure and not one for each archive: the missing backup folder ends the run before
    // either is begun.
    EXPECT_EQ(outcome.failures.size(), 1);
    EXPECT_TRUE(outcome.failures.first().contains(gone));
    EXPECT_EQ(log.lines().last(), QStringLiteral("could not perform backup!"));
    EXPECT_EQ(count(), 4);
    // The folder must not be created either, or backups could end up under the empty place of a
    // disk that is not mounted.
    EXPECT_FALSE(QFileInfo::exists(gone));
}

// How far the backup gets before it is stopped differs from run to run, so the checks have to hold
// for both endings.
TEST_F(Backup, QuittingDuringTheBackupLeavesNoHalfArchive)
{
    writeFile(dbPath(), "the database");
    // Forty files of 200000 bytes, eight million in all, keep the thread busy while the object is
    // destroyed.
    for (int i = 0; i < 40; ++i)
        writeFile(attachmentsFolder + QStringLiteral("scan%1.bin").arg(i), QByteArray(200000, char('a' + i % 26)));
    settings.setInteger(QStringLiteral("backupCount"), 0);
    {
        // The end of this block is the quit: the destructor has to stop the thread or wait for it,
        // because the folder is read directly afterwards.
        ZipBackup b(services);
        b.start(sources());
    } // the program quits at once
    // Either the archive was finished before the quit or it was given up; never half of one.
    const QStringList files = testsupport::filesIn(backupFolder);
    for (const QString& name : files)
        EXPECT_FALSE(ZipWriter::isTemporaryName(name)) << name.toStdString();
    // If the slot exists it has to be a complete archive: it opens and its contents pass the
    // check.
    if (QFile::exists(slotPath(1))) {
        ZipReader reader;
        ASSERT_TRUE(reader.open(slotPath(1)));
        EXPECT_TRUE(reader.verify());
    }
    // Archive and count belong together: a finished slot 1 is counted, a backup given up leaves 0.
    EXPECT_EQ(count(), QFile::exists(slotPath(1)) ? 1 : 0);
    // Giving up because the program quits is no failure to tell the user about.
    EXPECT_EQ(alerts.count(), 0);
}

TEST_F(Backup, UnreachableDatabaseFolderIsReportedOnceAndNotZipped)
{
    // A custom database folder that is not mounted: the load's critical alert, and no second one from the backup.
    settings.setBool(QStringLiteral("useCustomLocation"), true);
    // Nothing creates this folder, so the load finds no place to read from.
    settings.setString(QStringLiteral("customLocationPath"), paths.roots().home + QStringLiteral("/Unmounted"));
    // Slot 8 would be next, and it must stay absent.
    settings.setInteger(QStringLiteral("backupCount"), 7);
    startProgram();
    ASSERT_EQ(alerts.count(), 1);
    EXPECT_EQ(alerts.last().title, QStringLiteral("CRITICAL ERROR!"));
    EXPECT_FALSE(QFile::exists(slotPath(8)));
    EXPECT_EQ(count(), 7);
    // The attachments have a folder of their own in the settings, so they are saved although the
    // database cannot be reached.
    EXPECT_EQ(entry(attachmentsZip(), QStringLiteral("Documents/receipt.pdf")), QByteArray("receipt"));
}
