// The arithmetic run on the selected entry: what it reads (the amount field's
// number, the entry's flags, the rate settings), what it writes (the amount
// keys, the remembered settings, allowCashBook) and the window state it sets.
#include "editing/vatarithmetic.h"

#include <cmath>

#include "entryfixture.h"

using namespace selvano;
using namespace selvano::testing;
using Tint = AddController::Tint;

namespace {
// Adds nothing to EntryFixture. The tests start the arithmetic by typing an amount, by calling
// calculateItem() or by running a deferred step, and then read the entry, the settings and the
// window.
class CalculateItem : public EntryFixture {};
} // namespace

// All four cases type 119 gross at 19 %: the VAT contained in it is 119 / 119 * 19 = 19, which
// leaves 100 net. Kind 1 makes the signed amounts negative, kind 2 leaves them positive.
TEST_F(CalculateItem, TheFourCasesWithSignColourAndIcon)
{
    settings.setInteger(k("prefs1Rate"), 19);
    struct Case {
        int kind;
        bool vat;
        const char* image;
        const char* sign;
        Tint tint;
        // The final amounts carry the sign of the kind, the VAT figures do not. An expense books
        // its VAT under taxFeeGet, an income under taxFeePay, and the other of the two is 0.
        float finalAmount, finalAmountWithout, taxFee, taxFeeGet, taxFeePay;
        // The tag the entry holds after the run: with taxBool false the arithmetic sets it back to
        // 0.
        qint32 tagAfter;
    };
    const Case cases[] = {
        {1, true, "miniItemRedTax", "-", Tint::Expense, -119, -100, 19, 19, 0, 1},
        {1, false, "miniItemRed", "-", Tint::Expense, -119, -119, 0, 0, 0, 0},
        {2, true, "miniItemGreenTax", "+", Tint::Income, 119, 100, 19, 0, 19, 1},
        {2, false, "miniItemGreen", "+", Tint::Income, 119, 119, 0, 0, 0, 0},
    };
    for (const auto& cs : cases) {
        SCOPED_TRACE(cs.image);
        auto e = existingEntry(k("Miete"), cs.kind);
        setEntry("taxBool", Value::boolean(cs.vat));
        // The tag is 1 in the cases without VAT as well, so that the reset to 0 can be seen there.
        setEntry("taxTag", Value::int32(1));
        typeAmount(k("119"));
        EXPECT_EQ(e->value(k("image")), Value::image(k(cs.image)));
        EXPECT_TRUE(sameBits(cs.finalAmount, e->floatValue(k("finalAmount"))));
        EXPECT_TRUE(sameBits(cs.finalAmount, e->floatValue(k("finalAmountWith"))));
        EXPECT_TRUE(sameBits(cs.finalAmountWithout, e->floatValue(k("finalAmountWithout"))));
        EXPECT_TRUE(sameBits(cs.taxFee, e->floatValue(k("taxFee"))));
        EXPECT_TRUE(sameBits(cs.taxFeeGet, e->floatValue(k("taxFeeGet"))));
        EXPECT_TRUE(sameBits(cs.taxFeePay, e->floatValue(k("taxFeePay"))));
        EXPECT_EQ(e->value(k("taxTag")), Value::int32(cs.tagAfter));
        EXPECT_EQ(window().algebraicField.text, k(cs.sign));
        EXPECT_EQ(window().algebraicField.tint, cs.tint);
        EXPECT_EQ(window().sumField.tint, cs.tint);
        EXPECT_TRUE(window().sumField.enabled);
    }
}

// Kind 0 means that neither expense nor income is chosen yet, so there is no sign to compute with.
// The run then leaves the amounts alone, disables the amount field and still remembers the entry's
// date, group, account and VAT choice.
TEST_F(CalculateItem, KindZeroChangesNoKeyButWritesTheRememberedSettings)
{
    auto e = existingEntry(k("Noch offen"), 0, "50");
    const Date when = Date::fromUnixSeconds(1420070400); // 2015-01-01
    e->setValue(k("date"), Value::date(when));
    e->setValue(k("group"), Value::string(k("Büro")));
    e->setValue(k("account"), Value::string(k("Porto")));
    e->setValue(k("accountNumber"), Value::string(k("4910")));
    e->setValue(k("taxBool"), Value::boolean(true));
    e->setValue(k("taxTag"), Value::int32(3));
    e->setValue(k("taxFee"), Value::float32(7.0f)); // a stale value stays stale
    // Taken after the last set-up write, so comparing the whole dictionary catches any key the run
    // adds, removes or alters, including a recomputed taxFee.
    const Dict before = e->properties();

    c().entries().calculateItem();
    EXPECT_EQ(e->properties(), before);
    EXPECT_FALSE(window().sumField.enabled);
    EXPECT_EQ(window().algebraicField.text, QString());
    EXPECT_EQ(settings.value(k("rememberDate")).toDate(), when);
    EXPECT_EQ(settings.stringValue(k("itemRememberGroup")), k("Büro"));
    EXPECT_EQ(settings.stringValue(k("itemRememberAccount")), k("Porto"));
    EXPECT_EQ(settings.stringValue(k("itemRememberAccountNumber")), k("4910"));
    EXPECT_TRUE(settings.boolValue(k("itemRememberTaxBool")));
    EXPECT_EQ(settings.integerValue(k("itemRememberTaxTag")), 3);
    EXPECT_EQ(settings.integerValue(k("itemRememberKind")), 0);

    // An entry without a date removes the remembered date.
    e->properties().remove(k("date"));
    c().entries().calculateItem();
    EXPECT_FALSE(settings.contains(k("rememberDate")));
}

