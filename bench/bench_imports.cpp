// Large imports through the real program, as the user's road runs them: the driven build of
// the program (the real program with a driver that works its menus, sheets and panels) starts
// with one empty tab of a book with a chart of accounts, imports a file of 100,000 rows and
// quits, which saves. Measured from the start to the end of the process: the wall time, the CPU
// time and the peak resident memory, each beside its goal (start to saved quit < 5 s, peak
// < 200 MiB for CSV and MoneyMoney; Bill and GrandTotal for information). The saved database is
// read back: it must hold every row, and each CSV and MoneyMoney row as the file gives it (the
// amount to the cent, the kind, the date, the account and the category).
//
//   CSV         100,000 rows of the nine-column layout as a spreadsheet exports them (Windows-1252,
//               decimal commas, texts of realistic length) (File > Import > Entries From CSV File…)
//   MoneyMoney  100,000 transactions with every key a bank program writes, SEPA purposes of
//               realistic length (File > Import > Import MoneyMoney Transactions…): the value
//               date, an account and a category chosen for all rows
//   Bill        25,000 invoices of 4 lines: 100,000 entries (a ".brevobill" handed over at start):
//               the due date, the account and the category
//   GrandTotal  100,000 invoices, one entry per invoice (File > Import > Aus externem Programm…):
//               the due date, the account and the category
//
// Usage: bench_imports [--rows N] [csv,moneymoney,bill,grandtotal]
// SELVANO_BENCH_DRIVEN names another driven program to start in place of this build's.
#include "benchdata.h"
#include "model/archive.h"
#include "model/record.h"
#include "model/recordviews.h"
#include "platform/bplist.h"
#include "platform/numericlocale.h"
#include "platform/plist.h"
#include "platform/textcodec.h"
#include "platform/value.h"
#include "support/programfixture.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <cmath>
#include <cstdio>
#include <cstdlib>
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

using bench::Dice;

// The accounts of the book's chart, each with its category and the VAT rate its entries carry.
struct Account {
    const char* number;
    const char* title;
    const char* group;
    int rate;
    bool income;
};
const Account kAccounts[] = {
    {"4930", "Bürobedarf", "Büro und Verwaltung", 19, false},
    {"4920", "Telefon", "Kommunikation", 19, false},
    {"4910", "Porto", "Büro und Verwaltung", 0, false},
    {"4964", "Aufwendungen für die zeitlich befristete Überlassung von Rechten (Lizenzen, Software)", "Software und Lizenzen", 19, false},
    {"4670", "Reisekosten Unternehmer Fahrtkosten", "Reisen", 7, false},
    {"4674", "Reisekosten Unternehmer Übernachtungsaufwand", "Reisen", 7, false},
    {"4650", "Bewirtungskosten", "Bewirtung", 19, false},
    {"4210", "Miete (unbewegliche Wirtschaftsgüter)", "Raumkosten", 0, false},
    {"4360", "Versicherungen", "Versicherungen und Beiträge", 0, false},
    {"4940", "Zeitschriften, Bücher", "Fortbildung", 7, false},
    {"4970", "Nebenkosten des Geldverkehrs", "Bank", 0, false},
    {"4980", "Sonstiger Betriebsbedarf", "Büro und Verwaltung", 5, false},
    {"8400", "Erlöse 19 % USt", "Honorare", 19, true},
    {"8300", "Erlöse 7 % USt", "Honorare", 7, true},
    {"8120", "Steuerfreie Umsätze § 4 Nr. 1a UStG", "Honorare Ausland", 0, true},
};
// What the user chooses in the preview sheets for all rows.
const char kChosenAccount[] = "Sonstiger Betriebsbedarf";
const char kChosenCategory[] = "Büro und Verwaltung";

const char* const kPlaces[] = {"Berlin Hbf – Hamburg Hbf", "München", "Köln Messe", "Leipzig", "Frankfurt (Main)",
                               "Düsseldorf", "Zum Goldenen Hirschen", "Stuttgart", "Nürnberg", "Dresden Neustadt"};
