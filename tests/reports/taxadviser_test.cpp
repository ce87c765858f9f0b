/*
 * Runs the command that fills a folder for the tax adviser and checks what lands there and what
 * the user is told. steuerberaterAction() shows the first alert and writes the CSV at once; the
 * scheduler then brings one PDF after another, and the XML and the closing alert come last, once
 * the attached files are copied. Scheduled steps run when a test advances the clock, but the
 * copying takes real time, so most tests end a run with runUntilFinished(). Results are read from
 * the folder on disk, the recorded alerts and the recorded workspace calls.
 */
#include "reports/journalcontroller.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QThread>

#include <chrono>
#include <csignal>

#include "reportsfixture.h"
#include "support/pdftext.h"
#include "support/testsupport.h"

using namespace selvano;
using namespace reportsfixtures;

namespace {

using Kind = RecordingWorkspace::Call::Kind;

// Gives an entry everything the reports group by. The account matches the one the fixture puts
// into the chart, and the "ü" in the group lets the tests see how the CSV is encoded.
RecordPtr dated(RecordPtr e, int month, int day, const QString& title = QStringLiteral("Eintrag"))
{
    e->setValue(QStringLiteral("date"), Value::date(Date::fromDateTime(QDateTime(QDate(2015, month, day), QTime(12, 0)))));
    e->setValue(QStringLiteral("title"), Value::string(title));
    e->setValue(QStringLiteral("accountNumber"), Value::string(QStringLiteral("4930")));
    e->setValue(QStringLiteral("account"), Value::string(QStringLiteral("Bürobedarf")));
    e->setValue(QStringLiteral("group"), Value::string(QStringLiteral("Gebühren")));
    return e;
}

// Sets up one account and two tabs. Tab 0 holds the entries of 5 and 9 January, tab 1 the one of 3
// February; entryAt() calls in the tests count on these positions.
class TaxAdviserTest : public JournalTest {
protected:
    TaxAdviserTest()
    {
        auto acc = Record::create(RecordType::Account);
        acc->setValue(QStringLiteral("number"), Value::string(QStringLiteral("4930")));
        acc->setValue(QStringLiteral("title"), Value::string(QStringLiteral("Bürobedarf")));
        client->mutableRecords(QStringLiteral("accounts")) = {acc};
        refreshLists();
        addTabs({tab(QStringLiteral("Januar"), {dated(income(1190.0f, 1000.0f), 1, 5), dated(expense(-59.5f, -50.0f), 1, 9)}),
                 tab(QStringLiteral("Februar"), {dated(expense(-119.0f, -100.0f), 2, 3)})});
        controller->taxAdviser().setProgramSite(QStringLiteral("https://selvano.example"));
        // The tests judge a run by which files exist, so nothing from an earlier one may be left
        // when a test starts. The destructor clears the folder again, while the base class members
        // it needs still exist.
        QDir(folder()).removeRecursively();
    }
    ~TaxAdviserTest() override { QDir(folder()).removeRecursively(); }

    QString folder() const { return controller->taxAdviser().taxAdviserFolder(); }
    QString file(const QString& name) const { return QDir(folder()).filePath(name); }
    bool has(const char* name) const { return QFile::exists(file(QString::fromUtf8(name))); }
    // Titles of the alerts since the last clear(), in the order shown. Runs within one test add up
    // unless the test clears them.
    QStringList titles() const
    {
        QStringList t;
        for (const auto& s : alerts.shown())
            t << s.alert.title;
        return t;
    }
    // Moves the clock in half-second steps until the closing alert came, at
    // most `seconds`: the finish waits for the copy thread.
    void runUntilFinished(double seconds = 30.0)
    {
        // Advancing the clock gives the copy thread no real time, hence the short sleep while the
        // chain is still running. With 30 seconds there are at most 60 steps. Running out of time
        // is not reported here, so callers notice it by a missing "Success!" or a missing file.
        for (double t = 0; t < seconds && controller->taxAdviser().taxAdviserRunning(); t += 0.5) {
            scheduler.advance(0.5);
            if (controller->taxAdviser().taxAdviserRunning())
                QThread::msleep(5);
        }
    }
    // A folder where the render step cannot write its PDF.
    void blockPdf()
    {
        // A folder under the PDF's name makes writing that file fail. The old file has to go
        // first, since a folder cannot be created where a file stands.
        QFile::remove(pdfPath());
        ASSERT_TRUE(QDir().mkpath(pdfPath()));
    }
    void unblockPdf() { QDir(pdfPath()).removeRecursively(); }
    // The tab counts in the arranged order of the list, the entry in the stored order of its tab,
    // which need not be date order.
    RecordPtr entryAt(int tab, int index) const
    {
        return ctl.listController->arrangedObjects()[tab]->records(QStringLiteral("items"))[index];
    }
};

} // namespace

