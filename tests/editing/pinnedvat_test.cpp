// The VAT of an entry to the last bit, at amounts where the order and the
// precision of the single-precision steps show: the arithmetic itself, the
// entry editor running it on a typed amount, and the amount calculator with the
// arithmetic that follows it. The expected bits come from the tables of
// support/pinnedvat.h, never from the code under test.
#include "editing/calculator.h"
#include "editing/vatarithmetic.h"

#include "entryfixture.h"
#include "support/pinnedvat.h"

using namespace selvano;
using namespace selvano::testing;
using namespace pinnedvat;

namespace {

// "1580.05" as the German amount field shows it.
QString german(const char* amount)
{
    return QString::fromLatin1(amount).replace(QLatin1Char('.'), QLatin1Char(','));
}

// The tax tag a case runs under: the cases take the three configured rates in turn.
int tagOf(size_t index)
{
    // The index wraps round: 0, 1 and 2 give tags 1, 2 and 3, and 3 gives 1 again.
    return int(index % 3) + 1;
}

} // namespace

// Checks the tables the other tests lean on: the stepwise single-precision figures must reproduce
// each row, and the double formulas must miss it, or the row could not tell the two apart.
TEST(PinnedVatTables, HoldWhatTheSingleStepsGiveAndNotWhatDoubleGives)
{
    for (const EntryCase& c : kEntryCases) {
        SCOPED_TRACE(c.amount);
        const float a = QString::fromLatin1(c.amount).toFloat();
        ASSERT_TRUE(hasBits(c.gross, a));
        const float t = stepwiseVat(a, c.rate);
        EXPECT_TRUE(hasBits(c.vat, t));
        // volatile makes each step a stored float, so no extra precision and no merged operation
        // can slip in between and change the last bit.
        volatile float netIncome = a - t;
        // Turns the sign by subtraction: a gross of 119 with VAT of 19 gives 119 - 238 = -119, and
        // adding the VAT gives the net expense of -100.
        volatile float negated = a - 2.0f * a;
        volatile float netExpense = negated + t;
        EXPECT_TRUE(hasBits(c.netIncome, netIncome));
        EXPECT_TRUE(hasBits(c.netExpense, netExpense));
        // What the table is for: the formula in double, rounded once, misses it.
        const double ad = a;
        EXPECT_NE(bitsOf(float(ad - 100.0 * ad / (100.0 + c.rate))), c.vat);
        EXPECT_NE(bitsOf(float(100.0 * ad / (100.0 + c.rate))), c.netIncome);
    }
    for (const CalculatorCase& c : kNetToGrossCases) {
        SCOPED_TRACE(c.typed);
        const float n = QString::fromLatin1(c.typed).toFloat();
        ASSERT_TRUE(hasBits(c.typedBits, n));
        const float g = stepwiseGrossFromNet(n, c.rate);
        EXPECT_TRUE(hasBits(c.result, g));
        // The VAT is taken out of the rounded gross, not worked out from the net. So the net from
        // gross minus VAT is a rounded result of its own and need not equal the typed amount.
        EXPECT_TRUE(hasBits(c.vat, stepwiseVat(g, c.rate)));
        volatile float net = g - stepwiseVat(g, c.rate);
        EXPECT_TRUE(hasBits(c.netIncome, net));
        const double nd = n;
        EXPECT_NE(bitsOf(float(nd + nd / 100.0 * c.rate)), c.result);
    }
    for (const CalculatorCase& c : kPartCases) {
        SCOPED_TRACE(c.typed);
        const float a = QString::fromLatin1(c.typed).toFloat();
        ASSERT_TRUE(hasBits(c.typedBits, a));
        const float p = stepwisePart(a, c.rate);
        EXPECT_TRUE(hasBits(c.result, p));
        // Two percentages are in play: the case's rate says which part of the amount is taken, and
        // kPartCaseRate is the VAT rate applied to that part.
        EXPECT_TRUE(hasBits(c.vat, stepwiseVat(p, kPartCaseRate)));
        volatile float net = p - stepwiseVat(p, kPartCaseRate);
        EXPECT_TRUE(hasBits(c.netIncome, net));
        EXPECT_NE(bitsOf(float(double(a) * c.rate / 100.0)), c.result);
    }
}

