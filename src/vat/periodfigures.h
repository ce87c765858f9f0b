#pragma once
// The eleven figures of a VAT pre-return for one tab: net turnover and output
// VAT at the three configured rates, tax-exempt turnover, turnover not taxable,
// deductible amounts, deductible input VAT and the VAT balance.
#include "model/record.h"
#include "platform/value.h"

#include <QString>

#include <array>
#include <functional>

namespace selvano {

struct PeriodFigures {
    static constexpr int kCount = 11;

    // In the order in which they are shown and stored.
    float steuerfreieUmsaetze = 0.0f;             // net turnover, tax tag 4 (tax-exempt)
    float tax1Sum = 0.0f;                         // net turnover, tax tag 1
    float tax2Sum = 0.0f;                         // net turnover, tax tag 2
    float tax3Sum = 0.0f;                         // net turnover, tax tag 3
    float tax1Amount = 0.0f;                      // output VAT, tax tag 1
    float tax2Amount = 0.0f;                      // output VAT, tax tag 2
    float tax3Amount = 0.0f;                      // output VAT, tax tag 3
    float nichtSteuerbar = 0.0f;                  // net turnover, tax tag 5 (not taxable)
    float abziehbareBetraege = 0.0f;              // deductible amounts (gross expenses, positive)
    float abziehbareBetraegeSteuerAmount = 0.0f;  // deductible input VAT
    float saldo = 0.0f;                           // VAT balance: output VAT less input VAT

    // The eleven values in order.
    std::array<float, kCount> values() const;
    // The window field of figure i ("tax1SumField") and its settings key ("tab-tax1SumField").
    static QString fieldName(int i);
    static QString settingsKey(int i);
    // Net turnover of tax tag 1 to 5; 0 for any other tag.
    float netTurnover(int taxTag) const;

    friend bool operator==(const PeriodFigures&, const PeriodFigures&) = default;
};

// The figures of the entries as presented, in list order. Only entries with the
// VAT flag and a tax tag of 1 to 5 count; kind 1 is an expense, every other kind
// income. All sums are single-precision additions in list order.
PeriodFigures computePeriodFigures(const RecordList& entries);

// Stores the eleven figures as floats under their "tab-" keys, in order.
void storePeriodFigures(const PeriodFigures& figures,
                        const std::function<void(const QString&, const Value&)>& setSetting);

} // namespace selvano
