/*
 * Checks that MainWindowCommands turns a call, or an action name given to perform(), into one
 * click on the matching button. The fixture stands in for the main window: it makes a push button
 * per name, counts the clicks under that name and gives the commands a lookup function from name
 * to button. A call therefore travels from command to lookup to button and comes back as a count.
 * The same fixture serves the calculator launch and the full-screen switch, while the choice of
 * calculator is tested as a free function of settings and a program finder.
 */
#include "platform/log.h"
#include "platform/settingkeys.h"
#include "platform/settings.h"
#include "platform/testing/recordingworkspace.h"
#include "shell/forwarders.h"

#include <gtest/gtest.h>

#include <QGraphicsOpacityEffect>
#include <QHash>
#include <QPushButton>
#include <QWidget>

#include <memory>

#include "support/testsupport.h"

using namespace selvano;

namespace {

// The spelling has to match what the commands ask the lookup for, capitals included:
// kassenbuchButtonAction() asks for "kassenBuchButton". A name missing here makes the lookup
// return null, and its count stays 0.
const QStringList kButtons = {"yearButton",   "listButton",    "addItemButton",      "deleteItemButton", "inventoryButton",
                              "exportButton", "printButton",   "journalButton",      "searchButton",
                              "voranmeldungButton", "kassenBuchButton", "uebersichtBuchButton", "allowanceButton"};

class Forwarders : public ::testing::Test {
protected:
    Forwarders()
    {
        Services s;
        s.settings = &settings;
        s.workspace = &workspace;
        s.log = &log;
        commands = std::make_unique<MainWindowCommands>(s);
        for (const QString& name : kButtons) {
            auto* b = new QPushButton(name, &holder);
            b->setObjectName(name);
            QObject::connect(b, &QPushButton::clicked, [this, name] { ++clicks[name]; });
            buttons.insert(name, b);
        }
        commands->setButtons([this](const QString& name) -> QAbstractButton* { return buttons.value(name); });
    }

    int totalClicks() const
    {
        int n = 0;
        for (int c : clicks)
            n += c;
        return n;
    }

    SettingsStore settings{QString()};
    RecordingWorkspace workspace;
    Log log;
    // Parent of the buttons, which it deletes; the hash below only points at them.
    QWidget holder;
    QHash<QString, QPushButton*> buttons;
    QHash<QString, int> clicks;
    // Declared last, so it is destroyed first, while the settings, workspace, log and buttons it
    // was given are still alive.
    std::unique_ptr<MainWindowCommands> commands;
};

} // namespace

TEST_F(Forwarders, EachForwarderClicksItsOwnButtonOnce)
{
    const struct {
        void (MainWindowCommands::*forwarder)();
        const char* button;
    } cases[] = {
        {&MainWindowCommands::yearButtonAction, "yearButton"},
        {&MainWindowCommands::listButtonAction, "listButton"},
        {&MainWindowCommands::addItemButtonAction, "addItemButton"},
        {&MainWindowCommands::deleteItemButtonAction, "deleteItemButton"},
        {&MainWindowCommands::exportButtonAction, "exportButton"},
        {&MainWindowCommands::printButtonAction, "printButton"},
        {&MainWindowCommands::journalButtonAction, "journalButton"},
        {&MainWindowCommands::searchButtonAction, "searchButton"},
        {&MainWindowCommands::voranmeldungButtonAction, "voranmeldungButton"},
        {&MainWindowCommands::inventoryButtonAction, "inventoryButton"},
        {&MainWindowCommands::kassenbuchButtonAction, "kassenBuchButton"},
        {&MainWindowCommands::allowanceButtonAction, "allowanceButton"},
        {&MainWindowCommands::ubersichtButtonAction, "uebersichtBuchButton"},
    };
    for (const auto& c : cases) {
        clicks.clear();
        (commands.get()->*c.forwarder)();
        // One click on the expected button and one in total together rule out a second button
        // being clicked as well.
        EXPECT_EQ(clicks.value(c.button), 1) << c.button;
        EXPECT_EQ(totalClicks(), 1) << c.button;
    }
    EXPECT_TRUE(workspace.calls().empty());
}

TEST_F(Forwarders, ActionNamesReachTheSameForwarders)
{
    for (const QString& action : MainWindowCommands::actionNames()) {
        const QString button = MainWindowCommands::buttonForAction(action);
        if (button.isEmpty())
            continue; // calculator, full screen
        clicks.clear();
        ASSERT_TRUE(commands->perform(action));
        EXPECT_EQ(clicks.value(button), 1) << qPrintable(action);
        EXPECT_EQ(totalClicks(), 1) << qPrintable(action);
    }
    EXPECT_FALSE(commands->perform(QStringLiteral("printFile")));
    EXPECT_FALSE(commands->perform(QString()));
}

