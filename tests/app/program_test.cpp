// Starts the real program offscreen with the test's private HOME, stops it the
// way a desktop logout does (SIGTERM) or with its Quit command, and reads the
// database it wrote.
#include "benchdata.h"
#include "editing/vatarithmetic.h"
#include "model/archive.h"
#include "platform/bplist.h"
#include "platform/plist.h"
#include "platform/paths.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QPdfDocument>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QProcessEnvironment>
#include <QThread>

#include <csignal>
#include <sys/resource.h>

#include "support/localhttpserver.h"
#include "support/modelfixture.h"
#include "support/programfixture.h"
#include "support/testsupport.h"

using namespace selvano;

namespace {
using programfixture::databasePath;
using programfixture::oneTabDatabase;
using programfixture::settingsPath;
using programfixture::waitFor;

// Decodes the literal as UTF-8, so record keys, paths and expected German texts can be written in
// place.
QString k(const char* s) { return QString::fromUtf8(s); }

// Text in more is raw property-list XML, appended after the two keys here, so it must consist of
// complete key and value pairs. One test edits the result by exact text, so the spelling and
// spacing of these pairs matter.
QByteArray settingsPlist(const QByteArray& more = {})
{
    // A user who accepted the disclaimer and declined the newsletter before.
    return programfixture::settingsDocument(QByteArrayLiteral(R"(<key>veryFirstAlertDone</key><true/>
<key>isWelcomeerShown</key><true/>
)") + more);
}

// Settings of a user whose database exists: set up, welcome sheet off, first tab selected.
QByteArray setUpUserSettings(const QByteArray& more = {})
{
    // The keys of settingsPlist come first, then this block, the tab selection and last the
    // caller's own pairs. The test of the failing save cuts the firstPrefsLoaded pair out by its
    // exact text; a changed spacing here would make that replacement do nothing, without any
    // error.
    return settingsPlist(QByteArrayLiteral(R"(<key>isClientSetupDone</key><true/>
<key>5StartEver</key><true/>
<key>firstPrefsLoaded</key><true/>
<key>prefsAlwaysShowWelcomeSheet</key><true/>
<key>prefsAlwaysShowItemHelpDawer</key><false/>
<key>firstStepsDone</key><true/>
)") + programfixture::firstTabSelectedSettings() + more);
}

// A fresh HOME for each test: no settings, no database.
class Program : public ::testing::Test {
protected:
    // Besides the framework, tests that loop over several cases call this themselves before each
    // case, so it has to work with folders that already exist as well as with missing ones.
    void SetUp() override
    {
        // The programs started here run on a German desktop: its C locale must be real.
        ASSERT_EQ(testsupport::germanDesktopMissing(), QString());
        // The whole folder goes, so side files next to the settings vanish with them.
        QDir(testsupport::home() + k("/.config/brevalo")).removeRecursively();
        QDir(testsupport::home() + k("/.local/share/brevalo")).removeRecursively();
    }

    // Starts the program; its stdout and stderr are collected (the log goes to stderr).
    void start(const QString& program = k(SELVANO_PROGRAM), const QProcessEnvironment& env = {},
               const QStringList& arguments = {})
    {
        // Replacing the pointer destroys the QProcess of an earlier run, so a test may call
        // start() again once that run has ended. The collected output is left as it is.
        process = std::make_unique<QProcess>();
        process->setProcessChannelMode(QProcess::MergedChannels);
        // An empty environment stands for "none given": the program then inherits the test's own,
        // HOME included.
        if (!env.isEmpty())
            process->setProcessEnvironment(env);
        // Must come before process->start(), because the modifier is used at the moment the child
        // is made. A limit of 0 leaves the child unrestricted.
        if (limitFileSize > 0) {
            const rlim_t limit = rlim_t(limitFileSize);
            // Runs in the child between fork and exec, so the limit binds the program and not the
            // test, which still has to write and read files of full size. The limit is captured by
            // value, so the lambda doesn't depend on this function's locals.
            process->setChildProcessModifier([limit] {
                // Writes beyond the limit fail with EFBIG instead of ending the process.
                ::signal(SIGXFSZ, SIG_IGN);
                // Soft and hard limit are the same, so an unprivileged program cannot raise its
                // limit again.
                const struct rlimit rl = {limit, limit};
                ::setrlimit(RLIMIT_FSIZE, &rl);
            });
        }
        process->start(program, arguments);
        // True means that the program is running, not that it has installed its signal handlers. A
        // test that sends SIGTERM first waits for a later sign of life, such as a line in the log
        // or the database file.
        ASSERT_TRUE(process->waitForStarted(10000));
    }

    // Waits until the program's output holds the text.
    bool waitForOutput(const char* text, int ms = 30000)
    {
        // Polls in slices of 50 ms and searches all the output so far, not just the newest piece,
        // since a text can arrive split over two reads: "sta", then "rted". Text printed before
        // the call counts too.
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < ms) {
            // The result is ignored: a slice without new output is normal, and the loop goes on.
            process->waitForReadyRead(50);
            output += process->readAll();
            if (output.contains(text))
                return true;
            // A program that has ended prints nothing more, so a crash is reported at once and not
            // after the full time.
            if (process->state() == QProcess::NotRunning)
                break;
        }
        // Picks up what arrived between the last read and the end of the program or of the time;
        // otherwise a text printed just before the exit could be missed.
        output += process->readAll();
        return output.contains(text);
    }

    // Sends SIGTERM and expects the program to end within the time, normally, with status 0.
    void terminateWithin(int ms)
    {
        ::kill(pid_t(process->processId()), SIGTERM);
        QElapsedTimer t;
        t.start();
        // Kept in a variable so that the remaining output is read before the assertion prints it.
        // The program must still be running when this method is called: waitForFinished also
        // returns false for a process that has already finished.
        const bool ended = process->waitForFinished(ms);
        output += process->readAll();
        ASSERT_TRUE(ended) << "still running " << ms << " ms after SIGTERM\n" << output.toStdString();
        // A program killed by the default action of SIGTERM would give CrashExit here, so
        // NormalExit shows that it caught the signal and left by itself.
        EXPECT_EQ(process->exitStatus(), QProcess::NormalExit) << output.toStdString();
        EXPECT_EQ(process->exitCode(), 0) << output.toStdString();
    }

    // A failed ASSERT leaves a test early with its program still running. That program would go on
    // writing into the HOME the next test uses, so it is ended here.
    void TearDown() override
    {
        // The pointer is still null when a test failed before its first start().
        if (process && process->state() != QProcess::NotRunning) {
            process->kill();
            // Waits until the killed process is really gone before the QProcess is destroyed.
            process->waitForFinished(5000);
        }
    }

    // Null until start(); afterwards it holds the latest run, also when that run has ended, so
    // exit code and status can still be read.
    std::unique_ptr<QProcess> process;
    // Grows with each read and is not reset by start(). Tests that wait for a text in a repeated
    // run clear it first, or the text of the run before would satisfy the wait.
    QByteArray output;
    // Largest file in bytes the program may write, 0 for no limit. It takes effect at the next
    // start().
    qint64 limitFileSize = 0;
};

} // namespace

// Three steps build on each other: the first-run set-up creates a database, the test deletes it,
// and the stop by signal has to write it again from memory.
TEST_F(Program, StopsOnSigtermAndSavesTheDatabase)
{
    // These settings lack isClientSetupDone and there is no database, which together make this a
    // first run.
    ASSERT_TRUE(testsupport::writeFile(settingsPath(), settingsPlist()));
    start();
    // The first-run set-up writes the database 0.3 s after the load.
    ASSERT_TRUE(waitFor([&] { return QFile::exists(databasePath()); }, 20000)) << "no database written";
    // Take it away: only the orderly way out can bring it back.
    ASSERT_TRUE(QFile::remove(databasePath()));

    terminateWithin(20000);

    // Read straight from the file the program wrote, with "clients" as the root key of the
    // archive.
    auto clients = unarchiveRecordList(testsupport::readFile(databasePath()), k("clients"));
    ASSERT_TRUE(clients.ok()) << clients.error().toStdString();
    ASSERT_EQ(clients->size(), 1);
    // The set-up made this client, since the test supplied none; its accounts must have come along
    // into the file.
    EXPECT_EQ(clients->first()->text(k("company")), k("New Company"));
    EXPECT_FALSE(clients->first()->records(k("accounts")).isEmpty());

    // The settings are saved on the same way out. Neither key is among those settingsPlist adds,
    // so their presence shows that the program wrote the file.
    const QByteArray settings = testsupport::readFile(settingsPath());
    EXPECT_TRUE(settings.contains("isClientSetupDone"));
    EXPECT_TRUE(settings.contains("yearControllerSelectionIndex"));
}

namespace {

// Starts the program and stops it with SIGTERM once it is up: on the first run
// when the first-run set-up has written the database, later after a while.
void runAndStop(const char* what, bool firstRun)
{
    // Puts the name of the run into each failure message, as both runs go through the same lines.
    SCOPED_TRACE(what);
    const QString db = testsupport::home() + QStringLiteral("/.local/share/brevalo/brevalo.kxdb4");
    QProcess program;
    program.setProcessChannelMode(QProcess::MergedChannels);
    program.start(QStringLiteral(SELVANO_PROGRAM), {});
    ASSERT_TRUE(program.waitForStarted(10000));
    // Stopped once it has started (a signal before its handlers exist would just kill it),
    // however long a loaded machine takes to get there.
    QByteArray output;
    // The condition is also true when the program has ended, so an early crash doesn't use up the
    // 60 seconds. waitForReadyRead(0) takes in what is there without blocking; the pauses are left
    // to waitFor.
    const bool started = waitFor([&] {
        program.waitForReadyRead(0);
        output += program.readAll();
        return output.contains("started\n") || program.state() == QProcess::NotRunning;
    }, 60000);
    // Tells the two ways out of the wait apart: the marker was printed and the program still
    // lives, or it ended first.
    ASSERT_TRUE(started && program.state() == QProcess::Running) << output.toStdString();
    if (firstRun) {
        // A second run finds the file of the first one already there, so waiting for it then would
        // prove nothing.
        ASSERT_TRUE(waitFor([&] { return QFile::exists(db); }, 20000)) << "no database written";
    }
    ::kill(pid_t(program.processId()), SIGTERM);
    ASSERT_TRUE(program.waitForFinished(20000));
    output += program.readAll();
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << output.toStdString();
    EXPECT_EQ(program.exitCode(), 0) << output.toStdString();
}
} // namespace

// Dates were read and written through 32-bit seconds: a remembered date after
// 2069 came back from a restart as a date in 1932.
TEST(ProgramSettings, ARememberedDateOf2100SurvivesRestarts)
{
    // A plain TEST has no fixture that empties HOME, so this one writes its settings and removes
    // the database itself.
    QByteArray plist = settingsPlist();
    // 2100-01-01 lies 3,124,137,600 seconds after 2001-01-01, the zero point of binary
    // property-list dates, and a signed 32-bit count ends at 2,147,483,647.
    plist.replace("</dict>", "<key>rememberDate</key><date>2100-01-01T00:00:00Z</date>\n</dict>");
    ASSERT_TRUE(testsupport::writeFile(settingsPath(), plist));
    // Without a database the first run goes through the set-up again, which is what runAndStop
    // waits for. A file that is already missing is fine, so the result is ignored.
    QFile::remove(testsupport::home() + QStringLiteral("/.local/share/brevalo/brevalo.kxdb4"));
    // The first run reads the date as written here and saves it; the second reads what the program
    // itself saved. An error in either direction shows up in one of the two.
    for (const char* run : {"first run", "second run"}) {
        // The first letter tells the runs apart: 'f' of "first run" gives true, 's' of "second
        // run" gives false.
        runAndStop(run, run[0] == 'f');
        const auto settings = readPlistFile(settingsPath());
        ASSERT_TRUE(settings.ok()) << settings.error().toStdString();
        // The key isn't among those written above, so it shows that the date checked next comes
        // from the program's own save and not from the test's text.
        EXPECT_TRUE(settings->toDict().value(QStringLiteral("isClientSetupDone")).toBool()) << "settings not rewritten";
        const std::optional<Date> date = settings->toDict().value(QStringLiteral("rememberDate")).toDate();
        ASSERT_TRUE(date) << run;
        EXPECT_EQ(date->toDateTime().toUTC().toString(Qt::ISODate).toStdString(), "2100-01-01T00:00:00Z") << run;
    }
}

// A NUL inside a text of the settings file stopped every start on an assertion
// in libplist, and a file nested 200,000 levels deep overflowed the stack. The
// program starts, tells the user, and keeps the file aside.
TEST(ProgramSettings, StartsWithASettingsFileHoldingANulOrNestedWithoutEnd)
{
    // Three broken files: one with a NUL in a text, one nested far too deep but properly closed,
    // and one that ends in the middle of its nesting.
    QByteArray withNul = settingsPlist();
    // The NUL is added as an array of its own, because a string literal turned into a QByteArray
    // ends at its first NUL and would lose "GmbH" and the closing tags.
    withNul.replace("</dict>", QByteArray("<key>prefsCompany</key><string>Muster") + QByteArray(1, '\0') +
                                   QByteArray("GmbH</string>\n</dict>"));
    // Leaves the dictionary open after a key, so that the nested arrays become that key's value.
    const QByteArray head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict><key>a</key>";
    // 200,000 opening tags of 7 bytes and as many closing tags of 8 make about 3 MB of balanced
    // XML. Depth is the sole trouble with this file.
    const QByteArray deep = head + QByteArray("<array>").repeated(200000) + QByteArray("</array>").repeated(200000) +
                            "</dict>\n</plist>\n";
    // The input stops with 200,000 arrays still open, so the reader has to cope with the end of
    // the data as well as with the depth.
    const QByteArray neverClosed = head + QByteArray("<array>").repeated(200000);
    for (const QByteArray& plist : {withNul, deep, neverClosed}) {
        // The three files differ in size, so the size is enough to name the case in a failure
        // message.
        SCOPED_TRACE(plist.size());
        ASSERT_TRUE(testsupport::writeFile(settingsPath(), plist));
        // A copy left by the case before would end the wait below at once and then be compared
        // with the wrong bytes.
        QFile::remove(settingsPath() + QStringLiteral(".broken"));

        QProcess program;
        // Output goes straight to the test's own streams, as nothing here searches it and an
        // unread pipe could fill up.
        program.setProcessChannelMode(QProcess::ForwardedChannels);
        program.start(QStringLiteral(SELVANO_PROGRAM), {});
        ASSERT_TRUE(program.waitForStarted(10000));
        // It waits at its alert about the settings (and then the first-start
        // questions); meanwhile the unreadable file is set aside.
        const QString aside = settingsPath() + QStringLiteral(".broken");
        // Also ends when the program does, so that a crash at start is reported without the full
        // wait.
        EXPECT_TRUE(waitFor([&] { return QFile::exists(aside) || program.state() != QProcess::Running; }, 20000));
        QThread::msleep(500);
        EXPECT_EQ(program.state(), QProcess::Running) << "exit status " << int(program.exitStatus());
        // The copy must match byte for byte: it is all the user has left of the old settings.
        EXPECT_EQ(testsupport::readFile(aside), plist);
        // After the file was set aside, its old place must hold one that can be read again.
        const auto settings = readPlistFile(settingsPath());
        EXPECT_TRUE(settings.ok()) << settings.error().toStdString();
        program.kill(); // no user to answer the alerts
        // The next case writes to the same paths, so this program has to be gone first.
        program.waitForFinished(10000);
    }
}

TEST_F(Program, AnEntryTypedInTheUsersLocaleIsStoredWithItsAmounts)
{
    // Through the real entry window (key clicks on its fields), in German and in English.
    const struct {
        // Value for LANG; it decides how the typed text is read and how the amounts in the
        // overview are written.
        const char* lang;
        // The same amount in both cases, with the roles of point and comma exchanged. Reading it
        // by the wrong locale would give another number.
        const char* typed;
    } cases[] = {{"de_DE.UTF-8", "1.234,56"}, {"en_US.UTF-8", "1,234.56"}};
    for (const auto& cs : cases) {
        SCOPED_TRACE(cs.lang);
        // The second case needs an empty HOME again, or it would start with the entry saved by the
        // first.
        SetUp();
        ASSERT_TRUE(testsupport::writeFile(settingsPath(), setUpUserSettings()));
        ASSERT_TRUE(testsupport::writeDatabase(Paths(), oneTabDatabase()));
        // Copied from the test's own environment, so the private HOME and the display settings
        // reach the program.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // LC_ALL and LC_NUMERIC outrank LANG, and LANGUAGE outranks it for translations. Left in
        // place, they could override the locale of the case.
        for (const char* var : {"LC_ALL", "LC_NUMERIC", "LC_MESSAGES", "LANGUAGE"})
            env.remove(k(var));
        env.insert(k("LANG"), k(cs.lang));
        env.insert(k("SELVANO_DRIVE_AMOUNT"), k(cs.typed));
        // The driven program gets its task from the SELVANO_DRIVE variables, prints a "driver:"
        // line for each step and quits by itself. That is why the test waits for its end and sends
        // no signal.
        start(k(SELVANO_DRIVEN_PROGRAM), env);
        ASSERT_TRUE(process->waitForFinished(30000)) << "the driven program did not quit";
        // Read after the end, so the output is complete and the checks below don't depend on
        // timing.
        output += process->readAll();
        EXPECT_EQ(process->exitCode(), 0) << output.toStdString();
        EXPECT_TRUE(output.contains("driver: entry saved")) << output.toStdString();
        // "Suche" lists the new entry, "Übersicht" shows its month and its net expense.
        EXPECT_TRUE(output.contains("driver: search lists 1 entries")) << output.toStdString();
        EXPECT_TRUE(output.contains("driver: search closed")) << output.toStdString();
        // The net expense at 20 %: 1,234.56 / 1.2 = 1,028.80, negative because it is an expense,
        // and written with the separators of the case's locale.
        EXPECT_TRUE(output.contains(std::string(cs.lang).starts_with("de") ? "driver: overview shows 1 months, expenses -1.028,80"
                                                                          : "driver: overview shows 1 months, expenses -1,028.80"))
            << output.toStdString();
        EXPECT_TRUE(output.contains("driver: overview closed")) << output.toStdString();
        // File > Print: the tab overview of the tab with the new entry, rendered in its sheet.
        EXPECT_TRUE(output.contains("driver: tab overview shown")) << output.toStdString();
        EXPECT_TRUE(output.contains("driver: tab overview closed")) << output.toStdString();
        // File > Export: the export sheet with the rendered overview, and again after Escape.
        EXPECT_TRUE(output.contains("driver: tab export shown")) << output.toStdString();
        EXPECT_TRUE(output.contains("driver: tab export shown again")) << output.toStdString();
        EXPECT_FALSE(output.contains("driver: tab export still open")) << output.toStdString();
        // The custom-report window's preview: the filtered entries rendered and shown in its panel.
        EXPECT_TRUE(output.contains("driver: custom report preview shown")) << output.toStdString();

        auto clients = testsupport::readDatabase(Paths());
        ASSERT_TRUE(clients.ok()) << clients.error().toStdString();
        const RecordPtr tab = programfixture::firstTab(*clients);
        ASSERT_EQ(tab->records(k("items")).size(), 1);
        const RecordPtr e = tab->records(k("items")).first();
        EXPECT_EQ(e->text(k("title")), k("Druckerpapier"));
        // Compared as a Value, so a float32 is expected and not just an equal number. Both locales
        // must lead to exactly this one.
        EXPECT_EQ(e->value(k("amount")), Value::float32(1234.56f));
        // The computed keys of an expense at the first rate (20 %).
        VatInput in;
        // The expected keys come from computeEntryAmounts, the same arithmetic the application
        // has. This checks that the window passes on the right input and stores all the results,
        // not the formulas themselves.
        in.amount = 1234.56f;
        in.kind = entrykind::Expense;
        in.taxBool = true;
        in.taxTag = 1;
        in.rates = {20.0f, 10.0f, 5.0f};
        const auto expected = computeEntryAmounts(in);
        ASSERT_TRUE(expected);
        // A blank record receives the expected keys through applyEntryAmounts, so both sides are
        // compared in their stored form and type.
        auto want = Record::create(RecordType::Item);
        applyEntryAmounts(*want, *expected);
        // These are the keys as the database stores them, "taxPerecent" included, so their
        // spelling has to stay.
        for (const char* key : {"taxPerecent", "taxFee", "taxFeeGet", "taxFeePay", "expenseWith", "expenseWithout",
                                "finalAmount", "finalAmountWith", "finalAmountWithout", "incomeWith"})
            EXPECT_EQ(e->value(k(key)), want->value(k(key))) << key;
        // The sign is in finalAmount: an expense of 1,234.56 keeps a positive amount and gets a
        // negative final one.
        EXPECT_EQ(e->floatValue(k("finalAmount")), -1234.56f);
    }
}

TEST_F(Program, AReceiptDroppedOnTheEntryWindowIsCopiedAndKeptWithTheEntry)
{
    const QString folder = QDir(testsupport::home()).filePath(k("Belege"));
    // SetUp empties the two program folders but not this one, which another test uses as well.
    QDir(folder).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString receipt = QDir(testsupport::home()).filePath(k("Rechnung 7.pdf"));
    // The content is a short marker to compare the copy with, not a complete PDF document.
    ASSERT_TRUE(testsupport::writeFile(receipt, QByteArrayLiteral("%PDF-1.4 receipt")));
    // prefsDocPath names the folder the program copies receipts into. The path goes into the XML
    // unescaped, so it must not contain characters such as & or <.
    ASSERT_TRUE(testsupport::writeFile(
        settingsPath(), setUpUserSettings("<key>prefsDocPath</key><string>" + folder.toUtf8() + "</string>\n")));
    ASSERT_TRUE(testsupport::writeDatabase(Paths(), oneTabDatabase()));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // "12" has no separator and so reads the same in any locale, which is why this test can leave
    // LANG alone.
    env.insert(k("SELVANO_DRIVE_AMOUNT"), k("12"));
    env.insert(k("SELVANO_DRIVE_ATTACH"), receipt);
    start(k(SELVANO_DRIVEN_PROGRAM), env);
    ASSERT_TRUE(process->waitForFinished(30000)) << "the driven program did not quit";
    output += process->readAll();
    EXPECT_EQ(process->exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains("driver: receipt dropped")) << output.toStdString();
    EXPECT_TRUE(output.contains("driver: entry saved")) << output.toStdString();

    auto clients = testsupport::readDatabase(Paths());
    ASSERT_TRUE(clients.ok()) << clients.error().toStdString();
    const RecordPtr tab = programfixture::firstTab(*clients);
    ASSERT_EQ(tab->records(k("items")).size(), 1);
    // The entry must point to the copy in the documents folder and not to the file that was
    // dropped. For example, "Rechnung 7.pdf" may become "Rechnung 7_1700000000.pdf". The folder is
    // escaped because a path can contain characters with a meaning in a pattern.
    const QString copy = tab->records(k("items")).first()->text(k("filePath"));
    // The copy's name: the file's name, the time in seconds, its extension.
    EXPECT_TRUE(QRegularExpression(QRegularExpression::anchoredPattern(QRegularExpression::escape(folder) +
                                                                     k("/Rechnung 7_[0-9]+\\.pdf")))
                    .match(copy)
                    .hasMatch())
        << copy.toStdString();
    // Same bytes in the copy: a name in the database without the content behind it would not be
    // enough.
    EXPECT_EQ(testsupport::readFile(copy), QByteArrayLiteral("%PDF-1.4 receipt"));
    EXPECT_TRUE(QFile::exists(receipt)); // the user's own file stays
}

TEST_F(Program, AFileDroppedOnTheTabWindowIsSavedWithTheTab)
{
    const QString folder = QDir(testsupport::home()).filePath(k("Belege"));
    // The receipt test uses the same folder name, and SetUp doesn't remove it.
    QDir(folder).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString statement = QDir(testsupport::home()).filePath(k("Kontoauszug Juni.pdf"));
    ASSERT_TRUE(testsupport::writeFile(statement, QByteArrayLiteral("%PDF-1.4 statement")));
    // As for receipts, prefsDocPath decides where the copy is put.
    ASSERT_TRUE(testsupport::writeFile(
        settingsPath(), setUpUserSettings("<key>prefsDocPath</key><string>" + folder.toUtf8() + "</string>\n")));
    ASSERT_TRUE(testsupport::writeDatabase(Paths(), oneTabDatabase()));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(k("SELVANO_DRIVE_AMOUNT"), k("12"));
    env.insert(k("SELVANO_DRIVE_TAB_FILE"), statement);
    start(k(SELVANO_DRIVEN_PROGRAM), env);
    ASSERT_TRUE(process->waitForFinished(30000)) << "the driven program did not quit";
    output += process->readAll();
    EXPECT_EQ(process->exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains("driver: tab file dropped")) << output.toStdString();

    auto clients = testsupport::readDatabase(Paths());
    ASSERT_TRUE(clients.ok()) << clients.error().toStdString();
    // Year and tab are fetched one by one, because a file can hang on either and the two checks
    // below have to tell them apart.
    const RecordPtr year = clients->first()->records(k("theYears")).first();
    const RecordPtr tab = year->records(k("thelists")).first();
    ASSERT_EQ(tab->records(k("files")).size(), 1);
    // The file belongs to the tab alone; had it been added to the year instead, or to both, this
    // would fail.
    EXPECT_TRUE(year->records(k("files")).isEmpty());
    const RecordPtr file = tab->records(k("files")).first();
    // For files of a tab the number comes before the name, unlike for receipts of an entry:
    // "1700000000_Kontoauszug Juni.pdf". The digits are captured for the check of the title.
    const QRegularExpressionMatch name =
        QRegularExpression(QRegularExpression::anchoredPattern(QRegularExpression::escape(folder) +
                                                               k("/([0-9]+)_Kontoauszug Juni\\.pdf")))
            .match(file->text(k("filePath")));
    ASSERT_TRUE(name.hasMatch()) << file->text(k("filePath")).toStdString();
    // The title is the copy's name without its extension, so it must contain the same digits as
    // the path.
    EXPECT_EQ(file->text(k("fileTitle")), name.captured(1) + k("_Kontoauszug Juni"));
    EXPECT_EQ(testsupport::readFile(file->text(k("filePath"))), QByteArrayLiteral("%PDF-1.4 statement"));
}

TEST_F(Program, AClientImportedFromTheFileMenuIsInTheSavedDatabase)
{
    ASSERT_TRUE(testsupport::writeFile(settingsPath(), setUpUserSettings()));
    ASSERT_TRUE(testsupport::writeDatabase(Paths(), oneTabDatabase()));
    // Taken from a second oneTabDatabase() after the database was written, so the new company name
    // goes into the import file and not into the existing client.
    RecordPtr imported = oneTabDatabase().front();
    imported->setValue(k("company"), Value::string(k("Zweite Firma")));
    const QString file = testsupport::home() + k("/Zweite Firma.kxdbc");
    // A client file holds one archived record, where the database holds a list of them under
    // "clients".
    ASSERT_TRUE(testsupport::writeFile(file, archiveRecord(*imported)));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(k("LANG"), k("de_DE.UTF-8"));
    env.insert(k("SELVANO_DRIVE_IMPORT_CLIENT"), file);
    start(k(SELVANO_DRIVEN_PROGRAM), env);
    ASSERT_TRUE(process->waitForFinished(30000)) << "the driven program did not quit";
    output += process->readAll();
    EXPECT_EQ(process->exitCode(), 0) << output.toStdString();
    // The driver prints the panel's title, which is German because of LANG above.
    EXPECT_TRUE(output.contains("driver: panel: Selvano-Mandanten importieren")) << output.toStdString();
    auto clients = testsupport::readDatabase(Paths());
    ASSERT_TRUE(clients.ok()) << clients.error().toStdString();
    ASSERT_EQ(clients->size(), 2) << output.toStdString();
    // The client that was there keeps the first place and the imported one follows.
    EXPECT_EQ(clients->at(0)->text(k("company")), k("Muster GmbH"));
    // Comparing the archives compares the whole client with its years, tabs and entries, without
    // going through the keys one by one.
    EXPECT_EQ(archiveRecord(*clients->at(1)), archiveRecord(*imported));
}

TEST_F(Program, AnOlderGrandTotalFileImportedFromTheFileMenuIsInTheSavedDatabase)
{
    // The rate of 19 % and the choice of rate 1 for imported tax are what the expected amounts
    // below are calculated from.
    ASSERT_TRUE(testsupport::writeFile(settingsPath(), setUpUserSettings(QByteArrayLiteral(
                                                           "<key>firstStartEver</key><true/>\n<key>prefs1Rate</key><integer>19</integer>\n"
                                                           "<key>selectedTagImportTax</key><integer>1</integer>\n"))));
    ASSERT_TRUE(testsupport::writeDatabase(Paths(), oneTabDatabase()));
    Array invoices;
    // Gross amounts that divide evenly at 19 %: 119 is 100 net plus 19 tax, 238 is 200 net plus 38
    // tax.
    for (const auto& [name, gross] : {std::pair{"RE-1", 119.0}, std::pair{"RE-2", 238.0}})
        invoices.append(Value::dict(Dict{{k("name"), Value::string(k(name))},
                                         {k("gross"), Value::real(gross)},
                                         {k("dateDue"), Value::date(Date{790000000.0})},
                                         {k("PDFPath"), Value::string(k("/home/anna/GT/%1.pdf").arg(k(name)))},
                                         {k("recipient"), Value::dict(Dict{{k("formattedAddress"), Value::string(k("Meier\nBerlin"))}})}}));
    const QString file = testsupport::home() + k("/Rechnungen.sel");
    ASSERT_TRUE(testsupport::writeFile(file, writeXmlPlist(Value::array(invoices))));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(k("LANG"), k("de_DE.UTF-8"));
    env.insert(k("SELVANO_DRIVE_IMPORT_OLDGT"), file);
    start(k(SELVANO_DRIVEN_PROGRAM), env);
    // Kept apart from its assertion so that the output is read first and can appear in the message
    // when the program hangs.
    const bool quit = process->waitForFinished(30000);
    output += process->readAll();
    ASSERT_TRUE(quit) << "the driven program did not quit: " << output.toStdString();
    output += process->readAll();
    EXPECT_EQ(process->exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains("driver: GrandTotal file imported")) << output.toStdString();
    auto clients = testsupport::readDatabase(Paths());
    ASSERT_TRUE(clients.ok()) << clients.error().toStdString();
    const RecordList& entries =
        clients->at(0)->records(k("theYears")).at(0)->records(k("thelists")).at(0)->records(k("items"));
    ASSERT_EQ(entries.size(), 2) << output.toStdString();
    EXPECT_EQ(entries[0]->text(k("number")), k("RE-1"));
    // The title is "Rechnung" followed by the recipient's address, in which the line break has
    // become a space: "Meier\nBerlin" gives "Meier Berlin".
    EXPECT_EQ(entries[0]->text(k("title")), k("Rechnung Meier Berlin"));
    // 119 - 119 / 1.19 = 19, with a tolerance because the amounts are stored as floats.
    EXPECT_NEAR(entries[0]->floatValue(k("taxFeePay")), 19.0f, 1e-4);
    // The path is taken over from the invoice unchanged, although the test creates no file there.
    EXPECT_EQ(entries[1]->text(k("filePath")), k("/home/anna/GT/RE-2.pdf"));
    // 238 / 1.19 = 200, the second invoice without its tax.
    EXPECT_NEAR(entries[1]->floatValue(k("incomeWithout")), 200.0f, 1e-3);
}

TEST_F(Program, TheHelpMenuOpensTheAboutWindowTheManualAndTheLabelTexts)
{
    // locPage replaces one label text with "Blatt"; the last check looks for that word, which
    // shows that the label panel displays the user's own text.
    ASSERT_TRUE(testsupport::writeFile(settingsPath(), setUpUserSettings(QByteArrayLiteral(
                                                           "<key>locPage</key><string>Blatt</string>"))));
    ASSERT_TRUE(testsupport::writeDatabase(Paths(), oneTabDatabase()));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(k("LANG"), k("de_DE.UTF-8"));
    env.insert(k("SELVANO_DRIVE_HELP"), k("1"));
    start(k(SELVANO_DRIVEN_PROGRAM), env);
    ASSERT_TRUE(process->waitForFinished(30000)) << "the driven program did not quit";
    output += process->readAll();
    EXPECT_EQ(process->exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains("driver: about shown centred")) << output.toStdString();
    // The manual built with the program, one thumbnail a page.
    QPdfDocument manual;
    // The page count is read from the same PDF the program opens, so a longer manual needs no
    // change in this test.
    ASSERT_EQ(manual.load(Paths().resourcePath(k("iBook.pdf"))), QPdfDocument::Error::None);
    EXPECT_TRUE(output.contains(QStringLiteral("driver: manual shows %1 thumbnails").arg(manual.pageCount()).toUtf8()))
        << output.toStdString();
    // The number of texts between this part and the next is left open, so a new label doesn't
    // break the test.
    EXPECT_TRUE(output.contains("driver: label panel: ")) << output.toStdString();
    EXPECT_TRUE(output.contains("texts, locPage \"Blatt\"")) << output.toStdString();
}

TEST_F(Program, SigtermDuringAStartUpAlertEndsTheProgramAndLeavesTheDatabase)
{
    // Each start-up alert runs its own loop; a quit asked for inside it is never lost.
    const QByteArray broken = QByteArrayLiteral("bplist00 this is no database");
    // Each case pairs settings and database with one alert. In the second, the settings point to a
    // folder that doesn't exist, and the file checked is the one at the default place; in the
    // third, the database is good and the backup folder is what is missing.
    const struct {
        const char* name;
        QByteArray settings;
        QByteArray database;
        const char* logged; // what the program logs right before its alert
    } cases[] = {
        {"unreadable database", setUpUserSettings(), broken, "database unreadable"},
        {"missing data folder",
         setUpUserSettings(QByteArrayLiteral("<key>useCustomLocation</key><true/>"
                                             "<key>customLocationPath</key><string>/nonexistent/selvano</string>")),
         broken, "data folder missing"},
        {"missing backup folder",
         setUpUserSettings(QByteArrayLiteral("<key>prefsMakeBackup</key><true/>"
                                             "<key>prefsBackupPath</key><string>/nonexistent/backup</string>")),
         archiveRecordList(k("clients"), oneTabDatabase()), "backup folder missing"},
    };
    for (const auto& cs : cases) {
        SCOPED_TRACE(cs.name);
        SetUp();
        // The wait below must find the log line of this run and not text of an earlier one.
        output.clear();
        ASSERT_TRUE(testsupport::writeFile(settingsPath(), cs.settings));
        // Written as raw bytes, because one of the contents is no database at all.
        ASSERT_TRUE(testsupport::writeFile(databasePath(), cs.database));
        start();
        // A signal sent before the alert would test the ordinary start instead of the loop inside
        // the alert.
        ASSERT_TRUE(waitForOutput(cs.logged)) << output.toStdString();
        QThread::msleep(300); // the alert is up
        // Nobody answers the alert, so a lost quit would leave the program waiting and fail here
        // after 5 seconds.
        terminateWithin(5000);
        // An unreadable file has to survive too: an empty database saved over it would destroy
        // what the user might still recover.
        EXPECT_EQ(testsupport::readFile(databasePath()), cs.database);
    }
}

TEST_F(Program, SigtermWhileTheSaveAtQuitFailsEndsTheProgramAndKeepsTheLastGoodFile)
{
    // The file system refuses files larger than half the database: saving fails. (The start
    // changes the database: the first start after the settings were lost gives the client,
    // which has none, the first chart of accounts. An unchanged database would not be written.)
    const RecordList clients = bench::makeDatabase(1, 12, 60);
    const QByteArray database = archiveRecordList(k("clients"), clients);
    // The limit applies to whatever file the program writes. With more than 100,000 bytes here it
    // lies above 50,000, leaving room for small files such as the settings.
    ASSERT_GT(database.size(), 100000);
    QByteArray userSettings = setUpUserSettings();
    // Simulates the lost settings described above. The text must match what setUpUserSettings
    // writes, or nothing is removed and there is no change to save.
    userSettings.replace("<key>firstPrefsLoaded</key><true/>", "");
    ASSERT_TRUE(testsupport::writeFile(settingsPath(), userSettings));
    ASSERT_TRUE(testsupport::writeFile(databasePath(), database));
    // A database of 200,000 bytes would give a limit of 100,000, so writing it fails halfway. It
    // has to be set before start().
    limitFileSize = database.size() / 2;
    start();
    ASSERT_TRUE(waitForOutput("started")) << output.toStdString();
    QThread::msleep(300);
    terminateWithin(5000);
    // Shows that the save was really tried and refused; without it, an unchanged file could also
    // mean that nothing was to be written.
    EXPECT_TRUE(output.contains("saving failed")) << output.toStdString();
    // The old file must still be complete, so a save may not begin by emptying it.
    EXPECT_EQ(testsupport::readFile(databasePath()), database);
}

TEST_F(Program, TenQuitsWithTenYearsOfEntriesEndWithStatusZero)
{
    // 10 years x 12 tabs x 300 entries: 36,000 entries, loaded and saved at every quit.
    const RecordList clients = bench::makeDatabase();
    ASSERT_TRUE(testsupport::writeFile(settingsPath(), setUpUserSettings()));
    ASSERT_TRUE(testsupport::writeDatabase(Paths(), clients));
    // Every round loads what the round before has saved, so damage from one save would carry on
    // into the next.
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        // Otherwise the "started" of the previous round would end the wait at once, and the signal
        // could arrive before the handlers exist.
        output.clear();
        start();
        // Twice the usual time, as loading this many entries takes longer on a busy machine.
        ASSERT_TRUE(waitForOutput("started", 60000)) << output.toStdString();
        QThread::msleep(200);
        terminateWithin(60000);
        // A failed ASSERT in terminateWithin leaves just that method, not the test. Without this
        // check the remaining rounds would run on after a failure.
        if (HasFailure())
            return;
    }
    auto saved = testsupport::readDatabase(Paths());
    ASSERT_TRUE(saved.ok()) << saved.error().toStdString();
    // Counts over all years and tabs: 10 x 12 x 300 = 36,000. A smaller sum means lost entries, a
    // larger one duplicates.
    qsizetype entries = 0;
    for (const RecordPtr& year : saved->first()->records(k("theYears")))
        for (const RecordPtr& tab : year->records(k("thelists")))
            entries += tab->records(k("items")).size();
    EXPECT_EQ(entries, 36000);
}

