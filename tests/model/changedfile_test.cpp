// What counts as a database file changed by another program: other bytes, not another stamp.
// A file touched, or the very same bytes put back (by a sync client, a backup tool, or a USB
// stick's file system giving the file a new inode number), is saved over without a question.
#include "model/appdelegate.h"
#include "model/archive.h"
#include "model/databasewriter.h"
#include "platform/fileio.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <functional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "support/modelfixture.h"
#include "support/servicesfixture.h"

using namespace selvano;

using testsupport::companiesIn;

namespace {

class NoLifecycle : public AppLifecycle {
public:
    void terminate() override {}
    bool relaunch() override { return true; }
};

RecordPtr client(const QString& company)
{
    auto c = Record::create(RecordType::Client);
    c->setValue(QStringLiteral("company"), Value::string(company));
    return c;
}


bool renameOver(const QString& from, const QString& to)
{
    return ::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

// The file's modification time set to `secondsAgo` before now (0: now, as touch does).
bool setModified(const QString& path, int secondsAgo)
{
    struct timespec times[2];
    ::clock_gettime(CLOCK_REALTIME, &times[0]);
    times[0].tv_sec -= secondsAgo;
    times[1] = times[0];
    return ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0) == 0;
}

// The bytes written into the file that is there (the same inode), as an editor or cp does.
bool writeInPlace(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::ReadWrite | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

class ChangedFile : public ::testing::Test, protected testsupport::TestServices {
protected:
    ChangedFile() { clearDataFolders(); }

    // A run on a database with the client "Alpha", saving in the background, started and loaded.
    SelvanoAppDelegate& loadAlpha()
    {
        markStartedBefore();
        EXPECT_TRUE(testsupport::writeDatabase(paths, {client(QStringLiteral("Alpha"))}));
        ctl = makeSharedControllers(&owner);
        delegate = std::make_unique<SelvanoAppDelegate>(services, ctl);
        delegate->setWindows(&windows);
        delegate->setLifecycle(&lifecycle);
        delegate->databaseFile().setSavesInBackground(true);
        EXPECT_TRUE(delegate->startUp().awakeFromNib());
        scheduler.advance(0.1);
        return *delegate;
    }

    QString dbPath() const { return testsupport::databasePath(paths); }

    testsupport::FakeAppWindows windows;
    NoLifecycle lifecycle;
    QObject owner;
    SharedControllers ctl;
    std::unique_ptr<SelvanoAppDelegate> delegate;
};

const QString kChangedTitle = QStringLiteral("The database was changed by another program.");

} // namespace

// Each outside change between two autosaves, with a change of the user's waiting to be saved or
// none, the file compared on the main thread (a small file) and on a thread of its own (a large
// one): only other bytes bring the question; otherwise the autosave saves as always.
TEST_F(ChangedFile, OnlyOtherBytesCountAsAChangeByAnotherProgram)
{
    struct Case {
        const char* what;
        std::function<bool(const QString& path, const QByteArray& bytes)> outside; // bytes: what the file holds
        bool alert;
    };
    const QByteArray older = archiveRecordList(QStringLiteral("clients"), {client(QStringLiteral("Alpha")), client(QStringLiteral("Old"))});
    const Case cases[] = {
        {"touched", [](const QString& p, const QByteArray&) { return setModified(p, 0); }, false},
        {"the same bytes copied over it in place",
         [](const QString& p, const QByteArray& b) { return writeInPlace(p, b) && setModified(p, 0); }, false},
        {"the same bytes as a new file renamed over it (a new inode)",
         [](const QString& p, const QByteArray& b) {
             return testsupport::writeFile(p + QStringLiteral(".part"), b) && renameOver(p + QStringLiteral(".part"), p);
         },
         false},
        {"one byte changed in place",
         [](const QString& p, const QByteArray& b) {
             QByteArray other = b;
             other[other.size() / 2] = char(other[other.size() / 2] ^ 0x20);
             return writeInPlace(p, other) && setModified(p, 0);
         },
         true},
        {"an older file put back",
         [&older](const QString& p, const QByteArray&) {
             return testsupport::writeFile(p + QStringLiteral(".part"), older) && renameOver(p + QStringLiteral(".part"), p) &&
                    setModified(p, 86400);
         },
         true},
        {"deleted", [](const QString& p, const QByteArray&) { return QFile::remove(p); }, false},
    };
    for (const bool onThread : {false, true}) {
        for (const bool changedHere : {true, false}) {
            for (const Case& c : cases) {
                SCOPED_TRACE(std::string(c.what) + (changedHere ? ", a change waiting" : ", nothing changed here") +
                             (onThread ? ", compared on a thread" : ", compared at once"));
                delegate.reset();
                clearDataFolders();
                alerts.clear();
                settings.remove(QStringLiteral("backupAlertInt")); // no backup reminder at the fifth save
                auto& d = loadAlpha();
                if (onThread)
                    d.databaseFile().setContentCheckAtOnceLimit(0);
                if (changedHere)
                    d.clientList().clients()->first()->setValue(QStringLiteral("company"), Value::string(QStringLiteral("Mine")));
                const QByteArray before = testsupport::readFile(dbPath());
                ASSERT_TRUE(c.outside(dbPath(), before));
                const QByteArray outside = QFileInfo::exists(dbPath()) ? testsupport::readFile(dbPath()) : QByteArray();
                alerts.queueAnswer(ScriptedAlerts::kEscape); // decide later, should it ask
                scheduler.advance(30.0); // the autosave
                d.databaseFile().waitForSave();
                if (c.alert) {
                    ASSERT_EQ(alerts.count(), 1);
                    EXPECT_EQ(alerts.last().title, kChangedTitle);
                    EXPECT_EQ(testsupport::readFile(dbPath()), outside) << "nothing written over it";
                    continue;
                }
                EXPECT_EQ(alerts.count(), 0) << (alerts.count() ? alerts.last().title.toStdString() : std::string());
                const QStringList expected{changedHere ? QStringLiteral("Mine") : QStringLiteral("Alpha")};
                EXPECT_EQ(companiesIn(dbPath()), expected);
                if (!changedHere && QByteArray(c.what) != "deleted") {
                    // Nothing to save: the file is left as it is (its new stamp taken).
                    EXPECT_EQ(testsupport::readFile(dbPath()), outside);
                }
                EXPECT_EQ(QDir(QFileInfo(dbPath()).path()).entryList({QStringLiteral("brevalo-*")}, QDir::Files), QStringList());
                // The next change is saved by the next autosave, without a question.
                const auto stamp = fileStamp(dbPath());
                d.clientList().clients()->first()->setValue(QStringLiteral("company"), Value::string(QStringLiteral("Later")));
                scheduler.advance(30.0);
                d.databaseFile().waitForSave();
                EXPECT_EQ(alerts.count(), 0);
                EXPECT_EQ(companiesIn(dbPath()), QStringList{QStringLiteral("Later")});
                EXPECT_NE(fileStamp(dbPath()), stamp);
            }
        }
    }
}

// Another program renames its own database over the file right after the save's rename (a sync
// client or a restore acting on the file-system event of that rename): the file there is that
// program's, not the save's. The next autosave, with a change of the user's waiting and with
// none, asks as for any outside change and leaves the other file as it is.
TEST_F(ChangedFile, AFileRenamedOverTheDatabaseRightAfterTheSavesRenameIsAnotherProgramsChange)
{
    const QByteArray theirs = archiveRecordList(QStringLiteral("clients"), {client(QStringLiteral("Theirs"))});
    for (const bool changedHere : {true, false}) {
        SCOPED_TRACE(changedHere ? "a change waiting" : "nothing changed here");
        delegate.reset();
        clearDataFolders();
        alerts.clear();
        settings.remove(QStringLiteral("backupAlertInt"));
        auto& d = loadAlpha();
        int renamed = 0;
        setAfterAtomicRename([&](const QString& target) {
            if (target != dbPath() || renamed++ > 0)
                return;
            const QString part = dbPath() + QStringLiteral(".sync");
            EXPECT_TRUE(testsupport::writeFile(part, theirs) && renameOver(part, dbPath()));
        });
        d.clientList().clients()->first()->setValue(QStringLiteral("company"), Value::string(QStringLiteral("Mine")));
        scheduler.advance(30.0);
        d.databaseFile().waitForSave();
        setAfterAtomicRename({});
        ASSERT_EQ(renamed, 1);
        ASSERT_EQ(alerts.count(), 0);
        ASSERT_EQ(testsupport::readFile(dbPath()), theirs);

        if (changedHere)
            d.clientList().clients()->first()->setValue(QStringLiteral("company"), Value::string(QStringLiteral("Later")));
        alerts.queueAnswer(ScriptedAlerts::kEscape); // decide later
        scheduler.advance(30.0);
        d.databaseFile().waitForSave();
        ASSERT_EQ(alerts.count(), 1);
        EXPECT_EQ(alerts.last().title, kChangedTitle);
        EXPECT_EQ(testsupport::readFile(dbPath()), theirs) << "nothing written over it";
    }
}

// The check right before the file is replaced (a large tree takes a while to write): a file of
// another stamp is replaced when it holds the bytes the save started from, and left alone otherwise.
TEST(DatabaseWriterContent, AFileOfAnotherStampIsReplacedOnlyWhenItHoldsTheSameBytes)
{
    const QString folder = testsupport::home() + QStringLiteral("/writer-content");
    QDir(folder).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString path = folder + QStringLiteral("/brevalo.kxdb4");
    struct Case {
        const char* what;
        std::function<bool(const QByteArray& bytes)> meanwhile; // bytes: what the save started from
        bool written;
    };
    const Case cases[] = {
        {"touched", [&](const QByteArray&) { return setModified(path, 0); }, true},
        {"the same bytes as a new file (a new inode)",
         [&](const QByteArray& b) {
             return testsupport::writeFile(path + QStringLiteral(".part"), b) && renameOver(path + QStringLiteral(".part"), path);
         },
         true},
        {"one byte changed in place",
         [&](const QByteArray& b) {
             QByteArray other = b;
             other[other.size() / 2] = char(other[other.size() / 2] ^ 0x20);
             return writeInPlace(path, other);
         },
         false},
    };
    const auto write = [&](const QString& company, const std::optional<DatabaseWriter::Outcome>& startedFrom) {
        DatabaseWriter writer(false);
        DatabaseWriter::Job job;
        job.path = path;
        job.rootKey = QStringLiteral("clients");
        job.records = {client(company)};
        if (startedFrom) {
            job.guarded = true;
            job.expected = startedFrom->stamp;
            job.expectedDigest = startedFrom->digest;
        }
        DatabaseWriter::Outcome outcome;
        writer.start(std::move(job), [&](const DatabaseWriter::Outcome& o) { outcome = o; });
        return outcome;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(path);
        // The file as this run last wrote it: its stamp and the digest of the bytes written.
        const DatabaseWriter::Outcome last = write(QStringLiteral("Found"), std::nullopt);
        ASSERT_TRUE(last.status.ok);
        ASSERT_TRUE(last.digest);
        ASSERT_TRUE(c.meanwhile(testsupport::readFile(path)));
        const QByteArray before = testsupport::readFile(path);
        const DatabaseWriter::Outcome outcome = write(QStringLiteral("Mine"), last);
        EXPECT_EQ(outcome.status.ok, c.written);
        EXPECT_EQ(outcome.changedOnDisk, !c.written);
        if (c.written)
            EXPECT_EQ(companiesIn(path), QStringList{QStringLiteral("Mine")});
        else
            EXPECT_EQ(testsupport::readFile(path), before);
    }
}
