// Amounts as typed into and shown by an amount field.
#include "editing/amounttext.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace selvano;

namespace {
QString k(const char* s) { return QString::fromUtf8(s); }
} // namespace

TEST(AmountText, ParsingAndShowing)
{
    const QLocale de(k("de_DE")), en(k("en_GB"));
    struct Case {
        const QLocale* locale;
        const char* text;
        std::optional<float> amount;
    };
    const Case cases[] = {
        {&de, "", std::nullopt},        {&de, "   ", std::nullopt},  {&de, "1e40", std::nullopt},
        {&de, "inf", std::nullopt},     {&de, "12,50 €", std::nullopt}, {&en, "12,50", std::nullopt},
        {&de, "0,1", 0.1f},             {&de, "1.000", 1000.0f},     {&en, "0.10", 0.1f},
        // Grouped as the locale groups, and the bound: below 1e9 only (3.4e36 and up overflow the VAT steps).
        {&de, "1.234,56", 1234.56f},    {&en, "1,234.56", 1234.56f}, {&de, "999.999.999,99", 999999999.99f},
        {&de, "1.000.000.000", std::nullopt}, {&en, "1e9", std::nullopt}, {&en, "3.4e36", std::nullopt},
        {&en, "340282346638528859811704183484516925440", std::nullopt}, {&de, "nan", std::nullopt},
    };
    for (const auto& cs : cases)
        EXPECT_EQ(parseAmountText(k(cs.text), *cs.locale), cs.amount) << cs.text;
    const std::optional<float> zero = parseAmountText(k("-0"), de);
    ASSERT_TRUE(zero);
    EXPECT_FALSE(std::signbit(*zero));

    EXPECT_EQ(amountFieldText(100, de), k("100,00"));
    EXPECT_EQ(amountFieldText(0.1f, en), k("0.10"));
    EXPECT_EQ(amountFieldText(29.750002f, de), k("29,750002"));
    // What is shown reads back as the very same number.
    for (float f : {0.1f, 19.99f, 84.03f, 1234567.8f, 59.500004f})
        EXPECT_EQ(parseAmountText(amountFieldText(f, de), de), f) << f;
}

// The entry window's amount field shows every amount to the cent, rounded, in the user's locale.
TEST(AmountText, TheEntryFieldShowsTwoDecimals)
{
    const QLocale de(k("de_DE")), en(k("en_GB"));
    const struct {
        float amount;
        const QLocale* locale;
        const char* shown;
    } cases[] = {
        {39.983997f, &de, "39,98"},  // 33.6 net plus 19 % VAT, as the calculator computes it
        {99.995697f, &de, "100,00"}, // rounded, not cut
        {59.500004f, &en, "59.50"},  {1234567.8f, &de, "1234567,75"}, {0.004f, &de, "0,00"},
        {0.0f, &en, "0.00"},         {-0.001f, &de, "0,00"},          {12.345f, &de, "12,35"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(amountDisplayText(c.amount, *c.locale), k(c.shown)) << c.amount;
}
