/*
 * Drives the year window and the tab window as a user would, by button clicks and pop-up choices,
 * and reads the outcome from the windows, the selected records, the settings and the alerts. Both
 * windows hang on one controller: a call such as addYear() or editList() on its periods() opens
 * the matching window, and clicks travel back to the controller. The last test builds its own
 * controller and windows per language, so the layout is judged with other texts.
 */
#include "editing/periodnames.h"
#include "editing/tabwindow.h"
#include "editing/yearwindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

#include "platform/localization.h"
#include "support/testsupport.h"
#include "support/windowfit.h"
#include "yearstabsfixture.h"

#include <QApplication>

using namespace selvano;
using selvano::testing_yearstabs::YearsTabsFixture;

namespace {

// The base fixture is built first, so add already holds the controller when the two windows take
// their pointer to it. Destruction runs the other way round: the windows go before the base and
// its controller.
class PeriodWindows : public YearsTabsFixture {
protected:
    PeriodWindows() : yearWindow(add.get()), tabWindow(add.get()) {}

    // Chooses an entry the way a user does. setCurrentIndex() alone does not emit activated, which
    // Qt keeps for user interaction, so the signal is sent by hand after the index has changed. A
    // failed assertion leaves this helper but not the calling test.
    static void pick(QComboBox* popUp, const QString& text)
    {
        const int i = popUp->findText(text);
        ASSERT_GE(i, 0) << text.toStdString();
        popUp->setCurrentIndex(i);
        emit popUp->activated(i);
    }

    YearWindow yearWindow;
    TabWindow tabWindow;
};

} // namespace

TEST_F(PeriodWindows, TheYearWindowShowsTheNewYearAndClosesOnceAYearIsChosen)
{
    EXPECT_FALSE(yearWindow.isVisible());
    EXPECT_EQ(yearWindow.popUp()->objectName(), QStringLiteral("yearPopUp"));
    add->periods().addYear();
    EXPECT_TRUE(yearWindow.isVisible());
    // An index of -1 is Qt's state for no selection, so a new year starts without a choice even
    // though the list has entries.
    EXPECT_EQ(yearWindow.popUp()->currentIndex(), -1);
    EXPECT_TRUE(yearWindow.popUp()->currentText().isEmpty());

    // Done and the title bar's close button both refuse an empty choice.
    yearWindow.doneButton()->click();
    EXPECT_TRUE(yearWindow.isVisible());
    yearWindow.close();
    EXPECT_TRUE(yearWindow.isVisible());
    ASSERT_EQ(alerts.count(), 2);
    EXPECT_EQ(alerts.last().message, m("Please select a year."));

    pick(yearWindow.popUp(), QStringLiteral("2015"));
    const RecordPtr y = ctl.yearController->selectedObject();
    EXPECT_EQ(y->text(QStringLiteral("dateValue")), QStringLiteral("2015"));
    yearWindow.doneButton()->click();
    EXPECT_FALSE(yearWindow.isVisible());
    EXPECT_EQ(alerts.count(), 2);
}

TEST_F(PeriodWindows, TheTabWindowOffersThePeriodsAndKeepsAnOtherTitle)
{
    const auto y = year(QStringLiteral("2015"));
    const auto special = tab(y, QStringLiteral("Sonderabrechnung"));
    QStringList items;
    for (int i = 0; i < tabWindow.popUp()->count(); ++i)
        items << tabWindow.popUp()->itemText(i);
    // A title that is not among the period names comes first in the list, ahead of all of them, so
    // the existing tab can still show it as current.
    EXPECT_EQ(items, QStringList{QStringLiteral("Sonderabrechnung")} + periodNames());
    EXPECT_EQ(tabWindow.popUp()->currentText(), QStringLiteral("Sonderabrechnung"));

    add->periods().addList();
    EXPECT_TRUE(tabWindow.isVisible());
    EXPECT_EQ(tabWindow.popUp()->count(), 17);
    pick(tabWindow.popUp(), QStringLiteral("2. Kalendervierteljahr"));
    EXPECT_EQ(ctl.listController->selectedObject()->text(QStringLiteral("title")), QStringLiteral("2. Kalendervierteljahr"));
    tabWindow.doneButton()->click();
    EXPECT_FALSE(tabWindow.isVisible());
    // The choice went to the newly selected tab; the record held from before keeps its own title.
    EXPECT_EQ(special->text(QStringLiteral("title")), QStringLiteral("Sonderabrechnung"));
}

TEST_F(PeriodWindows, PanesFollowTheSettingAndOpenOnTheFirst)
{
    const auto y = year(QStringLiteral("2015"));
    tab(y, QStringLiteral("Mai"));
    struct Case {
        PeriodWindow* window;
        const char* paneKey;
        void (Periods::*edit)();
    } cases[] = {{&yearWindow, "prefsSelectedYearTabTag", &Periods::editYear},
                 {&tabWindow, "prefsSelectedTabTabTag", &Periods::editList}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.paneKey);
        (add->periods().*c.edit)();
        EXPECT_EQ(c.window->panes()->currentIndex(), 0);
        c.window->panes()->setCurrentIndex(1); // the user looks at the files
        EXPECT_EQ(settings.integerValue(QString::fromLatin1(c.paneKey)), 1);
        (add->periods().*c.edit)();
        // The setting was left at 1, so reopening has to return to the first pane instead of
        // restoring the stored one. The earlier check would also pass if 0 were just the initial
        // index.
        EXPECT_EQ(c.window->panes()->currentIndex(), 0);
    }
}

