#pragma once
// The printable page of a custom report: letterhead, company, tax number and
// report date, the report's title and period, the number of entries, the
// gross and net expenses and proceeds, the gross and net balance, the open
// items (with "showUnpaidOption") and, with "prefsPrintCustomReportsWithItems",
// a numbered table of every entry, newest first. A pure function over the
// filtered entries; ReportsWindowController writes, renders, shows and prints it
// (ReportsWindowOutput, reportswindowoutput.h).
//
// Every value that goes into the page (company, tax number, labels, currency,
// report title, entry texts) is HTML-escaped; only the letterhead goes in as
// written, as the HTML source it is. The footer is plain text.
#include "model/record.h"
#include "platform/value.h"
#include "reports/reportframe.h"
#include "vat/printpipeline.h"

#include <QLocale>
#include <QString>

#include <optional>

namespace selvano {

// Render files of the custom report, in the support folder.
inline constexpr const char* kCustomReportHtmlFile = "index.html";
inline constexpr const char* kCustomReportPdfFile = "Preview.pdf";

struct CustomReportPageInput {
    RecordList entries;              // the filtered entries, in the list's order (the sums add in it)
    QString letterhead;              // HTML source; opens a font element that the page closes
    QString reportTitle;
    Date reportDate;                 // the moment the window was opened
    std::optional<Date> beginDate;   // the period; an absent end prints as the empty text
    std::optional<Date> endDate;
    SettingReader setting;           // report labels ("loc...") and print settings
    QLocale locale;                  // amounts and dates
};

ReportPage customReportPage(const CustomReportPageInput& input);

// "company · title · period · page " (plain text, ends in a blank).
QString customReportFooter(const QString& company, const QString& title, const QString& period,
                           const QString& pageLabel);

// "begin - end" in the medium date style of the locale.
QString customReportPeriod(std::optional<Date> begin, std::optional<Date> end, const QLocale& locale);

// The rows of the entry table: newest first; entries of one day keep the list's order.
RecordList entriesNewestFirst(const RecordList& entries);
// The rows of the workbook: oldest first; entries of one day keep the list's order.
RecordList entriesOldestFirst(const RecordList& entries);

// Preview and printout: margins of 72 points on every side, portrait, the
// column 160 points narrower than the paper.
PrintParameters customReportPrintParameters();

} // namespace selvano
