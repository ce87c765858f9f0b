/*
 * Checks how a list of entries is condensed into the eleven figures of a VAT period and how these
 * are handed on for storage. Entries come either from the shared helper, which takes a gross
 * amount and a rate, or from raw(), which sets each amount directly and so allows combinations
 * that contradict the entry's kind. Each list goes through computePeriodFigures, and the results
 * are compared exactly, without a tolerance, because the order of the single-precision additions
 * is part of what is being tested.
 */
#include "vat/periodfigures.h"

#include <gtest/gtest.h>

#include "support/testsupport.h"
#include "vatfixtures.h"

using namespace selvano;
using vatfixtures::NewEntry;
using vatfixtures::entry;

namespace {

// Fills the expense and the income side whatever the kind is, so a test can show that the side not
// belonging to the kind is ignored. An expense carries a negative expenseWith: -1 counts as 1 in
// the deductible amounts.
RecordPtr raw(int kind, bool taxBool, int tag, float taxFeeGet, float expenseWith, float taxFeePay, float incomeWithout)
{
    auto e = Record::create(RecordType::Item);
    e->setValue(QStringLiteral("kind"), Value::int32(kind));
    e->setValue(QStringLiteral("taxBool"), Value::boolean(taxBool));
    e->setValue(QStringLiteral("taxTag"), Value::int32(tag));
    e->setValue(QStringLiteral("taxFeeGet"), Value::float32(taxFeeGet));
    e->setValue(QStringLiteral("expenseWith"), Value::float32(expenseWith));
    e->setValue(QStringLiteral("taxFeePay"), Value::float32(taxFeePay));
    e->setValue(QStringLiteral("incomeWithout"), Value::float32(incomeWithout));
    return e;
}

} // namespace

TEST(PeriodFigures, NamesAndKeysInOrder)
{
    // The index ties a figure's name, settings key and place in values() together, so a changed
    // order here would file amounts under the wrong key. Keep this array at kCount entries, as the
    // loop indexes it by that count.
    const char* expected[] = {"steuerfreieUmsaetzeField", "tax1SumField", "tax2SumField", "tax3SumField",
                              "tax1AmountField", "tax2AmountField", "tax3AmountField", "nichtSteuerbarField",
                              "abziehbareBetraegeField", "abziehbareBetraegeSteuerAmountField", "saldoField"};
    for (int i = 0; i < PeriodFigures::kCount; ++i) {
        EXPECT_EQ(PeriodFigures::fieldName(i), QString::fromLatin1(expected[i]));
        EXPECT_EQ(PeriodFigures::settingsKey(i), QStringLiteral("tab-") + QString::fromLatin1(expected[i]));
    }
}

