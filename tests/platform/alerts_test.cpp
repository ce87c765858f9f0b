/*
 * Checks one set of answer rules on the plain alert value, on a scripted double that answers
 * without any window, and on the service that shows real message boxes. A modal call returns only
 * after its box is answered, so those tests first arm a timer callback that finds the box and
 * presses something in it, then make the call. A sheet call returns at once, so there the test
 * looks up the box under its window and drives it directly. Answers come from button positions:
 * the first title gives the default answer, the second the alternate, the third the other.
 */
#include "platform/alerts.h"
#include "platform/mainloop.h"
#include "platform/testing/scriptedalerts.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <functional>

#include "support/modalcounter.h"

using namespace selvano;

namespace {

// Gives the first visible box in whatever order Qt lists the top-level widgets, so callers must
// have only one box up at a time. Hidden boxes are passed over, and null means none is showing
// yet.
QMessageBox* visibleMessageBox()
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible())
            return box;
    }
    return nullptr;
}

// Runs `act` on the first message box that shows, from the event loop.
void whenBoxShows(std::function<void(QMessageBox*)> act, int triesLeft = 2000)
{
    // Polls by arming a fresh one-shot timer for each look: with 2000 tries left there are up to
    // 2001 looks, at least a millisecond apart. The lambda is mutable because it moves `act` on
    // into the next timer. Callers capture their locals by reference, which works because the
    // callback runs inside the modal call, while those locals still exist.
    QTimer::singleShot(1, [act = std::move(act), triesLeft]() mutable {
        if (QMessageBox* box = visibleMessageBox())
            act(box);
        else if (triesLeft > 0)
            whenBoxShows(std::move(act), triesLeft - 1);
        else
            ADD_FAILURE() << "no message box showed";
    });
}

// Compares the whole text exactly, so a title that had gained a mnemonic ampersand or been
// translated would not be found. Null means no match.
QAbstractButton* buttonTitled(QMessageBox* box, const QString& text)
{
    for (QAbstractButton* b : box->buttons()) {
        if (b->text() == text)
            return b;
    }
    return nullptr;
}

} // namespace

TEST(Alert, ButtonsInPlatformOrderWithOkWhenNoneGiven)
{
    // An alert with no titles still needs a way out, so it counts as having a single OK button.
    EXPECT_EQ(Alert{}.effectiveButtons(), QStringList{QStringLiteral("OK")});
    const Alert four{Alert::Style::Warning, {}, {}, {"a", "b", "c", "d"}};
    // There are only three answers to give, so the fourth title, "d", is dropped.
    EXPECT_EQ(four.effectiveButtons(), (QStringList{"a", "b", "c"}));
    EXPECT_EQ(alertResultForButtonIndex(0), kAlertDefault);
    EXPECT_EQ(alertResultForButtonIndex(1), kAlertAlternate);
    EXPECT_EQ(alertResultForButtonIndex(2), kAlertOther);
}

TEST(ScriptedAlerts, AnswersFromTheScriptThenTheDefaultAndRecordsEverything)
{
    ScriptedAlerts alerts;
    // Modal calls and sheets draw from the same queue in call order: the first modal call takes
    // the alternate answer and the sheet after it takes the other one, which leaves the queue
    // empty for the third alert.
    alerts.queueAnswers({kAlertAlternate, kAlertOther});
    const Alert a{Alert::Style::Critical, "Error!", "You need to create a tab first.", {"OK"}};
    EXPECT_EQ(alerts.runModal(a), kAlertAlternate);
    int sheetAnswer = 99;
    QWidget window;
    alerts.beginSheet(a, &window, [&](int r) { sheetAnswer = r; });
    EXPECT_EQ(sheetAnswer, kAlertOther); // answered at once
    EXPECT_EQ(alerts.runModal(a), kAlertDefault); // empty script
    alerts.setDefaultAnswer(kAlertAlternate);
    EXPECT_EQ(alerts.runModal(a), kAlertAlternate);
    alerts.beep();
    alerts.beep();

    // Three modal calls and one sheet make four records in call order. Beeps are counted apart and
    // add no record. The count is asserted because the lines below index into the records.
    ASSERT_EQ(alerts.count(), 4);
    EXPECT_EQ(alerts.shown()[0].alert, a);
    EXPECT_FALSE(alerts.shown()[0].sheet);
    EXPECT_TRUE(alerts.shown()[1].sheet);
    EXPECT_EQ(alerts.shown()[1].window, &window);
    EXPECT_EQ(alerts.shown()[1].answer, kAlertOther);
    EXPECT_EQ(alerts.beeps(), 2);
}