const char* const kCustomers[] = {"Müller & Söhne GmbH", "Architekturbüro Lindner", "Stadtwerke Neustadt", "Verlag am Fluss KG",
                                  "Bäckerei Kornblume", "Praxis Dr. Özdemir", "Agentur Blauweiß", "Weingut Hofmann"};
const char* const kExpenseTitles[] = {"Büromaterial: Druckerpapier, Toner und Ordner", "Telekom Mobilfunk Rechnung",
                                      "Einschreiben an %1", "Adobe Creative Cloud Monatsabo", "Bahnticket %1, Kundentermin",
                                      "Hotelübernachtung %1, zwei Nächte mit Frühstück",
                                      "Bewirtung Projektbesprechung; Restaurant %1", "Miete Büro Gartenstraße 12, anteilig",
                                      "Berufshaftpflicht Jahresbeitrag", "Fachbuch \"%1\"", "Kontoführungsgebühren Geschäftskonto",
                                      "Reinigungsmittel und Kaffee für das Büro"};
const char* const kIncomeTitles[] = {"Rechnung %1: Gestaltung Geschäftsbericht, zweite Rate", "Honorar Workshop %1",
                                     "Rechnung %1: Illustrationen Kinderbuch", "Rechnung %1: Beratung Corporate Design"};

QString fill(const char* pattern, const QString& detail)
{
    const QString p = k(pattern);
    return p.contains(QLatin1String("%1")) ? p.arg(detail) : p;
}

QString germanAmount(qint64 cents)
{
    return QStringLiteral("%1%2,%3")
        .arg(cents < 0 ? QStringLiteral("-") : QString())
        .arg(std::abs(cents) / 100)
        .arg(std::abs(cents) % 100, 2, 10, QLatin1Char('0'));
}

// What the saved entry of one row must hold: found by `key` (the receipt number of a CSV row,
// the title of a MoneyMoney transaction).
struct Expected {
    qint64 cents = 0; // the gross amount, positive
    int kind = 0;     // 1 expense, 2 income
    double date = 0;  // seconds since 2001
    QString account;
    QString category;
};
using ExpectedRows = QHash<QString, Expected>;

// The midnight of a day in local time, as the CSV import dates its entries.
double localMidnight(const QDate& day)
{
    return Date::fromDateTime(QDateTime(day, QTime(0, 0), Qt::LocalTime)).seconds;
}

// A spreadsheet's export in the nine-column layout: Windows-1252 (what a German spreadsheet
// writes as CSV), semicolons, decimal commas, descriptions quoted where they hold a semicolon.
QByteArray csvFile(int rows, ExpectedRows* expected)
{
    Dice dice{0xc5f1u};
    QString text;
    text.reserve(rows * 130);
    for (int i = 1; i <= rows; ++i) {
        const bool income = dice.chance(25);
        const Account* account = nullptr;
        do
            account = &dice.pick(kAccounts);
        while (account->income != income);
        const QDate day = QDate(2026, 1, 1).addDays(dice.below(365));
        QString title = income ? fill(dice.pick(kIncomeTitles), QStringLiteral("RE-2026-%1").arg(i, 5, 10, QLatin1Char('0')))
                               : fill(dice.pick(kExpenseTitles), k(dice.chance(50) ? dice.pick(kPlaces) : dice.pick(kCustomers)));
        if (income)
            title += QStringLiteral(", ") + k(dice.pick(kCustomers));
        const QString cell = title.contains(QLatin1Char(';')) ? QLatin1Char('"') + title + QLatin1Char('"') : title;
        const qint64 cents = income ? 15000 + dice.below(1200000) : 250 + dice.below(dice.chance(10) ? 250000 : 25000);
        const QString receipt = QStringLiteral("B-2026-%1").arg(i, 6, 10, QLatin1Char('0'));
        text += QStringLiteral("%1;%2;%3;%4;%5;%6;%7;%8;%9\r\n")
                    .arg(day.toString(QStringLiteral("dd.MM.yy")), receipt, cell,
                         income ? QStringLiteral("RE-2026-%1").arg(i, 5, 10, QLatin1Char('0')) : QString::number(100000 + dice.below(900000)),
                         k(account->group), k(account->number), k(account->title), QString::number(account->rate),
                         germanAmount(income ? cents : -cents));
        (*expected)[receipt] = {cents, income ? 2 : 1, localMidnight(day), k(account->title), k(account->group)};
    }
    return encodeText(text, TextEncoding::WindowsCp1252);
}

