// Files handed to the program: the command line, the message a later start
// sends, and one program per user on a local socket.
#include "platform/handover.h"
#include "platform/log.h"
#include "platform/singleprogram.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <QThread>
#include <QtEndian>

#include <atomic>

using namespace selvano;

namespace {

QString q(const char* s) { return QString::fromUtf8(s); }

QByteArray header(quint32 length)
{
    QByteArray h("SLVO");
    char n[4];
    qToBigEndian<quint32>(length, n);
    return h + QByteArray(n, 4);
}

QByteArray message(const QByteArray& payload) { return header(quint32(payload.size())) + payload; }

// Runs `work` on a thread of its own (a later start blocks while it waits for
// the answer) while this thread's event loop serves the running program.
template <typename Work>
void whileServing(Work work)
{
    std::atomic<bool> done{false};
    std::unique_ptr<QThread> t(QThread::create([&] {
        work();
        done = true;
    }));
    t->start();
    QElapsedTimer clock;
    clock.start();
    while (!done && clock.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    t->wait();
    QCoreApplication::processEvents(); // the delivery comes from the event loop
}

bool spinUntil(const std::function<bool()>& condition, int ms = 5000)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition() && clock.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return condition();
}

} // namespace

TEST(HandOverMessage, PathsGoThroughUnchanged)
{
    const QList<QStringList> cases = {
        {},
        {q("/home/u/x.brevo")},
        {q("/home/ü ß/2026 März €.brevobill"), q("/a\nb/c.brevo"), q("/")},
    };
    for (const QStringList& paths : cases) {
        SCOPED_TRACE(paths.join(q("|")).toStdString());
        const QByteArray bytes = encodeHandOver(paths);
        // Every part of it is a message still arriving, never a refused one.
        for (qsizetype n = 0; n < bytes.size(); ++n)
            ASSERT_EQ(decodeHandOver(bytes.left(n)).state, DecodedHandOver::State::Incomplete) << n;
        const DecodedHandOver d = decodeHandOver(bytes + QByteArray("trailing"));
        ASSERT_EQ(d.state, DecodedHandOver::State::Complete) << d.error.toStdString();
        EXPECT_EQ(d.paths, paths);
        EXPECT_EQ(d.size, bytes.size());
    }
}

