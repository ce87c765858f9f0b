/*
 * Copies files and folders into an attachments folder under names not yet taken, and gathers what
 * is shown about an attachment. copyIntoFolder() checks source and folder, asks freeTarget() for a
 * name and copies; a folder is first built in a staging directory and then renamed.
 * attachmentInfo() starts from a path and joins the name, size, date and thumbnail helpers into
 * one result. The name builders work on text alone and touch no file. Nothing is remembered
 * between calls, and failures come back as a reason text or an empty value.
 */
#include "editing/attachmentfiles.h"

#include "platform/imagecrop.h"
#include "platform/pdfkit.h"
#include "platform/images.h"
#include "platform/workspace.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QMimeDatabase>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cmath>

namespace selvano {

QString attachmentSizeText(qint64 bytes, const QLocale& locale, const QString& bytesUnit)
{
    static const char* const units[] = {"", "KB", "MB", "GB", "TB", "PB", "EB"};
    // A negative size counts as 0.
    float v = float(std::max<qint64>(bytes, 0));
    int k = 0;
    // 1536 bytes go round once and become 1.5 with k = 1, so "1.5 KB"; 1023 stays in bytes. The
    // bound on k keeps the index inside the unit table.
    while (v >= 1024.0f && k < 6) {
        v = v / 1024.0f;
        ++k;
    }
    // One decimal is shown when the fraction reaches a tenth: 2048 bytes give "2 KB", and so do
    // 2100, whose value is about 2.05.
    const bool decimal = v - std::trunc(v) >= 0.1f;
    QLocale plain = locale; // "1023 bytes", never "1,023 bytes"
    plain.setNumberOptions(plain.numberOptions() | QLocale::OmitGroupSeparator);
    return plain.toString(double(v), 'f', decimal ? 1 : 0) + QLatin1Char(' ') + (k == 0 ? bytesUnit : QLatin1String(units[k]));
}

NameParts splitFileName(const QString& path)
{
    const QString last = QFileInfo(path).fileName();
    // The last dot decides: "scan.tar.gz" gives "scan.tar" and "gz", and ".profile" gives an empty
    // name and "profile".
    const qsizetype dot = last.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return {last, QString()};
    return {last.left(dot), last.mid(dot + 1)};
}

QString entryCopyName(const QString& receiptNumber, const QString& sourcePath, qint64 seconds)
{
    // Slashes are taken out of the receipt number because they would be read as folders in the
    // path. Receipt "2024/17", source "/in/scan.pdf" and 100 seconds give "202417_scan_100.pdf".
    const NameParts parts = splitFileName(sourcePath);
    QString receipt = receiptNumber;
    receipt.remove(QLatin1Char('/'));
    const QString stamp = QString::number(seconds);
    if (receiptNumber.isEmpty())
        return parts.name + QLatin1Char('_') + stamp + QLatin1Char('.') + parts.extension;
    return receipt + QLatin1Char('_') + parts.name + QLatin1Char('_') + stamp + QLatin1Char('.') + parts.extension;
}

QString timeStampedCopyName(qint64 seconds, const QString& sourcePath)
{
    return QString::number(seconds) + QLatin1Char('_') + QFileInfo(sourcePath).fileName();
}

QString joinFolder(const QString& folder, const QString& name)
{
    QString f = folder;
    // "/data//" becomes "/data", while a lone "/" is kept and handled below, so that no doubled
    // slash arises.
    while (f.size() > 1 && f.endsWith(QLatin1Char('/')))
        f.chop(1);
    if (f == QLatin1String("/"))
        return f + name;
    return f + QLatin1Char('/') + name;
}

bool attachmentsFolderUsable(const QString& folder)
{
    if (folder.isEmpty())
        return false;
    // isDir() follows links, so a link to a writable folder is accepted.
    const QFileInfo info(folder);
    return info.isDir() && info.isWritable();
}

QString freeTarget(const QString& folder, const QString& name)
{
    QString target = joinFolder(folder, name);
    // exists() follows links and is false for a broken one, so isSymLink() is asked as well to
    // treat that name as taken.
    if (!QFileInfo(target).exists() && !QFileInfo(target).isSymLink())
        return target;
    // The number goes before the last dot: "scan.pdf" becomes "scan_1.pdf", then "scan_2.pdf". A
    // name without a dot gets it at the end. The name is not reserved, which is why
    // copyIntoFolder() tries again.
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const QString stem = dot < 0 ? name : name.left(dot);
    const QString tail = dot < 0 ? QString() : name.mid(dot);
    for (int n = 1;; ++n) {
        target = joinFolder(folder, stem + QLatin1Char('_') + QString::number(n) + tail);
        if (!QFileInfo(target).exists() && !QFileInfo(target).isSymLink())
            return target;
    }
}

bool folderIsWithin(const QString& folder, const QString& outer)
{
    // Canonical paths have links and ".." resolved, so two spellings of one folder compare equal.
    // They are empty for a path that does not exist, and the answer is then false.
    const QString inner = QFileInfo(folder).canonicalFilePath();
    const QString container = QFileInfo(outer).canonicalFilePath();
    if (inner.isEmpty() || container.isEmpty())
        return false;
    // The root already ends in a slash, so the prefix test below would look for "//" and miss
    // everything.
    if (inner == container || container == QLatin1String("/"))
        return true;
    // The added slash keeps "/data/box2" from counting as inside "/data/box".
    return inner.startsWith(container + QLatin1Char('/'));
}

namespace {

// Whether a link inside the copied folder is left out: it leads to a folder
// (whose contents are in the copy already, or lie outside), out of the folder,
// or nowhere.
bool linkLeftOut(const QFileInfo& link, const QString& canonicalFrom)
{
    const QString target = link.canonicalFilePath(); // empty for a broken link
    if (target.isEmpty() || QFileInfo(target).isDir())
        return true;
    // What remains is a link to a file inside the folder; it is copied as that file's contents.
    return !target.startsWith(canonicalFrom + QLatin1Char('/'));
}

// Copies a folder's contents into `to` (made already); false with a reason.
// The walk never enters a linked folder (QDirIterator follows no links).
bool copyFolderContents(const QString& from, const QString& to, QString* error)
{
    QDirIterator it(from, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    const QDir source(from);
    const QString canonicalFrom = QFileInfo(from).canonicalFilePath();
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info = it.fileInfo();
        // The path relative to the source is repeated under the target, which keeps the folder
        // structure.
        const QString target = QDir(to).filePath(source.relativeFilePath(path));
        if (info.isSymLink() && linkLeftOut(info, canonicalFrom))
            continue;
        if (info.isDir() && !info.isSymLink()) {
            if (!QDir().mkpath(target)) {
                *error = QStringLiteral("A folder of the copy cannot be made.");
                return false;
            }
        } else {
            QFile file(path);
            // A failure leaves a partial copy in the target; the caller's staging directory
            // removes it.
            if (!file.copy(target)) {
                *error = file.errorString();
                return false;
            }
        }
    }
    return true;
}

} // namespace

CopyOutcome copyIntoFolder(const QString& source, const QString& folder, const QString& name)
{
    // The outcome holds either the target with an empty error or an empty target with the reason.
    const QFileInfo info(source);
    if (!info.exists())
        return {QString(), QStringLiteral("The file does not exist.")};
    if (!attachmentsFolderUsable(folder))
        return {QString(), QStringLiteral("The folder cannot be written.")};
    if (info.isDir()) {
        // Without this test the walk could come upon its own staging copy inside the source.
        if (folderIsWithin(folder, source))
            return {QString(), QStringLiteral("The folder holds the attachments folder.")};
        // Copied whole beside its target, then renamed into place.
        QTemporaryDir staging(joinFolder(folder, QStringLiteral(".copy-XXXXXX")));
        // The staging directory lies in the destination folder, so the rename below moves nothing
        // between file systems. On an early return its destructor deletes whatever was copied, and
        // no half-made folder stays behind.
        if (!staging.isValid())
            return {QString(), staging.errorString()};
        QString error;
        if (!copyFolderContents(source, staging.path(), &error))
            return {QString(), error};
        for (int attempt = 0; attempt < 100; ++attempt) {
            const QString target = freeTarget(folder, name);
            if (QDir().rename(staging.path(), target)) {
                // The copy now has its final name, so the automatic removal of the staging path is
                // switched off.
                staging.setAutoRemove(false);
                return {target, QString()};
            }
            // If the target does not exist, the rename failed for some reason other than a taken
            // name, and another attempt would not help. If it exists, the next round picks the
            // next number.
            if (!QFileInfo::exists(target))
                return {QString(), QStringLiteral("The copied folder cannot be renamed.")};
        }
        return {QString(), QStringLiteral("No free name was found.")};
    }
    // QFile::copy never replaces a file: a name taken in between is tried again with the next one.
    QString error;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString target = freeTarget(folder, name);
        QFile file(source);
        if (file.copy(target))
            return {target, QString()};
        error = file.errorString();
        // A failure with no file at the target is no name clash, so the loop ends and the last
        // error is reported.
        if (!QFileInfo::exists(target))
            break;
    }
    return {QString(), error.isEmpty() ? QStringLiteral("The copy failed.") : error};
}

