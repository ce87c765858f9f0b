/*
 * Turns a report window's filtered entries into a PDF preview, a printout or a workbook. The
 * preview and the printout share previewString(), which writes the page as HTML into the support
 * folder and reads it back, while the workbook is written from the entries themselves. Each output
 * enters the window's busy display first, and each way out has to leave it: directly, through
 * showOutputFailure() or, for a preview, in the delayed loadPDF(). The entries, title and dates
 * are read from the controller, held by reference, so the controller must outlive any call made
 * here.
 */
#include "reports/reportswindowoutput.h"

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
#include "reports/reportswindowcontroller.h"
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
constexpr int kWorkbookKind = 5;
// The busy display stays on through this second.
constexpr double kLoadDelay = 1.0; // between rendering and showing the preview

void log(const Services& s, const QString& text)
{
    if (s.log)
        s.log->line(QStringLiteral("Custom report: ") + text);
}

} // namespace

// The controller is only stored here, not called, since it makes this object itself and may still
// be under construction.
ReportsWindowOutput::ReportsWindowOutput(const Services& services, ReportsWindowController& window, QObject* parent)
    : QObject(parent), m_s(services), m_window(window)
{
}

// The key is the English text and is shown as it stands when there is no localizer.
QString ReportsWindowOutput::loc(const char* key) const
{
    const QString k = QString::fromUtf8(key);
    return m_s.localizer ? m_s.localizer->text(k) : k;
}

QString ReportsWindowOutput::supportFilePath(const char* fileName) const
{
    return m_s.paths ? QDir(m_s.paths->supportFolder()).filePath(QString::fromLatin1(fileName)) : QString();
}

QString ReportsWindowOutput::proposedFileName(const QString& title)
{
    QString name = title;
    name.replace(u'/', u'-');
    return name;
}

// Call it anew for each output: the result is a snapshot and does not follow later changes to the
// list or the filter.
CustomReportPageInput ReportsWindowOutput::pageInput() const
{
    CustomReportPageInput in;
    in.entries = m_window.arrayController()->arrangedObjects();
    in.letterhead = m_letterhead ? m_letterhead() : QString();
    in.reportTitle = m_window.reportTitle();
    in.reportDate = m_window.reportDate();
    in.beginDate = m_window.filterFields().filter().beginDate;
    in.endDate = m_window.filterFields().filter().endDate;
    SettingsStore* settings = m_s.settings;
    in.setting = [settings](const QString& key) { return settings ? settings->value(key) : Value(); };
    in.locale = QLocale();
    return in;
}

std::unique_ptr<ReportText> ReportsWindowOutput::previewString()
{
    // The tab page's render files go; what they held is out of date.
    for (const char* name : {kTabPageHtmlFile, kTabPagePdfFile}) {
        // With no support folder the path is empty and there is nothing to remove.
        const QString path = supportFilePath(name);
        if (!path.isEmpty() && QFile::exists(path))
            QFile::remove(path);
    }
    const ReportPage page = customReportPage(pageInput());
    // Without a settings store the footer is not kept, but the page is still made.
    if (m_s.settings)
        m_s.settings->set(settingkeys::printFooter, page.footer);
    const QString path = supportFilePath(kCustomReportHtmlFile);
    if (path.isEmpty()) {
        log(m_s, QStringLiteral("there is no support folder for the page."));
        return nullptr;
    }
    QDir().mkpath(QFileInfo(path).absolutePath());
    const Status written = writeFileAtomically(path, page.html.toUtf8());
    if (!written) {
        log(m_s, written.error);
        return nullptr;
    }
    // A failed read-back is only logged here; the null goes on to the caller, which shows the
    // notice.
    std::unique_ptr<ReportText> text = readBackReport(path);
    if (!text)
        log(m_s, QStringLiteral("the page could not be read back from ") + path);
    return text;
}

