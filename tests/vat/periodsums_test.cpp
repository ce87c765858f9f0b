/*
 * Tests the period figures at two levels. The first half calls computePeriodFigures on hand-made
 * entries and compares bit patterns, which also tells +0 from -0 and exposes the order of the
 * additions. The second half lets a VatController work on the selected tab: a test fills a tab,
 * selects it and calls updatePeriodFigures, which puts the figures into the controller's state and
 * into one shared set of settings. Both copies are then read back and compared with each other or
 * with a direct computation.
 */
#include "vat/vatcontroller.h"
#include "vat/periodfigures.h"
#include "vat/voranmeldung.h"
#include "editing/vatarithmetic.h"

#include <cmath>
#include <cstring>
#include <iomanip>

#include "support/samebits.h"
#include "support/testsupport.h"
#include "editing/yearstabsfixture.h"

using namespace selvano;
using selvano::testing_yearstabs::YearsTabsFixture;

namespace {

using testsupport::sameBits;

// An entry whose amounts the entry arithmetic computed, at rates 19, 7 and 5 percent.
RecordPtr entry(float gross, int kind, bool vat, int tag)
{
    VatInput in;
    in.amount = gross;
    in.kind = kind;
    in.taxBool = vat;
    in.taxTag = tag;
    // The rates stand in the order of the tags 1, 2 and 3, so a gross of 105 at tag 3 splits into
    // 100 and 5.
    in.rates = {19.0f, 7.0f, 5.0f};
    auto e = Record::create(RecordType::Item);
    e->setValue(QStringLiteral("kind"), Value::int32(kind));
    e->setValue(QStringLiteral("taxBool"), Value::boolean(vat));
    e->setValue(QStringLiteral("taxTag"), Value::int32(tag));
    // If the arithmetic returns nothing, the entry keeps its kind, flag and tag, and no computed
    // amounts are applied.
    if (const auto amounts = computeEntryAmounts(in))
        applyEntryAmounts(*e, *amounts);
    return e;
}

// An entry with the given keys only.
RecordPtr bare(std::initializer_list<std::pair<const char*, Value>> keys)
{
    // Starting from a bare record leaves out every key not listed, which is how the tests reach
    // absent amounts.
    auto e = Record::createBare(RecordType::Item);
    for (const auto& [k, v] : keys)
        e->setValue(QString::fromLatin1(k), v);
    return e;
}

// The figures with the names of their window fields, in order.
std::vector<std::pair<QString, float>> fieldsOf(const PeriodFigures& f)
{
    // Names and values are matched by index alone, so fieldName() and values() must keep the same
    // order.
    std::vector<std::pair<QString, float>> out;
    const auto v = f.values();
    for (int i = 0; i < PeriodFigures::kCount; ++i)
        out.emplace_back(PeriodFigures::fieldName(i), v[size_t(i)]);
    return out;
}

// Field name -> expected value; every field not named is +0.
using Expected = std::vector<std::pair<const char*, float>>;

void expectFigures(const PeriodFigures& sums, const Expected& expected)
{
    // The loop runs over the computed figures, not the expected ones, so a figure missing from the
    // list is still checked, against +0. A misspelled name in the list matches nothing, and its
    // real field then fails against 0 if it holds an amount.
    for (const auto& [name, value] : fieldsOf(sums)) {
        float want = 0.0f;
        for (const auto& [n, v] : expected)
            if (name == QLatin1String(n))
                want = v;
        EXPECT_TRUE(sameBits(want, value)) << name.toStdString();
    }
}

} // namespace

