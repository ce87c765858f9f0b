// The tax-adviser folder (reports/taxadviserfolder.h).
#include "reports/taxadviserfolder.h"

#include "model/recordviews.h"
#include "reports/annualreportoutput.h"
#include "reports/reportframe.h"

#include "export/exportwriters.h"
#include "model/listcontroller.h"
#include "platform/alerts.h"
#include "platform/fileio.h"
#include "platform/localization.h"
#include "platform/log.h"
#include "platform/mainloop.h"
#include "platform/paths.h"
#include "platform/settingkeys.h"
#include "platform/settings.h"
#include "platform/textcodec.h"
#include "platform/workspace.h"
#include "platform/zipwriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QSet>

#include <algorithm>
#include <atomic>
#include <limits>
#include <thread>
#include <utility>
#include <vector>

namespace selvano {

namespace {

// The success message below spells this name out, so a change here needs one there too.
const char* const kFolderName = "brevalo Annual Reports";
const char* const kCsvFile = "Annual Report.csv";
const char* const kXmlFile = "Annual Report.xml";
const char* const kTurnoverPdf = "Turnover.pdf";
const char* const kMonthsPdf = "Months.pdf";
const char* const kTaxesPdf = "Taxes.pdf";
const char* const kTaxableIncomePdf = "Taxable Income.pdf";
const char* const kFilesFolder = "Files";
const char* const kMailZip = "brevalo Annual Reports.zip";

// These titles, messages and button texts are also the keys given to loc(). Rewording one changes
// the key under which its translation is looked up.
const char* const kErrorTitle = "Error!";
const char* const kNoFirstEntry = "You need to create a tab and at least one entry first.";
const char* const kPatienceTitle = "Patience!";
const char* const kPatienceMessage =
    "Creating reports is a lot of work for your Mac. Especially when there is lots of data to compute. Even though it "
    "may look like nothing is happening or worse - everything is fine.";
const char* const kRenderFailedTitle = "Mist!";
const char* const kRenderFailedMessage =
    "Fehler beim Erstellen des Berichtes. Sollte dies wiederholt vorkommen bitte den Dravik Support kontaktieren. "
    "Eventuell ist dein Mac einfach zu schwach auf der Brust. Wenn möglich bitte auf einem etwas schnelleren Mac "
    "probieren.";
const char* const kSuccessTitle = "Success!";
const char* const kSuccessMessage =
    "brevalo has created a folder named \"brevalo Annual Reports\" on your Desktop containing all relevant files to "
    "happify your tax professional.";
const char* const kReveal = "Reveal";
const char* const kSendAsMail = "Send As Mail Attachment…";
const char* const kMailFailedMessage = "The folder could not be handed to the mail program: %1";
const char* const kNoFolderMessage = "The folder “%1” could not be created on your Desktop.";

// A report step starts all three timers at once, so the delays count from the start of the step
// and must stay in ascending order: render, copy, next step.
constexpr double kRenderDelay = 1.0;
constexpr double kCopyDelay = 2.0;
constexpr double kNextStepDelay = 3.0;
constexpr double kCopyCheckInterval = 0.5;

double entryDateKey(const Record& e)
{
    const auto d = ItemView(e).date().toDate();
    return d ? d->seconds : -std::numeric_limits<double>::infinity();
}

// The attached files of the year in copy order: tabs as stored, each tab's
// entries by date; paths of more than three characters.
QStringList attachedFilePaths(const Record& year)
{
    QStringList paths;
    for (const RecordPtr& tab : YearView(year).tabs()) {
        if (!tab)
            continue;
        // Entries are sorted within their tab and not across tabs. The order matters because run()
        // keeps the first file of a name, so an earlier tab, and within it the older entry, has
        // precedence.
        std::vector<std::pair<double, RecordPtr>> entries;
        for (const RecordPtr& e : ThelistView(*tab).entries())
            if (e)
                entries.emplace_back(entryDateKey(*e), e);
        std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& [date, e] : entries) {
            (void)date;
            const QString path = ItemView(*e).filePath();
            // A path of three characters such as "/ab" is passed over, one of four such as "/abc"
            // is taken.
            if (path.size() > 3)
                paths << path;
        }
    }
    return paths;
}

} // namespace

