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
    if (canReadSvg()) {
        const QString svg = images.filePath(name + QStringLiteral(".svg"));
        if (QFileInfo(svg).isFile())
            return svg;
    }
    return {};
}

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
    const QImage read(path);
    if (!read.isNull()) {
        const std::lock_guard lock(m_mutex);
        m_read.insert(name, read);
    }
    return read;
}

QIcon ImageLibrary::icon(const QString& name) const
{
    const QImage img = image(name);
    if (img.isNull())
        return {};
    return QIcon(QPixmap::fromImage(img));
}

} // namespace selvano