TEST_F(TaxAdviserTest, TheChainFillsTheFolderOnItsSchedule)
{
    // All four start as true, so finding them false at the end shows that the command resets them.
    for (const BoolSetting* key : {&settingkeys::journalShowPreview, &settingkeys::journalPrint, &settingkeys::journalExport,
                                   &settingkeys::journalNotForTaxAdviser})
        settings.set(*key, true);

    controller->taxAdviser().steuerberaterAction();
    // t = 0: the patience alert, the busy state, the CSV in Mac Roman ("ü" is byte 9F).
    ASSERT_EQ(titles(), QStringList{"Patience!"});
    EXPECT_EQ(alerts.last().message,
              QStringLiteral("Creating reports is a lot of work for your Mac. Especially when there is lots of data to "
                             "compute. Even though it may look like nothing is happening or worse - everything is fine."));
    EXPECT_TRUE(controller->output().windowState().taxAdviserBusy);
    const QByteArray csv = testsupport::readFile(file(QStringLiteral("Annual Report.csv")));
    EXPECT_TRUE(csv.contains("Geb\x9F" "hren")) << csv.toStdString();
    // These two bytes are "ü" in UTF-8; finding them would mean the file was not converted.
    EXPECT_FALSE(csv.contains("\xC3\xBC"));
    EXPECT_FALSE(has("Turnover.pdf"));

    const struct {
        double at;
        const char* file;
    } pdfs[] = {{2.0, "Turnover.pdf"}, {5.0, "Months.pdf"}, {8.0, "Taxes.pdf"}, {10.0, "Taxable Income.pdf"}};
    double now = 0.0;
    for (const auto& p : pdfs) {
        // Each report is checked one millisecond before its time and again at it. For Months.pdf
        // the clock stands at 2.0, moves 2.999 to 4.999, where the file must be missing, and then
        // 0.001 more to 5.0.
        scheduler.advance(p.at - 0.001 - now);
        EXPECT_FALSE(has(p.file)) << p.file;
        scheduler.advance(0.001);
        now = p.at;
        EXPECT_TRUE(testsupport::readFile(file(QString::fromUtf8(p.file))).startsWith("%PDF")) << p.file;
    }
    // With the last PDF in place the chain is still busy: the XML and the closing alert belong to
    // a later step.
    EXPECT_FALSE(has("Annual Report.xml"));
    EXPECT_TRUE(controller->output().windowState().taxAdviserBusy);
    scheduler.advance(1.0);
    runUntilFinished();
    EXPECT_TRUE(testsupport::readFile(file(QStringLiteral("Annual Report.xml"))).contains("Bürobedarf"));
    EXPECT_EQ(titles(), (QStringList{"Patience!", "Success!"}));
    EXPECT_EQ(alerts.last().buttons, (QStringList{"OK", "Reveal", "Send As Mail Attachment…"}));
    // Index 0 is "OK", so dismissing the alert neither reveals nor mails anything.
    EXPECT_EQ(alerts.last().cancelButton, 0);
    EXPECT_FALSE(controller->output().windowState().taxAdviserBusy);
    EXPECT_TRUE(pdftext::pages(file(QStringLiteral("Taxable Income.pdf"))).join(u' ').contains(QStringLiteral("4930")));
    for (const BoolSetting* key : {&settingkeys::journalShowPreview, &settingkeys::journalPrint, &settingkeys::journalExport,
                                   &settingkeys::journalNotForTaxAdviser})
        EXPECT_FALSE(flag(*key)) << qPrintable(key->name());
    EXPECT_TRUE(workspace.calls().empty());
}