// The background copy: the paths were collected on the main thread, so the
// thread never reads the model. The first file of a name wins.
struct TaxAdviserFolder::AttachmentCopy {
    // paths and target are filled in before the thread starts and not changed afterwards, so they
    // need no lock. The two flags are atomic because both threads use them.
    QStringList paths;
    QString target;
    std::atomic<bool> done{false};
    std::atomic<bool> cancel{false};
    std::thread thread;

    // Destroying a std::thread that is still joinable ends the program, so the join is needed.
    // Setting cancel first keeps the wait down to the file being copied.
    ~AttachmentCopy()
    {
        cancel = true;
        if (thread.joinable())
            thread.join();
    }

    void run()
    {
        QDir().mkpath(target);
        QSet<QString> names;
        for (const QString& path : std::as_const(paths)) {
            // Checked between files, so a copy already begun is completed.
            if (cancel)
                break;
            const QFileInfo source(path);
            if (!source.exists() || source.isDir())
                continue;
            const QString name = source.fileName();
            if (names.contains(name))
                continue;
            // The name is taken only after the source has proved to exist: a missing /a/bill.pdf
            // doesn't keep a later /b/bill.pdf from being copied.
            names.insert(name);
            // QFile::copy never replaces a file, and writes through a temporary one.
            QFile::copy(path, QDir(target).filePath(name));
        }
        // Set after the last copy, so whoever sees it true finds no file still being written by
        // this thread.
        done = true;
    }
};

TaxAdviserFolder::TaxAdviserFolder(const Services& services, const SharedControllers& controllers,
                                   AnnualReportOutput& output, QObject* parent)
    : QObject(parent), m_s(services), m_ctl(controllers), m_output(output), m_chain(output.chain())
{
}

// Releasing m_attachmentCopy runs its destructor, so destruction waits for a copy thread that is
// still at work.
TaxAdviserFolder::~TaxAdviserFolder() = default;

QString TaxAdviserFolder::loc(const QString& key) const
{
    return m_s.localizer ? m_s.localizer->text(key) : key;
}

// Without an alert service nothing is shown and the answer is the default button, so callers can
// go on as if it had been confirmed.
int TaxAdviserFolder::showAlert(const QString& title, const QString& message, const QStringList& buttons)
{
    if (!m_s.alerts)
        return kAlertDefault;
    Alert a;
    a.style = Alert::Style::Warning;
    a.title = title;
    a.message = message;
    a.buttons = buttons;
    a.cancelButton = 0;
    return m_s.alerts->runModal(a);
}

// The flag lives in the shared window state, which also drives the command's button and indicator.
bool TaxAdviserFolder::taxAdviserRunning() const
{
    return m_output.windowState().taxAdviserBusy;
}

// Empty without a path service. steuerberaterAction() checks for this before anything is written;
// the later steps rely on that check and build their paths without one.
QString TaxAdviserFolder::taxAdviserFolder() const
{
    if (!m_s.paths)
        return QString();
    return QDir(m_s.paths->desktopFolder()).filePath(QString::fromLatin1(kFolderName)) + u'/';
}

// Uses the chain's export writers if it has them, otherwise temporary ones made from the same
// services and controllers. xmlString() does the same.
QString TaxAdviserFolder::csvString() const
{
    const ExportWriters* writers = m_chain.exportWriters();
    return writers ? writers->yearCsvString() : ExportWriters(m_s, m_ctl).yearCsvString();
}

QString TaxAdviserFolder::xmlString() const
{
    const ExportWriters* writers = m_chain.exportWriters();
    return writers ? writers->yearXmlString() : ExportWriters(m_s, m_ctl).yearXmlString();
}

