// The annual-report window (reports/annualreportoutput.h).
#include "reports/annualreportoutput.h"

#include "model/recordviews.h"

#include "platform/alerts.h"
#include "platform/localization.h"
#include "platform/settingkeys.h"
#include "platform/settings.h"
#include "reports/annualreports.h"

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
const char* const kDatevTitle = "IMPORTANT!";
const char* const kDatevMessage = "IF YOU MAKE USE OF DATEV YOU NEED TO KNOW WHAT YOU ARE DOING!";
const char* const kDatevGoOn = "OK, I know what I'm doing";
const char* const kDatevDontShow = "OK, please don't show again";

// The value of the selectedYearExport setting for which journalTagKindAction shows the DATEV hint;
// with another value it returns without asking.
constexpr int kDatevExportKind = 99;

// The English text is itself the lookup key, and it is what the user sees when there is no
// localizer. Rewording one of the constants above therefore also changes the key that is looked
// up.
QString loc(const Services& s, const char* key)
{
    const QString k = QString::fromUtf8(key);
    return s.localizer ? s.localizer->text(k) : k;
}

void showError(const Services& s, const char* message)
{
    runNotice(s.alerts, Alert::Style::Warning, loc(s, kErrorTitle), loc(s, message), loc(s, "OK"));
}

} // namespace

AnnualReportOutput::AnnualReportOutput(const Services& services, const SharedControllers& controllers, QObject* parent)
    : QObject(parent), m_s(services), m_ctl(controllers)
{
    // The chain receives a reference to this object so that it can call endGenerating when an
    // output is over. It is made in the body, after the members it is given have been initialised.
    m_chain = new AnnualReportChain(m_s, m_ctl, *this, this);
}

AnnualReportOutput::~AnnualReportOutput() = default;

void AnnualReportOutput::awakeFromNib()
{
    // The search and the taxable-income report rely on this order.
    if (m_ctl.tempItemsController)
        m_ctl.tempItemsController->setSortDescriptors({{propertyPath(ItemKeys::date()), true}});
}

// ---- Helpers -------------------------------------------------------------------------

bool AnnualReportOutput::setting(const BoolSetting& key) const
{
    // Without a settings store every switch reads as false, so openJournalWindow then stops at its
    // first check.
    return m_s.settings && m_s.settings->get(key);
}

void AnnualReportOutput::setFlag(const BoolSetting& key, bool value)
{
    if (m_s.settings)
        m_s.settings->set(key, value);
}

void AnnualReportOutput::setTaxAdviserBusy(bool busy)
{
    m_window.taxAdviserBusy = busy;
    changed();
}

// ---- Opening and choosing -------------------------------------------------------------