QString attachmentDateText(const QDateTime& when, const QLocale& locale)
{
    // A file system that records no creation time yields an invalid birthTime(), which is shown as
    // empty text.
    if (!when.isValid())
        return {};
    const QDateTime local = when.toLocalTime();
    // The medium time: the locale's long time without its time zone ("16:59:23", "4:59:23 PM").
    QString time = locale.timeFormat(QLocale::LongFormat);
    // Removes the zone letters as a whole word with their blanks: "HH:mm:ss t" becomes "HH:mm:ss".
    time.remove(QRegularExpression(QStringLiteral("\\s*\\bt+\\b\\s*")));
    if (time.trimmed().isEmpty())
        time = QStringLiteral("HH:mm:ss");
    return locale.toString(local.date(), QLocale::LongFormat) + QLatin1Char(' ') +
           locale.toString(local.time(), time.trimmed());
}

namespace {

// The fallback for a PDF or image that is recognised but cannot be drawn.
QImage coverImage(int size, const ImageLibrary* images)
{
    const QImage cover = images ? images->image(QStringLiteral("coverImage")) : QImage();
    return imageToFitSize(cover, QSize(size, size), resizemethod::CropStart);
}

// `drawn` is written on success alone, so the caller must set it to false beforehand.
QImage pdfThumbnail(const QString& path, int size, bool* drawn)
{
    PdfKit* kit = pdfKit();
    if (!kit)
        return {};
    const std::unique_ptr<PdfPages> document = kit->makePages(nullptr);
    if (!document->load(path) || document->pageCount() < 1)
        return {};
    const QSizeF page = document->pagePointSize(0);
    // Written as a negation so that a NaN size is refused too.
    if (!(page.width() > 0 && page.height() > 0))
        return {};
    // A page of 595 by 842 points at size 128 becomes 90 by 128. The lower bound of 1 keeps a very
    // narrow page from rounding to a width of 0.
    const QSize fit = page.scaled(QSizeF(size, size), Qt::KeepAspectRatio).toSize().expandedTo(QSize(1, 1));
    QImage rendered = document->render(0, fit);
    if (rendered.isNull())
        return {};
    // A page with a transparent background shows white, as on paper.
    QImage page32(rendered.size(), QImage::Format_ARGB32_Premultiplied);
    page32.fill(Qt::white);
    QPainter p(&page32);
    p.drawImage(0, 0, rendered);
    // Painting must end before the image is handed out.
    p.end();
    *drawn = true;
    return page32;
}

} // namespace

