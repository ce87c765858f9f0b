#pragma once
// Amounts at which the order and the precision of the VAT arithmetic show in
// the last bit. Every step is a single-precision operation, rounded on its own:
// the contained VAT t = A - (100 * A) / (100 + r) (product, sum, quotient,
// difference), the net income A - t, the net expense (A - 2 * A) + t; the
// calculator's gross N + (N / 100) * r and part (A / 100) * p. At each amount
// below the same formula in double rounded once gives another float, and so do
// the other orders of the steps (A * (100 / (100 + r)), (A / (100 + r)) * 100,
// A * r / (100 + r); N * r / 100, N * (1 + r / 100); A * p / 100).
//
// The bits were worked out apart from the program, float by float; the
// stepwise functions below say the same for the tables' own test.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <iomanip>

namespace pinnedvat {

inline std::uint32_t bitsOf(float f)
{
    std::uint32_t b;
    std::memcpy(&b, &f, sizeof b);
    return b;
}

inline float fromBits(std::uint32_t b)
{
    float f;
    std::memcpy(&f, &b, sizeof f);
    return f;
}

// Bitwise equality with the expected bits, both shown on failure.
inline ::testing::AssertionResult hasBits(std::uint32_t expected, float actual)
{
    if (bitsOf(actual) == expected)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << std::setprecision(9) << "expected " << fromBits(expected) << " (0x"
                                         << std::hex << std::uppercase << expected << ") got " << actual << " (0x"
                                         << bitsOf(actual) << ")";
}

// An entry's gross amount A (as typed, with a decimal point) at r percent.
struct EntryCase {
    const char* amount;
    float rate;
    std::uint32_t gross;      // A
    std::uint32_t vat;        // t: taxFee, taxFeeGet or taxFeePay
    std::uint32_t netIncome;  // A - t: incomeWithout, finalAmountWithout of an income
    std::uint32_t netExpense; // -A + t: expenseWithout, finalAmountWithout of an expense
};

inline constexpr EntryCase kEntryCases[] = {
    {"4.38", 19.0f, 0x408C28F6u, 0x3F330728u, 0x406B9022u, 0xC06B9022u}, // VAT 0.699327946, in double 0.699327767
    {"123.84", 19.0f, 0x42F7AE14u, 0x419E2EA0u, 0x42D0226Cu, 0xC2D0226Cu}, // VAT 19.7727661, in double 19.7727718
    {"1580.05", 19.0f, 0x44C5819Au, 0x437C46E8u, 0x44A5F8BDu, 0xC4A5F8BDu}, // VAT 252.276978, in double 252.276901
    {"2.58", 7.0f, 0x40251EB8u, 0x3E2CD5F0u, 0x401A5159u, 0xC01A5159u}, // VAT 0.168784857, in double 0.168785036
    {"234.59", 7.0f, 0x436A970Au, 0x41758D50u, 0x435B3E35u, 0xC35B3E35u}, // VAT 15.3470001, in double 15.3470087
    {"1766.06", 7.0f, 0x44DCC1ECu, 0x42E712D0u, 0x44CE50BFu, 0xC4CE50BFu}, // VAT 115.536743, in double 115.536636
    {"4.03", 16.0f, 0x4080F5C3u, 0x3F0E4CF8u, 0x405E5848u, 0xC05E5848u}, // VAT 0.55586195, in double 0.555862069
    {"345.73", 16.0f, 0x43ACDD71u, 0x423EBF68u, 0x43950584u, 0xC3950584u}, // VAT 47.6869202, in double 47.6868973
    {"1234.59", 16.0f, 0x449A52E1u, 0x432A49C8u, 0x448509A8u, 0xC48509A8u}, // VAT 170.288208, in double 170.288269
    {"1.95", 5.0f, 0x3FF9999Au, 0x3DBE2BF0u, 0x3FEDB6DBu, 0xBFEDB6DBu}, // VAT 0.0928572416, in double 0.0928571448
    {"456.86", 5.0f, 0x43E46E14u, 0x41AE0AB0u, 0x43D98D69u, 0xC3D98D69u}, // VAT 21.7552185, in double 21.7552376
    {"1990.01", 5.0f, 0x44F8C052u, 0x42BD8660u, 0x44ECE7ECu, 0xC4ECE7ECu}, // VAT 94.7624512, in double 94.7623825
};

// The calculator: a net amount N typed at r percent, or a part p percent of the
// amount A; then the entry arithmetic on the result at r (part: 19 percent).
struct CalculatorCase {
    const char* typed; // N or A
    float rate;        // r, or p for a part
    std::uint32_t typedBits;
    std::uint32_t result;    // N + (N / 100) * r, or (A / 100) * p
    std::uint32_t vat;       // t of the result
    std::uint32_t netIncome; // the result less t
};

inline constexpr CalculatorCase kNetToGrossCases[] = {
    {"85.19", 19.0f, 0x42AA6148u, 0x42CAC090u, 0x41817D24u, 0x42AA6147u}, // gross 101.376099, in double 101.376106
    {"451.20", 7.0f, 0x43E1999Au, 0x43F1645Au, 0x41FCAC10u, 0x43E19999u}, // gross 482.783997, in double 482.784027
    {"40960.19", 5.0f, 0x47200031u, 0x47280034u, 0x45000020u, 0x47200032u}, // gross 43008.2031, in double 43008.1992
    {"1500.54", 19.0f, 0x44BB9148u, 0x44DF3490u, 0x438E8D24u, 0x44BB9147u}, // gross 1785.64258, in double 1785.6427
    {"25.12", 16.0f, 0x41C8F5C3u, 0x41E91D16u, 0x40809D4Cu, 0x41C8F5C3u}, // gross 29.1392021, in double 29.1392002; at 16 % only double differs
};

inline constexpr float kPartCaseRate = 19.0f;
inline constexpr CalculatorCase kPartCases[] = {
    {"119.00", 50.0f, 0x42EE0000u, 0x426E0001u, 0x41180000u, 0x42480001u}, // part 59.5000038, in double 59.5
    {"50.01", 25.0f, 0x42480A3Du, 0x41480A3Cu, 0x3FFF8360u, 0x412819D0u}, // part 12.5024986, in double 12.5024996
    {"1000.12", 33.0f, 0x447A07AEu, 0x43A50511u, 0x4252C818u, 0x438AAC0Eu}, // part 330.039581, in double 330.039612
    {"1600.01", 12.5f, 0x44C80052u, 0x43480051u, 0x41FF76B8u, 0x4328117Au}, // part 200.001236, in double 200.001251
};

// The steps as the arithmetic takes them, each result stored to a float.
inline float stepwiseVat(float a, float r)
{
    volatile float product = 100.0f * a;
    volatile float sum = 100.0f + r;
    volatile float quotient = product / sum;
    volatile float t = a - quotient;
    return t;
}

inline float stepwiseGrossFromNet(float n, float r)
{
    volatile float hundredth = n / 100.0f;
    volatile float vat = hundredth * r;
    volatile float gross = n + vat;
    return gross;
}

inline float stepwisePart(float a, float p)
{
    volatile float hundredth = a / 100.0f;
    volatile float part = hundredth * p;
    return part;
}

} // namespace pinnedvat
