// The end of a quarter through the real program's windows: the default DATEV
// contra account typed in the preferences, an entry's own DATEV data from its
// popover, the pre-return booked and marked as filed, and what that mark and
// that data change: the tab report, the taxes report, the question before an
// entry of the filed tab is edited, and the DATEV file the adviser reads.
#include "editing/vatarithmetic.h"
#include "model/record.h"
#include "platform/paths.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>

#include "support/modelfixture.h"
#include "support/programfixture.h"
#include "support/testsupport.h"

using namespace selvano;

namespace {

QString k(const char* s) { return QString::fromUtf8(s); }

// An entry of the first quarter with its amounts computed at 19 % and 7 %.
RecordPtr quarterEntry(const char* title, int kind, int tag, float gross, int day)
{
    auto e = Record::create(RecordType::Item);
    e->setValue(k("title"), Value::string(k(title)));
    e->setValue(k("kind"), Value::int32(kind));
    e->setValue(k("taxBool"), Value::boolean(true));
    e->setValue(k("taxTag"), Value::int32(tag));
    e->setValue(k("amount"), Value::float32(gross));
    e->setValue(k("accountNumber"), Value::string(kind == 1 ? k("4930") : k("8400")));
    e->setValue(k("account"), Value::string(kind == 1 ? k("Bürobedarf") : k("Erlöse")));
    e->setValue(k("date"), Value::date(Date::fromDateTime(QDateTime(QDate(2026, 2, day), QTime(12, 0)))));
    VatInput in;
    in.amount = gross;
    in.kind = kind;
    in.taxBool = true;
    in.taxTag = tag;
    in.rates = {19.0f, 7.0f, 5.0f};
    applyEntryAmounts(*e, *computeEntryAmounts(in));
    return e;
}

RecordList quarterDatabase()
{
    const RecordList clients = programfixture::oneTabDatabase("1. Kalendervierteljahr", "Muster Design");
    programfixture::firstTab(clients)->mutableRecords(k("items")) = {
        quarterEntry("Papier", 1, 1, 119.0f, 2), quarterEntry("Fachbuch", 1, 2, 107.0f, 3),
        quarterEntry("Honorar", 2, 1, 1190.0f, 4)};
    const RecordPtr& client = clients.first();
    client->setValue(k("datevConsultantNumber"), Value::string(k("1001")));
    client->setValue(k("datevClientNumber"), Value::string(k("7")));
    return clients;
}

QByteArray quarterSettings()
{
    return programfixture::settingsDocument(QByteArrayLiteral(R"(<key>veryFirstAlertDone</key><true/>
<key>isWelcomeerShown</key><true/>
<key>isClientSetupDone</key><true/>
<key>5StartEver</key><true/>
<key>firstStartEver</key><true/>
<key>prefsAlwaysShowWelcomeSheet</key><true/>
<key>prefsAlwaysShowItemHelpDawer</key><false/>
<key>firstStepsDone</key><true/>
<key>geduld</key><true/>
)") + programfixture::vatRateSettings() +
                                            programfixture::firstTabSelectedSettings());
}

} // namespace

