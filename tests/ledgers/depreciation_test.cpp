/*
 * Checks how an expense entry is written off over several years: the figures, the end date, the
 * add sheet, the yearly entry and the deletes. Tests on the bare functions come first; the others
 * build a fresh DepreciationWorld, select an entry, open the sheet, choose life and month and add.
 * Adding marks the entry in "misc8" and stores an asset with its client at once, while the
 * balancing entry reaches the tab only when the scripted scheduler has advanced a tenth of a
 * second. Alerts are scripted too, so an answer has to be queued before the command that asks for
 * it.
 */
#include "ledgers/depreciation.h"
#include "ledgers/depreciationcontroller.h"

#include <gtest/gtest.h>

#include <QTimeZone>

#include "depreciationfixture.h"

using namespace selvano;
using namespace depreciationfixture;

namespace {

// Alert messages are compared with these texts as whole strings, so a change of wording in the
// program has to be repeated here.
const QString kNoPeriod = QStringLiteral("Please select a period.");
const QString kNoDate = QStringLiteral("Please select a date.");
const QString kNoChart =
    QStringLiteral("In order to make use of the depreciation feature, you need to use a chart of accounts.");
const QString kAlreadyUsed =
    QStringLiteral("The entry was already used to create a depreciation entry. Do you really want to add it twice?");

// A Date is a point in time, so the calendar day depends on the zone; this takes the local one. A
// value that holds no date gives a null QDate, which makes the comparison fail instead of reading
// an empty result.
QDate localDay(const Value& v)
{
    return v.toDate() ? v.toDate()->toDateTime().toLocalTime().date() : QDate();
}

// Returns every match, not just the first, so that a caller can check for exactly one account and
// notice a duplicate.
RecordList accountsNumbered(const RecordPtr& client, const QString& number)
{
    RecordList found;
    for (const RecordPtr& a : client->records(k("accounts")))
        if (a->text(k("number")) == number)
            found << a;
    return found;
}

} // namespace

// ---- The arithmetic ------------------------------------------------------------------------

TEST(DepreciationArithmetic, SinglePrecisionFiguresInTheOrderGiven)
{
    // One row of input and expected result. The net cost goes in negative, as entries store it,
    // while the rate and the balancing amount come out positive.
    struct Case {
        float expenseWithout;
        qint64 years;
        // The month choice. 1 to 12 are the months of the first year; 14 gives the same result as
        // 7, and 13 the same as 1.
        qint64 split;
        float rate;
        // Net cost less the first year's share, which runs from the chosen month to December, that
        // is 13 − month twelfths of the rate. For 1200 over 3 years from month 7: 400 × 6/12 =
        // 200, leaving 1000. From month 12 only one twelfth, 33.33, comes off, leaving 1166.67.
        float compensation;
    };
    const Case cases[] = {
        {-1200.0f, 3, 7, 400.0f, 1000.0f},
        {-1200.0f, 3, 14, 400.0f, 1000.0f},
        {-1200.0f, 3, 1, 400.0f, 800.0f},
        {-1200.0f, 3, 13, 400.0f, 800.0f},
        {-1200.0f, 3, 12, 400.0f, 1166.6666f},
        // Eleven twelfths of 33.333332 round up: not the 833.33331 of the exact share.
        {-1200.0f, 3, 2, 400.0f, 833.33337f},
        {-1000.0f, 3, 7, 333.33334f, 833.33331f},
        {-1000.0f, 3, 12, 333.33334f, 972.22223f},
        // Kind 0: nothing to write off.
        {0.0f, 3, 7, 0.0f, 0.0f},
        // A life of one year: the first year bears its months.
        {-1200.0f, 1, 7, 1200.0f, 600.0f},
    };
    for (const Case& c : cases) {
        // The last argument is the previous balancing amount. No row expects −1, so a result that
        // was left untouched fails. In the check of the net cost, negating 0.0f gives −0.0 and
        // adding 0.0f turns that into +0.0, which is the sign expected for the row without
        // amounts.
        const depreciation::Figures f = depreciation::calculate(c.expenseWithout, 19.5f, c.years, c.split, -1.0f);
        // The net cost of an entry without amounts is 0, never −0.
        EXPECT_TRUE(sameBits(-c.expenseWithout + 0.0f, f.netto)) << c.years << "/" << c.split;
        // The tax is handed through unchanged and takes no part in the other figures.
        EXPECT_TRUE(sameBits(19.5f, f.tax));
        EXPECT_TRUE(sameBits(c.rate, f.rate)) << c.expenseWithout << "/" << c.years;
        // The expected values depend on the order of the float operations. Rearranging the formula
        // can change the last bit and fail here although the rounded amount looks the same.
        EXPECT_TRUE(sameBits(c.compensation, f.compensationAmount)) << c.expenseWithout << "/" << c.split;
    }
    // A month choice that names none leaves the balancing amount as it was.
    for (qint64 split : {0, -1, 15, 99})
        EXPECT_TRUE(sameBits(123.0f, depreciation::calculate(-1200.0f, 0.0f, 3, split, 123.0f).compensationAmount)) << split;
    // Before a life is chosen there is nothing to divide by: both amounts are 0, not infinite.
    for (qint64 years : {0, -2}) {
        // Unlike an unknown month, a life of 0 or less does not keep the previous amount: the 55
        // passed in must come back as 0. The net cost is still worked out.
        const depreciation::Figures f = depreciation::calculate(-1200.0f, 0.0f, years, 7, 55.0f);
        EXPECT_TRUE(sameBits(1200.0f, f.netto));
        EXPECT_TRUE(sameBits(0.0f, f.rate)) << years;
        EXPECT_TRUE(sameBits(0.0f, f.compensationAmount)) << years;
    }
    // Amounts are rounded to two decimals and grouped by thousands for display; the figures
    // themselves stay unrounded.
    EXPECT_EQ(depreciation::amountText(1166.6666f), QStringLiteral("1,166.67"));
}

