// How the running program answers, measured from outside it, as the window manager and the user
// see it. Run it on a display with a window manager, as on a desktop:
//   xvfb-run -a -s '-screen 0 1280x1024x24' sh -c 'openbox & sleep 1; bench_responsiveness'
// (on a bare X server the pings go to the program's top-level window all the same; the idle
// figures want the window manager, which activates the window).
//
//   - The autosave after one change: a test build of the program (selvano_driven) types one entry
//     through its entry window and is then left alone. From then until 3 s after the next autosave
//     has replaced the database file, a _NET_WM_PING goes to its main window every 5 ms (as a
//     window manager asks whether a window still answers) and the time until each answer comes
//     back is recorded. The main thread answers them, so the longest answer is the longest time the
//     event loop stood still; the longest before the save is the baseline of the busy machine.
//   - Wake-ups when idle in front: the real program with its main window active and the pointer
//     resting on it, nothing happening; every thread's wake-ups (voluntary context switches, from
//     /proc/PID/task/TID/status) over 10 s, per thread. With SELVANO_BENCH_STRACE naming a file,
//     strace follows the idle program's threads meanwhile and writes what wakes them there.
//
//   Each size is measured on two books: the benchmarks' user book (makeUserBook) and the same
//   book with every key of every entry filled in (makeEveryKeyBook), the larger file.
//
// Usage: bench_responsiveness [--runs 3] [--sizes 36000,144000] [--books user,every] [--no-stall] [--no-idle]
// SELVANO_BENCH_PROGRAM and SELVANO_BENCH_DRIVEN name other builds to start in place of this one's.
#include "benchdata.h"
#include "model/archive.h"
#include "platform/numericlocale.h"
#include "support/programfixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>

#include <xcb/xcb.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace selvano;

namespace {

QString k(const char* s)
{
    return QString::fromUtf8(s);
}

QByteArray settingsFor(int years)
{
    return programfixture::settingsDocument(programfixture::setUpUserSettings() +
                                            QByteArrayLiteral("<key>updateTo4.0</key><true/>\n"
                                                              "<key>prefsAlwaysShowWelcomeSheet</key><true/>\n"
                                                              "<key>clientControllerSelectionIndex</key><integer>0</integer>\n"
                                                              "<key>yearControllerSelectionIndex</key><integer>") +
                                            QByteArray::number(years - 1) +
                                            QByteArrayLiteral("</integer>\n<key>listControllerSelectionIndex</key><integer>11</integer>\n"));
}

// The modification time of a file in nanoseconds, with its inode: a new file written in its place changes it.
qint64 fileMark(const QString& path)
{
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return -1;
    return qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec + qint64(st.st_ino);
}

class Display {
public:
    Display()
    {
        m_c = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(m_c))
            return;
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_c)).data->root;
        m_protocols = atom("WM_PROTOCOLS");
        m_ping = atom("_NET_WM_PING");
        m_pid = atom("_NET_WM_PID");
        m_clients = atom("_NET_CLIENT_LIST");
        m_active = atom("_NET_ACTIVE_WINDOW");
        // Answers go to the root window, to those who follow its structure (Qt) or its substructure.
        const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(m_c, m_root, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(m_c);
        m_ok = true;
    }
    ~Display()
    {
        if (m_c)
            xcb_disconnect(m_c);
    }
    bool ok() const { return m_ok; }
    int fd() const { return xcb_get_file_descriptor(m_c); }

    // The window manager's client window of the process that is mapped (its main window); 0 when none.
    // Without a window manager (a bare Xvfb) the program's top-level windows are the root's children.
    xcb_window_t windowOf(qint64 pid)
    {
        std::vector<uint32_t> clients = cardinals(m_root, m_clients);
        if (clients.empty()) {
            if (xcb_query_tree_reply_t* tree = xcb_query_tree_reply(m_c, xcb_query_tree(m_c, m_root), nullptr)) {
                const xcb_window_t* children = xcb_query_tree_children(tree);
                clients.assign(children, children + xcb_query_tree_children_length(tree));
                free(tree);
            }
        }
        for (uint32_t w : clients) {
            const std::vector<uint32_t> owner = cardinals(w, m_pid);
            if (owner.empty() || owner.front() != uint32_t(pid))
                continue;
            xcb_get_window_attributes_reply_t* a =
                xcb_get_window_attributes_reply(m_c, xcb_get_window_attributes(m_c, w), nullptr);
            const bool viewable = a && a->map_state == XCB_MAP_STATE_VIEWABLE;
            free(a);
            if (viewable)
                return w;
        }
        return 0;
    }

    // Brings the window to the front as a click on it in the task bar does, and rests the pointer on it.
    void activate(xcb_window_t w)
    {
        xcb_client_message_event_t e = {};
        e.response_type = XCB_CLIENT_MESSAGE;
        e.format = 32;
        e.window = w;
        e.type = m_active;
        e.data.data32[0] = 2; // from a pager
        e.data.data32[1] = XCB_CURRENT_TIME;
        xcb_send_event(m_c, 0, m_root, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                       reinterpret_cast<const char*>(&e));
        xcb_get_geometry_reply_t* g = xcb_get_geometry_reply(m_c, xcb_get_geometry(m_c, w), nullptr);
        if (g) {
            xcb_warp_pointer(m_c, XCB_NONE, w, 0, 0, 0, 0, int16_t(g->width / 2), int16_t(g->height / 2));
            free(g);
        }
        xcb_flush(m_c);
    }

    void ping(xcb_window_t w, uint32_t number)
    {
        xcb_client_message_event_t e = {};
        e.response_type = XCB_CLIENT_MESSAGE;
        e.format = 32;
        e.window = w;
        e.type = m_protocols;
        e.data.data32[0] = m_ping;
        e.data.data32[1] = XCB_CURRENT_TIME;
        e.data.data32[2] = w;
        e.data.data32[3] = number;
        xcb_send_event(m_c, 0, w, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&e));
        xcb_flush(m_c);
    }

    // The numbers of the pings answered since the last call.
    std::vector<uint32_t> answers(xcb_window_t w)
    {
        std::vector<uint32_t> out;
        while (xcb_generic_event_t* ev = xcb_poll_for_event(m_c)) {
            if ((ev->response_type & 0x7f) == XCB_CLIENT_MESSAGE) {
                const auto* m = reinterpret_cast<const xcb_client_message_event_t*>(ev);
                if (m->type == m_protocols && m->data.data32[0] == m_ping && m->data.data32[2] == w)
                    out.push_back(m->data.data32[3]);
            }
            free(ev);
        }
        return out;
    }

