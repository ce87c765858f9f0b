#include "model/appdelegate.h"
#include "model/archive.h"
#include "model/databasewriter.h"
#include "platform/databaselock.h"
#include "platform/fileio.h"
#include "platform/localization.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <functional>

#include <unistd.h>

#include "support/modelfixture.h"
#include "support/servicesfixture.h"

using namespace selvano;

using testsupport::companiesIn;

namespace {

class FakeLifecycle : public AppLifecycle {
public:
    void terminate() override { ++terminated; }
    bool relaunch() override { ++relaunched; return true; }
    int terminated = 0, relaunched = 0;
};

class Delegate : public ::testing::Test, protected testsupport::TestServices {
protected:
    // Every test starts without a data folder of an earlier test.
    Delegate() { clearDataFolders(); }

    SelvanoAppDelegate& make()
    {
        ctl = makeSharedControllers(&owner);
        delegate = std::make_unique<SelvanoAppDelegate>(services, ctl);
        delegate->setWindows(&windows);
        delegate->setLifecycle(&lifecycle);
        return *delegate;
    }

    QString dbPath() const { return testsupport::databasePath(paths); }

    // A run started before on a database with the client "Alpha", saving in the background,
    // made and loaded (and its start-up done); false when it did not load.
    bool loadAlphaSavingInBackground()
    {
        markStartedBefore();
        writeDatabase({client(QStringLiteral("Alpha"))});
        auto& d = make();
        d.databaseFile().setSavesInBackground(true);
        if (!d.startUp().awakeFromNib())
            return false;
        scheduler.advance(0.1);
        return true;
    }

    void writeDatabase(const RecordList& clients) { ASSERT_TRUE(testsupport::writeDatabase(paths, clients)); }

    RecordList readDatabase()
    {
        auto r = testsupport::readDatabase(paths);
        return r.ok() ? *r : RecordList();
    }

    static RecordPtr client(const QString& company)
    {
        auto c = Record::create(RecordType::Client);
        c->setValue(QStringLiteral("company"), Value::string(company));
        return c;
    }

    bool alertShown(const QString& title) const
    {
        for (const auto& a : alerts.shown())
            if (a.alert.title == title)
                return true;
        return false;
    }

    testsupport::FakeAppWindows windows;
    FakeLifecycle lifecycle;
    QObject owner;
    SharedControllers ctl;
    std::unique_ptr<SelvanoAppDelegate> delegate;
};

} // namespace

TEST_F(Delegate, VeryFirstStartCreatesTheFirstClientAndWritesTheDatabase)
{
    auto& d = make();
    alerts.queueAnswer(kAlertDefault); // accept the disclaimer
    ASSERT_TRUE(d.startUp().awakeFromNib());
    EXPECT_EQ(alerts.shown().front().alert.title, QStringLiteral("Sorry, But The Following Must Be Said"));
    EXPECT_TRUE(settings.boolValue(QStringLiteral("veryFirstAlertDone")));
    EXPECT_EQ(windows.subscribePanels, 0);
    EXPECT_FALSE(QFile::exists(dbPath()));

    scheduler.advance(0.3);
    ASSERT_EQ(d.clientList().clients()->size(), 1);
    EXPECT_EQ(d.clientList().clients()->first()->text(QStringLiteral("company")), QStringLiteral("New Company"));
    EXPECT_TRUE(settings.boolValue(QStringLiteral("isClientSetupDone")));
    EXPECT_TRUE(settings.boolValue(QStringLiteral("isSaveAllowed")));
    const RecordList saved = readDatabase();
    ASSERT_EQ(saved.size(), 1);
    EXPECT_EQ(saved.first()->text(QStringLiteral("company")), QStringLiteral("New Company"));
    // First-start settings, label texts and the first chart.
    EXPECT_EQ(settings.integerValue(QStringLiteral("prefsSelectedExportTab")), 2);
    EXPECT_TRUE(settings.boolValue(QStringLiteral("prefsAlwaysShowItemHelpDawer")));
    EXPECT_EQ(settings.stringValue(QStringLiteral("locPage")), QStringLiteral("Page"));
    EXPECT_FALSE(d.clientList().clients()->first()->records(QStringLiteral("accounts")).isEmpty());
    EXPECT_TRUE(settings.boolValue(QStringLiteral("firstPrefsLoaded")));
    // The mirror reached the settings.
    EXPECT_EQ(settings.stringValue(QStringLiteral("prefsCompany")), QStringLiteral("New Company"));
    EXPECT_EQ(settings.integerValue(QStringLiteral("prefsUseTaxesGlobal")), 1);
}

TEST_F(Delegate, RefusedDisclaimerEndsTheProgramAndAsksAgainNextTime)
{
    auto& d = make();
    alerts.queueAnswer(kAlertAlternate);
    EXPECT_FALSE(d.startUp().awakeFromNib());
    EXPECT_EQ(lifecycle.terminated, 1);
    EXPECT_FALSE(settings.boolValue(QStringLiteral("veryFirstAlertDone")));
    scheduler.advance(31);
    EXPECT_FALSE(QFile::exists(dbPath()));
}

TEST_F(Delegate, LostSettingsKeepTheDatabaseAndTheChart)
{
    // The settings are gone but the database remains: its clients are loaded and
    // saved back unchanged; the first chart does not replace the client's own.
    auto a = client(QStringLiteral("Alpha"));
    auto account = Record::create(RecordType::Account);
    account->setValue(QStringLiteral("number"), Value::string(QStringLiteral("9999")));
    a->mutableRecords(QStringLiteral("accounts")).append(account);
    writeDatabase({a, client(QStringLiteral("Beta"))});
    const QByteArray before = testsupport::readFile(dbPath());

    settings.setBool(QStringLiteral("veryFirstAlertDone"), true);
    auto& d = make();
    ASSERT_TRUE(d.startUp().awakeFromNib());
    scheduler.advance(0.3);
    ASSERT_EQ(d.clientList().clients()->size(), 2);
    EXPECT_TRUE(settings.boolValue(QStringLiteral("isClientSetupDone")));
    EXPECT_EQ(testsupport::readFile(dbPath()), before);
    EXPECT_EQ(d.clientList().clients()->first()->records(QStringLiteral("accounts")).size(), 1);
    EXPECT_TRUE(log.lines().contains(QStringLiteral("looks like prefs reste > use old data")));
}

TEST_F(Delegate, MissingCustomFolderSwitchesSavingOff)
{
    markStartedBefore();
    settings.setBool(QStringLiteral("useCustomLocation"), true);
    settings.setString(QStringLiteral("customLocationPath"), QStringLiteral("~/Selvano-Data")); // never expanded
    QDir().mkpath(testsupport::home() + QStringLiteral("/Selvano-Data"));
    auto& d = make();
    ASSERT_TRUE(d.startUp().awakeFromNib());
    EXPECT_TRUE(alertShown(QStringLiteral("CRITICAL ERROR!")));
    EXPECT_EQ(alerts.last().style, Alert::Style::Critical);
    EXPECT_FALSE(settings.boolValue(QStringLiteral("isSaveAllowed")));
    EXPECT_EQ(settings.stringValue(QStringLiteral("defaultDataFolder")), QStringLiteral("~/Selvano-Data"));
    scheduler.advance(0.1);
    EXPECT_EQ(d.clientList().clients()->size(), 1); // a client to work with, in memory only
    // The work goes nowhere: the title says so, and Save and Quit repeat why.
    const QString why = alerts.last().message;
    EXPECT_EQ(windows.savingOff, QStringLiteral("the data folder cannot be used"));
    alerts.clear();
    d.databaseFile().save();
    ASSERT_EQ(alerts.count(), 1);
    EXPECT_EQ(alerts.last().title, QStringLiteral("Not saved!"));
    EXPECT_EQ(alerts.last().message, why);
    scheduler.advance(60);
    alerts.clear();
    d.applicationWillTerminate();
    ASSERT_EQ(alerts.count(), 1);
    EXPECT_EQ(alerts.last().title, QStringLiteral("Quitting without saving!"));
    EXPECT_EQ(alerts.last().message, why);
    EXPECT_FALSE(QFile::exists(testsupport::home() + QStringLiteral("/Selvano-Data/brevalo.kxdb4")));
}

TEST_F(Delegate, WhileSavingIsOnNothingIsRepeated)
{
    markStartedBefore();
    auto& d = make();
    ASSERT_TRUE(d.startUp().awakeFromNib());
    scheduler.advance(0.1);
    alerts.clear();
    d.databaseFile().save();
    d.applicationWillTerminate();
    EXPECT_EQ(alerts.count(), 0);
    EXPECT_TRUE(windows.savingOff.isEmpty());
    EXPECT_TRUE(d.databaseFile().savingOffReason().isEmpty());
}

