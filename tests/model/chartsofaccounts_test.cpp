// The charts of accounts of the preferences' Accounts pane: the shipped charts,
// the chart CSV written and read, the chart editor.
#include "model/archivefiles.h"
#include "model/chartsofaccounts.h"
#include "platform/alerts.h"
#include "platform/localization.h"

#include <QStandardPaths>

#include "archivefixture.h"

using namespace selvano;
using namespace archivefixture;

namespace {

using Pairs = std::vector<std::pair<QString, QString>>;

// Order and duplicates are kept, so two results are equal only when the accounts agree in number,
// title and position. Other properties of a record are not compared.
Pairs pairsOf(const RecordList& accounts)
{
    Pairs out;
    for (const RecordPtr& a : accounts)
        out.emplace_back(a->text(q("number")), a->text(q("title")));
    return out;
}

// Nothing is started by itself: each test calls start(), so it can first change the paths, the
// settings or the queued alert answers that the start-up reads.
class Charts : public Started {
protected:
    // Hides the base's start() and runs it first, because the current client comes from the
    // delegate's client list. The charts object is built last, as it takes the delegate as a plain
    // pointer.
    void start()
    {
        Started::start();
        client = delegate->clientList().currentClient();
        ASSERT_TRUE(client);
        charts = std::make_unique<ChartsOfAccounts>(services, controllers, delegate.get());
    }
    // The client gets its own copy of the list, though the records in it are shared. A test can
    // therefore empty the client's accounts and still compare against the list it passed in. The
    // list is set behind the controller's back, hence the notice that follows.
    void setAccounts(const RecordList& list)
    {
        client->setList(q("accounts"), std::make_shared<RecordList>(list));
        controllers.accountController->contentDidChange();
    }
    // Reads the client's own list and not the controller's arranged one, so a sort order or search
    // set on the controller does not change the result.
    Pairs accountPairs() const { return pairsOf(client->records(q("accounts"))); }
    // Gives the expected accounts by reading the chart file itself, so no test repeats a chart's
    // contents. The checks are EXPECT because an ASSERT cannot be used in a function that returns
    // a value; an unreadable archive is reported and yields no pairs.
    Pairs shipped(const char* file) const
    {
        auto bytes = readArchiveFile(paths.resourcePath(q(file)));
        EXPECT_TRUE(bytes.ok()) << file;
        auto records = readArchive(*bytes, ArchiveKind::Chart);
        EXPECT_TRUE(records.ok()) << file;
        return records ? pairsOf(*records) : Pairs{};
    }
    bool logged(const QString& line) const { return log.lines().contains(line); }
    QByteArray exported()
    {
        const QString path = file("chart.csv");
        // A file left by an earlier export would otherwise pass for the result of this one.
        QFile::remove(path);
        // The answer has to be queued before the export, which takes its path from the panel.
        panels.queuePath(path);
        charts->exportAccountsCSV();
        return testsupport::readFile(path);
    }
    // Takes the path straight to the reading step, past the explanation and the file panel of
    // importAccountsCSV(). The same file is overwritten at each call.
    bool importBytes(const QByteArray& bytes)
    {
        const QString path = file("import.csv");
        EXPECT_TRUE(testsupport::writeFile(path, bytes));
        return charts->importAccountsCSVFrom(path);
    }

    // Null until start() has run. It keeps pointing to the same record even when the delegate's
    // client list is replaced later.
    RecordPtr client;
    std::unique_ptr<ChartsOfAccounts> charts;
};

} // namespace

TEST_F(Charts, EveryTagLoadsItsChartAndEveryLoadReplacesTheWholeList)
{
    start();
    // Tags 0 to 3 each have their chart; 7 and -1 stand for tags without one, which fall back to
    // the European chart.
    const std::pair<int, const char*> tags[] = {{0, "EU_Chart.kmdb"}, {1, "UK_Chart.kmdb"}, {2, "US_Chart.kmdb"},
                                                {3, "FR_Chart.kmdb"}, {7, "EU_Chart.kmdb"}, {-1, "EU_Chart.kmdb"}};
    for (const auto& [tag, chart] : tags) {
        SCOPED_TRACE(tag);
        // The second load shows the replacing: if a load appended, the list would now hold the
        // chart twice.
        for (int twice = 0; twice < 2; ++twice) {
            charts->loadChartSetup(tag);
            EXPECT_EQ(accountPairs(), shipped(chart));
        }
        // Two empty lists would also have compared equal above.
        EXPECT_FALSE(accountPairs().empty());
        // The controller must have learned of the new list too, not just the client.
        EXPECT_EQ(controllers.accountController->arrangedCount(), qsizetype(accountPairs().size()));
    }
    EXPECT_EQ(alerts.count(), 0);
    // This line is logged by the DATEV commands once their question is accepted, so it must not
    // appear on this path.
    EXPECT_FALSE(logged(q("mini")));
}

