// Every alert the program shows, made by the code that shows it: Escape and
// the close button give the answer that changes nothing, an alert none of
// whose answers leaves everything as it was cannot be escaped, and Return
// gives the alert's default button.
//
// To add an alert: add its row to kKnown (title, start of the message, the
// button that changes nothing, the default button when it has several), and make the alert show in one of the
// ...Alerts() functions below by running the operation that shows it, with
// ScriptedAlerts::kEscape queued where the alert asks something. The test
// fails for an alert shown without a row and for a row never shown.
#include "editing/addcontroller.h"
#include "editing/entryattachment.h"
#include "editing/entrylist.h"
#include "editing/listremoval.h"
#include "export/datevbatch.h"
#include "export/exportkinds.h"
#include "export/exportwriters.h"
#include "export/tabexport.h"
#include "import/billimport.h"
#include "import/csvimport.h"
#include "import/grandtotalproimport.h"
#include "import/importcontroller.h"
#include "import/importpreview.h"
#include "import/moneymoneyimport.h"
#include "import/oldgtimport.h"
#include "ledgers/depreciationcontroller.h"
#include "ledgers/inventorycontroller.h"
#include "ledgers/kassenbuchcontroller.h"
#include "ledgers/ledgeroutput.h"
#include "model/appdelegate.h"
#include "model/archive.h"
#include "model/archivetransfer.h"
#include "model/chartsofaccounts.h"
#include "model/datafolders.h"
#include "model/migration.h"
#include "model/tablemodel.h"
#include "model/zipbackup.h"
#include "platform/alerts.h"
#include "platform/databaselock.h"
#include "platform/datefield.h"
#include "platform/network.h"
#include "platform/plist.h"
#include "platform/settingkeys.h"
#include "platform/settings.h"
#include "platform/settingsalerts.h"
#include "platform/singleprogram.h"
#include "platform/testing/recordingworkspace.h"
#include "platform/testing/scriptednetwork.h"
#include "platform/testing/scriptedpanels.h"
#include "reports/customreportpage.h"
#include "reports/journalcontroller.h"
#include "reports/reportframe.h"
#include "reports/reportswindowcontroller.h"
#include "reports/uebersicht.h"
#include "reports/yearexport.h"
#include "shell/services/mailer.h"
#include "shell/services/newslettersender.h"
#include "shell/updatechecker.h"
#include "vat/taboverviewcontroller.h"
#include "vat/voranmeldung.h"
#include "vat/winston.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QMessageBox>
#include <QMimeData>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <optional>
#include <set>

#include "vat/controllerfixture.h"
#include "support/modalcounter.h"
#include "support/modelfixture.h"

using namespace selvano;
using namespace vatfixtures;

