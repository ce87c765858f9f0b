// Where the bytes of a loaded book go: reads a database with readRecordListFile, as the program's
// start does, and tells what the tree holds on the heap: the records, their lists, the blocks of
// their dictionaries (the values of their own, the room kept for more), the texts (how many, how
// many distinct ones, their characters and blocks), with the allocator's own bytes counted (each
// block as the allocator hands it out: its usable size and its header).
//
// Usage: bench_treememory [--entries 36000] [--book FILE]
// Without --book it makes the user book of that many entries (bench::makeUserBook, 300 entries a
// tab, 12 tabs a year), writes it to a temporary database and reads that.
#include "benchdata.h"
#include "model/archive.h"
#include "platform/memory.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QSet>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <malloc.h>
#include <sys/resource.h>
#include <map>
#include <unordered_set>
#include <vector>

using namespace selvano;

namespace {

// CPU time (user and system) of the process so far.
double cpuMs()
{
    struct rusage u;
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3;
}

// What the allocator takes for a block it handed out: its usable bytes and its header.
size_t chunk(const void* p)
{
    return p ? malloc_usable_size(const_cast<void*>(p)) + sizeof(size_t) : 0;
}

// A list's elements: the array header and the elements, in one block.
size_t listChunk(qsizetype capacity, size_t element)
{
    return capacity ? ((16 + size_t(capacity) * element + sizeof(size_t) + 15) / 16) * 16 : 0;
}

qint64 statusKb(const char* field)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(qsizetype(strlen(field))).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

double mib(double bytes)
{
    return bytes / 1048576.0;
}

struct Kinds {
    std::map<int, size_t> count; // by Value::Kind
};

struct Walk {
    std::unordered_set<const void*> records, lists, dicts, dictExtras, texts, arrays, datas;
    size_t recordBytes = 0, listBytes = 0, dictBytes = 0, extraBytes = 0, textBoxBytes = 0, textCharBytes = 0;
    size_t arrayBytes = 0, dataBytes = 0;
    size_t spareRoomValues = 0;
    size_t textValues = 0, textChars = 0, emptyTexts = 0;
    QHash<QString, int> textBlocksByContent; // distinct blocks per content
    std::map<QString, size_t> recordsByClass;
    std::map<QString, Kinds> ownByClass;      // own values of the records' dictionaries, by kind
    std::map<QString, size_t> ownSlotsByClass; // own values, summed
    std::map<QString, size_t> presentByClass;
    std::map<QString, size_t> commonByClass; // common values of the layout, held by number
    std::map<QString, size_t> ownRepeatsByClass; // own values equal to another own value of the same record
    std::map<QString, std::map<QString, size_t>> ownKeysByClass; // how many records hold a value of their own under a key
    std::map<int, size_t> textLengths;                            // by length bucket, distinct blocks