// While unpaidBool is true, openWith and openWithout repeat finalAmount and finalAmountWithout; a
// run on a paid entry brings both to 0. No rate is set here, and 120 giving 100 net shows that 20
// % is in force for tag 1.
TEST_F(CalculateItem, OpenItemsRepeatTheSignedAmountsUntilPaid)
{
    auto e = existingEntry(k("Rechnung 17"), 2);
    setEntry("taxBool", Value::boolean(true));
    setEntry("taxTag", Value::int32(1));
    setEntry("unpaidBool", Value::boolean(true));
    typeAmount(k("120"));
    EXPECT_TRUE(sameBits(120, e->floatValue(k("openWith"))));
    EXPECT_TRUE(sameBits(e->floatValue(k("finalAmountWithout")), e->floatValue(k("openWithout"))));
    EXPECT_TRUE(sameBits(100, e->floatValue(k("openWithout"))));

    // Marking it paid changes nothing stored until the arithmetic runs again.
    setEntry("unpaidBool", Value::boolean(false));
    EXPECT_TRUE(sameBits(120, e->floatValue(k("openWith"))));
    c().entries().calculateItem();
    EXPECT_TRUE(sameBits(0, e->floatValue(k("openWith"))));
    EXPECT_TRUE(sameBits(0, e->floatValue(k("openWithout"))));
}

// The tag picks the setting: 2 reads prefs2Rate and 3 reads prefs3Rate. The rate used is also
// stored on the entry as taxPerecent, so later changes to the settings do not alter what was
// already computed.
TEST_F(CalculateItem, RatesAreReadFromTheSettingsOnEveryRun)
{
    auto e = existingEntry(k("Buch"), 1, "107");
    setEntry("taxBool", Value::boolean(true));
    setEntry("taxTag", Value::int32(2));
    settings.setDouble(k("prefs2Rate"), 7.0);
    c().entries().calculateItem();
    EXPECT_TRUE(sameBits(7, e->floatValue(k("taxPerecent"))));
    // 107 gross at 7 % contains 107 / 107 * 7 = 7 of VAT. The expected figure comes from
    // containedVat() itself because the comparison is exact to the last bit.
    EXPECT_TRUE(sameBits(containedVat(107, 7), e->floatValue(k("taxFee"))));

    // A rate as the preferences field stores it (text) reads as its number.
    settings.setString(k("prefs3Rate"), k("5.5"));
    setEntry("taxTag", Value::int32(3));
    c().entries().calculateItem();
    EXPECT_TRUE(sameBits(5.5f, e->floatValue(k("taxPerecent"))));
    // The entry is an expense, so the contained VAT, about 5.58 at 5.5 %, also appears under
    // taxFeeGet.
    EXPECT_TRUE(sameBits(containedVat(107, 5.5f), e->floatValue(k("taxFeeGet"))));

    // Changing a rate leaves the stored amounts alone until the next run.
    settings.setDouble(k("prefs3Rate"), 10.0);
    EXPECT_TRUE(sameBits(5.5f, e->floatValue(k("taxPerecent"))));
}

TEST_F(CalculateItem, EmptyAmountTextLeavesAllowCashBookAsItWas)
{
    auto e = existingEntry(k("Ohne Betrag"), 1);
    // Both starting values are needed: with one alone, code that always wrote that same value
    // would pass.
    for (bool before : {true, false}) {
        settings.setBool(k("allowCashBook"), before);
        typeAmount(QString());
        EXPECT_EQ(settings.boolValue(k("allowCashBook")), before);
        // The expense sign is applied to the amount, and negating 0 as a float gives -0, which
        // equals 0 in an ordinary comparison but has other bits.
        EXPECT_TRUE(sameBits(0, e->floatValue(k("finalAmount")))); // A is 0, a positive zero
    }
    // The loop ends with the setting false, so the true below can only come from typing an amount.
    typeAmount(k("3"));
    EXPECT_TRUE(settings.boolValue(k("allowCashBook")));
}