namespace {

QString q(const char* s) { return QString::fromUtf8(s); }

// One alert of the program: its title, the start of its message, the button
// that changes nothing (nullptr: none) and, for an alert of several buttons,
// the default button Return gives (nullptr: the alert has a single button).
struct Known {
    const char* title;
    const char* messageStart;
    const char* cancelButton;
    const char* defaultButton = nullptr;
};

const Known kKnown[] = {
    // Start-up, database file and clients.
    {"Sorry, But The Following Must Be Said", "DisclaimerMessage", nullptr, "Yes, I make my own mistakes"},
    {"ERROR!", "THE BACKUP PATH IS NOT ACCESSIBLE", "OK"},
    {"CRITICAL ERROR!", "THE DATABASE PATH IS NOT ACCESSIBLE", "OK"},
    {"CRITICAL ERROR!", "The database file cannot be read.", "OK"},
    {"Error!", "The database could not be saved.", "OK"},
    {"Just A Friendly Reminder", "Please don't forget to make periodic backups", "OK"},
    {"Delete Client", "Deleting clients is permanent", "Cancel", "Delete"},
    {"The database was changed by another program.", "The database file was changed or replaced outside Selvano",
     "Decide Later", "Decide Later"},
    {"Your changes could not be saved.", "If you quit now", "Cancel", "Cancel"},
    // Hand-over files opened with the program.
    {"Error!", "You need to setup brevalo properly first in order to make use of the GrandTotal import.", "OK"},
    {"Error!", "You need to setup brevalo properly first in order to make use of the Bill import.", "OK"},
    {"Hint!", "In order to keep the integrity of the database", "OK"},
    {"Error!", "Selvano is already running but does not answer.", "OK"},
    // Entries.
    {"Error!", "You need to create a tab first.", "OK"},
    {"Error!", "The entry is incomplete. Please enter an amount.", "OK"},
    {"Error!", "The amount is not a number.", "OK"},
    {"Sorry!", "Balancing items for depreciations cannot be edited", "OK"},
    {"Watch Out!", "This entry is part of a tab that has already been used", "Cancel", "Cancel"},
    {"Error!", "\"abc\" is not a date.", "OK"},
    {"Error!", "No entry selected.", "OK"},
    {"Error!", "Account does not exist. Please check the number", "OK"},
    // The entry list: dropping files and entries, deleting; the calculator.
    {"Hint", "Please use the 'File' menu commands for importing", "OK"},
    {"Hint", "This is the first time you 'drop' an entry into another tab.", "OK"},
    {"Error!", "Entry could not be copied.", "OK"},
    {"Delete Entry", "Deleting entries is permanent", "Cancel", "Delete"},
    {"Delete Account", "Deleting accounts is permanent", "Cancel", "Delete"},
    {"Delete Category", "Deleting categories is permanent", "Cancel", "Delete"},
    {"Delete Template", "Deleting templates is permanent", "Cancel", "Delete"},
    {"Watch Out!", "The corresponding tab is already marked as used for a VAT declaration.", "Cancel", "Cancel"},
    {"Error!", "Posten ist unvollständig ausgefüllt. Bitte Steuersatz angeben.", "OK"},
    {"Error!", "Bei dem ausgewählten Steuersatz ist die Aktion überflüssig.", "OK"},
    // The entry's receipt: the attachments folder missing, a copy that failed.
    {"Error!", "The path to the attchments provided in the Preferences is not accessible/writable.", "OK"},
    {"The file could not be attached.", "", "OK"},
    // Years and tabs.
    {"Error!", "Please select a year.", "OK"},
    {"Error!", "You need to open a year first.", "OK"},
    {"Error!", "Please select a time period.", "OK"},
    {"Delete Year", "Deleting years is permanent", "Cancel", "Delete"},
    {"Delete Tab", "Deleting tabs is permanent", "Cancel", "Delete"},
    // The VAT pre-return and Winston.
    {"Error!", "You need to create at least one entry first.", "OK"},
    {"Error!", "You need to create a tab and at least one entry first.", "OK"},
    {"Error!", "No entries available in this tab", "Cancel", "Cancel"},
    {"IMPORTANT!", "IF YOU MAKE USE OF DATEV", "OK, I know what I'm doing", "OK, I know what I'm doing"},
    {"Mark VAT Declaration As Created", "Do you want to use the numbers", nullptr, "Use brevalo's Numbers"},
    {"Hint!", "Du hast 'Nicht steuerbare Ums", "OK"},
    {"Error!", "The file for Winston could not be saved: Winston's outbox", "OK"},
    {"Error!", "The file for Winston could not be saved.\n", "OK"},
    {"Hinweis!", "Sofern Winston auf deinem Mac installiert ist", "OK"},
    {"Error!", "Winston konnte nicht erfolgreich ge", "OK"},
    {"Handed over to Winston", "The file for Winston was saved here:", "OK"},
    // Exports: the tab's and the year's, the entry lists, a file that cannot be written.
    {"Error!", "The file \"", "OK"},
    {"Error!", "Please provide valid DATEV numbers in the Preferences.", "OK"},
    {"\"EXTF_Tab.csv\" already exists. Do you want to replace it?", "A file with the same name already exists", "Cancel",
     "Replace"},
    {"\"EXTF_Year.csv\" already exists. Do you want to replace it?", "A file with the same name already exists",
     "Cancel", "Replace"},
    // Annual reports, the custom report's outputs (the same "Ooops!" as the annual
    // reports; its workbook's write failure is the exports' "The file \"") and the overview.
    {"Patience!", "Creating reports is a lot of work", "OK"},
    {"Ooops!", "Something went wrong while generating the reports.", "OK"},
    {"Error!", "Du hast keinerlei Abrechnungen angelegt.", "OK"},
    // The tax-adviser folder.
    {"Success!", "brevalo has created a folder named", "OK", "OK"},
    {"Mist!", "Fehler beim Erstellen des Berichtes.", "OK"},
    {"Error!", "The folder “", "OK"},
    {"Error!", "The folder could not be handed to the mail program", "OK"},
    // Imports: CSV, the older GrandTotal hand-over, an import this version lacks.
    {"Hint", "There are no standards for CSV files", "OK"},
    {"Error!", "Row 1 has 2 cells", "OK"},
    {"Hint!", "This import is not available in this version of the program.", "OK"},
    {"GrandTotal Import", "The import from GrandTotal works", "OK"},
    {"Error!", "Please choose whether the invoices are imported as expenses or as income.", "OK"},
    {"Error!", "The selected file is either empty, not formatted correctly, or corrupted.", "OK"},
    // The GrandTotal hand-over with its preview, and the file chosen from the File menu.
    {"Error!", "The GrandTotal file “Catalogue.brevo” cannot be read.", "OK"},
    {"Error!", "The file “Catalogue.brevo” holds no list of GrandTotal invoices.", "OK"},
    {"Error!", "The GrandTotal file “Catalogue.brevo” holds no invoices.", "OK"},
    {"Error!", "The GrandTotal file “Catalogue.brevo” cannot be imported. Invoice “R-3”: “items” is not a list", "OK"},
    {"Error!", "The GrandTotal file “Catalogue.brevo” cannot be imported. Line 1 of invoice “R-3”: The VAT rate 16",
     "OK"},
    {"Error!", "The GrandTotal file “Catalogue.brevo” cannot be imported. Invoice “R-3”: Its lines carry different",
     "OK"},
    {"How do you want brevalo to handle the GrandTotal data?", "Should brevalo create just one single entry", "Cancel",
     "Create one invoice…"},
    {"Hint!", "Another import is waiting for your confirmation. Import or cancel it first, then hand the GrandTotal",
     "OK"},
    {"Error!", "You've selected 'Paid' to be used as the entry date for imported GrandTotal items", "OK"},
    {"Error!", "Invoice “R-2” has no due date.", "OK"},
    {"Error!", "Invoice “R-2” has no sent date.", "OK"},
    {"Error!", "The account “Porto” is not in the chart of accounts of this client.", "OK"},
    {"Hinweis!", "2 from 2 items were not imported since they already existed in the tab.", "OK"},
    {"Error!", "The file “Catalogue.txt” cannot be imported with this command.", "OK"},
    // Bill and MoneyMoney: the hints (a file that cannot be read: "The file “" below).
    {"Bill Import", "The import from Bill works", "OK"},
    {"MoneyMoney Hinweis", "Der Import aus MoneyMoney", "OK"},
    // The Bill and MoneyMoney hand-overs: files they refuse, a second hand-over, the date and account choices.
    {"Error!", "The file “Catalogue.brevobill” cannot be read as a property list.", "OK"},
    {"Error!", "The file “Catalogue.brevobill” holds no list of Bill invoices.", "OK"},
    {"Error!", "Invoice #1 of the file “Catalogue.brevobill” is not an invoice.", "OK"},
    {"Error!", "The value “title” of invoice B-3 of the file “Catalogue.brevobill” is not of the expected kind.", "OK"},
    {"Error!", "Line 1 of invoice B-3 of the file “Catalogue.brevobill” is not an invoice line.", "OK"},
    {"Error!", "Line 1 of invoice B-3 of the file “Catalogue.brevobill” has no usable amount.", "OK"},
    {"Error!", "The value “title” of line 1 of invoice B-3 of the file “Catalogue.brevobill”", "OK"},
    {"Error!", "Line 1 of invoice B-3 of the file “Catalogue.brevobill” applies the VAT rate 25 %", "OK"},
    {"Hint!", "Another import is waiting for your confirmation. Import or cancel it first, then send the Bill", "OK"},
    {"Error!", "Invoice “B-2” has no due date. Therefore, you can't use 'Due' as the entry date for the imported Bill",
     "OK"},
    {"Error!", "You've selected 'Paid' to be used as the entry date for imported Bill items", "OK"},
    {"Error!", "Invoice “B-2” has no sent date. Therefore, you can't use 'Sent' as the entry date for the imported Bill",
     "OK"},
    {"Error!", "Invoice “B-4” has no paid date.", "OK"},
    {"Error!", "The file “Catalogue-Umsaetze.plist” cannot be read as a property list.", "OK"},
    {"Error!", "The file “Catalogue-Umsaetze.plist” holds no list of MoneyMoney transactions.", "OK"},
    {"Error!", "Transaction 1 of the file “Catalogue-Umsaetze.plist” is not a transaction.", "OK"},
    {"Error!", "Transaction 1 of the file “Catalogue-Umsaetze.plist” has no usable amount.", "OK"},
    {"Error!", "Transaction 1 of the file “Catalogue-Umsaetze.plist” has no booking date.", "OK"},
    {"Error!", "The value “valueDate” of transaction 1 of the file “Catalogue-Umsaetze.plist”", "OK"},
    {"Hint!", "Another import is waiting for your confirmation. Import or cancel it first, then import the MoneyMoney",
     "OK"},
    {"Error!", "Transaction 2 (“Miete | März”) has no value date", "OK"},
    {"Error!", "There is no account “Porto” in the chart of accounts.", "OK"},
    // Side ledgers: cash book, inventory, depreciation (their questions share
    // ledgerConfirmCancelDefault, their messages ledgerAlert).
    {"Error!", "In order to copy an entry into the ledger", "OK"},
    {"Error!", "In order to deposit cash", "OK"},
    {"Watch Out!", "Entry was already copied into the ledger.", "Cancel", "Cancel"},
    {"Watch Out!", "Deleting complete years is not recommended.", "Cancel", "Cancel"},
    {"Watch Out!", "Deleting ledger entries is not recommended.", "Cancel", "Cancel"},
    {"Watch Out!", "The entry was already used to create an inventory item.", "Cancel", "Cancel"},
    {"Warning!", "Deleting inventory items is permanent", "Cancel", "Cancel"},
    {"Watch Out!", "The entry was already used to create a depreciation entry.", "Cancel", "Cancel"},
    {"Warning!", "Deleting depreciation entries is permanent", "Cancel", "Cancel"},
    // Archives and the version-1 migration.
    {"Watch Out!", "You are about to replace your brevalo database.", "Cancel", "Import…"},
    {"Watch Out!", "You are about to replace your brevalo chart of accounts.", "Cancel", "Importieren …"},
    {"Error!", "The file “", "OK"},
    {"Database Imported", "The imported clients are saved from now on.", "OK"},
    {"Datenbank Migration", "", "OK"},
    {"Datenbank gefunden!", "Es wurde eine alte Datenbank gefunden.", "Von Hand auswählen …", "Automatisch migrieren"},
    {"Error!", "Es wurde keine alte Datenbank gefunden.", "Cancel", "Alte Datenbank auswählen …"},
    // Data folders.
    {"Warning!", "Using a custom database path is not recommended.", "OK"},
    {"Error!", "The path to your database can't be identical to the backup path.", "OK"},
    {"This folder already holds a Selvano database.", "When Selvano saves next", "Cancel", "Cancel"},
    {"Error!", "The backup could not be made:", "OK"},
    // Charts of accounts.
    {"Kompletten DATEV Kontenrahmen (SK04) laden", "Du bist dabei", "Cancel", "Komplettes Set"},
    {"Standard DATEV Kontenrahmen (nach SK04) laden", "Du bist dabei", "Cancel", "Standard Set"},
    {"Minimal Kontenrahmen laden", "Du bist dabei", "Cancel", "Minimal Set"},
    {"Import Accounts From CSV File", "There are no standards for CSV files", "OK"},
    {"Error!", "The selected CSV file is either empty", "OK"},
    {"Some Rows Were Left Out", "", "OK"},
    {"The chart editor could not be started.", "", "OK"},
    // Settings.
    {"Error!", "The settings could not be read", "OK"},
    {"Error!", "The settings could not be saved", "OK"},
    // Feedback, the newsletter (the panel's English texts, the window's German ones), updates.
    {"Error!", "Please write at least a few words.", "OK"},
    {"Error!", "Please select subject.", "OK"},
    {"Error!", "It won't work without an email address.", "OK"},
    {"Error!", "Please check your internet connection and try again.", "OK"},
    {"Error!", "Please provide a valid email address.", "OK"},
    {"Error!", "Please check your internet connection and try again later.", "OK"},
    {"Success!", "Thanks for subscribing.", "OK"},
    {"Error!", "Bitte eine gültige Email Adresse angeben.", "OK"},
    {"Error!", "Bitte die Internetverbindung überprüfen", "OK"},
    {"Erfolg!", "Danke für das Anmelden.", "OK"},
    {"CHECK_FOR_UPDATES_TITLE", "CHECK_FOR_UPDATES_TEXT", "Cancel", "OK"},
    {"UP_TO_DATE_TITLE", "UP_TO_DATE_TEXT", "OK"},
    {"UPDATE_ERROR_TITLE", "UPDATE_ERROR_TEXT", "OK"},
    {"UPDATE_ERROR_TITLE", "UPDATE_NO_SERVER_TEXT", "OK"},
    {"Error!", "No server address is set, so Selvano sends nothing. Your subscription", "OK"},
    {"Error!", "No server address is set, so Selvano sends nothing. Your message", "OK"},
    {"The database is open in another Selvano.", "Only one Selvano at a time", "OK"},
    {"Error!", "The database in this folder is open in another Selvano.", "OK"},
    {"The lock file of the database cannot be opened.", "Selvano cannot open the lock file", "OK"},
    {"Error!", "Selvano cannot open the lock file", "OK"},
    {"Update available!", "", "Cancel", "Download…"},
};

// The table row of a shown alert; the longest matching message start wins.
const Known* knownFor(const Alert& a)
{
    const Known* best = nullptr;
    for (const Known& k : kKnown) {
        if (a.title == q(k.title) && (!*k.messageStart || a.message.startsWith(q(k.messageStart))) &&
            (!best || qstrlen(k.messageStart) > qstrlen(best->messageStart)))
            best = &k;
    }
    return best;
}

class AlertCatalogue : public ControllerTest {
protected:
    // Collects what the scripted alerts showed, then forgets it.
    void take(ScriptedAlerts& from)
    {
        for (const auto& s : from.shown())
            collected.push_back(s.alert);
        from.clear();
    }

