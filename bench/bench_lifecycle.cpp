// The life of a run with a large database, for 36,000 and 144,000 entries:
//
// The real program (started as the user starts it, offscreen, with a private HOME):
//   - time from start to the main window with the remembered tab ("started" in its log),
//   - peak resident memory of the whole process (VmHWM, read until it exits),
//   - bytes written to the database file while it sits idle through an autosave,
//   - time of the quit (SIGTERM: save and end).
// In-process, the delegate on the scripted services (manual clock), saving in the background
// as the program does:
//   - load, an idle autosave, one changed entry and the autosave after it, the save at quit:
//     the time of each on the main thread and the bytes written to the database file;
//   - while the autosave after the change writes, the main loop turns every millisecond:
//     the longest time it was kept from turning, and how long the save took in all.
//
// Usage: bench_lifecycle [--no-idle] [--sizes 36000,144000]
// SELVANO_BENCH_PROGRAM names another program to start in place of this build's.
// The idle phase waits 35 seconds of real time per size for the program's autosave.
#include "platform/numericlocale.h"
#include "benchdata.h"
#include "model/appdelegate.h"
#include "model/archive.h"
#include "platform/images.h"
#include "shell/mainwindow.h"
#include "support/modelfixture.h"
#include "support/programfixture.h"
#include "support/servicesfixture.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <sys/stat.h>
#include <unistd.h>

using namespace selvano;

