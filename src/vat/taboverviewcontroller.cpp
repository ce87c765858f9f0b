/*
 * Runs the print sheet for the selected tab: it gathers the input, has the overview page written
 * and read back, renders it to a PDF and tells the sheet through a signal when its state changes.
 * The commands that render all pass through generatePDFTab(), which obtains the page from
 * exportString(). The busy and shown flags are set before each signal, so a listener reads a
 * consistent state. The VAT controller is optional: without it the figures are not refreshed, the
 * letterhead is empty and printing does nothing.
 */
#include "vat/taboverviewcontroller.h"

#include "model/recordviews.h"
#include "platform/alerts.h"
#include "platform/localization.h"
#include "platform/log.h"
#include "platform/mainloop.h"
#include "platform/settingkeys.h"
#include "platform/settings.h"
#include "vat/taboverview.h"
#include "vat/vatcontroller.h"
#include "vat/voranmeldung.h"

#include <QFile>
#include <QPointer>

namespace selvano {

namespace {

// These English texts are also the lookup keys for loc(), which returns them unchanged when there
// is no localizer.
const QString kErrorTitle = QStringLiteral("Error!");
const QString kNoFirstEntry = QStringLiteral("You need to create at least one entry first.");
const QString kNoEntries = QStringLiteral("You need to create a tab and at least one entry first.");

// The preview looks at the PDF this long after the button.
constexpr double kPreviewDelay = 0.1;

} // namespace

// The VAT controller is neither owned nor required; each use tests it for null. It must outlive
// this object, as the plain pointer would not notice its deletion.
TabOverviewController::TabOverviewController(const Services& services, const SharedControllers& controllers,
                                             VatController* vat, QObject* parent)
    : QObject(parent), m_s(services), m_ctl(controllers), m_vat(vat)
{
}

TabOverviewController::~TabOverviewController() = default;

// Printing goes through the VAT controller, so the panel is handed on rather than kept; without
// that controller it is dropped.
void TabOverviewController::setPrintPanel(PrintPanel* panel)
{
    if (m_vat)
        m_vat->setPrintPanel(panel);
}

QString TabOverviewController::loc(const QString& key) const
{
    return m_s.localizer ? m_s.localizer->text(key) : key;
}

void TabOverviewController::showError(const QString& message)
{
    runWarning(m_s.alerts, loc(kErrorTitle), loc(message), {loc(QStringLiteral("OK"))});
}

// Writing, rendering and previewing take their file paths from here, so that they agree on the
// same PDF.
PrintEnvironment TabOverviewController::environment() const
{
    return m_vat ? m_vat->printEnvironment() : printEnvironmentFor(m_s);
}

std::unique_ptr<ReportText> TabOverviewController::exportString()
{
    // Fresh period figures (the "tab-" settings the Winston hand-over reads) and tab report.
    if (m_vat)
        m_vat->infoWindowVoid();

    const RecordPtr tab = m_ctl.listController ? m_ctl.listController->selectedObject() : nullptr;
    const RecordPtr year = m_ctl.yearController ? m_ctl.yearController->selectedObject() : nullptr;
    SettingsStore* settings = m_s.settings;
    // The date is left unset, which makes the builder use today by the program's clock.
    TabOverviewInput input;
    input.tab = tab;
    input.yearText = year ? YearView(*year).yearText() : QString();
    // The list controller gives the entries as arranged on screen. The tab's own entries stand in
    // only when there is no such controller, not when its list is empty.
    if (m_ctl.itemsController)
        input.presentedEntries = m_ctl.itemsController->arrangedObjects();
    else if (tab)
        input.presentedEntries = ThelistView(*tab).entries();
    input.letterhead = m_vat ? m_vat->tabLetterhead() : QString();
    input.setting = [settings](const QString& key) { return settings ? settings->value(key) : Value(); };
    input.locale = QLocale();

    QString error;
    auto text = writeTabOverview(buildTabOverview(input), environment(), &error);
    if (!text && m_s.log)
        m_s.log->line(QStringLiteral("Tab overview: ") + error);
    return text;
}

void TabOverviewController::generatePDFTab()
{
    // The view is told to let go of the PDF before the file is deleted and made anew.
    m_pdfShown = false;
    m_rendering = true;
    emit sheetChanged();

    const PrintEnvironment env = environment();
    const QString pdf = env.filePath(QString::fromLatin1(kTabPagePdfFile));
    QFile::remove(pdf);
    const std::unique_ptr<ReportText> text = exportString();
    // Rendering is skipped when there is no page. The two failures are logged in different places:
    // exportString() reports a missing page itself, so the branch below logs only when text
    // exists.
    const bool rendered = text && renderToPdf(*text, pdf, tabPagePdfParameters(), env);

    m_rendering = false;
    if (rendered) {
        m_pdfPath = pdf;
        m_pdfShown = true;
        ++m_renderCount;
    } else {
        // Never a PDF of another page.
        QFile::remove(pdf);
        m_pdfPath.clear();
        if (m_s.log && text)
            m_s.log->line(QStringLiteral("Tab overview: the page could not be rendered to \"%1\".").arg(pdf));
        if (env.beep)
            env.beep();
    }
    emit sheetChanged();
}

void TabOverviewController::openTabJournalPrint()
{
    // Both checks run before the sheet opens, so a refusal leaves it closed. The second looks at
    // the arranged entries, so a filter that hides them all is refused too.
    if (!m_s.settings || !m_s.settings->get(settingkeys::firstStepsDone)) {
        showError(kNoFirstEntry);
        return;
    }
    if (!m_ctl.itemsController || m_ctl.itemsController->arrangedObjects().isEmpty()) {
        showError(kNoEntries);
        return;
    }
    // The sheet opens first so that it is there to show the busy state.
    m_sheet.beginSheet();
    generatePDFTab();
}

void TabOverviewController::closeTabJournalPrint()
{
    m_sheet.endSheet(0);
    // Clearing this flag is enough to make pdfPath() empty. The file and the render count stay as
    // they are.
    m_pdfShown = false;
    m_rendering = false;
    emit sheetChanged();
}

void TabOverviewController::generateTabJournal()
{
    if (m_vat)
        m_vat->infoWindowVoid();
    generatePDFTab();
}

void TabOverviewController::generateTabJournalVoid()
{
    // exportString() refreshes the figures on this path as well.
    generatePDFTab();
}

void TabOverviewController::previewJournal()
{
    if (!m_s.scheduler)
        return;
    // The controller may be deleted during the delay; the QPointer then turns null and the
    // callback does nothing.
    QPointer<TabOverviewController> self(this);
    m_s.scheduler->performAfterDelay(kPreviewDelay, [self] {
        if (!self)
            return;
        const PrintEnvironment env = self->environment();
        // A preview set with setPreview() takes precedence; the system viewer is used only without
        // one, and only if the setting asks for it.
        if (self->m_preview) {
            loadPDFTab(env, *self->m_preview);
        } else if (env.setting && env.setting(settingkeys::loadInPreview.name()).toBool() &&
                   env.openInSystemViewer) {
            env.openInSystemViewer(env.filePath(QString::fromLatin1(kTabPagePdfFile)));
        }
    });
}

// Renders nothing itself, so what is printed is the page as last written.
void TabOverviewController::printJournal()
{
    if (m_vat)
        m_vat->printJournal();
}

} // namespace selvano