TEST_F(Program, FeedbackFromTheHelpMenuReachesTheServerAndThePanelCanBeTurnedOff)
{
    // Lives in the test and must exist before the settings are written, as its address goes into
    // them.
    testsupport::LocalHttpServer server;
    server.setAnswer("/api/feedback.php", 200, "ok");
    // A user who has not declined the newsletter yet, and the server on 127.0.0.1.
    QByteArray settings = setUpUserSettings(QByteArrayLiteral("<key>selvanoServerAddress</key><string>") +
                                            server.baseAddress().toUtf8() + QByteArrayLiteral("</string>"));
    // Turns the declined newsletter back into an open question, so that the panel appears. The
    // replacement needs the exact text settingsPlist writes.
    settings.replace("<key>isWelcomeerShown</key><true/>", "<key>isWelcomeerShown</key><false/>");
    ASSERT_TRUE(testsupport::writeFile(settingsPath(), settings));
    ASSERT_TRUE(testsupport::writeDatabase(Paths(), oneTabDatabase()));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(k("LANG"), k("de_DE.UTF-8"));
    // The & and the < are there on purpose: the check of the request body depends on how they are
    // escaped.
    env.insert(k("SELVANO_DRIVE_FEEDBACK"), k("Tolle Sache & mehr <3"));
    start(k(SELVANO_DRIVEN_PROGRAM), env);
    ASSERT_TRUE(process->waitForFinished(30000)) << "the driven program did not quit";
    output += process->readAll();
    EXPECT_EQ(process->exitCode(), 0) << output.toStdString();
    for (const char* step : {"driver: subscribe panel shown", "driver: feedback sent", "driver: feedback window closed",
                             "driver: newsletter window shown"})
        EXPECT_TRUE(output.contains(step)) << step << "\n" << output.toStdString();
    // The start-up's update check may ask the same server; the feedback went once.
    QList<testsupport::LocalHttpServer::Request> feedback;
    // Requests are picked by target, since others may be among them and would spoil the count.
    for (const auto& request : server.requests())
        if (request.target == "/api/feedback.php")
            feedback.append(request);
    ASSERT_EQ(feedback.size(), 1);
    const testsupport::LocalHttpServer::Request sent = feedback.first();
    EXPECT_EQ(sent.target, "/api/feedback.php");
    // The body itself begins with a question mark, as if it were the query part of an address;
    // that form is expected here exactly.
    EXPECT_TRUE(sent.body.startsWith("?action=sendmail&to=")) << sent.body.constData();
    EXPECT_TRUE(sent.body.contains("&email=anna@example.com&message=")) << sent.body.constData();
    // Two escapings follow each other. First & becomes &amp; and < becomes &lt;, then percent
    // encoding turns each & into %26 and each space into %20. So "& mehr <3" ends up as
    // "%26amp;%20mehr%20%26lt;3".
    EXPECT_TRUE(sent.body.endsWith("Tolle%20Sache%20%26amp;%20mehr%20%26lt;3")) << sent.body.constData();
    // "Don't show again" was ticked: the next start shows no panel.
    const QString saved = QString::fromUtf8(testsupport::readFile(settingsPath()));
    // The pattern allows white space between key and value, because the program may put them on
    // separate lines.
    EXPECT_TRUE(saved.contains(QRegularExpression(k("<key>isWelcomeerShown</key>\\s*<true/>")))) << saved.toStdString();
}

