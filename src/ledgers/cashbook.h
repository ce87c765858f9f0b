#pragma once
// The cash book's arithmetic, the colour of a line, its printout and its CSV
// file, apart from any window or service.
//
// A cash book (`Cashbook`, read through CashbookView) keeps its balance; each
// line (`CashBookItem`, CashBookItemView) holds a receipt or a payment and the
// balance right after it was added. Balances are computed in double
// and rounded to the cent before they are stored, as single-precision numbers,
// so a long book does not drift (1,000 receipts of 19.99 make 19,990.00).
#include "ledgers/ledgeroutput.h"
#include "model/record.h"
#include "model/recordviews.h"
#include "platform/value.h"

#include <QColor>
#include <QDate>
#include <QLocale>
#include <QString>

namespace selvano {

namespace cashbook {

// The mark of an entry that was copied into a cash book (ItemKeys::cashBookMark()).
inline constexpr const char* kCopiedMark = "isKassenbuch";
// The render file of the printout.
inline constexpr const char* kPageFile = "Cashbook.html";

// A balance may fall short of zero by this much (rounding of the amounts typed).
inline constexpr float kShortfallTolerance = 0.001f;

// Whether an expense of `amount` may be paid from `balance`: the balance less
// the amount, in single precision, is not below −0.001.
bool expenseAllowed(float balance, float amount);
// The balance after a change, computed in double and rounded to the cent.
float balanceAfter(float balance, double change);
// Whether the entry already went into a cash book (a mark of four characters or more).
bool isCopied(const Record& entry);

// The colour of a line in the list, from its properties: red while it pays
// out (a payment above 0), green when it takes in (a receipt above 0,
// also when both are), black otherwise and for anything that is no dictionary.
enum class LineTint { Black, Red, Green };
LineTint lineTint(const Value& properties);
LineTint lineTint(const Dict& properties);
QColor lineColor(LineTint tint);
QColor lineColor(const Value& properties);

// A line's number: the highest number of the lines plus one (1 for none).
qint32 nextNumber(const RecordList& lines);

// Receipts, payments and VAT amounts of 0 are empty; others go through the amount
// format of the cash book (grouped from 1000 on, negatives never). A deposit that took
// cash out is negative and keeps its sign, so the printed book still adds up.
QString amountOrEmpty(float value, const QLocale& locale);
// The rate through the rate format and a blank; empty for 0 or below.
QString rateOrEmpty(float rate, const QLocale& locale);
// The line's date in the short style of the locale.
QString lineDate(const Record& line, const QLocale& locale);

// A free text made fit for the CSV file: commas and U+201A become " | ",
// line separators, double quotes, line feeds and carriage returns a blank.
QString theCSVReplacedStringFromString(const QString& text);

// The CSV text of the lines, in the given order: one record of nine quoted
// fields per line; amounts and dates in the locale. No lines give the empty text.
QString csvText(const RecordList& lines, const QLocale& locale);

struct PrintInput {
    RecordPtr cashBook;
    RecordList lines;      // in the order of the lines list
    QString letterhead;    // its markup takes effect
    QDate today;
    SettingReader setting; // labels ("loc..."), company, tax number, print settings
    QLocale locale;        // for the dates; amounts print with the pattern's own separators
};

// The page, its footer and render file, ready for printLedgerPage().
LedgerPrintJob printJob(const PrintInput& input);

} // namespace cashbook

} // namespace selvano