TEST(PinnedVat, TheArithmeticOfExpensesAndIncomesPaidAndOpen)
{
    for (size_t i = 0; i < std::size(kEntryCases); ++i) {
        const EntryCase& c = kEntryCases[i];
        for (int kind : {entrykind::Expense, entrykind::Income}) {
            for (bool unpaid : {false, true}) {
                SCOPED_TRACE(::testing::Message() << c.amount << " at " << c.rate << " %, kind " << kind
                                                  << (unpaid ? ", open" : ""));
                VatInput in;
                in.amount = fromBits(c.gross);
                in.kind = kind;
                in.taxBool = true;
                in.taxTag = tagOf(i);
                in.unpaid = unpaid;
                in.rates = {20.0f, 10.0f, 5.0f};
                // Puts the case's rate in the slot its tag points to, tag 2 in rates[1]; the other
                // slots keep their fillers, so that a lookup in the wrong one can show up.
                in.rates[size_t(in.taxTag - 1)] = c.rate;
                const auto out = computeEntryAmounts(in);
                ASSERT_TRUE(out.has_value());
                EXPECT_TRUE(hasBits(bitsOf(c.rate), out->taxPerecent));
                EXPECT_TRUE(hasBits(c.vat, out->taxFee));
                const bool expense = kind == entrykind::Expense;
                const std::uint32_t net = expense ? c.netExpense : c.netIncome;
                // Flipping the top bit changes the sign and nothing else: 119 is 0x42EE0000 and
                // becomes 0xC2EE0000, -119. Expenses are expected negative in the totals, while
                // their VAT keeps its sign.
                const std::uint32_t gross = expense ? c.gross ^ 0x80000000u : c.gross;
                // 0u is the bit pattern of +0.0; the side that does not match the kind is expected
                // at that zero, not at -0.0.
                EXPECT_TRUE(hasBits(expense ? c.vat : 0u, out->taxFeeGet));
                EXPECT_TRUE(hasBits(expense ? 0u : c.vat, out->taxFeePay));
                EXPECT_TRUE(hasBits(expense ? net : 0u, out->expenseWithout));
                EXPECT_TRUE(hasBits(expense ? 0u : net, out->incomeWithout));
                EXPECT_TRUE(hasBits(gross, out->finalAmountWith));
                EXPECT_TRUE(hasBits(net, out->finalAmountWithout));
                EXPECT_TRUE(hasBits(unpaid ? gross : 0u, out->openWith));
                EXPECT_TRUE(hasBits(unpaid ? net : 0u, out->openWithout));
            }
        }
    }
}

namespace {

class PinnedVatEditor : public EntryFixture {
protected:
    PinnedVatEditor()
    {
        notifications.addObserver(CLOSEMULTIPOPOVERNF, this, [this] { ++closes; });
    }
    // The observer's lambda holds this, so it is taken out while the notifications of the base
    // fixture still exist.
    ~PinnedVatEditor() override { notifications.removeObserver(this); }

    // An entry of the kind with VAT at `rate` under the tag, selected.
    RecordPtr entryAt(int kind, int tag, float rate, const char* amount = "10")
    {
        // The setting key is built from the tag, prefs2Rate for tag 2, and the rate is in place
        // before the entry is given that tag.
        settings.setFloat(k("prefs%1Rate").arg(tag), rate);
        auto e = existingEntry(k("Honorar"), kind, amount);
        setEntry("taxBool", Value::boolean(true));
        setEntry("taxTag", Value::int32(tag));
        return e;
    }

    // The stored amounts of an income against a case's bits.
    static void expectIncome(const Record& e, std::uint32_t gross, std::uint32_t vat, std::uint32_t net)
    {
        EXPECT_TRUE(hasBits(gross, e.floatValue(k("incomeWith"))));
        EXPECT_TRUE(hasBits(gross, e.floatValue(k("finalAmount"))));
        EXPECT_TRUE(hasBits(vat, e.floatValue(k("taxFee"))));
        EXPECT_TRUE(hasBits(vat, e.floatValue(k("taxFeePay"))));
        EXPECT_TRUE(hasBits(net, e.floatValue(k("incomeWithout"))));
        EXPECT_TRUE(hasBits(net, e.floatValue(k("finalAmountWithout"))));
    }

