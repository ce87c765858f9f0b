// Databases built to stall the archive reader, of 1 to 30 MB, generated here:
//   refs:   one year record with many junk fields (and none of its lists), referred to N times
//           from a client's list of years: a reader that looks its fields up by name for every
//           reference pays N times the junk;
//   nested: lists shared three deep (the client's years are one year N times, its tabs one tab
//           N times, its entries one entry N times);
//   stored: many distinct entries whose properties are distinct dictionaries that all use one
//           stored list of many keys and values (a reader that reads each dictionary's keys pays
//           entries times keys).
// Each file is read in a child process of its own; the figures are the time the reader takes
// until it gives the tree or its error, and the peak memory of that process while reading.
// Goal: every file loaded or refused within 2 s and under 1 GB.
//
// Usage: bench_hostile [--sizes 1,3,10,30] [--shape refs|nested|stored]   (sizes in megabytes)
#include "model/archive.h"
#include "platform/bplist.h"
#include "support/programfixture.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QStringList>

#include <cstdio>
#include <sys/wait.h>
#include <unistd.h>

using namespace selvano;

namespace {

using Uid = KeyedArchiver::Uid;

Uid emptyProperties(KeyedArchiver& a)
{
    return a.encodeDict(Dict{{QStringLiteral("title"), Value::string(QStringLiteral("x"))}});
}

Uid sharedList(KeyedArchiver& a, Uid element, size_t n)
{
    return a.encodeArrayOfUids(std::vector<Uid>(n, element));
}

QByteArray database(KeyedArchiver& a, Uid client)
{
    const Uid clients = a.encodeArrayOfUids({client});
    return a.finish(a.encodeDictOfUids({{QStringLiteral("clients"), clients}}));
}

// One year with `junk` fields before its properties, referred to `refs` times.
QByteArray referencesToOneRecord(size_t bytes)
{
    const size_t junk = bytes / 2 / 21, refs = bytes / 2 / 4;
    KeyedArchiver a;
    const Uid value = a.encode(Value::string(QStringLiteral("junk")));
    std::vector<std::pair<QString, Uid>> fields;
    fields.reserve(junk + 1);
    for (size_t i = 0; i < junk; ++i)
        fields.emplace_back(QStringLiteral("j%1").arg(i), value);
    fields.emplace_back(QStringLiteral("properties"), emptyProperties(a));
    const Uid year = a.addObject(QStringLiteral("Year"), {}, fields);
    const Uid client = a.addObject(QStringLiteral("Client"), {},
                                   {{QStringLiteral("properties"), emptyProperties(a)}, {QStringLiteral("theYears"), sharedList(a, year, refs)}});
    return database(a, client);
}

// Lists shared three deep: n years that are one year, n tabs that are one tab, n entries that are one entry.
QByteArray nestedSharedLists(size_t bytes)
{
    const size_t n = bytes / 3; // few objects: references of one byte
    KeyedArchiver a;
    const Uid item = a.addObject(QStringLiteral("Item"), {}, {{QStringLiteral("properties"), emptyProperties(a)}});
    const Uid tab = a.addObject(QStringLiteral("Thelist"), {},
                                {{QStringLiteral("properties"), emptyProperties(a)}, {QStringLiteral("items"), sharedList(a, item, n)}});
    const Uid year = a.addObject(QStringLiteral("Year"), {},
                                 {{QStringLiteral("properties"), emptyProperties(a)}, {QStringLiteral("thelists"), sharedList(a, tab, n)}});
    const Uid client = a.addObject(QStringLiteral("Client"), {},
                                   {{QStringLiteral("properties"), emptyProperties(a)}, {QStringLiteral("theYears"), sharedList(a, year, n)}});
    return database(a, client);
}

// Entries whose properties are distinct dictionaries over one stored list of keys and values.
QByteArray dictionariesOverOneStoredList(size_t bytes)
{
    const size_t keys = bytes / 2 / 30, count = bytes / 2 / 80;
    BinaryPlistWriter w;
    using Ref = BinaryPlistWriter::Ref;
    const auto str = [&](const char* s) { return w.addString(QString::fromLatin1(s)); };
    const auto cls = [&](const char* name) {
        const Ref k[] = {str("$classname"), str("$classes")};
        const Ref v[] = {str(name), w.addArray({str(name), str("NSObject")})};
        return w.addDict(k, v, 2);
    };
    // uids: 0 "$null", 1 dictionary class, 2 list class, 3 Item class, 4 Client class, 5 a value, then keys and objects
    std::vector<Ref> objects{str("$null"), cls("NSMutableDictionary"), cls("NSMutableArray"), cls("Item"), cls("Client"), str("v")};
    std::vector<Ref> keyUids, valueUids;
    for (size_t i = 0; i < keys; ++i) {
        objects.push_back(w.addString(QStringLiteral("k%1").arg(i)));
        keyUids.push_back(w.addUid(objects.size() - 1));
        valueUids.push_back(w.addUid(5));
    }
    const Ref storedKeys = w.addArray(keyUids), storedValues = w.addArray(valueUids);
    std::vector<Ref> items;
    for (size_t i = 0; i < count; ++i) {
        const Ref pk[] = {str("$class"), str("NS.keys"), str("NS.objects")};
        const Ref pv[] = {w.addUid(1), storedKeys, storedValues};
        objects.push_back(w.addDict(pk, pv, 3));
        const Ref ik[] = {str("$class"), str("properties")};
        const Ref iv[] = {w.addUid(3), w.addUid(objects.size() - 1)};
        objects.push_back(w.addDict(ik, iv, 2));
        items.push_back(w.addUid(objects.size() - 1));
    }
    const auto list = [&](const std::vector<Ref>& elements) {
        const Ref lk[] = {str("$class"), str("NS.objects")};
        const Ref lv[] = {w.addUid(2), w.addArray(elements)};
        objects.push_back(w.addDict(lk, lv, 2));
        return w.addUid(objects.size() - 1);
    };
    const Ref ck[] = {str("$class"), str("items")};
    const Ref cv[] = {w.addUid(4), list(items)};
    objects.push_back(w.addDict(ck, cv, 2));
    const Ref clients = list({w.addUid(objects.size() - 1)});
    const Ref rk[] = {str("$class"), str("NS.keys"), str("NS.objects")};
    objects.push_back(str("clients"));
    const Ref rv[] = {w.addUid(1), w.addArray({w.addUid(objects.size() - 1)}), w.addArray({clients})};
    objects.push_back(w.addDict(rk, rv, 3));
    const Ref root = w.addUid(objects.size() - 1);
    const Ref rootKey[] = {str("root")};
    const Ref top = w.addDict(rootKey, &root, 1);
    const Ref k[] = {str("$archiver"), str("$version"), str("$top"), str("$objects")};
    const Ref v[] = {str("NSKeyedArchiver"), w.addInt(100000), top, w.addArray(objects)};
    return w.finish(w.addDict(k, v, 4));
}

// A field of this process's status in kB.
qint64 statusKb(const char* field)
{
    return programfixture::processStatusKb(qint64(::getpid()), field);
}

struct Figures {
    double ms;
    qint64 peakKb;
    qint64 beforeKb;
    char outcome[200];
};

// Reads the file in a child process, so that each case has a peak of its own.
Figures readInChild(QByteArray (*make)(size_t), size_t bytes, qint64* fileSize)
{
    int fds[2];
    if (pipe(fds) != 0)
        return {};
    const QByteArray file = make(bytes);
    *fileSize = file.size();
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        Figures f{};
        // From here the peak counts again: writing 5 resets the high-water mark.
        QFile clear(QStringLiteral("/proc/self/clear_refs"));
        if (clear.open(QIODevice::WriteOnly))
            clear.write("5");
        clear.close();
        f.beforeKb = statusKb("VmRSS:");
        QElapsedTimer t;
        t.start();
        auto r = unarchiveRecordList(file, QStringLiteral("clients"));
        f.ms = double(t.nsecsElapsed()) / 1e6;
        f.peakKb = statusKb("VmHWM:");
        const QByteArray outcome = r ? QByteArray("read") : ("refused: " + r.error().toUtf8());
        qstrncpy(f.outcome, outcome.constData(), sizeof f.outcome);
        if (write(fds[1], &f, sizeof f) != ssize_t(sizeof f))
            _exit(1);
        _exit(0);
    }
    close(fds[1]);
    Figures f{};
    if (read(fds[0], &f, sizeof f) != ssize_t(sizeof f))
        qstrncpy(f.outcome, "the reader died", sizeof f.outcome);
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    return f;
}

} // namespace

