// The zip backup at start: the database folder of a ten-year database with
// 200 attachments of 100 KB in its attachments folder (which lies inside the
// database folder, as by default, so both archives hold them). Goal: under 2 s.
// And the start-up with backups switched on, which must take as long as
// without them (bench_startup): the archives are written on a worker thread.
#include "benchdata.h"
#include "model/appdelegate.h"
#include "model/zipbackup.h"
#include "platform/images.h"
#include "shell/mainwindow.h"
#include "support/modelfixture.h"
#include "support/servicesfixture.h"
#include "support/testsupport.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QRandomGenerator>
#include <QTemporaryDir>

using namespace selvano;

namespace {

// makeFolders fills this and configure reads it. Keeping the roots lets every TestServices built
// from them look in the folders the files were written to.
struct Folders {
    Paths::Roots roots;
    QString backup;
    QString attachments;
};

// The database and 200 attachments of 100 KB of incompressible bytes (scans, PDFs).
bool makeFolders(const QString& home, Folders& f)
{
    f.roots = testsupport::TestServices::testRoots(home);
    f.roots.resources = QStringLiteral(SELVANO_SOURCE_RESOURCES);
    const Paths paths(f.roots);
    if (!testsupport::writeDatabase(paths, bench::makeUserBook()))
        return false;
    f.backup = paths.documentsFolder() + QStringLiteral("Selvano/Backup/");
    f.attachments = paths.supportFolder() + QStringLiteral("Documents/");
    QDir().mkpath(f.backup);
    // The seed is fixed, so each run packs the same bytes and its times can be compared with
    // earlier ones.
    QRandomGenerator random(2024);
    for (int i = 0; i < 200; ++i) {
        QByteArray bytes(100 * 1024, '\0');
        // fillRange counts 32-bit words, not bytes: 102,400 / 4 = 25,600 words. The size must stay
        // a multiple of four, or the last bytes would remain zero.
        random.fillRange(reinterpret_cast<quint32*>(bytes.data()), bytes.size() / 4);
        if (!testsupport::writeFile(f.attachments + QStringLiteral("Beleg %1.pdf").arg(i), bytes))
            return false;
    }
    return true;
}

// Points the settings at the folders made above. It leaves the backup switch alone: one benchmark
// calls ZipBackup::run directly, the other turns the switch on itself.
void configure(testsupport::TestServices& doubles, const Folders& f)
{
    doubles.markStartedBefore();
    doubles.settings.setString(QStringLiteral("prefsBackupPath"), f.backup);
    doubles.settings.setString(QStringLiteral("prefsDocPath"), f.attachments);
}

} // namespace

static void BM_BackupTenYearsAnd200Attachments(benchmark::State& state)
{
    QTemporaryDir home;
    Folders f;
    if (!makeFolders(home.path(), f))
        state.SkipWithError("the folders could not be written");
    testsupport::TestServices doubles(f.roots);
    configure(doubles, f);
    const BackupSources sources{doubles.paths.supportFolder(), QString()};
    for (auto _ : state) {
        const BackupOutcome outcome = ZipBackup::run(sources, doubles.settings, &doubles.log);
        // All three conditions are needed: a run that left out one of the archives would otherwise
        // pass for a fast one.
        if (!outcome.failures.isEmpty() || outcome.databaseTarget.isEmpty() || !outcome.attachmentsWritten)
            state.SkipWithError("the backup failed");
    }
    // Adds up every file in the backup folder after the last pass, in units of 1,000,000 bytes:
    // 20,480,000 bytes show as 20.48.
    qint64 bytes = 0;
    for (const QFileInfo& zip : QDir(f.backup).entryInfoList(QDir::Files))
        bytes += zip.size();
    state.counters["zip MB in backup folder"] = double(bytes) / 1e6;
}
BENCHMARK(BM_BackupTenYearsAnd200Attachments)->Unit(benchmark::kMillisecond)->Iterations(5);

static void BM_StartupWithBackupOn(benchmark::State& state)
{
    QTemporaryDir home;
    Folders f;
    if (!makeFolders(home.path(), f))
        state.SkipWithError("the folders could not be written");
    ImageLibrary images(QStringLiteral(SELVANO_SOURCE_RESOURCES));
    for (auto _ : state) {
        // Services, controllers, delegate and window are new in each pass, so every pass is a
        // whole start-up on the same folders. Only the image library is shared.
        testsupport::TestServices doubles(f.roots);
        configure(doubles, f);
        doubles.settings.setBool(QStringLiteral("prefsMakeBackup"), true);
        // Indexes count from zero: 9 and 11 select the tenth year and its twelfth tab, whose 300
        // entries are checked below.
        doubles.settings.setInteger(QStringLiteral("yearControllerSelectionIndex"), 9);
        doubles.settings.setInteger(QStringLiteral("listControllerSelectionIndex"), 11);
        QObject owner;
        SharedControllers ctl = makeSharedControllers(&owner);
        SelvanoAppDelegate delegate(doubles.services, ctl);
        MainWindow window(ctl, &images);
        delegate.setWindows(&window);
        ZipBackup backup(doubles.services);
        // The runner has to be in place before awakeFromNib begins the start-up.
        delegate.startUp().setBackupRunner([&] { backup.performBackup(delegate.databaseFile()); });
        delegate.awakeFromNib();
        // Moves the test scheduler's clock on by 0.1 s, so work delayed up to then runs without a
        // real wait.
        doubles.scheduler.advance(0.1);
        QApplication::processEvents();
        if (ctl.itemsController->arrangedCount() != 300)
            state.SkipWithError("the selected tab is not shown");
        state.PauseTiming();
        // The wait is not timed, since the worker's archives are not part of the start-up. It must
        // come before lastOutcome is read and before the objects of this pass are destroyed. A
        // missing outcome also counts as failure, which proves that a backup really ran.
        backup.waitForFinished();
        if (!backup.lastOutcome() || !backup.lastOutcome()->failures.isEmpty())
            state.SkipWithError("the backup failed");
        window.hide();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartupWithBackupOn)->Unit(benchmark::kMillisecond)->Iterations(5);