TEST_F(Charts, TheDatevChartsLoadAfterTheirQuestionAndAreOfFallingSize)
{
    start();
    // Each row pairs the command that asks with the set-up variant that does not, so one loop
    // checks both against the same file. The rows must stay ordered from the largest chart to the
    // smallest.
    const struct {
        void (ChartsOfAccounts::*load)();
        void (ChartsOfAccounts::*setup)();
        const char* file;
        const char* title;
        const char* button;
    } loads[] = {
        {&ChartsOfAccounts::loadCompleteAccounts, &ChartsOfAccounts::loadCompleteAccountsSetup, "DATEV_2013_Complete.kmdb",
         "Kompletten DATEV Kontenrahmen (SK04) laden", "Komplettes Set"},
        {&ChartsOfAccounts::loadDefaultAccounts, &ChartsOfAccounts::loadDefaultAccountsSetup, "DATEV_2013_Mini.kmdb",
         "Standard DATEV Kontenrahmen (nach SK04) laden", "Standard Set"},
        {&ChartsOfAccounts::loadMinimalAccounts, &ChartsOfAccounts::loadMinimalAccountsSetup, "DATEV_2013_Minimal.kmdb",
         "Minimal Kontenrahmen laden", "Minimal Set"},
    };
    // Starts at the largest value so that the first chart passes the size comparison; after that
    // each chart must be strictly smaller than the one before.
    size_t previous = std::numeric_limits<size_t>::max();
    for (const auto& l : loads) {
        SCOPED_TRACE(l.file);
        // An account found in no chart tells an untouched list from a loaded one.
        setAccounts(accounts({{"1", "Hand made"}}));
        log.clear();
        // The alert counts below start from zero for each chart: two refusals, then one
        // acceptance.
        alerts.clear();
        // The second button and the escape key must both count as a refusal. The cast gives both
        // values one type, which the braced list needs.
        for (int answer : {kAlertAlternate, int(ScriptedAlerts::kEscape)}) {
            alerts.queueAnswer(answer);
            (charts.get()->*l.load)();
            EXPECT_EQ(accountPairs(), (Pairs{{q("1"), q("Hand made")}}));
            EXPECT_FALSE(logged(q("mini")));
        }
        ASSERT_EQ(alerts.count(), 2);
        const Alert& question = alerts.last();
        EXPECT_EQ(question.title, q("«") + q(l.title) + q("»"));
        EXPECT_EQ(question.buttons, (QStringList{q("«") + q(l.button) + q("»"), q("«Cancel»")}));
        // Buttons count from 0, so 1 is Cancel.
        EXPECT_EQ(question.cancelButton, 1);

        alerts.queueAnswer(kAlertDefault);
        (charts.get()->*l.load)();
        EXPECT_TRUE(logged(q("mini")));
        EXPECT_EQ(accountPairs(), shipped(l.file));
        EXPECT_LT(accountPairs().size(), previous);
        previous = accountPairs().size();

        // The set-up variants ask nothing.
        setAccounts({});
        (charts.get()->*l.setup)();
        // Still three, the two refusals and the acceptance: the set-up call added no question.
        EXPECT_EQ(alerts.count(), 3);
        EXPECT_EQ(accountPairs(), shipped(l.file));
    }
}

TEST_F(Charts, AMissingOrDamagedChartShowsErrorAndKeepsTheAccounts)
{
    const QString folder = file("resources");
    QDir().mkpath(folder);
    // The UK chart exists but is damaged, while the US chart is absent from this folder. Tags 1
    // and 2 below thus meet the two kinds of failure.
    testsupport::writeFile(folder + q("/UK_Chart.kmdb"), "not an archive");
    Paths::Roots roots = paths.roots();
    roots.resources = folder;
    // Only the resource folder differs from the fixture's paths. The exchange comes before start()
    // so that everything created there works with the new folder.
    paths = Paths(roots);
    start();
    setAccounts(accounts({{"1000", "Kasse"}}));
    for (int tag : {1, 2}) {
        // Cleared for each tag, so the count of one belongs to this load alone.
        alerts.clear();
        charts->loadChartSetup(tag);
        ASSERT_EQ(alerts.count(), 1);
        EXPECT_EQ(alerts.last().title, q("«Error!»"));
        EXPECT_EQ(accountPairs(), (Pairs{{q("1000"), q("Kasse")}}));
    }
}