TEST_F(Delegate, SaveWhileSavingIsOffOnlyCounts)
{
    markStartedBefore();
    auto& d = make();
    settings.setInteger(QStringLiteral("backupAlertInt"), 3);
    settings.setBool(QStringLiteral("isSaveAllowed"), false);
    d.databaseFile().saveDataToDisk();
    EXPECT_EQ(settings.integerValue(QStringLiteral("backupAlertInt")), 4);
    EXPECT_FALSE(settings.contains(QStringLiteral("clientControllerSelectionIndex")));
    EXPECT_FALSE(QFile::exists(dbPath()));
}

TEST_F(Delegate, BackupReminderOnlyAtFiveAndTwelve)
{
    for (int count : {4, 5, 6, 12}) {
        SCOPED_TRACE(count);
        alerts.clear();
        markStartedBefore();
        settings.setInteger(QStringLiteral("backupAlertInt"), count);
        auto& d = make();
        ASSERT_TRUE(d.startUp().awakeFromNib());
        scheduler.advance(0.8);
        EXPECT_FALSE(alertShown(QStringLiteral("Just A Friendly Reminder")));
        scheduler.advance(0.1);
        EXPECT_EQ(alertShown(QStringLiteral("Just A Friendly Reminder")), count == 5 || count == 12);
        delegate.reset();
    }
}

TEST_F(Delegate, MirrorFollowsTheSelectedClient)
{
    markStartedBefore();
    auto a = client(QStringLiteral("Alpha"));
    a->setValue(QStringLiteral("taxNumber"), Value::string(QStringLiteral("12/345")));
    auto b = client(QStringLiteral("Beta"));
    b->properties().remove(QStringLiteral("currency")); // an older archive
    writeDatabase({a, b});
    settings.setInteger(QStringLiteral("prefsCurrency"), 0);
    auto& d = make();
    ASSERT_TRUE(d.startUp().awakeFromNib());
    scheduler.advance(0.2);
    EXPECT_EQ(settings.stringValue(QStringLiteral("prefsCompany")), QStringLiteral("Alpha"));
    EXPECT_EQ(settings.stringValue(QStringLiteral("prefsTaxID")), QStringLiteral("12/345"));
    EXPECT_EQ(settings.value(QStringLiteral("prefsCurrency")), Value::string(QString(QChar(0x20AC))));

    ctl.clientController->setSelectionIndex(1);
    EXPECT_EQ(settings.stringValue(QStringLiteral("prefsCompany")), QStringLiteral("Alpha")); // 0.1 s later
    scheduler.advance(0.1);
    EXPECT_EQ(settings.stringValue(QStringLiteral("prefsCompany")), QStringLiteral("Beta"));
    EXPECT_FALSE(settings.contains(QStringLiteral("prefsCurrency")));

    // Deselecting every client leaves the mirror; asking for the current client selects the first.
    ctl.clientController->setSelectionIndexes({});
    scheduler.advance(0.2);
    EXPECT_EQ(settings.stringValue(QStringLiteral("prefsCompany")), QStringLiteral("Beta"));
    EXPECT_EQ(d.clientList().currentClient()->text(QStringLiteral("company")), QStringLiteral("Alpha"));
}

TEST_F(Delegate, StoredSelectionsAreRestoredAndAnEmptyOneStaysEmpty)
{
    markStartedBefore();
    auto a = client(QStringLiteral("Alpha"));
    for (const char* y : {"2014", "2015"}) {
        auto year = Record::create(RecordType::Year);
        year->setValue(QStringLiteral("dateValue"), Value::string(QString::fromLatin1(y)));
        year->mutableRecords(QStringLiteral("thelists")).append(Record::create(RecordType::Thelist));
        a->mutableRecords(QStringLiteral("theYears")).append(year);
    }
    writeDatabase({a});
    settings.setInteger(QStringLiteral("yearControllerSelectionIndex"), 1);
    settings.setInteger(QStringLiteral("listControllerSelectionIndex"), qint64(kNotFound));
    auto& d = make();
    ASSERT_TRUE(d.startUp().awakeFromNib());
    scheduler.advance(0.1);
    EXPECT_EQ(ctl.yearController->selectionIndex(), 1);
    EXPECT_EQ(ctl.listController->selectionIndex(), kNotFound);
    // Saving stores them back.
    d.databaseFile().saveDataToDisk();
    EXPECT_EQ(settings.integerValue(QStringLiteral("yearControllerSelectionIndex")), 1);
    EXPECT_EQ(settings.integerValue(QStringLiteral("listControllerSelectionIndex")), qint64(kNotFound));
}

TEST_F(Delegate, DeleteClientActsOnlyOnDeleteAndOnlyWithASelection)
{
    markStartedBefore();
    writeDatabase({client(QStringLiteral("Alpha")), client(QStringLiteral("Beta"))});
    auto& d = make();
    ASSERT_TRUE(d.startUp().awakeFromNib());
    scheduler.advance(0.1);
    ctl.clientController->setSelectionIndex(1);

    alerts.queueAnswer(kAlertAlternate);
    d.clientList().deleteClient();
    EXPECT_EQ(alerts.last().title, QStringLiteral("Delete Client"));
    EXPECT_EQ(d.clientList().clients()->size(), 2);

    alerts.queueAnswer(kAlertDefault);
    d.clientList().deleteClient();
    ASSERT_EQ(d.clientList().clients()->size(), 1);
    EXPECT_EQ(d.clientList().clients()->first()->text(QStringLiteral("company")), QStringLiteral("Alpha"));

    ctl.clientController->setSelectionIndexes({});
    alerts.queueAnswer(kAlertDefault);
    d.clientList().deleteClient();
    EXPECT_EQ(d.clientList().clients()->size(), 1);
}

TEST_F(Delegate, CreateClientAddsAnEmptyClientSelectsItAndFocusesItsField)
{
    markStartedBefore();
    writeDatabase({client(QStringLiteral("Alpha"))});
    auto& d = make();
    ASSERT_TRUE(d.startUp().awakeFromNib());
    scheduler.advance(0.1);

    // The preferences window asks the delegate; the windows it was given get the focus request.
    d.createClient();
    ASSERT_EQ(d.clientList().clients()->size(), 2);
    const RecordPtr added = d.clientList().clients()->last();
    EXPECT_NE(added->text(QStringLiteral("company")), QStringLiteral("Alpha"));
    EXPECT_EQ(ctl.clientController->selectedObject(), added);
    EXPECT_EQ(windows.newClientFocus, 1);
}