// The busy display ends after the notice returns, so a caller must not leave it again.
void ReportsWindowOutput::showOutputFailure()
{
    runNotice(m_s.alerts, Alert::Style::Warning, loc(kFailureTitle), loc(kFailureMessage), loc("OK"));
    m_window.leaveBusyDisplay();
}

void ReportsWindowOutput::preview()
{
    m_window.enterBusyDisplay();
    const QString pdfPath = supportFilePath(kCustomReportPdfFile);
    // The file name is the same for each preview, so the last one has to go before the new one is
    // rendered.
    if (!pdfPath.isEmpty() && QFile::exists(pdfPath))
        QFile::remove(pdfPath);
    const std::unique_ptr<ReportText> text = previewString();
    // A fresh printer's paper, not the user's page setup.
    PrintEnvironment env = printEnvironmentFor(m_s);
    env.paperSize = QPageSize(QPageSize::A4);
    env.orientation = QPageLayout::Portrait;
    // Covers two failures with one notice: no page at all, or a page that could not be rendered.
    if (!text || !renderToPdf(*text, pdfPath, customReportPrintParameters(), env)) {
        if (text)
            log(m_s, QStringLiteral("the page could not be rendered to ") + pdfPath);
        showOutputFailure();
        return;
    }
    // Without a scheduler nothing can be delayed, so the preview is shown at once.
    if (!m_s.scheduler) {
        loadPDF();
        return;
    }
    // Guards against this object being deleted within the delay, for example when the window is
    // closed.
    QPointer<ReportsWindowOutput> self(this);
    m_s.scheduler->performAfterDelay(kLoadDelay, [self] {
        if (self)
            self->loadPDF();
    });
}

// Runs to its end even without a preview panel, because the busy display entered by preview() is
// still on and is ended here.
void ReportsWindowOutput::loadPDF()
{
    // Always the window's own panel, whatever "loadInPreview.app" says.
    if (m_preview) {
        m_preview->setPreviewTitle(loc(kPreviewTitle));
        m_preview->showPdf(supportFilePath(kCustomReportPdfFile));
    }
    m_window.leaveBusyDisplay();
    // Enters the busy display anew, so it has to follow the leave above. The chart page comes 0.3
    // s later, about 1.3 s after the PDF was rendered.
    m_window.doTheFilter();
}

void ReportsWindowOutput::print()
{
    m_window.enterBusyDisplay();
    const std::unique_ptr<ReportText> text = previewString();
    if (!text) {
        showOutputFailure();
        return;
    }
    PrintEnvironment env = printEnvironmentFor(m_s);
    env.paperSize = QPageSize(QPageSize::A4);
    env.orientation = QPageLayout::Portrait;
    {
        DialogPrintPanel dialog(m_window.window());
        // A panel that was set takes the place of the dialog. The cast gives both branches the
        // same type, so the reference binds to the panel itself.
        PrintPanel& panel = m_printPanel ? *m_printPanel : static_cast<PrintPanel&>(dialog);
        ModalGuard modal(m_s.scheduler);
        printWithPanel(*text, customReportPrintParameters(), env, panel);
    }
    m_window.leaveBusyDisplay();
}

void ReportsWindowOutput::exportWorkbook()
{
    m_window.enterBusyDisplay();
    // A local copy, so the writer set below applies to this one export.
    ExportKind kind = ExportKindTable(QStringLiteral("kxdbt")).kind(kWorkbookKind);
    const RecordList rows = entriesOldestFirst(m_window.arrayController()->arrangedObjects());
    const QString title = m_window.reportTitle();
    SettingsStore* settings = m_s.settings;
    // Captures no reference to this object or the window. With a settings store the workbook
    // follows the settings; without one it is written with default options.
    kind.writer = [rows, title, settings](const QString& path) {
        return settings ? writeWorkbookForItems(rows, title, path, *settings)
                        : writeWorkbook(rows, title, path, WorkbookOptions{});
    };
    runExportKind(m_s, kind, proposedFileName(title));
    // Reached whatever came of the export, whose outcome is not looked at here.
    m_window.leaveBusyDisplay();
}

} // namespace selvano
