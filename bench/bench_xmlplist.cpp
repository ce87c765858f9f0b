// The XML property-list reader: one dictionary of 15,000 to 240,000 keys (the time must grow
// with the keys, not with their square: 60,000 keys once took 6 to 10 s), a hand-over file of
// 40,000 invoices (about 10 MB), and arrays nested 200,000 deep (refused at once).
// Goal: 60,000 keys in under 100 ms; the invoices in under 1 s.
#include "platform/plist.h"
#include "platform/xmlplistreader.h"

#include <benchmark/benchmark.h>

using namespace selvano;

namespace {

// Puts the XML declaration and the plist element around a body. Nothing is escaped, so the body
// must already be well-formed XML.
QByteArray document(const QByteArray& body)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n" + body + "\n</plist>\n";
}

// The keys field0, field1 and so on are all different, so the dictionary read must have exactly as
// many keys as were written. The size check catches a reader that is fast because it drops some.
void BM_OneDictionaryOfManyKeys(benchmark::State& state)
{
    QByteArray body = "<dict>";
    for (int i = 0; i < state.range(0); ++i)
        body += "<key>field" + QByteArray::number(i) + "</key><real>" + QByteArray::number(i) + ".5</real>";
    const QByteArray xml = document(body + "</dict>");
    for (auto _ : state) {
        const Result<Value> v = readXmlPlist(xml);
        if (!v || v->toDict().size() != state.range(0))
            state.SkipWithError("not read");
    }
    // Gives the key count to the complexity fit; without it Complexity() would have no N to set
    // the times against.
    state.SetComplexityN(state.range(0));
}
// The range runs 15,000, then the powers of two from 16,384 to 131,072, then 240,000. Complexity()
// without an argument picks the curve that fits these six times best.
BENCHMARK(BM_OneDictionaryOfManyKeys)->RangeMultiplier(2)->Range(15000, 240000)->Unit(benchmark::kMillisecond)->Complexity();

void BM_FortyThousandInvoices(benchmark::State& state)
{
    Array invoices;
    for (int i = 0; i < 40000; ++i)
        invoices.append(Value::dict(Dict{{QStringLiteral("name"), Value::string(QStringLiteral("R-%1").arg(i))},
                                         {QStringLiteral("clientName"), Value::string(QStringLiteral("Kunde %1").arg(i % 97))},
                                         {QStringLiteral("gross"), Value::real(119.5 + i)},
                                         {QStringLiteral("dateDue"), Value::date(Date{446904000.0 + i})},
                                         {QStringLiteral("items"), Value::array({Value::dict(Dict{
                                                                       {QStringLiteral("name"), Value::string(QStringLiteral("Beratung"))},
                                                                       {QStringLiteral("cost"), Value::real(119.5 + i)},
                                                                       {QStringLiteral("taxPercentage"), Value::int32(19)}})})}}));
    // The input comes from the project's own writer, outside the timed loop. Each invoice nests an
    // array with one dictionary, so the reader changes level all the time.
    const QByteArray xml = writeXmlPlist(Value::array(invoices));
    for (auto _ : state) {
        const Result<Value> v = readXmlPlist(xml);
        if (!v)
            state.SkipWithError("not read");
    }
    // Adds a throughput in bytes per second to the time per pass.
    state.SetBytesProcessed(state.iterations() * xml.size());
}
BENCHMARK(BM_FortyThousandInvoices)->Unit(benchmark::kMillisecond);

void BM_NestedWithoutEnd(benchmark::State& state)
{
    // Every array is closed again, so the text, about 3 MB, is well-formed and only its depth can
    // be the reason to refuse it.
    const QByteArray xml = document(QByteArray("<array>").repeated(200000) + QByteArray("</array>").repeated(200000));
    for (auto _ : state) {
        // Here success is the error: a reader that accepts this depth fails the benchmark.
        if (readXmlPlist(xml))
            state.SkipWithError("read");
    }
}
BENCHMARK(BM_NestedWithoutEnd)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
