#pragma once
// Small helpers shared by the tests.
#include <QByteArray>
#include <QLocale>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <ostream>

class QXmlStreamReader;

namespace selvano {
class Value;
// Readable values in test failure messages.
void PrintTo(const Value& v, std::ostream* os);
} // namespace selvano

namespace testsupport {

// The private HOME of this test process.
QString home();

// Reads a whole file; empty when missing.
QByteArray readFile(const QString& path);

// Writes a whole file, creating its folder.
bool writeFile(const QString& path, const QByteArray& bytes);

// The names of the files in a folder (those matching `patterns` when given), sorted, hidden
// ones included: the atomic writer's temporary files are hidden, and a check that a write
// left nothing behind has to see them.
QStringList filesIn(const QString& folder, const QStringList& patterns = {});

// The names of everything in a folder (files, folders, links), sorted, hidden ones included.
QStringList entriesIn(const QString& folder);

// Reads a translation file (.ts) through its reader: `element` is called at each
// start element but <name>, with the context it stands in (the text of the last <name>).
void walkTranslations(QXmlStreamReader& xml, const std::function<void(const QString& context)>& element);

// The keys each German translation file of the resources gives a text, by context.
std::map<QString, QSet<QString>> germanKeysByContext();

// Runs a program and returns its exit code (-1 when it cannot be started);
// its standard output goes to *out when given.
int runProgram(const QString& program, const QStringList& args, QByteArray* out = nullptr,
               const QByteArray& input = {});

// While it lives, QLocale() is the given locale (numbers and dates of a
// fixture that checks English or German figures whatever the desktop is).
class DefaultLocale {
public:
    explicit DefaultLocale(const QLocale& locale) : m_old(QLocale()) { QLocale::setDefault(locale); }
    ~DefaultLocale() { QLocale::setDefault(m_old); }
    DefaultLocale(const DefaultLocale&) = delete;
    DefaultLocale& operator=(const DefaultLocale&) = delete;

private:
    QLocale m_old;
};

// While it lives, files of this process may grow no larger than `bytes`: a write beyond
// fails with EFBIG (SIGXFSZ ignored), as on a disk that is full or has a quota.
class FileSizeLimit {
public:
    explicit FileSizeLimit(long long bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    // Whether the limit was read and set.
    bool holds() const { return m_holds; }

private:
    bool m_holds = false;
    unsigned long long m_before[2] = {};
    void (*m_signal)(int) = nullptr;
};

// `size` bytes that do not compress, the same for the same seed.
QByteArray pseudoRandomBytes(int size, quint32 seed);

// Whether the C library has the named locale (setlocale answers for it); the
// process's own locale is left as it was.
bool cLibraryHasLocale(const char* name);

// The German desktop a test asks for: the C library's de_DE.UTF-8 locale is
// there. Empty when it is; otherwise the message to fail with, since a test
// "in German" on a machine without it would silently run in C.
QString germanDesktopMissing();

// While it lives, the process's C library reads and prints numbers as a German
// session does ("0,19"): what the program met before it kept its numbers in C.
// Code that reads or writes files must give the same results under it.
class GermanCNumbers {
public:
    GermanCNumbers();
    ~GermanCNumbers();
    GermanCNumbers(const GermanCNumbers&) = delete;
    GermanCNumbers& operator=(const GermanCNumbers&) = delete;
    // Whether the German numbers are in force (the locale exists).
    bool active() const { return m_active; }

private:
    bool m_active = false;
};

} // namespace testsupport
