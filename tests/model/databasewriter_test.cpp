#include "model/archive.h"
#include "model/databasewriter.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <optional>

#include "support/testsupport.h"

using namespace selvano;

namespace {

QString k(const char* s)
{
    return QString::fromLatin1(s);
}

// A writer in the background whose frozen copy is made a few hundred records at a time, over a
// client with 1,200 entries.
class BackgroundWriter : public ::testing::Test {
protected:
    BackgroundWriter()
    {
        writer.setFreezeSlice(0);
        client = Record::create(RecordType::Client);
        RecordPtr year = Record::create(RecordType::Year);
        client->mutableRecords(k("theYears")).append(year);
        for (int t = 0; t < 4; ++t) {
            RecordPtr tab = Record::create(RecordType::Thelist);
            for (int e = 0; e < 300; ++e) {
                RecordPtr entry = Record::create(RecordType::Item);
                entry->setValue(k("title"), Value::string(QStringLiteral("Entry %1").arg(e)));
                tab->mutableRecords(k("items")).append(entry);
            }
            year->mutableRecords(k("thelists")).append(tab);
        }
        clients = {client};
    }

    RecordPtr firstEntry() const
    {
        return client->records(k("theYears")).first()->records(k("thelists")).first()->records(k("items")).first();
    }
    QString path() const { return dir.filePath(k("db.kxdb4")); }
    // The client list as it is when the copying (again) begins.
    RecordFreezing::Roots roots()
    {
        return [this] { return clients; };
    }
    void start()
    {
        DatabaseWriter::Job job;
        job.path = path();
        job.rootKey = k("clients");
        ASSERT_TRUE(writer.freezeAndStart(std::move(job), roots(), [this](const DatabaseWriter::Outcome& o) { outcome = o; }));
    }
    // The event loop turns until the write has ended (a minute at most).
    void turnUntilWritten()
    {
        QElapsedTimer t;
        t.start();
        while (!outcome && t.elapsed() < 60000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    QString firstTitleOnDisk() const
    {
        const auto read = readRecordListFile(path(), k("clients"));
        if (!read.ok() || read->isEmpty())
            return {};
        return read->first()
            ->records(k("theYears"))
            .first()
            ->records(k("thelists"))
            .first()
            ->records(k("items"))
            .first()
            ->text(k("title"));
    }

    QTemporaryDir dir;
    DatabaseWriter writer{true};
    RecordPtr client;
    RecordList clients; // {client}
    std::optional<DatabaseWriter::Outcome> outcome;
};

TEST_F(BackgroundWriter, TheCopyIsMadeBetweenTheEventLoopsTurnsAndTakesAChangeMadeMeanwhile)
{
    start();
    // The first part is made at once; the rest waits for the event loop.
    EXPECT_TRUE(writer.busy());
    ASSERT_TRUE(writer.isFreezing());
    QCoreApplication::processEvents();
    ASSERT_TRUE(writer.isFreezing());
    firstEntry()->setValue(k("title"), Value::string(k("Miete")));
    const quint64 changedAt = recordChangeCount();
    while (writer.isFreezing())
        QCoreApplication::processEvents();
    // Copied: a change now is for the next write.
    firstEntry()->setValue(k("title"), Value::string(k("Strom")));
    turnUntilWritten();
    ASSERT_TRUE(outcome);
    EXPECT_TRUE(outcome->status) << qPrintable(outcome->status.error);
    EXPECT_EQ(outcome->generation, changedAt);
    EXPECT_FALSE(writer.busy());
    EXPECT_EQ(firstTitleOnDisk(), k("Miete"));
}

TEST_F(BackgroundWriter, WaitingOrEndingWhileTheCopyIsMadeStillWrites)
{
    for (const bool wait : {true, false}) {
        SCOPED_TRACE(wait ? "wait" : "end");
        QFile::remove(path());
        outcome.reset();
        std::optional<DatabaseWriter> second;
        DatabaseWriter& w = wait ? writer : second.emplace(true);
        w.setFreezeSlice(0);
        DatabaseWriter::Job job;
        job.path = path();
        job.rootKey = k("clients");
        ASSERT_TRUE(w.freezeAndStart(std::move(job), roots(), [this](const DatabaseWriter::Outcome& o) { outcome = o; }));
        ASSERT_TRUE(w.isFreezing());
        // Refused while one runs.
        EXPECT_FALSE(w.freezeAndStart({}, roots(), {}));
        if (wait) {
            w.wait();
            ASSERT_TRUE(outcome);
            EXPECT_TRUE(outcome->status);
        } else {
            second.reset(); // its completion is not run, but the file is written
            EXPECT_FALSE(outcome);
        }
        EXPECT_EQ(firstTitleOnDisk(), k("Entry 0"));
    }
}

} // namespace

TEST_F(BackgroundWriter, AWriteOfTheRecordsAsTheyAreEndsAtOnceWithTheBytesOfACopysWrite)
{
    // The frozen copy's write first, for its bytes.
    start();
    writer.wait();
    ASSERT_TRUE(outcome && outcome->status);
    const QByteArray copied = testsupport::readFile(path());
    QFile::remove(path());
    outcome.reset();
    // The records themselves, on this thread: ended (completion run) when the call returns.
    DatabaseWriter::Job job;
    job.path = path();
    job.rootKey = k("clients");
    job.records = clients;
    job.generation = recordChangeCount();
    ASSERT_TRUE(writer.writeNow(std::move(job), [this](const DatabaseWriter::Outcome& o) { outcome = o; }));
    ASSERT_TRUE(outcome);
    EXPECT_TRUE(outcome->status) << qPrintable(outcome->status.error);
    EXPECT_EQ(outcome->generation, recordChangeCount());
    EXPECT_FALSE(writer.busy());
    EXPECT_TRUE(testsupport::readFile(path()) == copied);
    // The tree is as it was: a change after the write is for the next one.
    firstEntry()->setValue(k("title"), Value::string(k("Miete")));
    EXPECT_EQ(firstTitleOnDisk(), k("Entry 0"));
    // Refused while another write runs.
    start();
    EXPECT_FALSE(writer.writeNow({}, {}));
    writer.wait();
    EXPECT_EQ(firstTitleOnDisk(), k("Miete"));
}
