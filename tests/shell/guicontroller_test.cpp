/*
 * Drives GUIController and its sheets against a fake set of windows that notes requests instead of
 * showing anything. A test calls a controller method, then reads what arrived in the fake windows,
 * the settings or the recording workspace. Sheets take a longer path: beginning one stores its end
 * callback, ending it runs that callback, and the callback is what must order the sheet out. The
 * controller needs its windows set before awakeFromNib(), or the centring and the welcome view do
 * not reach the fake.
 */
#include "platform/settings.h"
#include "platform/testing/recordingworkspace.h"
#include "shell/guicontroller.h"

#include <gtest/gtest.h>

#include <QHash>
#include <QSet>
#include <QUrl>

#include <memory>

#include "support/testsupport.h"

using namespace selvano;

namespace {

// Windows that remember what was done to them.
class FakeInterfaceWindows : public InterfaceWindows {
public:
    // A list, not a set, so both the order and repeated centring can be checked.
    void centre(InterfaceWindow w) override { centred << int(w); }
    bool isVisible(InterfaceWindow w) const override { return visible.contains(int(w)); }
    void orderOut(InterfaceWindow w) override { visible.remove(int(w)); }
    void makeKeyAndOrderFront(InterfaceWindow w) override
    {
        visible.insert(int(w));
        ++fronted[int(w)];
    }
    void showWelcomeContent(WelcomeContent content, bool fitFrame) override
    {
        welcome = content;
        ++welcomeSwitches;
        lastFit = fitFrame;
    }
    void beginSheet(InterfaceSheet s, std::function<void(int)> didEnd) override
    {
        // A begun sheet is tracked twice: running holds the callback that waits for its end, shown
        // says it is on screen. endSheet() itself clears only the first, so a sheet stays in shown
        // until orderOutSheet() is called.
        ++begun[int(s)];
        running[int(s)] = std::move(didEnd);
        shown.insert(int(s));
    }
    void endSheet(InterfaceSheet s) override
    {
        auto it = running.find(int(s));
        if (it == running.end())
            return;
        // The callback is moved out and its entry erased before the call, because the callback may
        // begin a sheet and change the hash under the iterator. It also makes a second endSheet()
        // find nothing and return.
        auto didEnd = std::move(it.value());
        running.erase(it);
        didEnd(0);
    }
    void orderOutSheet(InterfaceSheet s) override
    {
        shown.remove(int(s));
        ++orderedOut[int(s)];
    }
    bool isHelpDrawerClosed() const override { return !drawerOpen; }
    void openHelpDrawer() override
    {
        drawerOpen = true;
        // Counts the requests, so opening an already open drawer shows up.
        ++drawerOpened;
    }

    QList<int> centred;
    QSet<int> visible;
    QHash<int, int> fronted;
    // Starts on the other view, so a start that does not switch to Welcome is noticed.
    WelcomeContent welcome = WelcomeContent::Assistant;
    int welcomeSwitches = 0;
    bool lastFit = false;
    QHash<int, int> begun;
    QHash<int, std::function<void(int)>> running;
    QSet<int> shown;
    QHash<int, int> orderedOut;
    bool drawerOpen = false;
    int drawerOpened = 0;
};

class Interface : public ::testing::Test {
protected:
    Interface()
    {
        Services s;
        s.settings = &settings;
        s.workspace = &workspace;
        gui = std::make_unique<GUIController>(s);
        gui->setWindows(&windows);
    }

    SettingsStore settings{QString()};
    RecordingWorkspace workspace;
    FakeInterfaceWindows windows;
    // Declared last and so destroyed first, before the windows and services it was given pointers
    // to.
    std::unique_ptr<GUIController> gui;
};

} // namespace

TEST_F(Interface, TheFirstStartWritesTheRatesTitlesAndSeedsOnce)
{
    gui->awakeFromNib();

    // Checks the stored kind as well as the number: a rate of 20 stored as a double would fail
    // here, though floatValue() would read it as 20 too.
    const auto isInteger = [this](const char* key, qint64 expected) {
        const Value v = settings.value(QString::fromLatin1(key));
        return (v.kind() == Value::Kind::Int32 || v.kind() == Value::Kind::Int64) && v.toInt64() == expected;
    };
    EXPECT_TRUE(isInteger("prefsCurrency", 0));
    EXPECT_TRUE(isInteger("prefsUseTaxesGlobal", 1));
    EXPECT_TRUE(isInteger("prefs1Rate", 20));
    EXPECT_TRUE(isInteger("prefs2Rate", 10));
    EXPECT_TRUE(isInteger("prefs3Rate", 5));
    EXPECT_EQ(settings.value(QStringLiteral("prefs1RateTitle")), Value::string(QStringLiteral("Standard VAT")));
    EXPECT_EQ(settings.value(QStringLiteral("prefs2RateTitle")), Value::string(QStringLiteral("Reduced VAT")));
    EXPECT_EQ(settings.value(QStringLiteral("prefs3RateTitle")), Value::string(QStringLiteral("Third VAT")));
    EXPECT_EQ(settings.value(QStringLiteral("firstStartEver")), Value::boolean(true));
    EXPECT_EQ(settings.floatValue(QStringLiteral("prefs1Rate")), 20.0f);
    EXPECT_EQ(windows.centred, (QList<int>{int(InterfaceWindow::Main), int(InterfaceWindow::Docs),
                                           int(InterfaceWindow::Help)}));
    EXPECT_EQ(windows.welcome, WelcomeContent::Welcome);
    EXPECT_TRUE(windows.lastFit);
}

