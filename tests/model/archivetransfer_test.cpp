// The File menu's archive commands on a started delegate: exports and imports
// of a client, the database, a year, a tab and a chart of accounts.
#include "model/archivefiles.h"
#include "model/archivetransfer.h"
#include "platform/alerts.h"
#include "platform/bplist.h"

#include <QFileInfo>

#include <limits>

#include "archivefixture.h"

using namespace selvano;
using namespace archivefixture;

namespace {

// Runs the archive commands against scripted panels and alerts, then checks the record tree, the
// selection and the files on disk. A test queues the path or cancel for a panel, and the answer
// for a confirmation, before it calls the command, because the command takes them while it runs.
// The import methods that are given a path go round the panels and return whether the import
// succeeded. Whole trees are compared as archive bytes, so a difference in one nested value is
// enough to fail a test.
class Archives : public Started {
protected:
    // Hides the base start. That one runs first so that the transfer is built on the delegate as
    // it stands after start-up. The transfer gets a plain pointer to a delegate the fixture owns,
    // and as a member of the derived class it is destroyed before the members of the base.
    void start()
    {
        Started::start();
        transfer = std::make_unique<ArchiveTransfer>(services, controllers, delegate.get());
    }

    // Starts with "New Company" and a full client "Alpha" selected, its first year and tab.
    void startWithAlpha()
    {
        start();
        // Alpha goes in behind "New Company", so it is client 1 and the tests that begin here
        // start with a client count of 2.
        alpha = fullClient("Alpha");
        controllers.clientController->addObject(alpha);
        select(alpha);
    }

    // Looks at the latest alert alone; the count is tested first so that last() is not called when
    // no alert was shown. The path must occur in the message exactly as it was handed to the
    // command.
    bool errorNaming(const QString& path) const
    {
        return alerts.count() > 0 && alerts.last().title == q("«Error!»") && alerts.last().message.contains(path);
    }

    std::unique_ptr<ArchiveTransfer> transfer;
    // Set by startWithAlpha and unset after a plain start. It is the same record the client list
    // holds, so a change made through it is seen by exports and by tree().
    RecordPtr alpha;
};

} // namespace

TEST_F(Archives, AClientExportedAndImportedTwiceGivesThreeEqualClients)
{
    startWithAlpha();
    const QString path = file("alpha.kxdbc");
    // One queued path serves one panel, which is why the loop below queues the same path again for
    // each import.
    panels.queuePath(path);
    transfer->exportClient();
    ASSERT_TRUE(QFile::exists(path));
    for (int i = 0; i < 2; ++i) {
        panels.queuePath(path);
        transfer->importClient();
    }
    EXPECT_EQ(alerts.count(), 0);
    ASSERT_EQ(clientCount(), 4); // New Company, Alpha and two imports
    // Taken before the year of client 3 is changed below, so it can still serve as the reference
    // for client 2 after that change.
    const QByteArray original = archiveRecord(*alpha);
    for (qsizetype i : {2, 3}) {
        const RecordPtr imported = clientAt(i);
        // Compares the pointers, not the contents: an import has to create a new record even when
        // an equal one is already in the list.
        EXPECT_NE(imported, alpha);
        EXPECT_EQ(archiveRecord(*imported), original) << "client " << i;
        EXPECT_EQ(imported->text(q("company")), q("Alpha"));
        EXPECT_EQ(imported->records(q("cashbooks")).front()->records(q("items")).size(), 3);
        EXPECT_EQ(imported->records(q("allowances")).size(), 1);
        EXPECT_EQ(imported->records(q("inventorys")).size(), 1);
        EXPECT_EQ(imported->records(q("accounts")).size(), 2);
    }
    // The imports are records of their own: changing one leaves the others.
    clientAt(3)->records(q("theYears")).front()->setValue(q("dateValue"), Value::string(q("1999")));
    // If the two imports shared their nested year records, the "1999" set in client 3 would show
    // up in the bytes of client 2.
    EXPECT_EQ(archiveRecord(*clientAt(2)), original);
    // The last import is the selected client.
    EXPECT_EQ(controllers.clientController->selectedObject(), clientAt(3));
}

