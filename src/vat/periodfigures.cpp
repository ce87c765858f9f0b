/*
 * Adds up a tab's entries per tax tag in single precision, turns the sums into the eleven figures
 * and hands them on as settings. The entries' amounts first go into accumulators indexed by tax
 * tag, and the totals are drawn from those. What ties values to keys is position alone: the name
 * table and values() run in the same order, and storing pairs them by index.
 */
#include "vat/periodfigures.h"

#include "model/recordviews.h"
#include "platform/settingkeys.h"

namespace selvano {

namespace {
const char* const kFieldNames[PeriodFigures::kCount] = {
    "steuerfreieUmsaetzeField", "tax1SumField",           "tax2SumField",
    "tax3SumField",             "tax1AmountField",        "tax2AmountField",
    "tax3AmountField",          "nichtSteuerbarField",    "abziehbareBetraegeField",
    "abziehbareBetraegeSteuerAmountField", "saldoField",
};
} // namespace

std::array<float, PeriodFigures::kCount> PeriodFigures::values() const
{
    return {steuerfreieUmsaetze, tax1Sum,        tax2Sum,
            tax3Sum,             tax1Amount,     tax2Amount,
            tax3Amount,          nichtSteuerbar, abziehbareBetraege,
            abziehbareBetraegeSteuerAmount,      saldo};
}

QString PeriodFigures::fieldName(int i)
{
    // An index outside 0 to 10 gives an empty string; settingsKey makes the same check itself, so
    // no key is built from an empty name.
    return i >= 0 && i < kCount ? QString::fromLatin1(kFieldNames[i]) : QString();
}

QString PeriodFigures::settingsKey(int i)
{
    return i >= 0 && i < kCount ? settingkeys::periodFigure(fieldName(i)).name() : QString();
}

float PeriodFigures::netTurnover(int taxTag) const
{
    switch (taxTag) {
    case 1: return tax1Sum;
    case 2: return tax2Sum;
    case 3: return tax3Sum;
    case 4: return steuerfreieUmsaetze;
    case 5: return nichtSteuerbar;
    default: return 0.0f;
    }
}

PeriodFigures computePeriodFigures(const RecordList& entries)
{
    // Four accumulators per tax tag 1..5 (index 0 unused).
    float inputVat[6] = {};
    // Expenses are summed with the sign they carry: -119 here comes out as 119 after the negation
    // below.
    float grossExpenses[6] = {};
    float outputVat[6] = {};
    float netTurnover[6] = {};

    for (const RecordPtr& entry : entries) {
        if (!entry)
            continue;
        const ItemView e(*entry);
        const qint32 kind = e.kind();
        const qint32 tag = e.taxTag();
        if (!e.hasVat())
            continue;
        // The check also keeps the tag a valid index into the six-element arrays.
        if (tag < 1 || tag > 5)
            continue;
        if (kind == 1) {
            inputVat[tag] += e.inputVat();
            grossExpenses[tag] += e.grossExpense();
        } else {
            outputVat[tag] += e.outputVat();
            netTurnover[tag] += e.netIncome();
        }
    }

    const float totalInputVat = inputVat[1] + inputVat[2] + inputVat[3] + inputVat[4] + inputVat[5];
    // Exact negation; adding +0 turns the -0 of a tab without expenses into 0.
    const float deductible =
        -(grossExpenses[1] + grossExpenses[2] + grossExpenses[3] + grossExpenses[4] + grossExpenses[5]) + 0.0f;
    // Output VAT of tags 4 and 5 counts here although it has no figure of its own. With 190 of
    // output VAT and 19 of input VAT the balance is 171.
    const float balance = (outputVat[1] + outputVat[2] + outputVat[3] + outputVat[4] + outputVat[5]) - totalInputVat;

    PeriodFigures f;
    f.steuerfreieUmsaetze = netTurnover[4];
    f.tax1Sum = netTurnover[1];
    f.tax2Sum = netTurnover[2];
    f.tax3Sum = netTurnover[3];
    f.tax1Amount = outputVat[1];
    f.tax2Amount = outputVat[2];
    f.tax3Amount = outputVat[3];
    f.nichtSteuerbar = netTurnover[5];
    f.abziehbareBetraege = deductible;
    f.abziehbareBetraegeSteuerAmount = totalInputVat;
    f.saldo = balance;
    return f;
}

void storePeriodFigures(const PeriodFigures& figures,
                        const std::function<void(const QString&, const Value&)>& setSetting)
{
    const auto values = figures.values();
    // The callback is called without a check, so it must not be empty.
    for (int i = 0; i < PeriodFigures::kCount; ++i)
        setSetting(PeriodFigures::settingsKey(i), Value::float32(values[size_t(i)]));
}

} // namespace selvano
