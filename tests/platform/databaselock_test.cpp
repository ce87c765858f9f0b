#include "platform/databaselock.h"
#include "platform/fileio.h"
#include "platform/localization.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <QElapsedTimer>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/testsupport.h"

using namespace selvano;

namespace {

QString lockFileIn(const QString& folder) { return QDir(folder).filePath(DatabaseLock::fileName()); }

} // namespace

TEST(DatabaseLock, OneHolderPerFolderAndTheLockMovesWithTheFolder)
{
    QTemporaryDir root;
    const QString a = root.filePath(QStringLiteral("Daten A"));
    const QString b = root.filePath(QStringLiteral("Daten B"));
    ASSERT_TRUE(QDir().mkpath(a) && QDir().mkpath(b));

    DatabaseLock first, second;
    ASSERT_EQ(first.lockFolder(a, QStringLiteral("/run/one/selvano.socket")), DatabaseLock::Outcome::Taken);
    EXPECT_TRUE(first.holds(a));
    EXPECT_TRUE(first.holds(a + QStringLiteral("/"))); // the same folder, however written
    EXPECT_EQ(first.lockFolder(a), DatabaseLock::Outcome::Taken); // held already
    EXPECT_EQ(DatabaseLock::holderNote(a), QStringLiteral("/run/one/selvano.socket"));

    // A second program (its own open file) finds it held and keeps nothing.
    EXPECT_EQ(second.lockFolder(a, QStringLiteral("/run/two/selvano.socket")), DatabaseLock::Outcome::Held);
    EXPECT_FALSE(second.holds(a));
    EXPECT_EQ(DatabaseLock::holderNote(a), QStringLiteral("/run/one/selvano.socket")); // the holder's note stays

    // The data folder changes: the new folder's lock first, then the old one is free.
    ASSERT_EQ(second.lockFolder(b), DatabaseLock::Outcome::Taken);
    EXPECT_EQ(first.lockFolder(b), DatabaseLock::Outcome::Held);
    EXPECT_TRUE(first.holds(a)) << "a refused move must keep the lock held before";
    EXPECT_EQ(first.lockFolder(root.path()), DatabaseLock::Outcome::Taken);
    EXPECT_FALSE(first.holds(a));
    EXPECT_EQ(second.lockFolder(a), DatabaseLock::Outcome::Taken);

    // No lock where there is no folder.
    DatabaseLock third;
    EXPECT_EQ(third.lockFolder(root.filePath(QStringLiteral("fehlt"))), DatabaseLock::Outcome::Unavailable);
    EXPECT_EQ(third.lockFolder(QString()), DatabaseLock::Outcome::Unavailable);
    EXPECT_TRUE(third.folder().isEmpty());
}

TEST(DatabaseLock, ALockOfAProgramThatWasKilledNeverBlocks)
{
    QTemporaryDir root;
    const QString folder = root.path();
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The other program: takes the lock as the program does, then waits to be killed.
        DatabaseLock held;
        const char answer = held.lockFolder(folder, QStringLiteral("/gone/selvano.socket")) == DatabaseLock::Outcome::Taken ? 'y' : 'n';
        [[maybe_unused]] const auto n = ::write(ready[1], &answer, 1);
        for (;;)
            ::pause();
    }
    char answer = 0;
    ASSERT_EQ(::read(ready[0], &answer, 1), 1);
    ASSERT_EQ(answer, 'y');
    DatabaseLock mine;
    EXPECT_EQ(mine.lockFolder(folder), DatabaseLock::Outcome::Held);
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ::close(ready[0]);
    ::close(ready[1]);
    // The file stays behind with the dead program's note; the lock is free.
    EXPECT_TRUE(QFile::exists(lockFileIn(folder)));
    EXPECT_EQ(mine.lockFolder(folder, QStringLiteral("/run/me/selvano.socket")), DatabaseLock::Outcome::Taken);
    EXPECT_EQ(DatabaseLock::holderNote(folder), QStringLiteral("/run/me/selvano.socket"));
}

