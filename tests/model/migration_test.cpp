// Migrating the version-1 database into a new client: from its fixed place,
// by hand, and refusing files that are no version-1 database.
#include "model/archivefiles.h"
#include "model/migration.h"
#include "platform/alerts.h"
#include "platform/paths.h"

#include "archivefixture.h"

using namespace selvano;
using namespace archivefixture;

namespace {

// Each test calls start() first, since migration and newCompany stay null until then. The client
// at index 0 and its archived bytes serve as the baseline that every migration must leave alone.
class Migrating : public Started {
protected:
    void start()
    {
        // The base start has to run first: the lines below already read the client at index 0.
        Started::start();
        migration = std::make_unique<Migration>(services, controllers);
        newCompany = clientAt(0);
        // Taken before any migration, so a later change inside the record shows up even though
        // newCompany still points to the same record.
        newCompanyBytes = archiveRecord(*newCompany);
    }

    QString fixedPath(const char* folder) const
    {
        return QDir(paths.applicationSupportFolder(q(folder))).filePath(q("Selvano_Version_1.mdb"));
    }

    // The first client, "New Company", is untouched.
    void expectNewCompanyUntouched() const
    {
        // Index 0 must still hold the same record, so migrated clients may only come after it.
        EXPECT_EQ(clientAt(0), newCompany);
        EXPECT_EQ(newCompany->text(q("company")), q("New Company"));
        EXPECT_EQ(archiveRecord(*newCompany), newCompanyBytes);
    }

    // The migrated client: its company values and the file's lists.
    void expectMigrated(const RecordPtr& c, const char* company,
                        const std::vector<std::pair<QString, RecordList>>& lists) const
    {
        EXPECT_EQ(c->text(q("company")), q(company));
        EXPECT_EQ(c->value(q("taxNumber")), Value::string(QString()));
        EXPECT_EQ(c->value(q("elsterNumber")), Value::string(QString()));
        EXPECT_EQ(c->value(q("taxationKind")), Value::int32(1));
        EXPECT_EQ(c->text(q("currency")), q("€")); // the rest are a new client's defaults
        // Maps the key of a list in the old file to the name of that list in the client. Only
        // "years" differs, becoming "theYears".
        const std::map<QString, QString> clientList = {{q("years"), q("theYears")}, {q("groups"), q("groups")},
                                                       {q("accounts"), q("accounts")}, {q("items"), q("items")},
                                                       {q("cashbooks"), q("cashbooks")}, {q("allowances"), q("allowances")},
                                                       {q("inventorys"), q("inventorys")}};
        for (const auto& [key, name] : clientList) {
            // Stays empty when the file has no list under this key, so a list missing from the
            // file must be empty in the client.
            RecordList expected;
            for (const auto& [k, records] : lists)
                if (k == key)
                    expected = records;
            // Both sides are archived under the same key, so the comparison is by content and the
            // different name of the years list does not matter.
            EXPECT_EQ(archiveRecordList(key, c->records(name)), archiveRecordList(key, expected)) << key.toStdString();
        }
    }

    std::unique_ptr<Migration> migration;
    RecordPtr newCompany;
    QByteArray newCompanyBytes;
};

} // namespace

TEST_F(Migrating, TheDatabaseAtItsPlaceIsMigratedAutomaticallyAndTwiceGivesTwoClients)
{
    start();
    const auto lists = oldLists();
    // Tags 1 and 4 share a folder, so the second round migrates the same lists from the same path
    // again and must still add a client of its own.
    for (const auto& [tag, folder] : {std::pair{1, "brevalo"}, std::pair{4, "brevalo"}, std::pair{5, "DraviksSelvano"}}) {
        SCOPED_TRACE(tag);
        const QString path = fixedPath(folder);
        EXPECT_EQ(migration->pathForTag(tag), path);
        ASSERT_TRUE(testsupport::writeFile(path, versionOneDatabase(lists)));
        const qsizetype before = clientCount();
        alerts.clear();
        // Answers are used up in the order the alerts appear: the first closes the note, the
        // second presses "Automatisch migrieren", the first button of the found alert.
        alerts.queueAnswers({kAlertDefault, kAlertDefault});
        migration->migrateWithTag(tag);
        // Stops the test on a wrong count, because the entries 0 and 1 are read below.
        ASSERT_EQ(alerts.count(), 2);
        const Alert& note = alerts.shown()[0].alert;
        EXPECT_EQ(note.title, q("«Datenbank Migration»"));
        EXPECT_EQ(note.message, q("«Bitte unbedingt erst einmal die Hilfe/Anleitung zur Datenbank Migration lesen!»"));
        EXPECT_EQ(note.buttons, QStringList{q("OK")});
        const Alert& found = alerts.shown()[1].alert;
        EXPECT_EQ(found.title, q("«Datenbank gefunden!»"));
        EXPECT_TRUE(found.message.startsWith(q("«Es wurde eine alte Datenbank gefunden.")));
        EXPECT_EQ(found.buttons, (QStringList{q("«Automatisch migrieren»"), q("«Von Hand auswählen …»")}));
        // A new client is appended, so its index is the old count: with only "New Company"
        // present, before is 1 and the migrated client is clientAt(1).
        ASSERT_EQ(clientCount(), before + 1);
        // The automatic route names the company "Migrierte Firma"; the route by hand uses
        // "Migrated Company".
        expectMigrated(clientAt(before), "Migrierte Firma", lists);
        QFile::remove(path);
    }
    // Three runs, three clients, each with records of its own.
    EXPECT_NE(clientAt(1)->records(q("theYears")).front(), clientAt(2)->records(q("theYears")).front());
    expectNewCompanyUntouched();
    // The automatic route never asks for a file.
    EXPECT_EQ(panels.count(), 0);
}

