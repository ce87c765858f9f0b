#pragma once
// Amount, rate and date texts of every printed report.
//
// Amounts go through one of two patterns, the plain "0.00;0.00;-0.00" and the
// grouped "0,000.00;0,000.00;-0,000.00"; which one depends on the table the
// amount is printed in (AmountRule). Rates go through "0,00 %;0,00 %;-0,00 %".
// A pattern is read with the usual number-pattern syntax: up to three sections
// for positive numbers, zero and negative numbers; "0" a digit always printed,
// "#" a digit printed when needed, "." the locale's decimal separator, "," the
// locale's grouping separator (the group size is the number of digits after the
// last ","), "%" multiplies by 100 and prints a percent sign, text in single
// quotes and every other character print as they stand. Rounding is half-even
// on the shortest decimal form of the number.
#include <QDate>
#include <QLocale>
#include <QString>

#include <vector>

namespace selvano {

inline constexpr const char* kPlainAmountPattern = "0.00;0.00;-0.00";
inline constexpr const char* kGroupedAmountPattern = "0,000.00;0,000.00;-0,000.00";
inline constexpr const char* kRatePattern = "0,00 %;0,00 %;-0,00 %";

class NumberPattern {
public:
    explicit NumberPattern(const QString& pattern);

    // The number as text in the given locale. The section is chosen by the
    // number as it prints: a number that rounds to zero takes the zero section.
    QString format(double value, const QLocale& locale = QLocale()) const;

    struct Section {
        QString prefix;
        QString suffix;
        int minIntegerDigits = 1;
        int minFractionDigits = 0;
        int maxFractionDigits = 0;
        int primaryGroup = 0;   // 0: no grouping
        int secondaryGroup = 0;
        bool percent = false;
    };
    const Section& positive() const { return m_sections[0]; }
    const Section& zero() const { return m_sections[1]; }
    const Section& negative() const { return m_sections[2]; }

private:
    std::vector<Section> m_sections; // positive, zero, negative
    bool m_negativeGiven = false;    // otherwise "-" goes in front of the positive section
};

const NumberPattern& plainAmountPattern();
const NumberPattern& groupedAmountPattern();
const NumberPattern& ratePattern();

// Where an amount is printed decides when grouping starts.
enum class AmountRule {
    Head,      // sum and turnover tables: grouped from a magnitude of 1000 on
    Payments,  // payments of the declaration part: grouped from a value of 1000 on, negatives never
    EntryList, // amounts of an entry list: like Head, but zero prints as the empty text
    AssetList, // amounts of the depreciation list: grouped only above a value of 1000
};

QString formatAmount(double value, AmountRule rule, const QLocale& locale = QLocale());
// A sum as it was added up, its digits unrounded to single precision; which
// pattern it takes is decided on its single-precision figure, as for the
// amounts the entries hold.
QString formatSumAmount(double sum, AmountRule rule, const QLocale& locale = QLocale());
// A VAT rate in percent (19 for 19 %) through the rate pattern.
QString formatRate(double rate, const QLocale& locale = QLocale());
// The decimal style of the locale with exactly two fraction digits: 1,234.50 / 1.234,50.
QString commaStringFromNumber(double value, const QLocale& locale = QLocale());

// Dates in the short and medium styles of the locale, without time. The short
// style is the locale's own short date format; the medium style, which the
// locale data of Qt lacks, comes from a table of the common locales.
QString shortDateString(const QDate& date, const QLocale& locale = QLocale());
QString mediumDateString(const QDate& date, const QLocale& locale = QLocale());
QString mediumDateFormat(const QLocale& locale);

} // namespace selvano