    void text(const Value& v)
    {
        ++textValues;
        const void* b = v.block();
        if (!b) {
            ++emptyTexts;
            return;
        }
        if (!texts.insert(b).second)
            return;
        QString s = v.kind() == Value::Kind::Image ? v.imageName() : v.toString(); // shares the characters
        textBoxBytes += chunk(b);
        if (static_cast<const void*>(s.data_ptr().d_ptr()) != b) // characters in a block of their own
            textCharBytes += chunk(s.data_ptr().d_ptr());
        textChars += size_t(s.size());
        ++textBlocksByContent[s];
        const int len = int(s.size());
        ++textLengths[len <= 4 ? 4 : len <= 8 ? 8 : len <= 16 ? 16 : len <= 32 ? 32 : len <= 64 ? 64 : 65];
    }
    void value(const Value& v)
    {
        switch (v.kind()) {
        case Value::Kind::String:
        case Value::Kind::Image: text(v); break;
        case Value::Kind::Data:
            if (datas.insert(v.block()).second) {
                QByteArray d = v.toData();
                dataBytes += chunk(v.block()) + chunk(d.data_ptr().d_ptr());
            }
            break;
        case Value::Kind::Array:
            if (arrays.insert(v.block()).second) {
                arrayBytes += chunk(v.block()) + listChunk(v.toArray().capacity(), sizeof(Value));
                for (const Value& e : v.toArray())
                    value(e);
            }
            break;
        case Value::Kind::Dict: dict(v.toDict(), nullptr); break;
        default: break;
        }
    }
    void dict(const Dict& d, const QString* recordClass)
    {
        const Dict::Footprint f = d.footprint();
        if (!f.block || !dicts.insert(f.block).second)
            return;
        dictBytes += chunk(f.block);
        spareRoomValues += f.ownRoom - f.ownValues;
        if (f.extra && dictExtras.insert(f.extra).second)
            extraBytes += chunk(f.extra); // the block of its pairs is left out
        const DictLayout* layout = d.layout();
        if (recordClass)
            commonByClass[*recordClass] += f.commonValues;
        const char* blockStart = static_cast<const char*>(f.block);
        const char* blockEnd = blockStart + malloc_usable_size(const_cast<void*>(f.block));
        std::vector<const Value*> own;
        for (const auto& [key, v] : d) {
            if (recordClass) {
                ++presentByClass[*recordClass];
                const qsizetype slot = layout ? layout->indexOf(key) : -1;
                // Its own: in the dictionary's block (or among its pairs); else the default or a common value.
                const char* at = reinterpret_cast<const char*>(&v);
                const bool inBlock = at >= blockStart && at < blockEnd;
                const bool shared = slot >= 0 && !inBlock && (layout->defaultAt(slot) == &v || layout->keepsCommonValues(slot));
                if (!shared) {
                    if (std::any_of(own.begin(), own.end(), [&v](const Value* o) { return *o == v; }))
                        ++ownRepeatsByClass[*recordClass];
                    own.push_back(&v);
                    ++ownSlotsByClass[*recordClass];
                    ++ownByClass[*recordClass].count[int(v.kind())];
                    ++ownKeysByClass[*recordClass][key];
                }
            }
            value(v);
        }
    }
    void list(const RecordListPtr& l)
    {
        if (!l || !lists.insert(l.get()).second)
            return;
        // make_shared's block (its count and the list) and the list's elements.
        listBytes += size_t(((sizeof(RecordList) + 16 + sizeof(size_t) + 15) / 16) * 16) + listChunk(l->capacity(), sizeof(RecordPtr));
        for (const RecordPtr& r : *l)
            record(r);
    }
    void record(const RecordPtr& r)
    {
        if (!r || !records.insert(r.get()).second)
            return;
        const QString& cls = r->className();
        ++recordsByClass[cls];
        recordBytes += size_t(((sizeof(Record) + 16 + sizeof(size_t) + 15) / 16) * 16);
        if (const size_t n = r->recordClass().lists.size())
            recordBytes += size_t(((n * sizeof(RecordListPtr) + 8 + sizeof(size_t) + 15) / 16) * 16);
        dict(r->properties(), &cls);
        for (const auto& [name, l] : r->presentLists())
            list(l);
    }
};

} // namespace

