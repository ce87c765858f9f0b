#include "platform/images.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>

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

// The images read, by file, for every library of the process: libraries over the same folder
// (the program's and those some controllers keep) read each file once.
struct ReadImages {
    std::mutex mutex;
    QHash<QString, QImage> byPath;
};

ReadImages& readImages()
{
    static ReadImages read;
    return read;
}

} // namespace

QImage ImageLibrary::image(const QString& name) const
{
    {
        const std::lock_guard lock(m_mutex);
        const auto it = m_read.constFind(name);
        if (it != m_read.constEnd())
            return *it;
    }
    const QString path = pathFor(name);
    if (path.isEmpty())
        return {};
    ReadImages& shared = readImages();
    QImage read;
    {
        const std::lock_guard lock(shared.mutex);
        read = shared.byPath.value(path);
    }
    if (read.isNull()) {
        read = QImage(path);
        if (!read.isNull()) {
            const std::lock_guard lock(shared.mutex);
            shared.byPath.insert(path, read);
        }
    }
    if (!read.isNull()) {
        const std::lock_guard lock(m_mutex);
        m_read.insert(name, read);
    }
    return read;
}

QIcon ImageLibrary::icon(const QString& name) const
{
    // The pixmap is kept, not the image it was made from (unless someone asked for that too):
    // every icon of a name shares the one pixmap.
    auto it = m_pixmaps.constFind(name);
    if (it == m_pixmaps.constEnd()) {
        QImage img;
        {
            const std::lock_guard lock(m_mutex);
            img = m_read.value(name);
        }
        if (img.isNull()) {
            const QString path = pathFor(name);
            if (!path.isEmpty())
                img = QImage(path);
        }
        if (img.isNull())
            return {};
        it = m_pixmaps.insert(name, QPixmap::fromImage(img));
    }
    return QIcon(*it);
}

} // namespace selvano
