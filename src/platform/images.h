#pragma once
// Images of the program looked up by name ("attachment", "miniYearTemplate",
// "ja1"): the file NAME.png, or NAME.svg where SVG images can be read, in the
// folder "images" of the resources folder. A name without such a file gives
// no image (a null QIcon / QImage), and so does a name that is not a plain
// file name (holding a slash or starting with a dot).
#include <QIcon>
#include <QImage>
#include <QString>

namespace selvano {

class ImageLibrary {
public:
    // resourcesFolder: the program's resources (the folder holding "images").
    explicit ImageLibrary(QString resourcesFolder);

    const QString& resourcesFolder() const { return m_folder; }
    // The file of the named image; empty when there is none.
    QString pathFor(const QString& name) const;
    QIcon icon(const QString& name) const;
    QImage image(const QString& name) const;

private:
    QString m_folder;
};

} // namespace selvano
