#pragma once
// The rows of an entry CSV file, read and checked before any entry is made.
//
// Two layouts, neither with a header row:
//   nine columns:  date (day.month.year), receipt number, description, invoice
//                  number, category, account number, account title, VAT rate,
//                  signed gross amount; each cell loses a double quote at its
//                  first and one at its last position;
//   older, eight:  date (day/month/year), description, receipt number,
//                  category, account number, account title, VAT rate, signed
//                  gross amount; cells as the reader gives them.
// Cells beyond these are ignored.
//
// Numbers take a decimal comma or point: one separator alone is the decimal
// separator ("119,50", "1.234" is 1.234); with both kinds the last is the
// decimal separator and the other groups ("1.234,56", "1,234.56"); one kind
// several times groups ("1.234.567"). Groups are three digits, the first one
// to three. An exponent may follow ("1,5E3", "-1e39"). Blanks around the
// number, a leading sign and, on the rate, a trailing "%" are allowed; nothing
// else. A rate or an amount of a billion or more, either sign, is out of range.
// Dates take one or two digits for day and month and two or four for the year;
// a two-digit year lies in 2000 to 2099; the entry is dated midnight local time.
#include "import/importshared.h"
#include "platform/value.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <variant>

namespace selvano {

class Record;

enum class CsvLayout { NineColumns, OlderEightColumns };

// The number a cell names, or nothing when it is empty or not a number as above
// (one beyond a double's range is an infinity).
std::optional<double> parseCsvNumber(const QString& text);
// The date a cell names with that separator ('.' or '/'), or nothing.
std::optional<QDate> parseCsvDate(const QString& text, QChar separator);

// A row whose cells are all empty (or blank): passed over.
bool isBlankCsvRow(const QStringList& cells);

// One checked row.
struct CsvEntryRow {
    QString receipt;  // "misc1" (nine columns only)
    QString title;    // "title"
    QString number;   // "number": the invoice number, or in the older layout the receipt number
    QString category; // "group"
    QString accountNumber;
    QString account;
    QDate date;
    float rate = 0;   // the row's own rate; above 0 the entry carries VAT
    int taxTag = 0;   // 1 to 3: the configured rate equal to `rate`; 0 without VAT
    float amount = 0; // signed gross amount; below 0 an expense
};

// Why a row cannot be imported. Columns count from 1, as the user sees them.
struct CsvRowProblem {
    enum class Kind { TooFewCells, BadDate, EmptyAmount, BadAmount, AmountOutOfRange, BadRate, RateOutOfRange, UnknownRate };
    Kind kind = Kind::TooFewCells;
    int cells = 0;  // TooFewCells: the row's cells
    int needed = 0; // TooFewCells: the layout's cells
    int column = 0; // the cell at fault
    QString text;   // the cell at fault as the file has it
    float rate = 0; // UnknownRate
};

// The columns a layout needs.
int csvColumnCount(CsvLayout layout);

// Reads and checks one row against the configured rates (tags 1, 2, 3).
std::variant<CsvEntryRow, CsvRowProblem> readCsvEntryRow(const QStringList& cells, CsvLayout layout,
                                                         const std::array<float, 3>& rates);

// What the rows of one import have alike, worked out once: the midnight local time
// of each day (the time zone rules looked up once per date instead of once per
// row), and the texts of categories, accounts and descriptions, held once.
class CsvImportMemo {
public:
    Value midnight(const QDate& day);
    Value text(const QString& text) { return m_texts(text); }

private:
    QHash<QDate, Value> m_days;
    SharedTexts m_texts;
};

// Fills a new entry from a checked row: texts, date, kind, VAT flag and tag,
// "taxPerecent" (the row's rate), "amount" (the positive gross) and the amount
// and VAT keys. `memo` keeps what the rows of an import have alike.
void fillCsvEntry(Record& entry, const CsvEntryRow& row, CsvLayout layout, CsvImportMemo* memo = nullptr);

} // namespace selvano