TEST_F(Migrating, ByHandFromTheFoundAlertOrWhenNothingIsFound)
{
    start();
    const auto lists = oldLists("cashbooks"); // an old database without cash books
    const QString picked = file("Backup/Selvano_Version_1.kxdb");
    ASSERT_TRUE(testsupport::writeFile(picked, versionOneDatabase(lists)));

    // Nothing at the place: "Error!" offers to choose one.
    QFile::remove(fixedPath("brevalo"));
    // With no database found, the second default answer presses "Alte Datenbank auswählen …" and
    // leads to the open panel, whose reply must be queued before the call as well.
    alerts.queueAnswers({kAlertDefault, kAlertDefault});
    panels.queuePath(picked);
    migration->migrateWithTag(1);
    ASSERT_EQ(alerts.count(), 2);
    const Alert& missing = alerts.last();
    EXPECT_EQ(missing.title, q("«Error!»"));
    EXPECT_TRUE(missing.message.startsWith(q("«Es wurde keine alte Datenbank gefunden.")));
    EXPECT_EQ(missing.buttons, (QStringList{q("«Alte Datenbank auswählen …»"), q("«Cancel»")}));
    EXPECT_EQ(missing.cancelButton, 1);
    ASSERT_EQ(panels.count(), 1);
    const ScriptedPanels::Request& r = panels.last();
    EXPECT_EQ(r.kind, ScriptedPanels::Request::Kind::Open);
    EXPECT_TRUE(r.sheet);
    EXPECT_EQ(r.open.title, q("«Migrate brevalo Database»"));
    EXPECT_EQ(r.open.extensions, (QStringList{q("kxdb"), q("mdb")}));
    ASSERT_EQ(clientCount(), 2);
    expectMigrated(clientAt(1), "Migrated Company", lists);
    // A list absent from the old file still exists in the client, as an empty list.
    EXPECT_TRUE(clientAt(1)->hasList(q("cashbooks")));
    EXPECT_TRUE(clientAt(1)->records(q("cashbooks")).isEmpty());

    // A database at the place, but the user chooses by hand.
    ASSERT_TRUE(testsupport::writeFile(fixedPath("brevalo"), versionOneDatabase(oldLists())));
    alerts.clear();
    // The alternate answer presses the second button, "Von Hand auswählen …".
    alerts.queueAnswers({kAlertDefault, kAlertAlternate});
    panels.queuePath(picked);
    migration->migrateWithTag(2);
    ASSERT_EQ(clientCount(), 3);
    expectMigrated(clientAt(2), "Migrated Company", lists);
    expectNewCompanyUntouched();
}

TEST_F(Migrating, ATagWithoutAPlaceShowsTheTitleOnlyThenOffersAChoiceByHand)
{
    start();
    // One snapshot for the whole test: after all the dismissals and the cancelled panel the data
    // must equal it.
    const QByteArray before = tree();
    for (const int tag : {6, 0}) {
        SCOPED_TRACE(tag);
        EXPECT_TRUE(migration->pathForTag(tag).isEmpty());
        // Two ways to dismiss the second alert for each of two tags give four rounds, and none may
        // open a panel.
        for (const int answer : {kAlertAlternate, ScriptedAlerts::kEscape}) {
            alerts.clear();
            alerts.queueAnswers({kAlertDefault, answer});
            migration->migrateWithTag(tag);
            ASSERT_EQ(alerts.count(), 2);
            EXPECT_EQ(alerts.shown()[0].alert.title, q("«Datenbank Migration»"));
            EXPECT_TRUE(alerts.shown()[0].alert.message.isEmpty());
            EXPECT_EQ(alerts.last().title, q("«Error!»"));
            EXPECT_EQ(alerts.last().buttons.front(), q("«Alte Datenbank auswählen …»"));
        }
    }
    EXPECT_EQ(panels.count(), 0); // "Cancel" and Escape end it
    alerts.queueAnswers({kAlertDefault, kAlertDefault});
    // Here the panel does open, but cancelling it must change nothing either.
    panels.queueCancel();
    migration->migrateWithTag(6);
    EXPECT_EQ(panels.count(), 1);
    EXPECT_EQ(tree(), before);
}