TEST(QuarterProgram, TheFiledMarkOwnDatevDataAndTheDefaultContraAccountReachReportsQuestionsAndTheDatevFile)
{
    const QString home = testsupport::home();
    QDir(home + k("/.config/brevalo")).removeRecursively();
    QDir(home + k("/.local/share/brevalo")).removeRecursively();
    const QString exports = home + k("/Quartal");
    QDir(exports).removeRecursively();
    QDir().mkpath(exports);
    ASSERT_TRUE(testsupport::writeFile(programfixture::settingsPath(home), quarterSettings()));
    ASSERT_TRUE(testsupport::writeDatabase(Paths(), quarterDatabase()));

    const programfixture::ProgramRun run =
        programfixture::runOnGermanDesktop(k(SELVANO_DRIVEN_PROGRAM), k("SELVANO_DRIVE_QUARTER"), exports, 90000);
    const std::string& output = run.output;
    ASSERT_TRUE(run.ended) << "the driven program did not quit\n" << output;
    EXPECT_EQ(run.exitCode, 0) << output;
    for (const char* said : {"driver: default contra account typed", "driver: own DATEV data for Papier",
                             "driver: marked as filed", "driver: question: Achtung!", "driver: entry window not opened",
                             "driver: taxes report made", "driver: DATEV file written"})
        EXPECT_NE(output.find(said), std::string::npos) << said << "\n" << output;

    // The tab report of the filed tab: the declaration with its date and the booked figures
    // (output VAT 190.00, input VAT 19.00 + 7.00 = 26.00, balance 164.00).
    // (The driver keeps a copy of the page as it was right after the mark: the tab export's overview
    // writes over the same render file later.)
    const QString support = Paths().supportFolder();
    const QString tabReport = QString::fromUtf8(testsupport::readFile(exports + k("/tabreport.html")));
    EXPECT_TRUE(tabReport.contains(k("VAT Declaration Created on: "))) << tabReport.toStdString();
    EXPECT_FALSE(tabReport.contains(k("not yet declared"))) << tabReport.toStdString();
    for (const char* figure : {"190,00", "26,00", "164,00"})
        EXPECT_TRUE(tabReport.contains(k(figure))) << figure;
    // The taxes report counts the booked payment of the year.
    const QString taxes = QString::fromUtf8(testsupport::readFile(support + k("PDFJournal.html")));
    EXPECT_TRUE(taxes.contains(k("VAT Declaration Created on: "))) << taxes.toStdString();
    EXPECT_TRUE(taxes.contains(k("190,00"))) << taxes.toStdString();

    // The DATEV file as the adviser's program reads it: the entry's own account and key,
    // the typed default account for the others, input-VAT keys for the expenses.
    QByteArray rows;
    const QString script = k("import csv,sys\n"
                             "rows=list(csv.reader(open(sys.argv[1],encoding='latin-1',newline=''),delimiter=';'))\n"
                             "for r in rows[2:]: print(r[13]+'|'+r[1]+'|'+r[7]+'|'+r[8])\n");
    ASSERT_EQ(testsupport::runProgram(k("/usr/bin/python3"), {k("-c"), script, exports + k("/EXTF_Quartal.csv")}, &rows), 0)
        << rows.toStdString();
    EXPECT_EQ(QString::fromUtf8(rows).split(QLatin1Char('\n'), Qt::SkipEmptyParts),
              (QStringList{k("Papier|S|1600|2"), k("Fachbuch|S|1800|8"), k("Honorar|H|1800|3")}));

    // What the program saved: the mark, the booking and the entry's own data.
    auto clients = testsupport::readDatabase(Paths());
    ASSERT_TRUE(clients.ok()) << clients.error().toStdString();
    const RecordPtr tab = programfixture::firstTab(*clients);
    EXPECT_TRUE(tab->flag(k("taxBool")));
    EXPECT_FLOAT_EQ(tab->floatValue(k("payment")), 190.0f);
    EXPECT_FLOAT_EQ(tab->floatValue(k("rePayment")), 26.0f);
    const RecordPtr paper = tab->records(k("items")).first();
    EXPECT_TRUE(paper->flag(k("customDatevData")));
    EXPECT_EQ(paper->text(k("customDatevAccount")), k("1600"));
    EXPECT_EQ(paper->text(k("customDatevKey")), k("2"));
}

// A new user's start: the welcome sheet of the start-up leads on to the set-up
// assistant, whose accounts table takes a new account; the program saves it.
TEST(QuarterProgram, TheStartUpWelcomeSheetLeadsToTheAssistant)
{
    const QString home = testsupport::home();
    QDir(home + k("/.config/brevalo")).removeRecursively();
    QDir(home + k("/.local/share/brevalo")).removeRecursively();
    QByteArray settings = quarterSettings();
    settings.replace("<key>prefsAlwaysShowWelcomeSheet</key><true/>", "<key>prefsAlwaysShowWelcomeSheet</key><false/>");
    ASSERT_TRUE(testsupport::writeFile(programfixture::settingsPath(home), settings));
    ASSERT_TRUE(testsupport::writeDatabase(Paths(), quarterDatabase()));

    const programfixture::ProgramRun run =
        programfixture::runOnGermanDesktop(k(SELVANO_DRIVEN_PROGRAM), k("SELVANO_DRIVE_WELCOME"), k("1"), 60000);
    const std::string& output = run.output;
    ASSERT_TRUE(run.ended) << output;
    EXPECT_EQ(run.exitCode, 0) << output;
    for (const char* said : {"driver: welcome sheet shown", "driver: set-up assistant shown",
                             "driver: account added in the assistant", "driver: the assistant stays after Return",
                             "driver: welcome sheet closed"})
        EXPECT_NE(output.find(said), std::string::npos) << said << "\n" << output;

    auto clients = testsupport::readDatabase(Paths());
    ASSERT_TRUE(clients.ok()) << clients.error().toStdString();
    const RecordList& accounts = clients->first()->records(k("accounts"));
    ASSERT_FALSE(accounts.isEmpty());
    bool found = false;
    for (const RecordPtr& a : accounts)
        found |= a->text(k("number")) == k("1800") && a->text(k("title")) == k("Postbank");
    EXPECT_TRUE(found);
    const QByteArray saved = testsupport::readFile(programfixture::settingsPath(home));
    EXPECT_TRUE(saved.contains("isSetupDone")) << saved.toStdString();
}