TEST_F(Program, GrandTotalInvoicesImportedFromTheFileMenuAreInTheSavedDatabase)
{
    // Two different rates, so that the import has to pick the right one for each invoice.
    ASSERT_TRUE(testsupport::writeFile(settingsPath(), setUpUserSettings(QByteArrayLiteral(
                                                           "<key>firstStartEver</key><true/>"
                                                           "<key>prefs1Rate</key><integer>19</integer>"
                                                           "<key>prefs2Rate</key><integer>7</integer>"))));
    ASSERT_TRUE(testsupport::writeDatabase(Paths(), oneTabDatabase()));
    // The times end in Z and so are read as UTC, which keeps the expected dates the same in any
    // time zone.
    const auto due = [](const char* iso) {
        return Value::date(Date::fromDateTime(QDateTime::fromString(k(iso), Qt::ISODate)));
    };
    // Builds an invoice with a single line whose cost is the gross amount. Invoice and line get
    // different uids, "A-R-10" and "R-10-1" for example, so the check of misc3 can tell which was
    // stored.
    const auto invoice = [&](const char* name, double gross, int rate, const char* dueDate) {
        Dict line{{k("name"), Value::string(k("Beratung"))},
                  {k("cost"), Value::real(gross)},
                  {k("taxPercentage"), Value::int32(rate)},
                  {k("uid"), Value::string(k(name) + k("-1"))}};
        return Value::dict(Dict{{k("name"), Value::string(k(name))},
                                {k("uid"), Value::string(k("A-") + k(name))},
                                {k("clientName"), Value::string(k("Muster GmbH"))},
                                {k("gross"), Value::real(gross)},
                                {k("dateDue"), due(dueDate)},
                                {k("items"), Value::array({Value::dict(line)})}});
    };
    const QString file = testsupport::home() + k("/Rechnungen.selpro");
    // Both invoices come to 100 net: 119 / 1.19 and 107 / 1.07. The later one stands first in the
    // file.
    ASSERT_TRUE(testsupport::writeFile(file, writeXmlPlist(Value::array({invoice("R-10", 119, 19, "2026-01-20T12:00:00Z"),
                                                                         invoice("R-9", 107, 7, "2026-01-10T12:00:00Z")}))));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(k("LANG"), k("de_DE.UTF-8"));
    env.insert(k("SELVANO_DRIVE_GRANDTOTAL"), file);
    start(k(SELVANO_DRIVEN_PROGRAM), env);
    ASSERT_TRUE(process->waitForFinished(30000)) << "the driven program did not quit";
    output += process->readAll();
    EXPECT_EQ(process->exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains("driver: question: Wie soll Selvano die Daten von GrandTotal übernehmen?"))
        << output.toStdString();
    // Two invoices with one line each make two rows.
    EXPECT_TRUE(output.contains("driver: GrandTotal sheet: 2 rows")) << output.toStdString();
    EXPECT_TRUE(output.contains("driver: GrandTotal imported")) << output.toStdString();

    auto clients = testsupport::readDatabase(Paths());
    ASSERT_TRUE(clients.ok()) << clients.error().toStdString();
    const RecordPtr tab = clients->at(0)->records(k("theYears")).at(0)->records(k("thelists")).at(0);
    const RecordList& items = tab->records(k("items"));
    ASSERT_EQ(items.size(), 2) << output.toStdString();
    for (const RecordPtr& e : items) {
        // Entries are recognised by their number and not by their position, so the test doesn't
        // fix an order for the import.
        const bool r10 = e->text(k("number")) == k("R-10");
        SCOPED_TRACE(e->text(k("number")).toStdString());
        EXPECT_EQ(e->text(k("title")), k("Muster GmbH"));
        // The uid of the invoice is kept here, not that of its line.
        EXPECT_EQ(e->text(k("misc3")), r10 ? k("A-R-10") : k("A-R-9"));
        // Kind 2 is income; the MoneyMoney test expects the same value for money received.
        EXPECT_EQ(e->intValue(k("kind")), 2);
        // The tag is the position of the rate in the settings: 19 % is the first, 7 % the second.
        EXPECT_EQ(e->intValue(k("taxTag")), r10 ? 1 : 2);
        EXPECT_NEAR(e->floatValue(k("taxFee")), r10 ? 19 : 7, 1e-4);
        EXPECT_NEAR(e->floatValue(k("incomeWithout")), 100, 1e-4);
        // The due date of the invoice becomes the date of the entry.
        EXPECT_EQ(e->value(k("date")), due(r10 ? "2026-01-20T12:00:00Z" : "2026-01-10T12:00:00Z"));
        EXPECT_EQ(e->value(k("misc6")), Value::string(QString()));
    }
}

