// Start to ready and peak memory of the real program, side by side with HomeBank (the Debian
// package), on the same books: ten (or forty) years of twelve tabs of 300 entries made as the
// program makes them (bench::makeUserBook), written once as our database and once, entry for
// entry, as a HomeBank file. Each program is started the same way on the same display, in turns:
//   - start to ready: from the start until the process has gone quiet (no CPU time used for
//     0.5 s after its window showed and its books were loaded): the time of its last busy tick;
//     ours twice: as at first, with the welcome sheet shown 0.4 s after the main window is
//     wired, and with the sheet switched off, as a returning user mostly has it;
//   - peak memory: the process's VmHWM, until it ended after a SIGTERM.
// Run it on a display both programs use, with a window manager as on a desktop, e.g.
//   xvfb-run -a sh -c 'openbox & sleep 1; bench_homebank'
// (on a bare X server without one, HomeBank takes about 0.4 s and 50 MiB more than on a
// desktop, which flatters the comparison).
//
// Usage: bench_homebank [--runs 3] [--sizes 36000,144000] [--write-books FOLDER]
// --write-books writes each size's books under FOLDER/ENTRIES (a home folder with the settings
// and the database of a returning user, the welcome sheet switched off, and books.xhb) and
// ends, for profiling the program by hand: HOME=FOLDER/36000 XDG_CONFIG_HOME=... selvano.
// SELVANO_BENCH_PROGRAM names another program to start in place of this build's.
#include "benchdata.h"
#include "model/archive.h"
#include "platform/numericlocale.h"
#include "support/programfixture.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <unistd.h>

using namespace selvano;