private:
    xcb_atom_t atom(const char* name)
    {
        xcb_intern_atom_reply_t* r =
            xcb_intern_atom_reply(m_c, xcb_intern_atom(m_c, 0, uint16_t(strlen(name)), name), nullptr);
        const xcb_atom_t a = r ? r->atom : XCB_NONE;
        free(r);
        return a;
    }
    std::vector<uint32_t> cardinals(xcb_window_t w, xcb_atom_t property)
    {
        std::vector<uint32_t> out;
        xcb_get_property_reply_t* r =
            xcb_get_property_reply(m_c, xcb_get_property(m_c, 0, w, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 4096), nullptr);
        if (r && r->format == 32) {
            const auto* v = static_cast<const uint32_t*>(xcb_get_property_value(r));
            out.assign(v, v + xcb_get_property_value_length(r) / 4);
        }
        free(r);
        return out;
    }

    xcb_connection_t* m_c = nullptr;
    xcb_window_t m_root = 0;
    xcb_atom_t m_protocols = 0, m_ping = 0, m_pid = 0, m_clients = 0, m_active = 0;
    bool m_ok = false;
};

// A process started in a private HOME with the books, on this display; ended by SIGTERM.
struct Started {
    std::unique_ptr<QProcess> process;
    qint64 pid = 0;
};

Started start(const QString& program, QProcessEnvironment env, const QString& runtime)
{
    Started s;
    env.insert(k("XDG_RUNTIME_DIR"), runtime);
    s.process = std::make_unique<QProcess>();
    s.process->setProcessChannelMode(QProcess::SeparateChannels);
    s.process->setProcessEnvironment(env);
    s.process->start(program, {});
    if (s.process->waitForStarted(10000))
        s.pid = s.process->processId();
    return s;
}

void stop(Started& s)
{
    if (!s.pid)
        return;
    ::kill(pid_t(s.pid), SIGTERM);
    if (!s.process->waitForFinished(60000))
        s.process->kill();
    s.process->waitForFinished(5000);
}

struct StallFigures {
    bool ok = false;
    double before = -1;     // the longest answer before the save
    double around = -1;     // the longest answer from the save's start to 3 s after the file changed
    double aroundP99 = -1;
    double worstAt = 0;     // when the longest was sent, in ms relative to the file's change
    double writerAt = 0;    // when the writer thread came, in ms relative to the file's change
    int pings = 0;
};

