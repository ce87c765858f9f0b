// GrandTotal and Bill invoices opened with the program: which files are
// taken, what the user is told, and when which hidden button is clicked.
#include "model/appdelegate.h"
#include "platform/handover.h"
#include "platform/testing/recordinglocalizer.h"

#include <gtest/gtest.h>

#include "support/modelfixture.h"
#include "support/servicesfixture.h"

using namespace selvano;

namespace {

// Reads the literal as UTF-8, which the umlauts and the « » marks in these tests need.
QString q(const char* s) { return QString::fromUtf8(s); }

const char kHint[] = "In order to keep the integrity of the database, please make use of the \"File\" menu commands to import brevalo data.";
const char kNotSetUpGT[] = "You need to setup brevalo properly first in order to make use of the GrandTotal import.";
const char kNotSetUpBill[] = "You need to setup brevalo properly first in order to make use of the Bill import.";

// A started program whose set-up assistant is done; its hidden buttons record their clicks.
class HandOver : public ::testing::Test, protected testsupport::TestServices {
protected:
    // One recorded click with the settings as they stood at that moment. They are copied because a
    // later file may overwrite importFilePath before the test looks.
    struct Click {
        QString button;
        QString importFilePath; // as the import reads it when clicked
        bool isSelProAction = false;
        double at = 0;          // seconds after the start of the test
    };

    // The localizer is replaced before any delegate is made, so that alert texts come back in
    // marks, and the clock is read so that click times can be given relative to the start.
    HandOver()
    {
        clearDataFolders();
        markStartedBefore();
        services.localizer = &localizer;
        start = scheduler.now();
    }

    // Builds a new delegate with its controllers and connects the two callbacks. A test may call
    // it once per case: the delegate is then fresh, while settings, recorded clicks and alerts
    // carry over and have to be reset by the test.
    SelvanoAppDelegate& make()
    {
        ctl = makeSharedControllers(&owner);
        delegate = std::make_unique<SelvanoAppDelegate>(services, ctl);
        delegate->setWindows(&windows);
        // Stands in for the hidden buttons. With sheetOpensOnClick set, the click also marks a
        // sheet as open, which the busy callback below reports until the test resets sheetOpen.
        delegate->handOverFiles().setClick([this](const QString& button) {
            clicks.push_back({button, settings.stringValue(q("importFilePath")), settings.boolValue(q("isSelProAction")),
                              scheduler.now() - start});
            if (sheetOpensOnClick)
                sheetOpen = true;
        });
        delegate->handOverFiles().setBusy([this] { return sheetOpen; });
        // Written on every call, so a test that wants the state before the set-up has to switch it
        // off after make().
        settings.setBool(q("isSetupDone"), true);
        return *delegate;
    }

    QString importFilePath() const { return settings.stringValue(q("importFilePath")); }
    bool isSelProAction() const { return settings.boolValue(q("isSelProAction")); }

    RecordingLocalizer localizer{true}; // looked-up texts come back in marks
    testsupport::FakeAppWindows windows;
    QObject owner;
    SharedControllers ctl;
    std::unique_ptr<SelvanoAppDelegate> delegate;
    std::vector<Click> clicks;
    bool sheetOpensOnClick = false;
    bool sheetOpen = false;
    double start = 0;
};

// The form in which the recording localizer returns a text it looked up. A text without the marks
// was shown without a lookup.
QString marked(const char* key) { return q("«") + q(key) + q("»"); }

} // namespace