TEST(PeriodSums, EachKindOfEntryLandsInItsFigures)
{
    struct Case {
        const char* what;
        RecordList entries;
        Expected expected;
    };
    // In the mixed period the incomes give 100 + 19 and 100 + 7, the expenses 19 and 3.5 input VAT
    // on 119 and 53.5 gross. That makes 172.5 deductible and a balance of 26 - 22.5 = 3.5; the 40
    // without the flag is left out. The kind 0 row carries 99 on its expense side as a decoy that
    // must not appear. The text "YES" in the flag does not count as true.
    const Case cases[] = {
        {"expense 119 at tag 1",
         {entry(119, 1, true, 1)},
         {{"abziehbareBetraegeField", 119}, {"abziehbareBetraegeSteuerAmountField", 19}, {"saldoField", -19}}},
        {"income 107 at tag 2", {entry(107, 2, true, 2)}, {{"tax2SumField", 100}, {"tax2AmountField", 7}, {"saldoField", 7}}},
        {"income 119 at tag 1", {entry(119, 2, true, 1)}, {{"tax1SumField", 100}, {"tax1AmountField", 19}, {"saldoField", 19}}},
        {"income 105 at tag 3", {entry(105, 2, true, 3)}, {{"tax3SumField", 100}, {"tax3AmountField", 5}, {"saldoField", 5}}},
        {"income at tag 4 is tax-exempt turnover", {entry(250, 2, true, 4)}, {{"steuerfreieUmsaetzeField", 250}}},
        {"income at tag 5 is not taxable", {entry(80, 2, true, 5)}, {{"nichtSteuerbarField", 80}}},
        {"expenses at tags 4 and 5 are only deductible amounts",
         {entry(50, 1, true, 4), entry(30, 1, true, 5)},
         {{"abziehbareBetraegeField", 80}}},
        {"kind 0 with the VAT flag counts as income",
         {bare({{"kind", Value::int32(0)}, {"taxBool", Value::boolean(true)}, {"taxTag", Value::int32(1)},
                {"taxFeePay", Value::float32(3.5f)}, {"incomeWithout", Value::float32(10)},
                {"taxFeeGet", Value::float32(99)}, {"expenseWith", Value::float32(-99)}})},
         {{"tax1SumField", 10}, {"tax1AmountField", 3.5f}, {"saldoField", 3.5f}}},
        {"output VAT of tag 4 enters only the balance",
         {bare({{"kind", Value::int32(2)}, {"taxBool", Value::boolean(true)}, {"taxTag", Value::int32(4)},
                {"taxFeePay", Value::float32(2)}, {"incomeWithout", Value::float32(20)}})},
         {{"steuerfreieUmsaetzeField", 20}, {"saldoField", 2}}},
        {"no VAT flag, tag 0, tag 6 and a text flag change nothing",
         {entry(119, 1, false, 1), entry(107, 2, false, 2),
          bare({{"kind", Value::int32(2)}, {"taxBool", Value::boolean(true)}, {"taxTag", Value::int32(0)},
                {"taxFeePay", Value::float32(1)}, {"incomeWithout", Value::float32(9)}}),
          bare({{"kind", Value::int32(1)}, {"taxBool", Value::boolean(true)}, {"taxTag", Value::int32(6)},
                {"taxFeeGet", Value::float32(1)}, {"expenseWith", Value::float32(-9)}}),
          bare({{"kind", Value::int32(2)}, {"taxBool", Value::string(QStringLiteral("YES"))}, {"taxTag", Value::int32(1)},
                {"taxFeePay", Value::float32(1)}, {"incomeWithout", Value::float32(9)}})},
         {}},
        {"absent amounts read as 0",
         {bare({{"kind", Value::int32(1)}, {"taxBool", Value::boolean(true)}, {"taxTag", Value::int32(2)}})},
         {}},
        {"a mixed period",
         {entry(119, 2, true, 1), entry(107, 2, true, 2), entry(119, 1, true, 1), entry(53.5f, 1, true, 2),
          entry(40, 2, false, 0)},
         {{"tax1SumField", 100},
          {"tax2SumField", 100},
          {"tax1AmountField", 19},
          {"tax2AmountField", 7},
          {"abziehbareBetraegeField", 172.5f},
          {"abziehbareBetraegeSteuerAmountField", 22.5f},
          {"saldoField", 3.5f}}},
    };
    for (const Case& c : cases) {
        // The checks fail inside a helper shared by all rows, so the trace is what names the row.
        SCOPED_TRACE(c.what);
        expectFigures(computePeriodFigures(c.entries), c.expected);
    }
}

