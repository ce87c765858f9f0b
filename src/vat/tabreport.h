#pragma once
// The tab report: the printable summary of one tab as one HTML page, with the
// letterhead, company, tax number and date, the state of the tab's VAT
// pre-return with its payments, the tab's sums with and without VAT, its open
// items, its turnover by VAT rate and, when asked for, the list of its entries.
// Its labels are the report label texts ("loc..." settings).
#include "model/record.h"
#include "platform/result.h"
#include "platform/value.h"
#include "vat/periodfigures.h"
#include "vat/printpipeline.h"

#include <QDate>
#include <QLocale>
#include <QString>

#include <initializer_list>

namespace selvano {

struct TabReportInput {
    RecordPtr tab;                // the selected tab (Thelist); its own `items` give the sums
    QString yearText;             // the selected year's `dateValue`
    RecordList presentedEntries;  // the entries as the entry list presents them (after its filter)
    PeriodFigures figures;        // computed from presentedEntries in the same run
    QString letterhead;           // plain text of the letterhead; its markup takes effect
    QDate today;                  // invalid: today by the program's clock
    SettingReader setting;        // labels ("loc...") and the print settings ("prefs...", "showUnpaidOption")
    QLocale locale;               // for amounts, rates and dates
};

struct TabReportPage {
    QString html;
    QString footer; // what goes into "printFooter"
};

TabReportPage buildTabReport(const TabReportInput& input);

// "company · tab label, tab title year · page label " (middle dots, trailing space).
QString tabReportFooter(const QString& company, const QString& tabLabel, const QString& tabTitle,
                        const QString& yearText, const QString& pageLabel);

// Helpers the tab pages share.
// Fills the placeholders of a page template ("%@" a text, "%i" an integer) in
// order, in one pass, so that a value holding "%@" is never taken for a placeholder.
QString fillReportTemplate(const char16_t* templ, std::initializer_list<QString> args);
// The entry list's marker of an entry's direction: U+21E5 for an expense,
// U+21E4 for an income and every other kind.
QString entryKindMarker(const Record& entry);
// A date value as a day in the local time zone; invalid when there is none.
QDate reportLocalDate(const Value& v);
// A rate setting through the rate pattern: absent or empty yields the empty text.
QString reportRateText(const Value& v, const QLocale& locale);
// The sum of one amount key over records, the way a key-path sum adds numbers.
double reportKeySum(const RecordList& records, const QString& key);

// &, < and > as entities, so that a value prints as typed.
QString htmlEscaped(const QString& text);

// A text longer than maxLength UTF-16 units becomes its first maxLength − 1
// units followed by " …", moved back so that no character is cut in two.
QString shortenedForPrint(const QString& text, int maxLength);

// Writes the page: deletes both render files, stores the footer in
// "printFooter", writes "PDFPreviewTab.html" atomically as UTF-8 and, only when
// that worked, renders it to "PDFPreviewTab.pdf" (portrait, margins 40 top,
// 20 sides, 60 bottom).
Status produceTabReport(const TabReportPage& page, const PrintEnvironment& environment);

} // namespace selvano
