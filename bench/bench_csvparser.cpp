// The CSV reader over 100,000 rows of the nine-column entry layout (about 8 MB,
// Windows-1252, quoted cells with delimiters and doubled quotes). Goal: parsed
// in under 300 ms.
#include "platform/numericlocale.h"
#include "model/csvparser.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

using namespace selvano;

namespace {

// Writes the sample on the first call only: both statics are initialised once, and later calls
// return the stored path. The folder is declared before the path because the lambda needs it, and
// it is removed with its file at exit. The path is empty if the file cannot be opened for writing.
const QString& sampleFile()
{
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString p = QDir(dir.path()).filePath(QStringLiteral("entries.csv"));
        QFile f(p);
        if (!f.open(QIODevice::WriteOnly))
            return QString();
        QByteArray chunk;
        for (int i = 1; i <= 100000; ++i) {
            // Row 1 reads 2.2.2015;"Bürobedarf ""A4"", Nr.
            // 1";R-1;1,01;19;1,01;1,01;4930;Bürobedarf. Days stay within 1 to 28, so each date
            // exists in its month. The conversion to Latin-1 makes the ü the single byte FC, which
            // is the same letter in Windows-1252.
            chunk += QStringLiteral("%1.%2.2015;\"B\xFCrobedarf \"\"A4\"\", Nr. %3\";R-%3;%4,%5;19;%6,%7;%8,%9;4930;B\xFCrobedarf\r\n")
                         .arg(i % 28 + 1).arg(i % 12 + 1).arg(i).arg(i % 997).arg(i % 100, 2, 10, QLatin1Char('0'))
                         .arg(i % 189).arg(i % 100, 2, 10, QLatin1Char('0')).arg(i % 1186).arg(i % 100, 2, 10, QLatin1Char('0'))
                         .toLatin1();
            if (chunk.size() > (1 << 20)) {
                f.write(chunk);
                chunk.clear();
            }
        }
        // Writes the rows gathered since the last flush, which have not reached the 1 MiB limit.
        f.write(chunk);
        return p;
    }();
    return path;
}

void BM_ParseEntryFile(benchmark::State& state)
{
    // Fetched ahead of the loop, so generating the file is not timed; opening and parsing it are.
    const QString& path = sampleFile();
    qint64 rows = 0;
    for (auto _ : state) {
        CSVParser parser;
        parser.setEncoding(TextEncoding::WindowsCp1252);
        if (!parser.openFile(path)) {
            state.SkipWithError("cannot open the sample");
            return;
        }
        const auto parsed = parser.parseFile();
        // The sample has no header and ends with a line break, so a lost row or an extra empty one
        // at the end fails here.
        if (!parsed || parsed->size() != 100000 || parsed->front().size() != 9) {
            state.SkipWithError("unexpected rows");
            return;
        }
        rows = parsed->size();
        benchmark::DoNotOptimize(parsed->back());
    }
    state.counters["rows"] = double(rows);
    state.counters["bytes"] = double(QFileInfo(path).size());
}
BENCHMARK(BM_ParseEntryFile)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Has to follow the application object, whose constructor on Unix takes the C library's locale
    // from the environment.
    selvano::useCNumbersInCLibrary();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