StallFigures stallOfAutosave(Display& x, const QString& driven, const QProcessEnvironment& base, const QString& db,
                             const QString& runtime)
{
    StallFigures f;
    QProcessEnvironment env = base;
    env.insert(k("SELVANO_DRIVE_ONE_CHANGE"), k("1"));
    Started p = start(driven, env, runtime);
    if (!p.pid)
        return f;
    // The driver tells when its entry is saved.
    QByteArray said;
    QElapsedTimer wait;
    wait.start();
    while (!said.contains("entry saved") && p.process->state() == QProcess::Running && wait.elapsed() < 120000) {
        p.process->waitForReadyRead(100);
        said += p.process->readAllStandardError();
    }
    xcb_window_t w = 0;
    if (said.contains("entry saved"))
        programfixture::waitFor([&] { return (w = x.windowOf(p.pid)) != 0; }, 5000);
    if (!w) {
        fprintf(stderr, "the driven program did not save its entry on a window: %s\n", said.constData());
        stop(p);
        return f;
    }
    const qint64 markBefore = fileMark(db);
    struct Ping {
        double sent;
        double answered;
    };
    std::vector<Ping> pings;
    QElapsedTimer t;
    t.start();
    const auto now = [&t] { return double(t.nsecsElapsed()) / 1e6; };
    // The save starts on the main thread (its frozen copy), then writes on a thread of its own: the
    // first thread more than the idle program has marks (about) its start.
    const QString tasks = QStringLiteral("/proc/%1/task").arg(p.pid);
    const qsizetype idleThreads = QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size();
    double nextSend = 0, nextLook = 0, changedAt = -1, writerAt = -1, end = 60000;
    x.answers(w);
    while (now() < end && p.process->state() == QProcess::Running) {
        const double at = now();
        if (at >= nextSend) {
            x.ping(w, uint32_t(pings.size()));
            pings.push_back({at, -1});
            nextSend += 5;
        }
        if (at >= nextLook) {
            nextLook = at + 20;
            if (writerAt < 0 && QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size() > idleThreads)
                writerAt = at;
            if (changedAt < 0 && fileMark(db) != markBefore) {
                changedAt = at;
                end = at + 3000;
            }
        }
        pollfd pfd = {x.fd(), POLLIN, 0};
        ::poll(&pfd, 1, std::max(0, int(std::min(nextSend, nextLook) - now())));
        const double got = now();
        for (uint32_t n : x.answers(w))
            if (n < pings.size() && pings[n].answered < 0)
                pings[n].answered = got;
    }
    const double last = now();
    if (p.process->state() != QProcess::Running)
        fprintf(stderr, "the driven program ended before its autosave (status %d)\n", p.process->exitCode());
    stop(p);
    if (qEnvironmentVariableIsSet("SELVANO_BENCH_VERBOSE")) // what the program said after its entry
        fprintf(stderr, "%s", p.process->readAllStandardError().constData());
    if (changedAt < 0) {
        fprintf(stderr, "no autosave within a minute\n");
        return f;
    }
    if (FILE* trace = qEnvironmentVariableIsSet("SELVANO_BENCH_PING_TRACE") ? fopen(qgetenv("SELVANO_BENCH_PING_TRACE").constData(), "w") : nullptr) {
        // sent (ms from the file's change), answer time (ms; -1 when none came)
        for (const Ping& ping : pings)
            fprintf(trace, "%.1f %.1f\n", ping.sent - changedAt, ping.answered < 0 ? -1.0 : ping.answered - ping.sent);
        fclose(trace);
    }
    // The save: from a second before its writer thread came (its copy is made before) to 3 s after
    // the file was replaced; before it, from 2 s after the entry (the program quiet again).
    const double saveFrom = (writerAt >= 0 && writerAt < changedAt ? writerAt : changedAt - 6000) - 1000;
    f.writerAt = writerAt >= 0 ? writerAt - changedAt : 0;
    std::vector<double> around;
    for (const Ping& ping : pings) {
        const double latency = (ping.answered < 0 ? last : ping.answered) - ping.sent;
        if (ping.sent < 2000)
            continue;
        if (ping.sent < saveFrom) {
            f.before = std::max(f.before, latency);
        } else {
            if (latency > f.around) {
                f.around = latency;
                f.worstAt = ping.sent - changedAt;
            }
            around.push_back(latency);
        }
    }
    std::sort(around.begin(), around.end());
    if (!around.empty())
        f.aroundP99 = around[size_t(double(around.size() - 1) * 0.99)];
    f.pings = int(pings.size());
    f.ok = true;
    return f;
}

