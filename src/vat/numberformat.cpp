/*
 * Turns amounts, rates and dates into the text shown for a locale. A NumberPattern is parsed once
 * into three sections, for positive, zero and negative numbers; format takes the double apart into
 * decimal digits, picks a section by the rounded result and lets formatSection lay out the digits.
 * Rounding is done on the decimal digits, not in binary arithmetic, so ties are those a reader
 * sees in the number. The amount functions choose between a plain and a grouped pattern by the
 * size of the value and the rule given.
 */
#include "vat/numberformat.h"

#include <charconv>
#include <cmath>
#include <string>

namespace selvano {

namespace {

// A non-negative number as decimal digits: value = digits × 10^exponent.
struct Decimal {
    // The defaults stand for zero, which format relies on when it prints the zero section. 12.5 is
    // held as digits "125" with exponent -1.
    std::string digits = "0";
    int exponent = 0;
};

// The shortest decimal form that reads back as the same double; rounding works
// on this form, so 0.125 is a tie and 1.015 (the double nearest to it) is too.
Decimal toDecimal(double magnitude)
{
    char buf[64];
    // Without a precision, to_chars writes the shortest form that reads back exactly, far below 64
    // characters. The input must be finite and not negative; format deals with NaN, infinity and
    // the sign beforehand.
    const auto res = std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific);
    const std::string text(buf, res.ptr);
    const auto e = text.find('e');
    Decimal d;
    d.digits.clear();
    for (size_t i = 0; i < e; ++i)
        if (text[i] != '.')
            d.digits.push_back(text[i]);
    const int exp10 = std::stoi(text.substr(e + 1));
    // The scientific exponent belongs to the first digit, the stored one to the last. 0.125 is
    // written "1.25e-01", so "125" gets -1 - 2 = -3.
    d.exponent = exp10 - int(d.digits.size() - 1);
    return d;
}

// The integer nearest to value × 10^fraction, ties to even, as digits.
std::string roundToFraction(const Decimal& d, int fraction)
{
    // The result is digits × 10^shift: a shift of zero or more only appends zeros, a negative one
    // cuts off that many digits.
    const int shift = d.exponent + fraction;
    if (shift >= 0)
        return d.digits + std::string(size_t(shift), '0');
    const size_t drop = size_t(-shift);
    const size_t n = d.digits.size();
    // More places to cut than there are digits means less than a tenth of the last place, which
    // can't round up: 0.0009 at two places gives "0".
    if (drop > n)
        return "0";
    std::string kept = d.digits.substr(0, n - drop);
    const std::string dropped = d.digits.substr(n - drop);
    // All digits were cut, as for 0.005 at two places. The tie test below reads the last kept
    // digit, so there must be one; being even, this zero stays.
    if (kept.empty())
        kept = "0";
    bool up = false;
    if (dropped[0] > '5') {
        up = true;
    } else if (dropped[0] == '5') {
        // A 5 followed by any other non-zero digit is more than half; otherwise it is a tie and
        // goes to the even neighbour. At two places 0.125 keeps "12", while 1.015 turns "101" into
        // "102".
        const bool more = dropped.find_first_not_of('0', 1) != std::string::npos;
        up = more || ((kept.back() - '0') % 2 == 1);
    }
    if (up) {
        // Carries through trailing nines and may lengthen the number: 9.995 at two places keeps
        // "999", which becomes "1000", that is 10.00.
        int i = int(kept.size()) - 1;
        while (i >= 0 && kept[size_t(i)] == '9') {
            kept[size_t(i)] = '0';
            --i;
        }
        if (i < 0)
            kept.insert(kept.begin(), '1');
        else
            ++kept[size_t(i)];
    }
    return kept;
}

bool allZeros(const std::string& digits)
{
    return digits.find_first_not_of('0') == std::string::npos;
}

bool isNumberChar(QChar c)
{
    return c == u'0' || c == u'#' || c == u',' || c == u'.';
}

int countDigits(QStringView s, bool zerosOnly)
{
    int n = 0;
    for (QChar c : s)
        if (c == u'0' || (!zerosOnly && c == u'#'))
            ++n;
    return n;
}

// Reads one section as prefix, number part and suffix. "#,##0.00" gives at least one integer
// digit, exactly two fraction digits and groups of three.
NumberPattern::Section parseSection(const QString& s)
{
    NumberPattern::Section sec;
    qsizetype i = 0;
    const qsizetype n = s.size();
    auto readAffix = [&](QString& out, bool stopAtNumber) {
        bool quoted = false;
        while (i < n) {
            const QChar c = s[i];
            if (c == u'\'') {
                // A doubled apostrophe is a literal one, inside quotes as well as outside. Quoted
                // characters neither start the number nor switch on percent.
                if (i + 1 < n && s[i + 1] == u'\'') {
                    out += u'\'';
                    i += 2;
                    continue;
                }
                quoted = !quoted;
                ++i;
                continue;
            }
            if (!quoted && stopAtNumber && isNumberChar(c))
                break;
            if (!quoted && c == u'%')
                sec.percent = true;
            out += c;
            ++i;
        }
    };
    readAffix(sec.prefix, true);
    const qsizetype start = i;
    while (i < n && isNumberChar(s[i]))
        ++i;
    const QString number = s.mid(start, i - start);
    // From here on number characters are plain text, since the number part has been read.
    readAffix(sec.suffix, false);

    const qsizetype dot = number.indexOf(u'.');
    const QString integer = dot < 0 ? number : number.left(dot);
    const QString fraction = dot < 0 ? QString() : number.mid(dot + 1);
    // Only "0" forces a digit to appear; "#" merely raises the maximum of fraction digits, so
    // "0.0#" shows one or two.
    sec.minIntegerDigits = countDigits(integer, true);
    sec.minFractionDigits = countDigits(fraction, true);
    sec.maxFractionDigits = countDigits(fraction, false);
    const qsizetype lastComma = integer.lastIndexOf(u',');
    if (lastComma >= 0) {
        sec.primaryGroup = countDigits(QStringView(integer).mid(lastComma + 1), false);
        // The group left of the last comma sets the size of all further groups: "#,##,##0" gives 3
        // and then 2. A start index of -1 would make lastIndexOf search from the end, hence the
        // test for a comma at the very front.
        const qsizetype before = lastComma > 0 ? integer.lastIndexOf(u',', lastComma - 1) : -1;
        sec.secondaryGroup = before >= 0 ? countDigits(QStringView(integer).mid(before + 1, lastComma - before - 1), false)
                                         : sec.primaryGroup;
        // The secondary size is a divisor in formatSection, so adjacent commas must not leave it
        // at zero.
        if (sec.secondaryGroup <= 0)
            sec.secondaryGroup = sec.primaryGroup;
    }
    return sec;
}

QString formatSection(const NumberPattern::Section& sec, Decimal d, const QLocale& locale)
{
    // Percent multiplies by 100 through the exponent, without a rounding error: 0.19 becomes 19. d
    // is a copy, so the caller's number stays as it was.
    if (sec.percent)
        d.exponent += 2;
    const int maxFrac = sec.maxFractionDigits;
    std::string all = roundToFraction(d, maxFrac);
    // Pads so that at least one digit stands before the fraction: 0.05 at two places rounds to "5"
    // and becomes "005", split into "0" and "05".
    if (all.size() < size_t(maxFrac) + 1)
        all.insert(0, size_t(maxFrac) + 1 - all.size(), '0');
    std::string integer = all.substr(0, all.size() - size_t(maxFrac));
    std::string fraction = all.substr(all.size() - size_t(maxFrac));
    // Leading zeros go first and are then filled up to the pattern's minimum, so with "#.00" the
    // number 0.05 has no digit before the decimal point.
    const auto firstNonZero = integer.find_first_not_of('0');
    integer = firstNonZero == std::string::npos ? std::string() : integer.substr(firstNonZero);
    if (integer.size() < size_t(sec.minIntegerDigits))
        integer.insert(0, size_t(sec.minIntegerDigits) - integer.size(), '0');
    while (fraction.size() > size_t(sec.minFractionDigits) && fraction.back() == '0')
        fraction.pop_back();

    QString out = sec.prefix;
    const QString group = locale.groupSeparator();
    const int len = int(integer.size());
    for (int i = 0; i < len; ++i) {
        out += QLatin1Char(integer[size_t(i)]);
        const int remaining = len - 1 - i;
        // Separators are placed by the number of digits still to come. 1234567 with groups of 3
        // and then 2 gets one at 5 and one at 3 remaining digits, as in 12,34,567.
        if (remaining > 0 && sec.primaryGroup > 0
            && (remaining == sec.primaryGroup
                || (remaining > sec.primaryGroup && (remaining - sec.primaryGroup) % sec.secondaryGroup == 0)))
            out += group;
    }
    if (!fraction.empty()) {
        out += locale.decimalPoint();
        out += QLatin1String(fraction.data(), qsizetype(fraction.size()));
    }
    out += sec.suffix;
    return out;
}

} // namespace

