#pragma once
// What the annual reports share: their input, the settings and labels every
// report reads, the page head, the footer text, the render files and the print
// settings. A report is a pure function from an AnnualReportInput to a
// ReportPage (HTML and footer text); JournalController writes, renders, shows,
// prints and exports the page.
//
// Every value that goes into a page (company, tax number, labels, currency,
// tab titles, the year) is HTML-escaped; only the letterhead goes in as
// written, as the HTML source it is.
#include "model/record.h"
#include "platform/settingkeys.h"
#include "platform/value.h"
#include "vat/numberformat.h"
#include "vat/printpipeline.h"

#include <QDate>
#include <QLocale>
#include <QString>

#include <initializer_list>

namespace selvano {

// Render files of the annual reports, in the support folder.
inline constexpr const char* kJournalPageHtmlFile = "PDFJournal.html";
inline constexpr const char* kJournalPagePdfFile = "PDFJournal.pdf";

// What every annual report is made from.
struct AnnualReportInput {
    RecordList tabs;       // the selected year's tabs, as the tab list arranges them
    QString yearText;      // the selected year's `dateValue`
    QString letterhead;    // HTML source; opens a font element that the page head closes
    QDate today;           // invalid: today by the program's clock
    SettingReader setting; // report labels ("loc...") and print settings
    QLocale locale;        // amounts and dates
    RecordList accounts = {}; // the chart of accounts, as the account list arranges it
};

struct ReportPage {
    QString html;
    QString footer; // what goes into "printFooter"
};

// The settings, labels and page head of one report, read once at its start.
class ReportFrame {
public:
    ReportFrame(const AnnualReportInput& input, const StringSetting& titleLabel);

    // The border attribute of every table: "1" with "prefsPrintBorder", else "0".
    const QString& border() const { return m_border; }
    // "prefsCurrency" when "prefsPrintCurrency" is set, else empty; escaped.
    const QString& currency() const { return m_currency; }
    const QString& company() const { return m_company; }   // escaped
    const QString& yearText() const { return m_yearText; } // escaped
    const QLocale& locale() const { return m_locale; }

    template <typename T>
    Value setting(const Setting<T>& key) const
    {
        return m_in.setting ? m_in.setting(key.name()) : Value();
    }
    bool flag(const BoolSetting& key) const { return setting(key).toBool(); }
    // A report label ("locPage") as the settings hold it, and escaped for the page.
    QString rawLabel(const StringSetting& key) const { return setting(key).toString(); }
    QString label(const StringSetting& key) const;

    QString amount(double value, AmountRule rule) const { return formatAmount(value, rule, m_locale); }
    // A tab's sum (entrySum) as it was added up; the pattern follows its single-precision figure.
    QString sumAmount(double sum, AmountRule rule) const { return formatSumAmount(sum, rule, m_locale); }
    QString comma(double value) const { return commaStringFromNumber(value, m_locale); }

    // "company · title, year · page " (not escaped: the footer is drawn as text).
    QString footer() const;
    // The head every report page opens with: letterhead, company, tax number,
    // today's date, then the report's title and the year; it closes the
    // letterhead's font element and opens the body font.
    QString pageHead() const;

private:
    const AnnualReportInput& m_in;
    StringSetting m_titleLabel;
    QLocale m_locale;
    QString m_border;
    QString m_currency;
    QString m_company;
    QString m_yearText;
    QDate m_today;
};

// Fills the "%@" (text) and "%i" (integer, given as text) placeholders of a
// page template in order, in one pass, so that a value holding "%@" is never
// taken for a placeholder.
QString fillTemplate(const char16_t* templ, std::initializer_list<QString> args);

// Helpers the report bodies share.
// A tab's entries oldest first; entries of one date keep their stored order,
// entries without a date come first.
RecordList entriesByDate(const RecordList& entries);
// A tab's four sums as its entries add up, printed in its cells as they are.
struct TabSums {
    double incomeGross = 0.0, incomeNet = 0.0, expenseGross = 0.0, expenseNet = 0.0;
};

// The year's running totals, each tab's sums added in single precision.
struct YearSums {
    float openGross = 0.0f, openNet = 0.0f;
    float incomeGross = 0.0f, incomeNet = 0.0f;
    float expenseGross = 0.0f, expenseNet = 0.0f;

    // Adds the tab's entries to the year and answers their sums.
    TabSums add(const RecordList& entries);
    float grossBalance() const { return incomeGross + expenseGross; }
    float netBalance() const { return incomeNet + expenseNet; }
};
// The open items of the year (with "showUnpaidOption"): the gross and net
// open sums in the decimal style with two fraction digits, right-aligned.
QString openItemsTable(const ReportFrame& frame, float openGross, float openNet);
// The cells of one entry in the annual reports' entry lists: the date, the
// title cut at 29 (with the unpaid prefix after the cut), category and account
// title cut at 32 (unless `unshortened`, the "prefsPrintUnshortened" setting), net amount and rate only
// with VAT, the gross amount, and the marker ("!" for an unpaid entry, else the
// direction arrow). Every text is escaped.
struct AnnualEntryCells {
    QString date, description, category, number, misc1, accountNumber, account, net, rate, gross, mark;
};
AnnualEntryCells annualEntryCells(const ReportFrame& frame, const Record& entry, bool unshortened);
// The line that separates the blocks of a report: 96 underscores.
QString reportSeparator();

// The footer format "%@ · %@, %@ · %@ " filled.
QString annualReportFooter(const QString& company, const QString& titleLabel, const QString& yearText,
                           const QString& pageLabel);

// Rendering an annual report to PDF: margins 40 top, 20 left and right, 60
// bottom, portrait, the column 100 points narrower than the paper.
PrintParameters annualReportPdfParameters();
// Printing it with the panel: the same margins, the page setup's orientation.
PrintParameters annualReportPrintParameters();

} // namespace selvano
