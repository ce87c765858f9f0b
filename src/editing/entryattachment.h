#pragma once
// The entry's receipt: a file dropped onto the entry window, chosen in an open
// panel or scanned is copied into the attachments folder (the setting
// "prefsDocPath") under a new name, and the copy's path goes into the selected
// entry's "filePath". The user's own file is never moved, changed or replaced:
// a name already taken gets "_1", "_2" ... before its extension, and a copy
// that fails is reported and changes nothing.
//
// MyObjectDatei keeps what the entry window's attachment area shows (the info
// panel, the info button, the scan popover's phase and devices); the window
// (EntryAttachmentView, editing/attachmentviews.h) draws it.
#include "editing/attachmentfiles.h"
#include "model/sharedcontrollers.h"
#include "platform/images.h"
#include "platform/scanner.h"
#include "platform/services.h"

#include <QObject>

namespace selvano {

// The attachments folder ("prefsDocPath") when it can take copies; else
// empty after the alert that tells so.
QString checkedAttachmentsFolder(const Services& services);
// copyIntoFolder, with an alert and a log line when the copy fails.
CopyOutcome copyAttachment(const Services& services, const QString& source, const QString& folder,
                           const QString& name);

class MyObjectDatei : public QObject {
    Q_OBJECT
public:
    // The thumbnail's size in the entry's info panel.
    static constexpr int kThumbnailSize = 512;
    // How long the scan popover shows its spinner before the devices.
    static constexpr double kSpinnerSeconds = 2.3;

    MyObjectDatei(const Services& services, const SharedControllers& controllers, ScannerService* scanner,
                  QObject* parent = nullptr);

    // Follows the entries' selection from now on.
    void awakeFromNib();

    // The drop view's delegate operation: the first path is attached.
    void viewReceivedDroppedFiles(const QStringList& paths);
    // The choose button: a file picked in a modal open panel.
    void selectFile();
    // The scan button: looks for scanners and opens the scan popover.
    void showScanner();
    void delayedSpinner();
    // The scan popover's device choice and Scan button.
    void chooseDevice(int index);
    void scan();
    // A finished scan as the scanner delivers it.
    void didScanToUrl(const ScanResult& result);
    // The info button, and the popover's reveal and open buttons.
    void showPopover();
    void revealFile();
    void openFile();
    // Refreshes the info panel for the selected entry.
    void changeProperties();

    // What the attachment area shows.
    const AttachmentInfo& info() const { return m_info; }
    bool infoButtonEnabled() const { return m_infoButtonEnabled; }
    enum class ScanPhase { Closed, Spinner, Devices, Scanning };
    ScanPhase scanPhase() const { return m_scanPhase; }
    const QList<ScannerDevice>& devices() const { return m_devices; }
    int chosenDevice() const { return m_chosenDevice; }
    // The scan popover was closed by the user (a click elsewhere).
    void scanPopoverClosed();

    const Services& services() const { return m_s; }
    const ImageLibrary& images() const { return m_images; }
    QString loc(const QString& key) const;

signals:
    void infoChanged();
    void scanStateChanged();
    void infoPopoverRequested();

private:
    RecordPtr selectedEntry() const;
    // The attachments folder, or empty after the alert that it cannot be used.
    QString checkedFolder();
    // Copies the source under the name; on success stores the copy in the entry.
    bool attach(const RecordPtr& entry, const QString& source, const QString& folder, const QString& name);
    qint64 secondsNow() const;

    Services m_s;
    SharedControllers m_ctl;
    ScannerService* m_scanner;
    ImageLibrary m_images;
    AttachmentInfo m_info;
    bool m_infoButtonEnabled = false;
    ScanPhase m_scanPhase = ScanPhase::Closed;
    QList<ScannerDevice> m_devices;
    int m_chosenDevice = -1;
    int m_scanGeneration = 0; // a spinner step of a popover closed meanwhile does nothing
};

} // namespace selvano
