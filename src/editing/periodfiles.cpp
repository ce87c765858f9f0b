/*
 * Keeps the list of files attached to a tab or a year and the details shown for the selected one.
 * A drop and the open panel take the same path: check that there is an owner, check the folder,
 * copy the file, and only then touch a record, so a failed copy leaves the list as it was. Records
 * hold the path of the copy, not of the source. changeProperties rebuilds the details and emits
 * infoChanged, while editTitleRequested asks the view to open a title cell. awakeFromNib has to
 * run once before selection changes are followed.
 */
#include "editing/periodfiles.h"

#include "editing/entryattachment.h"
#include "model/recordviews.h"
#include "platform/alerts.h"
#include "platform/localization.h"
#include "platform/mainloop.h"
#include "platform/panels.h"
#include "platform/paths.h"
#include "platform/value.h"
#include "platform/workspace.h"

#include <QFileInfo>
#include <QPointer>

#include <cmath>

namespace selvano {

namespace {
QString k(const char* key) { return QString::fromLatin1(key); }
} // namespace

MyObjectFile::MyObjectFile(const Services& services, ArrayController* files, QObject* parent)
    : QObject(parent), m_s(services), m_files(files),
      m_images(services.paths ? services.paths->resourcesFolder() : QString())
{
    // Gives info() a picture to name until changeProperties first runs.
    m_info.imageName = k("dropIt");
}

ArrayController* makeFilesController(ArrayController* owners, QObject* parent)
{
    auto* files = new ArrayController(RecordType::File, parent);
    // An added record becomes the selected one, so the details and the buttons apply to the new
    // file.
    files->setSelectsInsertedObjects(true);
    // A tab and a year name their files list alike.
    files->bindContent(owners, ThelistKeys::files());
    return files;
}

void MyObjectFile::awakeFromNib()
{
    if (m_files)
        connect(m_files, &ArrayController::selectionChanged, this, &MyObjectFile::changeProperties);
    // The signal reports later changes only, so the present selection is taken over by hand.
    changeProperties();
}

qint64 MyObjectFile::secondsNow() const
{
    return qint64(std::floor(Date::now().unixSeconds()));
}

// More than a test: it beeps when the answer is no, so call it only when a file is about to be
// attached. A list bound to an upstream controller needs an owner record there; an unbound list
// needs content of its own.
bool MyObjectFile::hasOwner() const
{
    if (m_files && (m_files->upstream() ? bool(m_files->contentOwner()) : bool(m_files->content())))
        return true;
    if (m_s.alerts)
        m_s.alerts->beep();
    return false;
}

// A drop with a record selected gives that record the new path and title; without a selection a
// new record is added.
void MyObjectFile::viewReceivedDroppedFiles(const QStringList& paths)
{
    if (paths.isEmpty() || !hasOwner())
        return;
    const QString source = paths.first();
    const QString folder = checkedAttachmentsFolder(m_s);
    if (folder.isEmpty())
        return;
    const CopyOutcome copy = copyAttachment(m_s, source, folder, timeStampedCopyName(secondsNow(), source));
    if (!copy.ok())
        return;
    const QString title = splitFileName(copy.target).name;

    RecordPtr record = m_files->selectedObject();
    // Noted now, because record is set in both cases further down and no longer tells them apart.
    const bool replacing = bool(record);
    if (!replacing)
        record = m_files->newObject();
    FileEdit file(*record);
    file.setPath(copy.target);
    file.setTitle(title);
    if (replacing) {
        m_files->objectDidChange(record);
        // The selection does not move when a record is replaced, so no selectionChanged refreshes
        // the details; the delayed call does it. The guarded pointer covers the destruction of
        // this object in the meantime.
        QPointer<MyObjectFile> self(this);
        if (m_s.scheduler)
            m_s.scheduler->performAfterDelay(kRefreshDelay, [self] {
                if (self)
                    self->changeProperties();
            });
    } else {
        m_files->addObject(record);
        m_files->rearrangeObjects();
    }
    // The row is looked up after the rearranging, which can move the record. If it is not among
    // the arranged records there is no row to edit and no signal goes out.
    const qsizetype row = m_files->arrangedIndexOf(record);
    if (row != kNotFound)
        emit editTitleRequested(int(row));
}

void MyObjectFile::selectFile()
{
    if (!hasOwner())
        return;
    // Checked before the panel opens, so nobody picks a file that has nowhere to go.
    if (checkedAttachmentsFolder(m_s).isEmpty() || !m_s.panels)
        return;
    OpenPanelOptions options;
    options.title = m_s.localizer ? m_s.localizer->text(k("Choose a File")) : k("Choose a File");
    const std::optional<QStringList> chosen = m_s.panels->runOpen(options);
    if (!chosen || chosen->isEmpty())
        return;
    // The tab, year or folder may have changed while the panel was up.
    if (!hasOwner())
        return;
    const QString folder = checkedAttachmentsFolder(m_s);
    if (folder.isEmpty())
        return;
    const QString source = chosen->first();
    const CopyOutcome copy = copyAttachment(m_s, source, folder, timeStampedCopyName(secondsNow(), source));
    if (!copy.ok())
        return;
    RecordPtr record = m_files->newObject();
    // Unlike a drop, this sets only the path; the title cell is then opened for typing.
    FileEdit(*record).setPath(copy.target);
    m_files->addObject(record);
    const qsizetype row = m_files->arrangedIndexOf(record);
    if (row != kNotFound)
        emit editTitleRequested(int(row));
    changeProperties();
}

void MyObjectFile::removeFile()
{
    const RecordPtr record = m_files ? m_files->selectedObject() : RecordPtr();
    if (!record) {
        if (m_s.alerts)
            m_s.alerts->beep();
        return;
    }
    const auto loc = [this](const char* key) {
        const QString text = QString::fromUtf8(key);
        return m_s.localizer ? m_s.localizer->text(text) : text;
    };
    Alert a;
    a.style = Alert::Style::Warning;
    a.title = loc("Remove File");
    a.message = loc("Do you really want to remove the selected file from the list? The copy in the attachments "
                    "folder stays.");
    a.buttons = {loc("Remove"), loc("Cancel")};
    // An index into buttons, so 1 is "Cancel".
    a.cancelButton = 1;
    // Any answer but the default one leaves the list alone. Without an alerts service there is no
    // question and the record is removed.
    if ((m_s.alerts ? m_s.alerts->runModal(a) : kAlertDefault) != kAlertDefault)
        return;
    // The record asked about, even if the selection moved while the question was open.
    m_files->removeObject(record);
    changeProperties();
}

void MyObjectFile::revealFile()
{
    const RecordPtr record = m_files ? m_files->selectedObject() : RecordPtr();
    if (record && m_s.workspace)
        m_s.workspace->revealInFileManager(FileView(*record).path());
}

void MyObjectFile::openFile()
{
    const RecordPtr record = m_files ? m_files->selectedObject() : RecordPtr();
    if (record && m_s.workspace)
        m_s.workspace->openFile(FileView(*record).path());
}

// Without a selected record the path is empty and the details are built from that. m_info is
// replaced as a whole before the signal, so listeners read the new state through info().
void MyObjectFile::changeProperties()
{
    const RecordPtr record = m_files ? m_files->selectedObject() : RecordPtr();
    const QString path = record ? FileView(*record).path() : QString();
    const QString missing = m_s.localizer ? m_s.localizer->text(k("File is missing")) : k("File is missing");
    const QString bytes = m_s.localizer ? m_s.localizer->text(k("bytes")) : k("bytes");
    m_info = attachmentInfo(path, kThumbnailSize, m_s.workspace, &m_images, missing, QLocale(), bytes);
    emit infoChanged();
}

} // namespace selvano
