// The real program never writes over a database that is not the one it last read or
// wrote: a file another program put in its place, a data folder another user's program
// has open, and a quit whose save fails (the user is asked before changes are lost).
#include "model/archive.h"
#include "model/record.h"
#include "platform/databaselock.h"
#include "platform/paths.h"
#include "platform/zipwriter.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>

#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "support/modelfixture.h"
#include "support/programfixture.h"
#include "support/testsupport.h"

using namespace selvano;

using testsupport::companiesIn;

namespace {

QString k(const char* s) { return QString::fromUtf8(s); }

// A user of this version who has worked with the program: no sheet or panel at start.
QByteArray userSettings(const QByteArray& more = {})
{
    return programfixture::settingsDocument(programfixture::setUpUserSettings() + QByteArrayLiteral(R"(<key>updateTo4.0</key><true/>
<key>prefsAlwaysShowWelcomeSheet</key><true/>
<key>prefsAlwaysShowItemHelpDawer</key><false/>
<key>WyUpdateChecker:CheckAtStartup</key><integer>0</integer>
<key>firstUpdateCheck</key><integer>1</integer>
)") + programfixture::firstTabSelectedSettings() + more);
}

RecordList clientNamed(const char* company)
{
    auto c = Record::create(RecordType::Client);
    c->setValue(k("company"), Value::string(k(company)));
    return {c};
}

// The companies of a database file, read with the program's reader.

// The one file in the folder whose name matches the pattern; empty unless exactly one.
QString onlyFile(const QString& folder, const char* pattern)
{
    const QStringList names = QDir(folder).entryList({k(pattern)}, QDir::Files);
    return names.size() == 1 ? QDir(folder).filePath(names.first()) : QString();
}

using programfixture::Started;
using programfixture::withRuntime;

class DatabaseFileProgram : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(testsupport::germanDesktopMissing(), QString());
        QDir(testsupport::home() + k("/.config/brevalo")).removeRecursively();
        QDir(testsupport::home() + k("/.local/share/brevalo")).removeRecursively();
    }
    static QString runtime(const char* name) { return testsupport::home() + k("/run-db-") + k(name); }
};

} // namespace

TEST_F(DatabaseFileProgram, ADatabaseReplacedByAnotherProgramIsNeverWrittenOverAndBothStayOnDisk)
{
    const QByteArray theirs = archiveRecordList(k("clients"), clientNamed("Andere GmbH"));
    for (const char* answer : {"open", "keep"}) {
        SCOPED_TRACE(answer);
        SetUp();
        ASSERT_TRUE(testsupport::writeFile(programfixture::settingsPath(), userSettings()));
        ASSERT_TRUE(testsupport::writeDatabase(Paths(), clientNamed("Muster GmbH")));
        const QString database = programfixture::databasePath();
        const QString folder = QFileInfo(database).absolutePath();
        const QString go = testsupport::home() + k("/answer-now");
        QFile::remove(go);
        QProcessEnvironment drive;
        drive.insert(k("SELVANO_DRIVE_CHANGED_FILE"), go);
        drive.insert(k("SELVANO_DRIVE_ANSWER"), k(answer));
        Started program(k(SELVANO_DRIVEN_PROGRAM), {}, withRuntime(runtime(answer), drive));
        ASSERT_TRUE(program.started);
        ASSERT_TRUE(program.waitForOutput("started")) << program.text();

        // A sync client puts another computer's database in place, as it does: a rename over it.
        ASSERT_TRUE(testsupport::writeFile(folder + k("/.sync-part"), theirs));
        ASSERT_EQ(::rename(QFile::encodeName(folder + k("/.sync-part")).constData(), QFile::encodeName(database).constData()), 0);
        // The next autosave (within 30 seconds) finds it and asks.
        ASSERT_TRUE(program.waitForOutput("driver: changed-file alert", 90000)) << program.text();
        EXPECT_TRUE(program.output.contains("the database file was changed by another program")) << program.text();
        // Nothing is written while the question waits, not even a temporary file.
        EXPECT_EQ(testsupport::readFile(database), theirs);
        EXPECT_EQ(testsupport::filesIn(folder, {k("brevalo*"), k(".brevalo*")}), QStringList{k("brevalo.kxdb4")});
        ASSERT_TRUE(testsupport::writeFile(go, "go"));
        ASSERT_TRUE(program.finish()) << program.text();
        EXPECT_EQ(program.process.exitCode(), 0) << program.text();

        const QString own = onlyFile(folder, "brevalo-selvano-*.kxdb4");
        const QString aside = onlyFile(folder, "brevalo-changed-*.kxdb4");
        if (QByteArray(answer) == "open") {
            // The changed file is the database now; the program's own tree lies beside it.
            EXPECT_EQ(companiesIn(database), QStringList{k("Andere GmbH")});
            ASSERT_FALSE(own.isEmpty()) << testsupport::entriesIn(folder).join(k(" ")).toStdString();
            EXPECT_EQ(companiesIn(own), QStringList{k("Muster GmbH")});
            EXPECT_TRUE(aside.isEmpty());
        } else {
            // The program's tree is the database; the changed file went aside.
            EXPECT_EQ(companiesIn(database), QStringList{k("Muster GmbH")});
            ASSERT_FALSE(aside.isEmpty()) << testsupport::entriesIn(folder).join(k(" ")).toStdString();
            EXPECT_EQ(testsupport::readFile(aside), theirs);
            EXPECT_TRUE(own.isEmpty());
        }
    }
}