TEST_F(TaxAdviserTest, ASecondRunReplacesTheReportsOfTheFirst)
{
    controller->taxAdviser().steuerberaterAction();
    runUntilFinished();
    ASSERT_TRUE(pdftext::pages(file(QStringLiteral("Turnover.pdf"))).join(u' ').contains(QStringLiteral("2015")));

    // Changing the year makes the two runs tell apart, so a PDF left from the first one would show
    // up.
    year->setValue(QStringLiteral("dateValue"), Value::string(QStringLiteral("2016")));
    controller->taxAdviser().steuerberaterAction();
    runUntilFinished();
    for (const char* name : {"Turnover.pdf", "Months.pdf", "Taxes.pdf", "Taxable Income.pdf"}) {
        const QString text = pdftext::pages(file(QString::fromUtf8(name))).join(u' ');
        EXPECT_TRUE(text.contains(QStringLiteral("2016"))) << name;
        // The comma aims at the form "Taxable Income, 2015" used in the report's footer, as the
        // entries themselves are still dated 2015.
        EXPECT_FALSE(text.contains(QStringLiteral(", 2015"))) << name;
    }
    EXPECT_EQ(titles(), (QStringList{"Patience!", "Success!", "Patience!", "Success!"}));
}

TEST_F(TaxAdviserTest, ARenderFailureLeavesThatReportOutOrEndsTheChainAtTheLast)
{
    // An earlier run's Months.pdf must not stay behind.
    QDir().mkpath(folder());
    // Puts a recognisable old file in place: the failing step must not leave it there to pass for
    // a report of this run.
    testsupport::writeFile(file(QStringLiteral("Months.pdf")), "%PDF old");

    // Step 2's render fails (t = 4): "Ooops!", no Months.pdf, the chain completes.
    controller->taxAdviser().steuerberaterAction();
    // The block is set at 3.5 and lifted at 4.5, so it covers the render at 4 and no other.
    // Lifting it matters, because later steps write to the same path.
    scheduler.advance(3.5);
    blockPdf();
    scheduler.advance(1.0);
    unblockPdf();
    EXPECT_EQ(titles(), (QStringList{"Patience!", "Ooops!"}));
    runUntilFinished();
    EXPECT_FALSE(has("Months.pdf"));
    EXPECT_TRUE(has("Taxes.pdf"));
    EXPECT_TRUE(has("Annual Report.xml"));
    EXPECT_EQ(titles(), (QStringList{"Patience!", "Ooops!", "Success!"}));

    // Step 4's render fails (t = 9): "Mist!", no Taxable Income.pdf, no XML, no
    // "Success!", and the command is back.
    alerts.clear();
    // The first run left an XML file, which would otherwise be taken for one from the second run.
    QFile::remove(file(QStringLiteral("Annual Report.xml")));
    controller->taxAdviser().steuerberaterAction();
    scheduler.advance(8.5);
    blockPdf();
    // The clock reaches exactly 9.0 here, the moment of the last render.
    scheduler.advance(0.5);
    unblockPdf();
    EXPECT_EQ(titles(), (QStringList{"Patience!", "Mist!"}));
    EXPECT_EQ(alerts.last().message.left(40), QStringLiteral("Fehler beim Erstellen des Berichtes. Sol"));
    EXPECT_FALSE(controller->output().windowState().taxAdviserBusy);
    // Gives a chain that had not really stopped ample time to betray itself by a further file or
    // alert.
    scheduler.advance(30.0);
    // The completed first run had filed this report too, so its absence also shows that the old
    // copy is gone.
    EXPECT_FALSE(has("Taxable Income.pdf"));
    EXPECT_FALSE(has("Annual Report.xml"));
    EXPECT_EQ(alerts.count(), 2);
    // The end is immediate: no step is left waiting in the scheduler.
    EXPECT_EQ(scheduler.pendingCount(), 0);
}

