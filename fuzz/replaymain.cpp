// Feeds files to the registered harnesses, as the fuzzers do with an input:
//   fuzz_replay NAME PATH...   every file under each PATH (a file or a folder) to harness NAME
//   fuzz_replay --list         the harnesses' names
// A fault stops the program as it would stop the fuzzer; a missing PATH is an error.
#include "fuzzing.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstdio>

using namespace selvano;

int main(int argc, char** argv)
{
    fuzz::initialize();
    if (argc == 2 && QByteArray(argv[1]) == "--list") {
        for (const QString& name : fuzz::targetNames())
            std::printf("%s\n", qPrintable(name));
        return 0;
    }
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s NAME PATH... | --list\n", argv[0]);
        return 2;
    }
    const QString name = QString::fromLocal8Bit(argv[1]);
    const fuzz::Target target = fuzz::findTarget(name);
    if (!target) {
        std::fprintf(stderr, "no harness named %s\n", argv[1]);
        return 2;
    }
    QStringList files;
    for (int i = 2; i < argc; ++i) {
        const QString path = QString::fromLocal8Bit(argv[i]);
        const QFileInfo info(path);
        if (info.isDir()) {
            QStringList found;
            QDirIterator it(path, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
            while (it.hasNext())
                found.append(it.next());
            std::sort(found.begin(), found.end());
            files += found;
        } else if (info.isFile()) {
            files.append(path);
        } else {
            std::fprintf(stderr, "%s: no such file or folder\n", argv[i]);
            return 2;
        }
    }
    for (const QString& file : files) {
        QFile f(file);
        if (!f.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "%s: cannot be read\n", qPrintable(file));
            return 2;
        }
        const QByteArray bytes = f.readAll();
        std::printf("%s: %s (%lld bytes)\n", argv[1], qPrintable(file), static_cast<long long>(bytes.size()));
        std::fflush(stdout);
        target(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size()));
    }
    std::printf("%s: %lld inputs replayed\n", argv[1], static_cast<long long>(files.size()));
    return 0;
}