// Opening the file only stores the path and the flag; the click follows from the scheduler. The
// 1.6 and 0.1 second steps enclose the delay from both sides, and the further 10 seconds show that
// it does not repeat.
TEST_F(HandOver, AHandOverFileClicksItsImportButtonOnce1Point7SecondsLater)
{
    // In the third path a folder name contains ".brevobill" but the file ends in ".brevo". The end
    // of the path decides, so the GrandTotal button is expected.
    const struct { const char* path; const char* button; } cases[] = {
        {"/home/u/Rechnungen/x.brevo", "gtImportButton"},
        {"/home/u/Rechnungen/x.brevobill", "billDicsButton"},
        {"/home/u/a.brevobill.d/2026 März.brevo", "gtImportButton"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        clicks.clear();
        auto& d = make();
        // Taken anew in each round because the clock keeps running from one case to the next.
        start = scheduler.now();
        EXPECT_TRUE(d.openFile(q(c.path)));
        EXPECT_EQ(alerts.count(), 0);
        EXPECT_TRUE(isSelProAction());
        EXPECT_EQ(importFilePath(), q(c.path));

        scheduler.advance(1.6);
        EXPECT_TRUE(clicks.empty()) << "clicked before 1.7 s";
        scheduler.advance(0.1);
        ASSERT_EQ(clicks.size(), 1u);
        EXPECT_EQ(clicks[0].button, q(c.button));
        EXPECT_EQ(clicks[0].importFilePath, q(c.path));
        scheduler.advance(10);
        EXPECT_EQ(clicks.size(), 1u);
    }
}

// The ending has to match exactly: capitals, a further extension, a trailing blank or a missing
// dot all make it a foreign file.
TEST_F(HandOver, AnyOtherFileGetsTheHintAndClearsTheWaitingHandOver)
{
    for (const char* path : {"/tmp/x.BREVO", "/tmp/x.Brevobill", "/tmp/x.pdf", "/tmp/brevo", "/tmp/x.brevo.pdf", "/tmp/x.brevo "}) {
        SCOPED_TRACE(path);
        auto& d = make();
        alerts.clear();
        localizer.clear();
        // Both settings start as if a hand-over were waiting, so that clearing them can be seen.
        settings.setBool(q("isSelProAction"), true);
        settings.setString(q("importFilePath"), q("/tmp/earlier.brevo"));

        EXPECT_FALSE(d.openFile(q(path)));
        ASSERT_EQ(alerts.count(), 1);
        // Title, message and button all looked up.
        EXPECT_EQ(alerts.last().title, marked("Hint!"));
        EXPECT_EQ(alerts.last().message, marked(kHint));
        EXPECT_EQ(alerts.last().buttons, QStringList{marked("OK")});
        EXPECT_FALSE(isSelProAction());
        // The path is emptied but its key stays in the settings. The value check alone could not
        // tell this from a removed key.
        EXPECT_TRUE(settings.contains(q("importFilePath")));
        EXPECT_EQ(importFilePath(), QString());
        scheduler.advance(5);
        EXPECT_TRUE(clicks.empty());
    }
}

// The refusal comes before anything is stored. In contrast to a foreign file, the earlier import
// path survives, and the message depends on which of the two kinds was opened.
TEST_F(HandOver, BeforeTheSetUpAHandOverFileGetsTheErrorAndChangesNoSetting)
{
    const struct { const char* path; const char* message; } cases[] = {
        {"/tmp/x.brevo", kNotSetUpGT},
        {"/tmp/x.brevobill", kNotSetUpBill},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        auto& d = make();
        settings.setBool(q("isSetupDone"), false);
        settings.setString(q("importFilePath"), q("/tmp/earlier.brevo"));
        alerts.clear();

        EXPECT_FALSE(d.openFile(q(c.path)));
        ASSERT_EQ(alerts.count(), 1);
        EXPECT_EQ(alerts.last().title, marked("Error!"));
        EXPECT_EQ(alerts.last().message, marked(c.message));
        EXPECT_EQ(alerts.last().buttons, QStringList{q("OK")}); // not looked up
        EXPECT_FALSE(isSelProAction());
        EXPECT_EQ(importFilePath(), q("/tmp/earlier.brevo"));
        scheduler.advance(5);
        EXPECT_TRUE(clicks.empty());
    }
}

// With several accounts the delay is dropped. If saving is allowed, the click happens inside
// openFile(); if not, the file is accepted and its path and flag are stored, but no click is
// scheduled.
TEST_F(HandOver, WithSeveralUsersTheClickComesAtOnceOnlyWhenSavingIsAllowed)
{
    auto& d = make();
    settings.setBool(q("prefsUseMultipleAccounts"), true);
    settings.setBool(q("isSaveAllowed"), true);
    EXPECT_TRUE(d.openFile(q("/tmp/a.brevobill")));
    // The scheduler has not been advanced yet, so a click recorded here can only have come from
    // the call itself.
    ASSERT_EQ(clicks.size(), 1u) << "no click before the routing returned";
    EXPECT_EQ(clicks[0].button, q("billDicsButton"));
    EXPECT_EQ(clicks[0].importFilePath, q("/tmp/a.brevobill"));

    // The database is not loaded yet: the file waits for the choice of user.
    clicks.clear();
    settings.setBool(q("isSaveAllowed"), false);
    EXPECT_TRUE(d.openFile(q("/tmp/b.brevo")));
    scheduler.advance(10);
    EXPECT_TRUE(clicks.empty());
    EXPECT_TRUE(isSelProAction());
    EXPECT_EQ(importFilePath(), q("/tmp/b.brevo"));
}

// Both files share the one importFilePath setting, and the second overwrites it while the first is
// still waiting. Each click must therefore find its own path put back before the button is
// pressed.
TEST_F(HandOver, TwoFilesOpenedTogetherAreEachImportedOnceWithTheirOwnPath)
{
    auto& d = make();
    EXPECT_TRUE(d.openFile(q("/tmp/a.brevo")));
    scheduler.advance(0.5);
    EXPECT_TRUE(d.openFile(q("/tmp/b.brevobill")));
    EXPECT_EQ(importFilePath(), q("/tmp/b.brevobill"));

    scheduler.advance(5);
    ASSERT_EQ(clicks.size(), 2u);
    EXPECT_EQ(clicks[0].button, q("gtImportButton"));
    EXPECT_EQ(clicks[0].importFilePath, q("/tmp/a.brevo"));
    // Each file keeps its own delay: the first was opened at 0 and is clicked at 1.7, the second
    // at 0.5 and is clicked at 0.5 + 1.7 = 2.2 seconds.
    EXPECT_NEAR(clicks[0].at, 1.7, 1e-6);
    EXPECT_EQ(clicks[1].button, q("billDicsButton"));
    EXPECT_EQ(clicks[1].importFilePath, q("/tmp/b.brevobill"));
    EXPECT_NEAR(clicks[1].at, 2.2, 1e-6);
    EXPECT_TRUE(clicks[1].isSelProAction);
}

// Three files opened at the same moment are all due after 1.7 seconds, but only one import can
// have its sheet open. The rest queue up and are clicked in the order of opening, one for each
// sheet that ends.
TEST_F(HandOver, TheNextImportWaitsUntilThePreviousImportsSheetHasEnded)
{
    auto& d = make();
    sheetOpensOnClick = true; // each import opens its sheet on the main window
    d.openFile(q("/tmp/a.brevo"));
    d.openFile(q("/tmp/b.brevo"));
    d.openFile(q("/tmp/c.brevobill"));

    scheduler.advance(1.7);
    ASSERT_EQ(clicks.size(), 1u);
    scheduler.advance(3.0);
    EXPECT_EQ(clicks.size(), 1u) << "clicked while the first import's sheet was open";
    EXPECT_EQ(d.handOverFiles().waitingCount(), 2);

    sheetOpen = false; // the user ends the first import
    // The waiting queue has to look again within half a second. The click it makes opens the next
    // sheet, so the third file stays back until sheetOpen is reset once more.
    scheduler.advance(0.5);
    ASSERT_EQ(clicks.size(), 2u);
    sheetOpen = false;
    scheduler.advance(0.5);
    ASSERT_EQ(clicks.size(), 3u);
    EXPECT_EQ(clicks[0].importFilePath, q("/tmp/a.brevo"));
    EXPECT_EQ(clicks[1].importFilePath, q("/tmp/b.brevo"));
    EXPECT_EQ(clicks[2].importFilePath, q("/tmp/c.brevobill"));
    EXPECT_EQ(clicks[2].button, q("billDicsButton"));
    sheetOpen = false;
    scheduler.advance(10);
    EXPECT_EQ(clicks.size(), 3u);
    EXPECT_LE(scheduler.pendingCount(), 1) << "the wait for a sheet keeps one retry at most";
}

TEST_F(HandOver, AnotherFileOneSecondLaterCancelsTheWaitingImport)
{
    auto& d = make();
    d.openFile(q("/tmp/a.brevo"));
    scheduler.advance(1.0);
    EXPECT_FALSE(d.openFile(q("/tmp/a.pdf")));
    scheduler.advance(5);
    EXPECT_TRUE(clicks.empty());
    EXPECT_EQ(importFilePath(), QString());
    EXPECT_FALSE(isSelProAction());

    // A hand-over after it is taken as usual.
    d.openFile(q("/tmp/b.brevobill"));
    scheduler.advance(1.7);
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0].importFilePath, q("/tmp/b.brevobill"));
}

