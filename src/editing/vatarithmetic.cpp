/*
 * Splits a gross amount into net and contained VAT and writes the result to an entry.
 * computeEntryAmounts finds the rate, derives the VAT and fills either the expense or the income
 * side, leaving the other at zero. applyEntryAmounts then stores both sides, so amounts left from
 * an earlier kind are overwritten.
 */
#include "editing/vatarithmetic.h"

#include "model/recordviews.h"

namespace selvano {

float rateForTag(int taxTag, const std::array<float, 3>& rates)
{
    if (taxTag >= 1 && taxTag <= 3)
        return rates[size_t(taxTag - 1)];
    return 0.0f;
}

float containedVat(float amount, float rate)
{
    // Four single-precision operations, each rounded on its own.
    const float hundredA = 100.0f * amount;
    const float divisor = 100.0f + rate;
    // For 120 at 20 percent this is 12000 / 120 = 100, which leaves 20 as the VAT.
    const float net = hundredA / divisor;
    return amount - net;
}

std::optional<EntryAmounts> computeEntryAmounts(const VatInput& in)
{
    if (in.kind != entrykind::Expense && in.kind != entrykind::Income)
        return std::nullopt;
    const float a = in.amount;
    const float r = rateForTag(in.taxTag, in.rates);
    const float t = containedVat(a, r);
    const float m = a - 2.0f * a; // the negated gross; a zero amount stays +0
    EntryAmounts out;
    if (in.kind == entrykind::Expense) {
        out.image = in.taxBool ? QStringLiteral("miniItemRedTax") : QStringLiteral("miniItemRed");
        if (in.taxBool) {
            out.taxPerecent = r;
            out.taxFee = t;
            out.taxFeeGet = t;
        } else {
            out.taxTag = 0;
        }
        // The gross is already negative here, so adding the VAT takes it out: 120 at 20 percent
        // gives -120 + 20 = -100.
        const float net = in.taxBool ? m + t : m;
        out.expenseWith = m;
        out.expenseWithout = net;
        out.finalAmount = m;
        out.finalAmountWith = m;
        out.finalAmountWithout = net;
        // The open amounts repeat gross and net while the entry is unpaid and go back to zero once
        // it is paid.
        out.openWith = in.unpaid ? m : 0.0f;
        out.openWithout = in.unpaid ? net : 0.0f;
    } else {
        out.image = in.taxBool ? QStringLiteral("miniItemGreenTax") : QStringLiteral("miniItemGreen");
        if (in.taxBool) {
            out.taxPerecent = r;
            out.taxFee = t;
            out.taxFeePay = t;
        } else {
            out.taxTag = 0;
        }
        const float net = in.taxBool ? a - t : a;
        out.incomeWith = a;
        out.incomeWithout = net;
        out.finalAmount = a;
        out.finalAmountWith = a;
        out.finalAmountWithout = net;
        out.openWith = in.unpaid ? a : 0.0f;
        out.openWithout = in.unpaid ? net : 0.0f;
    }
    return out;
}

void applyEntryAmounts(Record& entry, const EntryAmounts& x)
{
    ItemEdit e(entry);
    e.setImage(x.image);
    e.setTaxRate(x.taxPerecent);
    // An entry with VAT keeps its stored tag, because the result then holds none.
    if (x.taxTag)
        e.setTaxTag(*x.taxTag);
    e.setVatAmount(x.taxFee);
    e.setInputVat(x.taxFeeGet);
    e.setOutputVat(x.taxFeePay);
    e.setGrossIncome(x.incomeWith);
    e.setNetIncome(x.incomeWithout);
    e.setGrossExpense(x.expenseWith);
    e.setNetExpense(x.expenseWithout);
    e.setAmount(x.finalAmount);
    e.setGross(x.finalAmountWith);
    e.setNet(x.finalAmountWithout);
    e.setOpenGross(x.openWith);
    e.setOpenNet(x.openWithout);
}

} // namespace selvano