// Runs the checks, the clearing, the start of the file copy and the CSV at once, then starts the
// first report step and returns. The rest follows through scheduled calls, and the busy flag stays
// set until finishSteuerberater() or the failure branch of steuerberaterGewinne() clears it.
void TaxAdviserFolder::steuerberaterAction()
{
    // A second run would delete the PDFs of the first and replace its copy job while the timers of
    // the first are still pending.
    if (taxAdviserRunning()) {
        if (m_s.alerts)
            m_s.alerts->beep();
        return;
    }
    m_chain.setModeFlags(false, false, false, false);
    // Missing settings count as first steps not done.
    const bool firstStepsDone = m_s.settings && m_s.settings->get(settingkeys::firstStepsDone);
    if (!firstStepsDone || !m_ctl.listController || m_ctl.listController->arrangedCount() == 0) {
        showAlert(loc(kErrorTitle), loc(kNoFirstEntry), {loc("OK")});
        return;
    }
    const QString folder = taxAdviserFolder();
    if (folder.isEmpty())
        return;
    m_chain.deleteFiles();
    showAlert(loc(kPatienceTitle), loc(kPatienceMessage), {loc("OK")});

    // Without its folder the command would end in "Success!" with nothing written.
    if (!QDir().mkpath(folder)) {
        if (m_s.log)
            m_s.log->line(QStringLiteral("Tax-adviser folder: cannot create ") + folder);
        showAlert(loc(kErrorTitle), loc(kNoFolderMessage).arg(QDir::toNativeSeparators(QDir(folder).absolutePath())),
                  {loc("OK")});
        return;
    }
    // Set after the last early return, so none of the exits above has to take it back.
    m_output.setTaxAdviserBusy(true);

    // Has to come before the copy starts, since clearing also stops a running attachment copy.
    clearTaxAdviserFolder();
    copyFilesThreaded();
    // A failed CSV is logged and the run goes on with the reports. The CSV is written in MacRoman,
    // whereas finishSteuerberater() writes the XML in UTF-8.
    const Status csv = writeFileAtomically(QDir(folder).filePath(QString::fromLatin1(kCsvFile)),
                                           encodeText(csvString(), TextEncoding::MacRoman));
    if (!csv && m_s.log)
        m_s.log->line(QStringLiteral("Tax-adviser folder: ") + csv.error);
    steuerberaterSelvano();
}

void TaxAdviserFolder::clearTaxAdviserFolder()
{
    // A report that fails this time must not leave the one of an earlier run behind.
    // Nothing else goes: "Files" may hold what the user put there for the adviser,
    // and the copies of an earlier run stay as they are.
    stopAttachmentCopy();
    const QDir folder(taxAdviserFolder());
    for (const char* name : {kTurnoverPdf, kMonthsPdf, kTaxesPdf, kTaxableIncomePdf})
        QFile::remove(folder.filePath(QString::fromLatin1(name)));
}

void TaxAdviserFolder::stopAttachmentCopy()
{
    m_attachmentCopy.reset(); // asks a copy still running to stop and waits for it
}

void TaxAdviserFolder::copyFilesThreaded()
{
    stopAttachmentCopy();
    auto job = std::make_shared<AttachmentCopy>();
    // Without a selected year the list of paths stays empty; the thread then just creates the
    // folder for the files.
    const RecordPtr year = m_ctl.yearController ? m_ctl.yearController->selectedObject() : nullptr;
    if (year)
        job->paths = attachedFilePaths(*year);
    job->target = QDir(taxAdviserFolder()).filePath(QString::fromLatin1(kFilesFolder));
    // The thread gets a plain pointer, not a share in the job. With a share it could be the last
    // owner and run the destructor itself, which would make the thread join itself. The pointer
    // stays valid because the destructor waits for the thread.
    AttachmentCopy* copy = job.get();
    job->thread = std::thread([copy] { copy->run(); });
    m_attachmentCopy = std::move(job);
}

