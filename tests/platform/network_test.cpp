// The network service against a local HTTP server: answers, failures, the
// time and size limits, and the addresses it refuses to send to.
#include "platform/network.h"
#include "platform/settingkeys.h"
#include "platform/settings.h"
#include "platform/testing/manualscheduler.h"
#include "platform/testing/scriptednetwork.h"

#include "support/localhttpserver.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTest>

#include <optional>

using namespace selvano;
using testsupport::LocalHttpServer;

namespace {

QString q(const char* s) { return QString::fromUtf8(s); }

// A leading slash replaces the whole path of the base, while a bare name is added to its folder:
// with the base path /sub/, "/macpad/notes.txt" drops sub and "list.plist" keeps it. A full
// address replaces the base altogether, so the rules have to hold for the resolved address: an
// https base does not excuse an http address.
TEST(ServerAddress, ResolvesPathsAndRefusesWhatIsNotSecure)
{
    const struct {
        const char* base;
        const char* address;
        const char* expected; // nullptr: refused
    } cases[] = {
        {"https://updates.example.com/", "/macpad/notes.txt", "https://updates.example.com/macpad/notes.txt"},
        {"https://updates.example.com/sub/", "/macpad/notes.txt", "https://updates.example.com/macpad/notes.txt"},
        {"https://updates.example.com/sub/", "list.plist", "https://updates.example.com/sub/list.plist"},
        {"https://updates.example.com", "https://other.example.org/a.plist", "https://other.example.org/a.plist"},
        {" https://updates.example.com/ ", " /a?id=x.plist ", "https://updates.example.com/a?id=x.plist"},
        {"http://127.0.0.1:8080/", "/a.plist", "http://127.0.0.1:8080/a.plist"},
        {"http://127.5.0.1/", "/a.plist", "http://127.5.0.1/a.plist"},
        {"http://[::1]:9/", "/a.plist", "http://[::1]:9/a.plist"},
        // Plain http to anything but a numeric loopback address.
        {"http://updates.example.com/", "/a.plist", nullptr},
        {"http://localhost/", "/a.plist", nullptr},
        {"http://10.0.0.1/", "/a.plist", nullptr},
        {"https://updates.example.com/", "http://updates.example.com/a.plist", nullptr},
        // The placeholder and other reserved names.
        {"https://server.selvano.invalid/", "/a.plist", nullptr},
        {"https://anything.invalid/", "/a.plist", nullptr},
        // Other schemes, no host, nonsense.
        {"file:///etc/", "passwd", nullptr},
        {"https://updates.example.com/", "file:///etc/passwd", nullptr},
        {"ftp://updates.example.com/", "/a", nullptr},
        {"", "/a.plist", nullptr},
        {"updates.example.com", "/a.plist", nullptr},
    };
    for (const auto& c : cases) {
        const std::optional<QUrl> url = resolveServerUrl(q(c.base), q(c.address));
        if (c.expected) {
            // The check has to stop the test here, as the next line reads through the optional.
            ASSERT_TRUE(url.has_value()) << c.base << " + " << c.address;
            EXPECT_EQ(url->toString().toStdString(), c.expected) << c.base << " + " << c.address;
        } else {
            // The message is built just when the check fails, which means that url holds a value
            // by then.
            EXPECT_FALSE(url.has_value()) << c.base << " + " << c.address << " gave " << url->toString().toStdString();
        }
    }
}

TEST(ServerAddress, UnsetSettingIsThePlaceholder)
{
    SettingsStore settings{QString()};
    EXPECT_EQ(serverBaseAddress(&settings), kServerAddressPlaceholder);
    // A setting of nothing but spaces counts as unset.
    settings.set(settingkeys::serverAddress, q("  "));
    EXPECT_EQ(serverBaseAddress(&settings), kServerAddressPlaceholder);
    settings.set(settingkeys::serverAddress, q("https://updates.example.com/"));
    EXPECT_EQ(serverBaseAddress(&settings), q("https://updates.example.com/"));
}

// Member order matters: network is given a pointer to settings, so it is declared last and
// destroyed first.
class NetworkServiceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        settings.set(settingkeys::serverAddress, server.baseAddress());
        // This stays below the ten seconds that get waits, so a request that hangs is reported as
        // timed out while get is still waiting.
        network.setTimeout(5000);
    }

    // Sends and waits for the answer on the event loop.
    NetworkReply get(const QString& address)
    {
        // The callback writes to this local, so the service's time limit has to stay shorter than
        // the wait below.
        std::optional<NetworkReply> reply;
        network.get(address, [&](const NetworkReply& r) { reply = r; });
        // Callers may rely on the answer coming later from the event loop, never from within the
        // call that sends the request.
        EXPECT_FALSE(reply.has_value()) << "answered inside the call";
        EXPECT_TRUE(QTest::qWaitFor([&] { return reply.has_value(); }, 10000));
        // Without an answer the test goes on with a default reply, after the failure above has
        // been recorded.
        return reply.value_or(NetworkReply{});
    }

    LocalHttpServer server;
    SettingsStore settings{QString()};
    QtNetworkService network{&settings};
};

