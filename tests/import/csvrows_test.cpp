// Reading the cells of an entry CSV row: numbers with a decimal comma or
// point, lenient dates, and the checks that refuse a row.
#include "import/csvrows.h"
#include "import/importshared.h"
#include "model/record.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace selvano;

namespace {

// Literals are read as UTF-8, which the umlauts and the euro sign in the cells below depend on.
QString k(const char* s)
{
    return QString::fromUtf8(s);
}

// A row's rate has to be one of these: 16 and 19,5 are readable numbers and are still refused
// below.
const std::array<float, 3> kRates{19.0f, 7.0f, 5.0f};

} // namespace

// A lone separator is the decimal mark, even before three digits: "1.234" is 1.234, not 1234. The
// same separator repeated marks groups, so "1.234.567" is 1234567. With both kinds present the
// last one is the decimal mark, which makes "1.234,56" and "1,234.56" the same number.
TEST(CsvNumbers, DecimalCommaOrPointAndGroupsOfThree)
{
    const struct {
        const char* text;
        double value;
    } good[] = {
        {"-119", -119},         {"119", 119},           {"-119,50", -119.5},     {"-119.50", -119.5},
        {"1.234,56", 1234.56},  {"1,234.56", 1234.56},  {"1.234", 1.234},        {"1,234", 1.234},
        {"1.234.567", 1234567}, {"1.234.567,89", 1234567.89}, {"  42 ", 42},     {"+7", 7},
        {"0", 0},               {",5", 0.5},            {"0,05", 0.05},          {"12.345.678,9", 12345678.9},
        // With an exponent, as spreadsheets write large and small numbers.
        {"1e5", 100000},        {"-1,19E2", -119},      {"1.5e-3", 0.0015},      {"-1e39", -1e39},
        {"2E+3", 2000},         {"1e-400", 0},
    };
    for (const auto& c : good) {
        const auto v = parseCsvNumber(k(c.text));
        ASSERT_TRUE(v) << c.text;
        EXPECT_DOUBLE_EQ(*v, c.value) << c.text;
    }
    // A number beyond what a double holds is still a number: an infinity, out of any range.
    for (const char* text : {"1e400", "-1e400"}) {
        const auto v = parseCsvNumber(k(text));
        ASSERT_TRUE(v) << text;
        // Both sides of the comparison are flags, so -1e400 has to give the negative infinity and
        // 1e400 the positive one.
        EXPECT_TRUE(std::isinf(*v) && (*v < 0) == (text[0] == '-')) << text;
    }
    // Groups need exactly three digits, so "1.2.3" and "12.34,5" fail; a decimal mark needs digits
    // after it, and an exponent has to be a whole number. "0x10", "inf" and "nan" are listed
    // because the C library's own number parsing would accept them.
    const char* bad[] = {"", "   ", "abc", "12a", "1.2.3", "12.34,5", "1,23,456", "1.234,56,7",
                         "119,", "-", "1 234", "€ 5", "19%", "--5", "0x10", "inf", "nan", "1,234.5.6",
                         "1e", "e5", "1e+", "1e5.5", "1e5e5", "1 e5", "1e 5", "1,5e3,0", "1E--5"};
    for (const char* text : bad)
        EXPECT_FALSE(parseCsvNumber(k(text))) << text;
}

// A two-digit year counts from 2000, so 99 gives 2099, while four digits are taken as they stand.
// Blanks around the text are dropped, and only the separator passed in is accepted.
TEST(CsvDates, OneOrTwoDigitDayAndMonthTwoOrFourDigitYear)
{
    const struct {
        const char* text;
        QChar separator;
        QDate date;
    } good[] = {
        {"01.02.14", '.', QDate(2014, 2, 1)},  {"1.2.14", '.', QDate(2014, 2, 1)},
        {"01.02.2014", '.', QDate(2014, 2, 1)}, {" 29.02.16 ", '.', QDate(2016, 2, 29)},
        {"31.12.99", '.', QDate(2099, 12, 31)}, {"1/02/14", '/', QDate(2014, 2, 1)},
        {"01/2/1998", '/', QDate(1998, 2, 1)},
    };
    for (const auto& c : good)
        EXPECT_EQ(parseCsvDate(k(c.text), c.separator), c.date) << c.text;
    // The right shape is not enough, the day has to exist: 29.02.15 fails where 29.02.16 passes
    // above. Years of one or three digits and a three-digit day are refused too.
    const struct {
        const char* text;
        QChar separator;
    } bad[] = {{"31.02.14", '.'}, {"29.02.15", '.'}, {"1.2.145", '.'}, {"1.2.4", '.'}, {"001.02.14", '.'},
               {"01/02/14", '.'}, {"01.02.14", '/'}, {"", '.'},        {"Datum", '.'}, {"01.13.14", '.'},
               {"00.01.14", '.'}, {"1.2.14.5", '.'}, {"a.b.cd", '.'}};
    for (const auto& c : bad)
        EXPECT_FALSE(parseCsvDate(k(c.text), c.separator)) << c.text;
}

