#pragma once
// The custom report as values: every entry of every year of the client,
// narrowed to a period and optionally to entries whose account title,
// category title or comment begins with a text; then the count and totals of
// what passes. Pure functions over records; the window controller
// (reports/reportswindowcontroller.h) runs them, and the chart page, the
// printout and the workbook read the CustomReportResult.
#include "model/listcontroller.h"
#include "model/record.h"
#include "platform/value.h"

#include <QString>

#include <optional>

namespace selvano {

// What the user chose in the window.
struct CustomReportFilter {
    std::optional<Date> beginDate; // inclusive; absent: no entry passes
    std::optional<Date> endDate;   // inclusive; absent: no entry passes
    bool filterAccount = false;    // the switches; a switched-off text is not consulted
    bool filterCategory = false;
    bool filterCustom = false;
    QString selectedAccount;  // an entry's `account` must begin with it
    QString selectedCategory; // an entry's `group` must begin with it
    QString searchString;     // an entry's `comment` must begin with it
};

// The text as the filter compares it: combining marks removed after
// canonical decomposition ("Bü" -> "Bu"), then case-folded ("ß" as "ss").
QString foldedForComparison(const QString& text);
// Whether `text` begins with `prefix`, compared folded. An empty prefix begins every text.
bool beginsWithFolded(const QString& text, const QString& prefix);

// Keeps an entry whose `date` lies within the period (both ends included,
// compared as moments) and, for each switched-on filter, whose text begins
// with the filter's text. An entry without a date never passes.
FilterPredicate customReportPredicate(const CustomReportFilter& filter);

// Every entry of the years, year by year in the given order, each year's tabs
// in stored order, each tab's entries by date. The model's own records, not copies.
RecordList gatherCustomReportEntries(const RecordList& years);

// The earliest `date` among the entries; none when no entry has a date.
std::optional<Date> earliestEntryDate(const RecordList& entries);

// The eight totals, each summed in single precision in the entries' order
// from the stored value of its key (an absent value adds 0).
struct CustomReportTotals {
    float openGross = 0.0f;    // openWith
    float openNet = 0.0f;      // openWithout
    float gross = 0.0f;        // finalAmountWith
    float incomeGross = 0.0f;  // incomeWith, positive
    float expenseGross = 0.0f; // expenseWith, negative
    float incomeNet = 0.0f;    // incomeWithout
    float expenseNet = 0.0f;   // expenseWithout
    float net = 0.0f;          // finalAmountWithout
};
CustomReportTotals customReportTotals(const RecordList& entries);

// The entries of a report (those that passed the filter, in the list's order)
// with their totals.
struct CustomReportResult {
    RecordList entries;
    CustomReportTotals totals;
    qsizetype count() const { return entries.size(); }
};
CustomReportResult customReportResult(const RecordList& entries);

} // namespace selvano