// The alert about a changed database file says that File > Import > Database reads the file it
// put beside the database back: that panel opens where the file is, in the data folder hidden
// below the home folder, and lists it. Without such a file it opens in the home folder.
TEST_F(DatabaseFileProgram, TheDatabaseImportOpensWhereTheChangedFileAlertPutTheChangedFile)
{
    const QString database = programfixture::databasePath();
    const QString folder = QFileInfo(database).absolutePath();
    for (const bool changed : {false, true}) {
        SCOPED_TRACE(changed ? "after the alert" : "without the alert");
        SetUp();
        ASSERT_TRUE(testsupport::writeFile(programfixture::settingsPath(), userSettings()));
        ASSERT_TRUE(testsupport::writeDatabase(Paths(), clientNamed("Muster GmbH")));
        const QString go = testsupport::home() + k("/answer-now");
        QFile::remove(go);
        QProcessEnvironment drive;
        drive.insert(k("SELVANO_DRIVE_DATABASE_PANEL"), k("1"));
        if (changed) {
            drive.insert(k("SELVANO_DRIVE_CHANGED_FILE"), go);
            drive.insert(k("SELVANO_DRIVE_ANSWER"), k("keep"));
        }
        Started program(k(SELVANO_DRIVEN_PROGRAM), {}, withRuntime(runtime(changed ? "panel-changed" : "panel"), drive));
        ASSERT_TRUE(program.started);
        if (changed) {
            ASSERT_TRUE(program.waitForOutput("started")) << program.text();
            const QByteArray theirs = archiveRecordList(k("clients"), clientNamed("Andere GmbH"));
            ASSERT_TRUE(testsupport::writeFile(folder + k("/.sync-part"), theirs));
            ASSERT_EQ(::rename(QFile::encodeName(folder + k("/.sync-part")).constData(), QFile::encodeName(database).constData()), 0);
            ASSERT_TRUE(program.waitForOutput("driver: changed-file alert", 90000)) << program.text();
            ASSERT_TRUE(testsupport::writeFile(go, "go"));
        }
        ASSERT_TRUE(program.finish()) << program.text();
        EXPECT_EQ(program.process.exitCode(), 0) << program.text();
        const std::string said = program.text();
        EXPECT_TRUE(said.find("driver: database panel: Import brevalo Database\n") != std::string::npos ||
                    said.find("driver: database panel: brevalo Datenbank importieren\n") != std::string::npos)
            << said;
        if (!changed) {
            EXPECT_NE(said.find("driver: database panel folder: " + testsupport::home().toStdString() + "\n"), std::string::npos)
                << said;
            continue;
        }
        const QString aside = onlyFile(folder, "brevalo-changed-*.kxdb4");
        ASSERT_FALSE(aside.isEmpty()) << testsupport::entriesIn(folder).join(k(" ")).toStdString();
        EXPECT_NE(said.find("driver: database panel folder: " + folder.toStdString() + "\n"), std::string::npos) << said;
        const size_t listed = said.find("driver: database panel lists: ");
        ASSERT_NE(listed, std::string::npos) << said;
        EXPECT_NE(said.substr(listed, said.find('\n', listed) - listed).find(QFileInfo(aside).fileName().toStdString()),
                  std::string::npos)
            << said;
        // Nothing was imported: the cancelled panel leaves the program's data as the database.
        EXPECT_EQ(companiesIn(database), QStringList{k("Muster GmbH")});
    }
}