TEST_F(CalculateItem, TheAmountIsTheNumberTheFieldHoldsInTheUsersLocale)
{
    struct Case {
        const char* locale;
        const char* typed;
        float amount;
        // The field is rewritten after the text is accepted: always two decimals, the locale's
        // decimal sign and no group separators, so " 1.250,5 " turns into "1250,50".
        const char* shown;
    };
    const Case cases[] = {
        {"de_DE", "12,50", 12.5f, "12,50"},
        {"de_DE", " 1.250,5 ", 1250.5f, "1250,50"},
        {"de_DE", "12.5", 12.5f, "12,50"}, // a point typed in German is still a decimal point
        {"en_GB", "1,250.5", 1250.5f, "1250.50"},
        {"en_GB", "84.03", 84.03f, "84.03"},
    };
    auto e = existingEntry(k("Tinte"), 1);
    for (const auto& cs : cases) {
        SCOPED_TRACE(cs.typed);
        // The locale must be in place before the text is typed, since it governs both the reading
        // and the rewriting of the field.
        c().entries().setAmountLocale(k(cs.locale));
        typeAmount(k(cs.typed));
        EXPECT_EQ(e->value(k("amount")), Value::float32(cs.amount));
        EXPECT_EQ(window().sumField.text, k(cs.shown));
        // The stored amount stays positive; the minus of an expense appears only in the computed
        // keys.
        EXPECT_TRUE(sameBits(-cs.amount, e->floatValue(k("finalAmount"))));
    }
}

TEST_F(CalculateItem, WithoutAChosenLocaleAmountsAreReadInTheProgramsLocale)
{
    // The program's locale (QLocale(), the user's system locale) rules, not "C".
    const QLocale before;
    auto e = existingEntry(k("Papier"), 1);
    // Clears the chosen locale, so that reading and showing amounts fall back to QLocale().
    c().entries().setAmountLocale(QString());
    for (const char* name : {"de_DE", "en_US"}) {
        SCOPED_TRACE(name);
        // The default locale belongs to the whole process, which is why it is saved above and put
        // back at the end; otherwise later tests in the same process would run with the last name
        // of this list.
        QLocale::setDefault(QLocale(k(name)));
        // The expectations follow the decimal sign really in force. With a comma, "1,250" is 1.25;
        // with a point, the comma only groups and "1,250.00" is 1250.
        const bool german = QLocale().decimalPoint() == QStringLiteral(",");
        typeAmount(k(german ? "1,250" : "1,250.00"));
        EXPECT_EQ(e->value(k("amount")), Value::float32(german ? 1.25f : 1250.0f));
        EXPECT_EQ(window().sumField.text, k(german ? "1,25" : "1250.00"));
    }
    QLocale::setDefault(before);
}

TEST_F(CalculateItem, AmountsBeyondTheBoundAreRefusedLikeText)
{
    // From about 3.4e36 the VAT steps overflow to -inf; far below that the sums lose units.
    auto e = existingEntry(k("Zu viel"), 1, "10");
    // A first run gives finalAmount the value -10, so the loop can tell a kept result from one
    // never computed.
    c().entries().calculateItem();
    // The list starts with the bound itself, 1000000000, which is already refused, and goes up to
    // the largest float. "inf" and "nan" are words a number parser may accept, so they need
    // refusing as well.
    for (const char* typed : {"1.000.000.000", "3,5e36", "340282346638528859811704183484516925440", "inf", "nan"}) {
        SCOPED_TRACE(typed);
        alerts.clear();
        typeAmount(k(typed));
        ASSERT_EQ(alerts.count(), 1);
        EXPECT_EQ(alerts.last().message, L("The amount is not a number. Please enter a positive amount."));
        EXPECT_EQ(e->value(k("amount")), Value::float32(10));
        EXPECT_TRUE(sameBits(-10, e->floatValue(k("finalAmount"))));
    }
    // The largest two-decimal amount below the bound is accepted although floats near it lie 64
    // apart and it is stored as exactly 1000000000. The bound therefore has to be tested on the
    // parsed number before it is narrowed to a float.
    typeAmount(k("999.999.999,99"));
    EXPECT_TRUE(std::isfinite(e->floatValue(k("taxFee"))));
    EXPECT_TRUE(sameBits(-999999999.99f, e->floatValue(k("finalAmount"))));
}

