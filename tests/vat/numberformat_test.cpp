/*
 * Checks how amounts, rates, comma strings and dates are turned into text, with the locale passed
 * into each call so that the machine's own setting plays no part. The first test sends a table of
 * values through a small dispatcher, so that one row format covers three different functions. The
 * later tests go to the number patterns directly, for their rounding and for the parts read from a
 * pattern string, and end with the two date styles.
 */
#include "vat/numberformat.h"

#include <gtest/gtest.h>

#include "vatfixtures.h"

using namespace selvano;
using vatfixtures::english;
using vatfixtures::german;

namespace {

// Extends the four amount rules by the rate and comma functions, so that a table row can name
// whichever formatter it needs.
enum class Kind { Head, Payments, EntryList, AssetList, Rate, Comma };

QString format(Kind kind, double value, const QLocale& locale)
{
    switch (kind) {
    case Kind::Head: return formatAmount(value, AmountRule::Head, locale);
    case Kind::Payments: return formatAmount(value, AmountRule::Payments, locale);
    case Kind::EntryList: return formatAmount(value, AmountRule::EntryList, locale);
    case Kind::AssetList: return formatAmount(value, AmountRule::AssetList, locale);
    case Kind::Rate: return formatRate(value, locale);
    case Kind::Comma: return commaStringFromNumber(value, locale);
    }
    // The switch has no default label, so a Kind added without a case ends up here and yields an
    // empty string.
    return {};
}

} // namespace

TEST(NumberFormat, AmountsRatesAndCommaStringsInEnglishAndGerman)
{
    struct Case { Kind kind; double value; const char* en; const char* de; };
    // The separator in a rate is the grouping sign, not the decimal one, which is why English
    // shows a comma and German a dot. 19 becomes 1900 and splits into 19,00; 0 is padded to 000
    // and reads 0,00; 100 becomes 10000 and reads 1,00,00. Values with an f suffix are floats
    // widened to double, so 1166.6666f is slightly off its decimal text but still rounds to
    // 1166.67.
    const Case cases[] = {
        // Sum and turnover tables: grouped from a magnitude of 1000 on.
        {Kind::Head, 999.99f, "999.99", "999,99"},
        {Kind::Head, 1000, "1,000.00", "1.000,00"},
        {Kind::Head, -1000, "-1,000.00", "-1.000,00"},
        {Kind::Head, -999.5, "-999.50", "-999,50"},
        {Kind::Head, 0, "0.00", "0,00"},
        {Kind::Head, 1000000, "1,000,000.00", "1.000.000,00"},
        // Payments: grouped from a value of 1000 on, never for negatives.
        {Kind::Payments, 1500, "1,500.00", "1.500,00"},
        {Kind::Payments, -1500, "-1500.00", "-1500,00"},
        {Kind::Payments, 999.99f, "999.99", "999,99"},
        // Entry list: zero leaves the cell empty.
        {Kind::EntryList, 12.5, "12.50", "12,50"},
        {Kind::EntryList, 0, "", ""},
        {Kind::EntryList, 1000, "1,000.00", "1.000,00"},
        {Kind::EntryList, -12.5, "-12.50", "-12,50"},
        // Asset list: grouped only above 1000; exactly 1000 stays plain.
        {Kind::AssetList, 1000, "1000.00", "1000,00"},
        {Kind::AssetList, 1000.01f, "1,000.01", "1.000,01"},
        {Kind::AssetList, 1166.6666f, "1,166.67", "1.166,67"},
        {Kind::AssetList, 999.99f, "999.99", "999,99"},
        {Kind::AssetList, -5000, "-5000.00", "-5000,00"},
        {Kind::AssetList, 0, "0.00", "0,00"},
        // Rates: the number times 100, at least three digits, grouped in pairs.
        {Kind::Rate, 19, "19,00 %", "19.00 %"},
        {Kind::Rate, 7.5, "7,50 %", "7.50 %"},
        {Kind::Rate, 0, "0,00 %", "0.00 %"},
        {Kind::Rate, 100, "1,00,00 %", "1.00.00 %"},
        // Open-item sums: decimal style of the locale, two fraction digits.
        {Kind::Comma, 1234.5, "1,234.50", "1.234,50"},
        {Kind::Comma, -3, "-3.00", "-3,00"},
        {Kind::Comma, 0, "0.00", "0,00"},
        {Kind::Comma, -1234567.125, "-1,234,567.12", "-1.234.567,12"},
    };
    for (const Case& c : cases) {
        // The message prints the kind as its position in the enum, since a scoped enum has no
        // stream output: 0 is Head and 5 is Comma.
        EXPECT_EQ(format(c.kind, c.value, english()), QString::fromUtf8(c.en)) << int(c.kind) << " " << c.value;
        EXPECT_EQ(format(c.kind, c.value, german()), QString::fromUtf8(c.de)) << int(c.kind) << " " << c.value;
    }
}

