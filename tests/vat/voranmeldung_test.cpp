/*
 * Checks the declaration's arithmetic as plain functions first, then the controller's opening,
 * computing, printing and booking on the shared fixture. A typical test adds a tab with entries,
 * calls the controller and compares the window state, the settings, the alerts shown and the tab
 * record. An answer to an alert has to be queued before the call that asks for it. Printing and
 * the late hint go through the test scheduler, so they happen only once the test moves it on.
 */
#include "vat/voranmeldung.h"

#include <gtest/gtest.h>

#include <QFile>

#include <cmath>
#include <limits>

#include "controllerfixture.h"

using namespace selvano;
using namespace vatfixtures;

namespace {

const QString kBookTitle = QStringLiteral("Mark VAT Declaration As Created");
const QString kHintTitle = QStringLiteral("Hint!");
const QString kDatevTitle = QStringLiteral("IMPORTANT!");

// Output VAT 19.00 at rate 1 and 7.00 at rate 2, input VAT 10.00.
RecordList declarationEntries()
{
    // These add up to 19 + 7 = 26 to pay, 10 to deduct and a balance of 16, the numbers the tests
    // below expect. The expense has a negative net amount, but its tax stays positive.
    return {entryWith({2, 1, 19.0f, 100.0f}), entryWith({2, 2, 7.0f, 100.0f}), entryWith({1, 1, 10.0f, -62.5f})};
}

} // namespace

// ---- Arithmetic -------------------------------------------------------------------------

TEST(Voranmeldung, BookingTakesOutputVatInputVatAndBalance)
{
    PeriodFigures f;
    f.tax1Amount = 19.0f;
    f.tax2Amount = 7.0f;
    f.tax3Amount = 0.0f;
    f.abziehbareBetraegeSteuerAmount = 10.0f;
    f.saldo = 16.0f;
    // The three tax amounts add up to the payment, 19 + 7 + 0 = 26. The deductible 10 becomes the
    // repayment, and 26 - 10 agrees with the saldo of 16.
    EXPECT_EQ(bookingFromFigures(f), (DeclarationBooking{26.0f, 10.0f, 16.0f}));
    // The arguments are payment, additional payment and repayment: 100 + 20 - 30 = 90. In the
    // second call the order and the type both matter: floats near 1e8 lie 8 apart, so the added 1
    // is lost and the result is 0, where double would give 1.
    EXPECT_EQ(tabBalance(100.0f, 20.0f, 30.0f), 90.0f);
    // Single precision, left to right: (1e8 + 1) rounds back to 1e8 before the repayment.
    EXPECT_EQ(tabBalance(1e8f, 1.0f, 1e8f), 0.0f);
}

// The sum decides, not the number of open entries, so 100 and -100 together count as nothing open.
// NaN compares unequal to zero and therefore counts as open.
TEST(Voranmeldung, OpenItemsAreANonZeroSumOfOpenNetAmounts)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case { std::vector<float> open; bool expected; };
    const Case cases[] = {
        {{}, false},
        {{0.0f, 0.0f}, false},
        {{100.0f}, true},
        {{-50.0f}, true},
        {{100.0f, -100.0f}, false}, // an open income and an open expense that cancel out
        {{nan}, true},
    };
    for (const Case& c : cases) {
        RecordList entries;
        // The fifth value is the open net amount. Each entry here is of kind 2, so the sign comes
        // from the value alone.
        for (float v : c.open)
            entries << entryWith({2, 1, 0.0f, 0.0f, v});
        EXPECT_EQ(hasOpenItems(entries), c.expected) << c.open.size();
    }
    EXPECT_EQ(openItemsColor(true), QColor::fromRgbF(0.902f, 0.459f, 0.259f, 1.0f));
    EXPECT_EQ(openItemsColor(false), QColor(Qt::black));
}

// ---- Opening the window ---------------------------------------------------------------------

using VoranmeldungWindowTest = ControllerTest;

// The two conditions are tested one at a time, each with its own message: first a tab exists but
// the first steps are not done, then the steps are done but the tab is gone.
TEST_F(VoranmeldungWindowTest, RefusesToOpenBeforeTheFirstEntryOrWithoutATab)
{
    settings.setBool(QStringLiteral("firstStepsDone"), false);
    addTab(QStringLiteral("Januar"), declarationEntries());
    controller->openVoranmeldungsWindow();
    ASSERT_EQ(alerts.count(), 1);
    EXPECT_EQ(alerts.last().message, QStringLiteral("You need to create at least one entry first."));
    EXPECT_EQ(state().timesShown, 0);

    settings.setBool(QStringLiteral("firstStepsDone"), true);
    ctl.listController->remove();
    controller->openVoranmeldungsWindow();
    ASSERT_EQ(alerts.count(), 2);
    EXPECT_EQ(alerts.last().message, QStringLiteral("You need to create a tab and at least one entry first."));
    EXPECT_EQ(state().timesShown, 0);
    // A refused opening must stop before any figures are written, so the key does not even exist.
    EXPECT_FALSE(settings.contains(QStringLiteral("tab-saldoField")));
}