TEST_F(Delegate, UnreadableDatabaseIsLeftAlone)
{
    markStartedBefore();
    const QByteArray garbage("bplist00 this is not what it seems");
    ASSERT_TRUE(testsupport::writeFile(dbPath(), garbage));
    auto& d = make();
    ASSERT_TRUE(d.startUp().awakeFromNib());
    ASSERT_TRUE(alertShown(QStringLiteral("CRITICAL ERROR!")));
    EXPECT_TRUE(alerts.last().message.contains(QDir::cleanPath(dbPath())));
    EXPECT_FALSE(alerts.last().message.contains(QStringLiteral("//"))) << alerts.last().message.toStdString();
    EXPECT_FALSE(settings.boolValue(QStringLiteral("isSaveAllowed")));
    scheduler.advance(0.1);
    EXPECT_TRUE(d.clientList().clients()->isEmpty());
    EXPECT_EQ(windows.savingOff, QStringLiteral("the database file cannot be read"));
    const QString why = alerts.last().message;
    scheduler.advance(61);
    alerts.clear();
    d.databaseFile().save();
    d.applicationWillTerminate();
    ASSERT_EQ(alerts.count(), 2);
    EXPECT_EQ(alerts.shown()[0].alert.message, why);
    EXPECT_EQ(alerts.shown()[1].alert.message, why);
    EXPECT_EQ(testsupport::readFile(dbPath()), garbage);

    // The same for a file that decodes but holds no client list.
    delegate.reset();
    alerts.clear();
    const QByteArray accounts = archiveRecordList(QStringLiteral("accounts"), {});
    ASSERT_TRUE(testsupport::writeFile(dbPath(), accounts));
    auto& d2 = make();
    ASSERT_TRUE(d2.awakeFromNib());
    EXPECT_TRUE(alertShown(QStringLiteral("CRITICAL ERROR!")));
    scheduler.advance(31);
    d2.applicationWillTerminate();
    EXPECT_EQ(testsupport::readFile(dbPath()), accounts);

    // And for a file built to make the reader build far more than it holds: lists shared
    // three deep, 64 million entries from a few kilobytes.
    delegate.reset();
    alerts.clear();
    KeyedArchiver a;
    const auto item = a.addObject(QStringLiteral("Item"), {}, {});
    const auto tab = a.addObject(QStringLiteral("Thelist"), {}, {{QStringLiteral("items"), a.encodeArrayOfUids(std::vector<KeyedArchiver::Uid>(400, item))}});
    const auto year = a.addObject(QStringLiteral("Year"), {}, {{QStringLiteral("thelists"), a.encodeArrayOfUids(std::vector<KeyedArchiver::Uid>(400, tab))}});
    const auto c = a.addObject(QStringLiteral("Client"), {}, {{QStringLiteral("theYears"), a.encodeArrayOfUids(std::vector<KeyedArchiver::Uid>(400, year))}});
    const QByteArray hostile = a.finish(a.encodeDictOfUids({{QStringLiteral("clients"), a.encodeArrayOfUids({c})}}));
    ASSERT_TRUE(testsupport::writeFile(dbPath(), hostile));
    auto& d3 = make();
    ASSERT_TRUE(d3.awakeFromNib());
    ASSERT_TRUE(alertShown(QStringLiteral("CRITICAL ERROR!")));
    // The reader's reason goes to the log; the message is the user's language only.
    EXPECT_FALSE(alerts.last().message.contains(QStringLiteral("too many objects"))) << alerts.last().message.toStdString();
    EXPECT_TRUE(log.lines().join(QLatin1Char('\n')).contains(QStringLiteral("too many objects")));
    scheduler.advance(31);
    d3.applicationWillTerminate();
    EXPECT_TRUE(d3.clients()->isEmpty());
    EXPECT_EQ(testsupport::readFile(dbPath()), hostile);

    // The first-run set-up (settings lost) over such a file: the same alert, its path written once.
    delegate.reset();
    alerts.clear();
    settings.setBool(QStringLiteral("isClientSetupDone"), false);
    auto& d4 = make();
    ASSERT_TRUE(d4.awakeFromNib());
    ASSERT_TRUE(alertShown(QStringLiteral("CRITICAL ERROR!")));
    EXPECT_TRUE(alerts.last().message.contains(QDir::cleanPath(dbPath()))) << alerts.last().message.toStdString();
    EXPECT_FALSE(alerts.last().message.contains(QStringLiteral("//"))) << alerts.last().message.toStdString();
    scheduler.advance(31);
    d4.applicationWillTerminate();
    EXPECT_EQ(testsupport::readFile(dbPath()), hostile);
}

TEST_F(Delegate, FirstChartOnlyIntoAClientWithoutAccounts)
{
    markStartedBefore();
    settings.setBool(QStringLiteral("firstPrefsLoaded"), false);
    auto a = client(QStringLiteral("Alpha"));
    auto account = Record::create(RecordType::Account);
    a->mutableRecords(QStringLiteral("accounts")).append(account);
    writeDatabase({a});
    auto& d = make();
    ASSERT_TRUE(d.startUp().awakeFromNib());
    EXPECT_EQ(d.clientList().clients()->first()->records(QStringLiteral("accounts")).size(), 1);
    EXPECT_TRUE(settings.boolValue(QStringLiteral("firstPrefsLoaded")));
}

TEST_F(Delegate, NewsletterPanelUntilTheUserSaysNo)
{
    markStartedBefore();
    settings.setBool(QStringLiteral("isWelcomeerShown"), false);
    auto& d = make();
    ASSERT_TRUE(d.startUp().awakeFromNib());
    EXPECT_TRUE(windows.visible);
    scheduler.advance(StartUp::kSubscribePanelDelay);
    EXPECT_EQ(windows.subscribePanels, 1);
}

TEST_F(Delegate, TheNewsletterPanelComesAfterTheBackupReminder)
{
    // A start with the reminder due and the panel on: the reminder alone first.
    markStartedBefore();
    settings.setBool(QStringLiteral("isWelcomeerShown"), false);
    settings.setInteger(QStringLiteral("backupAlertInt"), 5);
    auto& d = make();
    ASSERT_TRUE(d.startUp().awakeFromNib());
    EXPECT_EQ(windows.subscribePanels, 0);
    scheduler.advance(0.9);
    ASSERT_TRUE(alertShown(QStringLiteral("Just A Friendly Reminder")));
    EXPECT_EQ(windows.subscribePanels, 0) << "the panel came before the reminder and stands over it";
    scheduler.advance(StartUp::kSubscribePanelDelay - 0.9);
    EXPECT_EQ(windows.subscribePanels, 1);
    scheduler.advance(60);
    EXPECT_EQ(windows.subscribePanels, 1);
}

TEST_F(Delegate, UpdatePassShowsTheGuideAndColoursTheSum)
{
    auto& d = make();
    const struct { qint64 step; const char* image; } steps[] = {{0, "ja1"}, {1, "ja1"}, {2, "ja2"}, {3, "ja3"}, {4, "ja4"}, {5, ""}, {6, "ja1"}};
    for (const auto& s : steps) {
        settings.setInteger(QStringLiteral("jaImage"), s.step);
        d.applicationDidUpdate();
        EXPECT_EQ(windows.image, QString::fromLatin1(s.image)) << s.step;
    }
    settings.setBool(QStringLiteral("firstStepsDone"), true);
    windows.image = QStringLiteral("untouched");
    d.applicationDidUpdate();
    EXPECT_EQ(windows.image, QStringLiteral("untouched"));

    const struct { double sum; bool red; } sums[] = {{-0.5, true}, {0.0, false}, {12.3, false}, {-100, true}};
    for (const auto& s : sums) {
        windows.mainSum = s.sum;
        d.applicationDidUpdate();
        EXPECT_EQ(windows.sumColor, s.red ? colors::red() : colors::green()) << s.sum;
    }
}

TEST_F(Delegate, SaveDataNotificationSaves)
{
    markStartedBefore();
    auto& d = make();
    ASSERT_TRUE(d.startUp().awakeFromNib());
    scheduler.advance(0.1);
    EXPECT_FALSE(QFile::exists(dbPath()));
    notifications.post(QStringLiteral("SAVEDATANF"));
    EXPECT_TRUE(QFile::exists(dbPath()));
    (void)d;
}

TEST_F(Delegate, AutosaveEveryThirtySeconds)
{
    markStartedBefore();
    auto& d = make();
    ASSERT_TRUE(d.startUp().awakeFromNib());
    scheduler.advance(29.9);
    EXPECT_FALSE(QFile::exists(dbPath()));
    scheduler.advance(0.1);
    EXPECT_TRUE(QFile::exists(dbPath()));
    EXPECT_EQ(readDatabase().size(), d.clientList().clients()->size());
}