TEST_F(Program, MoneyMoneyTransactionsImportedFromTheFileMenuAreInTheSavedDatabase)
{
    ASSERT_TRUE(testsupport::writeFile(settingsPath(), setUpUserSettings(QByteArrayLiteral(
                                                           "<key>firstStartEver</key><true/>"
                                                           "<key>prefs1Rate</key><integer>19</integer>"))));
    ASSERT_TRUE(testsupport::writeDatabase(Paths(), oneTabDatabase()));
    const auto at = [](const char* iso) {
        return Value::date(Date::fromDateTime(QDateTime::fromString(k(iso), Qt::ISODate)));
    };
    // The sign of the amount tells money paid from money received. Booking and value date differ
    // by a day, so the test can see which of them is used.
    const auto transaction = [&](const char* name, double amount, const char* booked, const char* valued) {
        return Value::dict(Dict{{k("name"), Value::string(k(name))},
                                {k("purpose"), Value::string(k("Rechnung 4711"))},
                                {k("amount"), Value::real(amount)},
                                {k("bookingDate"), at(booked)},
                                {k("valueDate"), at(valued)}});
    };
    const QString file = testsupport::home() + k("/Umsaetze.plist");
    // A binary property list with a dictionary around the items, where the GrandTotal tests write
    // an XML file with a bare array.
    ASSERT_TRUE(testsupport::writeFile(
        file, writeBinaryPlist(Value::dict(Dict{
                  {k("items"), Value::array({transaction("Telekom", -50, "2026-02-02T10:00:00Z", "2026-02-03T10:00:00Z"),
                                             transaction("Kunde AG", 238, "2026-02-05T10:00:00Z",
                                                         "2026-02-06T10:00:00Z")})}}))));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(k("LANG"), k("de_DE.UTF-8"));
    env.insert(k("SELVANO_DRIVE_MONEYMONEY"), file);
    start(k(SELVANO_DRIVEN_PROGRAM), env);
    ASSERT_TRUE(process->waitForFinished(30000)) << "the driven program did not quit";
    output += process->readAll();
    EXPECT_EQ(process->exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains("driver: MoneyMoney sheet: 2 rows")) << output.toStdString();
    EXPECT_TRUE(output.contains("driver: MoneyMoney imported")) << output.toStdString();

    auto clients = testsupport::readDatabase(Paths());
    ASSERT_TRUE(clients.ok()) << clients.error().toStdString();
    const RecordList& items =
        clients->at(0)->records(k("theYears")).at(0)->records(k("thelists")).at(0)->records(k("items"));
    ASSERT_EQ(items.size(), 2) << output.toStdString();
    // Found by kind, 1 being an expense, so the order of the two entries is left open.
    const RecordPtr out = items[0]->intValue(k("kind")) == 1 ? items[0] : items[1];
    const RecordPtr in = out == items[0] ? items[1] : items[0];
    EXPECT_EQ(out->text(k("title")), k("Telekom | Rechnung 4711"));
    // The -50 of the bank becomes a positive amount, and the direction moves into the kind and the
    // sign of finalAmount.
    EXPECT_EQ(out->floatValue(k("amount")), 50.0f);
    EXPECT_EQ(out->floatValue(k("finalAmount")), -50.0f);
    // The value date counts, not the booking date of the day before.
    EXPECT_EQ(out->value(k("date")), at("2026-02-03T10:00:00Z"));
    EXPECT_EQ(in->intValue(k("kind")), 2);
    // No tax is taken out: at the 19 % in the settings, 238 would have become 200.
    EXPECT_EQ(in->floatValue(k("incomeWithout")), 238.0f);
    EXPECT_EQ(in->value(k("date")), at("2026-02-06T10:00:00Z"));
}