TEST_F(NetworkServiceTest, AnswersWithStatusAndBody)
{
    server.setAnswer("/ok.txt", 200, "Hällo\n");
    server.setAnswer("/empty", 204);
    server.setAnswer("/broken", 500, "oops");
    const struct {
        const char* path;
        int status;
        QByteArray body;
        bool succeeded;
    } cases[] = {
        {"/ok.txt", 200, "Hällo\n", true},
        {"/empty", 204, "", true},
        {"/missing", 404, "not found", false},
        {"/broken", 500, "oops", false},
    };
    for (const auto& c : cases) {
        const NetworkReply reply = get(q(c.path));
        // Answered says that the server replied, whatever the status. A 404 or 500 is therefore
        // Answered too, and succeeded() is what tells it from a 200 or 204.
        EXPECT_EQ(reply.outcome, NetworkReply::Outcome::Answered) << c.path << ": " << reply.describe().toStdString();
        EXPECT_EQ(reply.status, c.status) << c.path;
        EXPECT_EQ(reply.body, c.body) << c.path;
        EXPECT_EQ(reply.succeeded(), c.succeeded) << c.path;
        // The base address ends in a slash and the path starts with one, so mid(1) drops the
        // second.
        EXPECT_EQ(reply.url.toString(), server.baseAddress() + q(c.path).mid(1));
    }
    const QList<LocalHttpServer::Request> requests = server.requests();
    ASSERT_EQ(requests.size(), 4);
    EXPECT_EQ(requests[0].method, "GET");
    EXPECT_EQ(requests[0].target, "/ok.txt");
    EXPECT_EQ(network.pendingRequests(), 0);
}