NumberPattern::NumberPattern(const QString& pattern)
{
    // Sections are split at ";" outside quotes.
    QStringList parts;
    QString current;
    bool quoted = false;
    // Quotes are kept in the parts, because parseSection still has to interpret them. A doubled
    // apostrophe toggles twice and so leaves the state unchanged.
    for (QChar c : pattern) {
        if (c == u'\'')
            quoted = !quoted;
        if (c == u';' && !quoted) {
            parts << current;
            current.clear();
            continue;
        }
        current += c;
    }
    parts << current;

    const Section positive = parseSection(parts.value(0));
    m_sections.push_back(positive);
    // The slots are filled in the order positive, zero, negative. With two parts the second is the
    // negative one and zero uses the positive section; parts after the third are ignored.
    if (parts.size() >= 3) {
        m_sections.push_back(parseSection(parts[1]));
        m_sections.push_back(parseSection(parts[2]));
        m_negativeGiven = true;
    } else {
        m_sections.push_back(positive);
        if (parts.size() == 2) {
            m_sections.push_back(parseSection(parts[1]));
            m_negativeGiven = true;
        } else {
            m_sections.push_back(positive);
        }
    }
}

QString NumberPattern::format(double value, const QLocale& locale) const
{
    if (std::isnan(value))
        return QStringLiteral("NaN");
    const bool isNegative = std::signbit(value);
    if (std::isinf(value))
        return (isNegative ? locale.negativeSign() : QString()) + QChar(0x221E);

    const Decimal magnitude = toDecimal(std::fabs(value));
    // The zero test has to round as formatSection will, including the percent shift, or a small
    // rate would count as zero.
    Decimal probe = magnitude;
    if (positive().percent)
        probe.exponent += 2;
    // Tested before the sign, so that -0.004 at two places prints as zero without a minus; the
    // same holds for negative zero.
    if (allZeros(roundToFraction(probe, positive().maxFractionDigits)))
        return formatSection(zero(), Decimal{}, locale);
    if (!isNegative)
        return formatSection(positive(), magnitude, locale);
    // A negative section of its own supplies its sign as prefix or suffix, so none is added here.
    if (m_negativeGiven)
        return formatSection(negative(), magnitude, locale);
    return locale.negativeSign() + formatSection(positive(), magnitude, locale);
}

