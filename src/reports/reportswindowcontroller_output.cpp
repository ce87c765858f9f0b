// The custom report's printout, PDF preview and workbook (reports/reportswindowcontroller.h).
#include "reports/reportswindowcontroller.h"

#include "export/exportkinds.h"
#include "export/workbook.h"
#include "platform/alerts.h"
#include "platform/fileio.h"
#include "platform/localization.h"
#include "platform/log.h"
#include "platform/mainloop.h"
#include "platform/paths.h"
#include "platform/settingkeys.h"
#include "platform/settings.h"
#include "reports/customreportpage.h"
#include "vat/printpipeline.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace selvano {

namespace {

const char* const kFailureTitle = "Ooops!";
const char* const kFailureMessage =
    "Something went wrong while generating the reports. If this happens again, please contact the Dravik Support.";
const char* const kPreviewTitle = "Preview - Custom Report";
// The kind exportWorkbook takes from the export table before it sets its own writer on it.
constexpr int kWorkbookKind = 5;
constexpr double kLoadDelay = 1.0; // between rendering and showing the preview

void log(const Services& s, const QString& text)
{
    if (s.log)
        s.log->line(QStringLiteral("Custom report: ") + text);
}

} // namespace

// Empty without a paths service. previewString() and preview() test for that before they touch a
// file, and any new caller has to do the same.
QString ReportsWindowController::supportFilePath(const char* fileName) const
{
    return m_s.paths ? QDir(m_s.paths->supportFolder()).filePath(QString::fromLatin1(fileName)) : QString();
}

// A slash would be read as a folder separator in a file name, so the title "Q1/Q2" is proposed as
// "Q1-Q2". No other character is changed.
QString ReportsWindowController::proposedFileName(const QString& title)
{
    QString name = title;
    name.replace(u'/', u'-');
    return name;
}

// Takes the entries as the last filter run left them, while the two dates are read from the filter
// at the moment of the call.
CustomReportPageInput ReportsWindowController::pageInput() const
{
    CustomReportPageInput in;
    in.entries = m_arrayController.arrangedObjects();
    in.letterhead = m_letterhead ? m_letterhead() : QString();
    in.reportTitle = m_reportTitle;
    in.reportDate = m_reportDate;
    in.beginDate = m_filter.beginDate;
    in.endDate = m_filter.endDate;
    SettingsStore* settings = m_s.settings;
    // The lambda holds the store's pointer and not this object, so the input can be used after
    // this call for as long as the store lives. Without a store each key reads as an empty Value.
    in.setting = [settings](const QString& key) { return settings ? settings->value(key) : Value(); };
    in.locale = QLocale();
    return in;
}

// First half of both preview() and print(). The page goes to disk and is read back, so what gets
// rendered is what the file holds. On null the reason is already logged, and the caller still has
// to tell the user and end the busy display.
std::unique_ptr<ReportText> ReportsWindowController::previewString()
{
    // The tab page's render files go; what they held is out of date.
    for (const char* name : {kTabPageHtmlFile, kTabPagePdfFile}) {
        const QString path = supportFilePath(name);
        if (!path.isEmpty() && QFile::exists(path))
            QFile::remove(path);
    }
    const ReportPage page = customReportPage(pageInput());
    // Set before the page is written, so the stored footer changes even when the write below
    // fails.
    if (m_s.settings)
        m_s.settings->set(settingkeys::printFooter, page.footer);
    const QString path = supportFilePath(kCustomReportHtmlFile);
    if (path.isEmpty()) {
        log(m_s, QStringLiteral("there is no support folder for the page."));
        return nullptr;
    }
    // The result is not tested: a folder that could not be made shows up as a failed write just
    // below.
    QDir().mkpath(QFileInfo(path).absolutePath());
    const Status written = writeFileAtomically(path, page.html.toUtf8());
    if (!written) {
        log(m_s, written.error);
        return nullptr;
    }
    std::unique_ptr<ReportText> text = readBackReport(path);
    if (!text)
        log(m_s, QStringLiteral("the page could not be read back from ") + path);
    return text;
}

