// The custom reports over a client of 10 years x 12 tabs x 300 entries
// (36,000 entries): opening (gathering every entry), one filter run and the
// chart page, the fixed delays of the window left out (the manual clock).
// Goal: under 0.3 s.
// The printout of a year of 12 tabs x 300 entries (3,600 entries, every one
// passing the filter, the entry table on): its page (goal under 0.1 s), and
// the preview's page written, read back and rendered to "Preview.pdf" (goal
// under 1 s).
#include "platform/numericlocale.h"
#include "platform/settingkeys.h"
#include "benchdata.h"
#include "model/sharedcontrollers.h"
#include "reports/customreportpage.h"
#include "reports/journalcontroller.h"
#include "reports/reportswindowcontroller.h"
#include "support/servicesfixture.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace selvano;

namespace {

const RecordListPtr& clients() { return bench::databaseWithTexts(); }

// Times opening, filtering and charting on one set of services and one journal, which are built
// ahead of the loop and shared by the passes. With textFilters the filter also has to compare an
// account and a search text, not just the dates.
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
        journal.customReports().openReports();
        // Looked up again in each pass, and only after openReports(), since the pointer is
        // dereferenced without a test.
        ReportsWindowController& reports = *journal.customReports().reportsController();
        // Moves the start of the period back to the zero of Date, so that the early years are not
        // cut off. The end stays as the window opened with it.
        reports.filterFields().setBeginDate(Date{0.0});
        if (textFilters) {
            reports.filterFields().setFilterAccount(true);
            reports.filterFields().setSelectedAccount(QStringLiteral("buro"));
            reports.filterFields().setFilterCustom(true);
            reports.filterFields().setSearchString(QStringLiteral("projekt 1"));
        }
        reports.setFilter();
        // Moves the fixture's clock on by the window's own delay instead of waiting for it. The
        // check below then expects a window that is no longer busy and a page of at least 100
        // characters, so an empty result is not timed as a success.
        doubles.scheduler.advance(ReportsWindowController::kDelay);
        if (reports.windowState().busy() || reports.windowState().page.size() < 100)
            state.SkipWithError("no chart page");
    }
}

// One year of 3,600 entries, opened and filtered over its whole period.
struct PrintoutBench {
    // Leaves the window opened and filtered, so the benchmarks using it time only the output. The
    // order matters: the resources folder goes into the roots before the services are made from
    // them, and the settings and the client's content are in place before the journal opens its
    // reports.
    PrintoutBench()
        : roots(testsupport::TestServices::testRoots(home.path()))
    {
        roots.resources = QStringLiteral(SELVANO_SOURCE_RESOURCES);
        doubles = std::make_unique<testsupport::TestServices>(roots);
        doubles->clearDataFolders();
        SettingsStore& s = doubles->settings;
        for (const auto& [key, text] : std::initializer_list<std::pair<const char*, const char*>>{
                 {"locEntries", "Entries"}, {"locReport", "Report"}, {"locPage", "Page"}, {"locNo", "No."},
                 {"locDate", "Date"}, {"locDescription", "Description"}, {"locAmount", "Amount"},
                 {"prefsCompany", "Muster GmbH"}, {"prefsCurrency", "EUR"}})
            s.setString(QString::fromLatin1(key), QString::fromUtf8(text));
        s.setBool(QStringLiteral("prefsPrintCurrency"), true);
        s.setBool(QStringLiteral("showUnpaidOption"), true);
        s.set(settingkeys::printCustomReportsWithItems, true);
        ctl = makeSharedControllers(&owner);
        // One year of 12 tabs with 300 entries each gives the 3,600 entries that
        // BM_CustomReportPage checks for.
        ctl.clientController->setContent(std::make_shared<RecordList>(bench::makeUserBook(1, 12, 300)));
        journal = std::make_unique<JournalController>(doubles->services, ctl);
        journal->customReports().openReports();
        reports().filterFields().setBeginDate(Date{0.0});
        reports().setFilter();
        // Lets the delayed part of the filter run finish here, so that result() and output() are
        // not read halfway through it.
        doubles->scheduler.advance(ReportsWindowController::kDelay);
    }
    // Dereferences the controller directly, so it may be called only after openReports(), as the
    // constructor does.
    ReportsWindowController& reports() { return *journal->customReports().reportsController(); }

    // The order of the members matters. The folder comes first because the roots are initialised
    // from its path. Destruction runs backwards, so the journal goes before the controllers, their
    // owner and the services it was built on, and the folder goes last.
    QTemporaryDir home;
    Paths::Roots roots;
    std::unique_ptr<testsupport::TestServices> doubles;
    QObject owner;
    SharedControllers ctl;
    std::unique_ptr<JournalController> journal;
};

} // namespace

static void BM_CustomReportPage(benchmark::State& state)
{
    PrintoutBench b;
    // Checked once ahead of the loop: a report over fewer entries would look faster than it is.
    // After SkipWithError the loop gets no iterations, so no return is needed.
    if (b.reports().result().count() != 3600)
        state.SkipWithError("the filter does not pass the year's 3,600 entries");
    for (auto _ : state) {
        // Collecting the page's input is inside the loop and so counts towards the time, together
        // with building the HTML.
        ReportPage page = customReportPage(b.reports().output().pageInput());
        benchmark::DoNotOptimize(page.html.data());
    }
}
BENCHMARK(BM_CustomReportPage)->Unit(benchmark::kMillisecond);

static void BM_CustomReportPagePdf(benchmark::State& state)
{
    PrintoutBench b;
    const QString pdf = QDir(b.doubles->paths.supportFolder()).filePath(QString::fromLatin1(kCustomReportPdfFile));
    for (auto _ : state) {
        b.reports().output().preview(); // writes, reads back and renders; the panel comes 1 s later
        if (!QFile::exists(pdf))
            state.SkipWithError("no Preview.pdf");
    }
}
BENCHMARK(BM_CustomReportPagePdf)->Unit(benchmark::kMillisecond);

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
    // Qt picks its platform plugin while the QApplication is constructed, so the variable must be
    // set before that. With it the benchmark needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    selvano::useCNumbersInCLibrary();
    // Asks for the large client once before the benchmarks start, so that the work of a first call
    // does not fall into a timed pass.
    clients();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