    // The alerts of the application delegate, each on fresh services.
    void delegateAlerts()
    {
        const auto run = [this](const std::function<void(testsupport::TestServices&)>& prepare,
                                const std::function<void(testsupport::TestServices&, SelvanoAppDelegate&)>& act) {
            testsupport::TestServices t;
            t.clearDataFolders();
            prepare(t);
            QObject owner;
            const SharedControllers controllers = makeSharedControllers(&owner);
            testsupport::FakeAppWindows windows;
            SelvanoAppDelegate d(t.services, controllers);
            d.setWindows(&windows);
            t.alerts.queueAnswer(kAlertDefault);
            d.awakeFromNib();
            act(t, d);
            take(t.alerts);
        };
        const auto nothing = [](testsupport::TestServices&, SelvanoAppDelegate&) {};
        // The disclaimer on the first start.
        run([](testsupport::TestServices&) {}, nothing);
        // The backup folder missing, the reminder, deleting a client, a failed save.
        run(
            [](testsupport::TestServices& t) {
                t.markStartedBefore();
                t.settings.setBool(q("prefsMakeBackup"), true);
                t.settings.setString(q("prefsBackupPath"), testsupport::home() + q("/no-such-folder"));
                t.settings.setInteger(q("backupAlertInt"), 5);
            },
            [](testsupport::TestServices& t, SelvanoAppDelegate& d) {
                t.scheduler.advance(1.0);
                d.deleteClient();
                t.scheduler.advance(1.0);
                const QString path = testsupport::databasePath(t.paths);
                QFile::remove(path);
                QDir().mkpath(path + q("/in-the-way")); // a folder where the file goes
                d.save();
                QDir(path).removeRecursively();
            });
        // The database file replaced by another program; a quit whose save fails.
        run([](testsupport::TestServices& t) { t.markStartedBefore(); },
            [](testsupport::TestServices& t, SelvanoAppDelegate& d) {
                const QString path = testsupport::databasePath(t.paths);
                d.save();
                QFile::remove(path);
                // Other books than the ones saved: a file of the same bytes is no change.
                const RecordPtr other = Record::create(RecordType::Client);
                other->setValue(q("company"), Value::string(q("Another program's books")));
                testsupport::writeFile(path, archiveRecordList(q("clients"), {other}));
                t.alerts.queueAnswer(ScriptedAlerts::kEscape);
                d.save();
                QFile::remove(path);
                QDir().mkpath(path + q("/in-the-way"));
                d.createClient();
                t.alerts.queueAnswer(ScriptedAlerts::kEscape);
                d.applicationWillTerminate(true);
                QDir(path).removeRecursively();
            });
        // An unreadable database file.
        run(
            [](testsupport::TestServices& t) {
                t.markStartedBefore();
                testsupport::writeFile(testsupport::databasePath(t.paths), QByteArray("bplist00 broken"));
            },
            nothing);
        // A data folder that does not exist.
        run(
            [](testsupport::TestServices& t) {
                t.markStartedBefore();
                t.settings.setBool(q("useCustomLocation"), true);
                t.settings.setString(q("customLocationPath"), testsupport::home() + q("/not-mounted"));
            },
            nothing);
        // A save into a folder whose database another program has open.
        run([](testsupport::TestServices& t) { t.markStartedBefore(); },
            [](testsupport::TestServices& t, SelvanoAppDelegate& d) {
                const QString other = testsupport::home() + q("/held-by-another");
                QDir().mkpath(other);
                DatabaseLock own, another;
                ASSERT_EQ(another.lockFolder(other), DatabaseLock::Outcome::Taken);
                d.setDatabaseLock(&own, QString());
                t.settings.setBool(q("useCustomLocation"), true);
                t.settings.setString(q("customLocationPath"), other);
                d.save();
                t.settings.setBool(q("useCustomLocation"), false);
                d.setDatabaseLock(nullptr, QString());
            });
        // A save into a folder whose lock file cannot be opened (a folder in its place).
        run([](testsupport::TestServices& t) { t.markStartedBefore(); },
            [](testsupport::TestServices& t, SelvanoAppDelegate& d) {
                const QString locked = testsupport::home() + q("/lock-file-unopenable");
                QDir().mkpath(locked + q("/") + DatabaseLock::fileName());
                DatabaseLock own;
                d.setDatabaseLock(&own, QString());
                t.settings.setBool(q("useCustomLocation"), true);
                t.settings.setString(q("customLocationPath"), locked);
                d.save();
                t.settings.setBool(q("useCustomLocation"), false);
                d.setDatabaseLock(nullptr, QString());
                QDir(locked).removeRecursively();
            });
        // Hand-over files: before the set-up assistant is done, and a file of another kind.
        run([](testsupport::TestServices& t) { t.markStartedBefore(); },
            [](testsupport::TestServices& t, SelvanoAppDelegate& d) {
                d.openFile(q("/tmp/x.brevo"));
                d.openFile(q("/tmp/x.brevobill"));
                t.settings.setBool(q("isSetupDone"), true);
                d.openFile(q("/tmp/x.pdf"));
            });
    }