TEST_F(Delegate, SavesWriteOnlyWhatChangedOrWhatIsNoLongerOnDisk)
{
    markStartedBefore();
    writeDatabase({client(QStringLiteral("Alpha"))});
    auto& d = make();
    ASSERT_TRUE(d.startUp().awakeFromNib());
    scheduler.advance(0.1);
    const QString otherFolder = testsupport::home() + QStringLiteral("/Other-Data");
    QDir().mkpath(otherFolder);
    const QString otherPath = otherFolder + QStringLiteral("/brevalo.kxdb4");
    QString company = QStringLiteral("Alpha");
    const auto rename = [&](const QString& name) {
        company = name;
        d.clientList().clients()->first()->setValue(QStringLiteral("company"), Value::string(name));
    };
    struct Step {
        const char* what;
        std::function<void()> change;
        bool written;
    };
    const Step steps[] = {
        {"nothing changed since the load", [] {}, false},
        {"a changed company", [&] { rename(QStringLiteral("Beta")); }, true},
        {"nothing changed since the last save", [] {}, false},
        // Every change counts, also one undone by hand: the save does not compare what it would write.
        {"changed and changed back", [&] { rename(QStringLiteral("Gamma")); rename(QStringLiteral("Beta")); }, true},
        {"the file removed behind the program's back", [&] { QFile::remove(dbPath()); }, true},
        // Only its attributes changed (a backup tool's hard link): the file is still this run's.
        {"a hard link made to the file", [&] {
             ASSERT_EQ(::link(QFile::encodeName(dbPath()).constData(), QFile::encodeName(dbPath() + QStringLiteral("-link")).constData()), 0);
         }, true},
        {"nothing changed once more", [] {}, false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        const auto before = fileStamp(dbPath());
        const qint64 count = settings.integerValue(QStringLiteral("backupAlertInt"));
        scheduler.advance(30.0);
        // Every save counts and stores the selections, written or not.
        EXPECT_EQ(settings.integerValue(QStringLiteral("backupAlertInt")), count + 1);
        EXPECT_EQ(fileStamp(dbPath()) != before, step.written);
        const RecordList onDisk = readDatabase();
        ASSERT_EQ(onDisk.size(), 1);
        EXPECT_EQ(onDisk.first()->text(QStringLiteral("company")), company);
    }
    // A new data folder gets the database at the next save, changed or not.
    settings.setBool(QStringLiteral("useCustomLocation"), true);
    settings.setString(QStringLiteral("customLocationPath"), otherFolder);
    scheduler.advance(30.0);
    ASSERT_TRUE(QFile::exists(otherPath));
    EXPECT_EQ(testsupport::readFile(otherPath), testsupport::readFile(dbPath()));
    // The save at quit writes a change made since the last autosave, and nothing else.
    auto stamp = fileStamp(otherPath);
    rename(QStringLiteral("Delta"));
    d.applicationWillTerminate();
    EXPECT_NE(fileStamp(otherPath), stamp);
    stamp = fileStamp(otherPath);
    d.applicationWillTerminate();
    EXPECT_EQ(fileStamp(otherPath), stamp);
    auto saved = unarchiveRecordList(testsupport::readFile(otherPath), QStringLiteral("clients"));
    ASSERT_TRUE(saved.ok());
    EXPECT_EQ(saved->first()->text(QStringLiteral("company")), QStringLiteral("Delta"));
}

// A folder whose lock file cannot be opened, here because a folder stands in its place:
// nothing is written there, and the user is told which file it is, why, and what to do (the
// folder has to go; no permission helps), not that another Selvano has it open. In English and
// in German.
TEST_F(Delegate, NoSaveGoesIntoAFolderWhoseLockFileCannotBeOpened)
{
    for (const auto language : {Localizer::Language::English, Localizer::Language::German}) {
        const bool german = language == Localizer::Language::German;
        SCOPED_TRACE(german ? "German" : "English");
        clearDataFolders();
        alerts.clear();
        settings.setBool(QStringLiteral("useCustomLocation"), false);
        Localizer localizer(language);
        services.localizer = &localizer;
        markStartedBefore();
        writeDatabase({client(QStringLiteral("Alpha"))});
        const QString ownFolder = QFileInfo(dbPath()).absolutePath();
        DatabaseLock lock;
        ASSERT_EQ(lock.lockFolder(ownFolder), DatabaseLock::Outcome::Taken);
        auto& d = make();
        d.databaseFile().setDatabaseLock(&lock, QStringLiteral("/run/me/selvano.socket"));
        ASSERT_TRUE(d.startUp().awakeFromNib());
        scheduler.advance(0.1);

        const QString otherFolder = testsupport::home() + QStringLiteral("/Shared-Locked");
        const QString lockFile = otherFolder + QStringLiteral("/") + DatabaseLock::fileName();
        QDir(otherFolder).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(lockFile));
        const QString otherPath = otherFolder + QStringLiteral("/brevalo.kxdb4");
        const QByteArray theirs = archiveRecordList(QStringLiteral("clients"), {client(QStringLiteral("Theirs"))});
        ASSERT_TRUE(testsupport::writeFile(otherPath, theirs));
        settings.setBool(QStringLiteral("useCustomLocation"), true);
        settings.setString(QStringLiteral("customLocationPath"), otherFolder);
        d.clientList().clients()->first()->setValue(QStringLiteral("company"), Value::string(QStringLiteral("Beta")));
        alerts.clear();
        scheduler.advance(30.0);
        d.databaseFile().waitForSave();
        EXPECT_EQ(testsupport::readFile(otherPath), theirs);
        EXPECT_EQ(testsupport::filesIn(otherFolder), QStringList{QStringLiteral("brevalo.kxdb4")});
        ASSERT_EQ(alerts.count(), 1);
        const QString message = alerts.last().message;
        const QString reason = QString::fromLocal8Bit(std::strerror(EISDIR));
        EXPECT_EQ(message,
                  german ? QStringLiteral("Selvano kann die Sperrdatei „%1“ dieses Ordners nicht öffnen: %2.\n\n"
                                          "An der Stelle der Sperrdatei liegt ein Ordner, darum sichert Selvano dort "
                                          "nichts. Bitte benenne diesen Ordner um oder verschiebe ihn an einen anderen "
                                          "Ort, oder wähle einen anderen Ordner für die Datenbank.")
                               .arg(lockFile, reason)
                         : QStringLiteral("Selvano cannot open the lock file “%1” of this folder: %2.\n\n"
                                          "A folder stands where the lock file belongs, so Selvano saves nothing there. "
                                          "Please rename that folder or move it elsewhere, or choose another folder for "
                                          "the database.")
                               .arg(lockFile, reason));
        EXPECT_TRUE(log.lines().contains(QStringLiteral("the lock file of the database folder cannot be opened: %1: %2")
                                             .arg(lockFile, reason)));
        EXPECT_TRUE(lock.holds(ownFolder)); // still the one it had
        scheduler.advance(30.0);
        d.databaseFile().waitForSave();
        EXPECT_EQ(alerts.count(), 1); // told once
        EXPECT_EQ(testsupport::readFile(otherPath), theirs);
        delegate.reset();
        services.localizer = nullptr;
    }
}

TEST_F(Delegate, NoSaveGoesIntoAFolderWhoseDatabaseAnotherProgramHasOpen)
{
    markStartedBefore();
    writeDatabase({client(QStringLiteral("Alpha"))});
    const QString ownFolder = QFileInfo(dbPath()).absolutePath();
    DatabaseLock lock;
    ASSERT_EQ(lock.lockFolder(ownFolder), DatabaseLock::Outcome::Taken); // as the start took it
    auto& d = make();
    d.databaseFile().setDatabaseLock(&lock, QStringLiteral("/run/me/selvano.socket"));
    ASSERT_TRUE(d.startUp().awakeFromNib());
    scheduler.advance(0.1);

    // The user picks a folder whose database another Selvano has open.
    const QString otherFolder = testsupport::home() + QStringLiteral("/Shared-Data");
    QDir().mkpath(otherFolder);
    const QString otherPath = otherFolder + QStringLiteral("/brevalo.kxdb4");
    const QByteArray theirs = archiveRecordList(QStringLiteral("clients"), {client(QStringLiteral("Theirs"))});
    ASSERT_TRUE(testsupport::writeFile(otherPath, theirs));
    DatabaseLock other;
    ASSERT_EQ(other.lockFolder(otherFolder, QStringLiteral("/run/other/selvano.socket")), DatabaseLock::Outcome::Taken);
    settings.setBool(QStringLiteral("useCustomLocation"), true);
    settings.setString(QStringLiteral("customLocationPath"), otherFolder);
    d.clientList().clients()->first()->setValue(QStringLiteral("company"), Value::string(QStringLiteral("Beta")));
    alerts.clear();
    scheduler.advance(30.0);
    EXPECT_EQ(testsupport::readFile(otherPath), theirs) << "the other program's database was overwritten";
    ASSERT_EQ(alerts.count(), 1);
    EXPECT_TRUE(alerts.last().message.contains(QStringLiteral("open in another Selvano"))) << alerts.last().message.toStdString();
    EXPECT_TRUE(lock.holds(ownFolder)); // still the one it had
    scheduler.advance(30.0);
    EXPECT_EQ(alerts.count(), 1); // told once
    EXPECT_TRUE(settings.boolValue(QStringLiteral("isSaveAllowed"))); // the next save tries again

    // Once the other program has ended, the next save finds a database this run never read
    // there: the user keeps this one, the other goes aside, and the lock moves along.
    other.release();
    alerts.queueAnswer(kAlertAlternate);
    scheduler.advance(30.0);
    ASSERT_EQ(alerts.count(), 2);
    EXPECT_EQ(alerts.last().title, QStringLiteral("The database was changed by another program."));
    auto saved = unarchiveRecordList(testsupport::readFile(otherPath), QStringLiteral("clients"));
    ASSERT_TRUE(saved.ok());
    EXPECT_EQ(saved->first()->text(QStringLiteral("company")), QStringLiteral("Beta"));
    const QStringList aside = QDir(otherFolder).entryList({QStringLiteral("brevalo-changed-*.kxdb4")}, QDir::Files);
    ASSERT_EQ(aside.size(), 1);
    EXPECT_EQ(testsupport::readFile(QDir(otherFolder).filePath(aside.first())), theirs);
    EXPECT_TRUE(lock.holds(otherFolder));
    EXPECT_EQ(DatabaseLock::holderNote(otherFolder), QStringLiteral("/run/me/selvano.socket"));
    EXPECT_EQ(other.lockFolder(ownFolder), DatabaseLock::Outcome::Taken) << "the old folder stayed locked";
}