namespace {

struct FileStamp {
    bool exists = false;
    qint64 size = 0;
    qint64 inode = 0;
    qint64 mtimeNs = 0;
    bool operator==(const FileStamp&) const = default;
};

FileStamp stamp(const QString& path)
{
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    return {true, qint64(st.st_size), qint64(st.st_ino), qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

// Bytes written to the file between two stamps: every write replaces the whole file.
qint64 written(const FileStamp& before, const FileStamp& after)
{
    return before == after ? 0 : after.size;
}

// A database of `entries` entries: years of twelve tabs of 300 entries.
RecordList database(int entries)
{
    return bench::makeUserBook(entries / 3600, 12, 300);
}

QByteArray settingsPlist(int years)
{
    return programfixture::settingsDocument(QByteArrayLiteral(R"(<key>veryFirstAlertDone</key><true/>
<key>isWelcomeerShown</key><true/>
<key>isClientSetupDone</key><true/>
<key>5StartEver</key><true/>
<key>firstPrefsLoaded</key><true/>
<key>firstStepsDone</key><true/>
<key>clientControllerSelectionIndex</key><integer>0</integer>
<key>yearControllerSelectionIndex</key><integer>)") + QByteArray::number(years - 1) + QByteArrayLiteral(R"(</integer>
<key>listControllerSelectionIndex</key><integer>11</integer>
)"));
}

// CPU time of this thread, in milliseconds: steadier than the clock on a busy machine.
double threadCpuMs()
{
    timespec ts;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

struct ProgramFigures {
    double startMs = -1;
    double startCpuMs = -1;
    qint64 peakKb = -1;
    qint64 peakShownKb = -1; // the peak until the main window showed its tab
    qint64 peakIdleKb = -1;  // and until the end of the idle wait
    qint64 idleBytes = -1;
    double quitMs = -1;
    bool ok = false;
};

ProgramFigures runProgram(int entries, bool idle)
{
    ProgramFigures f;
    QTemporaryDir home(QDir::tempPath() + QStringLiteral("/selvano-bench-XXXXXX"));
    const QString root = home.path();
    QProcessEnvironment env = programfixture::privateHomeEnvironment(root);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("SELVANO_RESOURCES"), QStringLiteral(SELVANO_SOURCE_RESOURCES));
    const QString settings = programfixture::settingsPath(root);
    const QString db = programfixture::databasePath(root);
    QDir().mkpath(QFileInfo(settings).path());
    QDir().mkpath(QFileInfo(db).path());
    {
        QFile s(settings);
        if (!s.open(QIODevice::WriteOnly) || s.write(settingsPlist(entries / 3600)) < 0)
            return f;
        QFile d(db);
        if (!d.open(QIODevice::WriteOnly) || d.write(archiveRecordList(QStringLiteral("clients"), database(entries))) < 0)
            return f;
    }

    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.setProcessEnvironment(env);
    QByteArray output;
    QElapsedTimer t;
    t.start();
    // SELVANO_BENCH_PROGRAM runs another build of the program (an older one, for comparison).
    const QString program = qEnvironmentVariableIsSet("SELVANO_BENCH_PROGRAM") ? qEnvironmentVariable("SELVANO_BENCH_PROGRAM")
                                                                               : QStringLiteral(SELVANO_PROGRAM);
    p.start(program, {});
    if (!p.waitForStarted(10000))
        return f;
    const qint64 pid = p.processId();
    qint64 peak = 0;
    const auto poll = [&] {
        const qint64 hwm = programfixture::processStatusKb(pid, "VmHWM:");
        if (hwm > peak)
            peak = hwm;
    };
    while (!output.contains("started") && t.elapsed() < 120000) {
        p.waitForReadyRead(5);
        output += p.readAll();
        poll();
    }
    if (!output.contains("started")) {
        fprintf(stderr, "the program did not start:\n%s\n", output.constData());
        p.kill();
        p.waitForFinished();
        return f;
    }
    f.startMs = double(t.nsecsElapsed()) / 1e6;
    f.startCpuMs = programfixture::processCpuMs(pid);
    // Let the first events run (the remembered tab is selected 0.1 s after the load).
    for (int i = 0; i < 20; ++i) {
        QThread::msleep(25);
        poll();
    }
    f.peakShownKb = peak;
    if (idle) {
        const FileStamp before = stamp(db);
        QElapsedTimer w;
        w.start();
        while (w.elapsed() < 35000) {
            QThread::msleep(100);
            poll();
        }
        f.idleBytes = written(before, stamp(db));
        f.peakIdleKb = peak;
    }
    QElapsedTimer q;
    q.start();
    ::kill(pid_t(pid), SIGTERM);
    // VmHWM only grows: the last value read before the process ends is its peak.
    while (p.state() != QProcess::NotRunning) {
        poll();
        p.waitForFinished(2);
    }
    f.quitMs = double(q.nsecsElapsed()) / 1e6;
    f.peakKb = peak;
    f.ok = p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    return f;
}

struct InProcessFigures {
    double loadMs = -1, idleSaveMs = -1, changedSaveMs = -1, quitMs = -1;
    double longestStallMs = -1, saveDoneMs = -1;
    double loadCpu = -1, idleSaveCpu = -1, changedSaveCpu = -1, quitCpu = -1;
    qint64 idleBytes = -1, changedBytes = -1, quitBytes = -1, fileBytes = -1;
};

InProcessFigures runInProcess(int entries)
{
    InProcessFigures f;
    QTemporaryDir home(QDir::tempPath() + QStringLiteral("/selvano-bench-XXXXXX"));
    Paths::Roots roots = testsupport::TestServices::testRoots(home.path());
    roots.resources = QStringLiteral(SELVANO_SOURCE_RESOURCES);
    const Paths paths(roots);
    QDir().mkpath(paths.supportFolder());
    if (!testsupport::writeDatabase(paths, database(entries)))
        return f;
    const QString db = testsupport::databasePath(paths);
    f.fileBytes = QFileInfo(db).size();
    ImageLibrary images(paths.resourcesFolder());
    testsupport::TestServices doubles(roots);
    doubles.markStartedBefore();
    doubles.settings.setInteger(QStringLiteral("yearControllerSelectionIndex"), entries / 3600 - 1);
    doubles.settings.setInteger(QStringLiteral("listControllerSelectionIndex"), 11);
    QObject owner;
    SharedControllers ctl = makeSharedControllers(&owner);
    SelvanoAppDelegate delegate(doubles.services, ctl);
    delegate.setSavesInBackground(true);
    MainWindow window(ctl, &images);
    delegate.setWindows(&window);
    QElapsedTimer t;
    t.start();
    double cpu = threadCpuMs();
    delegate.awakeFromNib();
    doubles.scheduler.advance(0.1);
    QApplication::processEvents();
    f.loadMs = double(t.nsecsElapsed()) / 1e6;
    f.loadCpu = threadCpuMs() - cpu;
    if (ctl.itemsController->arrangedCount() != 300)
        fprintf(stderr, "the selected tab is not shown\n");

    FileStamp before = stamp(db);
    t.restart();
    cpu = threadCpuMs();
    doubles.scheduler.advance(30.0); // the autosave, nothing changed
    f.idleSaveMs = double(t.nsecsElapsed()) / 1e6;
    f.idleSaveCpu = threadCpuMs() - cpu;
    f.idleBytes = written(before, stamp(db));

    // One change: the title of the first entry of the selected tab.
    if (RecordPtr entry = ctl.itemsController->arrangedCount() > 0 ? ctl.itemsController->arrangedObjects().first() : nullptr)
        entry->setValue(QStringLiteral("title"), Value::string(QStringLiteral("Changed")));
    before = stamp(db);
    t.restart();
    cpu = threadCpuMs();
    doubles.scheduler.advance(30.0);
    f.changedSaveMs = double(t.nsecsElapsed()) / 1e6;
    f.changedSaveCpu = threadCpuMs() - cpu;
    // The main loop while the save writes: how long was it kept from turning at most?
    QElapsedTimer gap;
    gap.start();
    double longest = f.changedSaveMs;
    while (delegate.databaseFile().isSaving()) {
        QApplication::processEvents(QEventLoop::AllEvents, 1);
        longest = std::max(longest, double(gap.nsecsElapsed()) / 1e6);
        gap.restart();
        QThread::usleep(500);
    }
    f.longestStallMs = longest;
    f.saveDoneMs = double(t.nsecsElapsed()) / 1e6;
    f.changedBytes = written(before, stamp(db));

    before = stamp(db);
    t.restart();
    cpu = threadCpuMs();
    delegate.applicationWillTerminate();
    f.quitMs = double(t.nsecsElapsed()) / 1e6;
    f.quitCpu = threadCpuMs() - cpu;
    f.quitBytes = written(before, stamp(db));
    window.hide();
    return f;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    selvano::useCNumbersInCLibrary();
    bool idle = true;
    QList<int> sizes = {36000, 144000};
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == QStringLiteral("--no-idle")) {
            idle = false;
        } else if (args[i] == QStringLiteral("--sizes") && i + 1 < args.size()) {
            sizes.clear();
            for (const QString& s : args[++i].split(QLatin1Char(',')))
                sizes << s.toInt();
        }
    }
    for (int entries : sizes) {
        if (entries < 3600 || entries % 3600 != 0) {
            fprintf(stderr, "sizes are multiples of 3600 entries\n");
            return 2;
        }
        const InProcessFigures in = runInProcess(entries);
        printf("%d entries, file %.1f MB\n", entries, double(in.fileBytes) / 1e6);
        printf("  in-process (wall / CPU ms): load to the shown tab %.0f / %.0f; idle autosave %.3f / %.3f, %lld bytes written; "
               "one change, autosave on the main thread %.1f / %.1f, longest main-loop stall while it saved %.1f, "
               "saved after %.0f, %lld bytes; quit %.0f / %.0f, %lld bytes\n",
               in.loadMs, in.loadCpu, in.idleSaveMs, in.idleSaveCpu, (long long)in.idleBytes, in.changedSaveMs, in.changedSaveCpu,
               in.longestStallMs, in.saveDoneMs, (long long)in.changedBytes, in.quitMs, in.quitCpu, (long long)in.quitBytes);
        fflush(stdout);
        const ProgramFigures pr = runProgram(entries, idle);
        printf("  program: start to main window %.0f ms (CPU %.0f ms); peak memory %.1f MiB (%.1f MiB until the tab showed, "
               "%.1f MiB through the idle autosave); idle 35 s: %lld bytes written to the database; quit %.0f ms%s\n",
               pr.startMs, pr.startCpuMs, double(pr.peakKb) / 1024.0, double(pr.peakShownKb) / 1024.0,
               double(pr.peakIdleKb) / 1024.0, (long long)pr.idleBytes, pr.quitMs, pr.ok ? "" : " (FAILED)");
        fflush(stdout);
    }
    return 0;
}