TEST_F(TaxAdviserTest, WithoutAFirstEntryOrATabThereIsOnlyTheAlert)
{
    // The refusal has to reset these as well, although no report is made.
    for (const BoolSetting* key : {&settingkeys::journalShowPreview, &settingkeys::journalPrint, &settingkeys::journalExport,
                                   &settingkeys::journalNotForTaxAdviser})
        settings.set(*key, true);
    settings.setBool(QStringLiteral("firstStepsDone"), false);
    controller->taxAdviser().steuerberaterAction();
    // There is no "Patience!" before the error, so the check for data comes ahead of everything
    // else, the creation of the folder included.
    ASSERT_EQ(titles(), QStringList{"Error!"});
    EXPECT_EQ(alerts.last().message, QStringLiteral("You need to create a tab and at least one entry first."));
    EXPECT_FALSE(QFileInfo::exists(folder()));
    EXPECT_FALSE(controller->output().windowState().taxAdviserBusy);
    EXPECT_EQ(scheduler.pendingCount(), 0);
    for (const BoolSetting* key : {&settingkeys::journalShowPreview, &settingkeys::journalPrint, &settingkeys::journalExport,
                                   &settingkeys::journalNotForTaxAdviser})
        EXPECT_FALSE(flag(*key)) << qPrintable(key->name());

    // A year without tabs: the same alert.
    settings.setBool(QStringLiteral("firstStepsDone"), true);
    // Hands over a separate RecordList, so the argument does not change while objects are removed
    // from the controller's list.
    ctl.listController->removeObjects(RecordList(ctl.listController->arrangedObjects()));
    controller->taxAdviser().steuerberaterAction();
    EXPECT_EQ(titles(), (QStringList{"Error!", "Error!"}));
    EXPECT_EQ(alerts.last().message, QStringLiteral("You need to create a tab and at least one entry first."));
    EXPECT_FALSE(QFileInfo::exists(folder()));
}

TEST_F(TaxAdviserTest, AFolderThatCannotBeCreatedIsReportedAndNothingStarts)
{
    // A file where the folder should be.
    QDir().mkpath(QFileInfo(QDir(folder()).absolutePath()).absolutePath());
    // The path is taken by a plain file. Its parent folder was created just before, since the file
    // could not be written without it.
    ASSERT_TRUE(testsupport::writeFile(QDir(folder()).absolutePath(), "in the way"));
    controller->taxAdviser().steuerberaterAction();
    // Here "Patience!" does come first: the folder is tried only after the data check has passed.
    EXPECT_EQ(titles(), (QStringList{"Patience!", "Error!"}));
    EXPECT_TRUE(alerts.last().message.startsWith(QStringLiteral("The folder “"))) << alerts.last().message.toStdString();
    EXPECT_FALSE(controller->output().windowState().taxAdviserBusy);
    EXPECT_EQ(scheduler.pendingCount(), 0);
    // The fixture's clean-up removes a folder and its contents, not a plain file of that name, so
    // the test has to take it away itself.
    QFile::remove(QDir(folder()).absolutePath());
}