// Makes one report and passes it on through timers: for tag 1 the page is rendered after 1 second,
// copied after 2, and the next step begins after 3. The three steps that use it therefore take
// about 9 seconds before steuerberaterGewinne() starts.
void TaxAdviserFolder::taxAdviserReportStep(int tag, void (TaxAdviserFolder::*copy)(),
                                             void (TaxAdviserFolder::*next)())
{
    m_chain.deleteFiles();
    m_chain.generateReport(tag);
    if (!m_s.scheduler)
        return;
    // The chain may be destroyed before the timer fires; QPointer then reads as null and the call
    // is dropped. The same holds for self below.
    QPointer<AnnualReportChain> chain(&m_chain);
    m_s.scheduler->performAfterDelay(kRenderDelay, [chain] {
        if (chain)
            chain->generateRTFDelayAction();
    });
    QPointer<TaxAdviserFolder> self(this);
    m_s.scheduler->performAfterDelay(kCopyDelay, [self, copy] {
        if (self)
            (self.data()->*copy)();
    });
    m_s.scheduler->performAfterDelay(kNextStepDelay, [self, next] {
        if (self)
            (self.data()->*next)();
    });
}

// The sequence is fixed by the arguments: each of these steps names its own copy method and its
// successor, from turnover to months, taxes and taxable income. A new report has to be linked in
// here and its PDF added to clearTaxAdviserFolder().
void TaxAdviserFolder::steuerberaterSelvano()
{
    taxAdviserReportStep(1, &TaxAdviserFolder::steuerberaterCopySelvano, &TaxAdviserFolder::steuerberaterMonate);
}

void TaxAdviserFolder::steuerberaterMonate()
{
    taxAdviserReportStep(2, &TaxAdviserFolder::steuerberaterCopyMonate, &TaxAdviserFolder::steuerberaterSteuern);
}

void TaxAdviserFolder::steuerberaterSteuern()
{
    taxAdviserReportStep(3, &TaxAdviserFolder::steuerberaterCopySteuern, &TaxAdviserFolder::steuerberaterGewinne);
}

// The last report is rendered directly instead of by timer, so its result can be checked here. On
// failure the run ends without XML or success message, but the CSV, the earlier PDFs and the files
// copied so far remain in the folder.
void TaxAdviserFolder::steuerberaterGewinne()
{
    m_chain.deleteFiles();
    m_chain.generateReport(4);
    if (!m_chain.generateRTFExport()) {
        if (m_s.log)
            m_s.log->line(QStringLiteral("Tax-adviser folder: the taxable-income report could not be rendered."));
        showAlert(loc(kRenderFailedTitle), loc(kRenderFailedMessage), {loc("OK")});
        // The command can be given again.
        stopAttachmentCopy();
        endTaxAdviserBusy();
        return;
    }
    if (!m_s.scheduler)
        return;
    QPointer<TaxAdviserFolder> self(this);
    m_s.scheduler->performAfterDelay(1.0, [self] {
        if (self)
            self->steuerberaterCopyGewinne();
    });
    // Counted from the same moment as the copy above, so it has to be the longer delay for the
    // last PDF to be in place before the run is finished.
    m_s.scheduler->performAfterDelay(2.0, [self] {
        if (self)
            self->finishSteuerberater();
    });
}

// All four reports come from the same source file, so each must be copied before the next step
// replaces it. If the source doesn't exist, nothing is written, and since the old PDFs were
// cleared, that report is absent from the folder.
void TaxAdviserFolder::copyIntoTaxAdviserFolder(const char* fileName)
{
    const QString source = m_chain.supportFilePath(kJournalPagePdfFile);
    if (source.isEmpty() || !QFile::exists(source))
        return;
    const QString target = QDir(taxAdviserFolder()).filePath(QString::fromLatin1(fileName));
    const Result<QByteArray> bytes = readWholeFile(source);
    // A read error is turned into a Status, so the one check below logs failures of reading and of
    // writing.
    const Status written = bytes ? writeFileAtomically(target, *bytes) : Status::failure(bytes.error());
    if (!written && m_s.log)
        m_s.log->line(QStringLiteral("Tax-adviser folder: ") + written.error);
}

