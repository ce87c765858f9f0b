#pragma once
// The entry-list files for the tax adviser: the CSV, the Mac CSV and the XML
// list. Each writer takes the entries in the order they are to be written and
// returns the whole text; the caller encodes it (encodeText) and writes it.
//
// CSV: one line per entry, nine fields, each in double quotes, joined by ";",
// ended by a line feed:
//   date; receipt; description; invoice number; category; account number;
//   account title; VAT rate; gross amount
// Mac CSV: the same with a running number in front and a ";" after every
// field. No header line in either. Readers on the adviser's side split lines
// and fields without unquoting, so every text field is cleaned so that it
// can hold neither a double quote nor a line break (see the cleaning
// functions below); semicolons stay, between their quotes.
//
// XML: `<document>` with one `<row>` per entry and the ten columns col0 to
// col9 (running number, date, description, invoice number, category, account
// number, account title, net amount, rate, gross amount), in UTF-8.
//
// Dates go out in the locale's short style, CSV amounts in its currency
// format, XML amounts through the shared amount patterns (grouped from a
// magnitude of 1000 on), rates through the shared rate pattern.
#include "model/record.h"

#include <QLocale>
#include <QString>

namespace selvano {

// Whether an unpaid entry's description gets the prefix "(Offener Posten) ":
// the files of one tab have it, the files of a whole year do not.
enum class UnpaidPrefix { Yes, No };

// The prefix of an unpaid entry's description in the tab files and the DATEV file.
QString unpaidDescription(const QString& title);

QString entryListCsv(const RecordList& entries, UnpaidPrefix prefix, const QLocale& locale = QLocale());
QString entryListCsvMac(const RecordList& entries, UnpaidPrefix prefix, const QLocale& locale = QLocale());
QString entryListXml(const RecordList& entries, UnpaidPrefix prefix, const QLocale& locale = QLocale());

// The entries of a year as the year files list them: the tabs in stored
// order, each tab's entries by date (entries of one date keep their order).
RecordList yearEntries(const Record& year);

// The entries sorted by date, ascending; entries of one date, and entries
// without a date (which come first), keep their order.
RecordList sortedByDate(const RecordList& entries);

// The cleanings of the CSV fields.
// Description: "," and U+201A become " | ", double quotes and every line
// break a blank, then everything folds to ASCII (asciiFolded).
QString csvDescriptionText(const QString& text);
// Category and account title: "," and U+201A become " | ", U+2028, double
// quotes and line feeds a blank.
QString csvTitleText(const QString& text);
// Rate: U+2028, double quotes and line feeds become a blank.
QString csvRateText(const QString& text);
// Receipt, invoice and account number: as the rate, and carriage returns a blank too.
QString csvNumberText(const QString& text);

// ASCII only: a letter with marks becomes its base letter (ü u, É E), ß "ss",
// a lone combining mark is dropped, every other character "?".
QString asciiFolded(const QString& text);

// Text as XML character data: "&", "<" and ">" as entity references, and
// the code points XML 1.0 does not allow (controls other than tab, line feed
// and carriage return, U+FFFE, U+FFFF, unpaired surrogates) left out.
QString xmlEscaped(const QString& text);

} // namespace selvano
