#pragma once
// What the three side ledgers (cash book, depreciation, inventory) share when
// they put their lists on paper and into files:
//  - the page: letterhead, company, tax number and today's date, the ledger's
//    own headings, then its one table (LedgerPageHead, ledgerPage, LedgerTable);
//  - the footer text of every page ("a · b · c ", the page number follows);
//  - writing the page to its render file and printing it with the print panel,
//    with the "Ooops!" alert when the file cannot be written (printLedgerPage);
//  - CSV records of quoted fields, each followed by a semicolon (ledgerCsvRecord);
//  - the save panel, the file name it proposes and the write of the CSV file,
//    with an alert naming the file when it cannot be written (exportLedgerCsv).
// Every text that goes onto a page is escaped here or by the caller with
// htmlEscaped(), so a value prints as typed.
#include "platform/services.h"
#include "platform/value.h"
#include "vat/printpipeline.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>

namespace selvano {

class PrintPanel;

// The head of a ledger page; plain texts (escaped when the page is built),
// except the letterhead, whose markup takes effect.
struct LedgerPageHead {
    QString letterhead;
    QString company;
    QString taxNumberLabel; // "locTaxNumber"
    QString taxNumber;      // "prefsTaxID"
    QString dateLabel;      // "locDate"
    QString today;          // today's date, medium style
};

// Reads the head's texts from the settings (company, tax number, the two labels)
// and formats today in the medium style of the locale.
LedgerPageHead ledgerPageHead(const SettingReader& setting, const QString& letterhead, const QDate& today,
                              const QLocale& locale);

// The page: the head, the ledger's headings (HTML, e.g. "<h3><b>…</b></h3>"),
// two line breaks, the end of the letterhead's font element and the report
// font, four line breaks and the table.
QString ledgerPage(const LedgerPageHead& head, const QString& headingsHtml, const QString& tableHtml);

// A ledger table: one header row of bold cells (a label over a small second
// line), then the rows. Cell contents are HTML; escape values before adding them.
class LedgerTable {
public:
    // The style of the table element (width, height, font size); border 1 or 0.
    LedgerTable(const QString& tableStyle, bool border);

    void addHeaderCell(const QString& style, const QString& labelHtml, const QString& smallHtml = QStringLiteral("&nbsp;"));
    void beginRow();
    void addCell(const QString& style, const QString& contentHtml);
    QString html() const;

private:
    QString m_head;
    QString m_rows;
    bool m_rowOpen = false;
};

// The footer of every page: the parts joined by " · " and a closing blank, after
// which the printable view sets the page number.
QString ledgerFooter(const QStringList& parts);

// A text longer than maxLength characters becomes its first maxLength − 1 and
// " …" (whole characters only), unless the user prints unshortened.
QString ledgerShortened(const QString& text, int maxLength, bool unshortened);

// The margins of every ledger printout: 40 top, 20 left and right, 60 bottom;
// the user's page setup decides the orientation.
PrintParameters ledgerPrintParameters();

// What printLedgerPage and exportLedgerCsv need besides the services.
struct LedgerPrintJob {
    QString fileName;       // the render file in the support folder ("Cashbook.html")
    QString html;           // the page
    QString footer;         // stored in "printFooter" before anything is written
    QString failureMessage; // the "Ooops!" message key of this ledger
};

// Stores the footer, writes the page atomically as UTF-8 to its render file
// and prints it with the print panel (the platform's dialog when `panel` is
// null). When the page cannot be written or read back, shows "Ooops!" with the
// job's message and prints nothing. True when a print job was handed on.
bool printLedgerPage(const LedgerPrintJob& job, const Services& services, PrintPanel* panel);

// One record: every field in double quotes followed by a semicolon, then a line feed.
QString ledgerCsvRecord(const QStringList& fields);

// A file name the save panel can propose: a "/" would name a folder, so it becomes "-".
QString ledgerFileName(const QString& name);

// Asks for the file in the save panel ("Export CSV", folders may be made, type
// "csv", the proposed name through ledgerFileName) and writes the text, trimmed
// of gremlins at both ends, as UTF-8, atomically. A failed write shows an
// alert naming the file. Cancelling writes nothing. True when written.
bool exportLedgerCsv(const Services& services, const QString& csvText, const QString& proposedName);

// The looked-up text (the key itself without a localizer).
QString ledgerText(const Services& services, const QString& key);
// An application-modal warning; the answer of the button pressed (kAlertDefault without an alert service).
int ledgerAlert(const Services& services, const QString& titleKey, const QString& messageKey,
                const QStringList& buttonTexts);
// The question before a step that changes the ledger. The confirming button is
// the default one and "Cancel" the other; Escape and the close box answer
// "Cancel", so they change nothing. True when confirmed.
bool ledgerConfirm(const Services& services, const QString& titleKey, const QString& messageKey,
                   const QString& confirmKey);
// The same question with "Cancel" as the default button (Return cancels) and
// the confirming button second; Escape and the close box answer "Cancel" too.
bool ledgerConfirmCancelDefault(const Services& services, const QString& titleKey, const QString& messageKey,
                                const QString& confirmKey);

} // namespace selvano
