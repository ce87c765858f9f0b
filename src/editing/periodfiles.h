#pragma once
// The attached files of a tab or a year: a list of File records ("filePath",
// "fileTitle") in the "files" list of the selected tab or year. Files dropped
// onto the pane's drop view or chosen in an open panel are copied into the
// attachments folder ("prefsDocPath") as "SECONDS_NAME.EXT"; the copies are
// never replaced or deleted. MyObjectFile serves one such list (the tab's or
// the year's, given its list controller) and keeps what the pane's info
// panel shows; PeriodFilesView (editing/periodfilesview.h) draws it.
#include "editing/attachmentfiles.h"
#include "model/listcontroller.h"
#include "platform/images.h"
#include "platform/services.h"

#include <QObject>

namespace selvano {

// A list controller of File records bound to the "files" of the record
// selected in `owners` (the tabs' or the years' controller).
ArrayController* makeFilesController(ArrayController* owners, QObject* parent);

class MyObjectFile : public QObject {
    Q_OBJECT
public:
    // The thumbnail's size in the pane's info panel.
    static constexpr int kThumbnailSize = 256;
    // How long after a drop onto a record its panel is refreshed.
    static constexpr double kRefreshDelay = 0.3;
    // The table column of the editable title.
    static constexpr int kTitleColumn = 1;

    // files: the list controller of File records bound to a tab's or year's "files".
    MyObjectFile(const Services& services, ArrayController* files, QObject* parent = nullptr);

    // Shows the empty state and follows the list's selection from now on.
    void awakeFromNib();

    ArrayController* arrayController() const { return m_files; }

    // The drop view's delegate operation: the first path is attached.
    void viewReceivedDroppedFiles(const QStringList& paths);
    // The choose button: a file picked in a modal open panel, always a new record.
    void selectFile();
    // The remove button: asks, then takes the selected record off the list; the
    // stored copy in the attachments folder stays. Without a selection it beeps.
    void removeFile();
    void revealFile();
    void openFile();
    // The pane's refresh button.
    void changePropertiesAction() { changeProperties(); }
    void changeProperties();

    const AttachmentInfo& info() const { return m_info; }
    const Services& services() const { return m_s; }
    const ImageLibrary& images() const { return m_images; }

signals:
    void infoChanged();
    // The title cell (kTitleColumn) of this arranged row should open for editing, its text selected.
    void editTitleRequested(int row);

private:
    qint64 secondsNow() const;
    // Without a tab or year to hold the list a drop or choice beeps.
    bool hasOwner() const;

    Services m_s;
    ArrayController* m_files;
    ImageLibrary m_images;
    AttachmentInfo m_info;
};

} // namespace selvano
