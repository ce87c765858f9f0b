#pragma once
// The VAT arithmetic of one entry: from its gross amount, kind, VAT flag, tax tag
// and open-item flag to the fifteen stored amount keys. Every step is a
// single-precision operation; nothing is rounded until display.
#include "model/record.h"

#include <array>
#include <optional>

namespace selvano {

namespace entrykind {
constexpr int None = 0;
constexpr int Expense = 1;
constexpr int Income = 2;
} // namespace entrykind

struct VatInput {
    float amount = 0.0f;  // A: the gross amount as typed, positive
    int kind = entrykind::None;
    bool taxBool = false; // the entry carries VAT
    int taxTag = 0;       // 1..3 the configured rates, 4 tax-exempt, 5 not taxable
    bool unpaid = false;  // an open item
    std::array<float, 3> rates{20.0f, 10.0f, 5.0f};
};

// The keys the arithmetic writes, in the order it writes them.
struct EntryAmounts {
    QString image;
    float taxPerecent = 0.0f;
    std::optional<qint32> taxTag; // set (to 0) only for entries without VAT
    float taxFee = 0.0f;
    float taxFeeGet = 0.0f;
    float taxFeePay = 0.0f;
    float incomeWith = 0.0f;
    float incomeWithout = 0.0f;
    float expenseWith = 0.0f;
    float expenseWithout = 0.0f;
    float finalAmount = 0.0f;
    float finalAmountWith = 0.0f;
    float finalAmountWithout = 0.0f;
    float openWith = 0.0f;
    float openWithout = 0.0f;
};

// The rate r of a tax tag: the configured rate for 1 to 3, 0 for every other tag.
float rateForTag(int taxTag, const std::array<float, 3>& rates);

// VAT contained in a gross amount A at r percent: A - (100 x A) / (100 + r).
float containedVat(float amount, float rate);

// The amounts of an expense or income; nothing for kind 0 or any other kind.
std::optional<EntryAmounts> computeEntryAmounts(const VatInput& in);

// Writes the computed keys into the entry's dictionary.
void applyEntryAmounts(Record& entry, const EntryAmounts& amounts);

} // namespace selvano