// Context switches of each thread of a process, by the thread's name (threads of one name summed).
QMap<QString, qint64> switchesByThread(qint64 pid)
{
    QMap<QString, qint64> out;
    const QString folder = QStringLiteral("/proc/%1/task").arg(pid);
    for (const QString& tid : QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(folder + QLatin1Char('/') + tid + QStringLiteral("/comm"));
        if (!comm.open(QIODevice::ReadOnly))
            continue;
        const QString name = QString::fromUtf8(comm.readAll().trimmed());
        QFile status(folder + QLatin1Char('/') + tid + QStringLiteral("/status"));
        if (!status.open(QIODevice::ReadOnly))
            continue;
        // A wake-up is a voluntary switch: the thread slept until something woke it. (The others
        // are the thread's being put aside for another process, which a busy machine does.)
        qint64 n = 0;
        for (const QByteArray& line : status.readAll().split('\n'))
            if (line.startsWith("voluntary_ctxt_switches:"))
                n += line.mid(line.indexOf(':') + 1).trimmed().toLongLong();
        out[name] += n;
    }
    return out;
}

struct IdleFigures {
    bool ok = false;
    double perSecond = -1;
    QMap<QString, double> byThread;
};

IdleFigures idleWakeUps(Display& x, const QString& program, const QProcessEnvironment& env, const QString& runtime)
{
    IdleFigures f;
    Started p = start(program, env, runtime);
    if (!p.pid)
        return f;
    xcb_window_t w = 0;
    programfixture::waitFor([&] { return (w = x.windowOf(p.pid)) != 0; }, 60000);
    if (!w) {
        stop(p);
        return f;
    }
    // Ready: no CPU time used for a second.
    qint64 ticks = -1;
    QElapsedTimer quiet;
    quiet.start();
    QElapsedTimer limit;
    limit.start();
    while (limit.elapsed() < 60000) {
        QThread::msleep(50);
        const qint64 now = programfixture::processTicks(p.pid);
        if (now != ticks) {
            ticks = now;
            quiet.restart();
        } else if (quiet.elapsed() > 1000) {
            break;
        }
    }
    x.activate(w);
    QThread::sleep(3); // the fade of the side view under the pointer ends
    std::unique_ptr<QProcess> trace;
    if (const QString file = qEnvironmentVariable("SELVANO_BENCH_STRACE"); !file.isEmpty()) {
        trace = std::make_unique<QProcess>();
        trace->start(k("strace"), {k("-f"), k("-tt"), k("-o"), file, k("-p"), QString::number(p.pid)});
        trace->waitForStarted(5000);
        QThread::sleep(1);
    }
    const QMap<QString, qint64> before = switchesByThread(p.pid);
    QElapsedTimer t;
    t.start();
    QThread::sleep(10);
    if (trace) {
        ::kill(pid_t(trace->processId()), SIGINT);
        trace->waitForFinished(5000);
    }
    const double seconds = double(t.nsecsElapsed()) / 1e9;
    const QMap<QString, qint64> after = switchesByThread(p.pid);
    stop(p);
    qint64 total = 0;
    for (auto it = after.cbegin(); it != after.cend(); ++it) {
        const qint64 n = it.value() - before.value(it.key());
        total += n;
        if (n > 0)
            f.byThread[it.key()] = double(n) / seconds;
    }
    f.perSecond = double(total) / seconds;
    f.ok = true;
    return f;
}