// These two calls need neither a file nor the scheduler; each goes straight to the click callback.
TEST_F(HandOver, TheClickOperationsClickTheirButtonsAtOnce)
{
    auto& d = make();
    d.sendSelProNotification();
    d.sendBillNotification();
    ASSERT_EQ(clicks.size(), 2u);
    EXPECT_EQ(clicks[0].button, q("gtImportButton"));
    EXPECT_EQ(clicks[1].button, q("billDicsButton"));
}

// Files given on the command line arrive before the database is loaded. FileHandOver holds them
// until setReady(), which has to come after the start-up, so that the import finds the stored
// clients.
TEST_F(HandOver, AFileThatStartsTheProgramIsRoutedAfterTheDatabaseWasLoaded)
{
    auto c = Record::create(RecordType::Client);
    c->setValue(q("company"), Value::string(q("Muster GmbH")));
    ASSERT_TRUE(testsupport::writeDatabase(paths, {c}));
    auto& d = make();
    FileHandOver desktop;
    // Starts at -1, a value no list size can have, so "not routed yet" differs from "routed while
    // the list was still empty".
    int clientsWhenRouted = -1;
    desktop.setReceiver(
        [&](const QString& path) {
            clientsWhenRouted = int(d.clientList().clients()->size());
            d.openFile(path);
        },
        [] {});
    desktop.handOver({q("/tmp/start.brevo")}); // the command line, before the start-up
    EXPECT_EQ(desktop.heldCount(), 1);
    EXPECT_EQ(clientsWhenRouted, -1);

    ASSERT_TRUE(d.startUp().awakeFromNib());
    desktop.setReady();
    // The one client written to the database above was already in the list when the path was
    // passed on.
    EXPECT_EQ(clientsWhenRouted, 1);
    EXPECT_EQ(importFilePath(), q("/tmp/start.brevo"));
    scheduler.advance(1.7);
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0].button, q("gtImportButton"));
}
