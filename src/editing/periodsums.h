#pragma once
// The eleven period figures of a tab: net turnover and output VAT at the three
// configured rates, tax-exempt and non-taxable turnover, deductible amounts,
// deductible input VAT and the VAT balance, summed over the tab's entries.
//
// Only entries with the VAT flag and a tax tag from 1 to 5 count. Expenses
// (kind 1) add their input VAT (`taxFeeGet`) and gross amount (`expenseWith`,
// negative) to their tag; every other kind adds its output VAT (`taxFeePay`)
// and net amount (`incomeWithout`). All sums are single-precision additions in
// list order, so the same entries always give the same bits.
#include "model/record.h"

#include <array>
#include <utility>

namespace selvano {

class SettingsStore;

struct PeriodSums {
    float steuerfreieUmsaetze = 0.0f;            // net turnover of tag 4 (tax-exempt)
    float tax1Sum = 0.0f;                        // net turnover of tag 1
    float tax2Sum = 0.0f;                        // net turnover of tag 2
    float tax3Sum = 0.0f;                        // net turnover of tag 3
    float tax1Amount = 0.0f;                     // output VAT of tag 1
    float tax2Amount = 0.0f;                     // output VAT of tag 2
    float tax3Amount = 0.0f;                     // output VAT of tag 3
    float nichtSteuerbar = 0.0f;                 // net turnover of tag 5 (not taxable)
    float abziehbareBetraege = 0.0f;             // deductible amounts: the negated gross expenses of tags 1-5
    float abziehbareBetraegeSteuerAmount = 0.0f; // total input VAT of tags 1-5
    float saldo = 0.0f;                          // output VAT of tags 1-5 minus total input VAT

    // The field names of the eleven figures, in the order they are written.
    static constexpr std::array<const char*, 11> kFieldNames = {
        "steuerfreieUmsaetzeField", "tax1SumField",        "tax2SumField",
        "tax3SumField",             "tax1AmountField",     "tax2AmountField",
        "tax3AmountField",          "nichtSteuerbarField", "abziehbareBetraegeField",
        "abziehbareBetraegeSteuerAmountField", "saldoField"};

    // Each figure with its field name, in the order they are written.
    std::array<std::pair<const char*, float>, 11> fields() const;
};

// The figures of these entries, read from each entry's properties (absent values read as 0).
PeriodSums computePeriodSums(const RecordList& entries);

// The settings key of a figure: "tab-" followed by its field name.
QString periodFigureSettingsKey(const char* fieldName);

// Stores the eleven figures as floats under their settings keys, in order.
void storePeriodFigures(SettingsStore& settings, const PeriodSums& sums);

} // namespace selvano