const NumberPattern& plainAmountPattern()
{
    static const NumberPattern p(QString::fromLatin1(kPlainAmountPattern));
    return p;
}

const NumberPattern& groupedAmountPattern()
{
    static const NumberPattern p(QString::fromLatin1(kGroupedAmountPattern));
    return p;
}

const NumberPattern& ratePattern()
{
    static const NumberPattern p(QString::fromLatin1(kRatePattern));
    return p;
}

namespace {

// The pattern is chosen on `decided`, the digits come from `value`.
QString formatAmountDecidedOn(double value, double decided, AmountRule rule, const QLocale& locale)
{
    switch (rule) {
    case AmountRule::Head:
        break;
    case AmountRule::Payments:
        // Compares the signed value: -1500 takes the plain pattern here, but the grouped one under
        // the rules that reach the last return.
        return (decided >= 1000.0 ? groupedAmountPattern() : plainAmountPattern()).format(value, locale);
    case AmountRule::EntryList:
        // A zero leaves the field empty under this rule.
        if (decided == 0.0)
            return QString();
        break;
    case AmountRule::AssetList:
        // Exactly 1000 still takes the plain pattern here, unlike under the other rules.
        return (decided > 1000.0 ? groupedAmountPattern() : plainAmountPattern()).format(value, locale);
    }
    return (std::fabs(decided) >= 1000.0 ? groupedAmountPattern() : plainAmountPattern()).format(value, locale);
}

} // namespace