QImage attachmentThumbnail(const QString& path, int size, const Workspace* workspace, const ImageLibrary* images)
{
    const QFileInfo info(path);
    if (info.isFile()) {
        const QMimeType type = QMimeDatabase().mimeTypeForFile(path);
        if (type.inherits(QStringLiteral("application/pdf"))) {
            bool drawn = false;
            const QImage thumb = pdfThumbnail(path, size, &drawn);
            return drawn ? thumb : coverImage(size, images);
        }
        // The reader judges by its own ability to read the file; what it cannot read falls through
        // to the icon below.
        QImageReader reader(path);
        if (reader.canRead()) {
            // The size is asked before decoding so that a large image is scaled while it is read:
            // 4000 by 3000 at size 128 gives 128 by 96. Smaller images are not enlarged, and one
            // whose format does not tell its size is read unscaled.
            const QSize full = reader.size();
            if (full.isValid() && (full.width() > size || full.height() > size))
                reader.setScaledSize(full.scaled(size, size, Qt::KeepAspectRatio).expandedTo(QSize(1, 1)));
            const QImage image = reader.read();
            return image.isNull() ? coverImage(size, images) : image;
        }
    }
    // Folders and files of other types get the workspace's icon, or a null image when there is no
    // workspace.
    if (!workspace)
        return {};
    const QIcon icon = workspace->fileIcon(path);
    if (icon.isNull())
        return {};
    return icon.pixmap(size, size).toImage();
}

AttachmentInfo attachmentInfo(const QString& path, int thumbnailSize, const Workspace* workspace,
                              const ImageLibrary* images, const QString& missingTitle, const QLocale& locale,
                              const QString& bytesUnit)
{
    AttachmentInfo info;
    // With no path the state keeps its default, and just the image name is set.
    if (path.isEmpty()) {
        info.imageName = QStringLiteral("dropIt");
        return info;
    }
    const QFileInfo file(path);
    // exists() follows links, so a link whose target is gone also counts as missing.
    if (!file.exists()) {
        info.state = AttachmentInfo::State::Missing;
        info.imageName = QStringLiteral("No");
        info.title = missingTitle;
        return info;
    }
    info.state = AttachmentInfo::State::File;
    if (workspace)
        info.kind = workspace->fileTypeDescription(path);
    info.title = splitFileName(path).name;
    info.size = attachmentSizeText(file.size(), locale, bytesUnit);
    info.creation = attachmentDateText(file.birthTime(), locale);
    info.modification = attachmentDateText(file.lastModified(), locale);
    info.image = attachmentThumbnail(path, thumbnailSize, workspace, images);
    return info;
}

} // namespace selvano