TEST(ScriptedAlerts, HeldSheetsWaitForTheTestsAnswerInOrder)
{
    ScriptedAlerts alerts;
    // From here on a sheet is recorded when it begins, but its handler waits until the test
    // answers it.
    alerts.holdSheets(true);
    // Each pair holds which sheet ended and its answer, so one comparison checks both the order of
    // the handlers and that no answer went to the wrong sheet.
    std::vector<std::pair<int, int>> ended;
    alerts.beginSheet(Alert{Alert::Style::Warning, "first", {}, {"Delete", "Cancel"}}, nullptr,
                      [&](int r) { ended.push_back({1, r}); });
    alerts.beginSheet(Alert{Alert::Style::Warning, "second", {}, {}}, nullptr, [&](int r) { ended.push_back({2, r}); });
    EXPECT_TRUE(ended.empty());
    EXPECT_EQ(alerts.openSheets(), 2);
    EXPECT_FALSE(alerts.shown()[0].answered);

    // Answers go to the oldest open sheet: alternate to the first, default to the second. The
    // third call finds none open and returns false. The record made when the sheet began is
    // updated in place.
    EXPECT_TRUE(alerts.answerSheet(kAlertAlternate));
    EXPECT_TRUE(alerts.answerSheet(kAlertDefault));
    EXPECT_FALSE(alerts.answerSheet(kAlertDefault));
    EXPECT_EQ(ended, (std::vector<std::pair<int, int>>{{1, kAlertAlternate}, {2, kAlertDefault}}));
    EXPECT_EQ(alerts.shown()[0].answer, kAlertAlternate);
    EXPECT_TRUE(alerts.shown()[0].answered);
}

TEST(QtAlertService, ShowsPlainTextAndHoldsTheSchedulerModalWhileRunning)
{
    // Declared before the service, which is given its address, so that it is destroyed after it.
    testsupport::ModalCounter scheduler;
    QtAlertService service(&scheduler);
    bool modalWhileShown = false;
    bool sawBox = false;
    whenBoxShows([&](QMessageBox* box) {
        sawBox = true;
        // Has to be read in here, while the box is up; once the modal call has returned the
        // scheduler is no longer modal.
        modalWhileShown = scheduler.isModal();
        EXPECT_EQ(box->textFormat(), Qt::PlainText);
        EXPECT_EQ(box->text(), QStringLiteral("<b>x</b>"));
        EXPECT_EQ(box->informativeText(), QStringLiteral("<i>y</i> & <br>z"));
        EXPECT_EQ(box->icon(), QMessageBox::Critical);
        // The box's own text format does not speak for each label inside it, so the labels are
        // checked one by one; otherwise the tags in the informative text could be rendered as
        // markup. Labels without text are skipped.
        for (QLabel* label : box->findChildren<QLabel*>()) {
            if (!label->text().isEmpty()) {
                EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->text().toStdString();
            }
        }
        // The first title must also be the box's default button, so that the Return key and the
        // default answer agree. The cast brings both pointers to the same type for the comparison.
        EXPECT_EQ(static_cast<QAbstractButton*>(box->defaultButton()), buttonTitled(box, "Delete"));
        buttonTitled(box, "Delete")->click();
    });
    const int answer = service.runModal(Alert{Alert::Style::Critical, "<b>x</b>", "<i>y</i> & <br>z", {"Delete", "Cancel"}});
    EXPECT_TRUE(sawBox);
    EXPECT_TRUE(modalWhileShown);
    EXPECT_FALSE(scheduler.isModal());
    EXPECT_EQ(answer, kAlertDefault);
}