TEST_F(Charts, WithoutAClientEveryCommandBeeps)
{
    start();
    // An empty client list leaves no current client, although the fixture's own pointer still
    // holds the old record.
    delegate->clientList().setClients(std::make_shared<RecordList>());
    ASSERT_FALSE(delegate->clientList().currentClient());
    charts->loadChartSetup(0);
    charts->loadCompleteAccounts();
    charts->exportAccountsCSV();
    charts->importAccountsCSV();
    // The file does not exist either, yet no error alert follows: the missing client is noticed
    // before the file is read.
    EXPECT_FALSE(charts->importAccountsCSVFrom(file("none.csv")));
    // One beep for each of the five calls. No alert and no panel may appear, so the import stops
    // even before its explanation.
    EXPECT_EQ(alerts.beeps(), 5);
    EXPECT_EQ(alerts.count(), 0);
    EXPECT_EQ(panels.count(), 0);
}

TEST_F(Charts, TheExportWritesEveryAccountInListOrderAndTheImportAppendsThem)
{
    start();
    settings.setString(q("prefsCompany"), q("Muster GmbH"));
    setAccounts(accounts({{"4930", "Bürobedarf"}, {"1000", "Kasse"}, {"1200", "Bank"}}));
    // The controller's sort order decides the order of the rows in the file, while the client's
    // list keeps 4930 first.
    controllers.accountController->setSortDescriptors({{q("properties.number"), true}});
    // A search showing one account does not shorten the file.
    controllers.accountController->setFilterPredicate([](const Record& r) { return r.text(q("number")) == q("1200"); });
    // Makes sure the search really hides two accounts before the export is asked for all three.
    ASSERT_EQ(controllers.accountController->arrangedCount(), 1);

    const QByteArray bytes = exported();
    // The form of the file: UTF-8 without a byte-order mark, every cell in quotes, semicolons
    // between cells and a line feed after each row, the last one included.
    EXPECT_EQ(bytes, QByteArray("\"1000\";\"Kasse\"\n\"1200\";\"Bank\"\n\"4930\";\"B\xC3\xBC" "robedarf\"\n"));
    ASSERT_EQ(panels.count(), 1);
    EXPECT_EQ(panels.last().save.title, q("Export CSV"));
    EXPECT_EQ(panels.last().save.proposedName, q("Chart of Accounts Muster GmbH"));
    EXPECT_EQ(panels.last().save.requiredExtension, q("csv"));

    controllers.accountController->setFilterPredicate({});
    ASSERT_TRUE(charts->importAccountsCSVFrom(file("chart.csv")));
    EXPECT_EQ(alerts.count(), 0);
    // The three accounts of the file follow the three existing ones in the file's order. Equal
    // numbers are neither merged nor skipped, so six remain.
    EXPECT_EQ(accountPairs(), (Pairs{{q("4930"), q("Bürobedarf")}, {q("1000"), q("Kasse")}, {q("1200"), q("Bank")},
                                     {q("1000"), q("Kasse")}, {q("1200"), q("Bank")}, {q("4930"), q("Bürobedarf")}}));
    EXPECT_TRUE(logged(q("csvRow: (1000, Kasse)")));

    setAccounts({});
    EXPECT_EQ(exported(), QByteArray());
    // An empty result alone could also mean that no file was written. Since exported() removes the
    // old file first, its existence proves that an empty list still gives a file.
    EXPECT_TRUE(QFile::exists(file("chart.csv")));

    // Cancelling the panel writes nothing.
    QFile::remove(file("chart.csv"));
    panels.queueCancel();
    charts->exportAccountsCSV();
    EXPECT_FALSE(QFile::exists(file("chart.csv")));
}

