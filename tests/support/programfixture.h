#pragma once
// What the tests and benchmarks that start the real program share: where it keeps
// its settings and database under a HOME, the settings text of a user, a small
// database, waiting for a condition, and the figures of a process from /proc.
#include "model/record.h"
#include "support/testsupport.h"

#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QThread>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>
#include <unistd.h>

namespace selvano::programfixture {

// What a run of a program that quits by itself gave: whether it ended in time, its exit code
// and what it printed (standard output and errors together).
struct ProgramRun {
    bool ended = false;
    int exitCode = -1;
    std::string output;
};

// Runs `program` on a German desktop with `variable` set to `value` (the driver's road) and
// waits up to `waitMs` for it to quit; one that does not is killed. `more` sets further
// variables (another display, say).
inline ProgramRun runOnGermanDesktop(const QString& program, const QString& variable, const QString& value, int waitMs,
                                     const QList<std::pair<QString, QString>>& more = {})
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* var : {"LC_ALL", "LC_NUMERIC", "LC_MESSAGES", "LANGUAGE"})
        env.remove(QString::fromLatin1(var));
    env.insert(QStringLiteral("LANG"), QStringLiteral("de_DE.UTF-8"));
    env.insert(variable, value);
    for (const auto& [name, setting] : more)
        env.insert(name, setting);
    process.setProcessEnvironment(env);
    process.start(program);
    ProgramRun run;
    if (!process.waitForStarted(10000))
        return run;
    run.ended = process.waitForFinished(waitMs);
    run.output = process.readAll().toStdString();
    if (!run.ended) {
        process.kill();
        process.waitForFinished(5000);
    }
    run.exitCode = process.exitCode();
    return run;
}

// The program's settings file under `home`.
inline QString settingsPath(const QString& home)
{
    return home + QStringLiteral("/.config/brevalo/brevalo.plist");
}

// The program's database under `home`.
inline QString databasePath(const QString& home)
{
    return home + QStringLiteral("/.local/share/brevalo/brevalo.kxdb4");
}

// The same under the private HOME of this test process.
inline QString settingsPath()
{
    return settingsPath(testsupport::home());
}
inline QString databasePath()
{
    return databasePath(testsupport::home());
}

// The environment of a program whose HOME is `root`, with the XDG folders under it (made).
inline QProcessEnvironment privateHomeEnvironment(const QString& root)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    const std::pair<const char*, const char*> dirs[] = {
        {"HOME", ""}, {"XDG_CONFIG_HOME", "/.config"}, {"XDG_DATA_HOME", "/.local/share"}, {"XDG_CACHE_HOME", "/.cache"}};
    for (const auto& [var, sub] : dirs) {
        QDir().mkpath(root + QString::fromLatin1(sub));
        env.insert(QString::fromLatin1(var), root + QString::fromLatin1(sub));
    }
    return env;
}

// Writes a whole file, creating its folder.
inline bool writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// A settings file holding the given keys and values (XML property list lines).
inline QByteArray settingsDocument(const QByteArray& keys)
{
    return QByteArrayLiteral(R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0"><dict>
)") + keys + QByteArrayLiteral("</dict></plist>\n");
}

// The settings lines of a user who has set the program up and worked with it before.
inline QByteArray setUpUserSettings()
{
    return QByteArrayLiteral(R"(<key>veryFirstAlertDone</key><true/>
<key>isWelcomeerShown</key><true/>
<key>isClientSetupDone</key><true/>
<key>isSetupDone</key><true/>
<key>firstStartEver</key><true/>
<key>5StartEver</key><true/>
<key>firstPrefsLoaded</key><true/>
<key>firstStepsDone</key><true/>
)");
}

// The settings lines of the VAT rates 19, 7 and 5 %.
inline QByteArray vatRateSettings()
{
    return QByteArrayLiteral(R"(<key>prefs1Rate</key><integer>19</integer>
<key>prefs2Rate</key><integer>7</integer>
<key>prefs3Rate</key><integer>5</integer>
)");
}

