// Years and tabs made in their windows reach the database file with the next save.
#include "editing/addcontroller.h"
#include "editing/tabwindow.h"
#include "editing/yearwindow.h"
#include "model/appdelegate.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QPushButton>

#include "support/modelfixture.h"
#include "support/servicesfixture.h"

using namespace selvano;

namespace {

// QComboBox emits activated only for a choice made by the user, not for setCurrentIndex, so the
// signal is emitted by hand. A missing text gives -1 from findText; the ASSERT then leaves only
// this helper and the calling test runs on.
void pick(QComboBox* popUp, const QString& text)
{
    const int i = popUp->findText(text);
    ASSERT_GE(i, 0);
    emit popUp->activated(i);
}

} // namespace

TEST(YearsTabsDatabase, YearsAndTabsMadeInTheWindowsAreSaved)
{
    testsupport::TestServices t;
    t.markStartedBefore();
    // The folders are emptied and the one client written before the delegate wakes up, so that it
    // starts from exactly this database.
    t.clearDataFolders();
    auto alpha = Record::create(RecordType::Client);
    alpha->setValue(QStringLiteral("company"), Value::string(QStringLiteral("Alpha")));
    ASSERT_TRUE(testsupport::writeDatabase(t.paths, {alpha}));

    QObject owner;
    const SharedControllers ctl = makeSharedControllers(&owner);
    SelvanoAppDelegate delegate(t.services, ctl);
    testsupport::FakeAppWindows windows;
    delegate.setWindows(&windows);
    ASSERT_TRUE(delegate.awakeFromNib());
    // Time passes only on the test's scheduler, so nothing waits for real; by 0.3 saving has to be
    // allowed.
    t.scheduler.advance(0.3);
    ASSERT_TRUE(t.settings.boolValue(QStringLiteral("isSaveAllowed")));

    AddController add(t.services, ctl);
    YearWindow yearWindow(&add);
    TabWindow tabWindow(&add);

    // The year must come first, because a tab can only be added to a selected year. It stays
    // selected, so both tabs go into it.
    add.periods().addYear();
    pick(yearWindow.popUp(), QStringLiteral("2015"));
    yearWindow.doneButton()->click();
    add.periods().addList();
    pick(tabWindow.popUp(), QStringLiteral("Januar"));
    tabWindow.doneButton()->click();
    add.periods().addList();
    pick(tabWindow.popUp(), QStringLiteral("1. Kalendervierteljahr"));
    tabWindow.doneButton()->click();
    EXPECT_EQ(t.alerts.count(), 0);
    EXPECT_FALSE(yearWindow.isVisible());
    EXPECT_FALSE(tabWindow.isVisible());

    // What follows is read back from the file, not from the records in memory, so it proves that
    // the edits made through the windows were written, with the tabs in the order they were added.
    delegate.save();
    const auto saved = testsupport::readDatabase(t.paths);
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
