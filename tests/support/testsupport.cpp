/*
 * Gives tests file access, child processes, translation keys and repeatable bytes, plus guards
 * that change the state of the whole process. The guards act in their constructor and undo it in
 * their destructor, so their effect reaches every thread and guards of one kind must end in
 * reverse order. Failures come back as empty values, false or -1, and a guard tells through its
 * own query whether it took hold.
 */
#include "testsupport.h"

#include "platform/value.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QXmlStreamReader>

#include <clocale>
#include <csignal>
#include <cstdlib>
#include <locale.h>
#include <sys/resource.h>

namespace testsupport {

bool cLibraryHasLocale(const char* name)
{
    // Builds a separate locale object without installing it, which is why it has to be freed here.
    const locale_t l = newlocale(LC_ALL_MASK, name, locale_t(nullptr));
    if (l == locale_t(nullptr))
        return false;
    freelocale(l);
    return true;
}

GermanCNumbers::GermanCNumbers()
{
    // In force only when the C library really reads "0,5" as a half.
    m_active = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr && std::strtod("0,5", nullptr) == 0.5;
}

GermanCNumbers::~GermanCNumbers()
{
    // Returns to "C", the numbers the shared test main sets up, not to a locale remembered from
    // before.
    std::setlocale(LC_NUMERIC, "C");
}

QString germanDesktopMissing()
{
    if (cLibraryHasLocale("de_DE.UTF-8"))
        return {};
    return QStringLiteral("The C library has no de_DE.UTF-8 locale, so this machine is no German desktop and a "
                          "test in German would run in \"C\". Generate it (make deps does: package locales, "
                          "de_DE.UTF-8 in /etc/locale.gen, locale-gen).");
}

QString home()
{
    return QDir::homePath();
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return f.write(bytes) == bytes.size();
}

QStringList filesIn(const QString& folder, const QStringList& patterns)
{
    return QDir(folder).entryList(patterns, QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

QStringList entriesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
}

int runProgram(const QString& program, const QStringList& args, QByteArray* out, const QByteArray& input)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForStarted(10000))
        return -1;
    if (!input.isEmpty())
        p.write(input);
    // Signals end of input; a program that reads its input to the end would otherwise wait until
    // the timeout.
    p.closeWriteChannel();
    if (!p.waitForFinished(60000)) {
        p.kill();
        return -1;
    }
    if (out)
        *out = p.readAllStandardOutput();
    // A crash counts as -1 like a timeout, but by then the output has already been handed over.
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

void walkTranslations(QXmlStreamReader& xml, const std::function<void(const QString& context)>& element)
{
    QString context;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        // Reading the text moves the reader to the closing tag; the context then stays in force
        // until the next name element.
        if (xml.name() == u"name")
            context = xml.readElementText();
        else
            element(context);
    }
}

std::map<QString, QSet<QString>> germanKeysByContext()
{
    std::map<QString, QSet<QString>> out;
    const QDir folder(QStringLiteral(SELVANO_SOURCE_RESOURCES "/translations"));
    for (const QString& name : folder.entryList({QStringLiteral("*_de.ts")}, QDir::Files)) {
        QFile file(folder.filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        QXmlStreamReader xml(&file);
        // The callback advances the same reader the walk uses. Contexts that occur in several
        // files merge into one set.
        walkTranslations(xml, [&](const QString& context) {
            if (xml.name() == u"source")
                out[context].insert(xml.readElementText());
        });
    }
    return out;
}

FileSizeLimit::FileSizeLimit(long long bytes)
{
    struct rlimit before {};
    const bool read = ::getrlimit(RLIMIT_FSIZE, &before) == 0;
    m_before[0] = before.rlim_cur;
    m_before[1] = before.rlim_max;
    m_signal = std::signal(SIGXFSZ, SIG_IGN); // an error instead of the end of the process
    struct rlimit small = before;
    // Only the soft limit drops; the hard one stays, so the destructor may raise the soft limit
    // again without privileges.
    small.rlim_cur = rlim_t(bytes);
    m_holds = read && ::setrlimit(RLIMIT_FSIZE, &small) == 0;
}

FileSizeLimit::~FileSizeLimit()
{
    // The limit was never changed here, so only the signal handler needs putting back.
    if (!m_holds) {
        std::signal(SIGXFSZ, m_signal);
        return;
    }
    struct rlimit before {};
    before.rlim_cur = rlim_t(m_before[0]);
    before.rlim_max = rlim_t(m_before[1]);
    ::setrlimit(RLIMIT_FSIZE, &before);
    // Restored after the limit, since a write beyond the small limit would otherwise end the
    // process.
    std::signal(SIGXFSZ, m_signal);
}

QByteArray pseudoRandomBytes(int size, quint32 seed)
{
    QByteArray b(size, '\0');
    for (int i = 0; i < size; ++i) {
        seed = seed * 1664525u + 1013904223u;
        // Takes the top byte because the low bits of such a generator repeat quickly; seed 0 gives
        // 1013904223 and thus first byte 60.
        b[i] = char(seed >> 24);
    }
    return b;
}

} // namespace testsupport

namespace selvano {
// Must stand in the namespace of Value, where GoogleTest finds it by argument-dependent lookup.
void PrintTo(const Value& v, std::ostream* os)
{
    *os << debugString(v).toStdString();
}
} // namespace selvano