TEST_F(Archives, EachPanelHasItsTitleExtensionProposedNameAndWayOfRunning)
{
    startWithAlpha();
    // One row for each command. The proposed name is compared for save panels alone, so the import
    // rows leave it empty. The client and database panels run as sheets, those for years, tabs and
    // accounts do not.
    const struct {
        void (ArchiveTransfer::*action)();
        bool save;
        bool sheet;
        const char* title;
        const char* proposedName;
        const char* extension;
    } cases[] = {
        {&ArchiveTransfer::exportClient, true, true, "«Export brevalo Client»", "brevalo Client", "kxdbc"},
        {&ArchiveTransfer::importClient, false, true, "«Import brevalo Client»", "", "kxdbc"},
        {&ArchiveTransfer::exportDatabase, true, true, "«Export brevalo Database»", "brevalo Database", "kxdb4"},
        {&ArchiveTransfer::importDatabase, false, true, "«Import brevalo Database»", "", "kxdb4"},
        {&ArchiveTransfer::exportYear, true, false, "Export brevalo Year", "brevalo Year", "kxdby"},
        {&ArchiveTransfer::importYear, false, false, "Import brevalo Year", "", "kxdby"},
        {&ArchiveTransfer::exportTab, true, false, "Export brevalo Tab", "brevalo Tab", "kxdbt"},
        {&ArchiveTransfer::importTab, false, false, "Import brevalo Tab", "", "kxdbt"},
        {&ArchiveTransfer::exportAccounts, true, false, "Export brevalo Accounts", "brevalo Accounts", "kmdb"},
        {&ArchiveTransfer::importAccounts, false, false, "Import brevalo Accounts", "", "kmdb"},
    };
    // Taken once before the loop, so a change made by one of the ten cancelled commands would
    // still show at the end.
    const QByteArray before = tree();
    const QStringList filesBefore = testsupport::filesIn(testsupport::home());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        // The panel requests add up over the loop, so each command is measured against the count
        // before it and must open exactly one panel.
        const int requests = panels.count();
        alerts.setDefaultAnswer(kAlertDefault); // the confirmations go on
        panels.queueCancel();
        (transfer.get()->*c.action)();
        ASSERT_EQ(panels.count(), requests + 1);
        const ScriptedPanels::Request& r = panels.last();
        EXPECT_EQ(r.sheet, c.sheet);
        if (c.save) {
            // The kind is asserted before the details are read, because the request keeps save and
            // open settings in separate members and the other one would say nothing about this
            // panel.
            ASSERT_EQ(r.kind, ScriptedPanels::Request::Kind::Save);
            EXPECT_EQ(r.save.title, q(c.title));
            EXPECT_EQ(r.save.proposedName, q(c.proposedName));
            EXPECT_EQ(r.save.requiredExtension, q(c.extension));
            EXPECT_TRUE(r.save.canCreateDirectories);
        } else {
            ASSERT_EQ(r.kind, ScriptedPanels::Request::Kind::Open);
            EXPECT_EQ(r.open.title, q(c.title));
            EXPECT_EQ(r.open.extensions, QStringList{q(c.extension)});
            EXPECT_TRUE(r.open.chooseFiles);
            EXPECT_FALSE(r.open.chooseDirectories);
            EXPECT_FALSE(r.open.allowsMultiple);
        }
    }
    // Cancel changes nothing and writes nothing.
    EXPECT_EQ(tree(), before);
    EXPECT_EQ(testsupport::filesIn(testsupport::home()), filesBefore);
}