// The end is the acquisition plus (life − 1) × 365 days, so the first year counts as already
// begun. Life 3 adds 730 days to 15 July 2014 and lands on 14 July 2016, a day short because of 29
// February 2016.
TEST(DepreciationArithmetic, TheEndDateCountsDaysOf86400Seconds)
{
    const Date acquired = noon(2014, 7, 15);
    const QDateTime start = acquired.toDateTime().toLocalTime();
    EXPECT_EQ(depreciation::endDate(acquired, 3).toDateTime().toLocalTime(), start.addDays(730));
    EXPECT_EQ(localDay(Value::date(depreciation::endDate(acquired, 3))), QDate(2016, 7, 14));
    EXPECT_EQ(depreciation::endDate(acquired, 2).seconds - acquired.seconds, 365.0 * 86400.0);
    // With a life of one year nothing is added and the asset ends on the day it was acquired.
    EXPECT_EQ(depreciation::endDate(acquired, 1), acquired);
    // 20 years of 365 days fall short of the calendar by the leap days.
    EXPECT_EQ(localDay(Value::date(depreciation::endDate(acquired, 20))), QDate(2033, 7, 10));
    EXPECT_EQ(depreciation::yearText(Value::date(acquired)), QStringLiteral("2014"));
    // A value without a date gives an empty text, not a year such as 0 or 1970.
    EXPECT_EQ(depreciation::yearText(Value()), QString());
    // New Year's night in Berlin is still the old year in UTC: the year is the local one.
    const Date newYear = Date::fromDateTime(QDateTime(QDate(2015, 1, 1), QTime(0, 30), QTimeZone("Europe/Berlin")));
    // Half past midnight in Berlin is 23:30 UTC on 31 December 2014. The expectation therefore
    // needs a local zone at least half an hour ahead of UTC on the machine that runs the test.
    EXPECT_EQ(depreciation::yearText(Value::date(newYear)), QStringLiteral("2015"));
}

// ---- Adding an asset -------------------------------------------------------------------------

