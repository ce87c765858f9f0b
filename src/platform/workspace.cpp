/*
 * Passes requests on to the desktop through Qt: files, folders and URLs to QDesktopServices,
 * configured commands and mail to detached processes, text to the clipboard. Each request is
 * checked first, and false is returned when it fails the check or the hand-over is refused. True
 * means that the request was passed on, not that the other program succeeded.
 */
#include "platform/workspace.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMimeDatabase>
#include <QProcess>
#include <QStandardPaths>

namespace selvano {

bool QtWorkspace::openFile(const QString& path)
{
    if (path.isEmpty() || !QFileInfo::exists(path))
        return false;
    // Made absolute because a file URL built from a relative path would not name the file.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
}

bool QtWorkspace::openUrl(const QUrl& url)
{
    if (!url.isValid() || url.isEmpty())
        return false;
    return QDesktopServices::openUrl(url);
}

bool QtWorkspace::revealInFileManager(const QString& path)
{
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    if (!info.exists())
        return false;
    // For a file its folder is opened; the file itself is not selected there.
    const QString folder = info.isDir() ? info.absoluteFilePath() : info.absolutePath();
    return QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
}

bool QtWorkspace::launchApplication(const QString& identifier)
{
    const auto it = m_commands.constFind(identifier);
    if (it == m_commands.constEnd() || it->program.isEmpty())
        return false;
    return QProcess::startDetached(it->program, it->arguments);
}

bool QtWorkspace::openFileWithApplication(const QString& path, const QString& identifier)
{
    const auto it = m_commands.constFind(identifier);
    if (it == m_commands.constEnd() || it->program.isEmpty())
        return false;
    const QFileInfo file(path);
    // isFile() also turns away folders, which openFile would accept.
    if (path.isEmpty() || !file.isFile())
        return false;
    // A bare name is looked up in PATH; a path must name a program that can run.
    const QFileInfo program(it->program);
    const bool found = it->program.contains(QLatin1Char('/')) ? program.isFile() && program.isExecutable()
                                                              : !QStandardPaths::findExecutable(it->program).isEmpty();
    if (!found)
        return false;
    QStringList arguments = it->arguments;
    // The file goes last, after the configured arguments, in a copy that leaves m_commands
    // unchanged.
    arguments << file.absoluteFilePath();
    return QProcess::startDetached(it->program, arguments);
}

bool QtWorkspace::composeMail(const QString& body, const QStringList& attachments)
{
    // Each value is an argument of its own, so blanks, quotes or line breaks in the body need no
    // escaping.
    QStringList arguments{QStringLiteral("--utf8"), QStringLiteral("--body"), body};
    for (const QString& file : attachments)
        arguments << QStringLiteral("--attach") << QFileInfo(file).absoluteFilePath();
    return QProcess::startDetached(QStringLiteral("xdg-email"), arguments);
}

QString QtWorkspace::fileTypeDescription(const QString& path) const
{
    if (path.isEmpty())
        return {};
    const QMimeType type = QMimeDatabase().mimeTypeForFile(path);
    // The default type is what Qt answers when it recognises nothing, so it counts as unknown.
    if (!type.isValid() || type.isDefault())
        return {};
    return type.comment();
}

QIcon QtWorkspace::fileIcon(const QString& path) const
{
    return QFileIconProvider().icon(QFileInfo(path));
}

void QtClipboard::setText(const QString& text)
{
    QGuiApplication::clipboard()->setText(text);
}

QString QtClipboard::text() const
{
    return QGuiApplication::clipboard()->text();
}

} // namespace selvano
