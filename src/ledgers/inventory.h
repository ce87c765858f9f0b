#pragma once
// The inventory list apart from any window or service: the age of an item,
// the values an item takes from an expense entry, the printout and the CSV
// file.
//
// An inventory item (`InventoryItem`, in the client's list `inventorys`, read
// and written through InventoryItemView and InventoryItemEdit) keeps its gross
// and net value (positive single-precision numbers), a title, the purchase
// date (with its time of day), a category and a comment. An entry an item was
// made from carries the mark "isInventory" (ItemKeys::inventoryMark()); nothing
// clears it.
#include "ledgers/ledgeroutput.h"
#include "model/record.h"
#include "model/recordviews.h"
#include "platform/value.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QString>

#include <optional>

namespace selvano {

namespace inventory {

// The mark of an entry an item was made from.
inline constexpr const char* kUsedMark = "isInventory";
// The render file of the printout.
inline constexpr const char* kPageFile = "Inventory.html";
// Texts of the printout longer than this are shortened (unless printed unshortened).
inline constexpr int kPrintedTextLength = 29;

// ---- Age --------------------------------------------------------------------------------

// The whole calendar years from `from` to `to` in the local time zone, counted
// down to the second: bought on 10 May 2012 at 15:00, the second year is full
// on 10 May 2014 at 15:00. A `to` before `from` gives the negative count.
int wholeYearsBetween(const QDateTime& from, const QDateTime& to);

// The age of a purchase date as the inventory list and its printout show it:
// "2 years" (the count and `yearsLabel`) when more than one whole year has
// passed by `now`, otherwise "1 year" (the digit 1 and `yearLabel`), also for
// a date in the future. A value that is no date gives the empty text.
QString ageText(const Value& date, const QDateTime& now, const QString& yearLabel, const QString& yearsLabel);

// ---- Items from entries -----------------------------------------------------------------

// Whether an item was already made from the entry (a mark of four characters or more).
bool isUsedForInventory(const Record& entry);

// The value an item takes from an entry's negative expense key: the float
// read, times −1 in double, as a float (0 stays 0, never −0).
float positiveValue(float expense);

// Fills a new item from an expense entry: the gross and net value from the
// entry's gross and net expense (`expenseWith`, `expenseWithout`), its date and title.
void fillFromEntry(Record& item, const Record& entry);

// ---- Printout and CSV -------------------------------------------------------------------

// An amount of the inventory: two decimals, grouped only above 1000, with
// the locale's separators; the printout and the CSV file pass QLocale::c(),
// the pattern's own separators ("1000.00", "1,000.01").
QString amountText(float value, const QLocale& locale);

// The CSV text of the items in list order: six quoted fields per item (date
// in the medium style of the locale, title, gross, net with the pattern's own
// separators, category, comment), each followed by
// a semicolon, then a line feed. Texts are written whole; a double quote
// inside a text is doubled so that a reader gets the text back. No items give
// the empty text.
QString csvText(const RecordList& items, const QLocale& locale);

// A text field of the CSV file: its double quotes doubled.
QString csvField(const QString& text);

// The proposed file name of the CSV file: "Inventory" and the company.
QString csvFileName(const QString& company);

struct PrintInput {
    RecordList items;       // in the order of the inventory list
    QString letterhead;     // its markup takes effect
    QDate today;            // the date in the head
    QDateTime now;          // the moment ages are counted to
    SettingReader setting;  // labels ("loc..."), company, tax number, print settings
    QLocale locale;         // for the date in the head; amounts print with the pattern's own separators
};

// The page, its footer and render file, ready for printLedgerPage().
LedgerPrintJob printJob(const PrintInput& input);

} // namespace inventory

} // namespace selvano
