// The amount calculator: a part of the selected entry's amount, or a typed net
// amount plus its VAT, becomes the entry's amount; the amount field shows it at
// once, the arithmetic follows after the 0-s step and the popover closes. What
// it refuses leaves the entry as it was and the popover open.
#include "editing/amounttext.h"
#include "editing/calculator.h"
#include "editing/vatarithmetic.h"

#include "entryfixture.h"

#include <limits>
#include <optional>

using namespace selvano;
using namespace selvano::testing;
using Tint = AddController::Tint;

namespace {

// Each calculation follows one path: select an entry, choose the mode through the settings, call
// splitAction(), then advance the scheduler so that the deferred arithmetic runs. The fixture
// counts the notifications that close the popover, which tells an accepted action from a refused
// one.
class Calculator : public EntryFixture {
protected:
    Calculator()
    {
        settings.setInteger(k("prefs1Rate"), 19);
        notifications.addObserver(CLOSEMULTIPOPOVERNF, this, [this] { ++closes; });
    }
    // The observer's lambda writes to a member of this object, so it must be gone before the
    // object is.
    ~Calculator() override { notifications.removeObserver(this); }

    // An income of `amount` with VAT at the first rate, selected.
    RecordPtr income(const char* amount)
    {
        auto e = existingEntry(k("Honorar"), 2, amount);
        setEntry("taxBool", Value::boolean(true));
        setEntry("taxTag", Value::int32(1));
        return e;
    }

    // Index 0 takes 25 %, 1 takes 50 % and 2 the own value from customSplitValue. Without a custom
    // value the key is removed, so that one left by an earlier case cannot slip into the next.
    void partMode(qint64 index, std::optional<float> custom = std::nullopt)
    {
        settings.setInteger(k("calculatorHelpIndex"), 0);
        settings.setInteger(k("selectedSplitIndex"), index);
        if (custom)
            settings.setFloat(k("customSplitValue"), *custom);
        else
            settings.remove(k("customSplitValue"));
    }

    // The order matters: opening the view empties its input, so text set before the notification
    // would be lost.
    void netMode(const QString& typed)
    {
        settings.setInteger(k("calculatorHelpIndex"), 1);
        notifications.post(SPLITACTIONNF); // the view is opened: its input field is empty
        c().calculator().setCalculatorInputText(typed);
    }

    int closes = 0;
};

} // namespace

// The share is taken from the amount stored at that moment, so a second 50 % halves the first
// result: 119, then 59.50, then 29.75. A missing own value counts as 0 %, and the resulting amount
// of 0 is stored, not refused.
TEST_F(Calculator, PartModeStoresTheShareAndTheArithmeticFollowsAfterTheZeroSecondStep)
{
    struct Case {
        const char* name;
        qint64 index;
        std::optional<float> custom;
        int times;
        float amount;
        const char* fieldText; // what the amount field shows at once (German): two decimals
    };
    const Case cases[] = {
        {"50 %", 1, std::nullopt, 1, 59.5000038f, "59,50"},
        {"25 %", 0, std::nullopt, 1, 29.7500019f, "29,75"},
        {"50 % twice", 1, std::nullopt, 2, 29.7500019f, "29,75"},
        {"own value missing", 2, std::nullopt, 1, 0.0f, "0,00"},
        {"own value 10", 2, 10.0f, 1, (119.0f / 100.0f) * 10.0f, "11,90"},
        {"an unknown choice is 25 %", 7, 80.0f, 1, 29.7500019f, "29,75"},
    };
    for (const Case& cs : cases) {
        SCOPED_TRACE(cs.name);
        auto e = income("119");
        c().entries().calculateItem();
        partMode(cs.index, cs.custom);
        closes = 0;
        for (int i = 0; i < cs.times; ++i) {
            c().calculator().splitAction();
            // Runs the arithmetic put off by 0 seconds, so that each repetition starts from a
            // fully computed entry.
            scheduler.advance(0);
        }
        EXPECT_EQ(closes, cs.times);
        EXPECT_EQ(e->value(k("amount")), Value::float32(cs.amount));
        EXPECT_EQ(window().sumField.text, k(cs.fieldText));
        // The arithmetic ran on the new figure.
        const float vat = containedVat(cs.amount, 19.0f);
        // These figures are computed from the unrounded amount, not from the two decimals shown.
        // Half of 119 at 19 % contains about 9.50 of VAT and leaves about 50.00 net.
        EXPECT_TRUE(sameBits(cs.amount, e->floatValue(k("incomeWith"))));
        EXPECT_TRUE(sameBits(cs.amount, e->floatValue(k("finalAmount"))));
        EXPECT_TRUE(sameBits(vat, e->floatValue(k("taxFee"))));
        EXPECT_TRUE(sameBits(cs.amount - vat, e->floatValue(k("finalAmountWithout"))));
        EXPECT_EQ(alerts.count(), 0);
    }
    // The single-precision figure, as it prints.
    EXPECT_EQ(QString::number(59.5000038f, 'g', 8), k("59.500004"));
}