// Transactions as a bank program hands them over: every key it writes, purposes of the length
// SEPA allows, references of direct debits, some categories and comments.
QByteArray moneyMoneyFile(int rows, ExpectedRows* expected)
{
    const char* const payees[] = {"Telekom Deutschland GmbH", "Amazon EU S.a.r.l., Niederlassung Deutschland",
                                  "Deutsche Bahn Fernverkehr AG", "Stadtwerke Neustadt Energie und Wasser GmbH",
                                  "Finanzamt Neustadt", "Allianz Versicherungs-AG", "Hotel am Markt", "PayPal Europe S.a.r.l. et Cie S.C.A",
                                  "Verlag am Fluss KG", "Architekturbüro Lindner", "Praxis Dr. Özdemir", "Anna Beispiel"};
    const char* const bookingTexts[] = {"Lastschrift", "Überweisung", "Gutschrift", "Kartenzahlung", "Dauerauftrag",
                                        "SEPA-Basislastschrift"};
    const char* const categories[] = {"Büro", "Telefon & Internet", "Reisen", "Honorare", "Versicherungen", "Miete", "Bank"};
    const char* const comments[] = {"Beleg liegt im Ordner 2026", "mit Kunde abgestimmt, siehe E-Mail vom Vortag",
                                    "Teilzahlung, Rest folgt", "privat veranlasst, umbuchen"};
    Dice dice{0x77aau};
    Array items;
    items.reserve(rows);
    const double start = Date::fromDateTime(QDateTime(QDate(2026, 1, 1), QTime(0, 0), Qt::LocalTime)).seconds;
    for (int i = 0; i < rows; ++i) {
        const bool income = dice.chance(25);
        const qint64 cents = income ? 15000 + dice.below(1200000) : 250 + dice.below(dice.chance(10) ? 250000 : 25000);
        const QString name = k(dice.pick(payees));
        const QString reference = QStringLiteral("%1%2").arg(2026000000 + i).arg(dice.below(100000), 5, 10, QLatin1Char('0'));
        QString purpose;
        switch (dice.below(4)) {
        case 0:
            purpose = QStringLiteral("RE %1 Kd-Nr. %2 Leistungszeitraum %3.2026 Vielen Dank fuer Ihre Zahlung")
                          .arg(reference).arg(100000 + dice.below(900000)).arg(1 + dice.below(12), 2, 10, QLatin1Char('0'));
            break;
        case 1:
            purpose = QStringLiteral("EREF+%1 MREF+M-%2 CRED+DE98ZZZ09999999999 SVWZ+Beitrag Vertrag %3 Abschlag")
                          .arg(reference).arg(dice.below(10000000)).arg(dice.below(1000000));
            break;
        case 2:
            purpose = QStringLiteral("Rechnung %1").arg(reference);
            break;
        default:
            purpose = QStringLiteral("%1 Debitk. 1 2029-12 Kartenzahlung girocard %2")
                          .arg(reference).arg(k(dice.pick(kPlaces)));
            break;
        }
        const double booked = start + 86400.0 * dice.below(365) + 3600.0 * 8;
        const double valued = booked + 86400.0 * dice.below(3);
        Dict d;
        d.set(k("id"), Value::int64(1000000 + i));
        d.set(k("name"), Value::string(name));
        d.set(k("accountNumber"), Value::string(QStringLiteral("DE%1 1001 0010 %2 %3")
                                                    .arg(10 + dice.below(90)).arg(1000 + dice.below(9000)).arg(1000 + dice.below(9000))));
        d.set(k("bankCode"), Value::string(k("PBNKDEFFXXX")));
        d.set(k("amount"), Value::real(double(income ? cents : -cents) / 100.0));
        d.set(k("currency"), Value::string(k("EUR")));
        d.set(k("bookingDate"), Value::date(Date{booked}));
        d.set(k("valueDate"), Value::date(Date{valued}));
        d.set(k("bookingText"), Value::string(k(dice.pick(bookingTexts))));
        d.set(k("purpose"), Value::string(purpose));
        d.set(k("booked"), Value::boolean(true));
        d.set(k("checkmark"), Value::boolean(dice.chance(30)));
        if (dice.chance(60))
            d.set(k("endToEndReference"), Value::string(QStringLiteral("E2E-%1-%2").arg(reference).arg(i)));
        if (purpose.startsWith(QLatin1String("EREF"))) {
            d.set(k("mandateReference"), Value::string(QStringLiteral("M-%1").arg(dice.below(10000000))));
            d.set(k("creditorId"), Value::string(k("DE98ZZZ09999999999")));
        }
        if (dice.chance(70))
            d.set(k("category"), Value::string(k(dice.pick(categories))));
        if (dice.chance(15))
            d.set(k("comment"), Value::string(k(dice.pick(comments))));
        // The title tells the rows apart: the purpose holds the row's own reference.
        (*expected)[name + QStringLiteral(" | ") + purpose] = {cents, income ? 2 : 1, valued, k(kChosenAccount),
                                                              k(kChosenCategory)};
        items.append(Value::dict(d));
    }
    return writeBinaryPlist(Value::dict(Dict{{k("items"), Value::array(items)}}));
}