TEST_F(Program, BillInvoicesHandedOverAreInTheSavedDatabase)
{
    ASSERT_TRUE(testsupport::writeFile(settingsPath(), setUpUserSettings(QByteArrayLiteral(
                                                           "<key>firstStartEver</key><true/><key>isSetupDone</key><true/>"
                                                           "<key>prefs1Rate</key><integer>19</integer>"
                                                           "<key>prefs2Rate</key><integer>7</integer>"))));
    ASSERT_TRUE(testsupport::writeDatabase(Paths(), oneTabDatabase()));
    // One line of an invoice; the flag says whether the invoice's first tax rate applies to it.
    const auto line = [](const char* title, double amount, bool tax1) {
        return Value::dict(Dict{{k("title"), Value::string(k(title))},
                                {k("amount"), Value::real(amount)},
                                {k("isTax1Applied"), Value::boolean(tax1)}});
    };
    const Value due = Value::date(Date::fromDateTime(QDateTime::fromString(k("2026-01-20T12:00:00Z"), Qt::ISODate)));
    // The rate is a fraction here, 0.19, while the settings hold whole percent, 19. The import has
    // to bring the two together to find the tag.
    const Value invoice = Value::dict(Dict{{k("title"), Value::string(k("Muster GmbH"))},
                                           {k("address"), Value::string(k("Hauptstr. 1\n12345 Berlin"))},
                                           {k("number"), Value::string(k("B-7"))},
                                           {k("tax1Percent"), Value::real(0.19)},
                                           {k("status"), Value::int32(3)},
                                           {k("due"), due},
                                           {k("items"), Value::array({line("Beratung", 119, true), line("Porto", 2.5, false)})}});
    const QString file = testsupport::home() + k("/Rechnungen.brevobill");
    ASSERT_TRUE(testsupport::writeFile(file, writeXmlPlist(Value::array({invoice}))));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(k("LANG"), k("de_DE.UTF-8"));
    env.insert(k("SELVANO_DRIVE_BILL"), k("1"));
    // The file is handed over as a command-line argument and not through a driver variable, the
    // way a desktop opens a file with a program.
    start(k(SELVANO_DRIVEN_PROGRAM), env, {file});
    ASSERT_TRUE(process->waitForFinished(30000)) << "the driven program did not quit";
    output += process->readAll();
    EXPECT_EQ(process->exitCode(), 0) << output.toStdString();
    // One invoice with two lines: rows stand for lines, not for invoices.
    EXPECT_TRUE(output.contains("driver: Bill sheet: 2 rows")) << output.toStdString();
    EXPECT_TRUE(output.contains("driver: Bill imported")) << output.toStdString();

    auto clients = testsupport::readDatabase(Paths());
    ASSERT_TRUE(clients.ok()) << clients.error().toStdString();
    const RecordList& items =
        clients->at(0)->records(k("theYears")).at(0)->records(k("thelists")).at(0)->records(k("items"));
    ASSERT_EQ(items.size(), 2) << output.toStdString();
    // Found by the end of its title, as the order of the entries isn't fixed here.
    const RecordPtr beratung = items[0]->text(k("title")).endsWith(k("Beratung")) ? items[0] : items[1];
    // Customer, first line of the address and title of the line; the second address line with the
    // town is left out.
    EXPECT_EQ(beratung->text(k("title")), k("Muster GmbH | Hauptstr. 1 | Beratung"));
    EXPECT_EQ(beratung->text(k("number")), k("B-7"));
    EXPECT_EQ(beratung->intValue(k("taxTag")), 1);
    // 119 gross at 19 % is 100 net and 19 tax. The rate 0.19 was matched to the first rate of the
    // settings, hence tag 1.
    EXPECT_NEAR(beratung->floatValue(k("taxFee")), 19.0f, 1e-4);
    EXPECT_NEAR(beratung->floatValue(k("incomeWithout")), 100.0f, 1e-4);
    EXPECT_EQ(beratung->value(k("date")), due);
}