TEST_F(Charts, QuotesInTitlesSurviveTheRoundTripAndPythonReadsTheFile)
{
    start();
    // Covers quotes in both columns and a delimiter inside a title. A quote is written twice
    // within the quoted cell, so a title ending in one closes with three: two for the quote and
    // one for the cell.
    const RecordList list = accounts({{"1000", "Say \"hi\""}, {"12\"00", "Bank; Giro"}, {"4930", "Bürobedarf"}});
    setAccounts(list);
    const QByteArray bytes = exported();
    EXPECT_EQ(bytes, QByteArray("\"1000\";\"Say \"\"hi\"\"\"\n\"12\"\"00\";\"Bank; Giro\"\n\"4930\";\"B\xC3\xBC" "robedarf\"\n"));

    // The import appends, so the list has to be empty for the comparison with the original.
    setAccounts({});
    ASSERT_TRUE(charts->importAccountsCSVFrom(file("chart.csv")));
    EXPECT_EQ(accountPairs(), pairsOf(list));

    // A second, independent reader: a mistake shared by the writer and the program's own parser
    // would go unnoticed in the round trip above.
    const QString python = QStandardPaths::findExecutable(q("python3"));
    if (python.isEmpty())
        GTEST_SKIP() << "no python3";
    QByteArray out;
    ASSERT_EQ(testsupport::runProgram(python,
                                      {q("-c"), q("import csv,sys\n"
                                                  "for r in csv.reader(open(sys.argv[1], encoding='utf-8', newline=''), delimiter=';'):\n"
                                                  "    sys.stdout.write('|'.join(r) + '\\n')\n"),
                                       file("chart.csv")},
                                      &out),
              0);
    EXPECT_EQ(QString::fromUtf8(out), q("1000|Say \"hi\"\n12\"00|Bank; Giro\n4930|Bürobedarf\n"));
}

TEST_F(Charts, TheImportReadsSpreadsheetFilesAndRefusesFilesWithoutAccounts)
{
    start();
    setAccounts(accounts({{"1", "Kept"}}));

    // Nothing to import: "Error!", the accounts stay.
    for (const QByteArray& bytes : {QByteArray(), QByteArray("\n\r\n\r"), QByteArray("one\ntwo\n")}) {
        // The three inputs are an empty file, one with line ends only, and one whose rows have a
        // single cell each. None yields a number with a title.
        alerts.clear();
        log.clear();
        EXPECT_FALSE(importBytes(bytes));
        ASSERT_EQ(alerts.count(), 1);
        EXPECT_EQ(alerts.last().title, q("«Error!»"));
        EXPECT_EQ(alerts.last().message, q("«The selected CSV file is either empty, not formatted correctly, or corrupted.»"));
        EXPECT_TRUE(logged(q("Hier passiert Mist, irgendwie abfangen.")));
        EXPECT_EQ(accountPairs(), (Pairs{{q("1"), q("Kept")}}));
    }

    // Windows-1252 from a spreadsheet, a comma file, a third cell, a stray quote, a short row.
    alerts.clear();
    // The comma is found on the first line, and the byte FC, which is not valid UTF-8, is read as
    // ü. Only the first row has both cells; its third, 19 %, is ignored. The import still
    // succeeds, because one account was found.
    EXPECT_TRUE(importBytes("4930,B\xFCrobedarf,19 %\nlonely\n\"8400,Erl\xF6se\nmore\n"));
    EXPECT_EQ(accountPairs(), (Pairs{{q("1"), q("Kept")}, {q("4930"), q("Bürobedarf")}}));
    // The stray quote opens a quoted part that runs to the end of the file: that
    // record ends there without its unclosed cell and gives no account.
    ASSERT_EQ(alerts.count(), 1);
    // Rows left out are a notice, not an error: the import has returned true and kept what it
    // could read.
    EXPECT_EQ(alerts.last().style, Alert::Style::Informational);
    EXPECT_TRUE(alerts.last().message.contains(q("left out")));

    setAccounts({});
    alerts.clear();
    // The byte-order mark must not end up in the first number, and the x in the third cell is
    // ignored.
    EXPECT_TRUE(importBytes("\xEF\xBB\xBF\"0400\";\"Maschinen\";x\n\"01\";Tax Allowable Expenses\"\nshort\n"));
    // The explanation's own third line has one quote too many: it opens a quoted
    // part to the end of the file, so that row keeps only its number and is left out.
    EXPECT_EQ(accountPairs(), (Pairs{{q("0400"), q("Maschinen")}}));
    ASSERT_EQ(alerts.count(), 1);
    // One row and not two: the open quote swallows the line with "short", which therefore is no
    // row of its own.
    EXPECT_EQ(alerts.last().message.left(3), q("«1 "));

    // A file that cannot be read.
    alerts.clear();
    // Unlike the left-out rows above, this makes the import return false.
    EXPECT_FALSE(charts->importAccountsCSVFrom(file("missing.csv")));
    ASSERT_EQ(alerts.count(), 1);
    EXPECT_EQ(alerts.last().title, q("«Error!»"));
}