int main(int argc, char** argv)
{
    QList<double> sizes = {1, 3, 10, 30};
    QByteArray only;
    for (int i = 1; i + 1 < argc; ++i) {
        if (qstrcmp(argv[i], "--sizes") == 0) {
            sizes.clear();
            for (const QByteArray& s : QByteArray(argv[++i]).split(','))
                sizes << s.toDouble();
        } else if (qstrcmp(argv[i], "--shape") == 0) {
            only = argv[++i];
        }
    }
    const struct {
        const char* name;
        QByteArray (*make)(size_t);
    } shapes[] = {{"refs", &referencesToOneRecord}, {"nested", &nestedSharedLists}, {"stored", &dictionariesOverOneStoredList}};
    for (const auto& shape : shapes) {
        if (!only.isEmpty() && only != shape.name)
            continue;
        for (double mb : sizes) {
            qint64 size = 0;
            const Figures f = readInChild(shape.make, size_t(mb * 1048576.0), &size);
            printf("%-6s %5.1f MB: %8.0f ms, peak %7.1f MiB (file and program before reading %.1f MiB): %s\n", shape.name,
                   double(size) / 1048576.0, f.ms, double(f.peakKb) / 1024.0, double(f.beforeKb) / 1024.0, f.outcome);
            fflush(stdout);
        }
    }
    return 0;
}