// The start makes none of the windows the user has not opened yet; each is made at its first
// opening, shows what it shows, and what other features wire to it is there and works.
TEST_F(Program, WindowsNotYetOpenedAreMadeAtTheirFirstOpeningAndWork)
{
    ASSERT_TRUE(testsupport::writeFile(settingsPath(), setUpUserSettings()));
    // An existing entry is needed so that the search and the overview have something to show when
    // they first open.
    RecordList database = oneTabDatabase();
    RecordPtr entry = Record::create(RecordType::Item);
    entry->setValue(k("title"), Value::string(k("Druckerpapier")));
    entry->setValue(k("amount"), Value::float32(11.9f));
    programfixture::firstTab(database)->mutableRecords(k("items")).append(entry);
    ASSERT_TRUE(testsupport::writeDatabase(Paths(), database));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(k("SELVANO_DRIVE_LAZY_WINDOWS"), k("1"));
    start(k(SELVANO_DRIVEN_PROGRAM), env);
    // Twice the time of the other driven runs, as many windows are opened one after the other.
    ASSERT_TRUE(process->waitForFinished(60000)) << "the driven program did not quit";
    output += process->readAll();
    const std::string said = output.toStdString();
    EXPECT_EQ(process->exitCode(), 0) << said;
    // With the line break included, "none" has to be the end of the line.
    EXPECT_TRUE(output.contains("driver: made at the start: none\n")) << said;
    EXPECT_TRUE(output.contains("driver: PDF documents at the start: 0\n")) << said;
    EXPECT_TRUE(output.contains("driver: libraries used later, loaded at the start: none\n")) << said;
    // The preferences gain a category from another feature while the window already exists. The
    // starting number is left open and just the step of one is checked, for example 8 -> 9.
    const QRegularExpressionMatch categories =
        QRegularExpression(QStringLiteral("preferences shown, categories (\\d+) -> (\\d+)")).match(QString::fromUtf8(output));
    ASSERT_TRUE(categories.hasMatch()) << said;
    EXPECT_EQ(categories.captured(2).toInt(), categories.captured(1).toInt() + 1) << said;
    // The last text lists the windows made since the start and goes up to the line break, so a
    // window that is missing, added or in another order fails the test.
    for (const char* told : {"entry window shown with 4 of 4 added parts", "entry window popovers shown: 7, missing: none, disabled: templateButton",
                             "entry window closed", "pre-return shown", "pre-return popovers shown: 4, missing: none, disabled: none",
                             "search lists 1 entries", "search closed", "overview shows 1 months", "overview closed",
                             "cash book shown",
                             "made now: prefs, itemWindow, voranmeldungWindow, searchWindow, uebersichtSheet, kassenbuchWindow\n"})
        EXPECT_TRUE(output.contains(QByteArray("driver: ") + told)) << told << "\n" << said;
}
