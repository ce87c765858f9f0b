// Feedback and newsletter: the form body, the checks of the feedback form, the
// answers of the server (a real one on 127.0.0.1 and the scripted double), the
// subscribe panel of the start-up and the newsletter window.
#include "platform/alerts.h"
#include "platform/network.h"
#include "platform/settingkeys.h"
#include "platform/testing/recordinglocalizer.h"
#include "platform/testing/recordingworkspace.h"
#include "platform/testing/scriptednetwork.h"
#include "model/sharedcontrollers.h"
#include "platform/localization.h"
#include "shell/forwarders.h"
#include "shell/guicontroller.h"
#include "shell/mainmenu.h"
#include "shell/maintoolbar.h"
#include "shell/mainwindow.h"
#include "shell/services/feedbackcontroller.h"
#include "shell/services/feedbackmenu.h"
#include "shell/services/formrequest.h"
#include "shell/services/mailer.h"
#include "shell/services/newsletter.h"
#include "shell/services/newslettersender.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include "support/localhttpserver.h"
#include "support/servicesfixture.h"

using namespace selvano;
using testsupport::LocalHttpServer;

namespace {

// Decodes the literal as UTF-8, so umlauts, the euro sign and the ellipsis in the expected texts
// compare as characters, whatever the system's own encoding.
QString q(const char* s) { return QString::fromUtf8(s); }

// Stricter than plain ASCII: a space, a control byte or DEL fails too, because only 0x21 to 0x7e
// may stand in an escaped form body. The casts make a byte such as 0xC3 compare as 195 and not as
// a negative number. An empty array passes.
bool isAscii(const QByteArray& bytes)
{
    for (const char c : bytes)
        if (static_cast<unsigned char>(c) > 0x7e || static_cast<unsigned char>(c) < 0x21)
            return false;
    return true;
}

// Centred on the screen, give or take the frame the window manager adds once shown.
bool isCentred(const QWidget* window)
{
    // The available geometry leaves out taskbars and docks. The distance is |dx| + |dy|, so a
    // window off by 3 and 5 pixels still counts as centred and one off by 4 and 5 does not.
    const QPoint off = window->frameGeometry().center() - QGuiApplication::primaryScreen()->availableGeometry().center();
    return off.manhattanLength() <= 8;
}

TEST(FormRequest, EscapesWhatWouldBreakTheFormAndKeepsOtherUrlCharacters)
{
    // The first rows hold the characters that would end a value or change its meaning: "&" and "="
    // split a form, and "+" is read back as a space, so a space becomes %20 and a real plus %2B.
    // Text outside ASCII is escaped byte by byte in UTF-8, so the euro sign gives the three groups
    // %E2%82%AC. The row of punctuation fixes what must stay readable, the slash included.
    const struct {
        const char* value;
        const char* escaped;
    } cases[] = {
        {"a@b.de", "a@b.de"},
        {"Fish & chips = 5+3?", "Fish%20%26%20chips%20%3D%205%2B3%3F"},
        {"ä ß €", "%C3%A4%20%C3%9F%20%E2%82%AC"},
        {"\"100%\" <b>#1</b>", "%22100%25%22%20%3Cb%3E%231%3C/b%3E"},
        {"{x|y}\\^`[z]", "%7Bx%7Cy%7D%5C%5E%60%5Bz%5D"},
        {"line\nbreak\ttab\x7f", "line%0Abreak%09tab%7F"},
        {"-._~;/:@$,!*'()", "-._~;/:@$,!*'()"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(form::urlEncodeValue(q(c.value)), QByteArray(c.escaped)) << c.value;
}

TEST(FormRequest, BodyHasTheFiveKeysInOrderAfterAQuestionMark)
{
    // Only the values are escaped, not the separators between the keys: "a=b&c" becomes a%3Db%26c
    // and cannot start a sixth key. The question mark belongs to the body itself, not to the
    // address.
    EXPECT_EQ(form::formBody(q("sendmail"), q("to@x.de"), q("New Subscriber"), q("a=b&c"), q("a=b&c")),
              QByteArray("?action=sendmail&to=to@x.de&name=New%20Subscriber&email=a%3Db%26c&message=a%3Db%26c"));
    // Both kinds of quotes are escaped as well as the angle brackets and the ampersand. This step
    // is separate from the form's escaping; a message goes through both.
    EXPECT_EQ(form::htmlEscaped(q("<a href=\"x\">Tom's & Jerry's</a>")),
              q("&lt;a href=&quot;x&quot;&gt;Tom&#39;s &amp; Jerry&#39;s&lt;/a&gt;"));
}

TEST(FeedbackSystemVersion, ThreeNumbersOrThePrettyName)
{
    // Missing parts are filled with zeros, and parts are read as numbers: "22.04" loses its
    // leading zero and gives 22.4.0. A trailing space does no harm. A text without a number, or an
    // empty one, falls back to the second argument.
    const struct {
        const char* product;
        const char* expected;
    } cases[] = {
        {"12", "12.0.0"},       {"12.4", "12.4.0"},      {"10.15.7", "10.15.7"},
        {"22.04", "22.4.0"},    {"13 ", "13.0.0"},       {"unknown", "Debian GNU/Linux"},
        {"", "Debian GNU/Linux"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Mailer::systemVersionText(q(c.product), q("Debian GNU/Linux")), q(c.expected)) << c.product;
    // The real value depends on the machine that runs the test, so only its presence can be
    // checked.
    EXPECT_FALSE(Mailer::currentSystemVersion().isEmpty());
}

// The feedback form on scripted services.
class FeedbackForm : public ::testing::Test {
protected:
    // Fixed values in place of the machine's own language and system version keep the message text
    // the same everywhere. The body runs after all members are made, so the mailer exists by then.
    FeedbackForm() { mailer.setSystemInfo(q("de-DE"), q("12.0.0")); }
    void fill(const QString& text, int subject, const QString& sender)
    {
        mailer.setText(text);
        mailer.setBetreff(subject);
        mailer.setAbsender(sender);
    }

    // Members are made in the order they are declared. This one must come first, because the
    // scripted network takes the addresses of its scheduler and settings, and it is also destroyed
    // last.
    testsupport::TestServices ts;
    RecordingLocalizer localizer;
    RecordingWorkspace workspace;
    ScriptedNetwork network{&ts.scheduler, &ts.settings};
    // The services with the doubles above, before anything copies them.
    const bool wired = [this] {
        ts.services.localizer = &localizer;
        ts.services.workspace = &workspace;
        ts.services.network = &network;
        ts.settings.set(settingkeys::serverAddress, q("https://server.example.com/"));
        return true;
    }();
    Mailer mailer{ts.services};
};

TEST_F(FeedbackForm, ChecksMessageThenSubjectThenSender)
{
    // One scripted answer serves all the sends of the loop; clearing the recorded requests between
    // rows does not remove it.
    network.answer(q("/api/feedback.php"), 200);
    // The shortest message that is accepted; the first row, with nine characters, falls just below
    // the limit.
    const QString ten = q("0123456789");
    // The rows sit on both sides of the limits. A subject of 0 means nothing chosen. A sender of
    // two characters is refused and one of three is taken, but up to six characters the email
    // value is replaced by the no-reply address: "abcdef" is replaced, "abcdefg" goes out as
    // typed.
    const struct {
        QString text;
        int subject;
        QString sender;
        const char* alert; // nullptr: sent
        const char* email; // the email value sent
    } cases[] = {
        {q("012345678"), 1, q("me@example.com"), "Please write at least a few words. Thanks.", nullptr},
        {ten, 1, q("me@example.com"), nullptr, "me@example.com"},
        {ten, 0, q("me@example.com"), "Please select subject. Thanks.", nullptr},
        {ten, 2, q("ab"), "It won't work without an email address. Thanks.", nullptr},
        {ten, 2, q("abc"), nullptr, "no-reply@dravik.example"},
        {ten, 2, q("abcdef"), nullptr, "no-reply@dravik.example"},
        {ten, 2, q("abcdefg"), nullptr, "abcdefg"},
        // All three faults: only the first check speaks.
        {q("short"), 0, q("x"), "Please write at least a few words. Thanks.", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString() + " / " + std::to_string(c.subject) + " / " + c.sender.toStdString());
        // Alerts and requests are emptied for each row, so the counts below are those of this row
        // alone.
        ts.alerts.clear();
        network.clearRequests();
        fill(c.text, c.subject, c.sender);
        mailer.send();
        // Even an answer without a delay comes through the scheduler, so a step of zero seconds is
        // needed to deliver it.
        ts.scheduler.advance(0.0);
        if (c.alert) {
            ASSERT_EQ(ts.alerts.count(), 1);
            EXPECT_EQ(ts.alerts.last().title, q("Error!"));
            EXPECT_EQ(ts.alerts.last().message, q(c.alert));
            EXPECT_EQ(ts.alerts.last().buttons, QStringList{q("OK")});
            EXPECT_EQ(ts.alerts.last().cancelAnswer(), std::optional<int>(kAlertDefault)); // Escape closes it
            // A refused form must stop before the network, not merely show its alert.
            EXPECT_TRUE(network.requests().empty());
            continue;
        }
        EXPECT_EQ(ts.alerts.count(), 0);
        ASSERT_EQ(network.requests().size(), 1u);
        const QByteArray body = network.requests().front().body;
        // Including the start of the next key ties the match to the whole email value; an address
        // that merely begins like the expected one would not pass.
        EXPECT_TRUE(body.contains("&email=" + form::urlEncodeValue(q(c.email)) + "&message=")) << body.constData();
        // The mail names the sender as typed, however short.
        EXPECT_TRUE(body.contains(form::urlEncodeValue(q("Absender: ") + c.sender + q("<br />"))));
        // After a success the mailer waits one second before it asks for the window to close. Two
        // seconds let that run out, so it cannot fall into the next row.
        ts.scheduler.advance(2.0);
    }
}

TEST_F(FeedbackForm, FailedChecksLeaveTheFormAsItWas)
{
    // Nine characters, one short of the limit, while subject and sender would pass: the refusal
    // comes from the message check alone.
    fill(q("too short"), 3, q("me@example.com"));
    mailer.send();
    EXPECT_EQ(mailer.text(), q("too short"));
    EXPECT_EQ(mailer.betreff(), 3);
    EXPECT_EQ(mailer.absender(), q("me@example.com"));
    EXPECT_FALSE(mailer.isIndicatorVisible());
    EXPECT_TRUE(mailer.isSendEnabled());
}

TEST_F(FeedbackForm, OneRequestAtATimeAndTheSendButtonOffMeanwhile)
{
    // The last argument holds the answer back for five seconds, which leaves time to look at the
    // form while the request is under way.
    network.answer(q("/api/feedback.php"), 200, {}, 5.0);
    fill(q("A message of some length"), 1, q("me@example.com"));
    mailer.send();
    EXPECT_TRUE(mailer.isSending());
    EXPECT_FALSE(mailer.isSendEnabled());
    EXPECT_TRUE(mailer.isIndicatorVisible());
    // A second call while the first request is pending must be dropped by the mailer itself; the
    // disabled button does not protect against a direct call.
    mailer.send();
    ts.scheduler.advance(1.0);
    EXPECT_EQ(network.requests().size(), 1u);
    // Together with the second before, 5.5 seconds have passed: after the answer at 5 and before
    // the close request that follows one second later.
    ts.scheduler.advance(4.5);
    EXPECT_FALSE(mailer.isSending());
    EXPECT_TRUE(mailer.isThanksVisible());
    // The form keeps what was typed.
    EXPECT_EQ(mailer.text(), q("A message of some length"));
}

TEST_F(FeedbackForm, TheWindowsButtonsOpenTheirPagesAndTheManualCommand)
{
    FeedbackController controller(ts.services);
    FeedbackWindow* window = controller.window();
    // The window can be had from the controller and its buttons clicked without its being shown
    // first.
    window->button(q("quickGuideButton"))->click();
    window->button(q("helpButton"))->click();
    window->button(q("manualButton"))->click();
    // The recorded addresses stand in the order of the clicks. Note the pairing: the quick guide
    // button opens the manual page, and the manual button opens the ibook page as long as no
    // command is set.
    EXPECT_EQ(workspace.arguments(RecordingWorkspace::Call::Kind::OpenUrl),
              (QStringList{q("https://selvano.example/manual/"), q("https://selvano.example/help/"),
                           q("https://selvano.example/ibook/")}));
    int manuals = 0;
    // A command set here replaces the page of the manual button instead of adding to it: the
    // counter goes to one and the workspace still has its three calls.
    controller.setManualCommand([&manuals] { ++manuals; });
    window->button(q("manualButton"))->click();
    EXPECT_EQ(manuals, 1);
    EXPECT_EQ(workspace.calls().size(), 3u);
}

TEST_F(FeedbackForm, TheWindowIsBoundToTheFormAndFloatsCentred)
{
    network.answer(q("/api/feedback.php"), 204);
    FeedbackController controller(ts.services);
    controller.showWindow();
    FeedbackWindow* window = controller.window();
    EXPECT_FALSE(window->windowFlags() & Qt::WindowStaysOnTopHint); // it would cover alerts
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(isCentred(window));
    // Showing the window and asking for it again must give the same object, since the bindings and
    // the typed text live with it.
    EXPECT_EQ(controller.window(), window);

    // A child of a hidden window always reports itself as not visible, so these two checks mean
    // something only because the window has been shown before.
    EXPECT_FALSE(window->findChild<QWidget*>(q("thanks"))->isVisible());
    EXPECT_FALSE(window->findChild<QWidget*>(q("indicator"))->isVisible());
    window->betreffPopUp()->setCurrentIndex(4);
    // Real key events go through the field, which proves that typing, and not only a call to the
    // form, changes the sender.
    QTest::keyClicks(window->absenderField(), q("me@example.com"));
    window->textView()->setPlainText(q("Everything works, thanks!"));
    EXPECT_EQ(mailer.text(), QString()); // the window has a form of its own
    Mailer* form = controller.mailer();
    EXPECT_EQ(form->betreff(), 4);
    EXPECT_EQ(form->absender(), q("me@example.com"));
    EXPECT_EQ(form->text(), q("Everything works, thanks!"));

    // The click starts the request at once, but its answer waits in the scheduler. That gap is
    // where the disabled button and the indicator can be seen.
    window->sendButton()->click();
    EXPECT_FALSE(window->sendButton()->isEnabled());
    EXPECT_TRUE(window->findChild<QWidget*>(q("indicator"))->isVisible());
    ts.scheduler.advance(0.0);
    EXPECT_TRUE(window->sendButton()->isEnabled());
    EXPECT_TRUE(window->findChild<QWidget*>(q("thanks"))->isVisible());
    EXPECT_TRUE(window->isVisible());
    // The thanks stay for one second, then the window closes by itself.
    ts.scheduler.advance(1.0);
    EXPECT_FALSE(window->isVisible());
    // Opened again, centred again, the form as it was.
    window->move(3, 3);
    // The window was moved to the corner just before, so being centred here can only come from
    // showing it again.
    controller.showWindow();
    EXPECT_TRUE(isCentred(window));
    EXPECT_EQ(window->absenderField()->text(), q("me@example.com"));
}

// The feedback form against a real server on 127.0.0.1.
class FeedbackOverHttp : public ::testing::Test {
protected:
    // The form is filled once for all tests of this class with characters that need both kinds of
    // escaping, so the tests only have to script the server.
    FeedbackOverHttp()
    {
        mailer.setSystemInfo(q("de-DE"), q("12.0.0"));
        mailer.setText(q("Fish & chips = 5+3? ä <b>"));
        mailer.setBetreff(1);
        mailer.setAbsender(q("a@b.de"));
    }
    // Sends the form and runs the real event loop until the mailer is done. The assertions need a
    // function returning void, and a failed one leaves this helper only, not the test that called
    // it.
    void sendAndWait()
    {
        mailer.send();
        ASSERT_TRUE(mailer.isSending());
        // Ten seconds is longer than the network's own time-out of five, so a server that stays
        // silent ends as a failed request and not as a failed wait.
        ASSERT_TRUE(QTest::qWaitFor([this] { return !mailer.isSending(); }, 10000));
    }

    // Declared before the services, because the initialiser further down reads its address, and so
    // it outlives the network service and the mailer that talk to it.
    LocalHttpServer server;
    testsupport::TestServices ts;
    RecordingLocalizer localizer;
    QtNetworkService network{&ts.settings};
    const bool wired = [this] {
        ts.services.localizer = &localizer;
        ts.services.network = &network;
        ts.settings.set(settingkeys::serverAddress, server.baseAddress());
        network.setTimeout(5000);
        return true;
    }();
    Mailer mailer{ts.services};
};

TEST_F(FeedbackOverHttp, SendsTheExactFormAndTakes204AsSuccess)
{
    server.setAnswer("/api/feedback.php", 204);
    // The spy must be connected before the form is sent, or a close request made too early would
    // go unnoticed.
    QSignalSpy closed(&mailer, &Mailer::closeWindowRequested);
    sendAndWait();
    ASSERT_EQ(server.requests().size(), 1);
    const LocalHttpServer::Request sent = server.requests().first();
    EXPECT_EQ(sent.method, "POST");
    EXPECT_EQ(sent.target, "/api/feedback.php");
    EXPECT_EQ(sent.headers.value("content-type"), "application/x-www-form-urlencoded");
    // The message is HTML inside a form, so typed text is escaped twice: "&" becomes &amp; and
    // then %26amp;, and "<b>" ends as %26lt;b%26gt;. The mailer's own line breaks are escaped once
    // only, as %3Cbr%3E, and so stay markup for the reader. The sender has just six characters, so
    // the email value is the no-reply address while the Absender line names the sender as typed.
    const QByteArray expected =
        "?action=sendmail&to=feedback@dravik.example&name=Question&email=no-reply@dravik.example"
        "&message=Language:" + QByteArray("%26nbsp;").repeated(24) + "de-DE%3Cbr%3E"
        "OS%20X%20Version:" + QByteArray("%26nbsp;").repeated(17) + "12.0.0%3Cbr%3E"
        "%3Cbr%20/%3E"
        "Absender:%20a@b.de"
        "%3Cbr%20/%3E%3Cbr%20/%3E%3Cbr%20/%3E%3Cbr%20/%3E"
        "Fish%20%26amp;%20chips%20%3D%205%2B3%3F%20%C3%A4%20%26lt;b%26gt;";
    EXPECT_EQ(sent.body, expected);
    // The length is counted in bytes after escaping, not in typed characters; "ä" alone takes six.
    EXPECT_EQ(sent.headers.value("content-length"), QByteArray::number(sent.body.size()));
    EXPECT_TRUE(isAscii(sent.body));

    EXPECT_EQ(ts.alerts.count(), 0);
    EXPECT_TRUE(mailer.isThanksVisible());
    EXPECT_FALSE(mailer.isIndicatorVisible());
    // The network is real here, but the mailer's delay still runs on the test's scheduler. It can
    // therefore be stopped just before the full second, when nothing may be closed yet, and then
    // taken to it.
    ts.scheduler.advance(0.99);
    EXPECT_EQ(closed.count(), 0);
    ts.scheduler.advance(0.01);
    EXPECT_EQ(closed.count(), 1);
}

TEST_F(FeedbackOverHttp, AnyOtherAnswerAndNoAnswerGiveTheConnectionAlert)
{
    // An answer that never comes: the request ends only through the client's time-out.
    LocalHttpServer::Answer silent;
    silent.never = true;
    // The scripts are stored as functions and run inside the loop, because they all set the answer
    // for the same path and would otherwise overwrite one another. The time-out row stands last,
    // since the shorter limit it sets remains in force. A redirect that names no target cannot be
    // followed and counts as a failure.
    const struct {
        const char* name;
        std::function<void()> script;
    } cases[] = {
        {"404", [this] { server.setAnswer("/api/feedback.php", 404, "gone"); }},
        {"500", [this] { server.setAnswer("/api/feedback.php", 500, "broken"); }},
        {"302 without a place", [this] { server.setAnswer("/api/feedback.php", 302); }},
        {"time-out", [this, &silent] {
             server.setAnswer("/api/feedback.php", silent);
             network.setTimeout(300);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ts.alerts.clear();
        c.script();
        sendAndWait();
        ASSERT_EQ(ts.alerts.count(), 1);
        EXPECT_EQ(ts.alerts.last().style, Alert::Style::Critical);
        EXPECT_EQ(ts.alerts.last().title, q("Error!"));
        EXPECT_EQ(ts.alerts.last().message, q("Please check your internet connection and try again."));
        EXPECT_FALSE(mailer.isThanksVisible());
        EXPECT_FALSE(mailer.isIndicatorVisible());
        // After a failure the button must be back on, so the user can try again as the alert
        // suggests.
        EXPECT_TRUE(mailer.isSendEnabled());
    }
}

TEST(FeedbackSecurity, NothingGoesOutInClearText)
{
    testsupport::TestServices ts;
    RecordingLocalizer localizer;
    ts.services.localizer = &localizer;
    QtNetworkService network{&ts.settings};
    ts.services.network = &network;
    ts.settings.set(settingkeys::serverAddress, q("http://feedback.example.com/"));
    // Made only after the localizer, the network and the address are in place, the same order that
    // the fixtures keep.
    Mailer mailer{ts.services};
    mailer.setText(q("My tax number is 12/345/67890"));
    mailer.setBetreff(1);
    mailer.setAbsender(q("me@example.com"));
    mailer.send();
    // The real network service is used, so the result may arrive through the event loop; the test
    // waits for the mailer and does not step the scheduler.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !mailer.isSending(); }, 10000));
    EXPECT_EQ(network.pendingRequests(), 0);
    ASSERT_EQ(ts.alerts.count(), 1);
    // The user gets the same text as for a lost connection; a clear-text address has no message of
    // its own.
    EXPECT_EQ(ts.alerts.last().message, q("Please check your internet connection and try again."));
}

// The newsletter: the panel's sender and the window's.
class Newsletter : public ::testing::Test {
protected:
    testsupport::TestServices ts;
    RecordingLocalizer localizer;
    ScriptedNetwork network{&ts.scheduler, &ts.settings};
    const bool wired = [this] {
        ts.services.localizer = &localizer;
        ts.services.network = &network;
        ts.settings.set(settingkeys::serverAddress, q("https://server.example.com/"));
        return true;
    }();
    // Comes last, after the doubles are wired. The panel's sender exists from the start, while the
    // newsletter window's controller is made only when that window is first opened.
    NewsletterSubscriptions subscriptions{ts.services};
};

TEST_F(Newsletter, ShortAddressesBeepAndAreNotSent)
{
    network.answer(q("/api/newsletter.php"), 200);
    NewsletterSender* sender = subscriptions.panelSender();
    // A proper address, but with six characters one short of the limit: the check looks at the
    // length, not at the form of the address.
    sender->setAddress(q("a@b.de"));
    subscriptions.subscribeAction();
    ts.scheduler.advance(0.0);
    EXPECT_EQ(ts.alerts.beeps(), 1);
    ASSERT_EQ(ts.alerts.count(), 1);
    EXPECT_EQ(ts.alerts.last().style, Alert::Style::Critical);
    EXPECT_EQ(ts.alerts.last().title, q("Error!"));
    EXPECT_EQ(ts.alerts.last().message, q("Please provide a valid email address."));
    EXPECT_TRUE(network.requests().empty());

    // Seven characters go, address or not.
    sender->setAddress(q("abcdefg"));
    subscriptions.subscribeAction();
    // Between the call and the scheduler's next step the request is pending, which is when the
    // spinner turns and the button is off.
    EXPECT_TRUE(sender->isSpinning());
    EXPECT_FALSE(sender->isSubscribeEnabled());
    ts.scheduler.advance(0.0);
    EXPECT_FALSE(sender->isSpinning());
    // Still the one beep of the refused address; a subscription that goes out makes none.
    EXPECT_EQ(ts.alerts.beeps(), 1);
    ASSERT_EQ(network.requests().size(), 1u);
    EXPECT_EQ(network.requests().front().url.path(), q("/api/newsletter.php"));
    // The address is sent both as email and as message. Unlike the feedback form, the newsletter
    // puts no no-reply address in place of a short one.
    EXPECT_EQ(network.requests().front().body,
              QByteArray("?action=sendmail&to=newsletter@dravik.example&name=New%20Subscriber&email=abcdefg&message=abcdefg"));
    EXPECT_EQ(sender->address(), q("abcdefg"));
}

TEST_F(Newsletter, ThePanelSpeaksEnglishAndTheWindowGerman)
{
    // The language belongs to the sender and not to the localizer. One text is the exception: the
    // title of the window's failure stays "Error!" above a German message.
    const struct {
        const char* name;
        bool panel;
        bool succeed;
        Alert::Style style;
        const char* title;
        const char* message;
    } cases[] = {
        {"panel, success", true, true, Alert::Style::Informational, "Success!",
         "Thanks for subscribing. And yes, Dravik News is much more than just dull self-promotion. I promise."},
        {"panel, failure", true, false, Alert::Style::Critical, "Error!",
         "Please check your internet connection and try again later."},
        {"window, success", false, true, Alert::Style::Informational, "Erfolg!",
         "Danke für das Anmelden. Und ja, die Dravik News bestehen aus mehr als langweiliger Eigenwerbung. "
         "Versprochen."},
        {"window, failure", false, false, Alert::Style::Critical, "Error!",
         "Bitte die Internetverbindung überprüfen und erneut versuchen."},
    };
    // Needed before the loop, because the controller whose sender the window rows use is null
    // until the window has been opened.
    subscriptions.openNewsletter();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ts.alerts.clear();
        // The answer for the path is set anew for each row and replaces the one before. The
        // success is a 201 here, so not only 200 and 204 are taken as success.
        if (c.succeed)
            network.answer(q("/api/newsletter.php"), 201);
        else
            network.answer(q("/api/newsletter.php"), 503);
        NewsletterSender* sender = c.panel ? subscriptions.panelSender() : subscriptions.newsletterController()->sender();
        sender->setAddress(q("reader@example.com"));
        if (c.panel)
            subscriptions.subscribeAction();
        else
            subscriptions.newsletterController()->subscribeAction();
        ts.scheduler.advance(0.0);
        ASSERT_EQ(ts.alerts.count(), 1);
        EXPECT_EQ(ts.alerts.last().style, c.style);
        EXPECT_EQ(ts.alerts.last().title, q(c.title));
        EXPECT_EQ(ts.alerts.last().message, q(c.message));
        EXPECT_EQ(ts.alerts.last().buttons, QStringList{q("OK")});
        EXPECT_EQ(sender->address(), q("reader@example.com"));
    }
    // The window's address check is German too.
    ts.alerts.clear();
    subscriptions.newsletterController()->sender()->setAddress(q("x"));
    subscriptions.newsletterController()->subscribeAction();
    // No scheduler step is needed: the address check answers within the call, before anything is
    // sent.
    ASSERT_EQ(ts.alerts.count(), 1);
    EXPECT_EQ(ts.alerts.last().message, q("Bitte eine gültige Email Adresse angeben."));
    // Failures are logged.
    EXPECT_TRUE(ts.log.lines().join(q("\n")).contains(q("newsletter subscription not sent")));
}

TEST_F(Newsletter, TheWindowIsMadeOnceAndCentredWithItsFieldFocusedEveryTime)
{
    // Nothing is made before the first opening, which keeps the window out of a start where nobody
    // asks for it.
    EXPECT_EQ(subscriptions.newsletterController(), nullptr);
    subscriptions.openNewsletter();
    NewsletterControllerWindowController* controller = subscriptions.newsletterController();
    ASSERT_NE(controller, nullptr);
    NewsletterWindow* window = controller->window();
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(window->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(isCentred(window));
    QTest::keyClicks(window->form()->field(), q("reader@example.com"));
    EXPECT_EQ(controller->sender()->address(), q("reader@example.com"));

    // Position, visibility and focus are all spoiled on purpose, so the checks after the second
    // opening can only pass if the opening restores them.
    window->move(5, 5);
    window->hide();
    window->form()->subscribeButton()->setFocus();
    subscriptions.openNewsletter();
    EXPECT_EQ(subscriptions.newsletterController(), controller);
    EXPECT_EQ(controller->window(), window);
    EXPECT_TRUE(isCentred(window));
    EXPECT_TRUE(window->isVisible());
    // The focus widget of a window is remembered even while the window is not the active one, so
    // this holds on a desktop that gives the test no keyboard focus.
    EXPECT_EQ(window->focusWidget(), window->form()->field());
    EXPECT_EQ(window->form()->field()->text(), q("reader@example.com"));
}

TEST_F(Newsletter, ThePanelAtStartIsCentredFocusedSelectedAndCanBeTurnedOff)
{
    // Despite its name, this setting holds the state of the "Don't show again" box: false means
    // that the box is unticked.
    ts.settings.setBool(q("isWelcomeerShown"), false);
    // Set before the panel is shown, so there is text that opening it can select; typing then
    // replaces the old address.
    subscriptions.panelSender()->setAddress(q("old@example.com"));
    subscriptions.showSubscribePanel();
    NewsletterWindow* panel = subscriptions.subscribePanel();
    EXPECT_TRUE(panel->isVisible());
    EXPECT_FALSE(panel->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(isCentred(panel));
    EXPECT_EQ(panel->focusWidget(), panel->form()->field());
    EXPECT_EQ(panel->form()->field()->selectedText(), q("old@example.com"));
    EXPECT_EQ(panel->form()->field()->objectName(), q("assiSubscribeField"));

    QCheckBox* box = panel->dontShowAgainBox();
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(box->isChecked());
    // The box writes the setting with the click itself, in both directions, and does not wait for
    // the panel to close.
    box->click();
    EXPECT_TRUE(ts.settings.boolValue(q("isWelcomeerShown")));
    box->click();
    EXPECT_FALSE(ts.settings.boolValue(q("isWelcomeerShown")));

    // The subscribe button is the panel's command, and is off while a request runs.
    network.answer(q("/api/newsletter.php"), 200, {}, 3.0);
    panel->form()->subscribeButton()->click();
    EXPECT_FALSE(panel->form()->subscribeButton()->isEnabled());
    // Asks whether the spinner would show within the panel, which does not depend on the panel
    // itself being on the screen.
    EXPECT_TRUE(panel->form()->spinner()->isVisibleTo(panel));
    // A click on the disabled button does nothing, so the count below stays at one request.
    panel->form()->subscribeButton()->click();
    ts.scheduler.advance(3.0);
    EXPECT_EQ(network.requests().size(), 1u);
    EXPECT_TRUE(panel->form()->subscribeButton()->isEnabled());
    EXPECT_FALSE(panel->form()->spinner()->isVisibleTo(panel));
    EXPECT_EQ(ts.alerts.last().title, q("Success!"));
    // Unlike the feedback window, the panel does not close itself after a success.
    EXPECT_TRUE(panel->isVisible());
    // The newsletter window has no such box.
    subscriptions.openNewsletter();
    // Both windows are of the same class, and only the one made as start-up panel has the box;
    // callers must expect null here.
    EXPECT_EQ(subscriptions.newsletterController()->window()->dontShowAgainBox(), nullptr);
}

// Escape closes the panel as its close box does: nothing is sent, and "Don't show again" keeps
// what it was, whether on or off.
TEST_F(Newsletter, EscapeClosesThePanelWithoutSubscribingOrTurningItOff)
{
    for (const bool dontShow : {false, true}) {
        SCOPED_TRACE(dontShow ? "turned off" : "on");
        ts.settings.setBool(q("isWelcomeerShown"), dontShow);
        // The panel opens in both rounds, also with the setting on: this call does not look at the
        // setting.
        subscriptions.showSubscribePanel();
        ts.scheduler.advance(0.2);
        NewsletterWindow* panel = subscriptions.subscribePanel();
        ASSERT_TRUE(panel->isVisible());
        // The address is long enough to be sent, so if Escape did subscribe, a request would be
        // recorded.
        QTest::keyClicks(panel->form()->field(), q("reader@example.com"));
        QTest::keyClick(panel->form()->field(), Qt::Key_Escape);
        // Leaves time for a delayed request, alert or reopening to show itself before the checks.
        ts.scheduler.advance(1.0);
        EXPECT_FALSE(panel->isVisible());
        EXPECT_TRUE(network.requests().empty());
        EXPECT_EQ(ts.settings.boolValue(q("isWelcomeerShown")), dontShow);
        EXPECT_EQ(ts.alerts.count(), 0);
        // Both rounds share one panel, which would otherwise keep the typed address.
        panel->form()->field()->clear();
    }
}

// The main window: Help menu items, the title bar's button and the start-up panel.
TEST(FeedbackMenu, HelpItemsTitleBarButtonAndStartPanelReachTheirWindows)
{
    testsupport::TestServices t;
    RecordingLocalizer localizer;
    RecordingWorkspace workspace;
    ScriptedNetwork network{&t.scheduler, &t.settings};
    t.services.localizer = &localizer;
    t.services.workspace = &workspace;
    t.services.network = &network;
    QObject owner;
    const SharedControllers controllers = makeSharedControllers(&owner);
    MainWindow window(controllers, nullptr, &localizer);
    MainWindowCommands commands(t.services);
    ToolbarController toolbar(&t.settings, &localizer, nullptr);
    GUIController gui(t.services);
    installMainWindowCommands(window, commands, gui, toolbar, &localizer);
    FeedbackController feedback(t.services);
    NewsletterSubscriptions newsletter(t.services);
    installFeedbackCommands(window, feedback, newsletter, &localizer);

    QMenu* help = window.menuBar()->findChild<QMenu*>(q("helpMenu"));
    ASSERT_NE(help, nullptr);
    const QList<QAction*> actions = help->actions();
    QStringList names;
    for (QAction* action : actions)
        names << action->objectName();
    // The items are found by name, so others may stand before them in the menu; only the order of
    // these three is fixed.
    const qsizetype at = names.indexOf(q("feedbackWindowAction"));
    // Stops the test when the name is missing, as the index would be -1 and the accesses below
    // would leave the list.
    ASSERT_GE(at, 0);
    EXPECT_EQ(names.mid(at, 3), (QStringList{q("feedbackWindowAction"), q("newsletterAction"), q("feedbackAction")}));
    EXPECT_EQ(actions[at]->text(), q("Send Feedback…"));
    EXPECT_EQ(actions[at + 1]->text(), q("Newsletter…"));
    // The older item still opens the contact page, under a name that says so.
    EXPECT_EQ(actions[at + 2]->text(), q("Contact Page"));
    actions[at + 2]->trigger();
    EXPECT_EQ(workspace.arguments(RecordingWorkspace::Call::Kind::OpenUrl).size(), 1);
    // Asked this way because calling window() would itself make the feedback window.
    EXPECT_FALSE(feedback.hasWindow());

    actions[at]->trigger();
    ASSERT_TRUE(feedback.hasWindow());
    EXPECT_TRUE(feedback.window()->isVisible());
    actions[at + 1]->trigger();
    ASSERT_NE(newsletter.newsletterController(), nullptr);
    NewsletterWindow* newsletterWindow = newsletter.newsletterController()->window();
    EXPECT_TRUE(newsletterWindow->isVisible());
    // Hidden again, so that its being visible afterwards can only be the work of the title bar's
    // button.
    newsletterWindow->hide();
    ASSERT_NE(window.newsletterViewButton(), nullptr);
    window.newsletterViewButton()->click();
    EXPECT_TRUE(newsletterWindow->isVisible());

    AppWindows& windows = window;
    windows.showSubscribePanel();
    EXPECT_TRUE(newsletter.subscribePanel()->isVisible());

    // All three float above the main window only: never above an alert, another window of
    // the program or another program.
    for (QWidget* w : {static_cast<QWidget*>(feedback.window()), static_cast<QWidget*>(newsletterWindow),
                       static_cast<QWidget*>(newsletter.subscribePanel())}) {
        SCOPED_TRACE(w->objectName().toStdString());
        // With a parent and yet a window of its own, it is kept above the main window without the
        // flag that would raise it over everything.
        EXPECT_EQ(w->parentWidget(), &window);
        EXPECT_TRUE(w->isWindow());
        EXPECT_FALSE(w->windowFlags() & Qt::WindowStaysOnTopHint);
    }
}

TEST_F(Newsletter, ThePanelAtStartWaitsUntilNoAlertOrSheetIsOpen)
{
    // An alert runs (the scheduler's modal session): the panel comes once it has been answered.
    ts.scheduler.beginModal();
    subscriptions.showSubscribePanel();
    // Five seconds of waiting show that the panel does not come after some time on its own, but
    // only after the alert has ended.
    ts.scheduler.advance(5.0);
    EXPECT_FALSE(subscriptions.subscribePanel()->isVisible());
    ts.scheduler.endModal();
    ts.scheduler.advance(0.2);
    EXPECT_TRUE(subscriptions.subscribePanel()->isVisible());
    // Hidden before the second half, or the panel from the first half would still be visible while
    // the sheet is open.
    subscriptions.subscribePanel()->hide();

    // A modal sheet or dialog is open: the same.
    QDialog sheet;
    // Shown with show() and not exec(), the dialog is modal but does not block, so the test can go
    // on and step the scheduler.
    sheet.setWindowModality(Qt::ApplicationModal);
    sheet.show();
    // Makes sure that Qt really counts the dialog as modal; otherwise the hidden panel would prove
    // nothing.
    ASSERT_EQ(QApplication::activeModalWidget(), &sheet);
    subscriptions.showSubscribePanel();
    ts.scheduler.advance(1.0);
    EXPECT_FALSE(subscriptions.subscribePanel()->isVisible());
    sheet.hide();
    ts.scheduler.advance(0.2);
    EXPECT_TRUE(subscriptions.subscribePanel()->isVisible());
}

// Pictures of the feedback window, the subscribe panel and the newsletter window
// in both languages, for a look: SELVANO_SCREENSHOTS names the folder.
TEST(FeedbackPictures, Screenshots)
{
    const QString folder = qEnvironmentVariable("SELVANO_SCREENSHOTS");
    if (folder.isEmpty())
        GTEST_SKIP() << "SELVANO_SCREENSHOTS not set";
    for (const auto language : {Localizer::Language::German, Localizer::Language::English}) {
        const QString suffix = language == Localizer::Language::German ? q("_de") : q("_en");
        // Services, texts and windows are made afresh for each language, so nothing typed or sent
        // in the first round shows in the second round's pictures.
        testsupport::TestServices t;
        Localizer texts(language);
        ScriptedNetwork network{&t.scheduler, &t.settings};
        t.services.localizer = &texts;
        t.services.network = &network;
        t.settings.set(settingkeys::serverAddress, q("https://server.example.com/"));
        // The long delay keeps the request open while the picture of the sending state is taken.
        network.answer(q("/api/feedback.php"), 200, {}, 10.0);
        FeedbackController feedback(t.services);
        feedback.showWindow();
        // Subject, sender and message all pass the form's checks; otherwise the click below would
        // open an alert instead of sending.
        feedback.window()->betreffPopUp()->setCurrentIndex(3);
        feedback.window()->absenderField()->setText(q("anna@example.com"));
        feedback.window()->textView()->setPlainText(q("Hello, a small idea for the cash book: …"));
        // Real time for layout and painting. The test's scheduler stands still meanwhile, so the
        // pending answer does not arrive.
        QTest::qWait(50);
        feedback.window()->grab().save(folder + q("/feedback_window") + suffix + q(".png"));
        feedback.window()->sendButton()->click();
        QTest::qWait(50);
        feedback.window()->grab().save(folder + q("/feedback_sending") + suffix + q(".png"));
        // Goes exactly to the answer. The close follows one second later on the same scheduler and
        // is not reached, so the window can still be pictured with its thanks.
        t.scheduler.advance(10.0);
        QTest::qWait(50);
        feedback.window()->grab().save(folder + q("/feedback_thanks") + suffix + q(".png"));

        NewsletterSubscriptions newsletter(t.services);
        newsletter.showSubscribePanel();
        QTest::qWait(50);
        newsletter.subscribePanel()->grab().save(folder + q("/subscribe_panel") + suffix + q(".png"));
        newsletter.openNewsletter();
        QTest::qWait(50);
        newsletter.newsletterController()->window()->grab().save(folder + q("/newsletter_window") + suffix + q(".png"));
    }
}

} // namespace
