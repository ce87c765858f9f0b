// The search over every entry of a client of 10 years x 12 tabs x 300 entries
// (36,000 entries): opening (gathering every entry into the scratch list with
// the search texts made) and one keystroke's filter over them.
// Goals: opening under 0.2 s, a keystroke under 50 ms.
#include "platform/numericlocale.h"
#include "benchdata.h"
#include "model/sharedcontrollers.h"
#include "reports/journalcontroller.h"
#include "support/servicesfixture.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>

using namespace selvano;

namespace {

const RecordListPtr& clients() { return bench::databaseWithTexts(); }

struct Setup {
    QTemporaryDir home;
    testsupport::TestServices doubles{testsupport::TestServices::testRoots(home.path())};
    QObject owner;
    SharedControllers ctl = makeSharedControllers(&owner);
    std::unique_ptr<JournalController> journal;
    Setup()
    {
        doubles.clearDataFolders();
        ctl.clientController->setContent(clients());
        journal = std::make_unique<JournalController>(doubles.services, ctl);
        journal->output().awakeFromNib();
    }
};

} // namespace

static void BM_SearchOpen(benchmark::State& state)
{
    Setup s;
    for (auto _ : state) {
        s.journal->search().openSearchSheet();
        if (s.ctl.tempItemsController->arrangedCount() != 36000)
            state.SkipWithError("not every entry gathered");
    }
}
BENCHMARK(BM_SearchOpen)->Unit(benchmark::kMillisecond);

static void BM_SearchKeystroke(benchmark::State& state)
{
    Setup s;
    s.journal->search().openSearchSheet();
    bool longer = false;
    for (auto _ : state) {
        // Alternately "bur" and "buro": every run filters all 36,000 entries.
        longer = !longer;
        s.journal->search().setSearchText(longer ? QStringLiteral("buro") : QStringLiteral("bur"));
        if (s.ctl.tempItemsController->arrangedCount() == 0)
            state.SkipWithError("nothing found");
    }
}
BENCHMARK(BM_SearchKeystroke)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    selvano::useCNumbersInCLibrary();
    clients();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