TEST_F(NetworkServiceTest, PostsTheFormBodyAsGiven)
{
    server.setAnswer("/api/form.php", 200, "thanks");
    std::optional<NetworkReply> reply;
    // The body is already encoded and must go out byte for byte. Encoding it again would turn %40
    // into %2540, and the leading question mark has to stay as well.
    const QByteArray body = "?action=sendmail&to=a%40b&message=%C3%A4%26%3D";
    network.postForm(q("/api/form.php"), body, [&](const NetworkReply& r) { reply = r; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return reply.has_value(); }, 10000));
    EXPECT_TRUE(reply->succeeded());
    ASSERT_EQ(server.requests().size(), 1);
    const LocalHttpServer::Request sent = server.requests().first();
    EXPECT_EQ(sent.method, "POST");
    EXPECT_EQ(sent.target, "/api/form.php");
    EXPECT_EQ(sent.body, body);
    EXPECT_EQ(sent.headers.value("content-type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(sent.headers.value("content-length"), QByteArray::number(body.size()));
}

TEST_F(NetworkServiceTest, AServerThatNeverAnswersTimesOut)
{
    LocalHttpServer::Answer silent;
    silent.never = true;
    server.setAnswer("/silent", silent);
    network.setTimeout(300);
    QElapsedTimer t;
    t.start();
    const NetworkReply reply = get(q("/silent"));
    EXPECT_EQ(reply.outcome, NetworkReply::Outcome::TimedOut);
    EXPECT_FALSE(reply.succeeded());
    // The lower bound is a little under the limit of 300, which leaves room for a timer that fires
    // slightly early. The upper bound is the fixture's own limit, so passing it would mean that
    // the shorter one was not used.
    EXPECT_GE(t.elapsed(), 250);
    EXPECT_LT(t.elapsed(), 5000);
    // The request did reach the server once, so the time ran out while waiting for the answer, and
    // it was not sent again.
    EXPECT_EQ(server.requests().size(), 1);
    EXPECT_EQ(network.pendingRequests(), 0);
}

TEST_F(NetworkServiceTest, ALateAnswerAfterTheLimitIsNotTaken)
{
    LocalHttpServer::Answer slow;
    slow.body = "late";
    slow.delayMs = 1500;
    server.setAnswer("/slow", slow);
    network.setTimeout(300);
    EXPECT_EQ(get(q("/slow")).outcome, NetworkReply::Outcome::TimedOut);
    // The same path, answered after 100 ms under a limit of 5000, shows that the earlier timeout
    // leaves the service usable and that a new limit holds for the next request.
    network.setTimeout(5000);
    slow.delayMs = 100;
    server.setAnswer("/slow", slow);
    EXPECT_EQ(get(q("/slow")).body, "late");
}

TEST_F(NetworkServiceTest, ABodyOverTheLimitIsDropped)
{
    // The limit is inclusive: 1000 bytes pass and 5000 do not.
    network.setMaxBodySize(1000);
    server.setAnswer("/exact", 200, QByteArray(1000, 'x'));
    server.setAnswer("/big", 200, QByteArray(5000, 'x'));
    LocalHttpServer::Answer huge;
    // A body of 8 MiB arrives in many pieces, so the limit has to hold over their sum.
    huge.body = QByteArray(8 * 1024 * 1024, 'y');
    server.setAnswer("/huge", huge);
    EXPECT_EQ(get(q("/exact")).body.size(), 1000);
    for (const char* path : {"/big", "/huge"}) {
        const NetworkReply reply = get(q(path));
        EXPECT_EQ(reply.outcome, NetworkReply::Outcome::TooLarge) << path;
        // The part received before the limit was passed is not handed on, so a caller cannot take
        // it for a whole answer.
        EXPECT_TRUE(reply.body.isEmpty()) << path;
        EXPECT_FALSE(reply.succeeded()) << path;
    }
}

TEST_F(NetworkServiceTest, RefusedAddressesSendNothing)
{
    // The placeholder (no setting), plain http to a named host, a redirect away
    // from the loopback server: refused, later on the loop, with no connection made.
    const struct {
        const char* base; // nullptr: the setting removed
        const char* address;
    } cases[] = {
        {nullptr, "/macpad/notes.txt"},
        {"https://server.selvano.invalid/", "/a"},
        {"http://example.com/", "/a"},
        {"http://localhost/", "/a"},
        {"ftp://127.0.0.1/", "/a"},
    };
    // get also checks that a refusal does not arrive inside the call, so callers see the same
    // order of events as with a real answer.
    for (const auto& c : cases) {
        if (c.base)
            settings.set(settingkeys::serverAddress, q(c.base));
        else
            settings.remove(settingkeys::serverAddress);
        QElapsedTimer t;
        t.start();
        const NetworkReply reply = get(q(c.address));
        EXPECT_EQ(reply.outcome, NetworkReply::Outcome::Refused) << (c.base ? c.base : "(placeholder)");
        EXPECT_FALSE(reply.error.isEmpty());
        // A refusal is decided from the address alone. One that took until the limit of 5000 ms
        // would mean that a request had been tried.
        EXPECT_LT(t.elapsed(), 1000) << "a refused address waited for something";
    }
    EXPECT_EQ(network.pendingRequests(), 0);
    EXPECT_EQ(server.connectionCount(), 0);
}

TEST_F(NetworkServiceTest, RedirectsOnlyToPermittedAddresses)
{
    LocalHttpServer::Answer away;
    away.status = 302;
    away.headers = "Location: http://example.com/a.plist\r\n";
    server.setAnswer("/away", away);
    LocalHttpServer::Answer here;
    here.status = 302;
    // A Location without a host is resolved against the address that sent the redirect, which
    // leads back to the local server.
    here.headers = "Location: /target\r\n";
    server.setAnswer("/here", here);
    server.setAnswer("/target", 200, "arrived");
    // The first request is permitted and answered; it is the target of the redirect that is
    // refused. The outcome is therefore Refused and not Answered with status 302.
    EXPECT_EQ(get(q("/away")).outcome, NetworkReply::Outcome::Refused);
    const NetworkReply reply = get(q("/here"));
    EXPECT_TRUE(reply.succeeded()) << reply.describe().toStdString();
    EXPECT_EQ(reply.body, "arrived");
}

TEST_F(NetworkServiceTest, DestroyedWithRequestsRunningCallsNobody)
{
    LocalHttpServer::Answer silent;
    silent.never = true;
    server.setAnswer("/silent", silent);
    bool called = false;
    {
        QtNetworkService shortLived(&settings);
        shortLived.get(q("/silent"), [&](const NetworkReply&) { called = true; });
        shortLived.get(q("/missing"), [&](const NetworkReply&) { called = true; });
        // Waiting for a request to arrive makes sure that the service is destroyed with one under
        // way. Without it the block could end before anything was sent.
        ASSERT_TRUE(server.waitForRequests(1, 5000));
    }
    // The loop runs on for a while so that a callback still queued would show. The flag is
    // declared outside the block because it must outlive the service.
    QTest::qWait(200);
    EXPECT_FALSE(called);
}

TEST(ScriptedNetwork, AnswersOnTheSchedulerAndRefusesLikeTheService)
{
    ManualScheduler scheduler;
    SettingsStore settings{QString()};
    ScriptedNetwork network(&scheduler, &settings);
    // The last argument is a delay in scheduler seconds, so this answer is due after advance(1.0).
    network.answer(q("/a.plist"), 200, "body", 1.0);
    std::vector<NetworkReply> replies;
    const auto keep = [&](const NetworkReply& r) { replies.push_back(r); };

    network.get(q("/a.plist"), keep); // placeholder: refused
    scheduler.runPending();
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies[0].outcome, NetworkReply::Outcome::Refused);
    EXPECT_EQ(network.refusedCount(), 1);
    // A refused request is counted apart and does not enter the list of requests, just as the real
    // service sends nothing for it.
    EXPECT_TRUE(network.requests().empty());

    settings.set(settingkeys::serverAddress, q("https://updates.example.com/"));
    network.get(q("/a.plist"), keep);
    network.postForm(q("/other"), "x=1", keep);
    EXPECT_EQ(replies.size(), 1u);
    // The path without a script fails with no delay, so its reply overtakes the one for /a.plist,
    // although it was sent second.
    scheduler.runPending();
    ASSERT_EQ(replies.size(), 2u);
    EXPECT_EQ(replies[1].outcome, NetworkReply::Outcome::Failed); // not scripted
    scheduler.advance(1.0);
    ASSERT_EQ(replies.size(), 3u);
    EXPECT_EQ(replies[2].body, "body");
    // Paths are listed in the order of sending, not of answering.
    EXPECT_EQ(network.paths(), (QStringList{q("/a.plist"), q("/other")}));
    EXPECT_EQ(network.requests()[1].body, "x=1");
}

} // namespace