    // The alerts of the archive commands and the migration, on a delegate whose database could not be read.
    void archiveAlerts()
    {
        testsupport::TestServices t;
        t.clearDataFolders();
        t.markStartedBefore();
        ScriptedPanels panels;
        t.services.panels = &panels;
        testsupport::writeFile(testsupport::databasePath(t.paths), QByteArray("bplist00 broken"));
        QObject owner;
        const SharedControllers controllers = makeSharedControllers(&owner);
        SelvanoAppDelegate d(t.services, controllers);
        d.awakeFromNib();
        t.scheduler.advance(1.0);
        t.alerts.clear();
        ArchiveTransfer archives(t.services, controllers, &d);
        Migration migration(t.services, controllers);
        const QString database = testsupport::home() + q("/catalogue.kxdb4");
        testsupport::writeFile(database, archiveRecordList(q("clients"), {Record::create(RecordType::Client)}));
        archives.importClientFrom(testsupport::home() + q("/no-such.kxdbc")); // "Error!" naming the file
        archives.importDatabaseFrom(database);                                  // the unreadable one kept aside
        t.alerts.queueAnswer(ScriptedAlerts::kEscape);
        archives.importDatabase();
        t.alerts.queueAnswer(ScriptedAlerts::kEscape);
        archives.importAccounts();
        t.alerts.queueAnswers({kAlertDefault, ScriptedAlerts::kEscape});
        migration.migrateWithTag(6); // nothing found
        testsupport::writeFile(migration.pathForTag(1), QByteArray("old"));
        t.alerts.queueAnswers({kAlertDefault, ScriptedAlerts::kEscape});
        panels.queueCancel();
        migration.migrateWithTag(1); // found
        // Charts of accounts: the DATEV questions, the import's explanation and
        // its two outcomes, the chart editor that cannot be started.
        RecordingWorkspace workspace;
        t.services.workspace = &workspace;
        ChartsOfAccounts charts(t.services, controllers, &d);
        for (void (ChartsOfAccounts::*load)() : {&ChartsOfAccounts::loadCompleteAccounts,
                                                 &ChartsOfAccounts::loadDefaultAccounts,
                                                 &ChartsOfAccounts::loadMinimalAccounts}) {
            t.alerts.queueAnswer(ScriptedAlerts::kEscape);
            (charts.*load)();
        }
        panels.queueCancel();
        charts.importAccountsCSV();
        const QString csv = testsupport::home() + q("/catalogue.csv");
        testsupport::writeFile(csv, QByteArray());
        charts.importAccountsCSVFrom(csv);
        testsupport::writeFile(csv, QByteArray("1;One\nshort\n"));
        charts.importAccountsCSVFrom(csv);
        charts.runPlanmacher();
        take(t.alerts);
    }

    // The alerts of the entry editor, years and tabs, and the VAT pre-return.
    void controllerAlerts()
    {
        AddController c(services, ctl);
        VatController& vat = *controller;
        c.awakeEntryEditor();
        ctl.clientController->setSelectionIndex(0);

        // Nothing to work on yet.
        ctl.yearController->setSelectionIndexes({});
        c.periods().addList();
        ctl.yearController->setSelectionIndex(0);
        c.entries().addItem();
        vat.openVoranmeldungsWindow();
        settings.setBool(q("firstStepsDone"), false);
        vat.openVoranmeldungsWindow();
        settings.setBool(q("firstStepsDone"), true);

        // Years and tabs without a name, and their delete questions.
        year->setValue(q("dateValue"), Value::string(QString()));
        c.periods().closeYear();
        year->setValue(q("dateValue"), Value::string(q("2015")));
        const RecordPtr empty = addTab(QString(), {});
        c.periods().closeList();
        alerts.queueAnswers({ScriptedAlerts::kEscape, ScriptedAlerts::kEscape});
        c.periods().deleteYear();
        c.periods().deleteList();
        vat.openVoranmeldungsWindow(); // a tab without entries
        // File > Print's tab printout sheet: a tab without entries, no first entry.
        TabOverviewController overview(services, ctl, &vat);
        overview.openTabJournalPrint();
        settings.setBool(q("firstStepsDone"), false);
        overview.openTabJournalPrint();
        settings.setBool(q("firstStepsDone"), true);

        // Entries: a new one left without an amount, a typed amount that is no
        // number, a balancing entry, an entry of a filed tab.
        empty->setValue(q("title"), Value::string(q("Januar")));
        c.entries().addItem();
        c.entries().closeItemSheet();
        c.entries().setSumFieldText(q("abc"));
        c.entries().sumFieldEditingEnded();
        c.entries().cancelItemSheet();
        auto balancing = entryWith({});
        balancing->setValue(q("accountNumber"), Value::string(q("ZZ 9999")));
        ctl.itemsController->addObject(balancing);
        c.entries().editItem();
        empty->setValue(q("taxBool"), Value::boolean(true));
        auto plain = entryWith({});
        ctl.itemsController->addObject(plain);
        alerts.queueAnswer(ScriptedAlerts::kEscape);
        c.entries().editItem();
        // An account number no account has; duplicating with no entry selected.
        c.entries().setAccountFieldText(q("no such account"));
        c.lookup().validateAccountNumber();
        ctl.itemsController->setSelectionIndexes({});
        c.templates().duplicateItem();

        // The VAT pre-return: the DATEV hint, booking, the non-taxable hint.
        settings.set(settingkeys::selectedTabExport, kDatevExportKind);
        alerts.queueAnswer(ScriptedAlerts::kEscape);
        vat.changeAlLCalculates();
        alerts.queueAnswers({ScriptedAlerts::kEscape, kAlertAlternate});
        vat.meldungBuchen();
        vat.nichtSteuerbarAlert();

        // Winston: no outbox, then a file that cannot be written, the hint, no Winston.
        vat.doTheWinston();
        const QString inTheWay = outbox() + winstonFileName(winstonPeriodCode(q("Januar")), q("2015"));
        QDir().mkpath(inTheWay + q("/x"));
        vat.doTheWinston();
        QDir(outbox()).removeRecursively();
        // Winston started, the file written.
        QDir().mkpath(outbox());
        workspace.setLaunchable(q(kWinstonApplicationId));
        vat.doTheWinston();
        QDir(outbox()).removeRecursively();
        take(alerts);

        // The entry's receipt: no attachments folder, then a copy the file system refuses.
        ctl.itemsController->setSelectedObjects({plain});
        MyObjectDatei attachments(services, ctl, nullptr);
        const QString source = QDir(testsupport::home()).filePath(q("Invoice.pdf"));
        testsupport::writeFile(source, QByteArray("pdf"));
        settings.setString(q("prefsDocPath"), testsupport::home() + q("/no-attachments"));
        attachments.viewReceivedDroppedFiles({source});
        settings.setString(q("prefsDocPath"), testsupport::home());
        plain->setValue(q("misc1"), Value::string(QString(250, QLatin1Char('R'))));
        attachments.viewReceivedDroppedFiles({source});
        take(alerts);
    }

    // The alerts of the platform: a typed date that is no date.
    void platformAlerts()
    {
        DateField field(services);
        field.setText(q("abc"));
        field.commit();
        take(alerts);
        collected.push_back(settingsReadFailedAlert(&localizer, q("why")));
        collected.push_back(settingsWriteFailedAlert(&localizer, q("why")));
        collected.push_back(programNotAnsweringAlert(&localizer));
        collected.push_back(databaseInUseAlert(&localizer));
        collected.push_back(lockFileUnopenableAlert(&localizer, q("/srv/Daten/.selvano.lock"), q("Permission denied"), false));
        collected.push_back(lockFileUnopenableAlert(&localizer, q("/srv/Daten/.selvano.lock"), q("Is a directory"), true));
    }