    // Counts the CLOSEMULTIPOPOVERNF posts; the calculator tests set it to 0 right before
    // splitAction() and expect exactly one.
    int closes = 0;
};

} // namespace

TEST_F(PinnedVatEditor, ATypedAmountGetsTheStepwiseFigures)
{
    for (size_t i = 0; i < std::size(kEntryCases); ++i) {
        const EntryCase& cs = kEntryCases[i];
        for (int kind : {1, 2}) {
            SCOPED_TRACE(::testing::Message() << cs.amount << " at " << cs.rate << " %, kind " << kind);
            auto e = entryAt(kind, tagOf(i), cs.rate);
            typeAmount(german(cs.amount));
            // The amount itself stays positive for both kinds; for an expense the sign appears in
            // the fields derived from it.
            EXPECT_TRUE(hasBits(cs.gross, e->floatValue(k("amount"))));
            EXPECT_TRUE(hasBits(cs.vat, e->floatValue(k("taxFee"))));
            if (kind == 1) {
                EXPECT_TRUE(hasBits(cs.vat, e->floatValue(k("taxFeeGet"))));
                EXPECT_TRUE(hasBits(cs.gross ^ 0x80000000u, e->floatValue(k("expenseWith"))));
                EXPECT_TRUE(hasBits(cs.netExpense, e->floatValue(k("expenseWithout"))));
                EXPECT_TRUE(hasBits(cs.netExpense, e->floatValue(k("finalAmountWithout"))));
            } else {
                expectIncome(*e, cs.gross, cs.vat, cs.netIncome);
            }
        }
    }
}

TEST_F(PinnedVatEditor, TheCalculatorsNetToGrossAndTheArithmeticAfterIt)
{
    for (const CalculatorCase& cs : kNetToGrossCases) {
        SCOPED_TRACE(::testing::Message() << cs.typed << " net at " << cs.rate << " %");
        EXPECT_TRUE(hasBits(cs.result, grossFromNet(fromBits(cs.typedBits), cs.rate)));

        auto e = entryAt(2, 2, cs.rate);
        // Index 1 puts the calculator on net to gross; the part test below uses 0.
        settings.setInteger(k("calculatorHelpIndex"), 1);
        notifications.post(SPLITACTIONNF);
        c().calculator().setCalculatorInputText(german(cs.typed));
        closes = 0;
        c().calculator().splitAction();
        ASSERT_EQ(closes, 1);
        EXPECT_TRUE(hasBits(cs.result, e->floatValue(k("amount"))));
        // The amount is in place as soon as splitAction() returns, but the figures derived from it
        // are checked after the scheduler has run what is due at zero delay.
        scheduler.advance(0);
        expectIncome(*e, cs.result, cs.vat, cs.netIncome);
    }
    EXPECT_EQ(alerts.count(), 0);
}

TEST_F(PinnedVatEditor, TheCalculatorsPartAndTheArithmeticAfterIt)
{
    for (const CalculatorCase& cs : kPartCases) {
        SCOPED_TRACE(::testing::Message() << cs.rate << " % of " << cs.typed);
        EXPECT_TRUE(hasBits(cs.result, partOfAmount(fromBits(cs.typedBits), cs.rate)));

        auto e = entryAt(2, 1, kPartCaseRate);
        // Typed into the entry, not the calculator: the part is taken of the entry's own amount
        // and then replaces it.
        typeAmount(german(cs.typed));
        settings.setInteger(k("calculatorHelpIndex"), 0);
        // Index 2 goes with the custom share in customSplitValue; both settings are in place
        // before splitAction() runs.
        settings.setInteger(k("selectedSplitIndex"), 2);
        settings.setFloat(k("customSplitValue"), cs.rate);
        closes = 0;
        c().calculator().splitAction();
        ASSERT_EQ(closes, 1);
        EXPECT_TRUE(hasBits(cs.result, e->floatValue(k("amount"))));
        scheduler.advance(0);
        expectIncome(*e, cs.result, cs.vat, cs.netIncome);
    }
    EXPECT_EQ(alerts.count(), 0);
}