TEST(HandOverMessage, AnythingElseIsRefused)
{
    const QByteArray tooLong = "/" + QByteArray(handover::kMaxPathBytes, 'a') + '\0';
    QByteArray tooMany;
    for (int i = 0; i <= handover::kMaxPaths; ++i)
        tooMany += "/x.brevo" + QByteArray(1, '\0');
    const struct { const char* what; QByteArray bytes; } cases[] = {
        {"another protocol", "GET / HTTP/1.1\r\n"},
        {"a wrong magic, early", "SX"},
        {"a length beyond the limit", header(quint32(handover::kMaxPayload + 1))},
        {"a length near 4 GB", header(0xFFFFFFF0u)},
        {"a last path not ended", message("/x.brevo")},
        {"an empty path", message(QByteArray("\0", 1))},
        {"an empty path between two", message(QByteArray("/a\0\0/b\0", 7))},
        {"a relative path", message(QByteArray("x.brevo\0", 8))},
        {"a path that is not UTF-8", message(QByteArray("/\xff\xfe.brevo\0", 10))},
        {"a path longer than a path can be", message(tooLong)},
        {"too many paths", message(tooMany)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const DecodedHandOver d = decodeHandOver(c.bytes);
        EXPECT_EQ(d.state, DecodedHandOver::State::Refused);
        EXPECT_FALSE(d.error.isEmpty());
        EXPECT_TRUE(d.paths.isEmpty());
    }
}

TEST(HandOverCommandLine, FilesAreMadeAbsolute)
{
    const struct { QStringList arguments; QStringList paths; } cases[] = {
        {{q("selvano")}, {}},
        {{q("selvano"), q("x.brevo")}, {q("/home/u/x.brevo")}},
        {{q("selvano"), q("../v/./y.brevobill"), q("/tmp/z.brevo")}, {q("/home/v/y.brevobill"), q("/tmp/z.brevo")}},
        {{q("selvano"), q("--"), q("-a.brevo")}, {q("/home/u/-a.brevo")}},
        {{q("selvano"), q("a"), q("--"), q("")}, {q("/home/u/a"), q("/home/u/--")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(q(" ")).toStdString());
        EXPECT_EQ(commandLinePaths(c.arguments, q("/home/u")), c.paths);
    }
}

TEST(FileHandOverQueue, RequestsWaitForTheStartUpAndKeepTheirOrder)
{
    FileHandOver handOver;
    QStringList seen;
    handOver.setReceiver(
        [&](const QString& path) {
            seen << path;
            // A request that comes while one is delivered goes behind the held ones.
            if (path == q("/a.brevo"))
                handOver.handOver({q("/late.brevo")});
        },
        [&] { seen << q("reopen"); });
    handOver.handOver({q("/a.brevo"), q("/b.brevobill")});
    handOver.handOver({});
    handOver.handOver({q("/c.brevo")});
    EXPECT_TRUE(seen.isEmpty());
    EXPECT_EQ(handOver.heldCount(), 3);

    handOver.setReady();
    EXPECT_EQ(seen, (QStringList{q("/a.brevo"), q("/b.brevobill"), q("reopen"), q("/c.brevo"), q("/late.brevo")}));
    EXPECT_EQ(handOver.heldCount(), 0);
    handOver.handOver({q("/d.brevo")});
    EXPECT_EQ(seen.last(), q("/d.brevo"));

    // Once running too: a file handed over while another is opened (its alert
    // runs the event loop) waits for the rest of the first request.
    seen.clear();
    handOver.handOver({q("/a.brevo"), q("/e.brevo")});
    EXPECT_EQ(seen, (QStringList{q("/a.brevo"), q("/e.brevo"), q("/late.brevo")}));
}

namespace {

// A runtime folder of its own, and the program that runs in it.
class OneProgram : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        folder = dir.path() + q("/run");
        QDir().mkpath(folder);
        received.setReceiver([this](const QString& path) { paths << path; }, [this] { ++reopened; });
        received.setReady();
    }

    std::unique_ptr<SingleProgram> running()
    {
        auto program = std::make_unique<SingleProgram>(&received, &log);
        program->setFolder(folder);
        return program;
    }

    // A later start on a thread of its own; its outcome.
    SingleProgram::Outcome laterStart(const QStringList& paths, double retrySeconds = 1.0)
    {
        SingleProgram::Outcome outcome = SingleProgram::Outcome::Running;
        whileServing([&] {
            Log itsLog;
            SingleProgram later(nullptr, &itsLog);
            later.setFolder(folder);
            outcome = later.claim(paths, retrySeconds);
        });
        return outcome;
    }

    bool logged(const QString& start) const
    {
        for (const QString& line : log.lines())
            if (line.startsWith(start))
                return true;
        return false;
    }

    QTemporaryDir dir;
    QString folder;
    Log log;
    FileHandOver received;
    QStringList paths;
    int reopened = 0;
};

} // namespace

TEST_F(OneProgram, ALaterStartHandsItsFilesToTheRunningProgramAndEnds)
{
    auto first = running();
    ASSERT_EQ(first->claim({}), SingleProgram::Outcome::Running);
    ASSERT_TRUE(first->isListening());
    // Only this user may connect.
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther |
                                            QFileDevice::WriteOther;
    EXPECT_EQ(QFile::permissions(first->socketPath()) & others, QFileDevice::Permissions());

    EXPECT_EQ(laterStart({q("/home/u/x.brevobill"), q("/home/u/ü.brevo")}), SingleProgram::Outcome::HandedOver);
    EXPECT_EQ(paths, (QStringList{q("/home/u/x.brevobill"), q("/home/u/ü.brevo")}));
    EXPECT_EQ(reopened, 0);

    // Without files: the running program shows its window.
    EXPECT_EQ(laterStart({}), SingleProgram::Outcome::HandedOver);
    EXPECT_EQ(reopened, 1);
    EXPECT_EQ(paths.size(), 2);
}