TEST(DatabaseLock, AStartWhoseDatabaseIsHeldAndUnreachableIsToldSo)
{
    QTemporaryDir root;
    DatabaseLock running, later;
    // Nobody listens at the holder's note (a program whose runtime folder could not be used).
    ASSERT_EQ(claimDatabase(running, root.path(), QString(), {}, nullptr), DatabaseClaim::Taken);
    EXPECT_EQ(claimDatabase(later, root.path(), QStringLiteral("/run/later/selvano.socket"), {}, nullptr, 0.2),
              DatabaseClaim::InUse);
    EXPECT_TRUE(later.folder().isEmpty());
    // The holder ends: the same start now gets the database.
    running.release();
    EXPECT_EQ(claimDatabase(later, root.path(), QString(), {}, nullptr, 0.2), DatabaseClaim::Taken);
    // A folder without locks (here: none at all) lets the program run, as before.
    DatabaseLock nowhere;
    EXPECT_EQ(claimDatabase(nowhere, root.filePath(QStringLiteral("fehlt")), QString(), {}, nullptr, 0.2),
              DatabaseClaim::Taken);

    const Alert alert = databaseInUseAlert(nullptr);
    EXPECT_EQ(alert.buttons, QStringList{QStringLiteral("OK")});
    EXPECT_TRUE(alert.title.contains(QStringLiteral("another Selvano")));
}

// A lock file that cannot be opened is refused at once, without waiting for a holder, and the
// user is told which file it is, why, and what to do: a folder in its place has to go (no
// permission helps there); a file of another user's (made under a umask of 077) is theirs to
// open up. Both alerts end the start, in sentences a German reader reads as German.
TEST(DatabaseLock, ALockFileThatCannotBeOpenedIsToldAsSuchAndNotAsAnotherProgram)
{
    QTemporaryDir root;
    const QString folder = root.filePath(QStringLiteral("Daten"));
    const QString before = root.filePath(QStringLiteral("Vorher"));
    const QString lockFile = lockFileIn(folder);
    ASSERT_TRUE(QDir().mkpath(lockFile) && QDir().mkpath(before));
    DatabaseLock lock, held;
    ASSERT_EQ(held.lockFolder(before), DatabaseLock::Outcome::Taken);
    EXPECT_EQ(held.lockFolder(folder), DatabaseLock::Outcome::Unopenable);
    EXPECT_FALSE(held.holds(folder));
    EXPECT_TRUE(held.holds(before)) << "the lock held before stays";
    const QString reason = QString::fromLocal8Bit(std::strerror(EISDIR));
    EXPECT_EQ(held.error(), reason);
    EXPECT_TRUE(held.lockFileIsFolder());
    EXPECT_EQ(DatabaseLock::lockFilePath(folder + QStringLiteral("/")), lockFile);

    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(claimDatabase(lock, folder, QString(), {}, nullptr, 5.0), DatabaseClaim::Unopenable);
    EXPECT_LT(clock.elapsed(), 4000) << "nothing to wait for";
    EXPECT_TRUE(lock.folder().isEmpty());
    EXPECT_EQ(lock.error(), reason);
    EXPECT_TRUE(lock.lockFileIsFolder());
    // The folder gone, the lock is had, and the last answer forgotten.
    ASSERT_TRUE(QDir(lockFile).removeRecursively());
    DatabaseLock after;
    ASSERT_EQ(claimDatabase(after, folder, QString(), {}, nullptr, 0.2), DatabaseClaim::Taken);
    EXPECT_FALSE(after.lockFileIsFolder());

    const QString permission = QString::fromLocal8Bit(std::strerror(EACCES));
    const struct {
        bool german;
        bool isFolder;
        const char* reasonSentence; // the alert's first paragraph, after the file's name
        const char* advice;         // the alert's last paragraph
    } cases[] = {
        {false, true, "”: %1.", "A folder stands where the lock file belongs. Please rename that folder or move it out "
                                "of the data folder, then start Selvano again."},
        {true, true, "“ nicht öffnen: %1.", "An der Stelle der Sperrdatei liegt ein Ordner. Bitte benenne diesen Ordner "
                                           "um oder verschiebe ihn aus dem Datenordner und starte Selvano dann erneut."},
        {false, false, "”: %1.", "If the data folder is shared with another user, its owner can make the lock file "
                                 "readable, and the database readable and writable, for you."},
        {true, false, "“ nicht öffnen: %1.", "Teilst du den Datenordner mit einem anderen Benutzer, kann der Eigentümer "
                                            "des Ordners die Sperrdatei für dich lesbar und die Datenbank für dich les- "
                                            "und schreibbar machen."},
    };
    for (const auto& c : cases) {
        const Localizer localizer(c.german ? Localizer::Language::German : Localizer::Language::English);
        const QString why = c.isFolder ? reason : permission;
        const Alert alert = lockFileUnopenableAlert(&localizer, lockFile, why, c.isFolder);
        SCOPED_TRACE(alert.message.toStdString());
        EXPECT_EQ(alert.buttons, QStringList{QStringLiteral("OK")});
        EXPECT_FALSE(alert.title.contains(QStringLiteral("Selvano"))) << alert.title.toStdString();
        const QStringList paragraphs = alert.message.split(QStringLiteral("\n\n"));
        ASSERT_EQ(paragraphs.size(), 3);
        EXPECT_EQ(paragraphs[0], (c.german ? QStringLiteral("Selvano kann die Sperrdatei „") : QStringLiteral("Selvano cannot open the lock file “")) +
                                     lockFile + QString::fromUtf8(c.reasonSentence).arg(why));
        // The start ends with this alert, so its advice ends with what the user or the folder's
        // owner can do: no folder of one's own, which only the preferences of a running program
        // could choose.
        EXPECT_EQ(paragraphs[2], QString::fromUtf8(c.advice));
        EXPECT_FALSE(alert.message.contains(c.german ? QStringLiteral("anderen Selvano") : QStringLiteral("another Selvano")));
    }
}

