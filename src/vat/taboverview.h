#pragma once
// The tab overview: the German one-page summary of one tab a freelancer hands
// to the tax adviser. A head with the letterhead, company, tax number and date;
// the state of the tab's VAT pre-return with its payments; the VAT by rate of
// incomes, expenses and their difference; a summary of net, gross and VAT; and,
// when asked for, the list of the tab's entries. Its words are fixed German
// texts of the page, not the report label texts.
#include "model/record.h"
#include "vat/printpipeline.h"
#include "vat/tabreport.h"

#include <QDate>
#include <QLocale>
#include <QString>

#include <memory>

namespace selvano {

struct TabOverviewInput {
    RecordPtr tab;                // the selected tab; its own `items` give every sum
    QString yearText;             // the selected year's `dateValue`
    RecordList presentedEntries;  // the entries as the entry list presents them: the entry list's rows
    QString letterhead;           // plain text of the letterhead; its markup takes effect
    QDate today;                  // invalid: today by the program's clock
    SettingReader setting;        // "prefs..." settings
    QLocale locale;               // for amounts, rates and dates
};

// The six VAT sums by rate (tax tags 1 to 3) of the overview's three tables.
struct VatByRate {
    float income[3] = {0.0f, 0.0f, 0.0f};  // output VAT of incomes at rate 1, 2, 3
    float expense[3] = {0.0f, 0.0f, 0.0f}; // input VAT of expenses at rate 1, 2, 3
};

// Over the entries in list order: an entry with the VAT flag and tax tag 1, 2
// or 3 adds its `taxFeeGet` to the expense VAT (kind 1) or its `taxFeePay` to
// the income VAT (every other kind) of that rate; single-precision additions.
VatByRate vatByRate(const RecordList& entries);

// The entries in the order of the overview's entry list: sort order 0 by date,
// newest first; any other by receipt number (`misc1`) compared as text. Entries
// that compare equal keep their order.
RecordList overviewEntryOrder(const RecordList& entries, int sortOrder);

// "company · Übersicht tab year · Seite " (middle dots, trailing space).
QString tabOverviewFooter(const QString& company, const QString& tabTitle, const QString& yearText);

// The page (HTML) and its footer. Every value is escaped but the letterhead.
TabReportPage buildTabOverview(const TabOverviewInput& input);

// Writes the overview into the tab page's render file: deletes
// "PDFPreviewTab.html" and "PDFPreviewTab.pdf", stores the footer in
// "printFooter", writes the page atomically and reads it back. Null when the
// page could not be written or read back (then no render file is left).
std::unique_ptr<ReportText> writeTabOverview(const TabReportPage& page, const PrintEnvironment& environment,
                                             QString* error = nullptr);

} // namespace selvano
