#include "platform/images.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>

#include <mutex>

namespace selvano {

namespace {

bool isPlainName(const QString& name)
{
    return !name.isEmpty() && !name.startsWith(QLatin1Char('.')) && !name.contains(QLatin1Char('/'))
        && !name.contains(QLatin1Char('\\')) && !name.contains(QChar(0));
}

bool canReadSvg()
{
    static const bool svg = QImageReader::supportedImageFormats().contains("svg");
    return svg;
}

// A PNG is read as one, without asking every image plugin whether it knows the format (which loads
// them all); any other file, or a PNG that does not read as one, the way the toolkit finds.
QImage readImage(const QString& path)
{
    if (path.endsWith(QLatin1String(".png"))) {
        QImageReader png(path, "png");
        png.setAutoDetectImageFormat(false);
        QImage img = png.read();
        if (!img.isNull())
            return img;
    }
    return QImage(path);
}

} // namespace

ImageLibrary::ImageLibrary(QString resourcesFolder) : m_folder(std::move(resourcesFolder)) {}

QString ImageLibrary::pathFor(const QString& name) const
{
    if (m_folder.isEmpty() || !isPlainName(name))
        return {};
    const QDir images(QDir(m_folder).filePath(QStringLiteral("images")));
    const QString png = images.filePath(name + QStringLiteral(".png"));
    if (QFileInfo(png).isFile())
        return png;
    // Asking which formats can be read loads every image plugin: only for a file that needs one.
    const QString svg = images.filePath(name + QStringLiteral(".svg"));
    if (QFileInfo(svg).isFile() && canReadSvg())
        return svg;
    return {};
}

namespace {

// The images found, by resources folder and name, for every library of the process: libraries
// over the same folder (the program's and those some controllers keep) read each file once.
struct ReadImages {
    std::mutex mutex;
    QHash<QString, QImage> byName;
};

ReadImages& readImages()
{
    static ReadImages read;
    return read;
}

} // namespace

QString ImageLibrary::readKey(const QString& name) const
{
    return m_folder + QLatin1Char('\n') + name;
}

QImage ImageLibrary::image(const QString& name) const
{
    ReadImages& read = readImages();
    const QString key = readKey(name);
    {
        const std::lock_guard lock(read.mutex);
        const auto it = read.byName.constFind(key);
        if (it != read.byName.constEnd())
            return *it;
    }
    const QString path = pathFor(name);
    if (path.isEmpty())
        return {};
    const QImage img = readImage(path);
    if (!img.isNull()) {
        const std::lock_guard lock(read.mutex);
        read.byName.insert(key, img);
    }
    return img;
}

QIcon ImageLibrary::icon(const QString& name) const
{
    // The pixmap is kept, not the image it was made from (unless someone asked for that too):
    // every icon of a name shares the one pixmap.
    auto it = m_pixmaps.constFind(name);
    if (it == m_pixmaps.constEnd()) {
        ReadImages& read = readImages();
        QImage img;
        {
            const std::lock_guard lock(read.mutex);
            img = read.byName.value(readKey(name));
        }
        if (img.isNull()) {
            const QString path = pathFor(name);
            if (!path.isEmpty())
                img = readImage(path);
        }
        if (img.isNull())
            return {};
        it = m_pixmaps.insert(name, QPixmap::fromImage(img));
    }
    return QIcon(*it);
}

} // namespace selvano