TEST_F(VoranmeldungWindowTest, EmptyTabAsksAndOpensWithZeroFiguresOnlyWhenContinued)
{
    // Figures of an earlier tab, to be replaced by zeros.
    settings.setFloat(QStringLiteral("tab-saldoField"), 55.0f);
    addTab(QStringLiteral("Januar"), {});
    // Cancel is the default button of this question, so going on takes the alternate answer
    // further down.
    alerts.queueAnswer(kAlertDefault); // "Cancel"
    controller->openVoranmeldungsWindow();
    EXPECT_EQ(alerts.last().message, QStringLiteral("No entries available in this tab"));
    EXPECT_EQ(alerts.last().buttons, (QStringList{QStringLiteral("Cancel"), QStringLiteral("Fortfahren")}));
    EXPECT_EQ(state().timesShown, 0);

    alerts.queueAnswer(kAlertAlternate); // "Fortfahren"
    controller->openVoranmeldungsWindow();
    EXPECT_EQ(state().timesShown, 1);
    EXPECT_EQ(state().figures, PeriodFigures{});
    // Goes through the settings key of each figure; the 55 stored at the start would show up here
    // if opening did not overwrite it.
    for (int i = 0; i < PeriodFigures::kCount; ++i)
        EXPECT_EQ(settings.floatValue(PeriodFigures::settingsKey(i)), 0.0f) << i;
}

TEST_F(VoranmeldungWindowTest, OpeningShowsOpenItemsAndComputesTheWholeTab)
{
    // Starts on another page, so that the return to page 0 checked below is a real change.
    settings.setInteger(QStringLiteral("selectedVoranmeldungTabIndex"), 2);
    // The fifth amount leaves 100 net open, which is what brings up the coloured image. The entry
    // after it has nothing open.
    auto unpaid = entryWith({2, 1, 19.0f, 100.0f, 100.0f});
    auto hidden = entryWith({2, 2, 7.0f, 100.0f});
    auto t = addTab(QStringLiteral("Januar"), {unpaid, hidden});
    // A filter on the entry list does not change the tab's figures.
    ctl.itemsController->setFilterPredicate([hidden](const Record& r) { return &r != hidden.get(); });
    // Makes sure the filter really hides one of the two entries; otherwise the tax2Sum of 100
    // below, which comes from the hidden one, would prove nothing.
    ASSERT_EQ(ctl.itemsController->arrangedCount(), 1);

    controller->openVoranmeldungsWindow();
    EXPECT_EQ(alerts.count(), 0);
    EXPECT_EQ(state().timesShown, 1);
    EXPECT_FALSE(state().contentBusy);
    EXPECT_EQ(state().openImage, QStringLiteral("openPopover"));
    EXPECT_EQ(state().openColor, QColor::fromRgbF(0.902f, 0.459f, 0.259f, 1.0f));
    EXPECT_EQ(settings.integerValue(QStringLiteral("selectedVoranmeldungTabIndex")), 0);
    EXPECT_EQ(state().figures.tax1Sum, 100.0f);
    EXPECT_EQ(state().figures.tax2Sum, 100.0f);
    // 19 + 7 with no input VAT. The same figure must reach both the window state and the settings.
    EXPECT_EQ(state().figures.saldo, 26.0f);
    EXPECT_EQ(settings.floatValue(QStringLiteral("tab-tax2SumField")), 100.0f);
    EXPECT_EQ(settings.floatValue(QStringLiteral("tab-saldoField")), 26.0f);
    EXPECT_TRUE(QFile::exists(paths.supportFolder() + QStringLiteral("PDFPreviewTab.html")));
    EXPECT_FALSE(state().helpDrawerOpen);

    // Paid: the next opening shows the template image in black; the help drawer when asked for.
    unpaid->setValue(QStringLiteral("openWithout"), Value::float32(0.0f));
    settings.setBool(QStringLiteral("prefsAlwaysShowVoranmeldungHelpDawer"), true);
    controller->openVoranmeldungsWindow();
    EXPECT_EQ(state().openImage, QStringLiteral("openPopoverTemplate"));
    EXPECT_EQ(state().openColor, QColor(Qt::black));
    EXPECT_TRUE(state().helpDrawerOpen);
    // Opening computes the period's figures but leaves the tab's own balance alone; that takes
    // calculateTab() or a booking.
    EXPECT_EQ(t->floatValue(QStringLiteral("balance")), 0.0f);
}