// An alert answered gives the keyboard back to the window it stood over, to the field that
// had it: a small tool window over the main window (a panel) as much as a window of its own.
TEST(QtAlertService, TheWindowUnderAnAlertHasTheKeyboardAgainOnceItIsAnswered)
{
    testsupport::ModalCounter scheduler;
    QtAlertService service(&scheduler);
    // Outlives the window made in each pass, which in the tool case is its child; the child is
    // destroyed first and takes itself off the parent.
    QWidget mainWindow;
    mainWindow.resize(600, 400);
    mainWindow.show();
    for (const bool tool : {true, false}) {
        SCOPED_TRACE(tool ? "a tool window over the main window" : "a window of its own");
        QWidget window(tool ? &mainWindow : nullptr, tool ? Qt::Tool : Qt::Window);
        auto* layout = new QVBoxLayout(&window);
        // Stands before the field so that focus merely falling to the first widget in the window
        // would be noticed.
        auto* first = new QPushButton(QStringLiteral("First"), &window);
        auto* field = new QLineEdit(&window);
        layout->addWidget(first);
        layout->addWidget(field);
        window.show();
        window.activateWindow();
        field->setFocus();
        // The focus set above only takes effect once the window is active, and activation comes
        // from the window system later, so the test waits before it looks.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        ASSERT_EQ(QApplication::focusWidget(), field);

        // The button answers the first alert and Escape the second. One letter is typed after
        // each, so the field reads "ab" only if the keyboard came back both times.
        for (const bool escape : {false, true}) {
            whenBoxShows([escape](QMessageBox* box) {
                if (escape)
                    QTest::keyClick(box, Qt::Key_Escape);
                else
                    buttonTitled(box, QStringLiteral("OK"))->click();
            });
            service.runModal(Alert{Alert::Style::Critical, "Error!", "Please provide a valid email address.", {"OK"}});
            // Activation returns asynchronously after the box closes, hence a wait of up to two
            // seconds instead of a direct check.
            EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &window; }, 2000));
            EXPECT_EQ(QApplication::focusWidget(), field);
            // The expectation above does not stop the test, so the focus widget can still be null
            // here.
            if (QWidget* typing = QApplication::focusWidget())
                QTest::keyClicks(typing, escape ? QStringLiteral("b") : QStringLiteral("a"));
        }
        EXPECT_EQ(field->text(), QStringLiteral("ab"));
    }
}

TEST(QtAlertService, EachButtonGivesItsAnswer)
{
    struct Case {
        QStringList buttons;
        QString press; // empty: Escape
        int expected;
    };
    const Case cases[] = {
        {{"Yes", "No", "Later"}, "Yes", kAlertDefault},
        {{"Yes", "No", "Later"}, "No", kAlertAlternate},
        {{"Yes", "No", "Later"}, "Later", kAlertOther},
        {{}, "OK", kAlertDefault},
    };
    testsupport::ModalCounter scheduler;
    QtAlertService service(&scheduler);
    for (const Case& c : cases) {
        // Holds the case by reference; the modal call below ends before the loop moves on to the
        // next one.
        whenBoxShows([&](QMessageBox* box) {
            if (c.press.isEmpty()) {
                QTest::keyClick(box, Qt::Key_Escape);
            } else {
                QAbstractButton* b = buttonTitled(box, c.press);
                if (!b) {
                    ADD_FAILURE() << "no button " << c.press.toStdString();
                    QTest::keyClick(box, Qt::Key_Escape);
                    return;
                }
                b->click();
            }
        });
        EXPECT_EQ(service.runModal(Alert{Alert::Style::Warning, "t", "m", c.buttons}), c.expected)
            << c.buttons.join(',').toStdString() << " / " << c.press.toStdString();
    }
}

