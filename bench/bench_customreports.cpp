// The custom reports over a client of 10 years x 12 tabs x 300 entries
// (36,000 entries): opening (gathering every entry), one filter run and the
// chart page, the fixed delays of the window left out (the manual clock).
// Goal: under 0.3 s.
#include "benchdata.h"
#include "model/sharedcontrollers.h"
#include "reports/journalcontroller.h"
#include "reports/reportswindowcontroller.h"
#include "support/servicesfixture.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>

using namespace selvano;

namespace {

const RecordListPtr& clients() { return bench::databaseWithTexts(); }

void openFilterAndChart(benchmark::State& state, bool textFilters)
{
    QTemporaryDir home;
    Paths::Roots roots = testsupport::TestServices::testRoots(home.path());
    roots.resources = QStringLiteral(SELVANO_SOURCE_RESOURCES);
    testsupport::TestServices doubles(roots);
    doubles.clearDataFolders();
    doubles.settings.setString(QStringLiteral("locEntries"), QStringLiteral("Entries"));
    QObject owner;
    SharedControllers ctl = makeSharedControllers(&owner);
    ctl.clientController->setContent(clients());
    JournalController journal(doubles.services, ctl);
    for (auto _ : state) {
        journal.openReports();
        ReportsWindowController& reports = *journal.reportsController();
        reports.setBeginDate(Date{0.0});
        if (textFilters) {
            reports.setFilterAccount(true);
            reports.setSelectedAccount(QStringLiteral("buro"));
            reports.setFilterCustom(true);
            reports.setSearchString(QStringLiteral("projekt 1"));
        }
        reports.setFilter();
        doubles.scheduler.advance(ReportsWindowController::kDelay);
        if (reports.windowState().busy() || reports.windowState().page.size() < 100)
            state.SkipWithError("no chart page");
    }
}

} // namespace

static void BM_CustomReportOpenFilterChart(benchmark::State& state)
{
    openFilterAndChart(state, false);
}
BENCHMARK(BM_CustomReportOpenFilterChart)->Unit(benchmark::kMillisecond);

static void BM_CustomReportOpenTextFiltersChart(benchmark::State& state)
{
    openFilterAndChart(state, true);
}
BENCHMARK(BM_CustomReportOpenTextFiltersChart)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    clients();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
