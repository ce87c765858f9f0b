#pragma once
// The desktop around the program: opening files and web pages in their usual
// programs, showing a file in the file manager, starting another program by
// an identifier, describing files; and the clipboard.
//
// Every operation answers whether the desktop accepted the request; callers
// report a false answer as refused.
#include <QHash>
#include <QIcon>
#include <QString>
#include <QStringList>
#include <QUrl>

namespace selvano {

class Workspace {
public:
    virtual ~Workspace() = default;
    // Opens the file with the program the desktop associates with it.
    virtual bool openFile(const QString& path) = 0;
    // Opens a web address (or any URL) in its usual program, e.g. the browser.
    virtual bool openUrl(const QUrl& url) = 0;
    // Shows the folder holding the file (or the folder itself) in the file manager.
    virtual bool revealInFileManager(const QString& path) = 0;
    // Starts the program configured for the identifier (a calculator, an
    // outside filing program, ...). False when none is configured or it cannot start.
    virtual bool launchApplication(const QString& identifier) = 0;
    // Opens the file with the program configured for the identifier (an
    // e-book reader, ...): its command with the file's absolute path as one
    // more argument, never through a shell. False when nothing is configured,
    // the program cannot be found or started, or the file does not exist.
    virtual bool openFileWithApplication(const QString& path, const QString& identifier)
    {
        (void)path;
        (void)identifier;
        return false;
    }
    // Opens a new message in the user's mail program with the body text and the
    // files attached. False when no mail program could be asked.
    virtual bool composeMail(const QString& body, const QStringList& attachments)
    {
        (void)body;
        (void)attachments;
        return false;
    }
    // A readable name of the file's type ("PDF document"); empty when unknown.
    virtual QString fileTypeDescription(const QString& path) const = 0;
    // The desktop's icon for the file.
    virtual QIcon fileIcon(const QString& path) const = 0;
};

// A program to start for an application identifier: the program (a name looked
// up in PATH, or a full path) and its arguments, passed one by one, never
// through a shell.
struct LaunchCommand {
    QString program;
    QStringList arguments;
    friend bool operator==(const LaunchCommand&, const LaunchCommand&) = default;
};

// The workspace on a Linux desktop: QDesktopServices (xdg-open) for files, URLs
// and folders, QProcess::startDetached for launching, QMimeDatabase and
// QFileIconProvider for descriptions and icons. The launch commands are set by
// whoever builds the services (from defaults or the settings).
class QtWorkspace : public Workspace {
public:
    QtWorkspace() = default;
    explicit QtWorkspace(QHash<QString, LaunchCommand> commands) : m_commands(std::move(commands)) {}

    void setLaunchCommands(QHash<QString, LaunchCommand> commands) { m_commands = std::move(commands); }
    void setLaunchCommand(const QString& identifier, LaunchCommand command) { m_commands.insert(identifier, std::move(command)); }
    const QHash<QString, LaunchCommand>& launchCommands() const { return m_commands; }

    bool openFile(const QString& path) override;
    bool openUrl(const QUrl& url) override;
    bool revealInFileManager(const QString& path) override;
    bool launchApplication(const QString& identifier) override;
    bool openFileWithApplication(const QString& path, const QString& identifier) override;
    // "xdg-email --utf8 --body <text> --attach <file>...", each an argument of
    // its own, never through a shell.
    bool composeMail(const QString& body, const QStringList& attachments) override;
    QString fileTypeDescription(const QString& path) const override;
    QIcon fileIcon(const QString& path) const override;

private:
    QHash<QString, LaunchCommand> m_commands;
};

class Clipboard {
public:
    virtual ~Clipboard() = default;
    virtual void setText(const QString& text) = 0;
    virtual QString text() const = 0;
};

// The system clipboard.
class QtClipboard : public Clipboard {
public:
    void setText(const QString& text) override;
    QString text() const override;
};

} // namespace selvano