// A backup tool or a sync client touches the database file while the program runs: the content
// is what the program wrote, so there is no question, and the next autosave saves the new entry.
TEST_F(DatabaseFileProgram, ATouchedDatabaseBringsNoQuestionAndTheNextAutosaveWrites)
{
    ASSERT_TRUE(testsupport::writeFile(programfixture::settingsPath(), userSettings()));
    ASSERT_TRUE(testsupport::writeDatabase(Paths(), programfixture::oneTabDatabase()));
    const QString database = programfixture::databasePath();
    QProcessEnvironment drive;
    drive.insert(k("SELVANO_DRIVE_ONE_CHANGE"), k("1"));
    Started program(k(SELVANO_DRIVEN_PROGRAM), {}, withRuntime(runtime("touched"), drive));
    ASSERT_TRUE(program.started);
    ASSERT_TRUE(program.waitForOutput("driver: entry saved", 60000)) << program.text();
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(database).constData(), nullptr, 0), 0);
    // The next autosave (within 30 seconds) compares the content and writes the entry.
    ASSERT_TRUE(program.waitForOutput("the database file has a new stamp but the same content", 90000)) << program.text();
    QElapsedTimer waited;
    waited.start();
    QStringList titles;
    while (waited.elapsed() < 30000) {
        titles.clear();
        if (auto clients = testsupport::readDatabase(Paths()); clients.ok())
            for (const RecordPtr& item : programfixture::firstTab(*clients)->records(k("items")))
                titles << item->text(k("title"));
        if (titles.contains(k("Druckerpapier")))
            break;
        QThread::msleep(200);
    }
    EXPECT_EQ(titles, QStringList{k("Druckerpapier")}) << program.text();
    EXPECT_FALSE(program.output.contains("changed by another program")) << program.text();
    ::kill(pid_t(program.process.processId()), SIGTERM);
    ASSERT_TRUE(program.finish(60000)) << program.text();
    EXPECT_EQ(program.process.exitCode(), 0) << program.text();
    EXPECT_EQ(QDir(QFileInfo(database).absolutePath()).entryList({k("brevalo-*")}, QDir::Files), QStringList());
}