TEST_F(Calculator, TheAmountFieldShowsTheNewAmountBeforeTheArithmeticRuns)
{
    auto e = income("119");
    // Gives incomeWith its old value of 119, against which the delay of the arithmetic can be seen
    // below.
    c().entries().calculateItem();
    partMode(1);
    c().calculator().splitAction();
    // Two decimals shown; the number the arithmetic reads is the calculator's own.
    EXPECT_EQ(window().sumField.text, k("59,50"));
    EXPECT_EQ(window().sumField.number, 59.5000038f);
    EXPECT_TRUE(sameBits(119.0f, e->floatValue(k("incomeWith")))); // not yet computed
    scheduler.advance(0);
    EXPECT_TRUE(sameBits(59.5000038f, e->floatValue(k("incomeWith"))));
}

TEST_F(Calculator, PartModeTakesAnAmountStillBeingTypedFirst)
{
    auto e = income("119");
    partMode(1);
    // The text is in the field but not yet taken over by the entry. splitAction() has to take it
    // first: half of 200 is 100, while the stored 119 would give 59.50.
    c().entries().setSumFieldText(k("200"));
    c().calculator().splitAction();
    EXPECT_EQ(e->value(k("amount")), Value::float32(100.0f));
    scheduler.advance(0);
    EXPECT_TRUE(sameBits(100.0f, e->floatValue(k("finalAmount"))));
}

// The gross is the net plus VAT at the rate the entry's tag picks: 100 at 19 % becomes 119, and
// 1.000,00 at 7 % becomes 1070. The arithmetic then takes the VAT out of that gross again.
TEST_F(Calculator, NetToGrossAddsTheVatAtTheEntrysRate)
{
    struct Case {
        const char* typed;
        int tag;
        float amount;
        float taxFee;
    };
    settings.setInteger(k("prefs2Rate"), 7);
    const Case cases[] = {
        {"100", 1, 119.0f, 19.0f},
        {"84,03", 1, 99.995697f, containedVat(99.995697f, 19.0f)},
        {"84.03", 1, 99.995697f, containedVat(99.995697f, 19.0f)}, // a point is read as decimal point too
        {" 100 ", 1, 119.0f, 19.0f}, // blanks around it, as in the amount field
        {"1e5", 1, 119000.0f, containedVat(119000.0f, 19.0f)},
        {"840000000", 1, grossFromNet(840000000.0f, 19.0f), containedVat(grossFromNet(840000000.0f, 19.0f), 19.0f)},
        {"1.000,00", 2, 1070.0f, containedVat(1070.0f, 7.0f)},
    };
    for (const Case& cs : cases) {
        SCOPED_TRACE(cs.typed);
        // The starting amount of 5 differs from every expected result, so an action that changed
        // nothing would fail.
        auto e = income("5");
        setEntry("taxTag", Value::int32(cs.tag));
        netMode(k(cs.typed));
        closes = 0;
        c().calculator().splitAction();
        // The popover closes within splitAction() itself, before the deferred arithmetic has run.
        EXPECT_EQ(closes, 1);
        EXPECT_EQ(e->value(k("amount")), Value::float32(cs.amount));
        scheduler.advance(0);
        EXPECT_TRUE(sameBits(cs.amount, e->floatValue(k("incomeWith"))));
        EXPECT_TRUE(sameBits(cs.taxFee, e->floatValue(k("taxFee"))));
        EXPECT_EQ(alerts.count(), 0);
    }
    EXPECT_EQ(QString::number(99.995697f, 'g', 8), k("99.995697"));
}

