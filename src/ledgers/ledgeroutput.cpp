/*
 * Builds the HTML pages and CSV records of the ledgers and takes them to the printer or into a
 * file. A caller gathers the head with ledgerPageHead(), fills a LedgerTable, joins both with
 * ledgerPage() and passes the result to printLedgerPage(); CSV text goes to exportLedgerCsv().
 * Only the head's plain texts are escaped here, so headings, cells and styles must arrive as
 * finished markup. A failed write is logged and shown in an alert, and the caller gets false.
 */
#include "ledgers/ledgeroutput.h"

#include "platform/alerts.h"
#include "platform/fileio.h"
#include "platform/localization.h"
#include "platform/log.h"
#include "platform/mainloop.h"
#include "platform/panels.h"
#include "platform/settingkeys.h"
#include "platform/textcodec.h"
#include "vat/numberformat.h"
#include "vat/tabreport.h"

#include <QDir>
#include <QTextDocument>

namespace selvano {

namespace {

const QString kOoopsTitle = QStringLiteral("Ooops!");
const QString kExportTitle = QStringLiteral("Export CSV"); // shown as it stands
const QString kWriteFailedTitle = QStringLiteral("Error!");
// The localizer is given this text with %1 still in it and the path is filled in afterwards, so a
// translation has to keep the placeholder.
const QString kWriteFailedMessage = QStringLiteral("The file \"%1\" could not be written.");

} // namespace

LedgerPageHead ledgerPageHead(const SettingReader& setting, const QString& letterhead, const QDate& today,
                              const QLocale& locale)
{
    // An unset reader gives blank texts, so a page can be built without settings.
    const auto text = [&setting](const StringSetting& key) {
        return setting ? setting(key.name()).displayText() : QString();
    };
    LedgerPageHead head;
    head.letterhead = letterhead;
    head.company = text(settingkeys::company);
    head.taxNumberLabel = text(settingkeys::locTaxNumber);
    head.taxNumber = text(settingkeys::taxNumber);
    head.dateLabel = text(settingkeys::locDate);
    head.today = mediumDateString(today, locale);
    return head;
}

QString ledgerPage(const LedgerPageHead& head, const QString& headingsHtml, const QString& tableHtml)
{
    QString page;
    // Reserves room for the large parts plus some for the fixed markup; a longer page merely grows
    // the string again.
    page.reserve(tableHtml.size() + headingsHtml.size() + head.letterhead.size() + 512);
    // Goes in unescaped because the letterhead is markup itself, unlike the company, tax and date
    // texts below.
    page += head.letterhead;
    page += QStringLiteral("<h2>") + htmlEscaped(head.company) + QStringLiteral("</h2>");
    page += QStringLiteral("<h3><small>") + htmlEscaped(head.taxNumberLabel) + QStringLiteral(": ") +
            htmlEscaped(head.taxNumber) + QStringLiteral("</small></h3>");
    page += QStringLiteral("<small>") + htmlEscaped(head.dateLabel) + QStringLiteral(": ") + htmlEscaped(head.today) +
            QStringLiteral("</small>");
    page += QStringLiteral("<br><br><br><br>");
    page += headingsHtml;
    page += QStringLiteral("<br><br></font><font face=\"Lucida Grande\" size=\"4\" class=\"f2\"><br><br><br><br>");
    page += tableHtml;
    return page;
}

LedgerTable::LedgerTable(const QString& tableStyle, bool border)
{
    // Both places are filled by one arg() call, so a "%2" inside the style would not be mistaken
    // for the border's place.
    m_head = QStringLiteral("<table style=\"%1\" border=\"%2\" cellpadding=\"2\" cellspacing=\"1\"><tbody><tr>")
                 .arg(tableStyle, border ? QStringLiteral("1") : QStringLiteral("0"));
}

void LedgerTable::addHeaderCell(const QString& style, const QString& labelHtml, const QString& smallHtml)
{
    // Header cells collect in a string of their own whose row stays open until html(), so they may
    // be added even after the first data row.
    m_head += QStringLiteral("<td style=\"") + style + QStringLiteral("\">") + labelHtml + QStringLiteral("<br><small>") +
              smallHtml + QStringLiteral("</small></td>");
}

void LedgerTable::beginRow()
{
    // There is no call to end a row: the next beginRow() closes the one before, and html() closes
    // the last.
    if (m_rowOpen)
        m_rows += QStringLiteral("</tr>");
    m_rows += QStringLiteral("<tr>");
    m_rowOpen = true;
}

void LedgerTable::addCell(const QString& style, const QString& contentHtml)
{
    // Needs a beginRow() first, otherwise the cell would land between the header row and the first
    // data row.
    m_rows += QStringLiteral("<td style=\"") + style + QStringLiteral("\">") + contentHtml + QStringLiteral("</td>");
}

QString LedgerTable::html() const
{
    // The closing tags are added to the result and not to the members, so the table can be read at
    // any point and still be added to afterwards.
    return m_head + QStringLiteral("</tr>") + m_rows + (m_rowOpen ? QStringLiteral("</tr>") : QString()) +
           QStringLiteral("</tbody></table>");
}

QString ledgerFooter(const QStringList& parts)
{
    // The parts "a" and "b" give "a · b ", with the blank at the end separating the page number
    // that follows.
    return parts.join(QStringLiteral(" \u00B7 ")) + QLatin1Char(' ');
}

QString ledgerShortened(const QString& text, int maxLength, bool unshortened)
{
    return unshortened ? text : shortenedForPrint(text, maxLength);
}

PrintParameters ledgerPrintParameters()
{
    // QMarginsF takes left, top, right, bottom in that order.
    return PrintParameters{QMarginsF(20, 40, 20, 60), std::nullopt, 100.0};
}

QString ledgerText(const Services& services, const QString& key)
{
    return services.localizer ? services.localizer->text(key) : key;
}

namespace {

int runWarning(const Services& services, const QString& title, const QString& message, const QStringList& buttons,
               int cancelButton = kNoCancelButton)
{
    // The qualified name picks the general function of the namespace, not this helper, which only
    // supplies the alert service.
    return selvano::runWarning(services.alerts, title, message, buttons, cancelButton);
}

} // namespace

int ledgerAlert(const Services& services, const QString& titleKey, const QString& messageKey,
                const QStringList& buttonTexts)
{
    // Title and message are looked up here, but the button texts are shown as given; a caller that
    // wants them translated does so first.
    return runWarning(services, ledgerText(services, titleKey), ledgerText(services, messageKey), buttonTexts);
}

bool ledgerConfirm(const Services& services, const QString& titleKey, const QString& messageKey,
                   const QString& confirmKey)
{
    // A warning without an alert service answers kAlertDefault, which would count as consent here,
    // so the question is answered with no before it is put.
    if (!services.alerts)
        return false;
    // The 1 is the position of "Cancel" in the button list, and kAlertDefault stands for the first
    // button. Reordering the buttons means changing both.
    return runWarning(services, ledgerText(services, titleKey), ledgerText(services, messageKey),
                      {ledgerText(services, confirmKey), ledgerText(services, QStringLiteral("Cancel"))}, 1) ==
           kAlertDefault;
}

bool ledgerConfirmCancelDefault(const Services& services, const QString& titleKey, const QString& messageKey,
                                const QString& confirmKey)
{
    if (!services.alerts)
        return false;
    // With "Cancel" moved to the front its position is 0 and consent is the second button,
    // kAlertAlternate.
    return runWarning(services, ledgerText(services, titleKey), ledgerText(services, messageKey),
                      {ledgerText(services, QStringLiteral("Cancel")), ledgerText(services, confirmKey)}, 0) ==
           kAlertAlternate;
}

bool printLedgerPage(const LedgerPrintJob& job, const Services& services, PrintPanel* panel)
{
    const PrintEnvironment environment = printEnvironmentFor(services);
    if (environment.setSetting)
        environment.setSetting(settingkeys::printFooter.name(), Value::string(job.footer));
    const QString path = environment.filePath(job.fileName);
    // The result is not looked at: if the folder cannot be made, the write that follows fails and
    // is reported.
    QDir().mkpath(environment.supportFolder);
    const Status written = writeFileAtomically(path, job.html.toUtf8());
    // Read back only after a successful write, since the file name is fixed per job and a page
    // left from an earlier run could otherwise be printed.
    const auto text = written ? readBackReport(path) : nullptr;
    if (!text) {
        // The log tells a failed write from a failed read; the user sees the same message for
        // both.
        if (services.log)
            services.log->line(QStringLiteral("Ledger page: ") +
                               (written ? QStringLiteral("\"%1\" could not be read back.").arg(path) : written.error));
        ledgerAlert(services, kOoopsTitle, job.failureMessage, {ledgerText(services, QStringLiteral("OK"))});
        return false;
    }
    // Made even when a panel is passed in, so that the reference below stays valid until printing
    // is over.
    DialogPrintPanel dialog;
    PrintPanel& used = panel ? *panel : static_cast<PrintPanel&>(dialog);
    // Set up after the failure path and held until the function returns, so it spans the whole
    // print call.
    ModalGuard modal(services.scheduler);
    return printWithPanel(*text, ledgerPrintParameters(), environment, used);
}

QString ledgerCsvRecord(const QStringList& fields)
{
    QString record;
    // The semicolon follows each field, the last one too: 12 and abc give "12";"abc"; and a line
    // feed.
    for (const QString& field : fields)
        record += QLatin1Char('"') + field + QStringLiteral("\";");
    record += QLatin1Char('\n');
    return record;
}

QString ledgerFileName(const QString& name)
{
    QString out = name;
    // "2023/24" becomes "2023-24"; other characters stay as they are.
    out.replace(QLatin1Char('/'), QLatin1Char('-'));
    return out;
}

bool exportLedgerCsv(const Services& services, const QString& csvText, const QString& proposedName)
{
    // Without a panel service the result is the same as for a cancelled panel: false, and no
    // alert.
    if (!services.panels)
        return false;
    SavePanelOptions options;
    options.title = kExportTitle;
    options.proposedName = ledgerFileName(proposedName);
    options.requiredExtension = QStringLiteral("csv");
    options.canCreateDirectories = true;
    const std::optional<QString> path = services.panels->runSave(options);
    if (!path)
        return false;
    const Status written = writeFileAtomically(*path, zapGremlinsInString(csvText).toUtf8());
    if (!written) {
        if (services.log)
            services.log->line(QStringLiteral("Ledger CSV: ") + written.error);
        // The text is looked up before the path goes in, because the translation is found under
        // the text with its placeholder. The path is shown with the platform's own separators.
        runWarning(services, ledgerText(services, kWriteFailedTitle),
                   ledgerText(services, kWriteFailedMessage).arg(QDir::toNativeSeparators(*path)),
                   {ledgerText(services, QStringLiteral("OK"))});
        return false;
    }
    return true;
}

} // namespace selvano