TEST_F(Interface, LaterStartsKeepTheUsersRatesAndCentreNothing)
{
    gui->awakeFromNib();
    // The changed values differ from the defaults 20, 10, "Third VAT" and 0, so a default written
    // again would show. The currency even changes kind, from an integer to a string.
    settings.setDouble(QStringLiteral("prefs1Rate"), 19.0);
    settings.setInteger(QStringLiteral("prefs2Rate"), 7);
    settings.setString(QStringLiteral("prefs3RateTitle"), QStringLiteral("Null"));
    settings.setString(QStringLiteral("prefsCurrency"), QStringLiteral("EUR")); // the client mirror's value
    windows.centred.clear();

    // A later start is a second controller on the same settings. The services are given by
    // position: settings first, workspace sixth, null between.
    GUIController second(Services{&settings, nullptr, nullptr, nullptr, nullptr, &workspace});
    second.setWindows(&windows);
    second.awakeFromNib();
    EXPECT_EQ(settings.floatValue(QStringLiteral("prefs1Rate")), 19.0f);
    EXPECT_EQ(settings.integerValue(QStringLiteral("prefs2Rate")), 7);
    EXPECT_EQ(settings.stringValue(QStringLiteral("prefs3RateTitle")), QStringLiteral("Null"));
    EXPECT_EQ(settings.stringValue(QStringLiteral("prefsCurrency")), QStringLiteral("EUR"));
    EXPECT_TRUE(windows.centred.isEmpty());
    EXPECT_EQ(windows.welcome, WelcomeContent::Welcome); // every start shows the welcome view
}

TEST_F(Interface, FinishingTheAssistantRecordsTheSetupAndTheGuideStep)
{
    gui->awakeFromNib();
    EXPECT_FALSE(settings.boolValue(QStringLiteral("isSetupDone")));
    // Moves away from the Welcome view that the start has shown, so that the switch back by
    // finishAssi() can be seen.
    gui->selectAssi();
    EXPECT_EQ(windows.welcome, WelcomeContent::Assistant);
    EXPECT_TRUE(windows.lastFit);

    gui->finishAssi();
    EXPECT_TRUE(settings.boolValue(QStringLiteral("isSetupDone")));
    EXPECT_EQ(settings.value(QStringLiteral("jaImage")).toInt64(), 2);
    EXPECT_EQ(windows.welcome, WelcomeContent::Welcome);
    EXPECT_TRUE(windows.lastFit); // the window takes the welcome view's size

    // Headless, too: the settings do not depend on the windows.
    GUIController bare(Services{&settings});
    // Removed so that the true read below can only come from the controller without windows.
    settings.remove(QStringLiteral("isSetupDone"));
    bare.finishAssi();
    EXPECT_TRUE(settings.boolValue(QStringLiteral("isSetupDone")));
}

TEST_F(Interface, ShowWelcomeRunsTheWelcomeWindowAsASheetWithTheWelcomeView)
{
    gui->selectAssi();
    gui->showWelcome();
    EXPECT_EQ(windows.welcome, WelcomeContent::Welcome);
    EXPECT_EQ(windows.begun.value(int(InterfaceSheet::Welcome)), 1);
    EXPECT_TRUE(windows.shown.contains(int(InterfaceSheet::Welcome)));
}

TEST_F(Interface, ToggleTwiceLeavesAWindowAsItWas)
{
    // Each of the two windows starts out not visible, so the first toggle brings it to the front
    // once and the second orders it out.
    for (auto [toggle, window] : {std::pair{&GUIController::toggleHelp, InterfaceWindow::Help},
                                  std::pair{&GUIController::toggleDocs, InterfaceWindow::Docs}}) {
        (gui.get()->*toggle)();
        EXPECT_TRUE(windows.isVisible(window));
        EXPECT_EQ(windows.fronted.value(int(window)), 1);
        (gui.get()->*toggle)();
        EXPECT_FALSE(windows.isVisible(window));
    }
    EXPECT_FALSE(windows.isVisible(InterfaceWindow::Main));
}

