// The output chain of the annual reports (reports/annualreportchain.h).
#include "reports/annualreportchain.h"

#include "model/recordviews.h"

#include "platform/alerts.h"
#include "platform/fileio.h"
#include "platform/localization.h"
#include "platform/log.h"
#include "platform/mainloop.h"
#include "platform/paths.h"
#include "platform/settingkeys.h"
#include "platform/settings.h"
#include "platform/workspace.h"
#include "reports/annualreportoutput.h"
#include "reports/annualreports.h"
#include "reports/yearexport.h"
#include "vat/printpipeline.h"

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QTextDocument>

namespace selvano {

namespace {

const char* const kFailureTitle = "Ooops!";
const char* const kFailureMessage =
    "Something went wrong while generating the reports. If this happens again, please contact the Dravik Support.";

constexpr double kStepDelay = 1.0; // between the steps of the output chain

// Falls back to the key itself without a localizer, so the English text used as key is what the
// user then sees.
QString loc(const Services& s, const char* key)
{
    const QString k = QString::fromUtf8(key);
    return s.localizer ? s.localizer->text(k) : k;
}

} // namespace

// The window is kept by reference and must outlive the chain, since delayed steps still call it.
AnnualReportChain::AnnualReportChain(const Services& services, const SharedControllers& controllers,
                                     AnnualReportOutput& window, QObject* parent)
    : QObject(parent), m_s(services), m_ctl(controllers), m_window(window)
{
}

// The preview is not owned, and null turns it off. With the default empty function, clearPreview()
// does nothing.
void AnnualReportChain::setPreview(PdfPresenter* preview, std::function<void()> clear)
{
    m_preview = preview;
    m_clearPreview = std::move(clear);
}

void AnnualReportChain::clearPreview()
{
    if (m_clearPreview)
        m_clearPreview();
}

void AnnualReportChain::setPreviewTitle(const QString& title)
{
    if (m_preview)
        m_preview->setPreviewTitle(title);
}

// ---- Helpers -------------------------------------------------------------------------

void AnnualReportChain::showRenderFailure()
{
    runNotice(m_s.alerts, Alert::Style::Warning, loc(m_s, kFailureTitle), loc(m_s, kFailureMessage), loc(m_s, "OK"));
    // The window works again: nothing more is coming.
    m_window.endGenerating();
}

bool AnnualReportChain::setting(const BoolSetting& key) const
{
    return m_s.settings && m_s.settings->get(key);
}

void AnnualReportChain::setFlag(const BoolSetting& key, bool value)
{
    if (m_s.settings)
        m_s.settings->set(key, value);
}

// These stored flags are what carries the mode from step to step. Each step reads its flag when it
// runs, not when it is scheduled, so a change during a delay still counts. For example, (true,
// false, false, true) renders the PDF about 1 s after the page is written and shows it about 1 s
// after that.
void AnnualReportChain::setModeFlags(bool show, bool print, bool exportYear, bool notTaxAdviser)
{
    setFlag(settingkeys::journalShowPreview, show);
    setFlag(settingkeys::journalPrint, print);
    setFlag(settingkeys::journalExport, exportYear);
    setFlag(settingkeys::journalNotForTaxAdviser, notTaxAdviser);
}

QString AnnualReportChain::supportFilePath(const char* fileName) const
{
    return m_s.paths ? QDir(m_s.paths->supportFolder()).filePath(QString::fromLatin1(fileName)) : QString();
}

// The callbacks capture the service pointers themselves instead of this chain, so they depend on
// the services staying alive, not on the chain. A missing service turns its callback into a
// harmless default: an empty value, no beep, or false for the viewer.
PrintEnvironment AnnualReportChain::printEnvironment() const
{
    PrintEnvironment env;
    env.supportFolder = m_s.paths ? m_s.paths->supportFolder() : QString();
    SettingsStore* settings = m_s.settings;
    env.setting = [settings](const QString& key) { return settings ? settings->value(key) : Value(); };
    env.setSetting = [settings](const QString& key, const Value& v) {
        if (settings)
            settings->setValue(key, v);
    };
    AlertService* alerts = m_s.alerts;
    env.beep = [alerts] {
        if (alerts)
            alerts->beep();
    };
    Workspace* workspace = m_s.workspace;
    env.openInSystemViewer = [workspace](const QString& path) { return workspace && workspace->openFile(path); };
    return env;
}

// Gathers everything afresh at each call, so a report reflects the selection and settings of that
// moment. A missing controller or selection leaves its field empty instead of stopping the report.
AnnualReportInput AnnualReportChain::reportInput() const
{
    AnnualReportInput in;
    if (m_ctl.listController)
        in.tabs = m_ctl.listController->arrangedObjects();
    const RecordPtr year = m_ctl.yearController ? m_ctl.yearController->selectedObject() : nullptr;
    in.yearText = year ? YearView(*year).yearText() : QString();
    in.letterhead = m_letterhead ? m_letterhead() : QString();
    // The calendar day is taken after the change to local time: 23:30 UTC on 31 December already
    // gives 1 January at UTC+1.
    in.today = Date::now().toDateTime().toLocalTime().date();
    SettingsStore* settings = m_s.settings;
    in.setting = [settings](const QString& key) { return settings ? settings->value(key) : Value(); };
    in.locale = QLocale();
    if (m_ctl.accountController)
        in.accounts = m_ctl.accountController->arrangedObjects();
    return in;
}

// ---- The report frame -----------------------------------------------------------------

void AnnualReportChain::generateSelvano()
{
    generateReport(1);
}

void AnnualReportChain::generateGewinne()
{
    generateReport(4);
}

void AnnualReportChain::generateReport(int tag)
{
    const AnnualReport* report = annualReport(tag);
    if (!report || !report->build) {
        m_window.endGenerating();
        return;
    }
    finishReport(report->build(reportInput()));
}

// The written file is the hand-over to the later steps: rendering and printing read the page back
// from it and never see this object. It must therefore be complete before either of them starts.
void AnnualReportChain::finishReport(const ReportPage& page)
{
    // The footer travels through the settings, apart from the HTML, so it is stored before a
    // render or print step can run.
    if (m_s.settings)
        m_s.settings->set(settingkeys::printFooter, page.footer);
    const QString path = supportFilePath(kJournalPageHtmlFile);
    // A missing support folder is turned into a failed status, so it shares the log line and the
    // alert of a failed write.
    const Status written = path.isEmpty() ? Status::failure(QStringLiteral("no support folder"))
                                          : writeFileAtomically(path, page.html.toUtf8());
    if (!written) {
        if (m_s.log)
            m_s.log->line(QStringLiteral("Annual report: ") + written.error);
        showRenderFailure();
        return;
    }
    // With both flags set the print panel still comes first: this call only queues the render
    // step, while print() runs at once.
    if (setting(settingkeys::journalNotForTaxAdviser))
        generateRTF();
    if (setting(settingkeys::journalPrint))
        print();
}

void AnnualReportChain::deleteFiles()
{
    // Absent files are passed over, so this can be called before any report has been made.
    for (const char* name : {kJournalPageHtmlFile, kJournalPagePdfFile}) {
        const QString path = supportFilePath(name);
        if (!path.isEmpty() && QFile::exists(path))
            QFile::remove(path);
    }
}

// ---- The steps after the page ----------------------------------------------------------

void AnnualReportChain::generateRTF()
{
    if (!m_s.scheduler)
        return;
    // The chain may be destroyed during the delay. The QPointer then turns null and the step is
    // dropped, where a captured plain pointer would dangle.
    QPointer<AnnualReportChain> self(this);
    m_s.scheduler->performAfterDelay(kStepDelay, [self] {
        if (self)
            self->generateRTFDelayAction();
    });
}

// Needs the page file of an earlier finishReport(). It touches neither the flags nor the busy
// display and shows no alert, so a caller wanting just the PDF can use it alone and must handle
// false itself.
bool AnnualReportChain::generateRTFExport()
{
    const auto text = readBackReport(supportFilePath(kJournalPageHtmlFile));
    if (!text)
        return false;
    const PrintEnvironment env = printEnvironment();
    return renderToPdf(*text, supportFilePath(kJournalPagePdfFile), annualReportPdfParameters(), env);
}

void AnnualReportChain::generateRTFDelayAction()
{
    // A failed render ends the chain here: the alert path also ends the busy display, and the
    // show-or-export step is never scheduled.
    if (!generateRTFExport()) {
        if (m_s.log)
            m_s.log->line(QStringLiteral("Annual report: the page could not be rendered to PDF."));
        showRenderFailure();
        return;
    }
    if (!m_s.scheduler)
        return;
    QPointer<AnnualReportChain> self(this);
    m_s.scheduler->performAfterDelay(kStepDelay, [self] {
        if (self)
            self->loadAndExportDelayAction();
    });
}

void AnnualReportChain::loadAndExportDelayAction()
{
    if (setting(settingkeys::journalShowPreview))
        loadPDF();
    if (setting(settingkeys::journalExport))
        exportYear();
}

void AnnualReportChain::loadPDF()
{
    const QString path = supportFilePath(kJournalPagePdfFile);
    // With the setting off the PDF goes to the program's own preview, otherwise to the system's
    // viewer. If the chosen one is missing nothing is shown, but the busy display below still
    // ends.
    if (!setting(settingkeys::loadInPreview)) {
        if (m_preview)
            m_preview->showPdf(path);
    } else if (m_s.workspace) {
        m_s.workspace->openFile(path);
    }
    m_window.endGenerating();
    setFlag(settingkeys::journalShowPreview, false);
    setFlag(settingkeys::journalPrint, false);
    setFlag(settingkeys::journalExport, false);
}

void AnnualReportChain::print()
{
    m_window.endGenerating();
    const auto text = readBackReport(supportFilePath(kJournalPageHtmlFile));
    // An unreadable page only beeps here, unlike the render step with its alert. The busy display
    // has already ended by then.
    if (!text) {
        if (m_s.alerts)
            m_s.alerts->beep();
        return;
    }
    const PrintEnvironment env = printEnvironment();
    DialogPrintPanel dialog;
    // A panel that was set wins over the platform dialog. The reference may point at the local
    // dialog, which lives until the function returns and so covers the whole print run.
    PrintPanel& panel = m_printPanel ? *m_printPanel : static_cast<PrintPanel&>(dialog);
    // Must stay a named variable: the guard lasts to the end of the function and so spans the
    // printing, where an unnamed one would be gone before the panel opens.
    ModalGuard modal(m_s.scheduler);
    printWithPanel(*text, annualReportPrintParameters(), env, panel);
}

void AnnualReportChain::exportYear()
{
    m_window.endGenerating();
    // Without settings the export still runs, as kind 2 with an empty title.
    const int kind = m_s.settings ? int(m_s.settings->get(settingkeys::selectedYearExport)) : 2;
    const QString title = m_s.settings ? m_s.settings->get(settingkeys::journalExportTitle) : QString();
    // The export runs to its end within this call. When it returns false the flags stay as they
    // were.
    if (!YearExport(m_s, m_ctl, m_exportWriters).run(kind, title))
        return;
    setFlag(settingkeys::journalShowPreview, false);
    setFlag(settingkeys::journalPrint, false);
    setFlag(settingkeys::journalExport, true);
}

} // namespace selvano