TEST(Depreciation, AnAssetItsMarkAndTheBalancingEntryATenthOfASecondLater)
{
    // The whole path of one asset: sheet defaults, figures, stored asset, delayed balancing entry
    // and its protection in the entry editor.
    DepreciationWorld w;
    const RecordPtr laptop = w.addEntry();
    w.openSheet();
    ASSERT_TRUE(w.adding().isAddSheetOpen());
    // The sheet starts without a life, keeps the balancing entry on and shows 0 until a life is chosen.
    EXPECT_EQ(w.settings.integerValue(k("selectedAFATag")), 0);
    EXPECT_TRUE(w.settings.boolValue(k("allowanceCompensationBOOL")));
    EXPECT_EQ(w.adding().rate(), 0.0f);
    EXPECT_EQ(w.adding().compensationAmount(), 0.0f);
    EXPECT_EQ(w.adding().title(), QStringLiteral("Laptop"));

    w.adding().setLife(3);
    w.adding().setSplit(7);
    w.adding().setComment(QStringLiteral("Büro"));
    // The figures follow the setters at once, without a separate call to calculate: 1200 / 3 =
    // 400, and 1200 − 400 × 6/12 = 1000.
    EXPECT_TRUE(sameBits(400.0f, w.adding().rate()));
    EXPECT_TRUE(sameBits(1000.0f, w.adding().compensationAmount()));
    EXPECT_TRUE(w.log.lines().contains(QStringLiteral("compensationAmount: 1000.000000")));
    ASSERT_TRUE(w.adding().addAllowanceItem());
    EXPECT_FALSE(w.adding().isAddSheetOpen());

    // This mark is what later makes the sheet ask before the same entry is used again.
    EXPECT_EQ(laptop->text(k("misc8")), QStringLiteral("isAllowance"));
    ASSERT_EQ(w.assets().size(), 1);
    const RecordPtr asset = w.assets().first();
    // The new asset becomes the selected one, so the commands for yearly entries and deletes work
    // on it without a further selection.
    EXPECT_EQ(w.ctl.allowancesController->selectedObject(), asset);
    // Assets keep their name under the key "titel", entries under "title". Mixing up the two keys
    // would read the wrong field.
    EXPECT_EQ(asset->text(k("titel")), QStringLiteral("Laptop"));
    EXPECT_EQ(asset->text(k("comment")), QStringLiteral("Büro"));
    EXPECT_EQ(asset->text(k("duePeriod")), QStringLiteral("%1 Years").arg(3));
    // The asset holds positive sums although the entry's net amount is −1200. Its tax amount, 228,
    // is the tax of the entry.
    EXPECT_TRUE(sameBits(1200.0f, asset->floatValue(k("sumComplete"))));
    EXPECT_TRUE(sameBits(400.0f, asset->floatValue(k("sumPerYear"))));
    EXPECT_TRUE(sameBits(228.0f, asset->floatValue(k("taxAmount"))));
    // The kind is checked apart from the number, so a sum stored as another kind of number fails
    // even if its value is right.
    EXPECT_EQ(asset->value(k("sumPerYear")).kind(), Value::Kind::Float);
    // The asset dates from the purchase, not from the moment it is added; its creation year and
    // end date follow from that.
    EXPECT_EQ(asset->value(k("dateCreated")), laptop->value(k("date")));
    EXPECT_EQ(localDay(asset->value(k("endDate"))), QDate(2016, 7, 14));
    EXPECT_EQ(asset->text(k("creationYear")), QStringLiteral("2014"));
    EXPECT_EQ(asset->text(k("dueYear")), QStringLiteral("2016"));

    // The balancing entry waits a tenth of a second.
    w.scheduler.advance(0.09);
    // The scheduler's clock moves only through advance, so the steps add up: nothing after 0.09 s,
    // the entry after 0.09 + 0.01 s.
    EXPECT_TRUE(w.balancingEntries(w.tab).isEmpty());
    w.scheduler.advance(0.01);
    ASSERT_EQ(w.balancingEntries(w.tab).size(), 1);
    const RecordPtr balancing = w.balancingEntries(w.tab).first();
    EXPECT_EQ(balancing->value(k("kind")), Value::int32(1));
    EXPECT_FALSE(balancing->flag(k("taxBool")));
    // These four fields hold the amount as +1000, whereas an ordinary expense keeps its expense
    // fields negative. Code that handles entries by sign has to allow for this.
    for (const char* key : {"expenseWith", "expenseWithout", "finalAmountWithout", "finalAmount"}) {
        EXPECT_TRUE(sameBits(1000.0f, balancing->floatValue(k(key)))) << key;
        EXPECT_EQ(balancing->value(k(key)).kind(), Value::Kind::Float) << key;
    }
    EXPECT_EQ(balancing->floatValue(k("finalAmountWith")), 0.0f);
    EXPECT_EQ(balancing->floatValue(k("taxFee")), 0.0f);
    EXPECT_EQ(balancing->text(k("title")), QStringLiteral("Balancing Item Laptop"));
    EXPECT_EQ(balancing->text(k("account")), QStringLiteral("Balancing Item"));
    EXPECT_EQ(balancing->value(k("date")), laptop->value(k("date")));
    EXPECT_EQ(w.adding().compensationDate(), *laptop->value(k("date")).toDate());
    // The laptop stays selected.
    EXPECT_EQ(w.ctl.itemsController->selectedObject(), laptop);

    // The entry editor refuses to edit it.
    w.ctl.itemsController->setSelectedObjects({balancing});
    const int beeps = w.alerts.beeps();
    w.editor->entries().editItem();
    EXPECT_EQ(w.alerts.beeps(), beeps + 1);
    EXPECT_EQ(w.alerts.last().title, QStringLiteral("Sorry!"));
    EXPECT_FALSE(w.editor->entries().itemWindow().visible());
    // Recalculating must leave the amounts alone; the ordinary expense arithmetic would replace
    // the positive 1000.
    w.editor->entries().calculateItem();
    EXPECT_TRUE(sameBits(1000.0f, balancing->floatValue(k("expenseWith"))));
}

