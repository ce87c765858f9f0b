// Years and tabs made in their windows reach the database file with the next save.
#include "editing/addcontroller.h"
#include "editing/tabwindow.h"
#include "editing/yearwindow.h"
#include "model/appdelegate.h"
#include "model/archive.h"
#include "platform/alerts.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "platform/settings.h"
#include "platform/testing/manualscheduler.h"
#include "platform/testing/scriptedalerts.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QPushButton>

#include "support/testsupport.h"

using namespace selvano;

namespace {

class NoWindows : public AppWindows {
public:
    void showMainWindow() override {}
    void hideMainWindow() override {}
    bool isMainWindowVisible() const override { return true; }
    void setFirstStepsImage(const QString&) override {}
    double mainSumValue() const override { return 0; }
    void setMainSumColor(const QColor&) override {}
    void showSubscribePanel() override {}
    void focusNewClientField() override {}
    QWidget* preferencesWindow() override { return nullptr; }
};

Paths::Roots roots()
{
    const QString home = testsupport::home();
    Paths::Roots r;
    r.home = home;
    r.dataHome = home + QStringLiteral("/.local/share");
    r.documents = home + QStringLiteral("/Documents");
    r.desktop = home + QStringLiteral("/Desktop");
    r.resources = QString::fromUtf8(qgetenv("SELVANO_RESOURCES"));
    return r;
}

void pick(QComboBox* popUp, const QString& text)
{
    const int i = popUp->findText(text);
    ASSERT_GE(i, 0);
    emit popUp->activated(i);
}

} // namespace

TEST(YearsTabsDatabase, YearsAndTabsMadeInTheWindowsAreSaved)
{
    ManualScheduler scheduler;
    scheduler.installAsClock();
    SettingsStore settings{QString()};
    for (const char* k : {"veryFirstAlertDone", "isWelcomeerShown", "5StartEver", "firstPrefsLoaded", "isClientSetupDone"})
        settings.setBool(QString::fromLatin1(k), true);
    NotificationCenter notifications;
    ScriptedAlerts alerts;
    Log log;
    Paths paths(roots());
    QDir().mkpath(paths.supportFolder());
    const QString db = QDir(paths.supportFolder()).filePath(QStringLiteral("brevalo.kxdb4"));
    auto alpha = Record::create(RecordType::Client);
    alpha->setValue(QStringLiteral("company"), Value::string(QStringLiteral("Alpha")));
    ASSERT_TRUE(testsupport::writeFile(db, archiveRecordList(QStringLiteral("clients"), {alpha})));

    Services s;
    s.settings = &settings;
    s.scheduler = &scheduler;
    s.notifications = &notifications;
    s.alerts = &alerts;
    s.log = &log;
    s.paths = &paths;
    QObject owner;
    const SharedControllers ctl = makeSharedControllers(&owner);
    SelvanoAppDelegate delegate(s, ctl);
    NoWindows windows;
    delegate.setWindows(&windows);
    ASSERT_TRUE(delegate.awakeFromNib());
    scheduler.advance(0.3);
    ASSERT_TRUE(settings.boolValue(QStringLiteral("isSaveAllowed")));

    AddController add(s, ctl);
    YearWindow yearWindow(&add);
    TabWindow tabWindow(&add);

    add.addYear();
    pick(yearWindow.popUp(), QStringLiteral("2015"));
    yearWindow.doneButton()->click();
    add.addList();
    pick(tabWindow.popUp(), QStringLiteral("Januar"));
    tabWindow.doneButton()->click();
    add.addList();
    pick(tabWindow.popUp(), QStringLiteral("1. Kalendervierteljahr"));
    tabWindow.doneButton()->click();
    EXPECT_EQ(alerts.count(), 0);
    EXPECT_FALSE(yearWindow.isVisible());
    EXPECT_FALSE(tabWindow.isVisible());

    delegate.save();
    const auto saved = unarchiveRecordList(testsupport::readFile(db), QStringLiteral("clients"));
    ASSERT_TRUE(saved.ok());
    ASSERT_EQ(saved->size(), 1);
    const RecordList& years = saved->first()->records(QStringLiteral("theYears"));
    ASSERT_EQ(years.size(), 1);
    EXPECT_EQ(years.first()->className(), QStringLiteral("Year"));
    EXPECT_EQ(years.first()->text(QStringLiteral("dateValue")), QStringLiteral("2015"));
    const RecordList& tabs = years.first()->records(QStringLiteral("thelists"));
    ASSERT_EQ(tabs.size(), 2);
    EXPECT_EQ(tabs[0]->className(), QStringLiteral("Thelist"));
    EXPECT_EQ(tabs[0]->text(QStringLiteral("title")), QStringLiteral("Januar"));
    EXPECT_EQ(tabs[1]->text(QStringLiteral("title")), QStringLiteral("1. Kalendervierteljahr"));
}