// The settings lines that select the first client, its first year and that year's first tab.
inline QByteArray firstTabSelectedSettings()
{
    return QByteArrayLiteral(R"(<key>clientControllerSelectionIndex</key><integer>0</integer>
<key>yearControllerSelectionIndex</key><integer>0</integer>
<key>listControllerSelectionIndex</key><integer>0</integer>
)");
}

// A client with the year 2026 and its one empty tab ("Januar" of "Muster GmbH" unless named).
inline RecordList oneTabDatabase(const char* tabTitle = "Januar", const char* company = "Muster GmbH")
{
    const auto k = [](const char* s) { return QString::fromUtf8(s); };
    auto tab = Record::create(RecordType::Thelist);
    tab->setValue(k("title"), Value::string(k(tabTitle)));
    auto year = Record::create(RecordType::Year);
    year->setValue(k("dateValue"), Value::string(k("2026")));
    year->mutableRecords(k("thelists")) = {tab};
    auto client = Record::create(RecordType::Client);
    client->setValue(k("company"), Value::string(k(company)));
    client->mutableRecords(k("theYears")) = {year};
    return {client};
}

// The one tab of such a database.
inline RecordPtr firstTab(const RecordList& clients)
{
    return clients.first()->records(QStringLiteral("theYears")).first()->records(QStringLiteral("thelists")).first();
}

// The environment of a started program with its own runtime folder (made private to its owner),
// and the variables of `more` on top of this process's.
inline QProcessEnvironment withRuntime(const QString& runtimeFolder, const QProcessEnvironment& more = {})
{
    QDir().mkpath(runtimeFolder);
    QFile::setPermissions(runtimeFolder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeFolder);
    for (const QString& name : more.keys())
        env.insert(name, more.value(name));
    return env;
}

// One started program; its output collected (the log goes to stderr). Killed when still running
// at the end of the test.
struct Started {
    Started(const QString& program, const QStringList& arguments, const QProcessEnvironment& env)
    {
        process.setProcessEnvironment(env);
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(program, arguments);
        started = process.waitForStarted(10000);
    }
    ~Started()
    {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(5000);
        }
    }
    bool waitForOutput(const char* text, int ms = 60000)
    {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < ms && !output.contains(text)) {
            if (process.state() == QProcess::NotRunning)
                break;
            process.waitForReadyRead(50);
            output += process.readAll();
        }
        output += process.readAll();
        return output.contains(text);
    }
    bool finish(int ms = 120000)
    {
        const bool ended = process.waitForFinished(ms);
        output += process.readAll();
        return ended;
    }
    std::string text() const { return output.toStdString(); }

    QProcess process;
    QByteArray output;
    bool started = false;
};

// The middle of the figures of several runs (the upper one of an even count); -1 of none.
inline double median(std::vector<double> v)
{
    if (v.empty())
        return -1;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Whether the condition holds within `ms` milliseconds, asked every 25 ms.
inline bool waitFor(const std::function<bool()>& condition, int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        if (condition())
            return true;
        QThread::msleep(25);
    }
    return condition();
}

// A field of /proc/<pid>/status in kB ("VmHWM:", "VmRSS:"); -1 when unknown.
inline qint64 processStatusKb(qint64 pid, const char* field)
{
    QFile f(QStringLiteral("/proc/%1/status").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(int(qstrlen(field))).trimmed().split(' ').first().toLongLong();
    return -1;
}

// CPU ticks (user and system) a process has used so far; -1 when unknown.
inline qint64 processTicks(qint64 pid)
{
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray stat = f.readAll();
    // The fields after the command name (which may hold blanks) in parentheses.
    const QList<QByteArray> fields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13)
        return -1;
    return fields[11].toLongLong() + fields[12].toLongLong();
}

// CPU time (user and system) a process has used so far, in milliseconds; -1 when unknown.
inline double processCpuMs(qint64 pid)
{
    const qint64 ticks = processTicks(pid);
    return ticks < 0 ? -1 : double(ticks) * 1000.0 / double(sysconf(_SC_CLK_TCK));
}

} // namespace selvano::programfixture
