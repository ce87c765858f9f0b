#pragma once
// The files of attachments: the names of the copies in the attachments folder,
// copying a file there without ever replacing one, and what the info panel
// shows of an attached copy (thumbnail, name, kind, size, dates). Shared by the
// entry's attachment and the attached files of tabs and years.
#include <QDateTime>
#include <QImage>
#include <QLocale>
#include <QString>

namespace selvano {

class ImageLibrary;
class Workspace;

// "0 bytes", "1023 bytes", "1 KB", "1.5 KB", "10.0 KB", "1 MB", "3 GB", "2 TB":
// divided by 1024 while 1024 or more, one decimal when the rest is 0.1 or more,
// in the locale's decimal separator. A negative size reads as 0.
// `bytesUnit` is the word for bytes in the user's language (the localizer's "bytes").
QString attachmentSizeText(qint64 bytes, const QLocale& locale = QLocale(), const QString& bytesUnit = QStringLiteral("bytes"));

// The last component of a path split at its last dot: "scan.2015.pdf" gives
// "scan.2015" and "pdf"; "README" gives "README" and "".
struct NameParts {
    QString name;
    QString extension;
};
NameParts splitFileName(const QString& path);

// The name of an entry's copy of a dropped or chosen file at `seconds` since
// 1970: "RECEIPT_NAME_SECONDS.EXT" with every "/" of the receipt number
// removed, or "NAME_SECONDS.EXT" for an empty receipt number.
QString entryCopyName(const QString& receiptNumber, const QString& sourcePath, qint64 seconds);
// The name of a scan's or a tab's copy: "SECONDS_WHOLENAME".
QString timeStampedCopyName(qint64 seconds, const QString& sourcePath);

// The folder and a name joined by one "/".
QString joinFolder(const QString& folder, const QString& name);

// Whether the attachments folder can take copies: an existing, writable folder.
bool attachmentsFolderUsable(const QString& folder);

// The first path of folder/name, folder/NAME_1.EXT, folder/NAME_2.EXT ... at
// which nothing exists.
QString freeTarget(const QString& folder, const QString& name);

// Whether `folder` is `outer` itself or lies somewhere inside it, by their real
// paths (links resolved). A folder that holds the attachments folder cannot be
// copied into it: the copy would take itself in, level after level.
bool folderIsWithin(const QString& folder, const QString& outer);

struct CopyOutcome {
    QString target; // the copy made; empty when it failed
    QString error;  // why it failed: a text of ours (a lookup key) or the system's
    bool ok() const { return !target.isEmpty(); }
};

// Copies the file (or a folder with its contents) into the folder under the
// name, or the next free name when it is taken. Nothing existing is replaced;
// a failed copy leaves nothing behind. A folder that holds the target folder is
// refused; inside a copied folder, links to files in the folder are copied as
// those files, and links to folders, links leading out of the folder and broken
// links are left out, so a copy never reaches beyond the folder.
CopyOutcome copyIntoFolder(const QString& source, const QString& folder, const QString& name);

// What the info panel shows of an attached copy.
struct AttachmentInfo {
    enum class State { Empty, Missing, File };
    State state = State::Empty;
    QString imageName; // a named image of the program: "dropIt", "No"; empty in the file state
    QImage image;      // the thumbnail in the file state (may be null)
    QString title, size, kind, creation, modification;
    friend bool operator==(const AttachmentInfo& a, const AttachmentInfo& b)
    {
        return a.state == b.state && a.imageName == b.imageName && a.image == b.image && a.title == b.title &&
               a.size == b.size && a.kind == b.kind && a.creation == b.creation && a.modification == b.modification;
    }
};

// The text of a file's date: the long date and the time with seconds; "" for none.
QString attachmentDateText(const QDateTime& when, const QLocale& locale = QLocale());

// A thumbnail of the file no larger than size by size: the first page of a
// PDF, a readable image, else the desktop's icon of the file (null without
// one). A PDF or image that cannot be drawn shows the "coverImage" fitted to the size.
QImage attachmentThumbnail(const QString& path, int size, const Workspace* workspace, const ImageLibrary* images);

// The panel's contents for the path (empty: the empty state; nothing there:
// the missing state, titled `missingTitle`); sizes below a kilobyte in `bytesUnit`.
AttachmentInfo attachmentInfo(const QString& path, int thumbnailSize, const Workspace* workspace,
                              const ImageLibrary* images, const QString& missingTitle,
                              const QLocale& locale = QLocale(), const QString& bytesUnit = QStringLiteral("bytes"));

} // namespace selvano