double loadAverage()
{
    double l = -1;
    if (FILE* f = fopen("/proc/loadavg", "r")) {
        if (fscanf(f, "%lf", &l) != 1)
            l = -1;
        fclose(f);
    }
    return l;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    selvano::useCNumbersInCLibrary();
    int runs = 3;
    bool stall = true, idle = true;
    QList<int> sizes = {36000, 144000};
    QStringList books = {k("user"), k("every")};
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == k("--runs") && i + 1 < args.size()) {
            runs = args[++i].toInt();
        } else if (args[i] == k("--sizes") && i + 1 < args.size()) {
            sizes.clear();
            for (const QString& s : args[++i].split(QLatin1Char(',')))
                sizes << s.toInt();
        } else if (args[i] == k("--books") && i + 1 < args.size()) {
            books = args[++i].split(QLatin1Char(','));
        } else if (args[i] == k("--no-stall")) {
            stall = false;
        } else if (args[i] == k("--no-idle")) {
            idle = false;
        }
    }
    Display x;
    if (qEnvironmentVariableIsEmpty("DISPLAY") || !x.ok()) {
        fprintf(stderr, "run it on a display with a window manager: xvfb-run -a sh -c 'openbox & sleep 1; %s'\n", argv[0]);
        return 2;
    }
    const QString program = qEnvironmentVariableIsSet("SELVANO_BENCH_PROGRAM") ? qEnvironmentVariable("SELVANO_BENCH_PROGRAM")
                                                                               : k(SELVANO_PROGRAM);
    const QString driven = qEnvironmentVariableIsSet("SELVANO_BENCH_DRIVEN") ? qEnvironmentVariable("SELVANO_BENCH_DRIVEN")
                                                                             : k(SELVANO_DRIVEN_PROGRAM);
    for (int entries : sizes) {
        for (const QString& book : books) {
            if (entries < 3600 || entries % 3600 != 0) {
                fprintf(stderr, "sizes are multiples of 3600 entries\n");
                return 2;
            }
            if (book != k("user") && book != k("every")) {
                fprintf(stderr, "the books are \"user\" and \"every\"\n");
                return 2;
            }
            QTemporaryDir home(QDir::tempPath() + QStringLiteral("/selvano-bench-XXXXXX"));
            QTemporaryDir runtime(QDir::tempPath() + QStringLiteral("/selvano-bench-runtime-XXXXXX"));
            QFile::setPermissions(runtime.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
            const QString root = home.path();
            const QString db = programfixture::databasePath(root);
            const QByteArray archive = archiveRecordList(k("clients"), book == k("every") ? bench::makeEveryKeyBook(entries / 3600, 12, 300)
                                                                                            : bench::makeUserBook(entries / 3600, 12, 300));
            QProcessEnvironment env = programfixture::privateHomeEnvironment(root);
            env.insert(k("SELVANO_RESOURCES"), k(SELVANO_SOURCE_RESOURCES));
            env.insert(k("QT_QPA_PLATFORM"), k("xcb"));
            printf("%d entries, %s (database %.1f MB), %d runs:\n", entries,
                   book == k("every") ? "every key of every entry set" : "the user book", double(archive.size()) / 1e6, runs);
            fflush(stdout);
            std::vector<double> worst, before, wakes;
            for (int r = 0; r < runs; ++r) {
                // Fresh books each time: a run's change and quit write their own.
                if (!programfixture::writeFile(db, archive) ||
                    !programfixture::writeFile(programfixture::settingsPath(root), settingsFor(entries / 3600)))
                    return 1;
                if (stall) {
                    const StallFigures s = stallOfAutosave(x, driven, env, db, runtime.path());
                    if (s.ok) {
                        printf("  autosave after one change: longest answer %.0f ms (sent %+.0f ms from the file's change, "
                               "the writer came at %+.0f ms), 99th percentile %.0f ms; before the save %.0f ms; %d pings; load %.1f\n",
                               s.around, s.worstAt, s.writerAt, s.aroundP99, s.before, s.pings, loadAverage());
                        worst.push_back(s.around);
                        before.push_back(s.before);
                    }
                }
                if (!programfixture::writeFile(db, archive) ||
                    !programfixture::writeFile(programfixture::settingsPath(root), settingsFor(entries / 3600)))
                    return 1;
                if (idle) {
                    const IdleFigures i = idleWakeUps(x, program, env, runtime.path());
                    if (i.ok) {
                        QStringList threads;
                        for (auto it = i.byThread.cbegin(); it != i.byThread.cend(); ++it)
                            threads << QStringLiteral("%1 %2").arg(it.key()).arg(it.value(), 0, 'f', 1);
                        printf("  idle in front: %.1f wake-ups a second (%s); load %.1f\n", i.perSecond,
                               qPrintable(threads.join(QStringLiteral(", "))), loadAverage());
                        wakes.push_back(i.perSecond);
                    }
                }
                fflush(stdout);
            }
            if (stall)
                printf("  median: longest stall of the autosave %.0f ms (before it %.0f ms)\n", programfixture::median(worst), programfixture::median(before));
            if (idle)
                printf("  median: %.1f wake-ups a second idle in front\n", programfixture::median(wakes));
            fflush(stdout);
        }
    }
    return 0;
}