TEST_F(OneProgram, TheLockTakenBeforeTheToolkitMakesTheClaimListenAtOnce)
{
    auto first = running();
    ASSERT_TRUE(first->takeLockIfFree());
    EXPECT_TRUE(first->takeLockIfFree());
    EXPECT_FALSE(first->isListening());

    // A later start finds the lock taken before anyone listens: it takes nothing, and its claim
    // hands over once the first listens.
    bool laterTookLock = true;
    SingleProgram::Outcome outcome = SingleProgram::Outcome::Running;
    std::unique_ptr<QThread> later(QThread::create([&] {
        Log itsLog;
        SingleProgram start(nullptr, &itsLog);
        start.setFolder(folder);
        laterTookLock = start.takeLockIfFree();
        outcome = start.claim({q("/x.brevo")}, 5.0);
    }));
    later->start();
    QThread::msleep(150);
    ASSERT_EQ(first->claim({}), SingleProgram::Outcome::Running);
    EXPECT_TRUE(first->isListening());
    ASSERT_TRUE(spinUntil([&] { return later->isFinished(); }));
    EXPECT_FALSE(laterTookLock);
    EXPECT_EQ(outcome, SingleProgram::Outcome::HandedOver);
    EXPECT_EQ(paths, QStringList{q("/x.brevo")});
}

TEST_F(OneProgram, AMessageThatIsNoHandOverIsDroppedWithALogLine)
{
    auto first = running();
    ASSERT_EQ(first->claim({}), SingleProgram::Outcome::Running);
    for (const QByteArray& junk : {QByteArray("GET / HTTP/1.1\r\n\r\n"), header(0x7FFFFFFF), message("relative.brevo\0")}) {
        log.clear();
        QLocalSocket socket;
        socket.connectToServer(first->socketPath());
        ASSERT_TRUE(socket.waitForConnected(2000));
        socket.write(junk);
        socket.flush();
        ASSERT_TRUE(spinUntil([&] { return socket.state() == QLocalSocket::UnconnectedState; }))
            << "the connection was kept: " << junk.toStdString();
        EXPECT_TRUE(logged(q("hand-over dropped: "))) << log.lines().join(q("\n")).toStdString();
    }
    EXPECT_TRUE(paths.isEmpty());
    EXPECT_EQ(reopened, 0);
    // The program still takes a proper hand-over.
    EXPECT_EQ(laterStart({q("/x.brevo")}), SingleProgram::Outcome::HandedOver);
    EXPECT_EQ(paths, QStringList{q("/x.brevo")});
}

TEST_F(OneProgram, WhatACrashedProgramLeftIsReplacedNotObeyed)
{
    // The crashed program's lock file (no process holds it) and something
    // still listening at the socket's place.
    ASSERT_TRUE(QFile(folder + q("/selvano.lock")).open(QIODevice::WriteOnly));
    QLocalServer left;
    ASSERT_TRUE(left.listen(folder + q("/selvano.socket")));

    auto first = running();
    ASSERT_EQ(first->claim({q("/mine.brevo")}), SingleProgram::Outcome::Running);
    EXPECT_EQ(laterStart({q("/later.brevo")}), SingleProgram::Outcome::HandedOver);
    EXPECT_EQ(paths, QStringList{q("/later.brevo")});
    EXPECT_FALSE(left.hasPendingConnections());
}

TEST_F(OneProgram, AStartWhileTheProgramQuitsWaitsForItInsteadOfHandingOver)
{
    auto quitting = running();
    ASSERT_EQ(quitting->claim({}), SingleProgram::Outcome::Running);
    quitting->stopListening(); // its last save runs; the lock is still held
    EXPECT_FALSE(QFile::exists(quitting->socketPath()));

    // Still there after the retries: the start gives up and says so.
    EXPECT_EQ(laterStart({q("/x.brevo")}, 0.3), SingleProgram::Outcome::NoAnswer);

    // The quitting program ends within the retries: the start becomes the program.
    SingleProgram::Outcome outcome = SingleProgram::Outcome::NoAnswer;
    QElapsedTimer clock;
    clock.start();
    std::unique_ptr<QThread> start(QThread::create([&] {
        Log itsLog;
        SingleProgram later(nullptr, &itsLog);
        later.setFolder(folder);
        outcome = later.claim({}, 5.0);
    }));
    start->start();
    QThread::msleep(400);
    quitting.reset();
    start->wait();
    EXPECT_EQ(outcome, SingleProgram::Outcome::Running);
    EXPECT_GE(clock.elapsed(), 400);
    EXPECT_TRUE(paths.isEmpty());
}