    // The alerts of a year without tabs: the overview, imports and reports that need a tab.
    void withoutTabsAlerts()
    {
        ctl.clientController->setSelectionIndex(0);
        ctl.yearController->setSelectionIndex(0);
        UebersichtController overview(services, ctl);
        overview.generateUebersicht();
        ImportController imports(services, ctl);
        imports.csv().openCSVImport(); // "You need to create a tab first."
        JournalController journal(services, ctl);
        journal.output().openJournalWindow(); // the same message
        take(alerts);
    }

    // The alerts of the entry list (drops, deleting), the calculator and the data folders.
    void editingAlerts()
    {
        EntryListController list(services, ctl);
        TableColumn title;
        title.keyPath = q("properties.title");
        ArrangedObjectsTableModel entriesModel(ctl.itemsController, {title});
        list.attachEntriesModel(&entriesModel);
        QMimeData file;
        file.setUrls({QUrl::fromLocalFile(testsupport::home() + q("/Invoice.pdf"))});
        entriesModel.dropMimeData(&file, Qt::CopyAction, 0, 0, {});
        scheduler.advance(0.1);
        addTab(q("Dropped"), {});
        list.addDroppedItem(0, QByteArray("no archived entry"));

        const RecordPtr entry = entryWith({});
        const RecordPtr entries = addTab(q("Entries"), {entry});
        ctl.itemsController->setSelectedObjects({entry});
        alerts.queueAnswer(ScriptedAlerts::kEscape);
        list.remove();
        entries->setValue(q("taxBool"), Value::boolean(true));
        alerts.queueAnswer(ScriptedAlerts::kEscape);
        list.remove();

        // The chart of accounts, the categories and the templates.
        ListRemoval removal(services, ctl);
        for (const auto& [list, remove] :
             {std::pair{ctl.accountController, &ListRemoval::removeAccount},
              std::pair{ctl.groupController, &ListRemoval::removeGroup},
              std::pair{ctl.templateController, &ListRemoval::removeTemplate}}) {
            const RecordPtr record = list->newObject();
            list->addObject(record);
            list->setSelectedObjects({record});
            alerts.queueAnswer(ScriptedAlerts::kEscape);
            (removal.*remove)();
            EXPECT_TRUE(list->arrangedObjects().contains(record));
        }

        // The calculator's net amount of an entry without a rate, and of one that needs none.
        AddController c(services, ctl);
        settings.setInteger(q("calculatorHelpIndex"), 1);
        ctl.itemsController->setSelectedObjects({entry});
        entry->setValue(q("taxBool"), Value::boolean(false));
        c.calculator().splitAction();
        entry->setValue(q("taxBool"), Value::boolean(true));
        entry->setValue(q("taxTag"), Value::int32(5));
        c.calculator().splitAction();
        take(alerts);

        // The database folder: the warning, a folder that is the backup folder, one holding another database.
        ScriptedPanels panels;
        PanelService* const oldPanels = services.panels;
        services.panels = &panels;
        {
            DataFolders folders(services);
            const QString backup = testsupport::home() + q("/CatalogueBackup");
            const QString other = testsupport::home() + q("/CatalogueOther");
            QDir().mkpath(backup);
            testsupport::writeFile(other + q("/brevalo.kxdb4"), QByteArray("someone's books"));
            settings.setString(q("prefsBackupPath"), backup);
            panels.queuePath(backup);
            folders.setLibraryPath();
            alerts.queueAnswers({kAlertDefault, ScriptedAlerts::kEscape});
            panels.queuePath(other);
            folders.setLibraryPath();
            QDir(backup).removeRecursively();
            QDir(other).removeRecursively();
        }
        services.panels = oldPanels;
        // A backup folder that went missing after the start.
        {
            ZipBackup backup(services);
            settings.setString(q("prefsBackupPath"), testsupport::home() + q("/Gone/Backup/"));
            backup.start({paths.supportFolder(), QString()});
            backup.waitForFinished();
            settings.setString(q("prefsBackupPath"), QString());
        }
        take(alerts);
    }

    // The alerts of the exports and the annual reports, on the tabs made before.
    void exportAndReportAlerts()
    {
        ExportWriters writers(services, ctl);
        TabOverviewController overview(services, ctl, controller.get());
        TabExportController tabExport(services, ctl, &writers, &overview);
        settings.setBool(q("firstStepsDone"), false);
        tabExport.openTabJournalExport();
        settings.setBool(q("firstStepsDone"), true);
        addTab(q("Empty"), {});
        tabExport.openTabJournalExport();

        // A DATEV file beside the chosen one: replacing it is asked.
        const QString folder = testsupport::home() + q("/CatalogueExport");
        QDir().mkpath(folder);
        testsupport::writeFile(datevTargetPath(folder + q("/Tab.csv")), QByteArray("kept"));
        testsupport::writeFile(datevTargetPath(folder + q("/Year.csv")), QByteArray("kept"));
        alerts.queueAnswer(ScriptedAlerts::kEscape);
        EXPECT_FALSE(tabExport.writeDatev(folder + q("/Tab.csv")));
        YearExport yearExport(services, ctl, &writers);
        alerts.queueAnswer(ScriptedAlerts::kEscape);
        EXPECT_FALSE(yearExport.writeDatev(folder + q("/Year.csv")));
        EXPECT_EQ(testsupport::readFile(datevTargetPath(folder + q("/Year.csv"))), QByteArray("kept"));
        QDir(folder).removeRecursively();
        writers.checkDatevNumbers();
        showWriteFailure(services, folder + q("/x.csv"), q("Cannot write \"") + folder + q("/x.csv\": the disk is full"));

        // The annual reports: the patience hint, the DATEV hint, a page that cannot be written.
        JournalController journal(services, ctl);
        settings.set(settingkeys::patience, false);
        journal.output().openJournalWindow();
        settings.set(settingkeys::selectedYearExport, 99);
        alerts.queueAnswer(ScriptedAlerts::kEscape);
        journal.output().journalTagKindAction();
        const QString blocked = journal.output().chain().supportFilePath(kJournalPageHtmlFile);
        QDir().mkpath(blocked + q("/in-the-way"));
        journal.output().journalButtonTagAction(1);
        journal.output().previewJournal();
        scheduler.advance(3.0);
        QDir(blocked).removeRecursively();

        // The tax-adviser folder: "Success!" with the mail program that cannot be
        // asked, a last report that cannot be rendered, a folder that cannot be made.
        journal.taxAdviser().setProgramSite(q("https://selvano.example"));
        auto finish = [&] {
            for (int i = 0; i < 200 && journal.taxAdviser().taxAdviserRunning(); ++i) {
                scheduler.advance(0.5);
                QThread::msleep(5);
            }
        };
        workspace.setResult(RecordingWorkspace::Call::Kind::Mail, false);
        alerts.setDefaultAnswer(kAlertOther); // "Send As Mail Attachment…"
        journal.taxAdviser().steuerberaterAction();
        finish();
        alerts.setDefaultAnswer(kAlertDefault);
        journal.taxAdviser().steuerberaterAction();
        scheduler.advance(8.5);
        const QString pdf = journal.output().chain().supportFilePath(kJournalPagePdfFile);
        QFile::remove(pdf);
        QDir().mkpath(pdf);
        scheduler.advance(0.5);
        QDir(pdf).removeRecursively();
        const QString adviser = QDir(journal.taxAdviser().taxAdviserFolder()).absolutePath();
        QDir(adviser).removeRecursively();
        testsupport::writeFile(adviser, QByteArray("in the way"));
        journal.taxAdviser().steuerberaterAction();
        QFile::remove(adviser);
        take(alerts);
    }