TEST_F(TaxAdviserTest, AttachedFilesAreCopiedInEntryOrderTheFirstOfANameWinningAndNothingInFilesGoes)
{
    const QString source = QDir(testsupport::home()).filePath(QStringLiteral("receipts"));
    QDir().mkpath(source + QStringLiteral("/a"));
    QDir().mkpath(source + QStringLiteral("/b"));
    testsupport::writeFile(source + QStringLiteral("/a/receipt.pdf"), "from the January entry of 9 Jan");
    testsupport::writeFile(source + QStringLiteral("/b/receipt.pdf"), "from the February tab");
    testsupport::writeFile(source + QStringLiteral("/b/other.png"), "png");
    // Januar: the entry of 5 Jan is stored first but the entry of 9 Jan holds
    // the same name later in date order; both tabs name receipt.pdf.
    entryAt(0, 1)->setValue(QStringLiteral("filePath"), Value::string(source + QStringLiteral("/a/receipt.pdf")));
    entryAt(0, 0)->setValue(QStringLiteral("filePath"), Value::string(source + QStringLiteral("/b/other.png")));
    // This file has the same name as one from January but other content, so the text of the copy
    // tells which of the two won.
    entryAt(1, 0)->setValue(QStringLiteral("filePath"), Value::string(source + QStringLiteral("/b/receipt.pdf")));
    // A third tab for paths that must lead to no copy and must not stop the chain either.
    ctl.listController->addObject(tab(QStringLiteral("März"), {dated(income(1.0f, 1.0f), 3, 1), dated(income(1.0f, 1.0f), 3, 2)}));
    entryAt(2, 0)->setValue(QStringLiteral("filePath"), Value::string(QStringLiteral("/x/")));          // too short
    entryAt(2, 1)->setValue(QStringLiteral("filePath"), Value::string(source + QStringLiteral("/gone.pdf"))); // missing

    controller->taxAdviser().steuerberaterAction();
    runUntilFinished();
    QStringList names = testsupport::filesIn(file(QStringLiteral("Files")));
    names.sort();
    // Five entries carry a path, but only two names arrive: two paths give no file and receipt.pdf
    // is kept once. The names are sorted because the order of a folder listing is not fixed.
    EXPECT_EQ(names, (QStringList{"other.png", "receipt.pdf"}));
    EXPECT_EQ(testsupport::readFile(file(QStringLiteral("Files/receipt.pdf"))), "from the January entry of 9 Jan");
    // The entries keep their attachments.
    EXPECT_TRUE(QFile::exists(source + QStringLiteral("/a/receipt.pdf")));

    // A second run: what the user put into "Files" for the adviser stays, and so
    // do the copies of the first run, even when the attached file changed since.
    testsupport::writeFile(file(QStringLiteral("Files/Notiz.txt")), "for the adviser");
    QDir().mkpath(file(QStringLiteral("Files/Belege 2014")));
    testsupport::writeFile(file(QStringLiteral("Files/Belege 2014/scan.pdf")), "scan");
    // Changes the source after it was copied; the second run has to leave the copy as "png".
    testsupport::writeFile(source + QStringLiteral("/b/other.png"), "changed later");
    controller->taxAdviser().steuerberaterAction();
    runUntilFinished();
    names = testsupport::filesIn(file(QStringLiteral("Files")));
    names.sort();
    // The subfolder is missing from this list because only files are listed, so its scan is
    // checked separately below.
    EXPECT_EQ(names, (QStringList{"Notiz.txt", "other.png", "receipt.pdf"}));
    EXPECT_EQ(testsupport::readFile(file(QStringLiteral("Files/Notiz.txt"))), "for the adviser");
    EXPECT_EQ(testsupport::readFile(file(QStringLiteral("Files/Belege 2014/scan.pdf"))), "scan");
    EXPECT_EQ(testsupport::readFile(file(QStringLiteral("Files/other.png"))), "png");
    EXPECT_EQ(testsupport::readFile(file(QStringLiteral("Files/receipt.pdf"))), "from the January entry of 9 Jan");

    // "Files" as a link to a folder elsewhere: the link and what it leads to stay.
    const QString elsewhere = QDir(testsupport::home()).filePath(QStringLiteral("elsewhere"));
    QDir().mkpath(elsewhere);
    testsupport::writeFile(elsewhere + QStringLiteral("/keep.txt"), "keep");
    // The real folder must go before a link can take its name.
    QDir(file(QStringLiteral("Files"))).removeRecursively();
    ASSERT_TRUE(QFile::link(elsewhere, file(QStringLiteral("Files"))));
    controller->taxAdviser().steuerberaterAction();
    runUntilFinished();
    EXPECT_TRUE(QFileInfo(file(QStringLiteral("Files"))).isSymLink());
    EXPECT_EQ(testsupport::readFile(elsewhere + QStringLiteral("/keep.txt")), "keep");
}