TEST_F(Charts, TheImportExplainsTheFormFirstAndOpensItsPanelWithoutBlocking)
{
    start();
    const QStringList lines = ChartsOfAccounts::importExplanation().split(QLatin1Char('\n'));
    // The indexes below count from 0, so 23 is the last line.
    ASSERT_EQ(lines.size(), 24);
    EXPECT_EQ(lines[17], q("\"01\";\"Goods, Raw Materials\""));
    EXPECT_EQ(lines[19], q("\"03\";Tax Allowable Expenses\""));
    EXPECT_EQ(lines[23], q("In case of problems, please check this!"));
    EXPECT_TRUE(lines[0].contains(q("differently.  Multiply")));

    testsupport::writeFile(file("a.csv"), "\"1\";\"One\"\n");
    panels.queuePath(file("a.csv"));
    // The client may already have accounts after the start, so only the growth by one is checked.
    const auto before = accountPairs().size();
    charts->importAccountsCSV();
    // At least one, since only the first alert, the explanation, matters here.
    ASSERT_GE(alerts.count(), 1);
    EXPECT_EQ(alerts.shown().front().alert.title, q("«Import Accounts From CSV File»"));
    EXPECT_EQ(alerts.shown().front().alert.buttons, QStringList{q("OK")});
    ASSERT_EQ(panels.count(), 1);
    EXPECT_TRUE(panels.last().sheet);
    EXPECT_EQ(panels.last().open.extensions, (QStringList{q("csv"), q("CSV")}));
    EXPECT_EQ(accountPairs().size(), before + 1);
}

TEST_F(Charts, TheChartEditorIsStartedAndARefusalIsTold)
{
    start();
    workspace.setLaunchable(q("Planmacher"));
    charts->runPlanmacher();
    EXPECT_EQ(workspace.arguments(RecordingWorkspace::Call::Kind::Launch), QStringList{q("Planmacher")});
    EXPECT_EQ(alerts.count(), 0);

    workspace.setLaunchable(q("Planmacher"), false);
    charts->runPlanmacher();
    // The successful launch before showed nothing, so this single alert belongs to the refusal.
    ASSERT_EQ(alerts.count(), 1);
    EXPECT_EQ(alerts.last().style, Alert::Style::Informational);
    EXPECT_EQ(alerts.last().cancelButton, 0);
}

TEST(ChartTexts, TheQuestionsAndTheExplanationHaveTheirTranslations)
{
    // Real localizers for both languages, without the fixture, so the actual translations are
    // tested.
    const Localizer german(Localizer::Language::German), english(Localizer::Language::English);
    const QString explanation = ChartsOfAccounts::importExplanation();
    const QString de = german.text(explanation);
    // A text equal to its source would mean that the German translation is not found.
    EXPECT_NE(de, explanation);
    // The translation must keep the line count of the original.
    EXPECT_EQ(de.split(QLatin1Char('\n')).size(), 24);
    EXPECT_TRUE(de.contains(q("\"03\";Tax Allowable Expenses\"")));
    EXPECT_EQ(english.text(explanation), explanation);
    // The source texts are in mixed languages: this one is German and needs an English
    // translation, the next is English and needs a German one.
    EXPECT_EQ(english.text(q("Komplettes Set")), q("Complete Set"));
    EXPECT_EQ(german.text(q("Import Accounts From CSV File")), q("Konten aus CSV-Datei importieren"));
}

TEST_F(Charts, TheDisclaimersAcceptanceInstallsTheChartEditorsStarterFile)
{
    // The starter file is a chart archive of the European chart, made at build time.
    EXPECT_EQ(shipped("Planmacher.mdb"), shipped("EU_Chart.kmdb"));
    // Both the setting and the answer must be in place before start(), because the disclaimer is
    // shown and answered during the start-up.
    settings.setBool(q("veryFirstAlertDone"), false);
    alerts.queueAnswer(kAlertDefault);
    start();
    const QString installed = paths.applicationSupportFolder(q("Planmacher")) + q("Planmacher.mdb");
    ASSERT_TRUE(QFile::exists(installed));
    // The installed file must match byte for byte, whereas the comparison with the European chart
    // looks at numbers and titles only.
    EXPECT_EQ(testsupport::readFile(installed), testsupport::readFile(paths.resourcePath(q("Planmacher.mdb"))));
}
