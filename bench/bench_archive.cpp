// Saving and loading a database of 10 years x 12 tabs x 300 entries, against
// what libplist alone needs to serialise the same property list.
#include "benchdata.h"
#include "model/archive.h"

#include <benchmark/benchmark.h>
#include <plist/plist.h>

#include <cstdlib>

using namespace selvano;

namespace {
const RecordList& database()
{
    static const RecordList db = bench::makeUserBook();
    return db;
}
const QByteArray& archived()
{
    static const QByteArray bytes = archiveRecordList(QStringLiteral("clients"), database());
    return bytes;
}
} // namespace

static void BM_ArchiveDatabase(benchmark::State& state)
{
    database(); // built once, outside the timing
    for (auto _ : state) {
        QByteArray bytes = archiveRecordList(QStringLiteral("clients"), database());
        benchmark::DoNotOptimize(bytes.data());
    }
    state.counters["bytes"] = double(archived().size());
}
BENCHMARK(BM_ArchiveDatabase)->Unit(benchmark::kMillisecond)->MinTime(2.0);

static void BM_UnarchiveDatabase(benchmark::State& state)
{
    archived(); // written once, outside the timing
    for (auto _ : state) {
        auto clients = unarchiveRecordList(archived(), QStringLiteral("clients"));
        if (!clients.ok())
            state.SkipWithError("unarchive failed");
        benchmark::DoNotOptimize(clients.ok());
    }
}
BENCHMARK(BM_UnarchiveDatabase)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The same property list serialised by libplist (its tree built beforehand, not timed).
static void BM_LibplistSerialiseSameList(benchmark::State& state)
{
    plist_t tree = nullptr;
    plist_from_bin(archived().constData(), uint32_t(archived().size()), &tree);
    if (!tree) {
        state.SkipWithError("libplist could not read the archive");
        return;
    }
    for (auto _ : state) {
        char* out = nullptr;
        uint32_t len = 0;
        plist_to_bin(tree, &out, &len);
        benchmark::DoNotOptimize(out);
        free(out);
    }
    plist_free(tree);
}
BENCHMARK(BM_LibplistSerialiseSameList)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
