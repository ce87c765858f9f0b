/*
 * Attaches a receipt to the selected entry, from a dropped file, a chosen file or a scan, and
 * keeps the info panel's data current. The three routes meet in attach, which copies the file into
 * the attachments folder, records the copy's path on the entry and refreshes the info. Scanning
 * adds a small state machine, Closed, Spinner, Devices and Scanning, whose generation counter
 * makes outdated callbacks harmless. Selection and folder are looked up again after waits, because
 * either may have changed. The views learn of changes through infoChanged and scanStateChanged.
 */
#include "editing/entryattachment.h"

#include "model/listcontroller.h"
#include "model/recordviews.h"
#include "platform/alerts.h"
#include "platform/localization.h"
#include "platform/log.h"
#include "platform/mainloop.h"
#include "platform/panels.h"
#include "platform/paths.h"
#include "platform/settingkeys.h"
#include "platform/settings.h"
#include "platform/value.h"
#include "platform/workspace.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cmath>

namespace selvano {

namespace {
QString k(const char* key) { return QString::fromUtf8(key); }
} // namespace

MyObjectDatei::MyObjectDatei(const Services& services, const SharedControllers& controllers, ScannerService* scanner,
                             QObject* parent)
    : QObject(parent), m_s(services), m_ctl(controllers), m_scanner(scanner),
      m_images(services.paths ? services.paths->resourcesFolder() : QString())
{
    // Until an entry is selected, the panel has this image name to show; changeProperties replaces
    // the whole info later.
    m_info.imageName = k("dropIt");
}

QString MyObjectDatei::loc(const QString& key) const
{
    return m_s.localizer ? m_s.localizer->text(key) : key;
}

void MyObjectDatei::awakeFromNib()
{
    if (ArrayController* items = m_ctl.itemsController)
        connect(items, &ArrayController::selectionChanged, this, [this] {
            // An empty selection leaves the panel showing the last attachment.
            if (selectedEntry())
                changeProperties();
        });
    // A selection made before the connection sends no signal for it, so its info is loaded here.
    if (selectedEntry())
        changeProperties();
}

RecordPtr MyObjectDatei::selectedEntry() const
{
    return m_ctl.itemsController ? m_ctl.itemsController->selectedObject() : RecordPtr();
}

qint64 MyObjectDatei::secondsNow() const
{
    return qint64(std::floor(Date::now().unixSeconds()));
}

// Warns the user itself when the folder is unusable and returns an empty text, which callers take
// as the sign to stop without a further message.
QString checkedAttachmentsFolder(const Services& services)
{
    const QString folder = services.settings ? services.settings->get(settingkeys::attachmentsPath) : QString();
    if (attachmentsFolderUsable(folder))
        return folder;
    auto loc = [&](const char* key) { return services.localizer ? services.localizer->text(k(key)) : k(key); };
    runNotice(services.alerts, Alert::Style::Warning,
              loc("Error!"),
              loc("The path to the attchments provided in the Preferences is not accessible/writable."),
              loc("OK"));
    return {};
}

// Both ways of failing are logged and shown to the user here, so a caller need only test ok() and
// give up quietly.
CopyOutcome copyAttachment(const Services& services, const QString& source, const QString& folder,
                           const QString& name)
{
    auto loc = [&](const char* key) { return services.localizer ? services.localizer->text(k(key)) : k(key); };
    // Refused before anything is copied: the copy would take itself in, level after level.
    if (QFileInfo(source).isDir() && folderIsWithin(folder, source)) {
        if (services.log)
            services.log->line(QStringLiteral("Attaching %1 refused: it holds the attachments folder %2").arg(source, folder));
        runNotice(services.alerts, Alert::Style::Warning, loc("The file could not be attached."),
                  loc("The folder “%1” holds the attachments folder. A folder cannot be copied into itself.")
                      .arg(QFileInfo(source).fileName()),
                  loc("OK"));
        return {QString(), QStringLiteral("The folder holds the attachments folder.")};
    }
    const CopyOutcome copy = copyIntoFolder(source, folder, name);
    if (copy.ok())
        return copy;
    if (services.log)
        services.log->line(QStringLiteral("Attaching %1 failed: %2").arg(source, copy.error));
    // The copy's own reasons are texts of ours, looked up too; the system's come in the user's language already.
    const QString reason = services.localizer ? services.localizer->text(copy.error) : copy.error;
    runNotice(services.alerts, Alert::Style::Warning,
              loc("The file could not be attached."),
              loc("“%1” could not be copied into the attachments folder: %2").arg(QFileInfo(source).fileName(), reason),
              loc("OK"));
    return copy;
}

QString MyObjectDatei::checkedFolder()
{
    return checkedAttachmentsFolder(m_s);
}

// Expects an existing entry and a folder already checked. The path is recorded only after the copy
// has succeeded, so a failure leaves the entry's earlier attachment path in place. The info is
// refreshed by hand because recording a path does not change the selection.
bool MyObjectDatei::attach(const RecordPtr& entry, const QString& source, const QString& folder, const QString& name)
{
    const CopyOutcome copy = copyAttachment(m_s, source, folder, name);
    if (!copy.ok())
        return false;
    ItemEdit(*entry).setFilePath(copy.target);
    if (m_ctl.itemsController)
        m_ctl.itemsController->objectDidChange(entry);
    changeProperties();
    return true;
}

void MyObjectDatei::viewReceivedDroppedFiles(const QStringList& paths)
{
    if (paths.isEmpty())
        return;
    // Only the first of several dropped files is attached; an entry has one file path.
    const QString source = paths.first();
    const RecordPtr entry = selectedEntry();
    if (!entry)
        return;
    const QString folder = checkedFolder();
    if (folder.isEmpty())
        return;
    attach(entry, source, folder, entryCopyName(ItemView(*entry).receipt(), source, secondsNow()));
}

void MyObjectDatei::selectFile()
{
    const RecordPtr entry = selectedEntry();
    if (!entry)
        return;
    // Checked before the panel opens, so the user is not asked to pick a file that could not be
    // stored. The result is not kept, as the folder is read afresh afterwards.
    if (checkedFolder().isEmpty())
        return;
    if (!m_s.panels)
        return;
    OpenPanelOptions options;
    options.title = loc(k("Choose a Receipt"));
    const std::optional<QStringList> chosen = m_s.panels->runOpen(options);
    if (!chosen || chosen->isEmpty())
        return;
    // The entry or the folder may have changed while the panel was up.
    const RecordPtr now = selectedEntry();
    if (!now)
        return;
    const QString folder = checkedFolder();
    if (folder.isEmpty())
        return;
    attach(now, chosen->first(), folder, entryCopyName(ItemView(*now).receipt(), chosen->first(), secondsNow()));
}

// Starts the device search and the spinner delay side by side; neither waits for the other. Both
// remember the current generation and do nothing once it has moved on: opened as 1, closed as 2
// and reopened as 3, the popover ignores what was started under 1.
void MyObjectDatei::showScanner()
{
    ++m_scanGeneration;
    m_scanPhase = ScanPhase::Spinner;
    emit scanStateChanged();
    if (m_scanner) {
        const int generation = m_scanGeneration;
        m_scanner->findDevices([this, generation](QList<ScannerDevice> found) {
            if (generation != m_scanGeneration)
                return;
            m_devices = std::move(found);
            // The scanner found last is the one offered.
            m_chosenDevice = int(m_devices.size()) - 1;
            emit scanStateChanged();
        });
    }
    const int generation = m_scanGeneration;
    if (m_s.scheduler)
        m_s.scheduler->performAfterDelay(kSpinnerSeconds, [this, generation] {
            if (generation == m_scanGeneration)
                delayedSpinner();
        });
}

// The device list appears after the delay even if the search is still running; its result is then
// announced by a further scanStateChanged. The phase check keeps a late timer from pulling the
// popover out of another phase.
void MyObjectDatei::delayedSpinner()
{
    if (m_scanPhase != ScanPhase::Spinner)
        return;
    m_scanPhase = ScanPhase::Devices;
    emit scanStateChanged();
}

void MyObjectDatei::chooseDevice(int index)
{
    if (index >= 0 && index < m_devices.size())
        m_chosenDevice = index;
    // Sent even for an index out of range, which leaves the choice as it was, so a view can return
    // to the device really chosen.
    emit scanStateChanged();
}

// Moving the generation on drops a device search or spinner delay still pending. A second call
// finds the phase Closed and does nothing, which matters because a finished scan also sets that
// phase itself.
void MyObjectDatei::scanPopoverClosed()
{
    if (m_scanPhase == ScanPhase::Closed)
        return;
    // A scan under way still arrives and is attached.
    if (m_scanPhase != ScanPhase::Scanning)
        ++m_scanGeneration;
    m_scanPhase = ScanPhase::Closed;
    emit scanStateChanged();
}

void MyObjectDatei::scan()
{
    // The range test covers the -1 of an empty device list, and the phase test keeps a second scan
    // from starting while the popover is in Scanning.
    if (!m_scanner || m_chosenDevice < 0 || m_chosenDevice >= m_devices.size() || m_scanPhase == ScanPhase::Scanning)
        return;
    m_scanPhase = ScanPhase::Scanning;
    emit scanStateChanged();
    m_scanner->scan(m_devices.at(m_chosenDevice).name, [this](ScanResult result) {
        // If the popover was closed during the scan, the phase stays Closed, so an arriving result
        // does not bring it back. The phase leaves Scanning before the result is handled, so a
        // failed scan leaves the device list ready for another try.
        if (m_scanPhase == ScanPhase::Scanning)
            m_scanPhase = ScanPhase::Devices;
        emit scanStateChanged();
        didScanToUrl(result);
    });
}

// Attaches a finished scan to the entry selected now, which need not be the one selected when the
// scan began. A scanner error or a missing file is only logged; with no entry or no usable folder
// the scanned file is kept.
void MyObjectDatei::didScanToUrl(const ScanResult& result)
{
    if (m_s.log)
        m_s.log->line(QStringLiteral("scannerDeviceView didScanToURL: %1").arg(result.file));
    if (!result.error.isEmpty() || result.file.isEmpty() || !QFileInfo(result.file).isFile()) {
        if (m_s.log)
            m_s.log->line(QStringLiteral("scannerDeviceView didEncounterError: %1")
                              .arg(result.error.isEmpty() ? QStringLiteral("no scanned file") : result.error));
        return;
    }
    const RecordPtr entry = selectedEntry();
    if (!entry)
        return;
    const QString folder = checkedFolder();
    if (folder.isEmpty())
        return;
    if (!attach(entry, result.file, folder, timeStampedCopyName(secondsNow(), result.file)))
        return; // the scan stays where it is
    // Removed only after the copy is in the attachments folder, as until then this is the sole
    // file the scan is known by.
    QFile::remove(result.file);
    // The scanner's own folder of this scan goes with it once empty.
    const QFileInfo scanned(result.file);
    // The name test limits the clean-up to folders beginning with "scan-", and rmdir removes a
    // folder only when it is empty, so other files in it survive.
    if (scanned.absoluteDir().dirName().startsWith(k("scan-")))
        QDir().rmdir(scanned.absolutePath());
    // Success closes the popover from this side, moving the generation on as scanPopoverClosed
    // does, so pending callbacks cannot reopen it.
    if (m_scanPhase != ScanPhase::Closed) {
        ++m_scanGeneration;
        m_scanPhase = ScanPhase::Closed;
        emit scanStateChanged();
    }
}

void MyObjectDatei::showPopover()
{
    // The flag comes from changeProperties and is true only when the entry last shown had a file
    // path.
    if (m_infoButtonEnabled)
        emit infoPopoverRequested();
}

void MyObjectDatei::revealFile()
{
    const RecordPtr entry = selectedEntry();
    if (entry && m_s.workspace)
        m_s.workspace->revealInFileManager(ItemView(*entry).filePath());
}

void MyObjectDatei::openFile()
{
    const RecordPtr entry = selectedEntry();
    if (entry && m_s.workspace)
        m_s.workspace->openFile(ItemView(*entry).filePath());
}

// Rebuilds the info from the selected entry's path. With no selection it returns before touching
// anything, so the last info stays.
void MyObjectDatei::changeProperties()
{
    const RecordPtr entry = selectedEntry();
    if (!entry)
        return;
    const QString path = ItemView(*entry).filePath();
    // Only the path's text counts here: an entry whose file has since vanished keeps its button
    // enabled, and attachmentInfo is given the "File is missing" text for that case.
    m_infoButtonEnabled = !path.isEmpty();
    m_info = attachmentInfo(path, kThumbnailSize, m_s.workspace, &m_images, loc(k("File is missing")), QLocale(), loc(k("bytes")));
    emit infoChanged();
}

} // namespace selvano