// User B's program on a data folder user A's program has open (a shared custom folder): B
// never runs beside A, whether it may only read A's lock file or not open it at all (then B
// says so, rather than that another Selvano has the database open). B is the same program
// started as the user "nobody".
TEST_F(DatabaseFileProgram, ASecondUserWhoCannotOpenTheLockFileDoesNotRunBesideTheFirst)
{
    if (::geteuid() != 0 || !QFileInfo::exists(k("/usr/bin/setpriv")))
        GTEST_SKIP() << "needs root and setpriv to start the program as a second user";
    QTemporaryDir shared(QDir::tempPath() + k("/selvano-shared-XXXXXX"));
    ASSERT_TRUE(shared.isValid());
    ::chmod(QFile::encodeName(shared.path()).constData(), 0755);
    const QString dataFolder = shared.filePath(k("Daten"));
    ASSERT_TRUE(QDir().mkpath(dataFolder));
    ::chmod(QFile::encodeName(dataFolder).constData(), 0777);
    const QString database = dataFolder + k("/brevalo.kxdb4");
    ASSERT_TRUE(testsupport::writeFile(database, archiveRecordList(k("clients"), programfixture::oneTabDatabase())));
    const QByteArray customFolder = QByteArrayLiteral("<key>useCustomLocation</key><true/>\n<key>customLocationPath</key><string>") +
                                    dataFolder.toUtf8() + QByteArrayLiteral("</string>\n");
    ASSERT_TRUE(testsupport::writeFile(programfixture::settingsPath(), userSettings(customFolder)));

    Started a(k(SELVANO_PROGRAM), {}, withRuntime(runtime("user-a")));
    ASSERT_TRUE(a.started);
    ASSERT_TRUE(a.waitForOutput("started")) << a.text();
    const QString lockFile = dataFolder + k("/") + DatabaseLock::fileName();
    struct stat st;
    ASSERT_EQ(::stat(QFile::encodeName(lockFile).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0066, 0066 & ~mode_t(022) & 0066) << "the lock file is made as a database file is";

    struct Case {
        const char* what;
        int lockMode; // -1: as A made it
        QByteArray told;
    };
    const Case cases[] = {
        {"B may only read A's lock file", -1, "the database is open in another Selvano"},
        // Told for what it is: the file, and the system's reason.
        {"B cannot open A's lock file at all", 0600,
         "the lock file of the database folder cannot be opened: " + QFile::encodeName(lockFile) + ": "},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.lockMode >= 0) {
            ASSERT_EQ(::chmod(QFile::encodeName(lockFile).constData(), mode_t(c.lockMode)), 0);
        }
        const QByteArray before = testsupport::readFile(database);
        // B's own home and runtime folder, B's settings naming the same folder.
        const QString homeB = shared.filePath(k("home-b-%1").arg(++n));
        QProcessEnvironment env = programfixture::privateHomeEnvironment(homeB);
        ASSERT_TRUE(testsupport::writeFile(programfixture::settingsPath(homeB), userSettings(customFolder)));
        const QString runtimeB = shared.filePath(k("run-b-%1").arg(n));
        QDir().mkpath(runtimeB);
        QProcess chown;
        chown.start(k("/bin/chown"), {k("-R"), k("65534:65534"), homeB, runtimeB});
        ASSERT_TRUE(chown.waitForFinished(10000));
        ::chmod(QFile::encodeName(runtimeB).constData(), 0700);
        env.insert(k("XDG_RUNTIME_DIR"), runtimeB);
        Started b(k("/usr/bin/setpriv"),
                  {k("--reuid=65534"), k("--regid=65534"), k("--clear-groups"), k("--"), k(SELVANO_PROGRAM)}, env);
        ASSERT_TRUE(b.started);
        EXPECT_TRUE(b.waitForOutput(c.told.constData(), 30000)) << b.text();
        // It waits a few seconds for A to answer, then shows its alert and goes no further.
        EXPECT_FALSE(b.waitForOutput("started", 8000)) << "B ran beside A:\n" << b.text();
        ::kill(pid_t(b.process.processId()), SIGTERM);
        b.finish(10000);
        EXPECT_EQ(testsupport::readFile(database), before);
    }
    ::kill(pid_t(a.process.processId()), SIGTERM);
    ASSERT_TRUE(a.finish(30000));
    EXPECT_EQ(a.process.exitCode(), 0) << a.text();
}

