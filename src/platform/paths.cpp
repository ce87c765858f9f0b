/*
 * Settles five root folders once, when a Paths is built, and derives the other paths from them by
 * joining text. The roots come from the system or from the caller, and both ways pass through the
 * constructor that trims them. The folder getters put the closing slash back, while
 * mapPlatformPath() joins onto the bare roots. Files are looked up only to find resources.
 */
#include "platform/paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace selvano {

namespace {

// Without its trailing slashes (but "/" stays "/").
QString trimmed(QString folder)
{
    while (folder.size() > 1 && folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    return folder;
}

QString asFolder(const QString& path)
{
    // Trimming first gives exactly one closing slash: "/a//" becomes "/a/", and "/" stays "/".
    const QString p = trimmed(path);
    return p.endsWith(QLatin1Char('/')) ? p : p + QLatin1Char('/');
}

QString locationOr(QStandardPaths::StandardLocation location, const QString& fallback)
{
    const QString p = QStandardPaths::writableLocation(location);
    return p.isEmpty() ? fallback : p;
}

QString findResources()
{
    // Taken as given, even when no such folder exists.
    const QString fromEnv = qEnvironmentVariable("SELVANO_RESOURCES");
    if (!fromEnv.isEmpty())
        return fromEnv;
    // applicationDirPath() needs a live application object, so a Paths built before it skips the
    // installed folder.
    if (QCoreApplication::instance()) {
        const QString installed = QCoreApplication::applicationDirPath() + QStringLiteral("/../share/selvano");
        if (QFileInfo(installed).isDir())
            return QDir::cleanPath(installed);
    }
#ifdef SELVANO_SOURCE_RESOURCES
    return QStringLiteral(SELVANO_SOURCE_RESOURCES);
#else
    return QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath();
#endif
}

} // namespace

Paths::Paths() : Paths(systemRoots()) {}

Paths::Paths(Roots roots) : m_roots(std::move(roots))
{
    // mapPlatformPath() appends a rest that starts with "/", so a slash kept here would be
    // doubled.
    m_roots.home = trimmed(m_roots.home);
    m_roots.dataHome = trimmed(m_roots.dataHome);
    m_roots.documents = trimmed(m_roots.documents);
    m_roots.desktop = trimmed(m_roots.desktop);
    m_roots.resources = trimmed(m_roots.resources);
}

Paths::Roots Paths::systemRoots()
{
    Roots r;
    // Set first, because the fallbacks below are built on it.
    r.home = QDir::homePath();
    // Qt honours XDG_DATA_HOME here (when absolute) and falls back to ~/.local/share.
    r.dataHome = locationOr(QStandardPaths::GenericDataLocation, r.home + QStringLiteral("/.local/share"));
    r.documents = locationOr(QStandardPaths::DocumentsLocation, r.home + QStringLiteral("/Documents"));
    r.desktop = locationOr(QStandardPaths::DesktopLocation, r.home + QStringLiteral("/Desktop"));
    r.resources = findResources();
    return r;
}

QString Paths::homeFolder() const
{
    return asFolder(m_roots.home);
}

QString Paths::supportFolder() const
{
    return applicationSupportFolder(QStringLiteral("brevalo"));
}

QString Paths::applicationSupportFolder(const QString& name) const
{
    return asFolder(m_roots.dataHome) + name + QLatin1Char('/');
}

QString Paths::documentsFolder() const
{
    return asFolder(m_roots.documents);
}

QString Paths::desktopFolder() const
{
    return asFolder(m_roots.desktop);
}

QString Paths::resourcesFolder() const
{
    return asFolder(m_roots.resources);
}

QString Paths::resourcePath(const QString& name) const
{
    const QString path = resourcesFolder() + name;
#ifdef SELVANO_GENERATED_RESOURCES
    // In builds and tests the resources made at build time (the chart archives)
    // lie in the build folder, beside the source tree's resources.
    if (!QFileInfo::exists(path) && resourcesFolder() == asFolder(QStringLiteral(SELVANO_SOURCE_RESOURCES))) {
        const QString generated = QStringLiteral(SELVANO_GENERATED_RESOURCES "/") + name;
        if (QFileInfo::exists(generated))
            return generated;
    }
#endif
    // Also returned when neither file exists, so the caller must handle a missing file.
    return path;
}

QString Paths::mapPlatformPath(const QString& path) const
{
    // Longest prefixes first; a prefix matches whole path components only.
    const struct { QLatin1StringView prefix; const QString& root; } table[] = {
        {QLatin1StringView("~/Library/Application Support"), m_roots.dataHome},
        {QLatin1StringView("~/Documents"), m_roots.documents},
        {QLatin1StringView("~/Desktop"), m_roots.desktop},
        {QLatin1StringView("~"), m_roots.home},
    };
    for (const auto& row : table) {
        if (!path.startsWith(row.prefix))
            continue;
        // "~/Documents2/a" leaves "2/a" after the documents prefix, so that row is passed over;
        // the "~" row then leaves "/Documents2/a", which goes under home. "~bob/a" fits no row and
        // comes back unchanged.
        const QStringView rest = QStringView(path).mid(row.prefix.size());
        if (!rest.isEmpty() && !rest.startsWith(QLatin1Char('/')))
            continue;
        // A bare prefix gives the root without a closing slash, unlike the folder getters.
        if (rest.isEmpty())
            return row.root;
        // A root of "/" is dropped because the rest brings its own slash: "~/a" gives "/a", not
        // "//a".
        return (row.root == QLatin1String("/") ? QString() : row.root) + rest.toString();
    }
    return path;
}

} // namespace selvano