TEST(PeriodSums, NoEntriesGiveElevenPositiveZeros)
{
    // Bits are compared because 0.0f == -0.0f holds. Deductible amounts have the opposite sign of
    // expenseWith, and simply negating a zero sum would produce -0, hence the extra check with an
    // expense of 0.
    const PeriodFigures sums = computePeriodFigures({});
    for (const auto& [name, value] : fieldsOf(sums))
        EXPECT_TRUE(sameBits(0.0f, value)) << name.toStdString();
    // An expense of 0.00 leaves the deductible amounts at +0 too, never "-0.00".
    EXPECT_TRUE(sameBits(0.0f, computePeriodFigures({entry(0, 1, true, 1)}).abziehbareBetraege));
}

TEST(PeriodSums, SumsRunInListOrderInSinglePrecision)
{
    // 1e8 + 4 is 1e8 in single precision: the order of the additions shows in the result.
    const auto income = [](float net) {
        // Without taxFeePay the entry adds to the turnover only, which keeps the rounding example
        // to a single sum.
        return bare({{"kind", Value::int32(2)}, {"taxBool", Value::boolean(true)}, {"taxTag", Value::int32(1)},
                     {"incomeWithout", Value::float32(net)}});
    };
    // Floats near 1e8 are 8 apart, so adding 4 is a tie that rounds back to 1e8. Both fours
    // vanish, and taking off 1e8 leaves 0.
    const RecordList bigFirst = {income(1e8f), income(4), income(4), income(-1e8f)};
    // Here 4 + 4 makes 8 first, 1e8 + 8 is representable, and 8 remains at the end.
    const RecordList smallFirst = {income(4), income(4), income(1e8f), income(-1e8f)};
    EXPECT_TRUE(sameBits(0.0f, computePeriodFigures(bigFirst).tax1Sum));
    EXPECT_TRUE(sameBits(8.0f, computePeriodFigures(smallFirst).tax1Sum));
    // Repeating the call shows that no sum is carried over from one computation to the next.
    for (int run = 0; run < 3; ++run)
        EXPECT_TRUE(sameBits(0.0f, computePeriodFigures(bigFirst).tax1Sum));

    // The totals add the tags in the order 1 to 5.
    const auto expense = [](int tag, float vat) {
        return bare({{"kind", Value::int32(1)}, {"taxBool", Value::boolean(true)}, {"taxTag", Value::int32(tag)},
                     {"taxFeeGet", Value::float32(vat)}});
    };
    // Tag 5 stands first in the list but must be added last. By tag, 1e8 + 4 stays 1e8, -1e8
    // brings it to 0, and the 4 of tag 5 survives. Adding in list order would swallow both fours
    // and give 0.
    const PeriodFigures s = computePeriodFigures({expense(5, 4), expense(1, 1e8f), expense(2, 4), expense(3, -1e8f)});
    EXPECT_TRUE(sameBits(((1e8f + 4.0f) + -1e8f) + 4.0f, s.abziehbareBetraegeSteuerAmount));
    EXPECT_TRUE(sameBits(4.0f, s.abziehbareBetraegeSteuerAmount));
}

TEST(PeriodSums, FieldsAndSettingsKeysInTheirOrder)
{
    // Every figure gets a different value, so that two swapped fields or keys cannot go unnoticed.
    PeriodFigures s;
    s.steuerfreieUmsaetze = 1;
    s.tax1Sum = 2;
    s.tax2Sum = 3;
    s.tax3Sum = 4;
    s.tax1Amount = 5;
    s.tax2Amount = 6;
    s.tax3Amount = 7;
    s.nichtSteuerbar = 8;
    s.abziehbareBetraege = 9;
    s.abziehbareBetraegeSteuerAmount = 10;
    s.saldo = 11.25f;
    const char* const names[] = {"steuerfreieUmsaetzeField", "tax1SumField", "tax2SumField", "tax3SumField",
                                 "tax1AmountField", "tax2AmountField", "tax3AmountField", "nichtSteuerbarField",
                                 "abziehbareBetraegeField", "abziehbareBetraegeSteuerAmountField", "saldoField"};
    SettingsStore settings{QString()};
    QStringList written;
    // The change signal reveals the order in which the keys are written, which reading the
    // settings afterwards could not show.
    QObject::connect(&settings, &SettingsStore::changed, [&](const QString& key) { written << key; });
    storePeriodFigures(s, [&](const QString& k, const Value& v) { settings.setValue(k, v); });

    const auto fields = fieldsOf(s);
    // Stops the test here if the count is wrong, as the loop below indexes the list up to 10.
    ASSERT_EQ(written.size(), 11);
    for (size_t i = 0; i < 11; ++i) {
        EXPECT_EQ(fields[i].first, QString::fromLatin1(names[i]));
        EXPECT_EQ(written[qsizetype(i)], QStringLiteral("tab-") + QString::fromLatin1(names[i]));
        // Reads each value back under the key that was reported, so the float must pass through
        // the settings without losing a bit.
        EXPECT_TRUE(sameBits(fields[i].second, settings.floatValue(written[qsizetype(i)])));
    }
    EXPECT_TRUE(sameBits(11.25f, settings.floatValue(QStringLiteral("tab-saldoField"))));
}