// ---- Tab balance, recomputing, printing ------------------------------------------------------

TEST_F(VoranmeldungWindowTest, TabBalanceIsPaymentPlusAdditionalLessRepayment)
{
    auto t = addTab(QStringLiteral("Januar"), declarationEntries());
    // The setters store the three amounts; the balance is checked only after calculateTab(), which
    // puts 100 + 20 - 30 = 90 into both the state and the tab record.
    controller->setTabPaymentField(VatController::TabPaymentField::Payment, 100.0f);
    controller->setTabPaymentField(VatController::TabPaymentField::AdditionalPayment, 20.0f);
    controller->setTabPaymentField(VatController::TabPaymentField::RePayment, 30.0f);
    controller->calculateTab();
    EXPECT_EQ(state().tabBalance, 90.0f);
    EXPECT_EQ(t->floatValue(QStringLiteral("balance")), 90.0f);
    EXPECT_EQ(t->floatValue(QStringLiteral("additionalPayment")), 20.0f);

    // The payment fields follow the selected tab.
    auto other = tab(QStringLiteral("Februar"), {});
    // Only the payment is set on this tab, so the additional payment must read as 0 and not keep
    // the 20 of the tab shown before.
    other->setValue(QStringLiteral("payment"), Value::float32(5.0f));
    ctl.listController->addObject(other); // selects it
    EXPECT_EQ(state().tabPayment, 5.0f);
    EXPECT_EQ(state().tabAdditionalPay, 0.0f);
    select(t);
    EXPECT_EQ(state().tabAdditionalPay, 20.0f);
}

TEST_F(VoranmeldungWindowTest, DatevHintUntilSwitchedOff)
{
    addTab(QStringLiteral("Januar"), declarationEntries());
    controller->changeAlLCalculates();
    EXPECT_FALSE(shown(kDatevTitle)); // another export kind

    // The hint depends on this setting: the same call a moment ago, with the setting untouched,
    // showed nothing.
    settings.setInteger(QStringLiteral("prefsSelectedExportTab"), 99);
    controller->changeAlLCalculates();
    EXPECT_EQ(countShown(kDatevTitle), 1);
    EXPECT_EQ(state().figures.saldo, 16.0f); // recomputed after the hint

    alerts.queueAnswer(kAlertAlternate); // "OK, please don't show again"
    controller->changeAlLCalculates();
    // The alternate answer is remembered. The hint has now been shown twice, and the count must
    // still be two after one more call.
    EXPECT_TRUE(settings.boolValue(QStringLiteral("prefsDontShowDATEVTaxesHINT")));
    controller->changeAlLCalculates();
    EXPECT_EQ(countShown(kDatevTitle), 2);
}

TEST_F(VoranmeldungWindowTest, PrintingKeepsTheEntryListAndPrintsOnTheNextTurn)
{
    // Without a tab, printing is refused with the same message as opening the window.
    controller->printAbrechnung();
    EXPECT_EQ(alerts.last().message, QStringLiteral("You need to create a tab and at least one entry first."));

    addTab(QStringLiteral("Januar"), declarationEntries());
    controller->printAbrechnung();
    EXPECT_TRUE(settings.boolValue(QStringLiteral("prefsExportPrintWithList")));
    EXPECT_FALSE(state().printBusy);
    // The call only schedules the print, so the panel has not run yet although the busy mark is
    // already off. It runs once the scheduler handles its pending work.
    EXPECT_EQ(printPanel.runs, 0);
    scheduler.runPending();
    EXPECT_EQ(printPanel.runs, 1);
    EXPECT_TRUE(QFile(printPanel.outputPath).size() > 0);
    // The page printed holds the entry list.
    EXPECT_TRUE(testsupport::readFile(paths.supportFolder() + QStringLiteral("PDFPreviewTab.html")).contains("<h4>"));
}

// ---- Booking ---------------------------------------------------------------------------------