void AnnualReportOutput::openJournalWindow()
{
    // Set before the checks, so the flag stays true even when the window is refused;
    // journalButtonTagAction clears it again.
    setFlag(settingkeys::journalButtonsHidden, true);
    if (!setting(settingkeys::firstStepsDone)) {
        showError(m_s, kNoFirstEntry);
        return;
    }
    if (!m_ctl.listController || m_ctl.listController->arrangedCount() == 0) {
        showError(m_s, kNoTab);
        return;
    }
    // The setting switches the hint off: it appears on each opening until the setting is true.
    if (!setting(settingkeys::patience))
        runNotice(m_s.alerts, Alert::Style::Warning, loc(m_s, kPatienceTitle), loc(m_s, kPatienceMessage),
                  loc(m_s, "OK"));

    // Each opening starts with no report chosen: the four buttons are off and the stored tag
    // becomes 0, which annualReport answers with null. The output buttons stay disabled until
    // journalButtonTagAction runs.
    m_window.outputButtonsEnabled = false;
    m_window.visible = true;
    // A counter rather than a flag, so opening a window that is already visible still changes the
    // state.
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
    // Other tags leave the buttons and the stored choice as they were, but still enable the output
    // buttons below.
    if (tag >= 1 && tag <= 4) {
        // The buttons exclude each other: tag 3 leaves the array as false, false, true, false.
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
    const int answer = runWarning(m_s.alerts, loc(m_s, kDatevTitle), loc(m_s, kDatevMessage),
                                  {loc(m_s, kDatevGoOn), loc(m_s, kDatevDontShow)}, 0); // Escape keeps the hint
    // Only the second button stores the choice; after the other answer the hint returns the next
    // time this kind is chosen.
    if (answer == kAlertAlternate)
        settings->set(settingkeys::dontShowDatevJournalHint, true);
}

// ---- Output actions -------------------------------------------------------------------

void AnnualReportOutput::enterBusyDisplay()
{
    // The running flag is not set here. The output commands set it before calling, so that busy()
    // is already true when the signal goes out.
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
    // Without settings the tag is 0, which matches no report, so an output command ends at once.
    return m_s.settings ? int(m_s.settings->get(settingkeys::selectedJournalTag)) : 0;
}

// The refusal comes first, before any shared flag or file is touched. After that the mode flags
// are set and the old render files removed before generateReport starts, because the chain works
// with both. The first three flags select preview, print or export.
void AnnualReportOutput::previewJournal()
{
    if (refusedWhileTaxAdviserRuns())
        return;
    m_window.indicatorRunning = true;
    m_chain->clearPreview();
    enterBusyDisplay();
    m_chain->setModeFlags(true, false, false, true);
    const int tag = selectedReportTag();
    const AnnualReport* report = annualReport(tag);
    // The display is already busy here and no chain will run to end it, so this path has to call
    // endGenerating itself.
    if (!report) {
        endGenerating();
        return;
    }
    m_chain->deleteFiles();
    // The title is set whether the program's window or the system's viewer shows the PDF.
    m_chain->setPreviewTitle(QString::fromLatin1(report->previewTitle));
    m_chain->generateReport(tag);
}

void AnnualReportOutput::printJournal()
{
    if (refusedWhileTaxAdviserRuns())
        return;
    m_window.indicatorRunning = true;
    enterBusyDisplay();
    m_chain->setModeFlags(false, true, false, true);
    const int tag = selectedReportTag();
    if (!annualReport(tag)) {
        endGenerating();
        return;
    }
    m_chain->deleteFiles();
    m_chain->generateReport(tag);
}

void AnnualReportOutput::exportJournal()
{
    if (refusedWhileTaxAdviserRuns())
        return;
    m_window.indicatorRunning = true;
    enterBusyDisplay();
    const RecordPtr year = m_ctl.yearController ? m_ctl.yearController->selectedObject() : nullptr;
    // The export title is the year followed by the report's suffix, for example "2023" and " |
    // Taxes" give "2023 | Taxes". With no year selected only the suffix remains, and with no
    // report only the year.
    QString title = year ? YearView(*year).yearText() : QString();
    m_chain->setModeFlags(false, false, true, true);
    const int tag = selectedReportTag();
    const AnnualReport* report = annualReport(tag);
    if (report) {
        m_chain->deleteFiles();
        m_chain->generateReport(tag);
        title += QString::fromLatin1(report->exportSuffix);
    }
    if (m_s.settings)
        m_s.settings->set(settingkeys::journalExportTitle, title);
    if (!report)
        endGenerating();
}

// ---- The end of the output chain -----------------------------------------------------

void AnnualReportOutput::endGenerating()
{
    // Undoes both enterBusyDisplay and the running flag set by the output commands. It also runs
    // when a command finds no report, so the scratch list is emptied in that case too.
    m_window.contentHidden = false;
    m_window.indicatorHidden = true;
    m_window.indicatorRunning = false;
    // The whole scratch list, also what a filter hides, and the filter with it.
    if (ArrayController* scratch = m_ctl.tempItemsController) {
        scratch->setFilterPredicate({});
        // The controller gets a copy of the list, since content points to the list it is about to
        // shrink. A missing or empty list needs no removal.
        if (const RecordListPtr content = scratch->content(); content && !content->isEmpty())
            scratch->removeObjects(RecordList(*content));
    }
    changed();
}

} // namespace selvano