TEST_F(Archives, TheTwoConfirmationsKeepTheirDefaultButtonsAndACancelledOneOpensNoPanel)
{
    startWithAlpha();
    const QByteArray before = tree();
    // The two imports that replace existing data ask first. The label of the confirming button
    // differs between them, so each row carries its own.
    const struct {
        void (ArchiveTransfer::*action)();
        const char* messageStart;
        const char* confirmButton;
    } cases[] = {
        {&ArchiveTransfer::importDatabase, "«You are about to replace your brevalo database.", "«Import…»"},
        {&ArchiveTransfer::importAccounts, "«You are about to replace your brevalo chart of accounts.", "«Importieren …»"},
    };
    for (const auto& c : cases) {
        // Both ways out are tried: closing the alert with Escape and pressing the second button.
        // Either must end the command before it reaches the panel.
        for (const int answer : {ScriptedAlerts::kEscape, kAlertAlternate}) {
            SCOPED_TRACE(c.confirmButton);
            // Without this the count of 1 expected below would hold for the first pass alone. The
            // panel count is left to add up, since it has to stay 0 throughout.
            alerts.clear();
            alerts.queueAnswer(answer);
            (transfer.get()->*c.action)();
            ASSERT_EQ(alerts.count(), 1);
            const Alert& a = alerts.last();
            EXPECT_EQ(a.title, q("«Watch Out!»"));
            EXPECT_TRUE(a.message.startsWith(q(c.messageStart))) << a.message.toStdString();
            EXPECT_EQ(a.buttons, (QStringList{q(c.confirmButton), q("«Cancel»")}));
            // An index into the buttons: 0 is the confirming button and 1 is "«Cancel»".
            EXPECT_EQ(a.cancelButton, 1);
            EXPECT_EQ(panels.count(), 0);
        }
    }
    EXPECT_EQ(tree(), before);
}

TEST_F(Archives, ADatabaseExportHoldsTheChangesSinceTheLastSave)
{
    startWithAlpha();
    // Puts "Alpha" on disk, so that the change on the next line exists in memory alone and the two
    // versions can be told apart.
    delegate->databaseFile().save();
    alpha->setValue(q("company"), Value::string(q("Alpha (unsaved)")));
    const QString path = file("db.kxdb4");
    panels.queuePath(path);
    transfer->exportDatabase();
    auto exported = readArchive(testsupport::readFile(path), ArchiveKind::Database);
    ASSERT_TRUE(exported) << exported.error().toStdString();
    ASSERT_EQ(exported->size(), 2);
    EXPECT_EQ(exported->at(1)->text(q("company")), q("Alpha (unsaved)"));
    // The database file still has the old name: exporting takes the clients from memory and does
    // not save the database on the way.
    EXPECT_EQ(testsupport::readDatabase(paths)->at(1)->text(q("company")), q("Alpha"));
}

TEST_F(Archives, ADatabaseImportReplacesEveryClient)
{
    startWithAlpha();
    const QString path = file("db.kxdb4");
    panels.queuePath(path);
    transfer->exportDatabase();
    // The state the file holds, taken before the third client is added. The import must bring the
    // tree back to exactly these bytes.
    const QByteArray exported = tree();
    controllers.clientController->addObject(fullClient("Made after the export"));
    alerts.queueAnswer(kAlertDefault);
    panels.queuePath(path);
    transfer->importDatabase();
    ASSERT_EQ(alerts.count(), 1); // the confirmation only
    // Three clients before the import and two after it: "Made after the export" is dropped, not
    // kept next to the imported ones.
    ASSERT_EQ(clientCount(), 2);
    EXPECT_EQ(tree(), exported);
    EXPECT_NE(clientAt(1), alpha); // new records, not the ones held before
    EXPECT_TRUE(controllers.clientController->hasSelection());
    EXPECT_EQ(controllers.clientController->arrangedCount(), 2);
    // The next save writes the imported clients.
    delegate->databaseFile().save();
    EXPECT_EQ(archiveRecordList(q("clients"), *testsupport::readDatabase(paths)), exported);
}