// Escape and the close button give the answer that changes nothing; an alert
// without one stays open until a button is pressed.
TEST(QtAlertService, EscapeAndCloseGiveTheCancellingAnswerOrNothing)
{
    struct Case {
        QStringList buttons;
        int cancelButton;
        std::optional<int> expected; // none: Escape and closing leave the box open
    };
    // The cancelling button is chosen by position, not by its title: in "Save, Discard, Cancel"
    // index 2 gives the other answer, while in "Cancel, Edit" index 0 gives the default one.
    // Without an index only a lone button counts as cancelling, and an index past the end counts
    // as none.
    const Case cases[] = {
        {{}, kNoCancelButton, kAlertDefault}, // one "OK": it changes nothing
        {{"OK"}, kNoCancelButton, kAlertDefault},
        {{"Delete", "Cancel"}, 1, kAlertAlternate},
        {{"Cancel", "Edit"}, 0, kAlertDefault},
        {{"Save", "Discard", "Cancel"}, 2, kAlertOther},
        {{"Yes", "No"}, kNoCancelButton, std::nullopt},
        {{"Use", "Own", "Later"}, kNoCancelButton, std::nullopt},
        {{"Yes", "No"}, 5, std::nullopt}, // no such button
    };
    testsupport::ModalCounter scheduler;
    QtAlertService service(&scheduler);
    for (const Case& c : cases) {
        const Alert alert{Alert::Style::Warning, "t", "m", c.buttons, c.cancelButton};
        EXPECT_EQ(alert.cancelAnswer(), c.expected) << c.buttons.join(',').toStdString();
        for (const bool escape : {true, false}) {
            const std::string trace = c.buttons.join(',').toStdString() + (escape ? " Escape" : " close");
            bool stayedOpen = false;
            whenBoxShows([&](QMessageBox* box) {
                if (escape)
                    QTest::keyClick(box, Qt::Key_Escape);
                else
                    box->close();
                stayedOpen = box->isVisible();
                // A box that ignored Escape or closing would keep the modal call waiting for good,
                // so the front button ends it. That is the first title, which is why the default
                // answer is expected in those cases.
                if (stayedOpen) // the user has to choose
                    box->buttons().front()->click();
            });
            const int answer = service.runModal(alert);
            EXPECT_EQ(stayedOpen, !c.expected) << trace;
            EXPECT_EQ(answer, c.expected.value_or(kAlertDefault)) << trace; // else: the button clicked
        }
    }
}

TEST(QtAlertService, ASheetWithoutCancellingAnswerIgnoresEscapeAndClose)
{
    testsupport::ModalCounter scheduler;
    QtAlertService service(&scheduler);
    QWidget window;
    window.show();
    // 99 is no button's answer, so as long as it is still there the handler has not run.
    int answer = 99;
    service.beginSheet(Alert{Alert::Style::Warning, "t", "m", {"Use", "Own"}, kNoCancelButton}, &window,
                       [&](int r) { answer = r; });
    auto* box = window.findChild<QMessageBox*>();
    ASSERT_NE(box, nullptr);
    QTest::keyClick(box, Qt::Key_Escape);
    box->close();
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(answer, 99);
    buttonTitled(box, "Own")->click();
    EXPECT_EQ(answer, kAlertAlternate);

    service.beginSheet(Alert{Alert::Style::Warning, "t", "m", {"Delete", "Cancel"}, 1}, &window,
                       [&](int r) { answer = r; });
    box = nullptr;
    // The answered box may still be a child of the window, so the new one is picked by being
    // visible.
    for (QMessageBox* b : window.findChildren<QMessageBox*>())
        if (b->isVisible())
            box = b;
    ASSERT_NE(box, nullptr);
    box->close();
    EXPECT_EQ(answer, kAlertAlternate);
    // Reads the box after its handler has run, so the service must not delete it while it is still
    // closing.
    EXPECT_FALSE(box->isVisible());
}

