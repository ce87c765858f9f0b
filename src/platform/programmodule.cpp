/*
 * Finds a shared object by name in a short list of folders, opens it and hands out function
 * addresses from it. The outcome of the first attempt, a handle or an error text, stays in a
 * static table for the rest of the run. Failures travel as text: reportModuleFailure passes a new
 * one to the installed handler or else the log, and moduleMissingAlert sets it into an alert.
 */
#include "platform/programmodule.h"

#include "platform/localization.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <dlfcn.h>

namespace selvano {

namespace {

// A function-local static is built at its first use, so a handler can be set whatever the order in
// which other statics start up.
std::function<void(const QString&)>& failureHandler()
{
    static std::function<void(const QString&)> handler;
    return handler;
}

QString programFolder()
{
    // applicationDirPath needs the application object; before there is one, the kernel's link to
    // the running executable gives the folder.
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    const QFileInfo self(QStringLiteral("/proc/self/exe"));
    return self.exists() ? QFileInfo(self.symLinkTarget()).absolutePath() : QString();
}

} // namespace

QStringList programModuleFolders()
{
    QStringList folders;
    const QString program = programFolder();
    if (!program.isEmpty()) {
        folders << program;
        folders << QDir::cleanPath(program + QStringLiteral("/../lib/selvano"));
    }
#ifdef SELVANO_BUILD_MODULE_DIR
    const QString built = QStringLiteral(SELVANO_BUILD_MODULE_DIR);
    if (!folders.contains(built))
        folders << built;
#endif
    return folders;
}

void* loadProgramModule(const char* name, const char* entry, QString* error)
{
    // Main thread only: loaded once, the answer kept for every later call.
    struct Loaded {
        void* handle = nullptr;
        QString error;
    };
    // A failure is kept like a success: a module put in place after a failed call is not found
    // until the program restarts.
    static QHash<QByteArray, Loaded> loaded;
    const QByteArray key(name);
    auto found = loaded.find(key);
    if (found == loaded.end()) {
        Loaded module;
        const QString fileName = QStringLiteral("selvano-%1.so").arg(QString::fromUtf8(name));
        QStringList tried;
        for (const QString& folder : programModuleFolders()) {
            const QString path = QDir(folder).filePath(fileName);
            if (!QFileInfo::exists(path)) {
                tried << path;
                continue;
            }
            // Its symbols stay its own: nothing loaded later binds to them by chance.
            module.handle = ::dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
            if (module.handle)
                break;
            // dlerror clears its message when read, so it is called once and the answer kept. A
            // file that fails to open does not end the search.
            const char* why = ::dlerror();
            tried << path + QStringLiteral(" (") + (why ? QString::fromLocal8Bit(why) : QString()) + QLatin1Char(')');
        }
        if (!module.handle)
            module.error = QStringLiteral("%1 cannot be loaded: %2").arg(fileName, tried.join(QStringLiteral(", ")));
        found = loaded.insert(key, module);
    }
    if (!found->handle) {
        if (error)
            *error = found->error;
        return nullptr;
    }
    // The handle is never closed, so the addresses given out stay valid until the program ends.
    void* function = ::dlsym(found->handle, entry);
    if (!function && error)
        *error = QStringLiteral("selvano-%1.so has no function %2").arg(QString::fromUtf8(name), QString::fromUtf8(entry));
    return function;
}

void setModuleFailureHandler(std::function<void(const QString& why)> handler)
{
    failureHandler() = std::move(handler);
}

void reportModuleFailure(const QString& why)
{
    static QSet<QString> told;
    if (told.contains(why))
        return;
    // Noted before the handler runs, so a handler that reports the same text again returns above
    // at once.
    told.insert(why);
    if (failureHandler())
        failureHandler()(why);
    else
        qWarning("%s", qUtf8Printable(why));
}

Alert moduleMissingAlert(const Localizer* localizer, const QString& why)
{
    const auto text = [localizer](const QString& key) { return localizer ? localizer->text(key) : key; };
    Alert a;
    a.style = Alert::Style::Critical;
    a.title = text(QStringLiteral("A part of Selvano could not be loaded. Please install Selvano again."));
    a.message = why;
    a.buttons = {QStringLiteral("OK")};
    return a;
}

} // namespace selvano