TEST_F(TaxAdviserTest, RevealAndMailReachTheWorkspace)
{
    // The answers are used in the order of the alerts: the first closes "Patience!", the second
    // picks the button on "Success!". Alternate stands for "Reveal" and Other for the mail button.
    alerts.queueAnswers({kAlertDefault, kAlertAlternate});
    controller->taxAdviser().steuerberaterAction();
    runUntilFinished();
    ASSERT_EQ(workspace.calls().size(), 1u);
    EXPECT_EQ(workspace.calls()[0].kind, Kind::Reveal);
    EXPECT_EQ(workspace.calls()[0].argument, QDir(folder()).absolutePath());

    workspace.clear();
    alerts.queueAnswers({kAlertDefault, kAlertOther});
    controller->taxAdviser().steuerberaterAction();
    runUntilFinished();
    ASSERT_EQ(workspace.calls().size(), 1u);
    const auto& mail = workspace.calls()[0];
    EXPECT_EQ(mail.kind, Kind::Mail);
    // The address in brackets is the one the fixture passed to setProgramSite().
    EXPECT_EQ(mail.argument, QStringLiteral("Selvano (https://selvano.example) Attachment "));
    const QString zip = controller->output().chain().supportFilePath("brevalo Annual Reports.zip");
    EXPECT_EQ(mail.attachments, QStringList{zip});

    // Debian's python3 reads the zip: the folder's name is its top entry.
    QByteArray out;
    // Prints one entry name per line and must exit with 0, so an archive that cannot be read ends
    // the test here.
    ASSERT_EQ(testsupport::runProgram(QStringLiteral("python3"),
                                      {QStringLiteral("-c"),
                                       QStringLiteral("import sys, zipfile\nfor n in zipfile.ZipFile(sys.argv[1]).namelist(): print(n)"),
                                       zip},
                                      &out),
              0);
    // Dropping empty parts matters because the output ends with a line break; the empty string
    // after it would fail the prefix check below.
    const QStringList entries = QString::fromUtf8(out).split(u'\n', Qt::SkipEmptyParts);
    EXPECT_TRUE(entries.contains(QStringLiteral("brevalo Annual Reports/Annual Report.csv"))) << out.toStdString();
    EXPECT_TRUE(entries.contains(QStringLiteral("brevalo Annual Reports/Annual Report.xml")));
    EXPECT_TRUE(entries.contains(QStringLiteral("brevalo Annual Reports/Turnover.pdf")));
    for (const QString& e : entries)
        EXPECT_TRUE(e.startsWith(QStringLiteral("brevalo Annual Reports/"))) << e.toStdString();

    // The mail program cannot be asked: the user hears of it.
    workspace.setResult(Kind::Mail, false);
    alerts.clear();
    alerts.queueAnswers({kAlertDefault, kAlertOther});
    controller->taxAdviser().steuerberaterAction();
    runUntilFinished();
    // "Success!" still appears, as the folder was filled; the error concerns only the mail and
    // follows the user's choice.
    EXPECT_EQ(titles(), (QStringList{"Patience!", "Success!", "Error!"}));
}

TEST_F(TaxAdviserTest, WhileTheChainRunsTheWindowsOutputAndTheCommandBeep)
{
    // Starts a chain and leaves it at its first moment, so the four calls below all meet a running
    // one.
    controller->taxAdviser().steuerberaterAction();
    openAndChoose(1);
    controller->output().previewJournal();
    controller->output().printJournal();
    controller->output().exportJournal();
    controller->taxAdviser().steuerberaterAction();
    // One beep for each refused call: preview, print, export and the command itself.
    EXPECT_EQ(alerts.beeps(), 4);
    EXPECT_EQ(printPanel.runs, 0);
    // A refused call must not leave its flag set, or a later step of the running chain could find
    // it.
    EXPECT_FALSE(flag(settingkeys::journalShowPreview));
    EXPECT_FALSE(flag(settingkeys::journalNotForTaxAdviser));
    runUntilFinished();
    // Checked after the chain has ended, which shows that the refused preview was dropped and not
    // kept for later.
    EXPECT_TRUE(preview.shown.isEmpty());
    EXPECT_FALSE(controller->output().windowState().taxAdviserBusy);

    // Afterwards the window works again.
    controller->output().previewJournal();
    scheduler.advance(2.0);
    EXPECT_EQ(preview.shown, QStringList{pdfPath()});
}