TEST_F(PeriodWindows, HelpAndFilesButtonsReachTheController)
{
    const auto y = year(QStringLiteral("2015"));
    add->periods().editYear();
    EXPECT_EQ(yearWindow.helpButton()->objectName(), QStringLiteral("yearHelpButton"));
    EXPECT_EQ(yearWindow.drawer()->objectName(), QStringLiteral("yearDrawer"));
    EXPECT_FALSE(yearWindow.drawer()->isVisible());
    yearWindow.helpButton()->click();
    EXPECT_TRUE(add->periods().yearWindowState().drawerOpen);
    EXPECT_TRUE(yearWindow.drawer()->isVisible());
    yearWindow.drawer()->findChild<QPushButton*>(QStringLiteral("closeDrawerButton"))->click();
    EXPECT_FALSE(yearWindow.drawer()->isVisible());

    const int before = add->periods().tabWindowState().fileRefreshes;
    EXPECT_EQ(tabWindow.changeFilesButton()->objectName(), QStringLiteral("changeFilesButton"));
    tabWindow.changeFilesButton()->click();
    EXPECT_EQ(add->periods().tabWindowState().fileRefreshes, before + 1);
    EXPECT_EQ(yearWindow.changeFilesButton()->objectName(), QStringLiteral("changeYearFilesButton"));
}

// Each window's drawer carries the box of its help setting, and its "?" asks
// the shared popover for its short help (11 the year's, 13 the tab's).
TEST_F(PeriodWindows, TheDrawerBoxIsTheHelpSettingAndTheQuickHelpAsksForItsView)
{
    struct Case {
        PeriodWindow* window;
        // Serves twice: as the settings key and as the object name of the check box in the drawer.
        const char* key;
        int helpTag;
        int commentTag;
    };
    const Case cases[] = {{&yearWindow, "prefsAlwaysShowYearHelpDawer", 11, 12},
                          {&tabWindow, "prefsAlwaysShowTabHelpDawer", 13, 14}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        const QString key = QString::fromLatin1(c.key);
        settings.setBool(key, true);
        auto* box = c.window->drawer()->findChild<QCheckBox*>(key);
        ASSERT_TRUE(box);
        EXPECT_TRUE(box->isChecked());
        // From checked, the first click writes false and the second writes true again, which
        // covers the way from box to setting.
        box->click();
        EXPECT_FALSE(settings.boolValue(key));
        box->click();
        EXPECT_TRUE(settings.boolValue(key));
        // The opposite direction: the box follows a change it did not cause. This also leaves the
        // setting off, which the check after the loop depends on.
        settings.setBool(key, false); // changed elsewhere
        EXPECT_FALSE(box->isChecked());

        QList<int> tags;
        QObject::connect(c.window, &PeriodWindow::popoverRequested, [&tags](int tag, QWidget*) { tags << tag; });
        c.window->findChild<QToolButton*>(QStringLiteral("helpPopoverButton"))->click();
        c.window->commentButton()->click();
        // The list holds the tags in click order, help before comment: 11 then 12 for the year
        // window, 13 then 14 for the tab window.
        EXPECT_EQ(tags, (QList<int>{c.helpTag, c.commentTag}));
    }
    // Off, the windows open without their drawers.
    const auto y = year(QStringLiteral("2015"));
    add->periods().editYear();
    EXPECT_FALSE(add->periods().yearWindowState().drawerOpen);
}

// With its help drawer open each window fits a 1024×768 desktop and shows every text whole, the
// drawer's "Open the help with the window" included, in German and in English.
TEST_F(PeriodWindows, WithTheHelpOpenEachWindowFitsASmallScreenAndCutsNoText)
{
    year(QStringLiteral("2015"));
    select(ctl.yearController, ctl.yearController->arrangedObjectAt(0));
    for (const auto language : {Localizer::Language::German, Localizer::Language::English}) {
        SCOPED_TRACE(int(language));
        Localizer texts(language);
        ASSERT_TRUE(texts.hasTranslations());
        // A copy, so that the fixture's own services keep their localizer. The copy points to
        // texts, which is declared before the controller and the windows and therefore outlives
        // them in each pass.
        Services inLanguage = services;
        inLanguage.localizer = &texts;
        AddController controller(inLanguage, ctl);
        YearWindow years(&controller);
        TabWindow tabs(&controller);
        controller.periods().addYear();
        controller.periods().showYearHelp();
        ASSERT_TRUE(years.isVisible());
        ASSERT_TRUE(years.drawer()->isVisible());
        controller.periods().addList();
        controller.periods().showTabHelp();
        ASSERT_TRUE(tabs.isVisible());
        ASSERT_TRUE(tabs.drawer()->isVisible());
        // Lets the pending show and layout events run, so that the sizes measured below are the
        // settled ones.
        QApplication::processEvents();
        for (PeriodWindow* w : {static_cast<PeriodWindow*>(&years), static_cast<PeriodWindow*>(&tabs)}) {
            if (!w->isVisible()) {
                w->show();
                QApplication::processEvents();
            }
            auto* always = w->drawer()->findChild<QCheckBox*>();
            ASSERT_TRUE(always);
            EXPECT_EQ(always->text(), texts.text(QStringLiteral("Open the help with the window")));
            EXPECT_TRUE(testsupport::noTextCut(w)) << w->windowTitle().toStdString();
            EXPECT_TRUE(testsupport::fitsSmallScreen(w)) << w->windowTitle().toStdString();
        }
    }
}