// ---- the figures of the selected tab ------------------------------------------------------

namespace {

// Offers one year with two tabs, so that a test can move the selection and see what remains of the
// previous tab's figures.
class SelectedTabFigures : public YearsTabsFixture {
protected:
    void SetUp() override
    {
        y = year(QStringLiteral("2015"));
        a = tab(y, QStringLiteral("Januar"));
        b = tab(y, QStringLiteral("Februar"));
        vat = std::make_unique<VatController>(services, ctl);
    }

    // The tab's list is replaced directly in the record, past the controller, so the items
    // controller has to be told afterwards. Without the call it could go on showing the old
    // entries.
    void fill(const RecordPtr& t, const RecordList& entries)
    {
        t->mutableRecords(QStringLiteral("items")) = entries;
        ctl.itemsController->contentDidChange();
    }

    // The eleven settings, in the order of the fields.
    std::vector<float> stored() const
    {
        // Reads the persisted copy of the figures; fields() reads the one held by the controller.
        // Comparing the two shows that an update reached both.
        std::vector<float> out;
        for (int i = 0; i < PeriodFigures::kCount; ++i)
            out.push_back(settings.floatValue(PeriodFigures::settingsKey(i)));
        return out;
    }

    std::vector<float> fields() const
    {
        const auto v = vat->voranmeldung().figures.values();
        // Copied into a vector so that it can be compared directly with stored().
        return std::vector<float>(v.begin(), v.end());
    }

    static std::vector<float> values(const PeriodFigures& s)
    {
        std::vector<float> out;
        for (float v : s.values())
            out.push_back(v);
        return out;
    }

    RecordPtr y, a, b;
    // As a member of the derived class it is destroyed before the base fixture, whose services and
    // controllers it was built on.
    std::unique_ptr<VatController> vat;
};

} // namespace

TEST_F(SelectedTabFigures, TheSelectedTabGoesIntoTheFieldsAndTheSettings)
{
    // At 19 % the gross 119 contains 19 VAT. This is input VAT, so the balance becomes -19.
    fill(a, {entry(119, 1, true, 1)});
    select(ctl.listController, a);
    vat->updatePeriodFigures();
    EXPECT_TRUE(sameBits(19.0f, vat->voranmeldung().figures.abziehbareBetraegeSteuerAmount));
    EXPECT_TRUE(sameBits(119.0f, vat->voranmeldung().figures.abziehbareBetraege));
    EXPECT_TRUE(sameBits(-19.0f, vat->voranmeldung().figures.saldo));
    // Computing from the tab's own list gives an independent expectation for what the controller
    // picked up through the selection.
    EXPECT_EQ(fields(), values(computePeriodFigures(a->records(QStringLiteral("items")))));
    EXPECT_EQ(stored(), fields());
    EXPECT_TRUE(sameBits(-19.0f, settings.floatValue(QStringLiteral("tab-saldoField"))));

    // Then tab B: the one set of settings holds B's figures.
    fill(b, {entry(107, 2, true, 2)});
    select(ctl.listController, b);
    vat->updatePeriodFigures();
    EXPECT_TRUE(sameBits(100.0f, settings.floatValue(QStringLiteral("tab-tax2SumField"))));
    EXPECT_TRUE(sameBits(7.0f, settings.floatValue(QStringLiteral("tab-tax2AmountField"))));
    EXPECT_TRUE(sameBits(7.0f, settings.floatValue(QStringLiteral("tab-saldoField"))));
    // Tab A had put 119 under this key. B has no expenses, so the update must write the zero out
    // rather than skip it.
    EXPECT_TRUE(sameBits(0.0f, settings.floatValue(QStringLiteral("tab-abziehbareBetraegeField"))));
    EXPECT_EQ(stored(), fields());
}