    // The alerts of the imports: CSV, the older GrandTotal hand-over, an import this version lacks.
    void importAlerts()
    {
        ImportController imports(services, ctl);
        imports.csv().openCSVImport(); // the hint on the first CSV import
        const QString csv = testsupport::home() + q("/catalogue-entries.csv");
        testsupport::writeFile(csv, QByteArray());
        imports.csv().importFile(csv);
        testsupport::writeFile(csv, QByteArray("a;b\n"));
        imports.csv().importFile(csv);
        QFile::remove(csv);
        imports.showImportNotAvailable();

        OldGTImport& grandTotal = imports.oldGT();
        grandTotal.gtHint();
        grandTotal.setKind(0);
        grandTotal.doTheImport();
        grandTotal.setKind(1);
        settings.setString(q("importFilePath"), testsupport::home() + q("/no-such.brevo"));
        grandTotal.doTheImport();

        imports.bill().openBillImportSheetAction();
        settings.setString(q("importFilePath"), testsupport::home() + q("/no-such.brevobill"));
        if (!imports.openSheet().isEmpty()) {
            imports.bill().createBillDics(); // another import's sheet waits
            imports.didEndSheet(imports.openSheet());
        }
        imports.bill().createBillDics(); // "Error!" naming the file
        MoneyMoneyImport moneyMoney(imports);
        moneyMoney.moneyMoneyHint();
        take(alerts);
    }

    // The alerts of the newer GrandTotal import: files it refuses, the question
    // of one entry per invoice or per line, the preview's date and account
    // choices, a second hand-over while the preview waits, invoices imported twice.
    void grandTotalAlerts()
    {
        settings.setInteger(q("prefs1Rate"), 19);
        settings.setInteger(q("prefs2Rate"), 7);
        settings.setInteger(q("prefs3Rate"), 5);
        const RecordPtr account = ctl.accountController->newObject();
        account->setValue(q("number"), Value::string(q("8400")));
        account->setValue(q("title"), Value::string(q("Erlöse 19 %")));
        ctl.accountController->addObject(account);
        const RecordPtr target = addTab(q("GrandTotal"), {});
        ImportController imports(services, ctl);
        const auto items = [&] { return target->records(q("items")).size(); };
        const QString file = testsupport::home() + q("/Catalogue.brevo");
        settings.setString(q("importFilePath"), file);
        const auto handOver = [&](const Value& root, std::optional<int> answer) {
            testsupport::writeFile(file, writeXmlPlist(root));
            if (answer)
                alerts.queueAnswer(*answer);
            imports.gtImportButtonaction();
        };
        const auto date = [](int month, int day) {
            return Value::date(Date::fromDateTime(QDateTime(QDate(2015, month, day), QTime(12, 0))));
        };
        const auto line = [](double cost, int rate, const char* uid) {
            return Value::dict(Dict{{q("name"), Value::string(q("Beratung"))},
                                    {q("cost"), Value::real(cost)},
                                    {q("uid"), Value::string(q(uid))},
                                    {q("taxPercentage"), Value::int32(rate)}});
        };
        const auto invoice = [](const char* name, double gross, const Array& lines) {
            return Dict{{q("name"), Value::string(q(name))},      {q("uid"), Value::string(q(name))},
                        {q("clientName"), Value::string(q("Muster GmbH"))}, {q("gross"), Value::real(gross)},
                        {q("items"), Value::array(lines)}};
        };
        // R-1 is paid, due and sent; R-2 none of these.
        Dict paid = invoice("R-1", 119, {line(119, 19, "R-1-1")});
        paid.set(q("datePaid"), date(4, 2));
        paid.set(q("dateDue"), date(3, 31));
        paid.set(q("dateSent"), date(3, 1));
        const Value invoices =
            Value::array({Value::dict(paid), Value::dict(invoice("R-2", 107, {line(107, 7, "R-2-1")}))});
        const auto withThird = [&](const Dict& third) {
            Array all = invoices.toArray();
            all.append(Value::dict(third));
            return Value::array(all);
        };

        // Files that cannot be imported: missing, not a list, no invoices, a key of the wrong kind.
        QFile::remove(file);
        imports.gtImportButtonaction();
        handOver(Value::dict(paid), std::nullopt);
        handOver(Value::array({}), std::nullopt);
        Dict itemsAsText = invoice("R-3", 10, {});
        itemsAsText.set(q("items"), Value::string(q("Beratung")));
        handOver(withThird(itemsAsText), std::nullopt);
        // Escape in the question is Cancel: no preview.
        handOver(invoices, ScriptedAlerts::kEscape);
        EXPECT_FALSE(imports.isSheetOpen(ImportController::kGTProImportSheet));
        EXPECT_TRUE(imports.preview().importArrayController()->arrangedObjects().isEmpty());
        // The rates, checked after the question: a rate none of the configured,
        // and lines of different rates for one entry per invoice.
        handOver(withThird(invoice("R-3", 116, {line(116, 16, "R-3-1")})), kAlertAlternate);
        handOver(withThird(invoice("R-3", 226, {line(119, 19, "R-3-1"), line(107, 7, "R-3-2")})), kAlertDefault);
        EXPECT_FALSE(imports.isSheetOpen(ImportController::kGTProImportSheet));

        // The preview: an account the chart lacks, a second hand-over, the dates R-2 lacks.
        settings.set(settingkeys::billImportAccount, q("Porto"));
        handOver(invoices, kAlertDefault);
        EXPECT_TRUE(imports.isSheetOpen(ImportController::kGTProImportSheet));
        handOver(invoices, std::nullopt);
        for (const int choice : {1, 2, 3}) {
            settings.set(settingkeys::grandTotalImportDate, choice);
            imports.grandTotal().applyGTDateAll();
            scheduler.advance(importpreview::kZeroTagDelay);
        }
        imports.grandTotal().doTheProImport();
        EXPECT_EQ(items(), 0);
        settings.remove(settingkeys::billImportAccount);
        imports.preview().applyBillAccountAll();
        imports.grandTotal().doTheProImport();
        EXPECT_EQ(items(), 2);
        // The same invoices again: both skipped, and said so.
        handOver(invoices, kAlertDefault);
        imports.grandTotal().doTheProImport();
        EXPECT_EQ(items(), 2);

        // File > Import from another program: a file of another kind.
        imports.importFileAtPath(testsupport::home() + q("/Catalogue.txt"));
        QFile::remove(file);
        take(alerts);
    }

