// The export writers over a year of 3,600 entries (12 tabs of 300): the CSV,
// the Mac CSV, the XML list and the DATEV batch file. Goal: under 50 ms each.
#include "benchdata.h"
#include "export/datevbatch.h"
#include "export/entrylists.h"
#include "platform/textcodec.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>

using namespace selvano;

namespace {

// The benchmark year, its entries filled with the texts the cleanings work on.
const Record& year()
{
    static const RecordPtr y = [] {
        const RecordPtr client = bench::makeUserBook(1, 12, 300).first();
        const RecordPtr first = client->records(QStringLiteral("theYears")).first();
        // Counts on across the tabs, from 1 to 3,600, so the titles, receipt texts and numbers
        // differ from entry to entry.
        int n = 0;
        for (const RecordPtr& tab : first->records(QStringLiteral("thelists"))) {
            for (const RecordPtr& e : tab->records(QStringLiteral("items"))) {
                ++n;
                const float gross = e->floatValue(QStringLiteral("finalAmount"));
                // The comma, the quotes and the umlaut give the writers characters to quote, clean
                // or encode, which plain text would not.
                e->setValue(QStringLiteral("title"), Value::string(QStringLiteral("Bürobedarf, Papier \"A4\" Nr. %1").arg(n)));
                e->setValue(QStringLiteral("misc1"), Value::string(QStringLiteral("B-%1").arg(n)));
                e->setValue(QStringLiteral("number"), Value::string(QStringLiteral("R 2015 %1").arg(n)));
                e->setValue(QStringLiteral("group"), Value::string(QStringLiteral("Büro, Küche")));
                e->setValue(QStringLiteral("account"), Value::string(QStringLiteral("Bürobedarf")));
                e->setValue(QStringLiteral("accountNumber"), Value::string(QStringLiteral("4930")));
                e->setValue(QStringLiteral("taxPerecent"), Value::float32(19.0f));
                e->setValue(QStringLiteral("finalAmountWith"), Value::float32(gross));
                // Takes the generated amount as gross at 19 percent tax: a gross of 119 gives a
                // net of 100.
                e->setValue(QStringLiteral("finalAmountWithout"), Value::float32(gross * 100.0f / 119.0f));
                // Every 50th entry is unpaid, which makes 72 of the 3,600.
                e->setValue(QStringLiteral("unpaidBool"), Value::boolean(n % 50 == 0));
            }
        }
        return first;
    }();
    return *y;
}

// Names the locale outright instead of using the system's, so the numbers are written the same way
// on each machine. It is built once and shared by the list writers.
const QLocale& german()
{
    static const QLocale l(QLocale::German, QLocale::Germany);
    return l;
}

} // namespace

static void BM_YearCsv(benchmark::State& state)
{
    // This list serves only the counter at the end. The call also builds the year before timing
    // starts, while the loop gathers the entries again in each pass, so gathering is part of the
    // measured export.
    const RecordList entries = yearEntries(year());
    for (auto _ : state) {
        // Two steps are timed together: making the whole list as text, then encoding it to bytes.
        const QByteArray bytes = encodeText(entryListCsv(yearEntries(year()), UnpaidPrefix::No, german()),
                                            TextEncoding::WindowsCp1252);
        benchmark::DoNotOptimize(bytes.data());
    }
    state.counters["entries"] = double(entries.size());
}
BENCHMARK(BM_YearCsv)->Unit(benchmark::kMillisecond);

static void BM_YearCsvMac(benchmark::State& state)
{
    for (auto _ : state) {
        const QByteArray bytes = encodeText(entryListCsvMac(yearEntries(year()), UnpaidPrefix::No, german()),
                                            TextEncoding::WindowsCp1252);
        // Keeps the compiler from dropping the export, as nothing else reads its bytes.
        benchmark::DoNotOptimize(bytes.data());
    }
}
BENCHMARK(BM_YearCsvMac)->Unit(benchmark::kMillisecond);

static void BM_YearXml(benchmark::State& state)
{
    for (auto _ : state) {
        // Encoded as UTF-8, unlike the two CSV lists, which go out as Windows-1252.
        const QByteArray bytes = encodeText(entryListXml(yearEntries(year()), UnpaidPrefix::No, german()),
                                            TextEncoding::Utf8);
        benchmark::DoNotOptimize(bytes.data());
    }
}
BENCHMARK(BM_YearXml)->Unit(benchmark::kMillisecond);

static void BM_YearDatev(benchmark::State& state)
{
    DatevSettings settings;
    settings.consultantNumber = QStringLiteral("1001");
    settings.clientNumber = QStringLiteral("1");
    settings.defaultAccount = QStringLiteral("1000");
    // Read once ahead of the loop, so that each pass is given the same time and does the same
    // work.
    const QDateTime now = QDateTime::currentDateTime();
    for (auto _ : state) {
        // The batch has an encoder of its own, datevBatchBytes, in place of the encodeText call
        // the lists share, and it takes no locale.
        const QByteArray bytes = datevBatchBytes(datevBatchText(yearEntries(year()), QStringLiteral("2015"), settings, now));
        benchmark::DoNotOptimize(bytes.data());
    }
}
BENCHMARK(BM_YearDatev)->Unit(benchmark::kMillisecond);
