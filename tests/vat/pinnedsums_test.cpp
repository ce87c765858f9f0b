// The period figures of a tab to the last bit: thirty entries whose amounts
// the entry arithmetic's steps give (at 19, 7 and 16 percent, and tax-exempt
// and not taxable), added in single precision in the order of the tab. At each
// figure the same sums in double, or the entries added backwards, give another
// float; the expected bits were worked out apart from the program.
#include "vat/periodfigures.h"
#include "vat/vatcontroller.h"
#include "vat/voranmeldung.h"

#include "editing/yearstabsfixture.h"
#include "support/pinnedvat.h"
#include "support/testsupport.h"

using namespace selvano;
using namespace pinnedvat;
using selvano::testing_yearstabs::YearsTabsFixture;

namespace {

struct TabEntry {
    int kind; // 1 expense, 2 income
    int tag;
    const char* amount;
};

const TabEntry kTab[] = {
    {2, 1, "932.04"},  {2, 2, "30.81"},   {2, 3, "1354.41"}, {2, 3, "261.32"},  {1, 2, "37.10"},
    {1, 1, "243.96"},  {2, 1, "203.72"},  {1, 2, "1046.74"}, {1, 3, "1707.27"}, {2, 3, "626.86"},
    {1, 2, "1719.52"}, {2, 4, "708.41"},  {2, 2, "1718.54"}, {2, 3, "426.45"},  {1, 1, "1798.34"},
    {2, 2, "935.61"},  {2, 2, "1438.83"}, {1, 3, "907.90"},  {1, 3, "58.38"},   {1, 2, "1696.20"},
    {1, 3, "397.21"},  {1, 1, "232.83"},  {1, 1, "41.14"},   {2, 4, "326.50"},  {2, 1, "956.74"},
    {2, 1, "311.32"},  {2, 5, "1647.45"}, {2, 5, "822.30"},  {2, 5, "1540.93"}, {2, 4, "635.16"},
};

// The eleven figures in their order.
const std::uint32_t kFigures[PeriodFigures::kCount] = {
    0x44D0C23Cu, // steuerfreieUmsaetze 1670.06982 (in double 1670.06995)
    0x44FC8089u, // tax1Sum 2020.01672 (in double 2020.01685)
    0x4570E027u, // tax2Sum 3854.00952 (in double 3854.00928)
    0x450FCE59u, // tax3Sum 2300.89673 (in double 2300.89648)
    0x43BFE6CFu, // tax1Amount 383.803192 (in double 383.803162)
    0x4386E3ECu, // tax2Amount 269.78064 (in double 269.780609)
    0x43B8125Du, // tax3Amount 368.143463 (in double 368.143494)
    0x457AAAE2u, // nichtSteuerbar 4010.68018 (in double 4010.67993)
    0x461A7A5Bu, // abziehbareBetraege 9886.58887 (in double 9886.58984)
    0x4487F7BBu, // abziehbareBetraegeSteuerAmount 1087.74158 (in double 1087.74146)
    0xC2840750u, // saldo -66.0142822 (in double -66.014183)
};

float rateOf(int tag)
{
    return tag == 1 ? 19.0f : tag == 2 ? 7.0f : tag == 3 ? 16.0f : 0.0f;
}

// An entry with the VAT flag and the four amounts the figures read, computed
// here step by step as the entry arithmetic does.
RecordPtr tabEntry(const TabEntry& t)
{
    const float a = QString::fromLatin1(t.amount).toFloat();
    const float vat = stepwiseVat(a, rateOf(t.tag));
    volatile float net = a - vat;
    volatile float negated = a - 2.0f * a;
    auto e = Record::create(RecordType::Item);
    e->setValue(QStringLiteral("kind"), Value::int32(t.kind));
    e->setValue(QStringLiteral("taxBool"), Value::boolean(true));
    e->setValue(QStringLiteral("taxTag"), Value::int32(t.tag));
    if (t.kind == 1) {
        e->setValue(QStringLiteral("taxFeeGet"), Value::float32(vat));
        e->setValue(QStringLiteral("expenseWith"), Value::float32(negated));
    } else {
        e->setValue(QStringLiteral("taxFeePay"), Value::float32(vat));
        e->setValue(QStringLiteral("incomeWithout"), Value::float32(net));
    }
    return e;
}

RecordList tabEntries()
{
    RecordList out;
    for (const TabEntry& t : kTab)
        out.append(tabEntry(t));
    return out;
}

class PinnedSums : public YearsTabsFixture {
protected:
    void SetUp() override
    {
        y = year(QStringLiteral("2015"));
        a = tab(y, QStringLiteral("Januar"));
        vat = std::make_unique<VatController>(services, ctl);
    }

    RecordPtr y, a;
    std::unique_ptr<VatController> vat;
};

} // namespace

TEST(PinnedSumsTable, IsWhatSinglePrecisionAdditionsInTabOrderGive)
{
    // The figures added up here, float by float, the tags 1 to 5 in order.
    float inputVat[6] = {}, grossExpenses[6] = {}, outputVat[6] = {}, netTurnover[6] = {};
    for (const RecordPtr& e : tabEntries()) {
        const int tag = e->intValue(QStringLiteral("taxTag"));
        if (e->intValue(QStringLiteral("kind")) == 1) {
            inputVat[tag] += e->floatValue(QStringLiteral("taxFeeGet"));
            grossExpenses[tag] += e->floatValue(QStringLiteral("expenseWith"));
        } else {
            outputVat[tag] += e->floatValue(QStringLiteral("taxFeePay"));
            netTurnover[tag] += e->floatValue(QStringLiteral("incomeWithout"));
        }
    }
    const float totalInputVat = inputVat[1] + inputVat[2] + inputVat[3] + inputVat[4] + inputVat[5];
    const float deductible =
        -(grossExpenses[1] + grossExpenses[2] + grossExpenses[3] + grossExpenses[4] + grossExpenses[5]);
    const float balance = (outputVat[1] + outputVat[2] + outputVat[3] + outputVat[4] + outputVat[5]) - totalInputVat;
    const float figures[] = {netTurnover[4], netTurnover[1], netTurnover[2], netTurnover[3], outputVat[1], outputVat[2],
                             outputVat[3],   netTurnover[5], deductible,     totalInputVat,  balance};
    for (int i = 0; i < PeriodFigures::kCount; ++i)
        EXPECT_TRUE(hasBits(kFigures[i], figures[i])) << PeriodFigures::fieldName(i).toStdString();
}

TEST_F(PinnedSums, TheFiguresOfTheTabInItsFieldsAndSettings)
{
    const RecordList entries = tabEntries();
    const auto computed = computePeriodFigures(entries).values();
    for (int i = 0; i < PeriodFigures::kCount; ++i)
        EXPECT_TRUE(hasBits(kFigures[i], computed[size_t(i)])) << PeriodFigures::fieldName(i).toStdString();

    // The VAT pre-return of the selected tab: its window fields and the "tab-" settings.
    a->mutableRecords(QStringLiteral("items")) = entries;
    ctl.itemsController->contentDidChange();
    select(ctl.listController, a);
    vat->updatePeriodFigures();
    const auto shown = vat->voranmeldung().figures.values();
    for (int i = 0; i < PeriodFigures::kCount; ++i) {
        SCOPED_TRACE(PeriodFigures::fieldName(i).toStdString());
        EXPECT_TRUE(hasBits(kFigures[i], shown[size_t(i)]));
        EXPECT_TRUE(hasBits(kFigures[i], settings.floatValue(PeriodFigures::settingsKey(i))));
    }
}