TEST(PeriodFigures, SingleEntriesLandInTheirFigures)
{
    // Figure order: exempt, sum1..3, amount1..3, not taxable, deductible, input VAT, balance.
    using F = std::array<float, 11>;
    struct Case { const char* what; RecordPtr e; F figures; };
    // Each row states all eleven figures, so it also proves that an entry leaves the others at
    // zero. An expense of 119 at 19 % shows 119 gross as deductible, 19 as input VAT and -19 as
    // balance. The rows that must change nothing carry amounts of 9 and -9, so that an entry
    // wrongly let through would show.
    const Case cases[] = {
        {"expense 119 at 19 %, tag 1", entry({.kind = 1, .taxTag = 1, .gross = 119.0f, .rate = 19}),
         F{0, 0, 0, 0, 0, 0, 0, 0, 119.0f, 19.0f, -19.0f}},
        {"income 107 at 7 %, tag 2", entry({.kind = 2, .taxTag = 2, .gross = 107.0f, .rate = 7}),
         F{0, 0, 100.0f, 0, 0, 7.0f, 0, 0, 0, 0, 7.0f}},
        {"tax-exempt income, tag 4", entry({.kind = 2, .taxTag = 4, .gross = 50.0f, .rate = 0}),
         F{50.0f, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"income not taxable, tag 5", entry({.kind = 2, .taxTag = 5, .gross = 60.0f, .rate = 0}),
         F{0, 0, 0, 0, 0, 0, 0, 60.0f, 0, 0, 0}},
        {"expense with tag 4", entry({.kind = 1, .taxTag = 4, .gross = 80.0f, .rate = 0}),
         F{0, 0, 0, 0, 0, 0, 0, 0, 80.0f, 0, 0}},
        {"expense with tag 5", entry({.kind = 1, .taxTag = 5, .gross = 70.0f, .rate = 0}),
         F{0, 0, 0, 0, 0, 0, 0, 0, 70.0f, 0, 0}},
        {"kind 0 with VAT counts as income", raw(0, true, 3, 1.0f, -5.0f, 2.0f, 10.0f),
         F{0, 0, 0, 10.0f, 0, 0, 2.0f, 0, 0, 0, 2.0f}},
        {"output VAT of tag 4 enters only the balance", raw(2, true, 4, 0, 0, 3.0f, 30.0f),
         F{30.0f, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3.0f}},
        {"no VAT flag", raw(2, false, 1, 9, -9, 9, 9), F{}},
        {"tax tag 0", raw(1, true, 0, 9, -9, 9, 9), F{}},
        {"tax tag 6", raw(2, true, 6, 9, -9, 9, 9), F{}},
    };
    // Comparing the arrays treats +0 and -0 as equal, so the sign of a zero is not checked here.
    for (const Case& c : cases)
        EXPECT_EQ(computePeriodFigures({c.e}).values(), c.figures) << c.what;
}

TEST(PeriodFigures, SumsAreSinglePrecisionInListOrder)
{
    // 2^24 + 1 + 1 stays 2^24 in single precision when added in this order.
    const RecordList entries = {raw(2, true, 1, 0, 0, 0, 16777216.0f), raw(2, true, 1, 0, 0, 0, 1.0f),
                                raw(2, true, 1, 0, 0, 0, 1.0f)};
    // 16777217 has no float of its own and rounds back to 16777216, so both additions of 1 are
    // lost.
    EXPECT_EQ(computePeriodFigures(entries).tax1Sum, 16777216.0f);
    // With the small amounts first, 1 + 1 makes 2, and 16777216 + 2 is representable.
    const RecordList reversed = {entries[1], entries[2], entries[0]};
    EXPECT_EQ(computePeriodFigures(reversed).tax1Sum, 16777218.0f);

    // The balance adds the output VAT of the tags in order, then takes off the input VAT.
    const RecordList mixed = {raw(2, true, 1, 0, 0, 0.1f, 1), raw(2, true, 2, 0, 0, 0.2f, 1),
                              raw(1, true, 1, 0.3f, -1, 0, 0), raw(2, true, 5, 0, 0, 0.7f, 1)};
    const PeriodFigures f = computePeriodFigures(mixed);
    // Written as the same chain of float additions, with a zero for each tag without VAT, so that
    // the comparison can be exact. The 0.7 of tag 5 belongs in the balance although no amount
    // figure shows it.
    const float expected = (0.1f + 0.2f + 0.0f + 0.0f + 0.7f) - (0.3f + 0.0f + 0.0f + 0.0f + 0.0f);
    EXPECT_EQ(f.saldo, expected);
    EXPECT_EQ(f.abziehbareBetraege, 1.0f);
}

TEST(PeriodFigures, StoresElevenFloatsUnderTheirKeysAndOverwrites)
{
    QList<std::pair<QString, Value>> written;
    // Appending keeps the order and number of the calls, which a map by key would hide.
    auto store = [&](const QString& k, const Value& v) { written.append({k, v}); };

    // An empty list must still write all eleven zeros; otherwise the figures of an earlier period
    // would remain in the settings.
    storePeriodFigures(computePeriodFigures({}), store);
    ASSERT_EQ(written.size(), PeriodFigures::kCount);
    for (int i = 0; i < PeriodFigures::kCount; ++i) {
        EXPECT_EQ(written[i].first, PeriodFigures::settingsKey(i));
        EXPECT_EQ(written[i].second, Value::float32(0.0f));
    }

    // The list only grows, so it is emptied to let the indexes below refer to the second run
    // alone.
    written.clear();
    storePeriodFigures(computePeriodFigures({entry({.kind = 2, .taxTag = 2, .gross = 107.0f, .rate = 7})}), store);
    ASSERT_EQ(written.size(), PeriodFigures::kCount);
    EXPECT_EQ(written[2].second, Value::float32(100.0f));  // tab-tax2SumField
    EXPECT_EQ(written[5].second, Value::float32(7.0f));    // tab-tax2AmountField
    EXPECT_EQ(written[10].second, Value::float32(7.0f));   // tab-saldoField
}