// Ends the busy display itself, once the notice has returned, so callers return straight after it.
void ReportsWindowController::showOutputFailure()
{
    runNotice(m_s.alerts, Alert::Style::Warning, loc(kFailureTitle), loc(kFailureMessage), loc("OK"));
    leaveBusyDisplay();
}

void ReportsWindowController::preview()
{
    enterBusyDisplay();
    const QString pdfPath = supportFilePath(kCustomReportPdfFile);
    // Removed first so that a failed run leaves no earlier report under this name.
    if (!pdfPath.isEmpty() && QFile::exists(pdfPath))
        QFile::remove(pdfPath);
    const std::unique_ptr<ReportText> text = previewString();
    // A fresh printer's paper, not the user's page setup.
    PrintEnvironment env = printEnvironmentFor(m_s);
    env.paperSize = QPageSize(QPageSize::A4);
    env.orientation = QPageLayout::Portrait;
    // The text is tested first because it is dereferenced next. A text also means there is a
    // support folder, so pdfPath is not empty when the renderer gets it. Only the rendering
    // failure is logged here, as previewString() has logged its own.
    if (!text || !renderToPdf(*text, pdfPath, customReportPrintParameters(), env)) {
        if (text)
            log(m_s, QStringLiteral("the page could not be rendered to ") + pdfPath);
        showOutputFailure();
        return;
    }
    if (!m_s.scheduler) {
        loadPDF();
        return;
    }
    // The controller may be deleted during the delay; the QPointer is null by then and the call is
    // dropped.
    QPointer<ReportsWindowController> self(this);
    m_s.scheduler->performAfterDelay(kLoadDelay, [self] {
        if (self)
            self->loadPDF();
    });
}

void ReportsWindowController::loadPDF()
{
    // Always the window's own panel, whatever "loadInPreview.app" says.
    if (m_preview) {
        m_preview->setPreviewTitle(loc(kPreviewTitle));
        m_preview->showPdf(supportFilePath(kCustomReportPdfFile));
    }
    // Must come before doTheFilter(), which enters the busy display again until the chart page is
    // built. The other way round, this line would end the filter's busy display too early.
    leaveBusyDisplay();
    doTheFilter();
}

void ReportsWindowController::print()
{
    enterBusyDisplay();
    const std::unique_ptr<ReportText> text = previewString();
    if (!text) {
        showOutputFailure();
        return;
    }
    PrintEnvironment env = printEnvironmentFor(m_s);
    env.paperSize = QPageSize(QPageSize::A4);
    env.orientation = QPageLayout::Portrait;
    {
        // Constructed in either case but used only when no panel was set. The block destroys the
        // guard and then the dialog before the busy display ends.
        DialogPrintPanel dialog(m_ownedWindow);
        PrintPanel& panel = m_printPanel ? *m_printPanel : static_cast<PrintPanel&>(dialog);
        ModalGuard modal(m_s.scheduler);
        printWithPanel(*text, customReportPrintParameters(), env, panel);
    }
    leaveBusyDisplay();
}

void ReportsWindowController::exportWorkbook()
{
    enterBusyDisplay();
    ExportKind kind = ExportKindTable(QStringLiteral("kxdbt")).kind(kWorkbookKind);
    const RecordList rows = entriesOldestFirst(m_arrayController.arrangedObjects());
    const QString title = m_reportTitle;
    SettingsStore* settings = m_s.settings;
    // The rows and the title are captured as copies, so a later change to the list or the title
    // does not reach the workbook. The records themselves are held by pointer and stay shared.
    kind.writer = [rows, title, settings](const QString& path) {
        return settings ? writeWorkbookForItems(rows, title, path, *settings)
                        : writeWorkbook(rows, title, path, WorkbookOptions{});
    };
    runExportKind(m_s, kind, proposedFileName(title));
    leaveBusyDisplay();
}

} // namespace selvano