TEST_F(Migrating, AFileThatIsNoVersionOneDatabaseAddsNoClient)
{
    start();
    const QByteArray good = versionOneDatabase(oldLists());
    auto yearsHoldingATab = oldLists();
    // Entry 0 is the list of years; a month tab among them gives a file that has the right form
    // but a wrong record in one list.
    yearsHoldingATab[0].second.append(tab("Mai", "2015", 1));
    // The cases go from unreadable bytes, through archives of another kind, to a version-1
    // database with a misplaced record. A reasonStart may stop in mid-sentence, as it only has to
    // occur in the message. The cut file keeps two thirds of the good one: 900 bytes would become
    // 600.
    const struct {
        const char* name;
        QByteArray bytes;
        const char* reasonStart;
    } cases[] = {
        {"empty.mdb", QByteArray(), "«The file is empty.»"},
        {"text.mdb", "years: 2014, 2015", "«The file is damaged"},
        {"cut.mdb", good.left(good.size() * 2 / 3), "«The file is damaged"},
        {"current.kxdb", archiveRecordList(q("clients"), {fullClient("Alpha")}), "«The file is not a version-1 database.»"},
        {"client.kxdb", archiveRecord(*fullClient("Alpha")), "«The file is not a version-1 database.»"},
        {"tabinyears.mdb", versionOneDatabase(yearsHoldingATab), "«The list “"},
    };
    const QByteArray before = tree();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = file(c.name);
        ASSERT_TRUE(testsupport::writeFile(path, c.bytes));
        alerts.clear();
        // Calling migrateWithPath directly skips the note and the found alert, so the refusal is
        // the only alert.
        EXPECT_FALSE(migration->migrateWithPath(path, Migration::manualCompanyValues()));
        ASSERT_EQ(alerts.count(), 1);
        EXPECT_EQ(alerts.last().title, q("«Error!»"));
        EXPECT_TRUE(alerts.last().message.contains(path));
        EXPECT_TRUE(alerts.last().message.startsWith(q("«The file “%1” cannot be migrated. Nothing was changed.»").arg(path)));
        EXPECT_TRUE(alerts.last().message.contains(q(c.reasonStart))) << alerts.last().message.toStdString();
        // Migration is all or nothing: even the file with one wrong record among good lists leaves
        // no partial client behind.
        EXPECT_EQ(tree(), before);
    }
    // The automatic route refuses a broken file at the fixed place the same way.
    ASSERT_TRUE(testsupport::writeFile(fixedPath("brevalo"), "not an archive"));
    alerts.clear();
    // These answers pass the note and choose the automatic migration; the refusal comes after
    // them, hence last() below.
    alerts.queueAnswers({kAlertDefault, kAlertDefault});
    migration->migrateWithTag(3);
    EXPECT_EQ(alerts.last().title, q("«Error!»"));
    EXPECT_EQ(tree(), before);
    expectNewCompanyUntouched();
}

TEST_F(Migrating, AVersionOneDatabaseHoldingOnlyItsChartBecomesAClientWithThatChart)
{
    start();
    // Written as the chart export writes a chart, and as a version-1 database with one list.
    const std::vector<std::pair<QString, RecordList>> lists = {
        {q("accounts"), accounts({{"1000", "Kasse"}, {"4930", "Bürobedarf"}})}};
    // The same two accounts in two forms: as a bare list of accounts and wrapped as a version-1
    // database. Both must give the same client.
    for (const auto& [name, bytes] : {std::pair{"chart.mdb", archiveRecordList(q("accounts"), lists[0].second)},
                                      std::pair{"chart-only.kxdb", versionOneDatabase(lists)}}) {
        SCOPED_TRACE(name);
        const QString path = file(name);
        ASSERT_TRUE(testsupport::writeFile(path, bytes));
        const qsizetype before = clientCount();
        alerts.clear();
        EXPECT_TRUE(migration->migrateWithPath(path, Migration::manualCompanyValues()));
        // Success is silent when a path is migrated directly.
        EXPECT_EQ(alerts.count(), 0);
        ASSERT_EQ(clientCount(), before + 1);
        // As lists holds only accounts, this also requires the six other lists to be empty.
        expectMigrated(clientAt(before), "Migrated Company", lists);
        // The archive import still takes such a file for a chart of accounts.
        EXPECT_EQ(archiveKindOf(bytes), ArchiveKind::Chart);
        const auto chart = readArchive(bytes, ArchiveKind::Chart);
        // Must hold before chart is dereferenced; the two records are the accounts 1000 and 4930.
        ASSERT_TRUE(chart);
        EXPECT_EQ(chart->size(), 2);
    }
    expectNewCompanyUntouched();
}

TEST_F(Migrating, TheHelpOpensTheMigrationPage)
{
    start();
    migration->openMigrationHelp();
    // Comparing the whole list means exactly one address was opened.
    EXPECT_EQ(workspace.arguments(RecordingWorkspace::Call::Kind::OpenUrl),
              QStringList{q("https://de.selvano.example/migration/")});
}
