// Start-up with a database of 10 years x 12 tabs x 300 entries: from creating
// the delegate and the main window to the window shown with the remembered
// selection restored (the entries of the selected tab in their table).
#include "benchdata.h"
#include "model/appdelegate.h"
#include "model/archive.h"
#include "platform/alerts.h"
#include "platform/fileio.h"
#include "platform/images.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "platform/settings.h"
#include "platform/testing/manualscheduler.h"
#include "platform/testing/scriptedalerts.h"
#include "shell/mainwindow.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

using namespace selvano;

static void BM_StartupTenYearDatabase(benchmark::State& state)
{
    QTemporaryDir home;
    Paths::Roots roots;
    roots.home = home.path();
    roots.dataHome = home.path() + QStringLiteral("/share");
    roots.documents = home.path() + QStringLiteral("/Documents");
    roots.desktop = home.path() + QStringLiteral("/Desktop");
    roots.resources = QStringLiteral(SELVANO_SOURCE_RESOURCES);
    Paths paths(roots);
    QDir().mkpath(paths.supportFolder());
    const QString db = paths.supportFolder() + QStringLiteral("brevalo.kxdb4");
    writeFileAtomically(db, archiveRecordList(QStringLiteral("clients"), bench::makeDatabase()));
    ImageLibrary images(paths.resourcesFolder());

    for (auto _ : state) {
        ManualScheduler scheduler;
        SettingsStore settings{QString()};
        for (const char* k : {"veryFirstAlertDone", "isWelcomeerShown", "5StartEver", "firstPrefsLoaded", "isClientSetupDone"})
            settings.setBool(QString::fromLatin1(k), true);
        settings.setInteger(QStringLiteral("yearControllerSelectionIndex"), 9);
        settings.setInteger(QStringLiteral("listControllerSelectionIndex"), 11);
        NotificationCenter notifications;
        ScriptedAlerts alerts;
        Log log;
        Services s;
        s.settings = &settings;
        s.scheduler = &scheduler;
        s.notifications = &notifications;
        s.alerts = &alerts;
        s.log = &log;
        s.paths = &paths;
        QObject owner;
        SharedControllers ctl = makeSharedControllers(&owner);
        SelvanoAppDelegate delegate(s, ctl);
        MainWindow window(ctl, &images);
        delegate.setWindows(&window);
        delegate.awakeFromNib();
        scheduler.advance(0.1);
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
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
