// Start-up with a database of 10 years x 12 tabs x 300 entries: from creating
// the delegate and the main window to the window shown with the remembered
// selection restored (the entries of the selected tab in their table).
#include "platform/numericlocale.h"
#include "benchdata.h"
#include "model/appdelegate.h"
#include "platform/images.h"
#include "shell/mainwindow.h"
#include "support/modelfixture.h"
#include "support/servicesfixture.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>

using namespace selvano;

// Writes the database and makes the image library once, outside the timing; each run then builds
// services, controllers, delegate and window anew over the same folder.
static void BM_StartupTenYearDatabase(benchmark::State& state)
{
    QTemporaryDir home;
    Paths::Roots roots = testsupport::TestServices::testRoots(home.path());
    roots.resources = QStringLiteral(SELVANO_SOURCE_RESOURCES);
    const Paths paths(roots);
    // An error set before the loop keeps its body from running at all.
    if (!testsupport::writeDatabase(paths, bench::makeUserBook()))
        state.SkipWithError("the database could not be written");
    ImageLibrary images(paths.resourcesFolder());

    for (auto _ : state) {
        testsupport::TestServices doubles(roots);
        doubles.markStartedBefore();
        // Counted from zero, 9 is the last of 10 years and 11 the last of 12 tabs, hence the 300
        // entries checked below.
        doubles.settings.setInteger(QStringLiteral("yearControllerSelectionIndex"), 9);
        doubles.settings.setInteger(QStringLiteral("listControllerSelectionIndex"), 11);
        // Locals go in reverse order, so window and delegate are destroyed before the owner given
        // to the controllers.
        QObject owner;
        SharedControllers ctl = makeSharedControllers(&owner);
        SelvanoAppDelegate delegate(doubles.services, ctl);
        MainWindow window(ctl, &images);
        delegate.setWindows(&window);
        delegate.awakeFromNib();
        doubles.scheduler.advance(0.1);
        // Handles the events already queued, so their cost counts as start-up.
        QApplication::processEvents();
        if (ctl.itemsController->arrangedCount() != 300)
            state.SkipWithError("the selected tab is not shown");
        state.PauseTiming();
        window.hide();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartupTenYearDatabase)->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char** argv)
{
    // Must precede QApplication, whose constructor chooses the platform plugin.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Comes after QApplication, which on Unix sets the C locale from the environment.
    selvano::useCNumbersInCLibrary();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