TEST(CsvRows, AQuotedRateGivesVatAndItsRateAlike)
{
    // The reader left quotes around the rate: the VAT test and the stored rate read the same cell.
    const QStringList cells = {k("01.02.14"), k("B-001"), k("Bürobedarf"), k("R-17"), k("Büro"),
                               k("4930"),     k("Bürobedarf"), k("\"19\""), k("\"-119\"")};
    // The result holds either the row or the problem that refused it; get_if gives null for the
    // other kind, and the assertion then stops the test before the pointer is used.
    auto result = readCsvEntryRow(cells, CsvLayout::NineColumns, kRates);
    const auto* row = std::get_if<CsvEntryRow>(&result);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->taxTag, 1);
    EXPECT_EQ(row->rate, 19.0f);
    EXPECT_EQ(row->amount, -119.0f);

    auto entry = Record::create(RecordType::Item);
    fillCsvEntry(*entry, *row, CsvLayout::NineColumns);
    EXPECT_TRUE(entry->flag(k("taxBool")));
    EXPECT_EQ(entry->floatValue(k("taxPerecent")), 19.0f);
    // The gross of 119 contains the VAT: 119 * 19 / 119 = 19. It is stored as a positive amount
    // although the row's amount is negative.
    EXPECT_FLOAT_EQ(entry->floatValue(k("taxFee")), 19.0f);
}

TEST(CsvRows, FaultsNameTheirColumn)
{
    // Only the cells that the cases vary are parameters; they land in columns 1, 8 and 9, counted
    // from 1 as the problems report them. The other cells are harmless fillers.
    const auto row = [](const char* date, const char* rate, const char* amount) {
        return QStringList{k(date), k("B"), k("T"), k("N"), k("G"), k("4930"), k("A"), k(rate), k(amount)};
    };
    using Kind = CsvRowProblem::Kind;
    // One problem is reported per row and the date comes first: the heading row has three
    // unreadable cells and yields BadDate. For a rate, "x" is no number, 16 is a number outside
    // kRates, and 1e30 is out of range. An amount of 1000000000 is already too large.
    const struct {
        QStringList cells;
        Kind kind;
        int column;
    } cases[] = {
        {row("31.02.14", "19", "-119"), Kind::BadDate, 1},
        {row("Datum", "Steuersatz", "Summe"), Kind::BadDate, 1},
        {row("01.02.14", "16", "-119"), Kind::UnknownRate, 8},
        {row("01.02.14", "19,5", "-119"), Kind::UnknownRate, 8},
        {row("01.02.14", "x", "-119"), Kind::BadRate, 8},
        {row("01.02.14", "19", "abc"), Kind::BadAmount, 9},
        {row("01.02.14", "19", ""), Kind::EmptyAmount, 9},
        {row("01.02.14", "19", "  "), Kind::EmptyAmount, 9},
        {row("01.02.14", "19", "1000000000"), Kind::AmountOutOfRange, 9},
        {row("01.02.14", "19", "-2.000.000.000,00"), Kind::AmountOutOfRange, 9},
        {row("01.02.14", "19", "-1e39"), Kind::AmountOutOfRange, 9},
        {row("01.02.14", "19", "1e400"), Kind::AmountOutOfRange, 9},
        {row("01.02.14", "1e30", "5"), Kind::RateOutOfRange, 8},
        {row("01.02.14", "-1e39", "5"), Kind::RateOutOfRange, 8},
    };
    for (const auto& c : cases) {
        auto result = readCsvEntryRow(c.cells, CsvLayout::NineColumns, kRates);
        const auto* p = std::get_if<CsvRowProblem>(&result);
        ASSERT_TRUE(p) << c.cells.join(';').toStdString();
        EXPECT_EQ(p->kind, c.kind) << c.cells.join(';').toStdString();
        EXPECT_EQ(p->column, c.column) << c.cells.join(';').toStdString();
    }
    // Cutting off the amount leaves 8 of the 9 cells; the problem carries both counts.
    auto shortRow = readCsvEntryRow(row("01.02.14", "19", "-119").mid(0, 8), CsvLayout::NineColumns, kRates);
    ASSERT_TRUE(std::holds_alternative<CsvRowProblem>(shortRow));
    EXPECT_EQ(std::get<CsvRowProblem>(shortRow).kind, Kind::TooFewCells);
    EXPECT_EQ(std::get<CsvRowProblem>(shortRow).cells, 8);
    EXPECT_EQ(std::get<CsvRowProblem>(shortRow).needed, 9);
    // Eight cells are the older layout's whole row; there the rate and amount are columns 7 and 8.
    auto older = readCsvEntryRow({k("1/02/14"), k("T"), k("B"), k("G"), k("4930"), k("A"), k("16"), k("-119")},
                                 CsvLayout::OlderEightColumns, kRates);
    ASSERT_TRUE(std::holds_alternative<CsvRowProblem>(older));
    EXPECT_EQ(std::get<CsvRowProblem>(older).kind, Kind::UnknownRate);
    EXPECT_EQ(std::get<CsvRowProblem>(older).column, 7);
}