TEST_F(Interface, SheetsOpenOnTheMainWindowAndCloseOrCancelAlike)
{
    using Op = void (InterfaceSheets::*)();
    // Each sheet is listed with its opening method and the methods that end it. Entry has a third
    // one, openSheet(), which ends the sheet in spite of its name.
    const struct {
        InterfaceSheet sheet;
        Op open;
        std::vector<Op> ends;
    } cases[] = {
        {InterfaceSheet::First, &InterfaceSheets::openSheetFirst, {&InterfaceSheets::closeSheetFirst, &InterfaceSheets::cancelSheetFirst}},
        {InterfaceSheet::Assi, &InterfaceSheets::openSheetAssi, {&InterfaceSheets::closeSheetAssi, &InterfaceSheets::cancelSheetAssi}},
        {InterfaceSheet::Account, &InterfaceSheets::openSheetAccount, {&InterfaceSheets::closeSheetAccount, &InterfaceSheets::cancelSheetAccount}},
        {InterfaceSheet::Entry, &InterfaceSheets::openSheetEntry,
         {&InterfaceSheets::closeSheetEntry, &InterfaceSheets::cancelSheetEntry, &InterfaceSheets::openSheet}},
    };
    for (const auto& c : cases) {
        const int key = int(c.sheet);
        for (Op end : c.ends) {
            (gui->sheets().*c.open)();
            EXPECT_TRUE(windows.shown.contains(key));
            // The count adds up over the ends of one sheet: the first takes it from 0 to 1, the
            // second from 1 to 2. Hence the comparison with the value before.
            const int before = windows.orderedOut.value(key);
            (gui->sheets().*end)();
            EXPECT_FALSE(windows.shown.contains(key));
            EXPECT_EQ(windows.orderedOut.value(key), before + 1);
            // Ending again, with no sheet running, changes nothing.
            (gui->sheets().*end)();
            EXPECT_EQ(windows.orderedOut.value(key), before + 1);
        }
    }
    // One sheet's end leaves the others alone.
    gui->sheets().openSheetFirst();
    gui->sheets().closeSheetAccount();
    EXPECT_TRUE(windows.shown.contains(int(InterfaceSheet::First)));
}

TEST_F(Interface, PreferencesOpenTheHelpDrawerOnlyWhenAskedAndClosed)
{
    gui->showPrefs();
    EXPECT_EQ(windows.drawerOpened, 0); // setting absent: NO
    EXPECT_EQ(windows.centred, QList<int>{int(InterfaceWindow::Prefs)});
    EXPECT_TRUE(windows.isVisible(InterfaceWindow::Prefs));

    settings.setBool(QStringLiteral("prefsAlwaysShowPrefsHelpDawer"), true);
    gui->showPrefs();
    EXPECT_EQ(windows.drawerOpened, 1);
    gui->showPrefs(); // already open: stays open, not opened again
    EXPECT_EQ(windows.drawerOpened, 1);
    EXPECT_EQ(windows.centred.size(), 3); // centred on every call
    EXPECT_EQ(windows.fronted.value(int(InterfaceWindow::Prefs)), 3);
}

TEST_F(Interface, EachWebLinkOpensItsPageOnceThroughTheWorkspace)
{
    using Op = void (GUIController::*)();
    // A null path skips the path check; "/" is compared like the others.
    const struct {
        Op op;
        const char* path; // empty: a home page
    } cases[] = {
        {&GUIController::openSupport, "/support/"},
        {&GUIController::openDravik, "/"},
        {&GUIController::openSelvano, "/"},
        {&GUIController::openPortofolio, nullptr},
        {&GUIController::openACK, "/acknowledgment.html"},
        {&GUIController::openFeedback, "/kontakt/kontakt.php"},
        {&GUIController::openTwitter, nullptr},
        {&GUIController::openADN, nullptr},
    };
    QStringList all;
    for (const auto& c : cases) {
        workspace.clear();
        (gui.get()->*c.op)();
        const QStringList opened = workspace.arguments(RecordingWorkspace::Call::Kind::OpenUrl);
        ASSERT_EQ(opened.size(), 1);
        const QUrl url(opened.first());
        EXPECT_EQ(url.scheme(), QStringLiteral("https"));
        if (c.path) {
            EXPECT_EQ(url.path(), QString::fromLatin1(c.path));
        }
        all << opened.first();
    }
    // Eight different pages; a refused page is not reported.
    all.removeDuplicates();
    // Whole addresses are compared, so the two links with the path "/" have to differ elsewhere,
    // such as in the host.
    EXPECT_EQ(all.size(), 8);
    workspace.setResult(RecordingWorkspace::Call::Kind::OpenUrl, false);
    gui->openSupport();
    // The last pass cleared the record before its own call, so this counts that one and the
    // refused openSupport(): two, with nothing added because of the refusal.
    EXPECT_EQ(workspace.calls().size(), 2u);
}