    // The alerts of the Bill and MoneyMoney imports: files they refuse, a second
    // hand-over while a preview waits, the date and account choices.
    void billAndMoneyMoneyAlerts()
    {
        settings.setInteger(q("prefs1Rate"), 19);
        settings.setInteger(q("prefs2Rate"), 7);
        settings.setInteger(q("prefs3Rate"), 5);
        const RecordPtr target = addTab(q("Bill"), {});
        ImportController imports(services, ctl);
        const auto items = [&] { return target->records(q("items")).size(); };
        const auto write = [](const QString& path, const Value& root) { testsupport::writeFile(path, writeXmlPlist(root)); };
        const auto date = [](int month, int day) {
            return Value::date(Date::fromDateTime(QDateTime(QDate(2015, month, day), QTime(12, 0))));
        };

        // Bill.
        const QString bill = testsupport::home() + q("/Catalogue.brevobill");
        settings.setString(q("importFilePath"), bill);
        const auto send = [&](const Value& root) {
            write(bill, root);
            imports.createBillDicsAction();
        };
        const auto billLine = [](const Value& title, const Value& amount) {
            return Value::dict(Dict{{q("title"), title}, {q("amount"), amount}, {q("isTax1Applied"), Value::boolean(true)}});
        };
        const auto billInvoice = [&](const char* number, int status, const Array& lines) {
            return Dict{{q("title"), Value::string(q("Rechnung"))}, {q("address"), Value::string(q("Muster GmbH"))},
                        {q("number"), Value::string(q(number))},    {q("tax1Percent"), Value::real(0.19)},
                        {q("status"), Value::int32(status)},        {q("items"), Value::array(lines)}};
        };
        const Value good = billLine(Value::string(q("Beratung")), Value::real(100));
        QFile::remove(bill);
        imports.createBillDicsAction();
        send(Value::dict(Dict{}));
        send(Value::array({Value::string(q("B-1"))}));
        Dict titleNumber = billInvoice("B-3", 1, {good});
        titleNumber.set(q("title"), Value::int32(3));
        send(Value::array({Value::dict(titleNumber)}));
        send(Value::array({Value::dict(billInvoice("B-3", 1, {Value::string(q("Beratung"))}))}));
        send(Value::array({Value::dict(billInvoice("B-3", 1, {billLine(Value::string(q("Beratung")), Value::real(1e12))}))}));
        send(Value::array({Value::dict(billInvoice("B-3", 1, {billLine(Value::int32(1), Value::real(100))}))}));
        Dict rate16 = billInvoice("B-3", 1, {good});
        rate16.set(q("tax1Percent"), Value::real(0.25));
        send(Value::array({Value::dict(rate16)}));
        EXPECT_FALSE(imports.isSheetOpen(ImportController::kBillImportSheet));
        // B-1 is paid, due and sent; B-2 none of these; B-4 paid without a paid date.
        Dict paid = billInvoice("B-1", 3, {good});
        paid.set(q("due"), date(3, 31));
        paid.set(q("paid"), date(4, 2));
        paid.set(q("sent"), date(3, 1));
        const Value invoices = Value::array({Value::dict(paid), Value::dict(billInvoice("B-2", 1, {good}))});
        settings.set(settingkeys::billImportDate, 0);
        settings.set(settingkeys::billImportAccount, q("Porto"));
        send(invoices);
        EXPECT_TRUE(imports.isSheetOpen(ImportController::kBillImportSheet));
        send(invoices);
        for (const int choice : {1, 2, 3}) {
            settings.set(settingkeys::billImportDate, choice);
            imports.bill().applyBillDateAll();
            scheduler.advance(importpreview::kZeroTagDelay);
        }
        imports.bill().doTheBillImport();
        EXPECT_EQ(items(), 0);
        settings.remove(settingkeys::billImportAccount);
        imports.preview().applyBillAccountAll();
        imports.bill().doTheBillImport();
        EXPECT_EQ(items(), 2);
        send(Value::array({Value::dict(billInvoice("B-4", 3, {good}))}));
        settings.set(settingkeys::billImportDate, 2);
        imports.bill().applyBillDateAll();
        scheduler.advance(importpreview::kZeroTagDelay);
        imports.bill().cancelBillSheet();
        EXPECT_EQ(items(), 2);
        QFile::remove(bill);

        // MoneyMoney.
        MoneyMoneyImport moneyMoney(imports);
        const QString transactions = testsupport::home() + q("/Catalogue-Umsaetze.plist");
        settings.setString(q("importFilePath"), transactions);
        const auto hand = [&](const Value& root) {
            write(transactions, root);
            moneyMoney.sendMoneyMoneyNotification();
        };
        const auto transaction = [&](double amount, const Value& booked) {
            Dict d{{q("amount"), Value::real(amount)}, {q("name"), Value::string(q("Miete"))},
                   {q("purpose"), Value::string(q("März"))}};
            if (!booked.isNull())
                d.set(q("bookingDate"), booked);
            return d;
        };
        const auto inItems = [](const Array& list) { return Value::dict(Dict{{q("items"), Value::array(list)}}); };
        QFile::remove(transactions);
        moneyMoney.sendMoneyMoneyNotification();
        hand(Value::array({}));
        hand(inItems({Value::string(q("Miete"))}));
        hand(inItems({Value::dict(transaction(1e12, date(3, 1)))}));
        hand(inItems({Value::dict(transaction(-500, Value()))}));
        Dict valueAsText = transaction(-500, date(3, 1));
        valueAsText.set(q("valueDate"), Value::string(q("gestern")));
        hand(inItems({Value::dict(valueAsText)}));
        EXPECT_FALSE(imports.isSheetOpen(MoneyMoneyImport::kSheet));
        // The first has a value date, the second none.
        Dict valued = transaction(-500, date(3, 1));
        valued.set(q("valueDate"), date(3, 2));
        const Value both = inItems({Value::dict(valued), Value::dict(transaction(-20, date(3, 5)))});
        hand(both);
        EXPECT_TRUE(imports.isSheetOpen(MoneyMoneyImport::kSheet));
        hand(both);
        settings.setInteger(q("selectedMMImportDateTag"), 1);
        moneyMoney.applyMMDateAll();
        settings.setString(q("selectedMMImportAccountValue"), q("Porto"));
        moneyMoney.applyMMAcountAll();
        moneyMoney.doTheMoneyMoneyImport();
        EXPECT_EQ(items(), 2);
        moneyMoney.cancelTheMoneyMoneyImport();
        QFile::remove(transactions);
        take(alerts);
    }

    // The alerts of the custom report's outputs: a page that cannot be written
    // (preview and print), a workbook that cannot be written.
    void customReportAlerts()
    {
        ScriptedPanels panels;
        PanelService* const oldPanels = services.panels;
        services.panels = &panels;
        {
            JournalController journal(services, ctl);
            journal.customReports().openReports();
            ReportsWindowController& reports = *journal.customReports().reportsController();
            reports.setFilter();
            scheduler.advance(ReportsWindowController::kDelay);
            const QString page = QDir(paths.supportFolder()).filePath(q(kCustomReportHtmlFile));
            QDir().mkpath(page + q("/in-the-way"));
            reports.output().preview();
            reports.output().print();
            QDir(page).removeRecursively();
            panels.queuePath(testsupport::home() + q("/no/such/folder/Report.xlsx"));
            reports.output().exportWorkbook();
            EXPECT_FALSE(reports.windowState().busy());
        }
        services.panels = oldPanels;
        // Their texts are those of other outputs: these are the ones shown here.
        const std::pair<QString, QString> expected[] = {
            {q("Ooops!"), q("Something went wrong while generating the reports.")},
            {q("Ooops!"), q("Something went wrong while generating the reports.")},
            {q("Error!"), q("The file \"") + testsupport::home() + q("/no/such/folder/Report.xlsx\"")},
        };
        ASSERT_EQ(alerts.shown().size(), std::size(expected));
        for (std::size_t i = 0; i < std::size(expected); ++i) {
            const Alert& a = alerts.shown()[i].alert;
            EXPECT_EQ(a.title, expected[i].first);
            EXPECT_TRUE(a.message.startsWith(expected[i].second)) << a.message.toStdString();
        }
        take(alerts);
    }

    // The alerts of the side ledgers.
    void ledgerAlerts()
    {
        KassenbuchController cashBook(services, ctl);
        cashBook.openAddCashBookItem();
        cashBook.openBareinzahlung();
        const RecordPtr book = Record::create(RecordType::Cashbook);
        ctl.cashBookController->addObject(book);
        ctl.cashBookController->setSelectedObjects({book});
        alerts.queueAnswer(ScriptedAlerts::kEscape);
        cashBook.lines().deleteCashBook();
        EXPECT_EQ(ctl.cashBookController->arrangedCount(), 1);
        const RecordPtr line = Record::create(RecordType::CashBookItem);
        ctl.cashBookItemsController->addObject(line);
        ctl.cashBookItemsController->setSelectedObjects({line});
        alerts.queueAnswer(ScriptedAlerts::kEscape);
        cashBook.lines().deleteCashBookItem();
        EXPECT_EQ(ctl.cashBookItemsController->arrangedCount(), 1);

        // An entry already copied into each ledger: the question before copying it again.
        const RecordPtr used = entryWith({1, 1, 1.9f, -11.9f});
        for (const char* mark : {"misc7", "misc8", "misc9"})
            used->setValue(q(mark), Value::string(q("used")));
        addTab(q("Ledgers"), {used});
        ctl.itemsController->setSelectedObjects({used});
        alerts.queueAnswer(ScriptedAlerts::kEscape);
        cashBook.openAddCashBookItem();

        AllowanceController allowances(services, ctl);
        settings.setBool(q("isFirstDepreciationSetupDone"), true);
        alerts.queueAnswer(ScriptedAlerts::kEscape);
        allowances.adding().openAllowanceAddSheet();
        EXPECT_FALSE(allowances.adding().isAddSheetOpen());
        const RecordPtr asset = Record::create(RecordType::Allowance);
        ctl.allowancesController->addObject(asset);
        ctl.allowancesController->setSelectedObjects({asset});
        alerts.queueAnswer(ScriptedAlerts::kEscape);
        allowances.deleteAllowanceItem();
        EXPECT_EQ(ctl.allowancesController->arrangedCount(), 1);

        InventoryController inventory(services, ctl);
        alerts.queueAnswer(ScriptedAlerts::kEscape);
        inventory.openItemAddWindow();
        const RecordPtr item = Record::create(RecordType::InventoryItem);
        ctl.inventoryController->addObject(item);
        ctl.inventoryController->setSelectedObjects({item});
        alerts.queueAnswer(ScriptedAlerts::kEscape);
        inventory.deleteItem();
        EXPECT_EQ(ctl.inventoryController->arrangedCount(), 1);

        // A CSV file that cannot be written.
        ScriptedPanels panels;
        PanelService* const oldPanels = services.panels;
        services.panels = &panels;
        const QString inTheWay = testsupport::home() + q("/catalogue-ledger.csv");
        QDir().mkpath(inTheWay + q("/x"));
        panels.queuePath(inTheWay);
        exportLedgerCsv(services, q("a;b\n"), q("Ledger"));
        QDir(inTheWay).removeRecursively();
        services.panels = oldPanels;
        take(alerts);
    }