// The checks run in a fixed order: first whether the entry has VAT and a tag, then whether the tag
// is one that carries a rate, and only then the typed text. That is why an empty input with tag 5
// brings the alert about the tag and not the beep alone.
TEST_F(Calculator, RefusalsKeepTheAmountAndThePopoverOpen)
{
    const QString noRate = L("Posten ist unvollständig ausgefüllt. Bitte Steuersatz angeben.");
    const QString notNeeded = L("Bei dem ausgewählten Steuersatz ist die Aktion überflüssig.");
    const QString notAnAmount = L("The amount is not a number. Please enter a positive amount.");
    struct Case {
        const char* name;
        bool vat;
        int tag;
        const char* typed;
        QString message; // empty: a beep alone
    };
    // The last two cases pass as a net but fail as a gross: 840336200 * 1.19 is about 1000000078,
    // just over the limit, and 999999999 * 1.19 is about 1190000000.
    const Case cases[] = {
        {"no VAT, tag 1", false, 1, "100", noRate},
        {"no VAT, tag 4", false, 4, "100", noRate},
        {"no VAT, tag 0", false, 0, "", noRate},
        {"VAT, tag 0", true, 0, "100", noRate},
        {"tag 4", true, 4, "100", notNeeded},
        {"tag 5", true, 5, "", notNeeded},
        {"an unknown tag", true, 9, "100", notNeeded},
        {"empty input", true, 1, "", {}},
        {"blanks", true, 1, "   ", {}},
        // What the amount field refuses, the calculator refuses with the field's message.
        {"no leading number", true, 1, "€ 100", notAnAmount},
        {"a unit after the number", true, 1, "100 €", notAnAmount},
        {"text", true, 1, "abc", notAnAmount},
        {"a negative net", true, 1, "-100", notAnAmount},
        {"an exponent beyond the largest amount", true, 1, "1e10", notAnAmount},
        {"beyond a float", true, 1, "400000000000000000000000000000000000000", notAnAmount},
        {"beyond the largest typed amount", true, 1, "300000000000000000000000000000000000000", notAnAmount},
        {"at the largest typed amount", true, 1, "1000000000", notAnAmount},
        // A net the field takes whose gross it would not take.
        {"a gross just beyond the largest amount", true, 1, "840336200", notAnAmount},
        {"a gross beyond the largest amount", true, 1, "999999999", notAnAmount},
    };
    for (const Case& cs : cases) {
        SCOPED_TRACE(cs.name);
        auto e = income("119");
        setEntry("taxBool", Value::boolean(cs.vat));
        setEntry("taxTag", Value::int32(cs.tag));
        // Brings the computed keys in line with this case's flags first, so that finalBefore is a
        // settled value.
        c().entries().calculateItem();
        const Value finalBefore = e->value(k("finalAmount"));
        netMode(k(cs.typed));
        alerts.clear();
        closes = 0;
        c().calculator().splitAction();
        // Lets any deferred step run, so that arithmetic scheduled in spite of the refusal would
        // show in the checks below.
        scheduler.advance(0);
        // An alert comes with a beep as well, so the count is 1 whether or not there is a message.
        EXPECT_EQ(alerts.beeps(), 1);
        if (cs.message.isEmpty()) {
            EXPECT_EQ(alerts.count(), 0);
        } else {
            ASSERT_EQ(alerts.count(), 1);
            EXPECT_EQ(alerts.last().title, L("Error!"));
            EXPECT_EQ(alerts.last().message, cs.message);
            if (cs.message != notAnAmount) { // the button of the calculator's own alerts is not looked up
                EXPECT_EQ(alerts.last().buttons, QStringList{k("OK")});
            }
        }
        EXPECT_EQ(closes, 0);
        EXPECT_EQ(e->value(k("amount")), Value::float32(119.0f));
        EXPECT_EQ(e->value(k("finalAmount")), finalBefore);
        EXPECT_EQ(window().sumField.text, k("119,00"));
    }
}

TEST_F(Calculator, PartModeRefusesAResultThatIsNoPositiveAmount)
{
    // With 1000 as the amount, -50 % gives -500, the largest float overflows to infinity, and
    // 100000000 % gives 10 * 100000000 = 1000000000, the limit itself, which is already refused.
    for (float custom : {-50.0f, std::numeric_limits<float>::max(), 100000000.0f}) { // the last: 1e9
        SCOPED_TRACE(custom);
        auto e = income("1000");
        partMode(2, custom);
        alerts.clear();
        closes = 0;
        c().calculator().splitAction();
        EXPECT_EQ(alerts.beeps(), 1);
        ASSERT_EQ(alerts.count(), 1);
        EXPECT_EQ(alerts.last().message, L("The amount is not a number. Please enter a positive amount."));
        EXPECT_EQ(closes, 0);
        EXPECT_EQ(e->value(k("amount")), Value::float32(1000.0f));
    }
}

TEST_F(Calculator, WithoutASelectedEntryOnlyABeep)
{
    ctl.itemsController->setSelectedObjects({});
    for (qint64 mode : {0, 1}) {
        settings.setInteger(k("calculatorHelpIndex"), mode);
        // A valid net is supplied, so in net mode the beep can only come from the missing
        // selection and not from an empty input.
        c().calculator().setCalculatorInputText(k("100"));
        alerts.clear();
        c().calculator().splitAction();
        scheduler.advance(0);
        EXPECT_EQ(alerts.beeps(), 1);
        EXPECT_EQ(alerts.count(), 0);
    }
    EXPECT_EQ(closes, 0);
}