// Life 2 adds 365 days, from 15 July 2014 to 15 July 2015, and writes off 1200 / 2 = 600 a year.
// The clock is moved by ten times the usual delay to show that no balancing entry was scheduled.
TEST(Depreciation, LifeTwoEndsAYearOfDaysLaterAndNoBalancingEntryWhenNotWanted)
{
    DepreciationWorld w;
    const RecordPtr laptop = w.addEntry();
    w.openSheet();
    w.adding().setLife(2);
    w.adding().setSplit(1);
    w.adding().setBalancingWanted(false);
    ASSERT_TRUE(w.adding().addAllowanceItem());
    w.scheduler.advance(1.0);
    EXPECT_TRUE(w.balancingEntries(w.tab).isEmpty());
    EXPECT_EQ(laptop->text(k("misc8")), QStringLiteral("isAllowance"));
    ASSERT_EQ(w.assets().size(), 1);
    const RecordPtr asset = w.assets().first();
    EXPECT_EQ(asset->value(k("endDate")).toDate()->seconds - laptop->value(k("date")).toDate()->seconds, 365.0 * 86400.0);
    EXPECT_EQ(asset->text(k("dueYear")), QStringLiteral("2015"));
    EXPECT_TRUE(sameBits(600.0f, asset->floatValue(k("sumPerYear"))));
}

// The sheet is stricter than the arithmetic: a life of 1 can be calculated but not added. Each row
// has just one bad choice, so the message shows which check refused it. Months are accepted from 1
// to 14.
TEST(Depreciation, RefusalsKeepTheSheetOpenAndStoreNothing)
{
    DepreciationWorld w;
    const RecordPtr laptop = w.addEntry();
    w.openSheet();
    struct Case {
        qint64 life;
        qint64 split;
        QString message;
    };
    const Case cases[] = {
        {0, 7, kNoPeriod}, {1, 7, kNoPeriod}, {-3, 7, kNoPeriod}, {3, 0, kNoDate}, {3, -1, kNoDate}, {3, 15, kNoDate},
    };
    for (const Case& c : cases) {
        // Clearing the alerts for each row keeps the counts of one beep and one alert valid for
        // that row alone.
        w.alerts.clear();
        w.adding().setLife(c.life);
        w.adding().setSplit(c.split);
        EXPECT_FALSE(w.adding().addAllowanceItem()) << c.life << "/" << c.split;
        EXPECT_EQ(w.alerts.beeps(), 1);
        ASSERT_EQ(w.alerts.count(), 1);
        EXPECT_EQ(w.alerts.last().title, QStringLiteral("Error!"));
        EXPECT_EQ(w.alerts.last().message, c.message);
        EXPECT_EQ(w.alerts.last().buttons, QStringList{QStringLiteral("OK")});
        EXPECT_TRUE(w.adding().isAddSheetOpen());
    }
    // Moving the clock on proves that a refusal left no delayed balancing entry behind. The tab
    // still holds just the laptop.
    w.scheduler.advance(1.0);
    EXPECT_TRUE(w.assets().isEmpty());
    EXPECT_TRUE(laptop->text(k("misc8")).isEmpty());
    EXPECT_EQ(w.tabEntries(w.tab).size(), 1);

    // Cancel closes the sheet and stores nothing either.
    w.adding().setLife(3);
    w.adding().setSplit(7);
    w.adding().cancelAllowanceAddSheet();
    EXPECT_FALSE(w.adding().isAddSheetOpen());
    // Life and month are valid here, so it is the closed sheet alone that makes the add fail.
    EXPECT_FALSE(w.adding().addAllowanceItem());
    EXPECT_TRUE(w.assets().isEmpty());
}

// Income (kind 2) cannot be written off. An entry of kind 0 may open the sheet, but its net cost
// of 0 keeps the rate and the balancing amount at 0 whatever life and month are chosen.
TEST(Depreciation, AnIncomeIsRefusedWithABeepAndKindZeroOpensWithZeros)
{
    DepreciationWorld w;
    NewEntry income;
    income.kind = 2;
    w.addEntry(income);
    w.openSheet();
    EXPECT_FALSE(w.adding().isAddSheetOpen());
    EXPECT_EQ(w.alerts.beeps(), 1);
    ASSERT_EQ(w.alerts.count(), 1);
    EXPECT_EQ(w.alerts.last().title, QStringLiteral("Whoa, Easy Tiger!"));
    EXPECT_EQ(w.alerts.last().buttons, QStringList{QStringLiteral("OK")});

    NewEntry none;
    none.kind = 0;
    none.expenseWithout = 0.0f;
    w.addEntry(none);
    w.adding().openAllowanceAddSheet();
    ASSERT_TRUE(w.adding().isAddSheetOpen());
    w.adding().setLife(3);
    w.adding().setSplit(7);
    EXPECT_EQ(w.adding().netto(), 0.0f);
    EXPECT_EQ(w.adding().rate(), 0.0f);
    EXPECT_EQ(w.adding().compensationAmount(), 0.0f);
}

