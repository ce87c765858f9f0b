#pragma once
// Images of the program looked up by name ("attachment", "miniYearTemplate",
// "ja1"): the file NAME.png, or NAME.svg where SVG images can be read, in the
// folder "images" of the resources folder. A name without such a file gives
// no image (a null QIcon / QImage), and so does a name that is not a plain
// file name (holding a slash or starting with a dot).
#include <QHash>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QString>

namespace selvano {

class ImageLibrary {
public:
    // resourcesFolder: the program's resources (the folder holding "images").
    explicit ImageLibrary(QString resourcesFolder);

    const QString& resourcesFolder() const { return m_folder; }
    // The file of the named image; empty when there is none.
    QString pathFor(const QString& name) const;
    // On the main thread only. Made once from the file (or the image read for `image`) and kept.
    QIcon icon(const QString& name) const;
    // Read once: an image found is kept (images are shared, so the copies cost nothing) and
    // every later call gives it back without reading its file again; other libraries of the
    // process over the same file share it too.
    QImage image(const QString& name) const;

private:
    // The key of a name among the images read by every library (from any thread).
    QString readKey(const QString& name) const;

    QString m_folder;
    mutable QHash<QString, QPixmap> m_pixmaps; // the icons', main thread only
};

} // namespace selvano
