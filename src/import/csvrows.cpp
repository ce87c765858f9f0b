/*
 * Reads one CSV row at a time: readCsvEntryRow turns its text cells into a checked CsvEntryRow or
 * a CsvRowProblem, and fillCsvEntry copies a checked row into a record. Checking runs in a fixed
 * order, cell count, date, rate, amount, and stops at the first fault, so a row reports one
 * problem. fillCsvEntry has no way to fail and relies on those checks having passed. Numbers and
 * dates are parsed from the text alone, whatever the user's locale. The one state carried from row
 * to row is the CsvImportMemo a caller may pass.
 */
#include "import/csvrows.h"

#include "editing/amounttext.h"
#include "import/importshared.h"
#include "model/csvparser.h"
#include "model/record.h"
#include "model/recordviews.h"

#include <QDateTime>

#include <cmath>

namespace selvano {

namespace {

// An empty view passes, so a caller that needs at least one digit must test for emptiness itself.
// Only ASCII 0 to 9 count; digits of other scripts are refused.
bool allDigits(QStringView s)
{
    for (QChar c : s)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

// Digits separated into groups of three by `group` (the first group one to three digits).
bool groupedDigits(QStringView s, QChar group, QString* digits)
{
    // The split keeps empty parts, so "1..234" and "1.234." fail the size test below. "1.234.567"
    // gives 1, 234 and 567, and `digits` becomes "1234567". After a refusal `digits` may hold the
    // first groups and must not be used.
    const auto parts = s.split(group);
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QStringView part = parts[i];
        const bool sizeOk = i == 0 ? part.size() >= 1 && part.size() <= 3 : part.size() == 3;
        if (!sizeOk || !allDigits(part))
            return false;
        digits->append(part);
    }
    return true;
}

QString trimmedRate(const QString& text)
{
    QString t = text.trimmed();
    // One percent sign comes off and the rest is trimmed again, so "19 %" gives "19". "19%%"
    // leaves "19%", which parseCsvNumber refuses.
    if (t.endsWith(QLatin1Char('%')))
        t = t.left(t.size() - 1).trimmed();
    return t;
}

} // namespace

std::optional<double> parseCsvNumber(const QString& text)
{
    QStringView t = QStringView(text).trimmed();
    if (t.isEmpty())
        return std::nullopt;
    bool negative = false;
    if (t.front() == QLatin1Char('-') || t.front() == QLatin1Char('+')) {
        // One sign is taken off and nothing more: in "--5" or "- 5" the remainder fails the digit
        // test.
        negative = t.front() == QLatin1Char('-');
        t = t.mid(1);
    }
    // An exponent ("1,5E3", "-1e39"): digits with an optional sign after the number.
    QString exponent;
    // The exponent is cut off before separators are counted, so they are looked for in the number
    // alone. "1,5E3" leaves "1,5" with the exponent "e3" and ends as 1500; "1e1,5" is refused
    // because the comma is no digit.
    if (const qsizetype e = t.indexOf(QLatin1Char('e'), 0, Qt::CaseInsensitive); e >= 0) {
        QStringView digits = t.mid(e + 1);
        exponent = QStringLiteral("e");
        if (!digits.isEmpty() && (digits.front() == QLatin1Char('-') || digits.front() == QLatin1Char('+'))) {
            exponent += digits.front();
            digits = digits.mid(1);
        }
        // allDigits accepts an empty view, so "5e" and "5e+" need the test for emptiness.
        if (digits.isEmpty() || !allDigits(digits))
            return std::nullopt;
        exponent += digits.toString();
        t = t.left(e);
    }
    const qsizetype dots = t.count(QLatin1Char('.'));
    const qsizetype commas = t.count(QLatin1Char(','));
    // A null character means that there is no such separator; plain digits leave both null.
    QChar decimal;
    QChar group;
    if (dots > 0 && commas > 0) {
        const qsizetype lastDot = t.lastIndexOf(QLatin1Char('.'));
        const qsizetype lastComma = t.lastIndexOf(QLatin1Char(','));
        decimal = lastDot > lastComma ? QLatin1Char('.') : QLatin1Char(',');
        group = lastDot > lastComma ? QLatin1Char(',') : QLatin1Char('.');
        // The decimal separator may occur once. In "1.234,5,6" the last separator is a comma, but
        // there are two of them, so the text is no number.
        if (t.count(decimal) != 1)
            return std::nullopt;
    } else if (dots + commas == 1) {
        decimal = dots ? QLatin1Char('.') : QLatin1Char(',');
    } else if (dots + commas > 1) {
        group = dots ? QLatin1Char('.') : QLatin1Char(',');
    }
    QStringView whole = t;
    QStringView fraction;
    bool hasFraction = false;
    if (!decimal.isNull()) {
        const qsizetype at = t.indexOf(decimal);
        whole = t.left(at);
        fraction = t.mid(at + 1);
        hasFraction = true;
        // A separator with nothing after it, as in "5,", is refused. The opposite case ",5"
        // passes: the whole part may be empty when a fraction follows, and it is written as 0
        // below.
        if (fraction.isEmpty() || !allDigits(fraction))
            return std::nullopt;
    }
    QString digits;
    if (!group.isNull()) {
        if (!groupedDigits(whole, group, &digits))
            return std::nullopt;
    } else {
        if (!allDigits(whole) || (whole.isEmpty() && !hasFraction))
            return std::nullopt;
        digits = whole.toString();
    }
    QString canonical = negative ? QStringLiteral("-") : QString();
    canonical += digits.isEmpty() ? QStringLiteral("0") : digits;
    if (hasFraction)
        canonical += QLatin1Char('.') + fraction.toString();
    canonical += exponent;
    // `ok` turns false on overflow and on underflow alike, so it cannot tell a bad text from an
    // extreme one. Bad texts have already returned by now, which is why a failed conversion still
    // yields a value.
    bool ok = false;
    const double value = canonical.toDouble(&ok);
    if (ok && std::isfinite(value))
        return value;
    // A number all the same: beyond what a double holds it is an infinity, below its
    // smallest step a zero.
    if (std::isinf(value))
        return value;
    return negative ? -0.0 : 0.0;
}

std::optional<QDate> parseCsvDate(const QString& text, QChar separator)
{
    const QString t = text.trimmed();
    // The parts are not trimmed one by one, so a blank inside the date, as in "1. 2.2024", fails
    // the digit test.
    const QStringList parts = t.split(separator);
    if (parts.size() != 3)
        return std::nullopt;
    const QString& d = parts[0];
    const QString& m = parts[1];
    const QString& y = parts[2];
    if (d.size() < 1 || d.size() > 2 || m.size() < 1 || m.size() > 2 || (y.size() != 2 && y.size() != 4))
        return std::nullopt;
    if (!allDigits(d) || !allDigits(m) || !allDigits(y))
        return std::nullopt;
    int year = y.toInt();
    // Only two-digit years are moved: "24" becomes 2024, while "0024" stays the year 24.
    if (y.size() == 2)
        year += 2000;
    const QDate date(year, m.toInt(), d.toInt());
    // The size and digit tests let 31.2.2024 or a month 13 through; the calendar check stops them
    // here.
    if (!date.isValid())
        return std::nullopt;
    return date;
}

// A row without any cells counts as blank too.
bool isBlankCsvRow(const QStringList& cells)
{
    for (const QString& c : cells)
        if (!c.trimmed().isEmpty())
            return false;
    return true;
}

int csvColumnCount(CsvLayout layout)
{
    return layout == CsvLayout::NineColumns ? 9 : 8;
}

std::variant<CsvEntryRow, CsvRowProblem> readCsvEntryRow(const QStringList& cells, CsvLayout layout,
                                                         const std::array<float, 3>& rates)
{
    const bool nine = layout == CsvLayout::NineColumns;
    const int needed = csvColumnCount(layout);
    CsvRowProblem problem;
    // Must come first: the code below indexes the cells up to `needed` - 1 without testing the
    // bounds again.
    if (cells.size() < needed) {
        problem.kind = CsvRowProblem::Kind::TooFewCells;
        problem.cells = int(cells.size());
        problem.needed = needed;
        return problem;
    }
    const auto cell = [&](int i) { return nine ? strippedCSVString(cells[i]) : cells[i]; };
    // Takes the 0-based index used in this function and reports the 1-based column: the amount at
    // index 8 is column 9. The text is the raw cell, not the stripped one that was parsed.
    const auto fault = [&](CsvRowProblem::Kind kind, int index) {
        CsvRowProblem p;
        p.kind = kind;
        p.column = index + 1;
        p.text = cells[index];
        return p;
    };

    CsvEntryRow row;
    const int dateColumn = 0;
    const int rateColumn = nine ? 7 : 6;
    const int amountColumn = nine ? 8 : 7;
    const auto date = parseCsvDate(cell(dateColumn), nine ? QLatin1Char('.') : QLatin1Char('/'));
    if (!date)
        return fault(CsvRowProblem::Kind::BadDate, dateColumn);
    row.date = *date;

    // The rate: empty is 0; above 0 it must be one of the configured rates.
    const QString rateText = trimmedRate(cell(rateColumn));
    if (!rateText.isEmpty()) {
        const auto rate = parseCsvNumber(rateText);
        if (!rate)
            return fault(CsvRowProblem::Kind::BadRate, rateColumn);
        if (std::fabs(*rate) >= kMaxAmount)
            return fault(CsvRowProblem::Kind::RateOutOfRange, rateColumn);
        // Narrowed before the comparison below, because the configured rates are floats: 7.7 as a
        // double does not equal 7.7 as a float.
        row.rate = float(*rate);
    }
    if (row.rate > 0) {
        // The loop ends at the first match, so with rates of 19, 7 and 7 a row at 7 gets tag 2.
        for (int tag = 1; tag <= 3 && row.taxTag == 0; ++tag)
            if (row.rate == rates[size_t(tag - 1)])
                row.taxTag = tag;
        if (row.taxTag == 0) {
            CsvRowProblem p = fault(CsvRowProblem::Kind::UnknownRate, rateColumn);
            p.rate = row.rate;
            return p;
        }
    }

    const QString amountText = cell(amountColumn);
    // parseCsvNumber gives nothing for blank and for malformed text alike, so the blank cell is
    // tested first to get its own problem.
    if (amountText.trimmed().isEmpty())
        return fault(CsvRowProblem::Kind::EmptyAmount, amountColumn);
    const auto amount = parseCsvNumber(amountText);
    if (!amount)
        return fault(CsvRowProblem::Kind::BadAmount, amountColumn);
    // An infinity from parseCsvNumber ends here as well, before the narrowing to float.
    if (std::fabs(*amount) >= kMaxAmount)
        return fault(CsvRowProblem::Kind::AmountOutOfRange, amountColumn);
    row.amount = float(*amount);
    if (row.amount == 0.0f)
        row.amount = 0.0f; // "-0" is an income of 0, not of minus zero

    if (nine) {
        row.receipt = cell(1);
        row.title = cell(2);
        row.number = cell(3);
        row.category = cell(4);
        row.accountNumber = cell(5);
        row.account = cell(6);
    } else {
        // This layout has no cell for `receipt`; it stays empty, and fillCsvEntry leaves that key
        // of the entry alone.
        row.title = cell(1);
        row.number = cell(2);
        row.category = cell(3);
        row.accountNumber = cell(4);
        row.account = cell(5);
    }
    return row;
}

Value CsvImportMemo::midnight(const QDate& day)
{
    auto it = m_days.constFind(day);
    if (it == m_days.constEnd())
        it = m_days.insert(day, Value::date(Date::fromDateTime(QDateTime(day, QTime(0, 0), Qt::LocalTime))));
    return it.value();
}

void fillCsvEntry(Record& entry, const CsvEntryRow& row, CsvLayout layout, CsvImportMemo* memo)
{
    // The sign moves into the kind: -119 becomes kind 1 with a gross of 119, while 0 and above are
    // kind 2.
    const bool expense = row.amount < 0;
    const int kind = expense ? 1 : 2;
    const float gross = expense ? -row.amount : row.amount;
    const bool withVat = row.rate > 0;
    applyImportedAmounts(entry, kind, withVat, withVat ? row.rate : 0.0f, gross);
    ItemEdit e(entry);
    e.setEnteredAmount(gross);
    e.setTaxRate(row.rate);
    // With a memo, equal texts of an import share one held value; without one, each call makes its
    // own.
    const auto text = [memo](const QString& t) { return memo ? memo->text(t) : Value::string(t); };
    entry.setValue(ItemKeys::title(), text(row.title));
    if (layout == CsvLayout::NineColumns)
        e.setReceipt(row.receipt);
    entry.setValue(ItemKeys::group(), text(row.category));
    entry.setValue(ItemKeys::accountNumber(), text(row.accountNumber));
    entry.setValue(ItemKeys::account(), text(row.account));
    e.setNumber(row.number);
    e.setHasVat(withVat);
    e.setTaxTag(row.taxTag);
    e.setKind(kind);
    // Both branches give local midnight of the row's day; the memo only saves working it out
    // again.
    e.setDate(memo ? memo->midnight(row.date)
                   : Value::date(Date::fromDateTime(QDateTime(row.date, QTime(0, 0), Qt::LocalTime))));
}

} // namespace selvano