TEST(Depreciation, TheBalancingAccountIsAddedToEveryChartThatLacksItAndTheNoticeShowsOnce)
{
    DepreciationWorld w;
    // Held on to before the chart is cleared, so that the same account can be put back for the
    // second attempt.
    const RecordPtr chartAccount = w.client->records(k("accounts")).first();
    w.client->mutableRecords(k("accounts")).clear();
    // The list was changed behind the controller's back, so the controller has to be told.
    w.ctl.accountController->contentDidChange();
    w.addEntry();

    // An empty chart at the first use: refused, and checked again next time.
    w.adding().openAllowanceAddSheet();
    // These steps call openAllowanceAddSheet directly, because the fixture's openSheet would set
    // the first set-up flag and hide the behaviour under test.
    EXPECT_FALSE(w.adding().isAddSheetOpen());
    EXPECT_EQ(w.alerts.beeps(), 1);
    EXPECT_TRUE(w.shown(kNoChart));
    EXPECT_FALSE(w.settings.boolValue(k("isFirstDepreciationSetupDone")));
    EXPECT_TRUE(w.client->records(k("accounts")).isEmpty());

    // A chart with accounts: "ZZ 9999" titled with the label text, and the notice.
    w.ctl.accountController->addObject(chartAccount);
    // Another label than the fixture's shows that the account title is read from the settings and
    // not fixed in the code.
    w.settings.setString(k("locBalancingItem"), QStringLiteral("Ausgleichsposten"));
    w.alerts.clear();
    w.adding().openAllowanceAddSheet();
    EXPECT_TRUE(w.adding().isAddSheetOpen());
    ASSERT_EQ(accountsNumbered(w.client, QStringLiteral("ZZ 9999")).size(), 1);
    EXPECT_EQ(accountsNumbered(w.client, QStringLiteral("ZZ 9999")).first()->text(k("title")), QStringLiteral("Ausgleichsposten"));
    ASSERT_EQ(w.alerts.count(), 1);
    EXPECT_EQ(w.alerts.last().title, QStringLiteral("Watch Out!"));
    EXPECT_TRUE(w.alerts.last().message.contains(QStringLiteral("ZZ 9999")));
    EXPECT_EQ(w.alerts.last().buttons, QStringList{QStringLiteral("OK")});
    // The flag is set only once the account exists. From then on it silences the notice, but the
    // account is still added to charts that lack it, as the second client shows below.
    EXPECT_TRUE(w.settings.boolValue(k("isFirstDepreciationSetupDone")));

    // The third start: neither a second account nor the notice.
    w.adding().cancelAllowanceAddSheet();
    w.alerts.clear();
    w.adding().openAllowanceAddSheet();
    EXPECT_TRUE(w.adding().isAddSheetOpen());
    EXPECT_EQ(w.alerts.count(), 0);
    EXPECT_EQ(accountsNumbered(w.client, QStringLiteral("ZZ 9999")).size(), 1);
    w.adding().cancelAllowanceAddSheet();

    // A client made later, even with an empty chart, gets the account too, without the notice.
    const RecordPtr second = DepreciationWorld::makeClient(QStringLiteral("Zweite"));
    second->mutableRecords(k("accounts")).clear();
    // The client controller shares this list, so appending needs contentDidChange. Client, year
    // and tab are then selected in that order, since addEntry puts its entry into the selected
    // tab.
    w.clients->append(second);
    w.ctl.clientController->contentDidChange();
    w.ctl.clientController->setSelectedObjects({second});
    w.ctl.yearController->setSelectionIndex(0);
    w.ctl.listController->setSelectionIndex(0);
    w.addEntry();
    w.adding().openAllowanceAddSheet();
    EXPECT_TRUE(w.adding().isAddSheetOpen());
    EXPECT_EQ(w.alerts.count(), 0);
    EXPECT_EQ(accountsNumbered(second, QStringLiteral("ZZ 9999")).size(), 1);
    EXPECT_EQ(accountsNumbered(w.client, QStringLiteral("ZZ 9999")).size(), 1);
}