QByteArray billFile(int rows, ExpectedRows*)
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

QByteArray grandTotalFile(int rows, ExpectedRows*)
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
    QByteArray (*make)(int rows, ExpectedRows* expected);
    bool handedOver; // the file is given on the command line
    const char* done;   // what the driver says when the rows are in
    bool goal;       // the road is held to the goals below; the others are for information
};

const Road kRoads[] = {
    {"csv", "SELVANO_DRIVE_CSV", "Buchungen.csv", csvFile, false, "driver: CSV imported", true},
    {"moneymoney", "SELVANO_DRIVE_MONEYMONEY", "Umsaetze.plist", moneyMoneyFile, false, "driver: MoneyMoney imported", true},
    {"bill", "SELVANO_DRIVE_BILL", "Rechnungen.brevobill", billFile, true, "driver: Bill imported", false},
    {"grandtotal", "SELVANO_DRIVE_GRANDTOTAL", "Rechnungen.selpro", grandTotalFile, false, "driver: GrandTotal imported", false},
};

constexpr double kGoalMs = 5000;
constexpr double kGoalMiB = 200;

// The book the imports go into: one client with its chart of accounts and categories, the year
// 2026 and its empty tab "Januar".
RecordList bookWithChart()
{
    RecordList clients = programfixture::oneTabDatabase();
    RecordPtr client = clients.first();
    QStringList groups;
    for (const Account& a : kAccounts) {
        RecordPtr account = Record::create(RecordType::Account);
        AccountEdit(*account).setNumber(k(a.number));
        AccountEdit(*account).setTitle(k(a.title));
        client->mutableRecords(ClientKeys::accounts()).append(account);
        if (!groups.contains(k(a.group))) {
            groups << k(a.group);
            RecordPtr group = Record::create(RecordType::Group);
            group->setValue(GroupKeys::title(), Value::string(k(a.group)));
            client->mutableRecords(ClientKeys::groups()).append(group);
        }
    }
    return clients;
}