int main(int argc, char** argv)
{
    setUpMemoryAllocator();
    QCoreApplication app(argc, argv);
    int entries = 36000;
    QString book;
    const QStringList args = app.arguments();
    for (qsizetype i = 1; i + 1 < args.size(); ++i) {
        if (args[i] == QLatin1String("--entries"))
            entries = args[i + 1].toInt();
        else if (args[i] == QLatin1String("--book"))
            book = args[i + 1];
    }
    QTemporaryDir dir;
    if (book.isEmpty()) {
        book = dir.filePath(QStringLiteral("Database.kxdb4"));
        const RecordList made = bench::makeUserBook(std::max(1, entries / 3600), 12, 300);
        if (!writeRecordListFile(book, QStringLiteral("clients"), made).ok) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(book));
            return 1;
        }
    }
    returnFreeMemory();
    const struct mallinfo2 before = mallinfo2();
    const qint64 rssBefore = statusKb("VmRSS:");
    QElapsedTimer clock;
    clock.start();
    const double cpuBefore = cpuMs();
    auto read = readRecordListFile(book, QStringLiteral("clients"));
    const qint64 ms = clock.elapsed();
    const double cpu = cpuMs() - cpuBefore;
    if (!read.ok()) {
        std::fprintf(stderr, "cannot read %s: %s\n", qPrintable(book), qPrintable(read.error()));
        return 1;
    }
    const RecordList tree = std::move(read.value());
    returnFreeMemory();
    const struct mallinfo2 after = mallinfo2();
    const qint64 rssAfter = statusKb("VmRSS:");

    Walk w;
    for (const RecordPtr& r : tree)
        w.record(r);

    const size_t items = w.recordsByClass[QStringLiteral("Item")];
    std::printf("book %s: read in %lld ms (CPU %.0f ms)\n", qPrintable(book), static_cast<long long>(ms), cpu);
    std::printf("heap in use: %.1f MiB more after the read (%.1f -> %.1f MiB); heap held %.1f MiB, of it free %.1f MiB\n",
                mib(double(after.uordblks + after.hblkhd) - double(before.uordblks + before.hblkhd)),
                mib(double(before.uordblks + before.hblkhd)), mib(double(after.uordblks + after.hblkhd)),
                mib(double(after.arena + after.hblkhd)), mib(double(after.fordblks)));
    std::printf("RSS %.1f -> %.1f MiB, peak (VmHWM) %.1f MiB\n", double(rssBefore) / 1024, double(rssAfter) / 1024,
                double(statusKb("VmHWM:")) / 1024);
    const size_t total = w.dictBytes + w.extraBytes + w.textBoxBytes + w.textCharBytes + w.recordBytes + w.listBytes +
                         w.arrayBytes + w.dataBytes;
    std::printf("\nthe tree: %.2f MiB (%.0f bytes an entry)\n", mib(double(total)), items ? double(total) / double(items) : 0.0);
    std::printf("  dictionaries' blocks   %7.2f MiB  %zu blocks, %.0f bytes each; room for %zu more values (%.2f MiB)\n",
                mib(double(w.dictBytes)), w.dicts.size(), double(w.dictBytes) / double(std::max<size_t>(1, w.dicts.size())),
                w.spareRoomValues, mib(double(w.spareRoomValues * sizeof(Value))));
    std::printf("  their orders and pairs %7.2f MiB  %zu blocks\n", mib(double(w.extraBytes)), w.dictExtras.size());
    std::printf("  text blocks            %7.2f MiB  %zu texts\n", mib(double(w.textBoxBytes)), w.texts.size());
    std::printf("  their characters apart %7.2f MiB  %zu characters in all\n", mib(double(w.textCharBytes)), w.textChars);
    std::printf("  records                %7.2f MiB  %zu records\n", mib(double(w.recordBytes)), w.records.size());
    std::printf("  record lists           %7.2f MiB  %zu lists\n", mib(double(w.listBytes)), w.lists.size());
    std::printf("  arrays, data           %7.2f MiB\n", mib(double(w.arrayBytes + w.dataBytes)));

    size_t repeated = 0, repeatedBlocks = 0;
    for (auto it = w.textBlocksByContent.cbegin(); it != w.textBlocksByContent.cend(); ++it)
        if (it.value() > 1) {
            ++repeated;
            repeatedBlocks += size_t(it.value() - 1);
        }
    std::printf("\ntexts: %zu text values, %zu of them empty; %zu blocks, %lld distinct contents (%zu contents in more "
                "than one block, %zu blocks more than needed); %.1f characters a block\n",
                w.textValues, w.emptyTexts, w.texts.size(), static_cast<long long>(w.textBlocksByContent.size()), repeated,
                repeatedBlocks, double(w.textChars) / double(std::max<size_t>(1, w.texts.size())));
    std::printf("  lengths of the blocks' texts:");
    for (const auto& [len, n] : w.textLengths)
        std::printf(" %s%d: %zu", len > 64 ? ">" : "<=", len > 64 ? 64 : len, n);
    std::printf("\n");

    static const char* kindNames[] = {"null", "text", "float", "double", "int32", "int64", "bool", "date", "image", "data", "array", "dict", "uid"};
    std::printf("\nrecords by class (values present / common values of the layout / of their own (of them equal to "
                "another of the record's own), a record):\n");
    for (const auto& [cls, n] : w.recordsByClass) {
        std::printf("  %-14s %7zu  %.1f / %.1f / %.1f (%.1f):", qPrintable(cls), n, double(w.presentByClass[cls]) / double(n),
                    double(w.commonByClass[cls]) / double(n), double(w.ownSlotsByClass[cls]) / double(n),
                    double(w.ownRepeatsByClass[cls]) / double(n));
        for (const auto& [kind, c] : w.ownByClass[cls].count)
            std::printf(" %s %.2f", kindNames[kind], double(c) / double(n));
        std::printf("\n");
    }
    std::printf("\nkeys an entry holds a value of its own under (share of the entries):\n ");
    int col = 0;
    for (const auto& [key, c] : w.ownKeysByClass[QStringLiteral("Item")]) {
        std::printf(" %s %.0f%%", qPrintable(key), 100.0 * double(c) / double(std::max<size_t>(1, items)));
        if (++col % 8 == 0)
            std::printf("\n ");
    }
    std::printf("\n");
    return 0;
}