TEST(Depreciation, AnEntryAlreadyUsedIsQuestioned)
{
    DepreciationWorld w;
    // Keeps the first-use notice out of the alert counts below.
    w.settings.setBool(k("isFirstDepreciationSetupDone"), true);
    const RecordPtr entry = w.addEntry();
    // Three characters do not count.
    entry->setValue(k("misc8"), Value::string(QStringLiteral("abc")));
    w.adding().openAllowanceAddSheet();
    EXPECT_TRUE(w.adding().isAddSheetOpen());
    EXPECT_EQ(w.alerts.count(), 0);
    w.adding().cancelAllowanceAddSheet();

    // Eleven characters count as a mark where three did not.
    entry->setValue(k("misc8"), Value::string(QStringLiteral("isAllowance")));
    // "Cancel" is the default button: Return cancels, as do Escape and the close box.
    for (const int answer : {kAlertDefault, ScriptedAlerts::kEscape}) {
        w.alerts.clear();
        w.alerts.queueAnswer(answer);
        w.adding().openAllowanceAddSheet();
        EXPECT_FALSE(w.adding().isAddSheetOpen());
        ASSERT_EQ(w.alerts.count(), 1);
        EXPECT_EQ(w.alerts.last().message, kAlreadyUsed);
        EXPECT_EQ(w.alerts.last().buttons, (QStringList{QStringLiteral("Cancel"), QStringLiteral("Add \u2026")}));
    }

    w.alerts.queueAnswer(kAlertAlternate); // Add …
    w.adding().openAllowanceAddSheet();
    EXPECT_TRUE(w.adding().isAddSheetOpen());
}

// The sheet holds on to the entry it was opened for, and the scheduled balancing entry holds on to
// its own data. Neither may read the current selection or the current sheet again.
TEST(Depreciation, TheSheetWorksOnItsOwnEntryAndTheBalancingEntryGoesIntoThatEntrysTab)
{
    DepreciationWorld w;
    NewEntry other;
    other.title = QStringLiteral("Drucker");
    other.expenseWithout = -600.0f;
    other.date = noon(2014, 7, 20);
    const RecordPtr laptop = w.addEntry();
    const RecordPtr printer = w.addEntry(other);
    // Adding the printer selected it, so the laptop has to be selected again before the sheet
    // opens.
    w.ctl.itemsController->setSelectedObjects({laptop});
    w.openSheet();
    w.adding().setLife(3);
    // The list selection moves while the sheet is open.
    w.ctl.itemsController->setSelectedObjects({printer});
    // This recalculates while the printer is selected. Using the printer's 600 would give 600 −
    // 200 × 6/12 = 500 instead of 1000.
    w.adding().setSplit(7);
    EXPECT_EQ(w.adding().title(), QStringLiteral("Laptop"));
    ASSERT_TRUE(w.adding().addAllowanceItem());
    EXPECT_EQ(laptop->text(k("misc8")), QStringLiteral("isAllowance"));
    EXPECT_TRUE(printer->text(k("misc8")).isEmpty());
    EXPECT_EQ(w.assets().first()->text(k("titel")), QStringLiteral("Laptop"));

    // Before the balancing entry is made the user opens the other tab and starts another sheet.
    w.ctl.listController->setSelectedObjects({w.otherTab});
    NewEntry third;
    third.title = QStringLiteral("Stuhl");
    third.expenseWithout = -300.0f;
    w.addEntry(third);
    w.adding().openAllowanceAddSheet();
    // The open sheet now stands at 300 − 60 = 240 for "Stuhl". If the pending balancing entry read
    // the sheet when it is made, it would take that title and amount.
    w.adding().setLife(5);
    w.adding().setSplit(1);
    w.scheduler.advance(0.1);
    EXPECT_TRUE(w.balancingEntries(w.otherTab).isEmpty());
    ASSERT_EQ(w.balancingEntries(w.tab).size(), 1);
    const RecordPtr balancing = w.balancingEntries(w.tab).first();
    EXPECT_EQ(balancing->text(k("title")), QStringLiteral("Balancing Item Laptop"));
    EXPECT_TRUE(sameBits(1000.0f, balancing->floatValue(k("finalAmount"))));
    EXPECT_EQ(balancing->value(k("date")), laptop->value(k("date")));
}

// The selected client changes between opening the sheet and adding. Asset and balancing entry must
// still go to the client and the tab of the entry; w.assets() reads the first client.
TEST(Depreciation, TheAssetGoesToTheEntrysClientWhenAnotherClientIsChosenMeanwhile)
{
    DepreciationWorld w;
    const RecordPtr laptop = w.addEntry();
    w.openSheet();
    w.adding().setLife(3);
    w.adding().setSplit(7);
    const RecordPtr second = DepreciationWorld::makeClient(QStringLiteral("Zweite"));
    w.clients->append(second);
    w.ctl.clientController->contentDidChange();
    w.ctl.clientController->setSelectedObjects({second});
    ASSERT_TRUE(w.adding().addAllowanceItem());
    w.scheduler.advance(0.1);
    EXPECT_EQ(w.assets().size(), 1);
    EXPECT_TRUE(second->records(k("allowances")).isEmpty());
    EXPECT_EQ(w.balancingEntries(w.tab).size(), 1);
    EXPECT_EQ(laptop->text(k("misc8")), QStringLiteral("isAllowance"));
}