TEST_F(Delegate, AutosaveWithoutAChangeReadsArchivesAndWritesNothing)
{
    markStartedBefore();
    RecordPtr alpha = client(QStringLiteral("Alpha"));
    RecordPtr year = Record::create(RecordType::Year);
    RecordPtr tab = Record::create(RecordType::Thelist);
    for (int i = 0; i < 50; ++i)
        tab->mutableRecords(QStringLiteral("items")).append(Record::create(RecordType::Item));
    year->mutableRecords(QStringLiteral("thelists")).append(tab);
    alpha->mutableRecords(QStringLiteral("theYears")).append(year);
    writeDatabase({alpha});
    settings.setInteger(QStringLiteral("yearControllerSelectionIndex"), 0);
    settings.setInteger(QStringLiteral("listControllerSelectionIndex"), 0);
    auto& d = make();
    d.databaseFile().setSavesInBackground(true);
    ASSERT_TRUE(d.startUp().awakeFromNib());
    scheduler.advance(0.1); // the remembered tab is shown
    ASSERT_EQ(ctl.itemsController->arrangedCount(), 50);
    for (int autosave = 0; autosave < 3; ++autosave) {
        SCOPED_TRACE(autosave);
        const auto stamp = fileStamp(dbPath());
        const qint64 read = wholeFileBytesRead();
        const qint64 count = settings.integerValue(QStringLiteral("backupAlertInt"));
        settings.setInteger(QStringLiteral("listControllerSelectionIndex"), 7);
        scheduler.advance(30.0);
        // No write was even started, so nothing was archived either.
        EXPECT_FALSE(d.databaseFile().isSaving());
        d.databaseFile().waitForSave();
        EXPECT_EQ(fileStamp(dbPath()), stamp);
        EXPECT_EQ(wholeFileBytesRead(), read);
        // The settings bookkeeping of a save happens all the same.
        EXPECT_EQ(settings.integerValue(QStringLiteral("backupAlertInt")), count + 1);
        EXPECT_EQ(settings.integerValue(QStringLiteral("listControllerSelectionIndex")), 0);
    }
    // The quit of an unchanged run writes nothing either.
    const auto stamp = fileStamp(dbPath());
    d.applicationWillTerminate();
    EXPECT_EQ(fileStamp(dbPath()), stamp);
}

TEST_F(Delegate, ChangesMadeWhileASaveRunsGoIntoTheNextSave)
{
    ASSERT_TRUE(loadAlphaSavingInBackground());
    auto& d = *delegate;
    RecordPtr alpha = d.clientList().clients()->first();
    const auto onDisk = [this] {
        const RecordList saved = readDatabase();
        QStringList names;
        for (const RecordPtr& c : saved)
            names << c->text(QStringLiteral("company"));
        return names.join(QLatin1Char(','));
    };

    alpha->setValue(QStringLiteral("company"), Value::string(QStringLiteral("Beta")));
    scheduler.advance(30.0); // the autosave writes in the background
    ASSERT_TRUE(d.databaseFile().isSaving());
    // While it writes, the tree changes on: a value, and a client added.
    alpha->setValue(QStringLiteral("company"), Value::string(QStringLiteral("Gamma")));
    ctl.clientController->addObject(client(QStringLiteral("Delta")));
    // A save asked for meanwhile is held back until the running one ends.
    d.databaseFile().save();
    d.databaseFile().waitForSave();
    EXPECT_FALSE(d.databaseFile().isSaving());
    EXPECT_EQ(onDisk(), QStringLiteral("Gamma,Delta"));
    // Nothing changed since: the next autosave leaves the file alone.
    const auto stamp = fileStamp(dbPath());
    scheduler.advance(30.0);
    EXPECT_FALSE(d.databaseFile().isSaving());
    EXPECT_EQ(fileStamp(dbPath()), stamp);

    // Without a second request the change made during a save waits for the next autosave.
    alpha->setValue(QStringLiteral("company"), Value::string(QStringLiteral("Epsilon")));
    scheduler.advance(30.0);
    ASSERT_TRUE(d.databaseFile().isSaving());
    alpha->setValue(QStringLiteral("company"), Value::string(QStringLiteral("Zeta")));
    d.databaseFile().waitForSave();
    EXPECT_EQ(onDisk(), QStringLiteral("Epsilon,Delta"));
    scheduler.advance(30.0);
    d.databaseFile().waitForSave();
    EXPECT_EQ(onDisk(), QStringLiteral("Zeta,Delta"));
}

TEST_F(Delegate, QuitDuringASaveEndsWithTheNewerStateOnDisk)
{
    ASSERT_TRUE(loadAlphaSavingInBackground());
    auto& d = *delegate;
    RecordPtr alpha = d.clientList().clients()->first();
    alpha->setValue(QStringLiteral("company"), Value::string(QStringLiteral("Beta")));
    d.databaseFile().save();
    ASSERT_TRUE(d.databaseFile().isSaving());
    alpha->setValue(QStringLiteral("company"), Value::string(QStringLiteral("Gamma")));
    d.applicationWillTerminate();
    // The quit has waited for both writes: nothing runs, and the file holds the newer state.
    EXPECT_FALSE(d.databaseFile().isSaving());
    const RecordList saved = readDatabase();
    ASSERT_EQ(saved.size(), 1);
    EXPECT_EQ(saved.first()->text(QStringLiteral("company")), QStringLiteral("Gamma"));
}

TEST_F(Delegate, FailedBackgroundSaveIsToldOnceAndTriedAgain)
{
    ASSERT_TRUE(loadAlphaSavingInBackground());
    auto& d = *delegate;
    // A folder where the file belongs: no write can replace it (whoever runs the test).
    ASSERT_TRUE(QFile::remove(dbPath()));
    ASSERT_TRUE(QDir().mkpath(dbPath()));
    d.clientList().clients()->first()->setValue(QStringLiteral("company"), Value::string(QStringLiteral("Beta")));
    scheduler.advance(30.0);
    d.databaseFile().waitForSave();
    scheduler.advance(30.0);
    d.databaseFile().waitForSave();
    int shown = 0;
    for (const auto& a : alerts.shown())
        shown += a.alert.title == QStringLiteral("Error!");
    EXPECT_EQ(shown, 1);
    ASSERT_TRUE(QDir(dbPath()).removeRecursively());
    scheduler.advance(30.0);
    d.databaseFile().waitForSave();
    const RecordList saved = readDatabase();
    ASSERT_EQ(saved.size(), 1);
    EXPECT_EQ(saved.first()->text(QStringLiteral("company")), QStringLiteral("Beta"));
}

TEST_F(Delegate, DatabaseReadAheadIsTakenOnlyWhenTheFileIsStillTheSame)
{
    markStartedBefore();
    struct Case {
        const char* what;
        std::function<void()> afterReadAheadStarted;
        QStringList companies;
        bool unreadable;
    };
    const Case cases[] = {
        {"the file as read ahead", [] {}, {QStringLiteral("Alpha")}, false},
        {"the file replaced meanwhile",
         [this] { writeDatabase({client(QStringLiteral("Beta")), client(QStringLiteral("Gamma"))}); },
         {QStringLiteral("Beta"), QStringLiteral("Gamma")}, false},
        {"the file spoilt meanwhile",
         [this] { ASSERT_TRUE(testsupport::writeFile(dbPath(), "bplist00 broken")); }, {}, true},
    };
    // Started by the delegate, or before it from the settings, as the program starts it before
    // anything else.
    for (const bool beforeTheDelegate : {false, true})
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.what) + (beforeTheDelegate ? ", started before the delegate" : ""));
        delegate.reset();
        alerts.clear();
        writeDatabase({client(QStringLiteral("Alpha"))});
        std::future<DatabaseReadAhead> ahead;
        if (beforeTheDelegate)
            ahead = readDatabaseAhead(settings, paths);
        auto& d = make();
        if (beforeTheDelegate)
            d.takeReadAhead(std::move(ahead));
        else
            d.databaseFile().startReadingDatabase();
        c.afterReadAheadStarted();
        ASSERT_TRUE(d.startUp().awakeFromNib());
        QStringList companies;
        for (const RecordPtr& r : *d.clientList().clients())
            companies << r->text(QStringLiteral("company"));
        EXPECT_EQ(companies, c.companies);
        EXPECT_EQ(alertShown(QStringLiteral("CRITICAL ERROR!")), c.unreadable);
        EXPECT_EQ(d.databaseFile().databaseUnreadable(), c.unreadable);
        // Taken or not, the file as loaded is not written again while nothing changes.
        const auto stamp = fileStamp(dbPath());
        scheduler.advance(0.1);
        scheduler.advance(30.0);
        EXPECT_EQ(fileStamp(dbPath()), stamp);
    }
}