TEST(ScriptedAlerts, EscapeGivesTheCancellingAnswerAndIsIgnoredWithoutOne)
{
    ScriptedAlerts alerts;
    // Three alerts use up four answers: "a" turns Escape into its button at index 1, "b" into its
    // only button, and "c" has nothing to cancel with, so it skips Escape and takes the alternate
    // answer next in the queue. Its single record notes the skip.
    alerts.queueAnswers({ScriptedAlerts::kEscape, ScriptedAlerts::kEscape, ScriptedAlerts::kEscape, kAlertAlternate});
    EXPECT_EQ(alerts.runModal(Alert{Alert::Style::Warning, "a", {}, {"Delete", "Cancel"}, 1}), kAlertAlternate);
    EXPECT_EQ(alerts.runModal(Alert{Alert::Style::Warning, "b", {}, {}}), kAlertDefault);
    // No cancelling answer: Escape is ignored and the next answer is the user's choice.
    EXPECT_EQ(alerts.runModal(Alert{Alert::Style::Warning, "c", {}, {"Yes", "No"}}), kAlertAlternate);
    EXPECT_FALSE(alerts.shown()[0].escapeIgnored);
    EXPECT_TRUE(alerts.shown()[2].escapeIgnored);

    alerts.holdSheets(true);
    int answer = 99;
    alerts.beginSheet(Alert{Alert::Style::Warning, "d", {}, {"Use", "Own"}}, nullptr, [&](int r) { answer = r; });
    // For a held sheet an ignored Escape is used up but leaves the sheet open, so the next call
    // still answers the same one. Its record is number 3, after the three modal alerts.
    alerts.answerSheet(ScriptedAlerts::kEscape);
    EXPECT_EQ(alerts.openSheets(), 1);
    EXPECT_TRUE(alerts.shown()[3].escapeIgnored);
    alerts.answerSheet(kAlertDefault);
    EXPECT_EQ(answer, kAlertDefault);
}

TEST(RunNotice, ShowsOneButtonAlertThatEscapeAnswersAndNothingWithoutAService)
{
    ScriptedAlerts alerts;
    // Only the first notice gets this Escape; the second finds the script empty and gets the
    // default answer.
    alerts.queueAnswer(ScriptedAlerts::kEscape);
    runNotice(&alerts, Alert::Style::Critical, QStringLiteral("Error!"), QStringLiteral("Gone."));
    runNotice(&alerts, Alert::Style::Informational, QStringLiteral("Hint"), QString(), QStringLiteral("Okay"));
    ASSERT_EQ(alerts.count(), 2);
    // Compares the whole alert, including the cancelling index 0: a notice names its one button as
    // the cancelling one, so Escape gives the default answer.
    EXPECT_EQ(alerts.shown()[0].alert,
              (Alert{Alert::Style::Critical, QStringLiteral("Error!"), QStringLiteral("Gone."), {QStringLiteral("OK")}, 0}));
    EXPECT_FALSE(alerts.shown()[0].escapeIgnored);
    EXPECT_EQ(alerts.shown()[0].answer, kAlertDefault);
    EXPECT_EQ(alerts.shown()[1].alert,
              (Alert{Alert::Style::Informational, QStringLiteral("Hint"), QString(), {QStringLiteral("Okay")}, 0}));
    runNotice(nullptr, Alert::Style::Warning, QStringLiteral("Error!"), QStringLiteral("unseen")); // no crash
}

TEST(QtAlertService, SheetIsWindowModalAndAnswersThroughItsHandler)
{
    testsupport::ModalCounter scheduler;
    QtAlertService service(&scheduler);
    QWidget window;
    window.show();
    int answer = 99;
    service.beginSheet(Alert{Alert::Style::Warning, "Delete Client", "<b>sure?</b>", {"Delete", "Cancel"}, 1}, &window,
                       [&](int r) { answer = r; });
    // Unlike a modal alert, an open sheet leaves the scheduler running as usual.
    EXPECT_FALSE(scheduler.isModal());
    auto* box = window.findChild<QMessageBox*>();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(box->windowModality(), Qt::WindowModal);
    EXPECT_EQ(box->textFormat(), Qt::PlainText);
    EXPECT_EQ(answer, 99);
    // The handler must run within the click itself, as the answer is read on the next line without
    // a turn of the event loop.
    buttonTitled(box, "Cancel")->click();
    EXPECT_EQ(answer, kAlertAlternate);
}