TEST(Depreciation, TheSelectionIsRestoredByEntryWhenTheBalancingEntrySortsBeforeIt)
{
    DepreciationWorld w;
    NewEntry later;
    later.title = QStringLiteral("Drucker");
    later.date = noon(2014, 7, 30);
    const RecordPtr laptop = w.addEntry();
    const RecordPtr printer = w.addEntry(later);
    w.ctl.itemsController->setSelectedObjects({laptop});
    ASSERT_TRUE(w.depreciate(3, 7));
    w.ctl.itemsController->setSelectedObjects({printer});
    // Taken before the balancing entry exists. Restoring the selection by this index would
    // afterwards pick one of the 15 July entries, as the printer has moved down by one.
    const qsizetype printerIndex = w.ctl.itemsController->selectionIndex();
    w.scheduler.advance(0.1);
    // The balancing entry (15 July) sorts before the printer (30 July): the printer stays selected.
    EXPECT_EQ(w.ctl.itemsController->selectedObject(), printer);
    EXPECT_EQ(w.ctl.itemsController->selectionIndex(), printerIndex + 1);
    EXPECT_EQ(w.tabEntries(w.tab).size(), 3);
}

// A typed name replaces the entry's title for the asset and the balancing entry. Later changes of
// life, month or the balancing choice recalculate the figures but must not reset the name.
TEST(Depreciation, ANameTypedInTheSheetSurvivesLaterChanges)
{
    DepreciationWorld w;
    w.addEntry();
    w.openSheet();
    w.adding().setTitle(QStringLiteral("MacBook 13\""));
    w.adding().setLife(4);
    w.adding().setSplit(3);
    w.adding().setBalancingWanted(true);
    EXPECT_EQ(w.adding().title(), QStringLiteral("MacBook 13\""));
    ASSERT_TRUE(w.adding().addAllowanceItem());
    w.scheduler.advance(0.1);
    EXPECT_EQ(w.assets().first()->text(k("titel")), QStringLiteral("MacBook 13\""));
    EXPECT_EQ(w.balancingEntries(w.tab).first()->text(k("title")), QStringLiteral("Balancing Item MacBook 13\""));
    // The next sheet starts from its entry's title again (the entry is used now: "Add …").
    w.alerts.queueAnswer(kAlertAlternate);
    w.openSheet();
    EXPECT_EQ(w.adding().title(), QStringLiteral("Laptop"));
}

// Four commands without a selection give four beeps and no alert, so each has to stop before it
// asks or stores anything.
TEST(Depreciation, CommandsWithoutASelectionBeep)
{
    DepreciationWorld w;
    w.settings.setBool(k("isFirstDepreciationSetupDone"), true);
    w.adding().openAllowanceAddSheet();
    w.controller->deleteAllowanceItem();
    w.controller->createNewItemFromAllowance();
    w.controller->balancing().calculateCompensationItem();
    EXPECT_EQ(w.alerts.beeps(), 4);
    EXPECT_EQ(w.alerts.count(), 0);
    EXPECT_FALSE(w.adding().isAddSheetOpen());
}

// ---- Yearly entries and deletes --------------------------------------------------------------

TEST(Depreciation, TheYearlyEntryOpensInTheEntryEditorWithItsArithmetic)
{
    DepreciationWorld w;
    w.addEntry();
    ASSERT_TRUE(w.depreciate(3, 7));
    w.scheduler.advance(0.1);
    // A year later, in the other tab.
    w.ctl.listController->setSelectedObjects({w.otherTab});
    // The asset is still selected from being added, and the new entry goes into the tab that is
    // selected now, not into the one the laptop came from.
    w.controller->createNewItemFromAllowance();
    ASSERT_EQ(w.tabEntries(w.otherTab).size(), 1);
    const RecordPtr yearly = w.tabEntries(w.otherTab).first();
    EXPECT_EQ(w.ctl.itemsController->selectedObject(), yearly);
    EXPECT_EQ(yearly->text(k("title")), QStringLiteral("(Depreciation) Laptop"));
    EXPECT_EQ(yearly->value(k("kind")), Value::int32(1));
    EXPECT_FALSE(yearly->flag(k("taxBool")));
    // The amount is the positive yearly rate, while both expense fields hold it as −400. They are
    // equal because the entry carries no tax.
    EXPECT_EQ(yearly->value(k("amount")), Value::float32(400.0f));
    EXPECT_TRUE(sameBits(-400.0f, yearly->floatValue(k("expenseWith"))));
    EXPECT_TRUE(sameBits(-400.0f, yearly->floatValue(k("expenseWithout"))));
    EXPECT_EQ(yearly->floatValue(k("taxFee")), 0.0f);
    EXPECT_EQ(w.editor->entries().itemWindow().mode, AddController::ItemWindowMode::EditEntry);

    // Without a tab there is nowhere to put it.
    w.ctl.listController->setSelectionIndexes({});
    // Cleared so that the count covers only the refusal that follows.
    w.alerts.clear();
    w.controller->createNewItemFromAllowance();
    ASSERT_EQ(w.alerts.count(), 1);
    EXPECT_EQ(w.alerts.last().message, QStringLiteral("You need to create a tab first."));
    EXPECT_EQ(w.tabEntries(w.otherTab).size(), 1);
}