// The alert about a database file changed by another program leaves a database beside it,
// to be read back with Import > Database: that panel then opens in the data folder (hidden
// below the home folder, where it opens otherwise); no other file there, or in the home
// folder, moves it, and the other panels stay where they were.
TEST_F(Archives, TheDatabasePanelOpensInTheDataFolderWhenTheChangedFileAlertLeftADatabaseThere)
{
    startWithAlpha();
    const QString folder = paths.supportFolder();
    const QByteArray aside = archiveBytes(ArchiveKind::Database, {fullClient("Aside")});
    // Rows with false hold near misses: a suffix after the extension, another extension, a name
    // with neither "changed" nor "selvano" in it, and a matching name in the wrong folder. The
    // last two rows hold names that do move the panel.
    const struct {
        const char* what;
        QStringList files; // put in the data folder, or in the home folder when beginning with "~/"
        bool inDataFolder;
    } cases[] = {
        {"only the database", {}, false},
        {"a user's copy and another program's files", {q("brevalo.kxdb4.beforeupdate"), q("brevalo-changed.txt"), q("brevalo-2026.kxdb4")}, false},
        {"the alert's names in the home folder", {q("~/brevalo-changed-2026-05-04-101112.kxdb4")}, false},
        {"the changed file moved aside", {q("brevalo-changed-2026-05-04-101112.kxdb4")}, true},
        {"the program's own data saved beside it", {q("brevalo-selvano-2026-05-04-101112-2.kxdb4")}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QStringList made;
        for (const QString& name : c.files) {
            // mid(1) drops the "~" and keeps the slash, so "~/x.kxdb4" becomes the home folder
            // followed by "/x.kxdb4". Other names are put in the data folder.
            made << (name.startsWith(q("~/")) ? testsupport::home() + name.mid(1) : folder + q("/") + name);
            ASSERT_TRUE(testsupport::writeFile(made.last(), aside));
        }
        alerts.setDefaultAnswer(kAlertDefault);
        // Cancelling keeps the clients as they are from case to case; the panel's starting folder
        // is known from the request anyway.
        panels.queueCancel();
        transfer->importDatabase();
        ASSERT_EQ(panels.last().kind, ScriptedPanels::Request::Kind::Open);
        EXPECT_EQ(panels.last().open.directory.toStdString(), c.inDataFolder ? folder.toStdString() : std::string());
        panels.queueCancel();
        transfer->importClient();
        EXPECT_EQ(panels.last().open.directory.toStdString(), std::string());
        // Files left behind would count in the next case too, and a matching name would then move
        // a panel that is expected to stay.
        for (const QString& path : made)
            QFile::remove(path);
    }
    // Chosen there, the file is read back.
    const QString changed = folder + q("/brevalo-changed-2026-05-04-101112.kxdb4");
    ASSERT_TRUE(testsupport::writeFile(changed, aside));
    alerts.setDefaultAnswer(kAlertDefault);
    panels.queuePath(changed);
    transfer->importDatabase();
    // The file holds one client, which takes the place of both "New Company" and Alpha.
    ASSERT_EQ(clientCount(), 1);
    EXPECT_EQ(clientAt(0)->text(q("company")), q("Aside"));
}

TEST_F(Archives, AYearImportedNextToTheSameYearGivesTwo)
{
    startWithAlpha();
    const QString path = file("y.kxdby");
    controllers.yearController->setSelectionIndex(1); // "2015"
    panels.queuePath(path);
    transfer->exportYear();
    panels.queuePath(path);
    transfer->importYear();
    const RecordList& years = alpha->records(q("theYears"));
    // Alpha starts with two years, 2014 and 2015. The import is appended as the third, and neither
    // replaces the equal year nor is merged with it.
    ASSERT_EQ(years.size(), 3);
    EXPECT_EQ(years[1]->text(q("dateValue")), q("2015"));
    EXPECT_EQ(years[2]->text(q("dateValue")), q("2015"));
    EXPECT_EQ(archiveRecord(*years[2]), archiveRecord(*years[1]));
    EXPECT_EQ(controllers.yearController->selectedObject(), years[2]);
}

TEST_F(Archives, ATabImportedIntoAnotherYearKeepsItsEntriesParentYear)
{
    startWithAlpha();
    const QString path = file("t.kxdbt");
    // The numbers after the client are the year and the tab within it, both counted from 0. The
    // selection decides what is exported and, further down, which year receives the import.
    select(alpha, 0, 0); // 2014, "Januar"
    panels.queuePath(path);
    transfer->exportTab();
    select(alpha, 1, 0); // 2015
    panels.queuePath(path);
    transfer->importTab();
    const RecordList& tabs = alpha->records(q("theYears"))[1]->records(q("thelists"));
    // The year 2015 had two tabs of its own, so the imported one lands at index 2.
    ASSERT_EQ(tabs.size(), 3);
    const RecordPtr imported = tabs[2];
    EXPECT_EQ(imported->text(q("title")), q("Januar"));
    ASSERT_EQ(imported->records(q("items")).size(), 3);
    // The entries are taken over as they were archived: they still say 2014 although their tab now
    // belongs to 2015.
    for (const RecordPtr& e : imported->records(q("items")))
        EXPECT_EQ(e->text(q("parentYear")), q("2014"));
    EXPECT_EQ(controllers.listController->selectedObject(), imported);
}

TEST_F(Archives, AChartImportReplacesTheAccountsAndLeavesTheEntries)
{
    startWithAlpha();
    const QString path = file("chart.kmdb");
    RecordPtr other = fullClient("Beta");
    other->mutableRecords(q("accounts")) = accounts({{"1000", "Kasse"}, {"1200", "Bank"}, {"8400", "Erlöse"}});
    controllers.clientController->addObject(other);
    // The export comes before Alpha is selected again, so that the file gets Beta's three
    // accounts. Exported after that, it would hold Alpha's own chart and the import would prove
    // nothing.
    panels.queuePath(path);
    transfer->exportAccounts();
    select(alpha);
    controllers.accountController->add(); // an account added by hand goes as well
    // Taken after the account was added and before the import, so the comparison covers the import
    // alone.
    const QByteArray entriesBefore = archiveRecordList(q("years"), alpha->records(q("theYears")));
    alerts.queueAnswer(kAlertDefault);
    panels.queuePath(path);
    transfer->importAccounts();
    const RecordList& chart = alpha->records(q("accounts"));
    ASSERT_EQ(chart.size(), 3);
    EXPECT_EQ(chart[0]->text(q("number")), q("1000"));
    EXPECT_EQ(controllers.accountController->arrangedCount(), 3);
    EXPECT_EQ(controllers.accountController->arrangedObjectAt(2)->text(q("title")), q("Erlöse"));
    // Entries still name "4930" / "Bürobedarf", which the new chart lacks.
    EXPECT_EQ(archiveRecordList(q("years"), alpha->records(q("theYears"))), entriesBefore);
    const RecordPtr e = alpha->records(q("theYears"))[0]->records(q("thelists"))[0]->records(q("items"))[0];
    EXPECT_EQ(e->text(q("accountNumber")), q("4930"));
    EXPECT_EQ(e->text(q("account")), q("Bürobedarf"));
    // The other client keeps its own chart.
    EXPECT_EQ(other->records(q("accounts")).size(), 3);
    // Equal numbers and titles are not enough: Alpha must hold account records of its own, or
    // editing its chart would alter Beta's.
    EXPECT_NE(other->records(q("accounts"))[0], chart[0]);
}

TEST_F(Archives, ABrokenOrWrongFileGivesAnErrorNamingItAndChangesNothing)
{
    startWithAlpha();
    // These archives are well formed. Several are given below to a command for another kind, under
    // the extension that command uses, so the refusal has to come from the content and not from
    // the file name.
    const QByteArray yearFile = archiveRecordUnderKey(q("year"), *year("2016"));
    const QByteArray clientFile = archiveRecord(*fullClient("Gamma"));
    const QByteArray chartFile = archiveRecordList(q("accounts"), accounts({{"1000", "Kasse"}}));
    const QByteArray databaseFile = archiveRecordList(q("clients"), {fullClient("Delta")});
    // The first entry is a proper client and the second is a year. The whole file must be refused;
    // taking over the good entry would leave a partial import.
    const QByteArray clientsHoldingAYear = archiveRecordList(q("clients"), {fullClient("Epsilon"), year("2017")});
    const QByteArray chartHoldingAClient = archiveRecordList(q("accounts"), {fullClient("Zeta")});
    const QByteArray versionOne = versionOneDatabase(oldLists());
    // Dates no reader may carry on: not a number, and 1e20 seconds away.
    RecordPtr nanYear = year("2016");
    nanYear->setValue(q("date"), Value::date(Date{std::numeric_limits<double>::quiet_NaN()}));
    const QByteArray nanDateYear = archiveRecordUnderKey(q("year"), *nanYear);
    RecordPtr farYear = year("2016");
    farYear->setValue(q("date"), Value::date(Date{1e20}));
    const QByteArray farDateYear = archiveRecordUnderKey(q("year"), *farYear);
    // XML nested 200,000 deep, closed or not, given as an archive.
    const QByteArray deepHead = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n";
    const QByteArray deep = deepHead + QByteArray("<array>").repeated(200000) + QByteArray("</array>").repeated(200000) + "</plist>";
    // The opening tags are never closed, so a reader that goes one call deeper for each level
    // could run out of stack before it notices that the text has ended.
    const QByteArray neverClosed = deepHead + QByteArray("<array>").repeated(200000);
    // The commands here take the path directly, so neither a panel nor a confirmation comes in
    // between and the last alert is the error itself.
    const struct {
        const char* name;
        QByteArray bytes;
        bool (ArchiveTransfer::*import)(const QString&);
        const char* reasonStart;
    } cases[] = {
        {"empty.kxdbc", QByteArray(), &ArchiveTransfer::importClientFrom, "«The file is empty.»"},
        {"text.kxdb4", "clients: Alpha, Beta\n", &ArchiveTransfer::importDatabaseFrom, "«The file is damaged"},
        {"cut.kxdbc", clientFile.left(clientFile.size() / 2), &ArchiveTransfer::importClientFrom, "«The file is damaged"},
        {"cut.kxdb4", databaseFile.left(databaseFile.size() - 40), &ArchiveTransfer::importDatabaseFrom, "«The file is damaged"},
        {"year.kxdbt", yearFile, &ArchiveTransfer::importTabFrom, "«The file is an archive of the kind"},
        {"chart.kxdb4", chartFile, &ArchiveTransfer::importDatabaseFrom, "«The file is an archive of the kind"},
        {"client.kxdby", clientFile, &ArchiveTransfer::importYearFrom, "«The file is an archive of the kind"},
        {"db.kxdbc", databaseFile, &ArchiveTransfer::importClientFrom, "«The file is an archive of the kind"},
        {"v1.kmdb", versionOne, &ArchiveTransfer::importAccountsFrom, "«The file is an archive of the kind"},
        {"yearclients.kxdb4", clientsHoldingAYear, &ArchiveTransfer::importDatabaseFrom, "«The list “"},
        {"clientchart.kmdb", chartHoldingAClient, &ArchiveTransfer::importAccountsFrom, "«The list “"},
        {"missing.kxdbt", QByteArray(), &ArchiveTransfer::importTabFrom, "«The file cannot be read.»"},
        {"nandate.kxdby", nanDateYear, &ArchiveTransfer::importYearFrom, "date out of range"},
        {"fardate.kxdby", farDateYear, &ArchiveTransfer::importYearFrom, "date out of range"},
        {"deep.kxdb4", deep, &ArchiveTransfer::importDatabaseFrom, "«The file is damaged"},
        {"open.kxdbc", neverClosed, &ArchiveTransfer::importClientFrom, "«The file is damaged"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = file(c.name);
        // Clears away a file of the same name. For "missing.kxdbt" nothing is written afterwards,
        // which makes it the case of a file that cannot be opened, as opposed to the empty one.
        QFile::remove(path);
        // The name is wrapped in a QByteArray so that the text is compared; two plain char
        // pointers would be compared by address.
        if (QByteArray(c.name) != "missing.kxdbt") {
            ASSERT_TRUE(testsupport::writeFile(path, c.bytes));
        }
        const QByteArray before = tree();
        const RecordPtr selectedBefore = controllers.clientController->selectedObject();
        // An alert left over from the row before could otherwise pass for this row's error.
        alerts.clear();
        EXPECT_FALSE((transfer.get()->*c.import)(path));
        ASSERT_TRUE(errorNaming(path)) << (alerts.count() ? alerts.last().message.toStdString() : "no alert");
        EXPECT_TRUE(alerts.last().message.startsWith(q("«The file “%1” cannot be imported. Nothing was changed.»").arg(path)));
        EXPECT_TRUE(alerts.last().message.contains(q(c.reasonStart))) << alerts.last().message.toStdString();
        EXPECT_EQ(alerts.last().buttons, QStringList{q("OK")});
        EXPECT_EQ(tree(), before);
        EXPECT_EQ(clientCount(), 2);
        EXPECT_EQ(controllers.clientController->selectedObject(), selectedBefore);
    }
}

TEST_F(Archives, WithoutWhatItNeedsACommandBeepsAndDoesNothing)
{
    start();
    // No client at all.
    controllers.clientController->removeAtArrangedIndex(0);
    ASSERT_EQ(clientCount(), 0);
    for (auto action : {&ArchiveTransfer::exportClient, &ArchiveTransfer::exportYear, &ArchiveTransfer::exportTab,
                        &ArchiveTransfer::importYear, &ArchiveTransfer::importTab, &ArchiveTransfer::exportAccounts,
                        &ArchiveTransfer::importAccounts}) {
        // Beeps add up over the test, so each command is held to exactly one more than before it.
        const int beeps = alerts.beeps();
        (transfer.get()->*action)();
        EXPECT_EQ(alerts.beeps(), beeps + 1);
    }
    // A client without years: no year to export, no year to import a tab into.
    controllers.clientController->addObject(Record::create(RecordType::Client));
    // Importing a year is not in this list, because a client without years can still receive one.
    // A tab needs a year to go into.
    for (auto action : {&ArchiveTransfer::exportYear, &ArchiveTransfer::exportTab, &ArchiveTransfer::importTab}) {
        const int beeps = alerts.beeps();
        (transfer.get()->*action)();
        EXPECT_EQ(alerts.beeps(), beeps + 1);
    }
    EXPECT_EQ(panels.count(), 0);
    EXPECT_EQ(alerts.count(), 0);
    // A tab file chosen while no year is selected adds nothing.
    const QString path = file("t.kxdbt");
    // The file is a valid tab, so the refusal below can come from nothing but the missing year.
    ASSERT_TRUE(testsupport::writeFile(path, archiveRecord(*tab("Mai", "2015", 1))));
    EXPECT_FALSE(transfer->importTabFrom(path));
}

TEST_F(Archives, AFailedExportSaysSoAndKeepsTheFileThatWasThere)
{
    startWithAlpha();
    // A folder where the file goes, and a folder that does not exist.
    const QString inTheWay = file("folder.kxdbc");
    // The folder is given something inside, so that the check after the loop can tell whether it
    // survived with its contents and was not removed to make room for the export.
    QDir().mkpath(inTheWay + q("/inside"));
    const QString noFolder = file("no-such-folder/alpha.kxdbc");
    for (const QString& path : {inTheWay, noFolder}) {
        alerts.clear();
        panels.queuePath(path);
        transfer->exportClient();
        ASSERT_TRUE(errorNaming(path)) << path.toStdString();
        EXPECT_TRUE(alerts.last().message.startsWith(q("«The file “%1” could not be written.").arg(path)));
    }
    EXPECT_TRUE(QFileInfo(inTheWay + q("/inside")).isDir());
    EXPECT_FALSE(QFile::exists(noFolder));
    // An existing export is replaced whole, with no temporary file left beside it.
    const QString path = file("alpha.kxdbc");
    ASSERT_TRUE(testsupport::writeFile(path, "an older export"));
    panels.queuePath(path);
    transfer->exportClient();
    EXPECT_EQ(testsupport::readFile(path), archiveRecord(*alpha));
    // The trailing star also matches names that add a suffix to the export's own, so a leftover
    // temporary file of that form would raise the count above 1.
    EXPECT_EQ(testsupport::filesIn(testsupport::home(), {q("alpha.kxdbc*")}).size(), 1);
}

TEST_F(Archives, PythonsPlistlibReadsAnExportedYear)
{
    const QString python = QStringLiteral("/usr/bin/python3");
    if (!QFile::exists(python))
        GTEST_SKIP() << "no system python";
    startWithAlpha();
    const QString path = file("year.kxdby");
    panels.queuePath(path);
    transfer->exportYear();
    // Follows the keyed archive by hand: each reference is a UID whose data is an index into
    // $objects, and a dictionary is stored as two parallel lists of keys and values. It prints the
    // archiver, the root's keys, the class name of the year and its dateValue, one to a line.
    const QByteArray script = R"PY(
import plistlib, sys
with open(sys.argv[1], 'rb') as f:
    p = plistlib.load(f)
objs = p['$objects']
def obj(u): return objs[u.data]
root = obj(p['$top']['root'])
print(p['$archiver'])
print(' '.join(obj(k) for k in root['NS.keys']))
year = obj(root['NS.objects'][0])
print(obj(year['$class'])['$classname'])
props = obj(year['properties'])
print(dict(zip([obj(k) for k in props['NS.keys']], [obj(v) for v in props['NS.objects']]))['dateValue'])
)PY";
    QByteArray out;
    ASSERT_EQ(testsupport::runProgram(python, {q("-c"), QString::fromUtf8(script), path}, &out), 0) << out.toStdString();
    // The last print ends with a newline too, so four lines split into five parts, the fifth
    // empty.
    EXPECT_EQ(QString::fromUtf8(out).split(QLatin1Char('\n')),
              (QStringList{q("NSKeyedArchiver"), q("year"), q("Year"), q("2014"), QString()}));
}

TEST_F(Archives, ADatabaseImportAfterAnUnreadableDatabaseKeepsTheOldFileAsideAndSavesAgain)
{
    const QByteArray broken("bplist00 this is not a database");
    // Written before the start, since the delegate has to meet the unreadable file while it loads.
    ASSERT_TRUE(testsupport::writeFile(testsupport::databasePath(paths), broken));
    start();
    ASSERT_TRUE(delegate->databaseFile().databaseUnreadable());
    ASSERT_FALSE(windows.savingOff.isEmpty());
    ASSERT_EQ(clientCount(), 0);
    // The name the old file gets, taken already: it is never replaced.
    const QString stem = testsupport::databasePath(paths) + q(".unreadable-") +
                         Date::now().toDateTime().toLocalTime().toString(q("yyyy-MM-dd-HHmmss"));
    ASSERT_TRUE(testsupport::writeFile(stem, "someone else's file"));

    const QString path = file("db.kxdb4");
    const QByteArray imported = archiveRecordList(q("clients"), {fullClient("Alpha"), fullClient("Beta")});
    ASSERT_TRUE(testsupport::writeFile(path, imported));
    alerts.queueAnswer(kAlertDefault);
    panels.queuePath(path);
    transfer->importDatabase();

    // The confirmation comes first, then the notice saying where the old file went.
    ASSERT_EQ(alerts.count(), 2);
    EXPECT_EQ(alerts.last().title, q("«Database Imported»"));
    EXPECT_EQ(alerts.last().style, Alert::Style::Informational);
    EXPECT_TRUE(alerts.last().message.endsWith(stem + q("-2"))) << alerts.last().message.toStdString();
    // With the plain name taken, the old database goes to the same name with "-2" added, byte for
    // byte. The file that held the name keeps its contents.
    EXPECT_EQ(testsupport::readFile(stem + q("-2")), broken);
    EXPECT_EQ(testsupport::readFile(stem), QByteArray("someone else's file"));
    EXPECT_FALSE(delegate->databaseFile().databaseUnreadable());
    EXPECT_TRUE(windows.savingOff.isEmpty());
    EXPECT_TRUE(delegate->databaseFile().savingOffReason().isEmpty());
    ASSERT_EQ(clientCount(), 2);

    // The next save writes the imported clients.
    delegate->databaseFile().save();
    EXPECT_EQ(testsupport::readFile(testsupport::databasePath(paths)), imported);
    EXPECT_EQ(alerts.count(), 2); // Save says nothing more
}

TEST_F(Archives, AFailedImportLeavesAnUnreadableDatabaseAsItWas)
{
    const QByteArray broken("bplist00 this is not a database");
    ASSERT_TRUE(testsupport::writeFile(testsupport::databasePath(paths), broken));
    start();
    const QString path = file("chart.kxdb4");
    // A chart of accounts under a database extension: the file can be read, but it is of the wrong
    // kind, so the import fails after the confirmation has been given.
    ASSERT_TRUE(testsupport::writeFile(path, archiveRecordList(q("accounts"), accounts({{"1000", "Kasse"}}))));
    alerts.queueAnswer(kAlertDefault);
    panels.queuePath(path);
    transfer->importDatabase();
    EXPECT_EQ(alerts.last().title, q("«Error!»"));
    EXPECT_TRUE(delegate->databaseFile().databaseUnreadable());
    // Saving is still off after the failed import, so this call must leave the unreadable file as
    // it is.
    delegate->databaseFile().save();
    EXPECT_EQ(testsupport::readFile(testsupport::databasePath(paths)), broken);
    // The old database is moved aside for a successful import alone; here no second file may
    // appear beside it.
    EXPECT_EQ(testsupport::filesIn(paths.supportFolder()), QStringList{q("brevalo.kxdb4")});
}
