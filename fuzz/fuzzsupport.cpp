/*
 * Keeps the harnesses in a table by name, prepares the process they run in, and gives them a file
 * to read and a way to stop. Registration objects fill the table during static initialization,
 * before main() starts; the two lookups read it later. initialize() has to run before a harness
 * does, and may be called again at no cost. A scratch file that cannot be written ends the run
 * just as a failed check does.
 */
#include "fuzzing.h"

#include "platform/numericlocale.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>

namespace selvano::fuzz {

namespace {

std::map<QString, Target>& registry()
{
    // Built on first use, so a Registration in another source file can insert into it whatever
    // order the files' statics are initialized in.
    static std::map<QString, Target> targets;
    return targets;
}

} // namespace

Registration::Registration(const char* name, Target target)
{
    registry()[QString::fromLatin1(name)] = target;
}

Target findTarget(const QString& name)
{
    // Looked up with find(), because operator[] would add an empty target that targetNames() then
    // lists.
    const auto it = registry().find(name);
    return it == registry().end() ? nullptr : it->second;
}

QStringList targetNames()
{
    QStringList names;
    for (const auto& [name, target] : registry())
        names.append(name);
    return names;
}

void initialize()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    // The readers run as on a German desktop, where number formats differ most.
    qputenv("LANG", "de_DE.UTF-8");
    qputenv("TZ", "Europe/Berlin");
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "selvano-fuzz";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* app = QCoreApplication::instance() ? nullptr : new QCoreApplication(argc, argv);
    (void)app;
    // Comes after the application object, which on Unix takes over the environment's locale,
    // German decimal comma included.
    useCNumbersInCLibrary();
}

QString scratchFile(const QByteArray& bytes, const char* name)
{
    static std::unique_ptr<QTemporaryDir> folder;
    if (!folder) {
        // In memory when the machine offers it: a harness writes a file for every input.
        const QString shm = QStringLiteral("/dev/shm");
        const QString base = QDir(shm).exists() ? shm : QDir::tempPath();
        folder = std::make_unique<QTemporaryDir>(base + QStringLiteral("/selvano-fuzz-XXXXXX"));
    }
    const QString path = folder->filePath(QString::fromLatin1(name));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "cannot write the scratch file %s\n", qPrintable(path));
        std::abort();
    }
    return path;
}

void check(bool condition, const char* what)
{
    if (condition)
        return;
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    std::fflush(stderr);
    std::abort();
}

} // namespace selvano::fuzz

#ifdef SELVANO_LIBFUZZER
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    selvano::fuzz::initialize();
    return 0;
}
#endif