// Only the February entry gets the new group, so the file holds both the plain "Gebühren" and the
// text with letters Mac Roman lacks. It is read before the clock moves.
TEST_F(TaxAdviserTest, TheCsvIsWrittenAtTheStartInMacRomanWithQuestionMarksForWhatItLacks)
{
    // "ü" is byte 9F in Mac Roman; "ł" is not in it and becomes "?", and the file is still written.
    entryAt(1, 0)->setValue(QStringLiteral("group"), Value::string(QStringLiteral("Gebühren Łódź")));
    controller->taxAdviser().steuerberaterAction();
    const QByteArray csv = testsupport::readFile(file(QStringLiteral("Annual Report.csv")));
    EXPECT_TRUE(csv.contains("Geb\x9F" "hren")) << csv.toStdString();
    // "Łódź" becomes "?", byte 97 for "ó", "d" and "?". The literal is split before "d" because
    // that letter is a hex digit and would otherwise be read as part of the escape.
    EXPECT_TRUE(csv.contains("Geb\x9F" "hren ?\x97" "d?")) << csv.toStdString();
    // In UTF-8 both "ü" and "ó" begin with this byte, so its absence rules out unconverted text.
    EXPECT_FALSE(csv.contains("\xC3"));
    // Lets the chain end before the fixture is torn down.
    runUntilFinished();
}

TEST_F(TaxAdviserTest, TheClosingAlertWaitsUntilTheAttachedFilesAreCopied)
{
    // An attached "file" that is a pipe: its copy lasts until the test writes into it.
    const QString pipe = QDir(testsupport::home()).filePath(QStringLiteral("slow receipt.pdf"));
    // mkfifo fails if the path exists, for example after an interrupted run.
    QFile::remove(pipe);
    ASSERT_EQ(testsupport::runProgram(QStringLiteral("mkfifo"), {pipe}), 0);
    entryAt(0, 0)->setValue(QStringLiteral("filePath"), Value::string(pipe));
    // Every alert is closed with Escape: on "Success!" that is "OK", which changes nothing.
    for (int i = 0; i < 5; ++i)
        alerts.queueAnswer(ScriptedAlerts::kEscape);

    controller->taxAdviser().steuerberaterAction();
    // Well past the time at which the chain ends when there is nothing slow to copy, so only the
    // copy can be holding back the alert and the XML.
    scheduler.advance(20.0);
    EXPECT_FALSE(titles().contains(QStringLiteral("Success!")));
    EXPECT_FALSE(has("Annual Report.xml"));
    EXPECT_TRUE(controller->output().windowState().taxAdviserBusy);

    {
        // Should the reading side be gone, the write fails here instead of the whole test
        // program ending on SIGPIPE.
        struct sigaction ignore = {}, previous = {};
        ignore.sa_handler = SIG_IGN;
        sigaction(SIGPIPE, &ignore, &previous);
        QFile writer(pipe);
        // Opening a pipe for writing waits until the other side has opened it for reading, so this
        // also shows that the copy has begun.
        ASSERT_TRUE(writer.open(QIODevice::WriteOnly));
        // 11 is the length of "the receipt" in bytes.
        EXPECT_EQ(writer.write("the receipt"), 11) << writer.errorString().toStdString();
        // Closing the writing side gives the reader its end of file; until then the copy would go
        // on waiting.
        writer.close();
        sigaction(SIGPIPE, &previous, nullptr);
    }
    runUntilFinished();
    EXPECT_TRUE(titles().contains(QStringLiteral("Success!")));
    EXPECT_TRUE(has("Annual Report.xml"));
    // "Success!" was closed with Escape, so neither the folder nor the mail program may have been
    // asked for.
    EXPECT_TRUE(workspace.calls().empty());
    QFile::remove(pipe);
}
