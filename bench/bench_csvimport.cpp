// The CSV entry import: 10,000 rows of the nine-column layout (Windows-1252)
// from the file to entries in the selected tab, with the entries table's
// model attached as in the main window. Goal: under one second.
#include "import/csvimport.h"
#include "import/importcontroller.h"
#include "model/sharedcontrollers.h"
#include "model/tablemodel.h"
#include "platform/settings.h"
#include "platform/textcodec.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "support/servicesfixture.h"

using namespace selvano;

namespace {

constexpr int kRows = 10000;

// The file is written at the first call and reused afterwards. The static folder is made before
// the path that needs it and lasts until the program ends, so the file does too. An empty path
// means it could not be opened for writing.
const QString& sampleFile()
{
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString p = QDir(dir.path()).filePath(QStringLiteral("entries.csv"));
        QFile f(p);
        if (!f.open(QIODevice::WriteOnly))
            return QString();
        QString text;
        const char* rates[] = {"19", "7", "0", "5"};
        for (int i = 1; i <= kRows; ++i) {
            // Row 1 reads 2.2.15;B-1;Bürobedarf "A4" Nr. 1;R-1;Büro;4930;Bürobedarf;7;-2,01. Days
            // stop at 28, so each date exists in every month. Each third row has no minus sign,
            // and the cents are padded to two digits.
            text += QStringLiteral("%1.%2.15;B-%3;Bürobedarf \"A4\" Nr. %3;R-%3;Büro;4930;Bürobedarf;%4;%5%6,%7\r\n")
                        .arg(i % 28 + 1).arg(i % 12 + 1).arg(i).arg(QLatin1String(rates[i % 4]))
                        .arg(i % 3 ? QStringLiteral("-") : QString()).arg(i % 1186 + 1)
                        .arg(i % 100, 2, 10, QLatin1Char('0'));
        }
        f.write(encodeText(text, TextEncoding::WindowsCp1252));
        return p;
    }();
    return path;
}

TableColumn column(const char* keyPath)
{
    TableColumn c;
    c.keyPath = QString::fromLatin1(keyPath);
    return c;
}

void BM_ImportCsvEntries(benchmark::State& state)
{
    testsupport::TestServices ts;
    // The sample's three rates other than 0 each get a setting.
    ts.settings.setInteger(QStringLiteral("prefs1Rate"), 19);
    ts.settings.setInteger(QStringLiteral("prefs2Rate"), 7);
    ts.settings.setInteger(QStringLiteral("prefs3Rate"), 5);
    QObject owner;
    SharedControllers ctl = makeSharedControllers(&owner);
    auto client = Record::create(RecordType::Client);
    auto year = Record::create(RecordType::Year);
    auto tab = Record::create(RecordType::Thelist);
    year->mutableRecords(QStringLiteral("thelists")) = {tab};
    client->mutableRecords(QStringLiteral("theYears")) = {year};
    ctl.clientController->setContent(std::make_shared<RecordList>(RecordList{client}));
    // The sample's dates are not in order, so keeping the list sorted is part of the work
    // measured.
    ctl.itemsController->setSortDescriptors({{QStringLiteral("properties.date"), true}});
    // Nothing here reads the table; it is attached so that its response to the controller's
    // changes is timed too.
    ArrangedObjectsTableModel table(ctl.itemsController,
                                    {column("properties.date"), column("properties.title"),
                                     column("properties.finalAmount"), column("properties.taxFee")});
    ImportController imports(ts.services, ctl);
    // Fetched before the loop, which keeps writing the sample out of the timing.
    const QString& path = sampleFile();
    for (auto _ : state) {
        state.PauseTiming();
        // Without emptying the tab, a second pass would end with 20,000 entries and fail the
        // check. The list is changed behind the controller's back, so the controller has to be
        // told.
        tab->mutableRecords(QStringLiteral("items")).clear();
        ctl.itemsController->contentDidChange();
        state.ResumeTiming();
        if (!imports.csv().importFile(path) || tab->records(QStringLiteral("items")).size() != kRows) {
            state.SkipWithError("the import did not add every row");
            return;
        }
    }
    state.counters["rows"] = kRows;
}
BENCHMARK(BM_ImportCsvEntries)->Unit(benchmark::kMillisecond);

} // namespace