TEST_F(CalculateItem, AFieldHoldingAnUnroundedAmountComputesWithIt)
{
    // The calculator stores 59.500004 (half of 119 in single precision); the field
    // shows it with two decimals as every amount, and the arithmetic takes that very number.
    auto e = existingEntry(k("Hälfte"), 1);
    // The value is written to the entry directly, not typed, so the controller has to be told of
    // the change before the field shows it.
    e->setValue(k("amount"), Value::float32(119.0f / 100.0f * 50.0f));
    ctl.itemsController->objectDidChange(e);
    EXPECT_EQ(window().sumField.text, k("59,50"));
    c().entries().calculateItem();
    // Reading the shown "59,50" back would give 59.5, which has other bits than 59.500004. The
    // match proves that the number behind the text is used.
    EXPECT_TRUE(sameBits(-(119.0f / 100.0f * 50.0f), e->floatValue(k("finalAmount"))));
}

TEST_F(CalculateItem, TextThatIsNoAmountIsRefusedAndTheEntryKeepsItsAmount)
{
    auto e = existingEntry(k("Tippfehler"), 1, "10");
    c().entries().calculateItem();
    // A number followed by other characters, a negative number and plain text. A minus is refused
    // because the sign comes from the entry's kind, not from the amount.
    for (const char* typed : {"12,5x", "-3", "abc"}) {
        SCOPED_TRACE(typed);
        alerts.clear();
        typeAmount(k(typed));
        // An ASSERT, not an EXPECT, because last() below needs an alert to be there.
        ASSERT_EQ(alerts.count(), 1);
        EXPECT_EQ(alerts.last().title, L("Error!"));
        EXPECT_EQ(alerts.last().message, L("The amount is not a number. Please enter a positive amount."));
        EXPECT_EQ(e->value(k("amount")), Value::float32(10));
        EXPECT_TRUE(sameBits(-10, e->floatValue(k("finalAmount"))));
        EXPECT_EQ(window().sumField.text, k(typed)); // left for the user to correct
    }
}

TEST_F(CalculateItem, WithoutASelectedEntryNothingFails)
{
    // Set to false beforehand so that a run that wrongly went ahead and allowed the cash book
    // would show.
    settings.setBool(k("allowCashBook"), false);
    c().entries().calculateItem();
    EXPECT_FALSE(settings.contains(k("itemRememberKind")));
    EXPECT_FALSE(settings.boolValue(k("allowCashBook")));
}

// An ordinary run on an expense of 800 would write -800 to finalAmount. Here the direct call and
// the one deferred by selectExpense() must both leave every key as it was.
TEST_F(CalculateItem, BalancingEntriesOfDepreciationsAreNeverRecomputed)
{
    // They carry a positive expense that the sums add back; the arithmetic would flip it.
    auto e = existingEntry(k("Ausgleich Laptop"), 1, "800");
    e->setValue(k("accountNumber"), Value::string(k("ZZ 9999")));
    e->setValue(k("expenseWith"), Value::float32(800));
    e->setValue(k("finalAmount"), Value::float32(800));
    const Dict before = e->properties();
    c().entries().calculateItem();
    c().entries().selectExpense();
    // Runs what selectExpense() may have put off; without it the comparison would come too early
    // to notice a deferred recomputation.
    scheduler.runPending();
    EXPECT_EQ(e->properties(), before);
}

TEST_F(CalculateItem, DeferredRunsActOnTheEntrySelectedWhenTheyRun)
{
    auto first = existingEntry(k("Erster"), 0, "100");
    c().entries().selectExpense(); // kind 1 now, the arithmetic 0 s later
    EXPECT_TRUE(sameBits(0, first->floatValue(k("finalAmount"))));
    scheduler.runPending();
    EXPECT_TRUE(sameBits(-100, first->floatValue(k("finalAmount"))));
    EXPECT_EQ(window().algebraicField.text, k("-"));

    // setTaxAutomatically gives tag 1 only when the setting asks for it.
    setEntry("taxBool", Value::boolean(true));
    c().entries().setTaxAutomatically();
    scheduler.runPending();
    // The deferred step has run, but the setting is not on yet, so the tag stays 0.
    EXPECT_EQ(first->intValue(k("taxTag")), 0);
    settings.setBool(k("setTaxAutomatically"), true);
    c().entries().setTaxAutomatically();
    scheduler.runPending();
    EXPECT_EQ(first->intValue(k("taxTag")), 1);
    // 100 gross at 20 % contains 100 / 120 * 20, about 16.67, which shows that the arithmetic also
    // ran after the tag was given.
    EXPECT_TRUE(sameBits(containedVat(100, 20), first->floatValue(k("taxFeeGet"))));
}
