// Every alert the program shows, made by the code that shows it: Escape and
// the close button give the answer that changes nothing, and an alert none
// of whose answers leaves everything as it was cannot be escaped.
#include "editing/addcontroller.h"
#include "editing/entryattachment.h"
#include "model/appdelegate.h"
#include "model/archive.h"
#include "model/archivetransfer.h"
#include "model/chartsofaccounts.h"
#include "model/migration.h"
#include "platform/alerts.h"
#include "platform/datefield.h"
#include "platform/settings.h"
#include "platform/settingsalerts.h"
#include "platform/singleprogram.h"
#include "platform/testing/recordingworkspace.h"
#include "platform/testing/scriptedpanels.h"
#include "vat/taboverviewcontroller.h"
#include "vat/voranmeldung.h"
#include "vat/winston.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <set>

#include "controllerfixture.h"
#include "support/modalcounter.h"
#include "support/modelfixture.h"

using namespace selvano;
using namespace vatfixtures;

namespace {

QString q(const char* s) { return QString::fromUtf8(s); }

// One alert of the program: its title, the start of its message, and the
// button that changes nothing (nullptr: none).
struct Known {
    const char* title;
    const char* messageStart;
    const char* cancelButton;
};

const Known kKnown[] = {
    // Start-up, database file and clients.
    {"Sorry, But The Following Must Be Said", "DisclaimerMessage", nullptr},
    {"ERROR!", "THE BACKUP PATH IS NOT ACCESSIBLE", "OK"},
    {"CRITICAL ERROR!", "THE DATABASE PATH IS NOT ACCESSIBLE", "OK"},
    {"CRITICAL ERROR!", "The database file cannot be read.", "OK"},
    {"Error!", "The database could not be saved.", "OK"},
    {"Just A Friendly Reminder", "Please don't forget to make periodic backups", "OK"},
    {"Delete Client", "Deleting clients is permanent", "Cancel"},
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
    {"Watch Out!", "This entry is part of a tab that has already been used", "Cancel"},
    {"Error!", "\"abc\" is not a date.", "OK"},
    {"Error!", "No entry selected.", "OK"},
    {"Error!", "Account does not exist. Please check the number", "OK"},
    // The entry's receipt: the attachments folder missing, a copy that failed.
    {"Error!", "The path to the attchments provided in the Preferences is not accessible/writable.", "OK"},
    {"The file could not be attached.", "", "OK"},
    // Years and tabs.
    {"Error!", "Please select a year.", "OK"},
    {"Error!", "You need to open a year first.", "OK"},
    {"Error!", "Please select a time period.", "OK"},
    {"Delete Year", "Deleting years is permanent", "Cancel"},
    {"Delete Tab", "Deleting tabs is permanent", "Cancel"},
    // The VAT pre-return and Winston.
    {"Error!", "You need to create at least one entry first.", "OK"},
    {"Error!", "You need to create a tab and at least one entry first.", "OK"},
    {"Error!", "No entries available in this tab", "Cancel"},
    {"IMPORTANT!", "IF YOU MAKE USE OF DATEV", "OK, I know what I'm doing"},
    {"Mark VAT Declaration As Created", "Do you want to use the numbers", nullptr},
    {"Hint!", "Du hast 'Nicht steuerbare Ums", "OK"},
    {"Error!", "The file for Winston could not be saved: Winston's outbox", "OK"},
    {"Error!", "The file for Winston could not be saved.\n", "OK"},
    {"Hinweis!", "Sofern Winston auf deinem Mac installiert ist", "OK"},
    {"Error!", "Winston konnte nicht erfolgreich ge", "OK"},
    // Archives and the version-1 migration.
    {"Watch Out!", "You are about to replace your brevalo database.", "Cancel"},
    {"Watch Out!", "You are about to replace your brevalo chart of accounts.", "Cancel"},
    {"Error!", "The file “", "OK"},
    {"Database Imported", "The imported clients are saved from now on.", "OK"},
    {"Datenbank Migration", "", "OK"},
    {"Datenbank gefunden!", "Es wurde eine alte Datenbank gefunden.", "Von Hand auswählen …"},
    {"Error!", "Es wurde keine alte Datenbank gefunden.", "Cancel"},
    // Charts of accounts.
    {"Kompletten DATEV Kontenrahmen (SK04) laden", "Du bist dabei", "Cancel"},
    {"Standard DATEV Kontenrahmen (nach SK04) laden", "Du bist dabei", "Cancel"},
    {"Minimal Kontenrahmen laden", "Du bist dabei", "Cancel"},
    {"Import Accounts From CSV File", "There are no standards for CSV files", "OK"},
    {"Error!", "The selected CSV file is either empty", "OK"},
    {"Some Rows Were Left Out", "", "OK"},
    {"The chart editor could not be started.", "", "OK"},
    // Settings.
    {"Error!", "The settings could not be read", "OK"},
    {"Error!", "The settings could not be saved", "OK"},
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
        c.addList();
        ctl.yearController->setSelectionIndex(0);
        c.addItem();
        vat.openVoranmeldungsWindow();
        settings.setBool(q("firstStepsDone"), false);
        vat.openVoranmeldungsWindow();
        settings.setBool(q("firstStepsDone"), true);

        // Years and tabs without a name, and their delete questions.
        year->setValue(q("dateValue"), Value::string(QString()));
        c.closeYear();
        year->setValue(q("dateValue"), Value::string(q("2015")));
        const RecordPtr empty = addTab(QString(), {});
        c.closeList();
        alerts.queueAnswers({ScriptedAlerts::kEscape, ScriptedAlerts::kEscape});
        c.deleteYear();
        c.deleteList();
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
        c.addItem();
        c.closeItemSheet();
        c.setSumFieldText(q("abc"));
        c.sumFieldEditingEnded();
        c.cancelItemSheet();
        auto balancing = entryWith({});
        balancing->setValue(q("accountNumber"), Value::string(q("ZZ 9999")));
        ctl.itemsController->addObject(balancing);
        c.editItem();
        empty->setValue(q("taxBool"), Value::boolean(true));
        auto plain = entryWith({});
        ctl.itemsController->addObject(plain);
        alerts.queueAnswer(ScriptedAlerts::kEscape);
        c.editItem();
        // An account number no account has; duplicating with no entry selected.
        c.setAccountFieldText(q("no such account"));
        c.validateAccountNumber();
        ctl.itemsController->setSelectionIndexes({});
        c.duplicateItem();

        // The VAT pre-return: the DATEV hint, booking, the non-taxable hint.
        settings.setInteger(q(kSelectedExportTabKey), kDatevExportKind);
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

TEST_F(AlertCatalogue, EscapeAndCloseGiveTheCancellingAnswerOfEveryAlert)
{
    delegateAlerts();
    archiveAlerts();
    controllerAlerts();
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
        // What the alert panel does with Escape and its close button.
        for (const bool escape : {true, false}) {
            bool stayedOpen = false;
            QTimer::singleShot(0, [&] {
                QMessageBox* box = visibleMessageBox();
                if (!box) {
                    ADD_FAILURE() << "no box for " << what;
                    return;
                }
                if (escape)
                    QTest::keyClick(box, Qt::Key_Escape);
                else
                    box->close();
                stayedOpen = box->isVisible();
                if (stayedOpen)
                    box->buttons().front()->click();
            });
            const int answer = service.runModal(a);
            EXPECT_EQ(stayedOpen, k->cancelButton == nullptr) << what << (escape ? " Escape" : " close");
            if (k->cancelButton) {
                EXPECT_EQ(answer, alertResultForButtonIndex(int(buttons.indexOf(q(k->cancelButton)))))
                    << what << (escape ? " Escape" : " close");
            }
        }
    }
}