QString formatAmount(double value, AmountRule rule, const QLocale& locale)
{
    return formatAmountDecidedOn(value, value, rule, locale);
}

QString formatSumAmount(double sum, AmountRule rule, const QLocale& locale)
{
    // The choice is made on the sum narrowed to float, the digits come from the double. 999.99999
    // narrows to 1000 and so takes the grouped pattern, which formatAmount would not choose for
    // it.
    return formatAmountDecidedOn(sum, double(float(sum)), rule, locale);
}

QString formatRate(double rate, const QLocale& locale)
{
    return ratePattern().format(rate, locale);
}

QString commaStringFromNumber(double value, const QLocale& locale)
{
    // Groups at every size, so unlike formatAmount it has no threshold: 1234.5 is "1.234,50" in a
    // German locale.
    static const NumberPattern decimalStyle(QStringLiteral("#,##0.00"));
    return decimalStyle.format(value, locale);
}

QString shortDateString(const QDate& date, const QLocale& locale)
{
    return date.isValid() ? locale.toString(date, QLocale::ShortFormat) : QString();
}

QString mediumDateFormat(const QLocale& locale)
{
    switch (locale.language()) {
    case QLocale::German:
        return QStringLiteral("dd.MM.yyyy");
    case QLocale::English:
        // English is split by territory, because the order of day and month differs between them.
        switch (locale.territory()) {
        case QLocale::UnitedKingdom:
        case QLocale::Ireland:
        case QLocale::Australia:
        case QLocale::NewZealand:
        case QLocale::SouthAfrica:
            return QStringLiteral("d MMM yyyy");
        default:
            return QStringLiteral("MMM d, yyyy");
        }
    case QLocale::French:
    case QLocale::Italian:
    case QLocale::Spanish:
    case QLocale::Dutch:
    case QLocale::Swedish:
    case QLocale::Polish:
        return QStringLiteral("d MMM yyyy");
    case QLocale::Danish:
    case QLocale::NorwegianBokmal:
        return QStringLiteral("d. MMM yyyy");
    case QLocale::Portuguese:
        // The quotes keep "de" as text; a bare "d" would be replaced by the day.
        return QStringLiteral("d 'de' MMM 'de' yyyy");
    default:
        break;
    }
    // Other locales: their short format with the full year.
    QString f = locale.dateFormat(QLocale::ShortFormat);
    // Tested first, because replacing "yy" inside an existing "yyyy" would double it. "dd.MM.yy"
    // becomes "dd.MM.yyyy".
    if (!f.contains(QStringLiteral("yyyy")))
        f.replace(QStringLiteral("yy"), QStringLiteral("yyyy"));
    return f;
}

QString mediumDateString(const QDate& date, const QLocale& locale)
{
    // The locale supplies the month names for "MMM"; an invalid date gives an empty text.
    return date.isValid() ? locale.toString(date, mediumDateFormat(locale)) : QString();
}

} // namespace selvano