// The alerts that end a start, in German: Selvano is one program that runs twice, and the
// program that ends says so in a whole sentence.
TEST(DatabaseLock, TheAlertsThatEndAStartSpeakOfSelvanoRunningTwice)
{
    const Localizer german(Localizer::Language::German);
    const QString lockFile = QStringLiteral("/srv/Daten/") + DatabaseLock::fileName();
    for (const Alert& alert : {databaseInUseAlert(&german),
                               lockFileUnopenableAlert(&german, lockFile, QStringLiteral("Keine Berechtigung"), false),
                               lockFileUnopenableAlert(&german, lockFile, QStringLiteral("Ist ein Verzeichnis"), true)}) {
        SCOPED_TRACE(alert.message.toStdString());
        EXPECT_FALSE(alert.message.contains(QStringLiteral("Selvanos")));
        EXPECT_FALSE(alert.message.contains(QStringLiteral("Dieses endet")));
        EXPECT_TRUE(alert.message.contains(QStringLiteral("wird jetzt beendet, ohne etwas zu ändern.")));
        for (const QString& paragraph : alert.message.split(QStringLiteral("\n\n")))
            EXPECT_TRUE(paragraph.endsWith(QLatin1Char('.'))) << paragraph.toStdString();
    }
}

// A second user on a shared data folder: the lock file is made for everyone the umask lets
// in, and whoever cannot open it for writing locks it read-only; a lock file that cannot be
// opened at all is refused as a held one is, for its own reason. The other user is a child
// process that gives up root.
TEST(DatabaseLock, AnotherUserOfASharedFolderNeverRunsBesideTheHolder)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to act as a second user";
    QTemporaryDir root;
    const QString folder = root.filePath(QStringLiteral("Gemeinsam"));
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0777), 0);
    ::chmod(QFile::encodeName(root.path()).constData(), 0755);
    const mode_t umaskBefore = ::umask(022);

    // What another user's program gets for the folder: 'T' taken, 'H' held, 'C' its lock file
    // cannot be opened (for want of permission), 'U' unavailable.
    const auto otherUser = [&folder]() -> char {
        int pipeFds[2];
        if (::pipe(pipeFds) != 0)
            return '?';
        const pid_t child = ::fork();
        if (child == 0) {
            char answer = '?';
            if (::setresgid(65534, 65534, 65534) == 0 && ::setresuid(65534, 65534, 65534) == 0) {
                DatabaseLock lock;
                switch (lock.lockFolder(folder, QStringLiteral("/run/b/selvano.socket"))) {
                case DatabaseLock::Outcome::Taken: answer = 'T'; break;
                case DatabaseLock::Outcome::Held: answer = 'H'; break;
                case DatabaseLock::Outcome::Unavailable: answer = 'U'; break;
                case DatabaseLock::Outcome::Unopenable:
                    answer = lock.error() == QString::fromLocal8Bit(std::strerror(EACCES)) && !lock.lockFileIsFolder()
                                 ? 'C'
                                 : '?';
                    break;
                }
            }
            [[maybe_unused]] const auto n = ::write(pipeFds[1], &answer, 1);
            ::_exit(0);
        }
        char answer = '?';
        [[maybe_unused]] const auto n = ::read(pipeFds[0], &answer, 1);
        ::waitpid(child, nullptr, 0);
        ::close(pipeFds[0]);
        ::close(pipeFds[1]);
        return answer;
    };

    struct Case {
        const char* what;
        int modeAfter; // the lock file's mode set after the holder made it; -1: as made
        bool holderRuns;
        char expected;
    };
    const Case cases[] = {
        {"the file as made, while the holder runs", -1, true, 'H'},
        {"the file as made, once the holder ended", -1, false, 'T'},
        {"a file only its owner may read and write (an older version's)", 0600, true, 'C'},
        {"the same with nobody holding it: it cannot be told apart", 0600, false, 'C'},
        {"a file the other user may only read, held", 0644, true, 'H'},
        {"a file the other user may only read, free: locked read-only", 0644, false, 'T'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(lockFileIn(folder));
        DatabaseLock holder;
        ASSERT_EQ(holder.lockFolder(folder, QStringLiteral("/run/a/selvano.socket")), DatabaseLock::Outcome::Taken);
        struct stat st;
        ASSERT_EQ(::stat(QFile::encodeName(lockFileIn(folder)).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0644u) << "made as a new database file is (0666 less the umask)";
        if (c.modeAfter >= 0) {
            ASSERT_EQ(::chmod(QFile::encodeName(lockFileIn(folder)).constData(), mode_t(c.modeAfter)), 0);
        }
        if (!c.holderRuns)
            holder.release();
        EXPECT_EQ(otherUser(), c.expected);
    }
    ::umask(umaskBefore);
}

TEST(AtomicWrite, ItsLeftOversAreKnownByTheirExactName)
{
    const QString target = QStringLiteral("brevalo.kxdb4");
    struct Case {
        const char* name;
        bool leftOver;
    };
    const Case cases[] = {
        {".brevalo.kxdb4.selvano-tmp-0k3x9a1b2c3d4", true}, // the writer's own form
        {".brevalo.kxdb4.selvano-tmp-00000000000000", false}, // 14 random characters
        {".brevalo.kxdb4.selvano-tmp-0k3x9a1b2c3d", false},   // 12
        {".brevalo.kxdb4.selvano-tmp-0K3X9A1B2C3D4", false},  // capitals
        {".brevalo.kxdb4.selvano-tmp-0k3x9a1b2c3d-", false},
        {"brevalo.kxdb4.selvano-tmp-0k3x9a1b2c3d4", false},   // no leading dot
        {".brevalo.kxdb4.selvano-tmp-", false},
        {".other.kxdb4.selvano-tmp-0k3x9a1b2c3d4", false},    // another file's
        // What users name their copies, and what earlier builds of the writer left: never the program's.
        {"brevalo.kxdb4.beforeupdate", false},
        {"brevalo.kxdb4.copy20261201", false},
        {"brevalo.kxdb4.sicherung0001", false},
        {"brevalo.kxdb4.0k3x9a1b2c3d4", false},
        {"brevalo.kxdb4.k3x9a1b2c3d4", false},
        {".brevalo.kxdb4.beforeupdate", false},
        {"brevalo.kxdb4", false},
        {"brevalo.kxdb4.bak", false},
        {"brevalo-selvano-2026-12-13-1.kxdb4", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isAtomicWriteLeftOver(QString::fromLatin1(c.name), target), c.leftOver) << c.name;

    // Every temporary name the writer makes has that shape: seen through a folder that has
    // no unnamed files (where it has, the name is made only right before the rename).
    QTemporaryDir dir;
    const QString path = dir.filePath(target);
    QStringList seen;
    for (int i = 0; i < 20; ++i) {
        ASSERT_TRUE(writeFileAtomically(path, [](int fd) { return writeAllAt(fd, "x", 1, 0); }, [&] {
            for (const QString& name : testsupport::filesIn(dir.path()))
                if (name != target)
                    seen << name;
            return Status::success();
        }).ok);
    }
    ASSERT_EQ(seen.size(), 20);
    for (const QString& name : seen)
        EXPECT_TRUE(isAtomicWriteLeftOver(name, target)) << name.toStdString();
}

// A file whose name is as long as names may be is written as any other: its temporary name
// takes only the beginning of the target's (whole characters) and is still known as the writer's.
TEST(AtomicWrite, ANameAsLongAsTheSystemAllowsIsWrittenToo)
{
    const QString emoji = QString::fromUcs4(U"\U0001F4B6");
    const QString names[] = {
        QString(251, QLatin1Char('x')) + QStringLiteral(".csv"),                    // 255 bytes
        QString(125, QChar(0xE4)) + QStringLiteral(".csv"),                          // 254 bytes, two each
        QString(226, QLatin1Char('b')) + emoji + QString(20, QLatin1Char('c')) + QStringLiteral(".csv"), // four bytes across the cut
        QString(229, QLatin1Char('d')),                                              // one byte over the room
    };
    for (const QString& name : names) {
        SCOPED_TRACE(QFile::encodeName(name).size());
        QTemporaryDir dir;
        const QString path = dir.filePath(name);
        QStringList temporary;
        const Status written = writeFileAtomically(path, [](int fd) { return writeAllAt(fd, "Betrag;19,00\n", 13, 0); }, [&] {
            for (const QString& found : testsupport::filesIn(dir.path()))
                if (found != name)
                    temporary << found;
            return Status::success();
        });
        ASSERT_TRUE(written.ok) << written.error.toStdString();
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), QByteArrayLiteral("Betrag;19,00\n"));
        ASSERT_EQ(temporary.size(), 1);
        EXPECT_LE(QFile::encodeName(temporary.first()).size(), 255);
        EXPECT_TRUE(isAtomicWriteLeftOver(temporary.first(), name)) << temporary.first().toStdString();
        EXPECT_FALSE(temporary.first().contains(QChar(0xFFFD)));
        EXPECT_EQ(testsupport::filesIn(dir.path()), QStringList{name});
    }
}

TEST(AtomicWrite, AWriteRefusedRightBeforeTheRenameLeavesTheFileAndNoTrace)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("brevalo.kxdb4"));
    ASSERT_TRUE(writeFileAtomically(path, QByteArrayLiteral("theirs")).ok);
    const Status refused = writeFileAtomically(
        path, [](int fd) { return writeAllAt(fd, "mine", 4, 0); },
        [] { return Status::failure(QStringLiteral("changed meanwhile")); });
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(refused.error, QStringLiteral("changed meanwhile"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArrayLiteral("theirs"));
    EXPECT_EQ(testsupport::filesIn(dir.path()), QStringList{QStringLiteral("brevalo.kxdb4")});
}
