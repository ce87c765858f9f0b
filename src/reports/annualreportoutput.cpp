// The annual-report window and its output chain (reports/annualreportoutput.h).
#include "reports/annualreportoutput.h"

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
#include "reports/annualreports.h"
#include "reports/yearexport.h"
#include "vat/printpipeline.h"

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QTextDocument>

namespace selvano {

namespace {

// The alert texts.
const char* const kErrorTitle = "Error!";
const char* const kNoFirstEntry = "You need to create a tab and at least one entry first.";
const char* const kNoTab = "You need to create a tab first.";
const char* const kPatienceTitle = "Patience!";
const char* const kPatienceMessage =
    "Creating reports is a lot of work for your Mac. Especially when there is lots of data to compute. Even though it "
    "may look like nothing is happening or worse - everything is fine. By the way: You can disable this hint in the "
    "Preferences.";
const char* const kFailureTitle = "Ooops!";
const char* const kFailureMessage =
    "Something went wrong while generating the reports. If this happens again, please contact the Dravik Support.";
const char* const kDatevTitle = "IMPORTANT!";
const char* const kDatevMessage = "IF YOU MAKE USE OF DATEV YOU NEED TO KNOW WHAT YOU ARE DOING!";
const char* const kDatevGoOn = "OK, I know what I'm doing";
const char* const kDatevDontShow = "OK, please don't show again";

constexpr int kDatevExportKind = 99;
constexpr double kStepDelay = 1.0; // between the steps of the output chain

} // namespace

AnnualReportOutput::AnnualReportOutput(const Services& services, const SharedControllers& controllers, QObject* parent)
    : QObject(parent), m_s(services), m_ctl(controllers)
{
}

AnnualReportOutput::~AnnualReportOutput() = default;

void AnnualReportOutput::setPreview(PdfPresenter* preview, std::function<void()> clear)
{
    m_preview = preview;
    m_clearPreview = std::move(clear);
}

void AnnualReportOutput::awakeFromNib()
{
    // The search and the taxable-income report rely on this order.
    if (m_ctl.tempItemsController)
        m_ctl.tempItemsController->setSortDescriptors({{propertyPath(ItemKeys::date()), true}});
}

// ---- Helpers -------------------------------------------------------------------------

QString AnnualReportOutput::loc(const QString& key) const
{
    return m_s.localizer ? m_s.localizer->text(key) : key;
}

int AnnualReportOutput::showAlert(const QString& title, const QString& message, const QStringList& buttons,
                                 int cancelButton)
{
    if (!m_s.alerts)
        return kAlertDefault;
    Alert a;
    a.style = Alert::Style::Warning;
    a.title = title;
    a.message = message;
    a.buttons = buttons;
    a.cancelButton = cancelButton;
    return m_s.alerts->runModal(a);
}

void AnnualReportOutput::showError(const char* message)
{
    showAlert(loc(kErrorTitle), loc(message), {loc("OK")});
}

void AnnualReportOutput::showRenderFailure()
{
    showAlert(loc(kFailureTitle), loc(kFailureMessage), {loc("OK")});
    // The window works again: nothing more is coming.
    endGenerating();
}

bool AnnualReportOutput::setting(const BoolSetting& key) const
{
    return m_s.settings && m_s.settings->get(key);
}

void AnnualReportOutput::setFlag(const BoolSetting& key, bool value)
{
    if (m_s.settings)
        m_s.settings->set(key, value);
}

void AnnualReportOutput::setModeFlags(bool show, bool print, bool exportYear, bool notTaxAdviser)
{
    setFlag(settingkeys::journalShowPreview, show);
    setFlag(settingkeys::journalPrint, print);
    setFlag(settingkeys::journalExport, exportYear);
    setFlag(settingkeys::journalNotForTaxAdviser, notTaxAdviser);
}

void AnnualReportOutput::setTaxAdviserBusy(bool busy)
{
    m_window.taxAdviserBusy = busy;
    changed();
}

QString AnnualReportOutput::supportFilePath(const char* fileName) const
{
    return m_s.paths ? QDir(m_s.paths->supportFolder()).filePath(QString::fromLatin1(fileName)) : QString();
}

PrintEnvironment AnnualReportOutput::printEnvironment() const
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

AnnualReportInput AnnualReportOutput::reportInput() const
{
    AnnualReportInput in;
    if (m_ctl.listController)
        in.tabs = m_ctl.listController->arrangedObjects();
    const RecordPtr year = m_ctl.yearController ? m_ctl.yearController->selectedObject() : nullptr;
    in.yearText = year ? YearView(*year).yearText() : QString();
    in.letterhead = m_letterhead ? m_letterhead() : QString();
    in.today = Date::now().toDateTime().toLocalTime().date();
    SettingsStore* settings = m_s.settings;
    in.setting = [settings](const QString& key) { return settings ? settings->value(key) : Value(); };
    in.locale = QLocale();
    if (m_ctl.accountController)
        in.accounts = m_ctl.accountController->arrangedObjects();
    return in;
}

// ---- Opening and choosing -------------------------------------------------------------

void AnnualReportOutput::openJournalWindow()
{
    setFlag(settingkeys::journalButtonsHidden, true);
    if (!setting(settingkeys::firstStepsDone)) {
        showError(kNoFirstEntry);
        return;
    }
    if (!m_ctl.listController || m_ctl.listController->arrangedCount() == 0) {
        showError(kNoTab);
        return;
    }
    if (!setting(settingkeys::patience))
        showAlert(loc(kPatienceTitle), loc(kPatienceMessage), {loc("OK")});

    m_window.outputButtonsEnabled = false;
    m_window.visible = true;
    ++m_window.broughtToFront;
    m_window.indicatorHidden = true;
    m_window.reportButtonOn.fill(false);
    if (m_s.settings) {
        m_s.settings->set(settingkeys::selectedJournalTag, 0);
        m_s.settings->set(settingkeys::selectedJournalPane, 0);
    }
    changed();
    emit windowRaised();
}

void AnnualReportOutput::journalButtonTagAction(int tag)
{
    setFlag(settingkeys::journalButtonsHidden, false);
    if (tag >= 1 && tag <= 4) {
        for (int t = 1; t <= 4; ++t)
            m_window.reportButtonOn[size_t(t - 1)] = t == tag;
        if (m_s.settings)
            m_s.settings->set(settingkeys::selectedJournalTag, tag);
    }
    m_window.outputButtonsEnabled = true;
    changed();
}

void AnnualReportOutput::journalTagKindAction()
{
    SettingsStore* settings = m_s.settings;
    if (!settings || settings->get(settingkeys::selectedYearExport) != kDatevExportKind
        || settings->get(settingkeys::dontShowDatevJournalHint))
        return;
    const int answer = showAlert(loc(kDatevTitle), loc(kDatevMessage), {loc(kDatevGoOn), loc(kDatevDontShow)},
                                 0); // Escape keeps the hint
    if (answer == kAlertAlternate)
        settings->set(settingkeys::dontShowDatevJournalHint, true);
}

// ---- Output actions -------------------------------------------------------------------

void AnnualReportOutput::enterBusyDisplay()
{
    m_window.contentHidden = true;
    m_window.indicatorHidden = false;
    changed();
}

// The tax-adviser folder uses the render files and the mode flags: an output asked for
// meanwhile beeps and does nothing.
bool AnnualReportOutput::refusedWhileTaxAdviserRuns()
{
    if (!m_window.taxAdviserBusy)
        return false;
    if (m_s.alerts)
        m_s.alerts->beep();
    return true;
}

int AnnualReportOutput::selectedReportTag() const
{
    return m_s.settings ? int(m_s.settings->get(settingkeys::selectedJournalTag)) : 0;
}

void AnnualReportOutput::previewJournal()
{
    if (refusedWhileTaxAdviserRuns())
        return;
    m_window.indicatorRunning = true;
    if (m_clearPreview)
        m_clearPreview();
    enterBusyDisplay();
    setModeFlags(true, false, false, true);
    const int tag = selectedReportTag();
    const AnnualReport* report = annualReport(tag);
    if (!report) {
        endGenerating();
        return;
    }
    deleteFiles();
    // The title is set whether the program's window or the system's viewer shows the PDF.
    if (m_preview)
        m_preview->setPreviewTitle(QString::fromLatin1(report->previewTitle));
    generateReport(tag);
}

void AnnualReportOutput::printJournal()
{
    if (refusedWhileTaxAdviserRuns())
        return;
    m_window.indicatorRunning = true;
    enterBusyDisplay();
    setModeFlags(false, true, false, true);
    const int tag = selectedReportTag();
    if (!annualReport(tag)) {
        endGenerating();
        return;
    }
    deleteFiles();
    generateReport(tag);
}

void AnnualReportOutput::exportJournal()
{
    if (refusedWhileTaxAdviserRuns())
        return;
    m_window.indicatorRunning = true;
    enterBusyDisplay();
    const RecordPtr year = m_ctl.yearController ? m_ctl.yearController->selectedObject() : nullptr;
    QString title = year ? YearView(*year).yearText() : QString();
    setModeFlags(false, false, true, true);
    const int tag = selectedReportTag();
    const AnnualReport* report = annualReport(tag);
    if (report) {
        deleteFiles();
        generateReport(tag);
        title += QString::fromLatin1(report->exportSuffix);
    }
    if (m_s.settings)
        m_s.settings->set(settingkeys::journalExportTitle, title);
    if (!report)
        endGenerating();
}

// ---- The report frame -----------------------------------------------------------------

void AnnualReportOutput::generateSelvano()
{
    generateReport(1);
}

void AnnualReportOutput::generateGewinne()
{
    generateReport(4);
}

void AnnualReportOutput::generateReport(int tag)
{
    const AnnualReport* report = annualReport(tag);
    if (!report || !report->build) {
        endGenerating();
        return;
    }
    finishReport(report->build(reportInput()));
}

void AnnualReportOutput::finishReport(const ReportPage& page)
{
    if (m_s.settings)
        m_s.settings->set(settingkeys::printFooter, page.footer);
    const QString path = supportFilePath(kJournalPageHtmlFile);
    const Status written = path.isEmpty() ? Status::failure(QStringLiteral("no support folder"))
                                          : writeFileAtomically(path, page.html.toUtf8());
    if (!written) {
        if (m_s.log)
            m_s.log->line(QStringLiteral("Annual report: ") + written.error);
        showRenderFailure();
        return;
    }
    if (setting(settingkeys::journalNotForTaxAdviser))
        generateRTF();
    if (setting(settingkeys::journalPrint))
        print();
}

void AnnualReportOutput::deleteFiles()
{
    for (const char* name : {kJournalPageHtmlFile, kJournalPagePdfFile}) {
        const QString path = supportFilePath(name);
        if (!path.isEmpty() && QFile::exists(path))
            QFile::remove(path);
    }
}

void AnnualReportOutput::generateRTF()
{
    if (!m_s.scheduler)
        return;
    QPointer<AnnualReportOutput> self(this);
    m_s.scheduler->performAfterDelay(kStepDelay, [self] {
        if (self)
            self->generateRTFDelayAction();
    });
}

bool AnnualReportOutput::generateRTFExport()
{
    const auto text = readBackReport(supportFilePath(kJournalPageHtmlFile));
    if (!text)
        return false;
    const PrintEnvironment env = printEnvironment();
    return renderToPdf(*text, supportFilePath(kJournalPagePdfFile), annualReportPdfParameters(), env);
}

void AnnualReportOutput::generateRTFDelayAction()
{
    if (!generateRTFExport()) {
        if (m_s.log)
            m_s.log->line(QStringLiteral("Annual report: the page could not be rendered to PDF."));
        showRenderFailure();
        return;
    }
    if (!m_s.scheduler)
        return;
    QPointer<AnnualReportOutput> self(this);
    m_s.scheduler->performAfterDelay(kStepDelay, [self] {
        if (self)
            self->loadAndExportDelayAction();
    });
}

void AnnualReportOutput::loadAndExportDelayAction()
{
    if (setting(settingkeys::journalShowPreview))
        loadPDF();
    if (setting(settingkeys::journalExport))
        exportYear();
}

void AnnualReportOutput::loadPDF()
{
    const QString path = supportFilePath(kJournalPagePdfFile);
    if (!setting(settingkeys::loadInPreview)) {
        if (m_preview)
            m_preview->showPdf(path);
    } else if (m_s.workspace) {
        m_s.workspace->openFile(path);
    }
    endGenerating();
    setFlag(settingkeys::journalShowPreview, false);
    setFlag(settingkeys::journalPrint, false);
    setFlag(settingkeys::journalExport, false);
}

void AnnualReportOutput::print()
{
    endGenerating();
    const auto text = readBackReport(supportFilePath(kJournalPageHtmlFile));
    if (!text) {
        if (m_s.alerts)
            m_s.alerts->beep();
        return;
    }
    const PrintEnvironment env = printEnvironment();
    DialogPrintPanel dialog;
    PrintPanel& panel = m_printPanel ? *m_printPanel : static_cast<PrintPanel&>(dialog);
    ModalGuard modal(m_s.scheduler);
    printWithPanel(*text, annualReportPrintParameters(), env, panel);
}

void AnnualReportOutput::endGenerating()
{
    m_window.contentHidden = false;
    m_window.indicatorHidden = true;
    m_window.indicatorRunning = false;
    // The whole scratch list, also what a filter hides, and the filter with it.
    if (ArrayController* scratch = m_ctl.tempItemsController) {
        scratch->setFilterPredicate({});
        if (const RecordListPtr content = scratch->content(); content && !content->isEmpty())
            scratch->removeObjects(RecordList(*content));
    }
    changed();
}

void AnnualReportOutput::exportYear()
{
    endGenerating();
    const int kind = m_s.settings ? int(m_s.settings->get(settingkeys::selectedYearExport)) : 2;
    const QString title = m_s.settings ? m_s.settings->get(settingkeys::journalExportTitle) : QString();
    if (!YearExport(m_s, m_ctl, m_exportWriters).run(kind, title))
        return;
    setFlag(settingkeys::journalShowPreview, false);
    setFlag(settingkeys::journalPrint, false);
    setFlag(settingkeys::journalExport, true);
}

} // namespace selvano