TEST_F(VoranmeldungWindowTest, BookingWithComputedOrOwnNumbers)
{
    // For each answer, the expected content of the three booking fields and of the tab record. The
    // default answer fills both with the computed 26, 10 and 16; the alternate one clears the
    // fields for typing and leaves the tab's 1, 2 and 3 as they were.
    struct Case {
        int answer;
        DeclarationBooking fields;
        DeclarationBooking tab;
    };
    const DeclarationBooking before{1.0f, 2.0f, 3.0f};
    const Case cases[] = {
        {kAlertDefault, {26.0f, 10.0f, 16.0f}, {26.0f, 10.0f, 16.0f}},
        {kAlertAlternate, {0.0f, 0.0f, 0.0f}, before},
    };
    for (const Case& c : cases) {
        auto t = addTab(QStringLiteral("Januar"), declarationEntries());
        t->setValue(QStringLiteral("payment"), Value::float32(before.payment));
        t->setValue(QStringLiteral("rePayment"), Value::float32(before.rePayment));
        t->setValue(QStringLiteral("balance"), Value::float32(before.balance));
        t->setValue(QStringLiteral("additionalPayment"), Value::float32(4.0f));
        // 99 and 77 match none of the expected results, so a field that was wrongly left alone, or
        // wrongly recomputed, stands out.
        state().zahlungBuchung = state().erstattungBuchung = state().saldoBuchung = 99.0f;
        state().tabBalance = 77.0f;
        scheduler.advance(60);

        alerts.queueAnswer(c.answer);
        controller->meldungBuchen();
        EXPECT_EQ(alerts.last().title, kBookTitle);
        EXPECT_EQ(alerts.last().buttons,
                  (QStringList{QStringLiteral("Use brevalo's Numbers"), QStringLiteral("Enter Own Numbers\u2026")}));
        EXPECT_EQ((DeclarationBooking{state().zahlungBuchung, state().erstattungBuchung, state().saldoBuchung}), c.fields)
            << c.answer;
        EXPECT_EQ((DeclarationBooking{t->floatValue(QStringLiteral("payment")), t->floatValue(QStringLiteral("rePayment")),
                                      t->floatValue(QStringLiteral("balance"))}),
                  c.tab)
            << c.answer;
        EXPECT_EQ(t->floatValue(QStringLiteral("additionalPayment")), 4.0f);
        EXPECT_EQ(state().tabBalance, 77.0f); // the tab balance field is not recomputed
        // Both answers stamp the tab with the booking date, even when no computed amounts are
        // taken over. The exact comparison below relies on the clock not moving between the
        // booking and the check.
        ASSERT_TRUE(t->value(QStringLiteral("date")).toDate());
        EXPECT_EQ(t->value(QStringLiteral("date")).toDate()->seconds, Date::now().seconds) << c.answer;
        EXPECT_FALSE(state().contentBusy);
    }
}

TEST_F(VoranmeldungWindowTest, NonTaxableTurnoverHintFollowsTheBookingAfterASecondsFraction)
{
    // With 250 of non-taxable turnover the hint must come; with 0 the booking passes without one.
    struct Case { float nonTaxable; bool hint; };
    for (const Case c : {Case{250.0f, true}, Case{0.0f, false}}) {
        // Without this, the hint of the first round would still be on record and the second round
        // would find it.
        alerts.clear();
        // The entry with tag 5 is the one that lands in nichtSteuerbar; the second entry adds
        // ordinary taxed turnover beside it.
        addTab(QStringLiteral("Januar"), {entryWith({2, 5, 0.0f, c.nonTaxable}), entryWith({2, 1, 19.0f, 100.0f})});
        controller->meldungBuchen();
        EXPECT_EQ(state().figures.nichtSteuerbar, c.nonTaxable);
        // The delay is 0.6 seconds: nothing may show at 0.59, and the last hundredth brings the
        // hint.
        scheduler.advance(0.59);
        EXPECT_FALSE(shown(kHintTitle));
        scheduler.advance(0.01);
        EXPECT_EQ(shown(kHintTitle), c.hint) << c.nonTaxable;
        if (c.hint) {
            EXPECT_TRUE(alerts.last().message.startsWith(QStringLiteral("Du hast 'Nicht steuerbare Ums\u00e4tze' verbucht")));
            EXPECT_EQ(alerts.last().buttons, QStringList{QStringLiteral("OK")});
        }
    }
}

TEST_F(VoranmeldungWindowTest, BookingWithoutATabChangesNothing)
{
    controller->meldungBuchen();
    // Exactly one alert: the refusal comes before the booking question is asked.
    EXPECT_EQ(alerts.count(), 1);
    EXPECT_EQ(alerts.last().message, QStringLiteral("You need to create a tab and at least one entry first."));
    EXPECT_FALSE(shown(kBookTitle));
}