namespace {

const QString kChangedTitle = QStringLiteral("The database was changed by another program.");

// The files beside the database whose names match the pattern ("brevalo-selvano-*.kxdb4").
QStringList filesBeside(const QString& databasePath, const char* pattern)
{
    const QDir dir = QFileInfo(databasePath).dir();
    QStringList paths;
    for (const QString& name : dir.entryList({QString::fromLatin1(pattern)}, QDir::Files))
        paths << dir.filePath(name);
    return paths;
}


} // namespace

// Another program puts its own database where this run's was (a sync client, a restore by
// hand, a Selvano on another computer). Whatever the user answers, both trees stay on disk.
TEST_F(Delegate, ADatabaseFileChangedByAnotherProgramIsNeverWrittenOver)
{
    enum class Answer { Open, Keep, Later, Return, EscapeAtQuit, ReturnAtQuit, SignalAtQuit };
    struct Case {
        const char* what;
        bool renamedOver; // else written in place
        bool changedHere; // the tree has a change of its own
        Answer answer;
        QStringList database;   // what the database file holds at the end
        QStringList ownCopy;    // "brevalo-selvano-…", empty: none
        QStringList changedCopy; // "brevalo-changed-…", empty: none
    };
    const QStringList theirs{QStringLiteral("Theirs")}, mine{QStringLiteral("Mine")}, alpha{QStringLiteral("Alpha")};
    const Case cases[] = {
        {"renamed over, nothing changed here, opened", true, false, Answer::Open, theirs, alpha, {}},
        {"renamed over, opened", true, true, Answer::Open, theirs, mine, {}},
        {"renamed over, kept", true, true, Answer::Keep, mine, {}, theirs},
        {"written in place, kept", false, true, Answer::Keep, mine, {}, theirs},
        {"written in place, decided later", false, true, Answer::Later, theirs, {}, {}},
        // Return decides later too: it replaces nothing and opens nothing.
        {"renamed over, Return", true, true, Answer::Return, theirs, {}, {}},
        {"renamed over, Escape at quit", true, true, Answer::EscapeAtQuit, theirs, mine, {}},
        {"renamed over, Return at quit", true, true, Answer::ReturnAtQuit, theirs, mine, {}},
        {"renamed over, a signal's quit", true, true, Answer::SignalAtQuit, theirs, mine, {}},
    };
    const QByteArray theirBytes = archiveRecordList(QStringLiteral("clients"), {client(QStringLiteral("Theirs"))});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        delegate.reset();
        clearDataFolders();
        alerts.clear();
        ASSERT_TRUE(loadAlphaSavingInBackground());
        auto& d = *delegate;
        if (c.changedHere)
            d.clientList().clients()->first()->setValue(QStringLiteral("company"), Value::string(QStringLiteral("Mine")));
        if (c.renamedOver) {
            ASSERT_TRUE(testsupport::writeFile(dbPath() + QStringLiteral(".sync"), theirBytes));
            ASSERT_EQ(::rename(QFile::encodeName(dbPath() + QStringLiteral(".sync")).constData(), QFile::encodeName(dbPath()).constData()), 0);
        } else {
            QFile f(dbPath());
            ASSERT_TRUE(f.open(QIODevice::ReadWrite | QIODevice::Truncate));
            ASSERT_EQ(f.write(theirBytes), theirBytes.size());
        }
        switch (c.answer) {
        case Answer::Open: alerts.queueAnswer(kAlertOther); break;
        case Answer::Keep: alerts.queueAnswer(kAlertAlternate); break;
        case Answer::Return:
        case Answer::ReturnAtQuit: alerts.queueAnswer(kAlertDefault); break;
        default: alerts.queueAnswer(ScriptedAlerts::kEscape); break;
        }
        const bool atQuit = c.answer == Answer::EscapeAtQuit || c.answer == Answer::ReturnAtQuit || c.answer == Answer::SignalAtQuit;
        if (atQuit) {
            EXPECT_TRUE(d.applicationWillTerminate(c.answer != Answer::SignalAtQuit));
        } else {
            scheduler.advance(30.0); // the autosave
            d.databaseFile().waitForSave();
        }
        ASSERT_EQ(alerts.count(), 1);
        EXPECT_EQ(alerts.last().title, kChangedTitle);
        // Return gives the first button, Escape the cancelling one: both decide later.
        const Alert& asked = alerts.shown().front().alert;
        EXPECT_EQ(asked.effectiveButtons(),
                  (QStringList{QStringLiteral("Decide Later"), QStringLiteral("Keep Selvano's Data"), QStringLiteral("Open Changed File")}));
        EXPECT_EQ(asked.cancelButton, 0);
        // It says how a file put beside the database is read back later, and where it is.
        EXPECT_TRUE(asked.message.contains(QStringLiteral("“Import brevalo Database (File > Import > Database…)” reads it back")))
            << asked.message.toStdString();
        EXPECT_TRUE(asked.message.contains(QStringLiteral("Folder: ") + QFileInfo(dbPath()).absolutePath())) << asked.message.toStdString();
        EXPECT_EQ(companiesIn(dbPath()), c.database);
        const QStringList own = filesBeside(dbPath(), "brevalo-selvano-*.kxdb4");
        const QStringList changed = filesBeside(dbPath(), "brevalo-changed-*.kxdb4");
        ASSERT_EQ(own.size(), c.ownCopy.isEmpty() ? 0 : 1);
        ASSERT_EQ(changed.size(), c.changedCopy.isEmpty() ? 0 : 1);
        if (!own.isEmpty()) {
            EXPECT_EQ(companiesIn(own.first()), c.ownCopy);
            EXPECT_TRUE(alerts.last().message.contains(QFileInfo(own.first()).fileName())) << "the alert names the copy";
        }
        if (!changed.isEmpty()) {
            EXPECT_EQ(testsupport::readFile(changed.first()), theirBytes);
            EXPECT_TRUE(alerts.last().message.contains(QFileInfo(changed.first()).fileName())) << "the alert names the file aside";
        }
        if (atQuit)
            continue;
        // The program goes on with the tree the user chose; the next autosave asks nothing.
        QStringList inMemory;
        for (const RecordPtr& r : *d.clientList().clients())
            inMemory << r->text(QStringLiteral("company"));
        EXPECT_EQ(inMemory, c.answer == Answer::Open ? theirs : (c.changedHere ? mine : alpha));
        const QByteArray before = testsupport::readFile(dbPath());
        scheduler.advance(30.0);
        d.databaseFile().waitForSave();
        EXPECT_EQ(alerts.count(), 1);
        EXPECT_EQ(testsupport::readFile(dbPath()), before);
        if (c.answer == Answer::Later || c.answer == Answer::Return) {
            // The Save command asks again; keeping the tree now saves it.
            alerts.queueAnswer(kAlertAlternate);
            d.save();
            d.databaseFile().waitForSave();
            EXPECT_EQ(alerts.count(), 2);
            EXPECT_EQ(companiesIn(dbPath()), mine);
            ASSERT_EQ(filesBeside(dbPath(), "brevalo-changed-*.kxdb4").size(), 1);
        }
    }
}

