#pragma once
// The DATEV batch file: entries as bookings in DATEV's "Buchungsstapel"
// format (EXTF, data category 21, header version 300, format version 2), the
// text a tax adviser's DATEV system imports.
//
// Layout: ISO-8859-1 text, every line ended by CR LF; fields separated by ";"
// with none after the last; a quoted field is its content in double quotes.
// Line 1 is the header record (26 fields), line 2 the 93 column names, then
// one booking record of 93 fields per entry, sorted by date.
//
// DATEV splits lines and fields itself, so no text may break one: inside a
// quoted field a double quote is doubled and CR and LF become blanks; an
// unquoted field (account numbers, consultant and client number, the year)
// loses ";", '"', CR and LF. Before that every text is brought into
// ISO-8859-1 (datevLatin1Text), so a typographic quote cannot open a field.
#include "model/record.h"
#include "platform/result.h"
#include "platform/value.h"

#include <QDateTime>
#include <QString>

#include <array>

namespace selvano {

class SettingsStore;

// The column names of the booking records, in DATEV's order, spelled as in
// DATEV's public format description of the "Buchungsstapel" format
// (DATEV-Format, header version 300, format version 2), uneven spacing and all.
extern const std::array<const char*, 93> kDatevBookingColumns;

// The settings the file is made from: the current client's DATEV numbers and
// the default contra account.
struct DatevSettings {
    QString consultantNumber;
    QString clientNumber;
    QString defaultAccount; // contra account of entries without their own DATEV data

    static DatevSettings from(const SettingsStore& settings);
    // Both numbers are given (not empty).
    bool hasNumbers() const { return !consultantNumber.isEmpty() && !clientNumber.isEmpty(); }
};

// The message the export shows when a DATEV number is missing.
inline constexpr const char* kDatevNumbersMissingMessage = "Please provide valid DATEV numbers in the Preferences.";

// ---- Field helpers --------------------------------------------------------------------
// Dates in local time; an invalid date gives the empty text.
QString creationDateFromDate(const QDateTime& date);    // "yyyyMMddHHmmss" + "000"
QString beginAndEndDateFromDate(const QDateTime& date); // "yyyyMMdd"
QString financeYearDateFromDate(const QDateTime& date); // "yyyyMMdd"
QString itemDateFromDate(const QDateTime& date);        // "ddMM"
// Every blank removed, then cut to 12 characters.
QString belegFeldStringFromString(const QString& text);
// Every blank removed, then ASCII letters trimmed from both ends ("ZZ 9999" 9999).
QString kontoStringFromString(const QString& text);
// The magnitude with two decimals (half to even), a decimal comma and no
// grouping, whatever the locale: 1234.5 "1234,50", -0.5 "0,50". A value that
// is not finite gives "0,00".
QString datevCommaStringFromNumber(double value);

// The tax key ("BU-Schlüssel") of an entry without its own DATEV data:
// no VAT "4"; tax tag 1 "3", 2 "2", 3 "50", 4 "1", 5 "47", any other "3".
// An expense (kind 1) at the first or second rate carries input VAT, which
// DATEV books under its own keys: "9" (19 %) and "8" (7 %); "3" and "2" would
// book it as output VAT.
QString datevTaxKey(bool taxBool, int taxTag, int kind);

// Text in ISO-8859-1: typographic double quotes become '"', single ones "'",
// dashes "-", "…" "...", "€" "EUR", every other character outside
// ISO-8859-1 "?".
QString datevLatin1Text(const QString& text);
// A quoted field: '"' doubled, CR and LF blanks, in double quotes.
QString datevQuoted(const QString& text);
// An unquoted field: ";", '"', CR and LF removed.
QString datevUnquoted(const QString& text);

// ---- The file ---------------------------------------------------------------------------
// The whole text of the file: the entries (any order, sorted here by date),
// the year's text for the start of the fiscal year, the settings and the
// moment of the export. Without entries the text ends after the column names
// and the header leaves the period empty.
QString datevBatchText(const RecordList& entries, const QString& yearText, const DatevSettings& settings,
                       const QDateTime& now);

// The file's bytes (ISO-8859-1; lossless after datevBatchText).
QByteArray datevBatchBytes(const QString& text);

// Where the file goes for the path chosen in the save panel: the same folder,
// the chosen name behind "EXTF_" ("/a/Tab.csv" gives "/a/EXTF_Tab.csv").
QString datevTargetPath(const QString& chosenPath);

} // namespace selvano