// Gross amounts include the VAT: 238 at 19 % holds 238 * 19 / 119 = 38 and leaves 200. Kind 1
// books an expense with negative amounts and its VAT in taxFeeGet, kind 2 an income with its VAT
// in taxFeePay; taxFee itself is positive in both.
TEST(ImportedAmounts, TheFourCases)
{
    const struct {
        int kind;
        bool vat;
        float rate, gross;
        const char* image;
        float taxFee, taxFeeGet, taxFeePay, incomeWith, incomeWithout, expenseWith, expenseWithout, finalAmount,
            finalAmountWithout;
    } cases[] = {
        {1, true, 19, 119, "miniItemRedTax", 19, 19, 0, 0, 0, -119, -100, -119, -100},
        {1, false, 19, 119, "miniItemRed", 0, 0, 0, 0, 0, -119, -119, -119, -119},
        {2, true, 19, 238, "miniItemGreenTax", 38, 0, 38, 238, 200, 0, 0, 238, 200},
        {2, false, 7, 100, "miniItemGreen", 0, 0, 0, 100, 100, 0, 0, 100, 100},
        // An income with VAT at a rate of 0 (tags 4 and 5): no VAT in it.
        {2, true, 0, 100, "miniItemGreenTax", 0, 0, 0, 100, 100, 0, 0, 100, 100},
    };
    for (const auto& c : cases) {
        auto e = Record::create(RecordType::Item);
        // Set beforehand, as an importer would, so the check below can tell a tag that was kept
        // from one reset to 0.
        e->setValue(k("taxTag"), Value::int32(2));
        ASSERT_TRUE(applyImportedAmounts(*e, c.kind, c.vat, c.rate, c.gross));
        EXPECT_EQ(e->value(k("image")).imageName(), k(c.image));
        EXPECT_EQ(e->floatValue(k("taxPerecent")), c.vat ? c.rate : 0.0f);
        EXPECT_EQ(e->intValue(k("taxTag")), c.vat ? 2 : 0); // with VAT the importer's tag stays
        EXPECT_NEAR(e->floatValue(k("taxFee")), c.taxFee, 1e-4);
        EXPECT_NEAR(e->floatValue(k("taxFeeGet")), c.taxFeeGet, 1e-4);
        EXPECT_NEAR(e->floatValue(k("taxFeePay")), c.taxFeePay, 1e-4);
        EXPECT_NEAR(e->floatValue(k("incomeWith")), c.incomeWith, 1e-4);
        EXPECT_NEAR(e->floatValue(k("incomeWithout")), c.incomeWithout, 1e-4);
        EXPECT_NEAR(e->floatValue(k("expenseWith")), c.expenseWith, 1e-4);
        EXPECT_NEAR(e->floatValue(k("expenseWithout")), c.expenseWithout, 1e-4);
        EXPECT_NEAR(e->floatValue(k("finalAmount")), c.finalAmount, 1e-4);
        EXPECT_NEAR(e->floatValue(k("finalAmountWith")), c.finalAmount, 1e-4);
        EXPECT_NEAR(e->floatValue(k("finalAmountWithout")), c.finalAmountWithout, 1e-4);
        // Imported entries count as settled: nothing stays open and the unpaid flag is off.
        EXPECT_EQ(e->floatValue(k("openWith")), 0.0f);
        EXPECT_FALSE(e->flag(k("unpaidBool")));
    }
    auto e = Record::create(RecordType::Item);
    // A kind that is neither expense nor income is reported by the return value, yet the entry
    // still receives the grey image.
    EXPECT_FALSE(applyImportedAmounts(*e, 0, true, 19, 10));
    EXPECT_EQ(e->value(k("image")).imageName(), k("miniItemGrey"));
}
