/*
 * Runs computeEntryAmounts over single entries and compares every figure it returns, then hands
 * results to applyEntryAmounts and reads them back from an Item record. Entries of kind 1 give
 * negative final amounts and those of kind 2 positive ones; any other kind tried here gives no
 * result at all. The returned tag is optional: an empty one leaves the record's taxTag alone,
 * while 0 overwrites it.
 */
#include "editing/vatarithmetic.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <iomanip>

#include "support/samebits.h"
#include "support/testsupport.h"

using namespace selvano;

namespace {
using testsupport::sameBits;

// Only the first of the three rates can be chosen per case; the other two stay at 10 and 5. A case
// with tag 1 therefore shows its rate1 in taxPerecent, as the 19 percent income does.
VatInput input(float amount, int kind, bool vat, int tag, float rate1 = 20.0f, bool unpaid = false)
{
    VatInput in;
    in.amount = amount;
    in.kind = kind;
    in.taxBool = vat;
    in.taxTag = tag;
    in.unpaid = unpaid;
    in.rates = {rate1, 10.0f, 5.0f};
    return in;
}
} // namespace

TEST(VatArithmetic, FiguresOfTheFourCases)
{
    struct Case {
        const char* what;
        VatInput in;
        const char* image;
        // The figures are listed in this order in each row below. finalAmount serves twice, for
        // finalAmount and finalAmountWith, and the two open figures repeat the final ones for an
        // unpaid entry and are 0 for a paid one.
        float taxPerecent, taxFee, taxFeeGet, taxFeePay, incomeWith, incomeWithout, expenseWith, expenseWithout,
            finalAmount, finalAmountWithout, openWith, openWithout;
        std::optional<qint32> tag;
    };
    // The net amount is rounded first and the tax is what remains: 100 / 1.2 gives 83.333336f, and
    // 100 - 83.333336f gives 16.666664f, not 16.666666f, the float nearest to 100 / 6. Computing
    // the tax directly would change these last digits.
    const Case cases[] = {
        {"expense 100 at 20", input(100, 1, true, 1), "miniItemRedTax", 20, 16.666664f, 16.666664f, 0, 0, 0, -100,
         -83.333336f, -100, -83.333336f, 0, 0, std::nullopt},
        {"income 119 at 19", input(119, 2, true, 1, 19), "miniItemGreenTax", 19, 19, 0, 19, 119, 100, 0, 0, 119, 100, 0, 0,
         std::nullopt},
        {"expense without VAT resets the tag", input(50, 1, false, 2), "miniItemRed", 0, 0, 0, 0, 0, 0, -50, -50, -50, -50,
         0, 0, 0},
        {"income without VAT", input(80, 2, false, 3), "miniItemGreen", 0, 0, 0, 0, 80, 80, 0, 0, 80, 80, 0, 0, 0},
        {"open expense", input(100, 1, true, 1, 20, true), "miniItemRedTax", 20, 16.666664f, 16.666664f, 0, 0, 0, -100,
         -83.333336f, -100, -83.333336f, -100, -83.333336f, std::nullopt},
        {"open income without VAT", input(12.5f, 2, false, 0, 20, true), "miniItemGreen", 0, 0, 0, 0, 12.5f, 12.5f, 0, 0,
         12.5f, 12.5f, 12.5f, 12.5f, 0},
        {"expense of zero", input(0, 1, true, 1), "miniItemRedTax", 20, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, std::nullopt},
        {"tag 0 with the VAT flag keeps its tag", input(10, 2, true, 0), "miniItemGreenTax", 0, 0, 0, 0, 10, 10, 0, 0, 10,
         10, 0, 0, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto out = computeEntryAmounts(c.in);
        // The result is dereferenced below, so an empty one has to end the test here.
        ASSERT_TRUE(out.has_value());
        EXPECT_EQ(out->image, QString::fromLatin1(c.image));
        EXPECT_TRUE(sameBits(c.taxPerecent, out->taxPerecent));
        EXPECT_TRUE(sameBits(c.taxFee, out->taxFee));
        EXPECT_TRUE(sameBits(c.taxFeeGet, out->taxFeeGet));
        EXPECT_TRUE(sameBits(c.taxFeePay, out->taxFeePay));
        EXPECT_TRUE(sameBits(c.incomeWith, out->incomeWith));
        EXPECT_TRUE(sameBits(c.incomeWithout, out->incomeWithout));
        EXPECT_TRUE(sameBits(c.expenseWith, out->expenseWith));
        EXPECT_TRUE(sameBits(c.expenseWithout, out->expenseWithout));
        EXPECT_TRUE(sameBits(c.finalAmount, out->finalAmount));
        EXPECT_TRUE(sameBits(c.finalAmount, out->finalAmountWith));
        EXPECT_TRUE(sameBits(c.finalAmountWithout, out->finalAmountWithout));
        EXPECT_TRUE(sameBits(c.openWith, out->openWith));
        EXPECT_TRUE(sameBits(c.openWithout, out->openWithout));
        EXPECT_EQ(out->taxTag, c.tag);
    }
}

TEST(VatArithmetic, ExemptAndNonTaxableTagsGiveNoVatForEveryCentAmount)
{
    for (int tag : {4, 5}) {
        // Runs from 0.00 to 1999.99 in steps of a cent, odd cents as expenses and even ones as
        // income. The checks are ASSERTs, so the first wrong amount stops the test instead of
        // filling the log.
        for (int cents = 0; cents <= 199999; ++cents) {
            const float a = float(cents) / 100.0f;
            auto out = computeEntryAmounts(input(a, cents % 2 ? 1 : 2, true, tag));
            ASSERT_TRUE(out.has_value());
            ASSERT_EQ(out->taxFee, 0.0f) << a;
            ASSERT_FALSE(out->taxTag.has_value());
            ASSERT_EQ(out->taxPerecent, 0.0f);
            ASSERT_EQ(std::fabs(out->finalAmount), std::fabs(out->finalAmountWithout)) << a;
        }
    }
}

TEST(VatArithmetic, KindZeroAndUnknownKindsComputeNothing)
{
    // Kind 0 and kind 3 lie on either side of the two valid kinds. A caller must test the result
    // before using it.
    EXPECT_FALSE(computeEntryAmounts(input(100, 0, true, 1)).has_value());
    EXPECT_FALSE(computeEntryAmounts(input(100, 3, true, 1)).has_value());
}

TEST(VatArithmetic, AppliedKeysLandInTheEntry)
{
    auto entry = Record::create(RecordType::Item);
    // Starts at 2 so that both outcomes show: the first result carries no tag and leaves the 2,
    // the second comes from an entry without VAT and writes 0.
    entry->setValue(QStringLiteral("taxTag"), Value::int32(2));
    applyEntryAmounts(*entry, *computeEntryAmounts(input(100, 1, true, 1)));
    EXPECT_EQ(entry->value(QStringLiteral("image")), Value::image(QStringLiteral("miniItemRedTax")));
    EXPECT_EQ(entry->value(QStringLiteral("taxFeeGet")), Value::float32(16.666664f));
    EXPECT_EQ(entry->value(QStringLiteral("taxTag")), Value::int32(2)); // left as it was
    // One key too many would make this 64, so the count catches a figure stored under a stray
    // name.
    EXPECT_EQ(entry->properties().size(), 63);
    applyEntryAmounts(*entry, *computeEntryAmounts(input(100, 1, false, 1)));
    EXPECT_EQ(entry->value(QStringLiteral("taxTag")), Value::int32(0));
}