TEST_F(SelectedTabFigures, AnEmptyTabOrNoTabWritesElevenZeros)
{
    const std::vector<float> zeros(11, 0.0f);
    fill(a, {entry(119, 2, true, 1), entry(50, 1, true, 2)});
    select(ctl.listController, a);
    vat->updatePeriodFigures();
    // The settings must hold real amounts first; otherwise the zeros expected below could simply
    // have been there from the start.
    ASSERT_NE(stored(), zeros);

    select(ctl.listController, b); // no entries
    vat->updatePeriodFigures();
    EXPECT_EQ(fields(), zeros);
    EXPECT_EQ(stored(), zeros);
    // Reading as a float says nothing about what is stored, so the type is checked as well: each
    // key must hold a number.
    for (int i = 0; i < PeriodFigures::kCount; ++i)
        EXPECT_TRUE(settings.value(PeriodFigures::settingsKey(i)).isNumber()) << i;

    // Goes back to the filled tab so that the settings are non-zero again. Without this step the
    // zeros left by the empty tab would satisfy the last two checks.
    select(ctl.listController, a);
    vat->updatePeriodFigures();
    // An empty index set deselects every tab, which must end in the same zeros as a tab without
    // entries.
    ctl.listController->setSelectionIndexes({});
    vat->updatePeriodFigures();
    EXPECT_EQ(fields(), zeros);
    EXPECT_EQ(stored(), zeros);
}

TEST_F(SelectedTabFigures, AFilterOrSortOnTheEntryListDoesNotChangeTheFigures)
{
    // Dated so that the entry list's date order is the reverse of the tab's own order.
    const auto dated = [](RecordPtr e, double date) {
        // Changes the entry that was passed in and returns it, so the call can wrap an entry
        // inside a list.
        e->setValue(QStringLiteral("date"), Value::date(Date{date}));
        return e;
    };
    const auto income = [](float net) {
        return bare({{"kind", Value::int32(2)}, {"taxBool", Value::boolean(true)}, {"taxTag", Value::int32(1)},
                     {"incomeWithout", Value::float32(net)}});
    };
    const RecordList entries = {dated(income(1e8f), 4), dated(income(4), 3), dated(income(4), 2), dated(income(-1e8f), 1),
                                dated(entry(119, 1, true, 1), 5)};
    fill(a, entries);
    select(ctl.listController, a);
    // entries[3] has the lowest date, so finding it in first place confirms that the entry list is
    // sorted differently from the tab before the figures are taken.
    ASSERT_EQ(ctl.itemsController->arrangedObjectAt(0), entries[3]);
    vat->updatePeriodFigures();
    const std::vector<float> unfiltered = stored();
    // The expectation is computed over the tab's own order, not the arranged one.
    EXPECT_EQ(unfiltered, values(computePeriodFigures(entries)));
    EXPECT_TRUE(sameBits(0.0f, vat->voranmeldung().figures.tax1Sum));

    // A search left on the entry list that hides every VAT entry.
    ctl.itemsController->setFilterPredicate([](const Record& r) { return r.intValue(QStringLiteral("kind")) == 0; });
    // The filter keeps kind 0 only, while the entries are of kind 1 and 2. With the arranged list
    // empty, figures taken from it would all be zero.
    ASSERT_TRUE(ctl.itemsController->arrangedObjects().isEmpty());
    // Plants a wrong balance, so the comparison below passes only if the next update really writes
    // again; the right value is -19, from the single expense.
    settings.setFloat(QStringLiteral("tab-saldoField"), 1234.0f);
    vat->updatePeriodFigures();
    EXPECT_EQ(stored(), unfiltered);
    EXPECT_EQ(fields(), unfiltered);
}