TEST_F(Forwarders, AnUnconnectedOrMissingButtonDoesNothing)
{
    // A button nobody has connected yet: the click goes nowhere, no error.
    auto* lonely = new QPushButton(&holder);
    // Replaces the fixture's lookup, so its counting buttons can no longer be reached and the
    // total must stay 0.
    commands->setButtons([lonely](const QString& name) -> QAbstractButton* {
        return name == QLatin1String("kassenBuchButton") ? lonely : nullptr;
    });
    commands->kassenbuchButtonAction();
    commands->ubersichtButtonAction(); // no such button at all
    EXPECT_EQ(totalClicks(), 0);

    // No services and no lookup: the calls pass by returning at all.
    MainWindowCommands bare{Services{}};
    bare.yearButtonAction();
    bare.calculatorButtonAction();
    bare.toggleFullScreen();
    SUCCEED();
}

TEST_F(Forwarders, CalculatorLaunchesOnceAndAFailureIsOnlyLogged)
{
    workspace.setLaunchable(kCalculatorIdentifier);
    commands->calculatorButtonAction();
    EXPECT_EQ(workspace.arguments(RecordingWorkspace::Call::Kind::Launch), QStringList{kCalculatorIdentifier});
    EXPECT_TRUE(log.lines().isEmpty());

    workspace.setLaunchable(kCalculatorIdentifier, false);
    commands->calculatorButtonAction();
    // The refused launch is still recorded, giving two launches, but only this second one adds a
    // log line.
    EXPECT_EQ(workspace.arguments(RecordingWorkspace::Call::Kind::Launch).size(), 2);
    EXPECT_EQ(log.lines().size(), 1);
    EXPECT_EQ(totalClicks(), 0);
}

TEST(CalculatorCommand, SettingFirstThenTheFirstKnownCalculatorFound)
{
    SettingsStore settings{QString()};
    // Plays the search for installed programs: a name in the list gives "/usr/bin/" plus the name,
    // another gives an empty string.
    const auto finder = [](QStringList present) {
        return [present](const QString& program) {
            return present.contains(program) ? QStringLiteral("/usr/bin/") + program : QString();
        };
    };
    // The order of the installed list does not count: {"xcalc", "kcalc"} gives kcalc, so the
    // preference lies in the function. A setting is split like a command line, with quotes keeping
    // "/opt/my calc/calc" in one piece, and it is taken even when the finder does not know the
    // program, as with speedcrunch. Blanks alone count as no setting.
    struct Case {
        const char* setting;
        QStringList installed;
        LaunchCommand expected;
    } cases[] = {
        {"", {"xcalc", "kcalc"}, {"/usr/bin/kcalc", {}}},
        {"", {"gnome-calculator", "kcalc"}, {"/usr/bin/gnome-calculator", {}}},
        {"", {}, {}},
        {"speedcrunch --no-session", {"kcalc"}, {"speedcrunch", {"--no-session"}}},
        {"\"/opt/my calc/calc\" \"a b\"", {}, {"/opt/my calc/calc", {"a b"}}},
        {"   ", {"xcalc"}, {"/usr/bin/xcalc", {}}},
    };
    for (const Case& c : cases) {
        settings.set(settingkeys::calculatorCommand, QString::fromUtf8(c.setting));
        const LaunchCommand got = calculatorLaunchCommand(settings, finder(c.installed));
        EXPECT_EQ(got.program, c.expected.program) << c.setting;
        EXPECT_EQ(got.arguments, c.expected.arguments) << c.setting;
    }
}

TEST_F(Forwarders, FullScreenHidesTheNewsletterViewAndFadesTheSearchView)
{
    QWidget window;
    auto* newsletter = new QWidget(&window);
    auto* search = new QWidget(&window);
    commands->setWindow(&window);
    commands->setTitleBarViews(newsletter, search);
    // A view without an effect is drawn fully opaque, so it counts as 1.0.
    const auto searchOpacity = [search] {
        auto* e = qobject_cast<QGraphicsOpacityEffect*>(search->graphicsEffect());
        return e ? e->opacity() : 1.0;
    };

    commands->toggleFullScreen();
    EXPECT_TRUE(window.windowState().testFlag(Qt::WindowFullScreen));
    // isHidden() tells whether the view itself was hidden; isVisible() would also depend on its
    // window being shown.
    EXPECT_TRUE(newsletter->isHidden());
    EXPECT_FALSE(search->isHidden()); // keeps its place
    EXPECT_EQ(searchOpacity(), 0.0);

    commands->toggleFullScreen();
    EXPECT_FALSE(window.windowState().testFlag(Qt::WindowFullScreen));
    EXPECT_FALSE(newsletter->isHidden());
    EXPECT_EQ(searchOpacity(), 1.0);

    // Leaving full screen by other means (the window manager) shows them again too.
    window.setWindowState(Qt::WindowFullScreen);
    // No command was called here, so the hiding must follow from the window's own state change.
    EXPECT_TRUE(newsletter->isHidden());
    window.setWindowState(Qt::WindowMaximized);
    EXPECT_FALSE(newsletter->isHidden());
    EXPECT_EQ(searchOpacity(), 1.0);
    EXPECT_EQ(totalClicks(), 0);
}