// This and the three methods below bind a target name, which gives the copy a form without
// arguments that a step can take as a member pointer.
void TaxAdviserFolder::steuerberaterCopySelvano()
{
    copyIntoTaxAdviserFolder(kTurnoverPdf);
}

void TaxAdviserFolder::steuerberaterCopyMonate()
{
    copyIntoTaxAdviserFolder(kMonthsPdf);
}

void TaxAdviserFolder::steuerberaterCopySteuern()
{
    copyIntoTaxAdviserFolder(kTaxesPdf);
}

void TaxAdviserFolder::steuerberaterCopyGewinne()
{
    copyIntoTaxAdviserFolder(kTaxableIncomePdf);
}

void TaxAdviserFolder::endTaxAdviserBusy()
{
    m_output.setTaxAdviserBusy(false);
}

// Waits without blocking: while the copy runs it schedules itself again every half second and
// returns, with the busy flag still set. A missing copy job counts as finished.
void TaxAdviserFolder::finishSteuerberater()
{
    // "Success!", Reveal and the mail never meet a folder still being filled.
    if (m_attachmentCopy && !m_attachmentCopy->done) {
        if (m_s.scheduler) {
            QPointer<TaxAdviserFolder> self(this);
            m_s.scheduler->performAfterDelay(kCopyCheckInterval, [self] {
                if (self)
                    self->finishSteuerberater();
            });
            return;
        }
    }
    // Once done is set the join returns almost at once, and the job is released.
    stopAttachmentCopy();

    const QString folder = taxAdviserFolder();
    const Status xml = writeFileAtomically(QDir(folder).filePath(QString::fromLatin1(kXmlFile)), xmlString().toUtf8());
    if (!xml && m_s.log)
        m_s.log->line(QStringLiteral("Tax-adviser folder: ") + xml.error);
    // The work is over at this point, so the button comes back without waiting for the user to
    // answer the alert.
    endTaxAdviserBusy();

    if (!m_s.alerts)
        return;
    Alert a;
    a.style = Alert::Style::Informational;
    a.title = loc(kSuccessTitle);
    a.message = loc(kSuccessMessage);
    a.buttons = {loc("OK"), loc(kReveal), loc(kSendAsMail)};
    a.cancelButton = 0;
    // The answers follow the order of the buttons: OK is the default, Reveal the alternate and
    // mail the other one. OK needs no branch.
    const int answer = m_s.alerts->runModal(a);
    if (answer == kAlertAlternate) {
        if (m_s.workspace)
            m_s.workspace->revealInFileManager(QDir(folder).absolutePath());
    } else if (answer == kAlertOther) {
        sendTaxAdviserFolderByMail();
    }
}

// The archive is made in the support folder, not in the folder being packed, so it can't end up
// inside itself. The mail program is called only if the packing succeeded.
void TaxAdviserFolder::sendTaxAdviserFolderByMail()
{
    // Mail programs cannot attach a folder: it goes packed, under its own name.
    const QString zip = m_chain.supportFilePath(kMailZip);
    QDir().mkpath(QFileInfo(zip).absolutePath());
    const FolderZipResult packed = zipFolder(QDir(taxAdviserFolder()).absolutePath(), zip);
    // Stays empty as long as nothing goes wrong, which is what the check below takes as success. A
    // missing workspace and a refused mail are both reported under the name of the mail command.
    QString failure;
    if (!packed.status)
        failure = packed.status.error;
    else if (!m_s.workspace
             || !m_s.workspace->composeMail(QStringLiteral("Selvano (") + m_programSite + QStringLiteral(") Attachment "),
                                            {zip}))
        failure = QStringLiteral("xdg-email");
    if (failure.isEmpty())
        return;
    if (m_s.log)
        m_s.log->line(QStringLiteral("Tax-adviser folder, mail: ") + failure);
    showAlert(loc(kErrorTitle), loc(kMailFailedMessage).arg(failure), {loc("OK")});
}

} // namespace selvano
