#include "platform/databaselock.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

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