// The sign and colour come from the kind of the entry selected when the view opens, while the
// input is emptied whatever the kind.
TEST_F(Calculator, OpeningTheViewEmptiesItsInputAndShowsTheSignOfTheKind)
{
    existingEntry(k("Miete"), 1);
    c().calculator().setCalculatorInputText(k("12"));
    notifications.post(SPLITACTIONNF);
    EXPECT_EQ(c().calculator().calculatorView().sumFieldCalChelp.text, QString());
    EXPECT_EQ(c().calculator().calculatorView().algebraicFieldCalcHelp.text, k("-"));
    EXPECT_EQ(c().calculator().calculatorView().algebraicFieldCalcHelp.tint, Tint::Expense);
    // An entry without a kind keeps the sign shown before.
    existingEntry(k("Offen"), 0);
    // Text is put in again, as otherwise the input would still be empty from the first opening and
    // the check would prove nothing.
    c().calculator().setCalculatorInputText(k("12"));
    notifications.post(SPLITACTIONNF);
    EXPECT_EQ(c().calculator().calculatorView().sumFieldCalChelp.text, QString());
    EXPECT_EQ(c().calculator().calculatorView().algebraicFieldCalcHelp.text, k("-"));
    EXPECT_EQ(c().calculator().calculatorView().sumFieldCalChelp.tint, Tint::Expense);
    existingEntry(k("Honorar"), 2);
    notifications.post(SPLITACTIONNF);
    EXPECT_EQ(c().calculator().calculatorView().algebraicFieldCalcHelp.text, k("+"));
    EXPECT_EQ(c().calculator().calculatorView().algebraicFieldCalcHelp.tint, Tint::Income);
}

// Cancelling is reported by the splitWindowEnded signal and not by the notification that closes
// the popover, hence one signal and no counted close.
TEST_F(Calculator, CancelEndsTheCalculatorWithoutAChange)
{
    auto e = income("119");
    int ended = 0;
    QObject::connect(&c().calculator(), &AmountCalculator::splitWindowEnded, [&ended] { ++ended; });
    c().calculator().cancelSplitWindow();
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(e->value(k("amount")), Value::float32(119.0f));
    EXPECT_EQ(closes, 0);
}

TEST_F(Calculator, TheNetIsReadAsTheAmountFieldReadsAnAmount)
{
    // The same text gives the calculator the net the amount field would hold.
    const char* const texts[] = {"100",      " 84,03 ",   "1.234,56", "12.50", "0",      "1e5",
                                 "100 €",    "1.234,56 €", "100,- €", "€ 100", "1e10",   "abc",
                                 "-5",       ",",          "nan",     "inf",   "999999999"};
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        // The amount field's own parser supplies the expectation, with German named outright to
        // match the locale the calculator reads in here.
        const std::optional<float> field = parseAmountText(k(text), QLocale(k("de_DE")));
        auto e = income("119");
        netMode(k(text));
        alerts.clear();
        c().calculator().splitAction();
        // Parsing is not enough: 999999999 is a valid net, but its gross at 19 % is beyond
        // kMaxAmount, so it belongs to the refused texts.
        if (field && double(grossFromNet(*field, 19.0f)) < kMaxAmount) {
            EXPECT_EQ(e->value(k("amount")), Value::float32(grossFromNet(*field, 19.0f)));
            EXPECT_EQ(alerts.count(), 0);
        } else {
            EXPECT_EQ(e->value(k("amount")), Value::float32(119.0f));
            ASSERT_EQ(alerts.count(), 1);
            EXPECT_EQ(alerts.last().message, L("The amount is not a number. Please enter a positive amount."));
        }
    }
}

// Checks the plain functions without an entry or a window. The second argument of splitPercent()
// counts only for index 2; any index other than 1 or 2 falls back to 25 %.
TEST(SplitArithmetic, SinglePrecisionStepByStep)
{
    EXPECT_EQ(splitPercent(0, 80), 25.0f);
    EXPECT_EQ(splitPercent(1, 80), 50.0f);
    EXPECT_EQ(splitPercent(2, 80), 80.0f);
    EXPECT_EQ(splitPercent(-1, 80), 25.0f);
    // The division rounds before the multiplication: not 59.5.
    EXPECT_TRUE(sameBits(59.5000038f, partOfAmount(119, 50)));
    EXPECT_TRUE(sameBits(119.0f, grossFromNet(100, 19)));
    EXPECT_TRUE(sameBits(99.995697f, grossFromNet(84.03f, 19)));
}