// Deleting removes the asset alone. As the mark stays, opening the sheet on the laptop again would
// still ask whether to add it twice.
TEST(Depreciation, DeletingAnAssetLeavesTheMarkAndTheEntries)
{
    DepreciationWorld w;
    const RecordPtr laptop = w.addEntry();
    ASSERT_TRUE(w.depreciate(3, 7));
    w.scheduler.advance(0.1);
    ASSERT_EQ(w.assets().size(), 1);

    // "Cancel" is the default button: Return deletes nothing, nor do Escape and the close box.
    w.alerts.queueAnswers({kAlertDefault, ScriptedAlerts::kEscape});
    // Two calls use up the two queued answers, one for Return and one for Escape.
    w.controller->deleteAllowanceItem();
    w.controller->deleteAllowanceItem();
    EXPECT_EQ(w.assets().size(), 1);
    ASSERT_EQ(w.alerts.count(), 2);
    for (const auto& shown : w.alerts.shown()) {
        EXPECT_EQ(shown.alert.title, QStringLiteral("Warning!"));
        EXPECT_EQ(shown.alert.buttons, (QStringList{QStringLiteral("Cancel"), QStringLiteral("Delete")}));
    }

    w.alerts.queueAnswer(kAlertAlternate); // Delete
    w.controller->deleteAllowanceItem();
    EXPECT_TRUE(w.assets().isEmpty());
    EXPECT_EQ(laptop->text(k("misc8")), QStringLiteral("isAllowance"));
    EXPECT_EQ(w.balancingEntries(w.tab).size(), 1);
}

TEST(Depreciation, TheOfferedExpenseArithmeticUsesTheConfiguredRatesAndSparesBalancingEntries)
{
    DepreciationWorld w;
    // Replaces the fixture's first rate of 20, so the result shows that the rate comes from the
    // settings. An entry with tax tag 1 uses this rate.
    w.settings.setInteger(k("prefs1Rate"), 19);
    NewEntry e;
    const RecordPtr entry = w.addEntry(e);
    entry->setValue(k("amount"), Value::float32(119.0f));
    entry->setValue(k("taxTag"), Value::int32(1));
    entry->setValue(k("taxBool"), Value::boolean(true));
    entry->setValue(k("group"), Value::string(QStringLiteral("Technik")));
    w.controller->balancing().calculateCompensationItem();
    // Tax contained in a gross amount: amount − 100 × amount / (100 + rate), here 119 − 100 = 19.
    // The expense is then −119 with tax and −100 without. The operations are in the order needed
    // for an exact match.
    const float vat = 119.0f - 100.0f * 119.0f / 119.0f;
    EXPECT_TRUE(sameBits(vat, entry->floatValue(k("taxFee"))));
    EXPECT_TRUE(sameBits(vat, entry->floatValue(k("taxFeeGet"))));
    EXPECT_TRUE(sameBits(-119.0f, entry->floatValue(k("expenseWith"))));
    EXPECT_TRUE(sameBits(-119.0f + vat, entry->floatValue(k("expenseWithout"))));
    EXPECT_TRUE(sameBits(19.0f, entry->floatValue(k("taxPerecent"))));
    // Calculating also stores the entry's group and kind in the settings.
    EXPECT_EQ(w.settings.stringValue(k("itemRememberGroup")), QStringLiteral("Technik"));
    EXPECT_EQ(w.settings.integerValue(k("itemRememberKind")), 1);

    // The account number alone marks an entry as a balancing entry. With it set, the new amount of
    // 5 is ignored and the expense stays at −119 instead of becoming −5.
    entry->setValue(k("accountNumber"), Value::string(QStringLiteral("ZZ 9999")));
    entry->setValue(k("amount"), Value::float32(5.0f));
    w.controller->balancing().calculateCompensationItem();
    EXPECT_TRUE(sameBits(-119.0f, entry->floatValue(k("expenseWith"))));
}