namespace {

QString k(const char* s)
{
    return QString::fromUtf8(s);
}

using programfixture::writeFile;

// welcomeSheet: whether the user left the welcome sheet on (as it is at first); a user of ten
// years of books has mostly switched it off in its own checkbox. Both are settings of a
// returning user, upgraded long ago: without "updateTo4.0" the start's upgrade would switch
// the sheet on again.
QByteArray selvanoSettings(int years, bool welcomeSheet)
{
    return programfixture::settingsDocument(programfixture::setUpUserSettings() + QByteArrayLiteral("<key>updateTo4.0</key><true/>\n") +
                                            (welcomeSheet ? QByteArray() : QByteArrayLiteral("<key>prefsAlwaysShowWelcomeSheet</key><true/>\n")) +
                                            QByteArrayLiteral(R"(<key>clientControllerSelectionIndex</key><integer>0</integer>
<key>yearControllerSelectionIndex</key><integer>)") +
           QByteArray::number(years - 1) + QByteArrayLiteral(R"(</integer>
<key>listControllerSelectionIndex</key><integer>11</integer>
)"));
}

struct Figures {
    double readyMs = -1;
    double cpuMs = -1; // CPU time (user and system) until ready
    qint64 peakKb = -1;
};

// Every program started gets a runtime folder of its own (private, as the desktop makes it): a
// Selvano running in the same session would otherwise take the start's hand-over and end it.
Figures run(const QString& program, const QStringList& args, QProcessEnvironment env)
{
    Figures f;
    QTemporaryDir runtime(QDir::tempPath() + QStringLiteral("/selvano-bench-runtime-XXXXXX"));
    if (!runtime.isValid() || !QFile::setPermissions(runtime.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                                          QFileDevice::ExeOwner))
        return f;
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.setProcessEnvironment(env);
    QElapsedTimer t;
    t.start();
    p.start(program, args);
    if (!p.waitForStarted(10000))
        return f;
    const qint64 pid = p.processId();
    qint64 peak = 0, ticks = -1;
    double lastBusy = 0;
    // Quiet for half a second after it was busy: ready.
    while (p.state() == QProcess::Running && t.elapsed() < 120000) {
        QThread::usleep(2000);
        const qint64 now = programfixture::processTicks(pid);
        const double at = double(t.nsecsElapsed()) / 1e6;
        if (now != ticks) {
            ticks = now;
            lastBusy = at;
        }
        peak = std::max(peak, programfixture::processStatusKb(pid, "VmHWM:"));
        if (ticks > 0 && at - lastBusy > 500)
            break;
    }
    f.readyMs = lastBusy;
    f.cpuMs = programfixture::processCpuMs(pid);
    ::kill(pid_t(pid), SIGTERM);
    while (p.state() != QProcess::NotRunning) {
        peak = std::max(peak, programfixture::processStatusKb(pid, "VmHWM:"));
        p.waitForFinished(2);
    }
    f.peakKb = peak;
    return f;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    selvano::useCNumbersInCLibrary();
    int runs = 3;
    QList<int> sizes = {36000, 144000};
    QString writeBooks;
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == k("--runs") && i + 1 < args.size()) {
            runs = args[++i].toInt();
        } else if (args[i] == k("--write-books") && i + 1 < args.size()) {
            writeBooks = args[++i];
        } else if (args[i] == k("--sizes") && i + 1 < args.size()) {
            sizes.clear();
            for (const QString& s : args[++i].split(QLatin1Char(',')))
                sizes << s.toInt();
        }
    }
    if (writeBooks.isEmpty() && qEnvironmentVariableIsEmpty("DISPLAY")) {
        fprintf(stderr, "run it on a display: xvfb-run -a %s\n", argv[0]);
        return 2;
    }
    const QString selvano = qEnvironmentVariableIsSet("SELVANO_BENCH_PROGRAM") ? qEnvironmentVariable("SELVANO_BENCH_PROGRAM")
                                                                               : k(SELVANO_PROGRAM);
    for (int entries : sizes) {
        if (entries < 3600 || entries % 3600 != 0) {
            fprintf(stderr, "sizes are multiples of 3600 entries\n");
            return 2;
        }
        QTemporaryDir home(QDir::tempPath() + QStringLiteral("/selvano-bench-XXXXXX"));
        const QString root = writeBooks.isEmpty() ? home.path() : writeBooks + QLatin1Char('/') + QString::number(entries);
        const RecordList clients = bench::makeUserBook(entries / 3600, 12, 300);
        const QString db = programfixture::databasePath(root);
        const QString xhb = root + k("/books.xhb");
        const QByteArray archive = archiveRecordList(k("clients"), clients);
        const QByteArray homeBank = bench::homeBankFile(clients);
        if (!writeFile(db, archive) || !writeFile(xhb, homeBank)) {
            fprintf(stderr, "cannot write the books\n");
            return 1;
        }
        QProcessEnvironment env = programfixture::privateHomeEnvironment(root);
        if (!writeBooks.isEmpty()) {
            if (!writeFile(programfixture::settingsPath(root), selvanoSettings(entries / 3600, false)))
                return 1;
            printf("%s: %d entries (database %.1f MB, HomeBank file %.1f MB)\n", qPrintable(root), entries,
                   double(archive.size()) / 1e6, double(homeBank.size()) / 1e6);
            continue;
        }
        env.insert(k("SELVANO_RESOURCES"), k(SELVANO_SOURCE_RESOURCES));
        env.insert(k("QT_QPA_PLATFORM"), k("xcb"));
        std::vector<double> ourReady, quietReady, theirReady, ourPeak, quietPeak, theirPeak, quietCpu, theirCpu;
        for (int r = 0; r < runs; ++r) {
            // Fresh settings each time: a run's quit writes its own.
            if (!writeFile(programfixture::settingsPath(root), selvanoSettings(entries / 3600, true)))
                return 1;
            const Figures ours = run(selvano, {}, env);
            if (!writeFile(programfixture::settingsPath(root), selvanoSettings(entries / 3600, false)))
                return 1;
            const Figures quiet = run(selvano, {}, env);
            const Figures theirs = run(k("homebank"), {xhb}, env);
            quietReady.push_back(quiet.readyMs);
            quietCpu.push_back(quiet.cpuMs);
            theirCpu.push_back(theirs.cpuMs);
            ourReady.push_back(ours.readyMs);
            theirReady.push_back(theirs.readyMs);
            ourPeak.push_back(double(ours.peakKb) / 1024.0);
            quietPeak.push_back(double(quiet.peakKb) / 1024.0);
            theirPeak.push_back(double(theirs.peakKb) / 1024.0);
        }
        const double ready = programfixture::median(ourReady), hbReady = programfixture::median(theirReady);
        const double peak = programfixture::median(ourPeak), hbPeak = programfixture::median(theirPeak);
        printf("%d entries (database %.1f MB, HomeBank file %.1f MB), median of %d runs:\n", entries,
               double(archive.size()) / 1e6, double(homeBank.size()) / 1e6, runs);
        const double quietStart = programfixture::median(quietReady);
        printf("  start to ready: Selvano %.0f ms, HomeBank %.0f ms (%.2fx); the welcome sheet 0.4 s after the main\n"
               "                  window's wiring included\n", ready, hbReady, ready / hbReady);
        printf("  start to ready, welcome sheet switched off: Selvano %.0f ms (%.2fx)\n", quietStart, quietStart / hbReady);
        const double cpu = programfixture::median(quietCpu), hbCpu = programfixture::median(theirCpu);
        printf("  CPU of the start, welcome sheet switched off: Selvano %.0f ms, HomeBank %.0f ms (%.2fx)\n", cpu, hbCpu,
               cpu / hbCpu);
        printf("  peak memory:    Selvano %.1f MiB, HomeBank %.1f MiB (%.2fx)\n", peak, hbPeak, peak / hbPeak);
        const double quietPeakMiB = programfixture::median(quietPeak);
        printf("  peak memory, welcome sheet switched off: Selvano %.1f MiB (%.2fx)\n", quietPeakMiB, quietPeakMiB / hbPeak);
        fflush(stdout);
    }
    return 0;
}