// The saved entries against the rows of the file: how many rows are missing or differ (the
// amount to the cent, the kind, the date, the account and the category); -1 when the file
// gives nothing to compare each row with.
qsizetype rowsAmiss(const RecordList& saved, const ExpectedRows& expected, const Road& road, QString* first)
{
    if (expected.isEmpty())
        return -1;
    qsizetype amiss = 0;
    QSet<QString> seen;
    for (const RecordPtr& r : saved) {
        const ItemView e(*r);
        const QString key = QString::fromLatin1(road.name) == QLatin1String("csv") ? e.receipt() : e.title();
        const auto it = expected.constFind(key);
        const bool same = it != expected.constEnd() && !seen.contains(key) &&
                          qRound64(double(e.enteredAmount()) * 100.0) == it->cents && e.kind() == it->kind &&
                          e.date().toDate() && std::abs(e.date().toDate()->seconds - it->date) < 0.001 &&
                          e.account() == it->account && e.group() == it->category;
        if (!same) {
            if (first->isEmpty())
                *first = QStringLiteral("%1: %2 %3 %4 %5").arg(key).arg(double(e.enteredAmount()), 0, 'f', 2).arg(e.kind()).arg(e.account(), e.group());
            ++amiss;
        }
        seen.insert(key);
    }
    return amiss + (expected.size() - qsizetype(seen.size()));
}

QString figure(double value, double goal, const char* unit, bool withGoal)
{
    const QString shown = QStringLiteral("%1 %2").arg(value, 0, 'f', unit[0] == 'm' ? 0 : 1).arg(QLatin1String(unit));
    if (!withGoal)
        return shown;
    return shown + QStringLiteral(" (goal < %1 %2: %3)")
                       .arg(goal, 0, 'f', 0)
                       .arg(QLatin1String(unit))
                       .arg(value < goal ? QStringLiteral("met") : QStringLiteral("MISSED"));
}

void runRoad(const Road& road, int rows)
{
    QTemporaryDir home(QDir::tempPath() + QStringLiteral("/selvano-bench-XXXXXX"));
    const QString root = home.path();
    QProcessEnvironment env = programfixture::privateHomeEnvironment(root);
    env.insert(k("QT_QPA_PLATFORM"), k("offscreen"));
    env.insert(k("LANG"), k("de_DE.UTF-8"));
    env.insert(k("SELVANO_RESOURCES"), k(SELVANO_SOURCE_RESOURCES));
    // The preview sheets' choices for all rows, as a user makes them.
    env.insert(k("SELVANO_DRIVE_ACCOUNT"), k(kChosenAccount));
    env.insert(k("SELVANO_DRIVE_CATEGORY"), k(kChosenCategory));
    const QString db = programfixture::databasePath(root);
    const QString file = root + QLatin1Char('/') + QString::fromUtf8(road.fileName);
    ExpectedRows expected;
    if (!writeFile(programfixture::settingsPath(root), settingsPlist()) ||
        !writeFile(db, archiveRecordList(k("clients"), bookWithChart())) || !writeFile(file, road.make(rows, &expected))) {
        fprintf(stderr, "cannot write the files\n");
        return;
    }
    const qint64 fileBytes = QFileInfo(file).size();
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

    // Every row read back from the saved database.
    qsizetype saved = -1;
    qsizetype amiss = -1;
    QString firstAmiss;
    QFile f(db);
    if (auto clients = f.open(QIODevice::ReadOnly) ? unarchiveRecordList(f.readAll(), k("clients"))
                                                    : Result<RecordList>::failure(f.errorString());
        clients && !clients->isEmpty()) {
        const RecordList& entries =
            clients->first()->records(k("theYears")).first()->records(k("thelists")).first()->records(k("items"));
        saved = entries.size();
        amiss = rowsAmiss(entries, expected, road, &firstAmiss);
    }
    const bool ok = p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0 && saved == rows && amiss <= 0;
    printf("%-10s %6d rows (%5.1f MB file): start to saved quit %s, peak %s; CPU %.0f ms, imported at %.0f ms; "
           "%lld entries saved, %s%s\n",
           road.name, rows, double(fileBytes) / 1e6, qPrintable(figure(totalMs, kGoalMs, "ms", road.goal)),
           qPrintable(figure(double(peak) / 1024.0, kGoalMiB, "MiB", road.goal)), cpu, importedMs, (long long)saved,
           amiss < 0 ? "counted only" : amiss == 0 ? "every row read back alike" : qPrintable(QStringLiteral("%1 rows amiss").arg(amiss)),
           ok ? "" : "  FAILED");
    if (!ok)
        fprintf(stderr, "%s\n%s\n", qPrintable(firstAmiss), output.right(3000).constData());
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