// The writer checks the file once more right before it replaces it (a large tree takes a
// while): a file that is no longer the one the save started from is left alone.
TEST(DatabaseWriterGuard, AFileChangedSinceTheSaveStartedIsNotReplaced)
{
    const QString folder = testsupport::home() + QStringLiteral("/writer-guard");
    QDir(folder).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString path = folder + QStringLiteral("/brevalo.kxdb4");
    ASSERT_TRUE(testsupport::writeFile(path, "as the save found it"));
    const auto found = fileStamp(path);
    ASSERT_TRUE(found);
    const auto other = [&] {
        ASSERT_TRUE(testsupport::writeFile(path + QStringLiteral(".new"), "another program's"));
        ASSERT_EQ(::rename(QFile::encodeName(path + QStringLiteral(".new")).constData(), QFile::encodeName(path).constData()), 0);
    };
    struct Case {
        const char* what;
        std::function<void()> meanwhile;
        std::optional<FileStamp> expected;
        bool written;
    };
    const Case cases[] = {
        {"untouched", [] {}, found, true},
        {"removed: written again", [&] { QFile::remove(path); }, found, true},
        {"replaced", other, found, false},
        {"a file where there was none", other, std::nullopt, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(testsupport::writeFile(path, "as the save found it"));
        // The same stamp as before: the test writes the same bytes into the same file.
        DatabaseWriter writer(false);
        DatabaseWriter::Job job;
        job.path = path;
        job.rootKey = QStringLiteral("clients");
        job.records = {Record::create(RecordType::Client)};
        job.guarded = true;
        job.expected = c.expected ? fileStamp(path) : std::nullopt;
        c.meanwhile();
        const QByteArray before = QFile::exists(path) ? testsupport::readFile(path) : QByteArray();
        DatabaseWriter::Outcome outcome;
        writer.start(std::move(job), [&](const DatabaseWriter::Outcome& o) { outcome = o; });
        EXPECT_EQ(outcome.status.ok, c.written);
        EXPECT_EQ(outcome.changedOnDisk, !c.written);
        if (!c.written) {
            EXPECT_EQ(testsupport::readFile(path), before);
        }
        EXPECT_EQ(testsupport::filesIn(folder), QFile::exists(path) ? QStringList{QStringLiteral("brevalo.kxdb4")} : QStringList());
    }
}

// After a failed save, a Quit the user chose asks before the changes are lost; Cancel keeps
// the program with them, and only a signal's quit ends without asking.
TEST_F(Delegate, AQuitWhoseSaveFailsAsksBeforeTheChangesAreLost)
{
    struct Case {
        const char* what;
        bool mayAsk;
        std::vector<int> answers;
        bool ends;
        int questions;
    };
    const Case cases[] = {
        {"Cancel", true, {kAlertDefault}, false, 1},
        {"Escape", true, {ScriptedAlerts::kEscape}, false, 1},
        {"try again, then quit without saving", true, {kAlertAlternate, kAlertOther}, true, 2},
        {"quit without saving", true, {kAlertOther}, true, 1},
        {"a signal's quit", false, {}, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        delegate.reset();
        clearDataFolders();
        alerts.clear();
        log.clear();
        ASSERT_TRUE(loadAlphaSavingInBackground());
        auto& d = *delegate;
        // A folder where the file belongs: no write can replace it (whoever runs the test).
        ASSERT_TRUE(QFile::remove(dbPath()));
        ASSERT_TRUE(QDir().mkpath(dbPath()));
        d.clientList().clients()->first()->setValue(QStringLiteral("company"), Value::string(QStringLiteral("Beta")));
        scheduler.advance(30.0);
        d.databaseFile().waitForSave();
        ASSERT_EQ(alerts.count(), 1); // the autosave's failure, told once
        d.clientList().clients()->first()->setValue(QStringLiteral("company"), Value::string(QStringLiteral("Gamma")));
        for (int a : c.answers)
            alerts.queueAnswer(a);
        EXPECT_EQ(d.applicationWillTerminate(c.mayAsk), c.ends);
        int questions = 0;
        for (const auto& shown : alerts.shown()) {
            if (shown.alert.title != QStringLiteral("Your changes could not be saved."))
                continue;
            ++questions;
            EXPECT_EQ(shown.alert.effectiveButtons(),
                      (QStringList{QStringLiteral("Cancel"), QStringLiteral("Try Again"), QStringLiteral("Quit Without Saving")}));
            EXPECT_EQ(shown.alert.cancelButton, 0);
        }
        EXPECT_EQ(questions, c.questions);
        EXPECT_EQ(alerts.count(), 1 + c.questions) << "no other alert on the way out";
        if (c.ends) {
            EXPECT_TRUE(log.lines().contains(QStringLiteral("quitting without saving the last changes")));
            continue;
        }
        // Cancelled: the program goes on with the change, and autosaves it once it can.
        EXPECT_EQ(d.clientList().clients()->first()->text(QStringLiteral("company")), QStringLiteral("Gamma"));
        ASSERT_TRUE(QDir(dbPath()).removeRecursively());
        scheduler.advance(30.0);
        d.databaseFile().waitForSave();
        EXPECT_EQ(companiesIn(dbPath()), QStringList{QStringLiteral("Gamma")});
        EXPECT_TRUE(d.applicationWillTerminate(true));
    }
}

// A save killed where files cannot be written without a name leaves its temporary file: the
// next start that holds the folder's lock removes it (and nothing else: what earlier builds
// left is not told apart from a user's copy, and stays).
TEST_F(Delegate, WhatAKilledSaveLeftGoesAtTheNextStartThatHoldsTheFolder)
{
    const QStringList leftOvers{QStringLiteral(".brevalo.kxdb4.selvano-tmp-0k3x9a1b2c3d4")};
    const QStringList others{QStringLiteral("brevalo.kxdb4.bak"), QStringLiteral("brevalo.kxdb4.unreadable-2026-01-02-030405"),
                             QStringLiteral("brevalo-selvano-2026-01-02-030405.kxdb4"), QStringLiteral("notes.txt"),
                             QStringLiteral("brevalo.kxdb4.0k3x9a1b2c3d4"), QStringLiteral("brevalo.kxdb4.beforeupdate")};
    for (const bool otherProgramHolds : {true, false}) {
        SCOPED_TRACE(otherProgramHolds ? "another program holds the folder" : "the folder is this program's");
        delegate.reset();
        clearDataFolders();
        markStartedBefore();
        writeDatabase({client(QStringLiteral("Alpha"))});
        const QString folder = QFileInfo(dbPath()).absolutePath();
        for (const QString& name : leftOvers + others)
            ASSERT_TRUE(testsupport::writeFile(QDir(folder).filePath(name), "bplist00"));
        DatabaseLock own, other;
        if (otherProgramHolds)
            ASSERT_EQ(other.lockFolder(folder), DatabaseLock::Outcome::Taken);
        else
            ASSERT_EQ(own.lockFolder(folder), DatabaseLock::Outcome::Taken);
        auto& d = make();
        d.databaseFile().setDatabaseLock(&own, QString());
        ASSERT_TRUE(d.startUp().awakeFromNib());
        for (const QString& name : others)
            EXPECT_TRUE(QFile::exists(QDir(folder).filePath(name))) << name.toStdString();
        for (const QString& name : leftOvers)
            EXPECT_EQ(QFile::exists(QDir(folder).filePath(name)), otherProgramHolds) << name.toStdString();
        d.databaseFile().setDatabaseLock(nullptr, QString());
    }
}

namespace {

// A client with 1,200 entries: its copy for a save takes several parts of the smallest size.
RecordPtr largeClient(const QString& company)
{
    RecordPtr c = Record::create(RecordType::Client);
    c->setValue(QStringLiteral("company"), Value::string(company));
    RecordPtr year = Record::create(RecordType::Year);
    for (int t = 0; t < 4; ++t) {
        RecordPtr tab = Record::create(RecordType::Thelist);
        for (int e = 0; e < 300; ++e) {
            RecordPtr entry = Record::create(RecordType::Item);
            entry->setValue(QStringLiteral("title"), Value::string(QStringLiteral("Eintrag %1").arg(e)));
            tab->mutableRecords(QStringLiteral("items")).append(entry);
        }
        year->mutableRecords(QStringLiteral("thelists")).append(tab);
    }
    c->mutableRecords(QStringLiteral("theYears")).append(year);
    return c;
}

// Turns the event loop until the save running in the background has ended (a minute at most).
void turnUntilSaved(DatabaseFile& file)
{
    // A minute by the clock, not a count of turns: a turn with nothing to do returns at once,
    // and on a busy machine the background write can outlast any such count.
    const QDeadlineTimer minute(60000);
    while (file.isSaving() && !minute.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
}

} // namespace

class SaveCopy : public Delegate {
protected:
    // A run on a database of a large client "Alpha" and a small "Beta", saving in the background
    // with the copy of the tree made in the smallest parts; a change typed, and the autosave has
    // begun its copy and gone on by a part.
    void startSaveCopyingInParts()
    {
        markStartedBefore();
        settings.setInteger(QStringLiteral("backupAlertInt"), 0); // no reminder of backups at this start
        writeDatabase({largeClient(QStringLiteral("Alpha")), client(QStringLiteral("Beta"))});
        auto& d = make();
        d.databaseFile().setSavesInBackground(true);
        d.databaseFile().setSaveCopySlice(0);
        ASSERT_TRUE(d.startUp().awakeFromNib());
        scheduler.advance(0.1);
        ASSERT_EQ(d.clientList().clients()->size(), 2);
        firstEntry()->setValue(QStringLiteral("title"), Value::string(QStringLiteral("Miete")));
        scheduler.advance(30.0);
        ASSERT_TRUE(d.databaseFile().isCopyingTreeForSave());
        QCoreApplication::processEvents();
        ASSERT_TRUE(d.databaseFile().isCopyingTreeForSave()) << "the copy is made in parts";
    }
    RecordPtr firstEntry() const
    {
        return delegate->clientList()
            .clients()
            ->first()
            ->records(QStringLiteral("theYears"))
            .first()
            ->records(QStringLiteral("thelists"))
            .first()
            ->records(QStringLiteral("items"))
            .first();
    }
    // The companies in the database file and its entries' count, to tell what is missing.
    QString onDisk() const
    {
        QStringList out;
        const auto read = testsupport::readDatabase(paths);
        for (const RecordPtr& c : read.ok() ? *read : RecordList()) {
            int entries = 0;
            for (const RecordPtr& y : c->records(QStringLiteral("theYears")))
                for (const RecordPtr& t : y->records(QStringLiteral("thelists")))
                    entries += int(t->records(QStringLiteral("items")).size());
            out << QStringLiteral("%1 (%2)").arg(c->text(QStringLiteral("company"))).arg(entries);
        }
        return out.join(QStringLiteral(", "));
    }
    // The archive of the tree in memory: what the database file must hold, byte for byte.
    QByteArray treeInMemory() const { return archiveRecordList(QStringLiteral("clients"), *delegate->clientList().clients()); }
};

// A save copies a large tree a part at a time between the event loop's other work. Whatever
// the user or the program does meanwhile, every change reaches the database file: at the end
// of that save, or of the save that follows.
TEST_F(SaveCopy, NothingIsLostWhateverHappensWhileASaveCopiesTheTree)
{
    struct Change {
        const char* what;
        std::function<void(SelvanoAppDelegate&)> make;
    };
    const Change changes[] = {
        {"nothing", [](SelvanoAppDelegate&) {}},
        {"a value changed", [](SelvanoAppDelegate& d) {
             d.clientList().clients()->first()->setValue(QStringLiteral("company"), Value::string(QStringLiteral("Gamma")));
         }},
        {"an entry added", [this](SelvanoAppDelegate&) {
             RecordPtr entry = Record::create(RecordType::Item);
             entry->setValue(QStringLiteral("title"), Value::string(QStringLiteral("Neu")));
             RecordPtr tab = delegate->clientList().clients()->first()->records(QStringLiteral("theYears")).first()->records(QStringLiteral("thelists")).last();
             tab->mutableRecords(QStringLiteral("items")).append(entry);
         }},
        {"a client added", [this](SelvanoAppDelegate&) { ctl.clientController->addObject(client(QStringLiteral("Delta"))); }},
        {"a client removed", [this](SelvanoAppDelegate& d) { ctl.clientController->removeObject(d.clientList().clients()->last()); }},
        {"the client list replaced (a database imported)", [](SelvanoAppDelegate& d) {
             d.clientList().setClients(std::make_shared<RecordList>(RecordList{largeClient(QStringLiteral("Epsilon")), client(QStringLiteral("Zeta"))}));
         }},
    };
    struct End {
        const char* what;
        std::function<void(SelvanoAppDelegate&)> end;
    };
    const End ends[] = {
        {"the event loop turns on", [](SelvanoAppDelegate& d) { turnUntilSaved(d.databaseFile()); }},
        {"the Save command meanwhile", [](SelvanoAppDelegate& d) {
             d.databaseFile().save();
             turnUntilSaved(d.databaseFile());
         }},
        {"Quit", [](SelvanoAppDelegate& d) { EXPECT_TRUE(d.applicationWillTerminate(true)); }},
        {"a signal's quit", [](SelvanoAppDelegate& d) { EXPECT_TRUE(d.applicationWillTerminate(false)); }},
        {"relaunch", [this](SelvanoAppDelegate& d) {
             d.restart();
             EXPECT_EQ(lifecycle.relaunched, 1);
         }},
    };
    for (const Change& change : changes) {
        for (const End& end : ends) {
            SCOPED_TRACE(std::string(change.what) + ", then " + end.what);
            delegate.reset();
            clearDataFolders();
            alerts.clear();
            lifecycle.relaunched = 0;
            ASSERT_NO_FATAL_FAILURE(startSaveCopyingInParts());
            auto& d = *delegate;
            change.make(d);
            end.end(d);
            EXPECT_FALSE(d.databaseFile().isSaving());
            EXPECT_TRUE(testsupport::readFile(dbPath()) == treeInMemory()) << "on disk: " << onDisk().toStdString();
            // The file holds the tree as it is: the next autosave has nothing to write.
            const auto stamp = fileStamp(dbPath());
            scheduler.advance(30.0);
            d.databaseFile().waitForSave();
            EXPECT_EQ(fileStamp(dbPath()), stamp);
            EXPECT_EQ(alerts.count(), 0);
        }
    }
    // The program's objects end while the copy is made: it is made and written all the same.
    delegate.reset();
    clearDataFolders();
    ASSERT_NO_FATAL_FAILURE(startSaveCopyingInParts());
    ctl.clientController->addObject(client(QStringLiteral("Delta")));
    const QByteArray tree = treeInMemory();
    delegate.reset();
    EXPECT_TRUE(testsupport::readFile(dbPath()) == tree) << "on disk: " << onDisk().toStdString();
}

// The database file changed by another program, or a write that fails, while the save copies
// the tree: the changed file is never written over, and the tree with the change made
// meanwhile is on disk once the user chose or the folder lets it be written.
TEST_F(SaveCopy, AChangedFileOrAFailedWriteDuringTheCopyLosesNothing)
{
    const QByteArray theirBytes = archiveRecordList(QStringLiteral("clients"), {client(QStringLiteral("Theirs"))});
    enum class Meanwhile { ReplacedKept, ReplacedOpened, WriteFails };
    struct Case {
        const char* what;
        Meanwhile meanwhile;
    };
    const Case cases[] = {
        {"the file replaced by another program, Selvano's data kept", Meanwhile::ReplacedKept},
        {"the file replaced by another program, the changed file opened", Meanwhile::ReplacedOpened},
        {"a write that fails", Meanwhile::WriteFails},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        delegate.reset();
        clearDataFolders();
        alerts.clear();
        ASSERT_NO_FATAL_FAILURE(startSaveCopyingInParts());
        auto& d = *delegate;
        ctl.clientController->addObject(client(QStringLiteral("Delta")));
        if (c.meanwhile == Meanwhile::WriteFails) {
            // A folder where the file belongs: no write can replace it (whoever runs the test).
            ASSERT_TRUE(QFile::remove(dbPath()));
            ASSERT_TRUE(QDir().mkpath(dbPath()));
        } else {
            ASSERT_TRUE(testsupport::writeFile(dbPath() + QStringLiteral(".sync"), theirBytes));
            ASSERT_EQ(::rename(QFile::encodeName(dbPath() + QStringLiteral(".sync")).constData(), QFile::encodeName(dbPath()).constData()), 0);
            alerts.queueAnswer(c.meanwhile == Meanwhile::ReplacedKept ? kAlertAlternate : kAlertOther);
        }
        const QByteArray tree = treeInMemory();
        turnUntilSaved(d.databaseFile());
        d.databaseFile().waitForSave();
        ASSERT_EQ(alerts.count(), 1);
        switch (c.meanwhile) {
        case Meanwhile::ReplacedKept: {
            EXPECT_EQ(alerts.last().title, kChangedTitle);
            EXPECT_TRUE(testsupport::readFile(dbPath()) == tree) << "on disk: " << onDisk().toStdString();
            const QStringList changed = filesBeside(dbPath(), "brevalo-changed-*.kxdb4");
            ASSERT_EQ(changed.size(), 1);
            EXPECT_EQ(testsupport::readFile(changed.first()), theirBytes);
            break;
        }
        case Meanwhile::ReplacedOpened: {
            EXPECT_EQ(alerts.last().title, kChangedTitle);
            EXPECT_EQ(testsupport::readFile(dbPath()), theirBytes);
            const QStringList own = filesBeside(dbPath(), "brevalo-selvano-*.kxdb4");
            ASSERT_EQ(own.size(), 1);
            EXPECT_TRUE(testsupport::readFile(own.first()) == tree) << "beside: " << companiesIn(own.first()).join(QLatin1Char(',')).toStdString();
            EXPECT_TRUE(treeInMemory() == theirBytes);
            break;
        }
        case Meanwhile::WriteFails:
            EXPECT_EQ(alerts.last().title, QStringLiteral("Error!"));
            EXPECT_TRUE(d.databaseFile().unsavedAfterFailedSave());
            ASSERT_TRUE(QDir(dbPath()).removeRecursively());
            scheduler.advance(30.0);
            turnUntilSaved(d.databaseFile());
            EXPECT_TRUE(testsupport::readFile(dbPath()) == tree) << "on disk: " << onDisk().toStdString();
            EXPECT_FALSE(d.databaseFile().unsavedAfterFailedSave());
            break;
        }
        scheduler.advance(1.0); // what the selections left to do
        // Nothing is left unsaved and nothing is asked again.
        EXPECT_TRUE(d.applicationWillTerminate(true));
        EXPECT_TRUE(testsupport::readFile(dbPath()) == treeInMemory()) << "on disk: " << onDisk().toStdString();
        EXPECT_EQ(alerts.count(), 1);
    }
}