// A copy the user made by hand beside the database (before an update) is the user's: a start
// leaves it, a save leaves it, and the zip backup takes it as every other file. Only what a
// killed save of the program itself left goes.
TEST_F(DatabaseFileProgram, AUsersCopyBesideTheDatabaseStaysThroughAStartASaveAndABackup)
{
    const QString database = programfixture::databasePath();
    const QString folder = QFileInfo(database).absolutePath();
    const QString backupFolder = testsupport::home() + k("/Sicherung-Kopie");
    QDir(backupFolder).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(backupFolder));
    ASSERT_TRUE(testsupport::writeFile(programfixture::settingsPath(),
                                       userSettings(QByteArrayLiteral("<key>prefsMakeBackup</key><true/>\n<key>prefsBackupPath</key><string>") +
                                                    backupFolder.toUtf8() + QByteArrayLiteral("/</string>\n<key>backupCount</key><integer>4</integer>\n"))));
    ASSERT_TRUE(testsupport::writeDatabase(Paths(), programfixture::oneTabDatabase()));
    const QByteArray copy = archiveRecordList(k("clients"), clientNamed("Stand vor dem Update"));
    const QString userCopy = folder + k("/brevalo.kxdb4.beforeupdate");
    const QString killedSave = folder + k("/.brevalo.kxdb4.selvano-tmp-0k3x9a1b2c3d4");
    ASSERT_TRUE(testsupport::writeFile(userCopy, copy));
    ASSERT_TRUE(testsupport::writeFile(killedSave, "half a database"));

    QProcessEnvironment drive;
    drive.insert(k("SELVANO_DRIVE_ONE_CHANGE"), k("1"));
    Started program(k(SELVANO_DRIVEN_PROGRAM), {}, withRuntime(runtime("copy"), drive));
    ASSERT_TRUE(program.started);
    ASSERT_TRUE(program.waitForOutput("driver: entry saved")) << program.text();
    const QString zip = backupFolder + k("/brevalo_Backup_5.zip");
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 30000 && !QFile::exists(zip))
        program.waitForOutput("never said", 100);
    // The quit saves the entry.
    ::kill(pid_t(program.process.processId()), SIGTERM);
    ASSERT_TRUE(program.finish()) << program.text();
    EXPECT_EQ(program.process.exitCode(), 0) << program.text();

    EXPECT_EQ(testsupport::readFile(userCopy), copy);
    EXPECT_FALSE(QFile::exists(killedSave));
    auto saved = testsupport::readDatabase(Paths());
    ASSERT_TRUE(saved.ok()) << saved.error().toStdString();
    const RecordPtr tab = programfixture::firstTab(*saved);
    EXPECT_EQ(tab->records(k("items")).size(), 1) << "the entry was not saved";
    ZipReader reader;
    ASSERT_TRUE(reader.open(zip)) << program.text();
    auto inZip = reader.read(k("brevalo/brevalo.kxdb4.beforeupdate"));
    ASSERT_TRUE(inZip) << reader.entryNames().join(k(" ")).toStdString();
    EXPECT_EQ(*inZip, copy);
    EXPECT_FALSE(reader.entryNames().contains(k("brevalo/.brevalo.kxdb4.selvano-tmp-0k3x9a1b2c3d4")));
}

TEST_F(DatabaseFileProgram, AfterAFailedSaveQuitAsksAndCancelKeepsTheProgramWithItsChanges)
{
    ASSERT_TRUE(testsupport::writeFile(programfixture::settingsPath(), userSettings()));
    ASSERT_TRUE(testsupport::writeDatabase(Paths(), programfixture::oneTabDatabase()));
    QProcessEnvironment drive;
    drive.insert(k("SELVANO_DRIVE_FAILED_QUIT"), programfixture::databasePath());
    Started program(k(SELVANO_DRIVEN_PROGRAM), {}, withRuntime(runtime("failed"), drive));
    ASSERT_TRUE(program.started);
    ASSERT_TRUE(program.finish(180000)) << program.text();
    EXPECT_EQ(program.process.exitCode(), 0) << program.text();
    const QByteArray& out = program.output;
    EXPECT_TRUE(out.contains("driver: first entry saved")) << program.text();
    EXPECT_TRUE(out.contains("driver: save failure told")) << program.text();
    EXPECT_TRUE(out.contains("driver: second entry saved")) << program.text();
    EXPECT_TRUE(out.contains("driver: quit question: answered with Escape")) << program.text();
    EXPECT_TRUE(out.contains("quit cancelled: the changes could not be saved")) << program.text();
    EXPECT_TRUE(out.contains("driver: still running after the quit was cancelled")) << program.text();
    // The second Quit saved both entries.
    auto clients = testsupport::readDatabase(Paths());
    ASSERT_TRUE(clients.ok()) << clients.error().toStdString();
    const RecordPtr tab = programfixture::firstTab(*clients);
    QStringList titles;
    for (const RecordPtr& item : tab->records(k("items")))
        titles << item->text(k("title"));
    EXPECT_EQ(titles, (QStringList{k("Druckerpapier"), k("Toner")})) << program.text();
}