    // The alerts of the feedback mail, the newsletter and the update check.
    void shellAlerts()
    {
        NetworkService* const oldNetwork = services.network;
        services.network = nullptr;
        {
            Mailer mailer(services);
            mailer.send();
            mailer.setText(q("A few words about the program."));
            mailer.send();
            mailer.setBetreff(1);
            mailer.send();
            mailer.setAbsender(q("someone@example.com"));
            mailer.send(); // no network
        }
        ScriptedNetwork network(&scheduler, &settings);
        settings.set(settingkeys::serverAddress, q("https://server.example.com/"));
        for (const NewsletterSender::Texts& texts : {NewsletterSender::panelTexts(), NewsletterSender::windowTexts()}) {
            services.network = nullptr;
            NewsletterSender offline(services, texts);
            offline.setAddress(q("a@b"));
            offline.subscribeAction();
            offline.setAddress(q("someone@example.com"));
            offline.subscribeAction();
            services.network = &network;
            network.answer(q("/api/newsletter.php"), 200);
            NewsletterSender sender(services, texts);
            sender.setAddress(q("someone@example.com"));
            sender.subscribeAction();
            scheduler.advance(1.0);
        }
        // No server address: nothing is sent, and the user is told so.
        settings.remove(settingkeys::serverAddress);
        {
            NewsletterSender sender(services, NewsletterSender::panelTexts());
            sender.setAddress(q("someone@example.com"));
            sender.subscribeAction();
            Mailer mailer(services);
            mailer.setText(q("A few words about the program."));
            mailer.setBetreff(1);
            mailer.setAbsender(q("someone@example.com"));
            mailer.send();
            scheduler.advance(1.0);
        }

        // The update check: the first question, and the three notices.
        services.network = nullptr;
        {
            WyUpdateChecker updates(services);
            settings.setBool(settingkeys::firstUpdateCheckDone.name(), true); // not the first start: the setting is asked
            settings.remove(settingkeys::checkForUpdatesAtStart.name());
            alerts.queueAnswer(ScriptedAlerts::kEscape);
            updates.awakeFromNib();
            EXPECT_FALSE(updates.checkAtStartup());
            using Result = WyUpdateChecker::Result;
            updates.notifyAboutUpdateToNewVersion(Result{Result::Kind::UpToDate, {}, {}, {}});
            updates.notifyAboutUpdateToNewVersion(Result{Result::Kind::Error, {}, {}, q("offline")});
            updates.notifyAboutUpdateToNewVersion(Result{Result::Kind::Error, {}, {}, q("refused"), true});
            alerts.queueAnswer(ScriptedAlerts::kEscape);
            updates.notifyAboutUpdateToNewVersion(Result{Result::Kind::Offered, q("99.0"), {}, {}});
            EXPECT_TRUE(workspace.arguments(RecordingWorkspace::Call::Kind::OpenUrl).isEmpty());
        }
        services.network = oldNetwork;
        take(alerts);
    }

    std::vector<Alert> collected;
};

QMessageBox* visibleMessageBox()
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible())
            return box;
    }
    return nullptr;
}

} // namespace

TEST_F(AlertCatalogue, EscapeAndCloseGiveTheCancellingAnswerAndReturnTheDefaultOfEveryAlert)
{
    delegateAlerts();
    archiveAlerts();
    withoutTabsAlerts();
    controllerAlerts();
    editingAlerts();
    exportAndReportAlerts();
    importAlerts();
    grandTotalAlerts();
    billAndMoneyMoneyAlerts();
    customReportAlerts();
    ledgerAlerts();
    shellAlerts();
    platformAlerts();

    // Every alert shown is in the table, and every row of the table was shown.
    std::set<const Known*> seen;
    for (const Alert& a : collected) {
        const Known* k = knownFor(a);
        if (!k) {
            ADD_FAILURE() << "an alert not in the table: " << a.title.toStdString() << " / "
                          << a.message.left(60).toStdString();
            continue;
        }
        seen.insert(k);
    }
    for (const Known& k : kKnown)
        EXPECT_TRUE(seen.count(&k)) << "not shown: " << k.title << " / " << k.messageStart;

    testsupport::ModalCounter modal;
    QtAlertService service(&modal);
    for (const Alert& a : collected) {
        const Known* k = knownFor(a);
        if (!k)
            continue;
        const std::string what = a.title.toStdString() + " / " + a.message.left(40).toStdString();
        const QStringList buttons = a.effectiveButtons();
        // What the alert declares.
        const std::optional<int> index = a.escapeButtonIndex();
        if (k->cancelButton) {
            ASSERT_TRUE(index) << what;
            EXPECT_EQ(buttons.at(*index), q(k->cancelButton)) << what;
        } else {
            EXPECT_FALSE(index) << what << " escapes to " << buttons.at(index.value_or(0)).toStdString();
        }
        // The default button: the first one.
        const QString defaultButton = k->defaultButton ? q(k->defaultButton) : buttons.front();
        if (!k->defaultButton) {
            EXPECT_EQ(buttons.size(), 1) << what << ": an alert of several buttons needs its default in the table";
        }
        EXPECT_EQ(buttons.front(), defaultButton) << what;
        // What the alert panel does with Escape, its close button and Return.
        enum class Key { Escape, Close, Return };
        for (const Key key : {Key::Escape, Key::Close, Key::Return}) {
            const char* const how = key == Key::Escape ? " Escape" : key == Key::Close ? " close" : " Return";
            bool stayedOpen = false;
            QTimer::singleShot(0, [&] {
                QMessageBox* box = visibleMessageBox();
                if (!box) {
                    ADD_FAILURE() << "no box for " << what;
                    return;
                }
                if (key == Key::Escape)
                    QTest::keyClick(box, Qt::Key_Escape);
                else if (key == Key::Return)
                    QTest::keyClick(box, Qt::Key_Return);
                else
                    box->close();
                stayedOpen = box->isVisible();
                if (stayedOpen)
                    box->buttons().front()->click();
            });
            const int answer = service.runModal(a);
            if (key == Key::Return) {
                EXPECT_FALSE(stayedOpen) << what << how;
                EXPECT_EQ(answer, alertResultForButtonIndex(int(buttons.indexOf(defaultButton)))) << what << how;
                continue;
            }
            EXPECT_EQ(stayedOpen, k->cancelButton == nullptr) << what << how;
            if (k->cancelButton) {
                EXPECT_EQ(answer, alertResultForButtonIndex(int(buttons.indexOf(q(k->cancelButton))))) << what << how;
            }
        }
    }
}
