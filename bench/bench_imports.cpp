// Large imports through the real program, as the user's road runs them: the driven build of
// the program (the real program with a driver that works its menus, sheets and panels) starts
// with one empty tab, imports a file of 100,000 rows and quits, which saves. Measured from the
// start to the end of the process: the wall time, the CPU time and the peak resident memory;
// the saved database is read back and must hold every row.
//
//   CSV         100,000 rows of the nine-column layout (File > Import > Entries From CSV File…)
//   MoneyMoney  100,000 transactions (File > Import > Import MoneyMoney Transactions…), value date
//   Bill        25,000 invoices of 4 lines: 100,000 entries (a ".brevobill" handed over at start)
//   GrandTotal  100,000 invoices, one entry per invoice (File > Import > Aus externem Programm…)
//
// Usage: bench_imports [--rows N] [csv,moneymoney,bill,grandtotal]
// SELVANO_BENCH_DRIVEN names another driven program to start in place of this build's.
#include "model/archive.h"
#include "model/record.h"
#include "platform/bplist.h"
#include "platform/numericlocale.h"
#include "platform/plist.h"
#include "platform/value.h"
#include "support/programfixture.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <cstdio>
#include <unistd.h>

using namespace selvano;

namespace {

QString k(const char* s)
{
    return QString::fromUtf8(s);
}

using programfixture::writeFile;

QByteArray settingsPlist()
{
    return programfixture::settingsDocument(programfixture::setUpUserSettings() + QByteArrayLiteral(R"(<key>1CSVBOOL</key><true/>
<key>prefsAlwaysShowItemHelpDawer</key><false/>
)") + programfixture::vatRateSettings() +
                                            programfixture::firstTabSelectedSettings());
}

Value dateValue(int day)
{
    return Value::date(Date{788918400.0 + 86400.0 * (day % 365)}); // from 2026-01-01
}

QByteArray csvFile(int rows)
{
    QString text;
    text.reserve(rows * 80);
    const char* rates[] = {"19", "7", "0", "5"};
    for (int i = 1; i <= rows; ++i)
        text += QStringLiteral("%1.%2.26;B-%3;Bürobedarf Nr. %3;R-%3;Büro;4930;Bürobedarf;%4;%5%6,%7\r\n")
                    .arg(i % 28 + 1)
                    .arg(i % 12 + 1)
                    .arg(i)
                    .arg(QLatin1String(rates[i % 4]))
                    .arg(i % 3 ? QStringLiteral("-") : QString())
                    .arg(i % 1186 + 1)
                    .arg(i % 100, 2, 10, QLatin1Char('0'));
    return text.toUtf8();
}

QByteArray moneyMoneyFile(int rows)
{
    Array items;
    items.reserve(rows);
    for (int i = 0; i < rows; ++i) {
        Dict d;
        d.set(k("name"), Value::string(QStringLiteral("Gegenpartei %1 GmbH").arg(i % 97)));
        d.set(k("purpose"), Value::string(QStringLiteral("Rechnung Nr. %1 vom Monat %2").arg(i).arg(i % 12 + 1)));
        d.set(k("amount"), Value::real(i % 3 ? -(i % 1000) - 0.45 : 1190.0 + i));
        d.set(k("bookingDate"), dateValue(i));
        d.set(k("valueDate"), dateValue(i + 1));
        d.set(k("accountNumber"), Value::string(k("DE02100100100006820101")));
        items.append(Value::dict(d));
    }
    return writeBinaryPlist(Value::dict(Dict{{k("items"), Value::array(items)}}));
}

QByteArray billFile(int rows)
{
    Array invoices;
    const int perInvoice = 4;
    for (int i = 0; i < rows / perInvoice; ++i) {
        Array lines;
        for (int l = 0; l < perInvoice; ++l)
            lines.append(Value::dict(Dict{{k("title"), Value::string(QStringLiteral("Leistung %1").arg(l + 1))},
                                          {k("amount"), Value::real(100.0 + (i + l) % 900)},
                                          {k("isTax1Applied"), Value::boolean(l % 2 == 0)}}));
        invoices.append(Value::dict(Dict{{k("title"), Value::string(QStringLiteral("Kunde %1 GmbH").arg(i % 211))},
                                         {k("address"), Value::string(k("Hauptstr. 1\n12345 Berlin"))},
                                         {k("number"), Value::string(QStringLiteral("B-%1").arg(i))},
                                         {k("tax1Percent"), Value::real(0.19)},
                                         {k("status"), Value::int32(3)},
                                         {k("due"), dateValue(i)},
                                         {k("items"), Value::array(lines)}}));
    }
    return writeXmlPlist(Value::array(invoices));
}

QByteArray grandTotalFile(int rows)
{
    Array invoices;
    for (int i = 0; i < rows; ++i) {
        const double gross = 119.0 + i % 500;
        const Dict line{{k("name"), Value::string(k("Beratung"))},
                        {k("cost"), Value::real(gross)},
                        {k("taxPercentage"), Value::int32(19)},
                        {k("uid"), Value::string(QStringLiteral("L-%1").arg(i))}};
        invoices.append(Value::dict(Dict{{k("name"), Value::string(QStringLiteral("R-%1").arg(i))},
                                         {k("uid"), Value::string(QStringLiteral("A-%1").arg(i))},
                                         {k("clientName"), Value::string(QStringLiteral("Kunde %1 GmbH").arg(i % 211))},
                                         {k("gross"), Value::real(gross)},
                                         {k("dateDue"), dateValue(i)},
                                         {k("items"), Value::array({Value::dict(line)})}}));
    }
    return writeXmlPlist(Value::array(invoices));
}

struct Road {
    const char* name;
    const char* variable; // the driver's road
    const char* fileName;
    QByteArray (*make)(int rows);
    bool handedOver; // the file is given on the command line
    const char* done;   // what the driver says when the rows are in
};

const Road kRoads[] = {
    {"csv", "SELVANO_DRIVE_CSV", "Buchungen.csv", csvFile, false, "driver: CSV imported"},
    {"moneymoney", "SELVANO_DRIVE_MONEYMONEY", "Umsaetze.plist", moneyMoneyFile, false, "driver: MoneyMoney imported"},
    {"bill", "SELVANO_DRIVE_BILL", "Rechnungen.brevobill", billFile, true, "driver: Bill imported"},
    {"grandtotal", "SELVANO_DRIVE_GRANDTOTAL", "Rechnungen.selpro", grandTotalFile, false, "driver: GrandTotal imported"},
};

void runRoad(const Road& road, int rows)
{
    QTemporaryDir home(QDir::tempPath() + QStringLiteral("/selvano-bench-XXXXXX"));
    const QString root = home.path();
    QProcessEnvironment env = programfixture::privateHomeEnvironment(root);
    env.insert(k("QT_QPA_PLATFORM"), k("offscreen"));
    env.insert(k("LANG"), k("de_DE.UTF-8"));
    env.insert(k("SELVANO_RESOURCES"), k(SELVANO_SOURCE_RESOURCES));
    const QString db = programfixture::databasePath(root);
    const QString file = root + QLatin1Char('/') + QString::fromUtf8(road.fileName);
    if (!writeFile(programfixture::settingsPath(root), settingsPlist()) ||
        !writeFile(db, archiveRecordList(k("clients"), programfixture::oneTabDatabase())) || !writeFile(file, road.make(rows))) {
        fprintf(stderr, "cannot write the files\n");
        return;
    }
    env.insert(QString::fromLatin1(road.variable), road.handedOver ? k("1") : file);

    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.setProcessEnvironment(env);
    const QString program = qEnvironmentVariableIsSet("SELVANO_BENCH_DRIVEN") ? qEnvironmentVariable("SELVANO_BENCH_DRIVEN")
                                                                              : k(SELVANO_DRIVEN_PROGRAM);
    QElapsedTimer t;
    t.start();
    p.start(program, road.handedOver ? QStringList{file} : QStringList{});
    if (!p.waitForStarted(10000)) {
        fprintf(stderr, "the program did not start\n");
        return;
    }
    const qint64 pid = p.processId();
    qint64 peak = 0;
    double cpu = 0;
    QByteArray output;
    double importedMs = -1;
    while (p.state() != QProcess::NotRunning && t.elapsed() < 900000) {
        p.waitForFinished(5);
        output += p.readAll();
        if (importedMs < 0 && output.contains(road.done))
            importedMs = double(t.nsecsElapsed()) / 1e6;
        if (const qint64 hwm = programfixture::processStatusKb(pid, "VmHWM:"); hwm > peak)
            peak = hwm;
        if (const double c = programfixture::processCpuMs(pid); c > cpu)
            cpu = c;
    }
    const double totalMs = double(t.nsecsElapsed()) / 1e6;
    if (p.state() != QProcess::NotRunning) {
        p.kill();
        p.waitForFinished();
    }
    output += p.readAll();
    qsizetype saved = -1;
    QFile f(db);
    if (f.open(QIODevice::ReadOnly)) {
        if (auto clients = unarchiveRecordList(f.readAll(), k("clients")); clients && !clients->isEmpty())
            saved = clients->first()->records(k("theYears")).first()->records(k("thelists")).first()->records(k("items")).size();
    }
    const bool ok = p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0 && saved == rows;
    printf("%-10s %6d rows: start to saved quit %8.0f ms (CPU %8.0f ms), imported at %8.0f ms, peak %6.1f MiB, "
           "%lld entries saved%s\n",
           road.name, rows, totalMs, cpu, importedMs, double(peak) / 1024.0, (long long)saved, ok ? "" : "  FAILED");
    if (!ok)
        fprintf(stderr, "%s\n", output.right(3000).constData());
    fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    selvano::useCNumbersInCLibrary();
    int rows = 100000;
    QStringList which;
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == k("--rows") && i + 1 < args.size())
            rows = args[++i].toInt();
        else
            which << args[i].split(QLatin1Char(','));
    }
    for (const Road& road : kRoads)
        if (which.isEmpty() || which.contains(QString::fromLatin1(road.name)))
            runRoad(road, rows);
    return 0;
}