TEST(NumberFormat, RoundsHalfToEvenOnTheShortestDecimalForm)
{
    // The double written 2.675 lies slightly below that number, so rounding its binary value would
    // give 2.67. Rounding its shortest decimal text, "2.675", meets a tie and takes the even
    // digit, 2.68. The float 2.675f widened to double has the longer text 2.67499995..., which is
    // no tie and gives 2.67.
    struct Case { double value; const char* text; };
    const Case cases[] = {
        {0.125, "0.12"},  {0.375, "0.38"},  {2.5e-3, "0.00"}, {1.005, "1.00"}, // ties go to the even digit
        {1.015, "1.02"},  {2.675, "2.68"},                                      // the doubles nearest to these ties
        {double(2.675f), "2.67"},                                               // a float is a little below its tie
        {0.126, "0.13"},  {9.995, "10.00"}, {-0.005, "0.00"}, {-0.0051, "-0.01"},
        {-0.0, "0.00"},   {1e-300, "0.00"},
    };
    // A result that rounds to zero must lose its minus sign: -0.005 prints as 0.00, while -0.0051
    // rounds away from zero and keeps the sign.
    for (const Case& c : cases)
        EXPECT_EQ(plainAmountPattern().format(c.value, english()), QString::fromLatin1(c.text)) << c.value;
}

TEST(NumberFormat, PatternsReadMinimumDigitsGroupingAndPercent)
{
    const auto& grouped = groupedAmountPattern().positive();
    // With this minimum, 12 is padded to 0012 before grouping, so smaller amounts need the plain
    // pattern.
    EXPECT_EQ(grouped.minIntegerDigits, 4);
    EXPECT_EQ(grouped.primaryGroup, 3);
    EXPECT_EQ(grouped.minFractionDigits, 2);
    EXPECT_EQ(grouped.maxFractionDigits, 2);
    // Four integer digits at least: small amounts show why grouping starts at 1000.
    EXPECT_EQ(groupedAmountPattern().format(12.5, english()), QStringLiteral("0,012.50"));

    const auto& rate = ratePattern().positive();
    EXPECT_TRUE(rate.percent);
    EXPECT_EQ(rate.minIntegerDigits, 3);
    EXPECT_EQ(rate.primaryGroup, 2);
    // No fraction digits exist here: the two digits behind the separator in "7,50 %" are the last
    // integer digits of 750.
    EXPECT_EQ(rate.maxFractionDigits, 0);
    EXPECT_EQ(rate.suffix, QStringLiteral(" %"));
    // The minus comes from this prefix and the digits from the magnitude, so -19 becomes 1900 with
    // "-" in front.
    EXPECT_EQ(ratePattern().negative().prefix, QStringLiteral("-"));
    EXPECT_EQ(ratePattern().format(-19, english()), QStringLiteral("-19,00 %"));

    // Secondary grouping, optional digits, quoted text and a pattern without sections.
    EXPECT_EQ(NumberPattern(QStringLiteral("#,##,##0.##")).format(1234567.5, english()), QStringLiteral("12,34,567.5"));
    // Quotes turn the # into literal text instead of an optional digit. In the pattern above, the
    // last group has three digits and the further ones two, giving 12,34,567, and the unused
    // second fraction digit is dropped.
    EXPECT_EQ(NumberPattern(QStringLiteral("'#'0")).format(7, english()), QStringLiteral("#7"));
    EXPECT_EQ(NumberPattern(QStringLiteral("0.0")).format(-2.25, english()), QStringLiteral("-2.2"));
}

TEST(NumberFormat, DatesInShortAndMediumStyle)
{
    // A one-digit day and month bring out the padding: German writes 05.01, English leaves both
    // bare.
    const QDate d(2015, 1, 5);
    EXPECT_EQ(shortDateString(d, english()), QStringLiteral("1/5/15"));
    EXPECT_EQ(mediumDateString(d, english()), QStringLiteral("Jan 5, 2015"));
    EXPECT_EQ(shortDateString(d, german()), QStringLiteral("05.01.15"));
    EXPECT_EQ(mediumDateString(d, german()), QStringLiteral("05.01.2015"));
    // The territory decides the order as well as the language, so British English puts the day
    // first.
    EXPECT_EQ(mediumDateString(d, QLocale(QLocale::English, QLocale::UnitedKingdom)), QStringLiteral("5 Jan 2015"));
    // An invalid date gives an empty string rather than a placeholder.
    EXPECT_EQ(mediumDateString(QDate(), english()), QString());
}
