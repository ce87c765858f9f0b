/*
 * Adds up a tab's entries in one pass, grouped by tax tag, then derives the period figures from
 * the groups and writes them to the settings. computePeriodSums() does the arithmetic,
 * PeriodSums::fields() pairs each result with its name by position, and storePeriodFigures() walks
 * those pairs.
 */
#include "editing/periodsums.h"

#include "platform/settings.h"

namespace selvano {

namespace {

// The four sums of one tax tag.
struct TagSums {
    float inputVat = 0.0f;      // taxFeeGet of expenses
    float grossExpenses = 0.0f; // expenseWith of expenses (negative)
    float outputVat = 0.0f;     // taxFeePay of incomes
    float netTurnover = 0.0f;   // incomeWithout of incomes
};

const QString kKind = QStringLiteral("kind");
const QString kTaxTag = QStringLiteral("taxTag");
const QString kTaxBool = QStringLiteral("taxBool");
const QString kTaxFeeGet = QStringLiteral("taxFeeGet");
const QString kExpenseWith = QStringLiteral("expenseWith");
const QString kTaxFeePay = QStringLiteral("taxFeePay");
const QString kIncomeWithout = QStringLiteral("incomeWithout");

} // namespace

std::array<std::pair<const char*, float>, 11> PeriodSums::fields() const
{
    // Must follow the order of kFieldNames: two values swapped here would compile and be stored
    // under each other's names.
    const float values[11] = {steuerfreieUmsaetze, tax1Sum,        tax2Sum,           tax3Sum,
                              tax1Amount,          tax2Amount,     tax3Amount,        nichtSteuerbar,
                              abziehbareBetraege,  abziehbareBetraegeSteuerAmount, saldo};
    std::array<std::pair<const char*, float>, 11> out;
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = {kFieldNames[i], values[i]};
    return out;
}

PeriodSums computePeriodSums(const RecordList& entries)
{
    // The tax tag is used directly as the index, so slot 0 stays at zero.
    TagSums tag[6]; // index 1 to 5
    for (const RecordPtr& entry : entries) {
        if (!entry)
            continue;
        const int kind = entry->intValue(kKind);
        const int taxTag = entry->intValue(kTaxTag);
        if (!entry->flag(kTaxBool))
            continue;
        // Has to come before the array access: tag 0, which an absent value gives, is skipped, and
        // 6 would lie outside the array.
        if (taxTag < 1 || taxTag > 5)
            continue;
        TagSums& t = tag[taxTag];
        if (kind == 1) {
            t.inputVat += entry->floatValue(kTaxFeeGet);
            t.grossExpenses += entry->floatValue(kExpenseWith);
        } else {
            t.outputVat += entry->floatValue(kTaxFeePay);
            t.netTurnover += entry->floatValue(kIncomeWithout);
        }
    }

    PeriodSums s;
    // Tags 4 and 5 show their net turnover alone, but any VAT on them still enters the totals
    // below.
    s.steuerfreieUmsaetze = tag[4].netTurnover;
    s.tax1Sum = tag[1].netTurnover;
    s.tax2Sum = tag[2].netTurnover;
    s.tax3Sum = tag[3].netTurnover;
    s.tax1Amount = tag[1].outputVat;
    s.tax2Amount = tag[2].outputVat;
    s.tax3Amount = tag[3].outputVat;
    s.nichtSteuerbar = tag[5].netTurnover;

    // Added from left to right; another grouping could change the last bits of the float result.
    const float totalInputVat = tag[1].inputVat + tag[2].inputVat + tag[3].inputVat + tag[4].inputVat + tag[5].inputVat;
    const float grossExpenses =
        tag[1].grossExpenses + tag[2].grossExpenses + tag[3].grossExpenses + tag[4].grossExpenses + tag[5].grossExpenses;
    const float outputVat = tag[1].outputVat + tag[2].outputVat + tag[3].outputVat + tag[4].outputVat + tag[5].outputVat;
    // 0 - x is the exact negation of x, except that a zero stays +0 (no "-0.00" on an empty tab).
    s.abziehbareBetraege = 0.0f - grossExpenses;
    s.abziehbareBetraegeSteuerAmount = totalInputVat;
    // An income with net 200 and VAT 38 and an expense with gross -119 and VAT 19 give 38 - 19 =
    // 19 here and 119 as deductible amounts.
    s.saldo = outputVat - totalInputVat;
    return s;
}

QString periodFigureSettingsKey(const char* fieldName)
{
    return QStringLiteral("tab-") + QString::fromLatin1(fieldName);
}

void storePeriodFigures(SettingsStore& settings, const PeriodSums& sums)
{
    // All the figures are written each time, zeros included, so nothing remains from a tab stored
    // earlier.
    for (const auto& [name, value] : sums.fields())
        settings.setFloat(periodFigureSettingsKey(name), value);
}

} // namespace selvano
