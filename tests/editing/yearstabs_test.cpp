/*
 * Drives the commands of Periods directly, without real windows, and checks what they leave in the
 * records, the controllers, the settings, the alerts and the two window states. Years hang below
 * the client and tabs below a year, so the selected year decides which tabs the list controller
 * shows and where a new tab goes. Many steps are the same for years and tabs, and several tests
 * run once per side. The last tests cover the period names with their codes, the year choices and
 * the German message texts.
 */
#include "editing/periodnames.h"
#include "platform/localization.h"

#include "support/testsupport.h"
#include "yearstabsfixture.h"

using namespace selvano;
using selvano::testing_yearstabs::YearsTabsFixture;

namespace {

class YearsAndTabs : public YearsTabsFixture {};

// The year or the tab side of the controller, so one test covers both.
struct Side {
    const char* name;
    // True picks the year commands, settings and texts in the loops below, false those of the
    // tabs.
    bool year;
};
const Side kSides[] = {{"year", true}, {"tab", false}};

} // namespace

TEST_F(YearsAndTabs, AddingAYearPlacesItByTheSortOrderSelectsItAndOpensTheWindow)
{
    year(QStringLiteral("2013"));
    year(QStringLiteral("2015"));
    // Ascending order by dateValue makes the place in the controller differ from the place in the
    // client's list: the new year is appended last but arranged first.
    ctl.yearController->setSortDescriptors({{QStringLiteral("properties.dateValue"), true}});
    settings.setInteger(QStringLiteral("jaImage"), 2);
    // Starts on pane 1 so that the reset to pane 0 can be seen.
    settings.setInteger(QStringLiteral("prefsSelectedYearTabTag"), 1);
    int refreshes = 0;
    QObject::connect(&add->periods(), &Periods::changeYearFilesClicked, [&] { ++refreshes; });

    add->periods().addYear();

    const RecordList& years = client->records(QStringLiteral("theYears"));
    ASSERT_EQ(years.size(), 3);
    // The new, empty year sorts before "2013" and is the one selected and shown.
    EXPECT_EQ(ctl.yearController->arrangedObjectAt(0), years.last());
    EXPECT_EQ(ctl.yearController->selectedObject(), years.last());
    EXPECT_EQ(add->periods().yearPopUpTitle(), QString());
    // The tabs follow the year selection, and the year just made has none yet.
    EXPECT_TRUE(ctl.listController->arrangedObjects().isEmpty());

    EXPECT_EQ(settings.integerValue(QStringLiteral("jaImage")), 3);
    EXPECT_TRUE(settings.boolValue(QStringLiteral("firstYearSet")));
    EXPECT_EQ(settings.integerValue(QStringLiteral("prefsSelectedYearTabTag")), 0);
    EXPECT_TRUE(add->periods().yearWindowState().visible);
    EXPECT_EQ(add->periods().yearWindowState().broughtToFront, 1);
    EXPECT_EQ(refreshes, 1);
    // The drawer stays shut here; the tab test below switches the help preference on and finds it
    // open.
    EXPECT_FALSE(add->periods().yearWindowState().drawerOpen);
    EXPECT_EQ(alerts.count(), 0);
}

TEST_F(YearsAndTabs, AddingATabWithoutAYearMakesNoTabButMovesTheGuideOn)
{
    // The guide moves from 3 to 4 although the command fails, and firstListSet is set as well.
    // Only the tab, its window and the file refresh are left out.
    settings.setInteger(QStringLiteral("jaImage"), 3);
    add->periods().addList();

    ASSERT_EQ(alerts.count(), 1);
    EXPECT_EQ(alerts.last().title, m("Error!"));
    EXPECT_EQ(alerts.last().message, m("You need to open a year first."));
    EXPECT_EQ(alerts.last().buttons, QStringList{m("OK")});
    EXPECT_TRUE(settings.boolValue(QStringLiteral("firstListSet")));
    EXPECT_EQ(settings.integerValue(QStringLiteral("jaImage")), 4);
    EXPECT_FALSE(add->periods().tabWindowState().visible);
    EXPECT_EQ(add->periods().tabWindowState().fileRefreshes, 0);
    EXPECT_FALSE(ctl.listController->hasSelection());
}

TEST_F(YearsAndTabs, AddingATabPutsItIntoTheSelectedYear)
{
    const auto y2014 = year(QStringLiteral("2014"));
    const auto y2015 = year(QStringLiteral("2015"));
    tab(y2015, QStringLiteral("Januar"));
    // With two years present, choosing the second shows that the tab goes to the selected year and
    // not simply to the first one. Its existing tab makes the new one recognisable as the last of
    // two.
    select(ctl.yearController, y2015);
    settings.setInteger(QStringLiteral("prefsSelectedTabTabTag"), 1);
    settings.setBool(QStringLiteral("prefsAlwaysShowTabHelpDawer"), true);

    add->periods().addList();

    EXPECT_EQ(alerts.count(), 0);
    EXPECT_TRUE(y2014->records(QStringLiteral("thelists")).isEmpty());
    const RecordList& tabs = y2015->records(QStringLiteral("thelists"));
    ASSERT_EQ(tabs.size(), 2);
    EXPECT_EQ(ctl.listController->selectedObject(), tabs.last());
    EXPECT_EQ(tabs.last()->text(QStringLiteral("title")), QString());
    EXPECT_EQ(settings.integerValue(QStringLiteral("jaImage")), 4);
    EXPECT_TRUE(settings.boolValue(QStringLiteral("firstListSet")));
    EXPECT_EQ(settings.integerValue(QStringLiteral("prefsSelectedTabTabTag")), 0);
    EXPECT_TRUE(add->periods().tabWindowState().visible);
    EXPECT_EQ(add->periods().tabWindowState().fileRefreshes, 1);
    EXPECT_TRUE(add->periods().tabWindowState().drawerOpen);
}

TEST_F(YearsAndTabs, CommandsThatNeedASelectionBeepWithoutOne)
{
    const auto y = year(QStringLiteral("2015")); // a year without tabs
    struct Case {
        const char* what;
        // Pointers to members let one loop run all four commands through the same checks.
        void (Periods::*command)();
        bool clearYears;
    } cases[] = {
        {"editYear", &Periods::editYear, true},   {"deleteYear", &Periods::deleteYear, true},
        {"editList", &Periods::editList, false},  {"deleteList", &Periods::deleteList, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The year commands run with no year selected. The tab commands run with a year selected
        // that has no tabs, so what they miss is the tab and not the year.
        if (c.clearYears)
            ctl.yearController->setSelectionIndexes({});
        else
            select(ctl.yearController, y);
        // Beeps add up over the loop, so each command is measured against the count just before
        // it.
        const int beeps = alerts.beeps();
        (add->periods().*c.command)();
        EXPECT_EQ(alerts.beeps(), beeps + 1);
        EXPECT_EQ(alerts.count(), 0);
        EXPECT_FALSE(add->periods().yearWindowState().visible);
        EXPECT_FALSE(add->periods().tabWindowState().visible);
    }
    EXPECT_EQ(client->records(QStringLiteral("theYears")).size(), 1);
    // Editing refreshes the file pane first, also without a selection.
    EXPECT_EQ(add->periods().yearWindowState().fileRefreshes, 1);
    // One refresh on each side comes from its edit command; the delete commands add none.
    EXPECT_EQ(add->periods().tabWindowState().fileRefreshes, 1);
}

TEST_F(YearsAndTabs, EditingShowsTheFirstPaneAndOpensOnlyAClosedDrawer)
{
    const auto y = year(QStringLiteral("2015"));
    tab(y, QStringLiteral("Mai"));
    for (const Side& side : kSides) {
        SCOPED_TRACE(side.name);
        const QString paneKey = QString::fromLatin1(side.year ? "prefsSelectedYearTabTag" : "prefsSelectedTabTabTag");
        const QString helpKey =
            QString::fromLatin1(side.year ? "prefsAlwaysShowYearHelpDawer" : "prefsAlwaysShowTabHelpDawer");
        const auto edit = [&] { side.year ? add->periods().editYear() : add->periods().editList(); };
        // Returns a copy of the state, so each call reads the values after the latest command; a
        // copy kept from before edit() would be stale.
        const auto state = [&] { return side.year ? add->periods().yearWindowState() : add->periods().tabWindowState(); };

        settings.setInteger(paneKey, 1);
        settings.setBool(helpKey, false);
        edit();
        EXPECT_TRUE(state().visible);
        EXPECT_EQ(settings.integerValue(paneKey), 0);
        EXPECT_FALSE(state().drawerOpen);

        settings.setBool(helpKey, true);
        edit();
        EXPECT_TRUE(state().drawerOpen);
        // Two edits so far, and each brings the window to the front, even when it is already
        // visible.
        EXPECT_EQ(state().broughtToFront, 2);

        // An open drawer stays open, with or without the preference.
        edit();
        // The preference can open the drawer but not shut it; that takes the close command below.
        settings.setBool(helpKey, false);
        edit();
        EXPECT_TRUE(state().drawerOpen);
        side.year ? add->periods().closeYearHelp() : add->periods().closeTabHelp();
        EXPECT_FALSE(state().drawerOpen);
        side.year ? add->periods().showYearHelp() : add->periods().showTabHelp();
        EXPECT_TRUE(state().drawerOpen);
    }
}

TEST_F(YearsAndTabs, ClosingNeedsAChoiceOfAtLeastTwoCharacters)
{
    struct Case {
        const char* title;
        // Only the length counts, not the meaning: "20" and "Jahr" both close the year window,
        // while "2" and "Q" are refused.
        bool closes;
    } cases[] = {{"", false}, {"2", false}, {"20", true}, {"2015", true}, {"Jahr", true}, {"Q", false}};
    add->periods().addYear();
    add->periods().addList();
    for (const Side& side : kSides) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(side.name) + " '" + c.title + "'");
            // Alerts of earlier cases are still in the list, so only the difference tells whether
            // this close raised one.
            const int alertsBefore = alerts.count();
            const QString title = QString::fromLatin1(c.title);
            if (side.year) {
                add->periods().chooseYear(title);
                // The choice is taken over at once, before the close command looks at it, so even
                // a title that is then refused is already in place.
                EXPECT_EQ(add->periods().yearPopUpTitle(), title);
                add->periods().closeYear();
            } else {
                add->periods().choosePeriod(title);
                EXPECT_EQ(add->periods().listPopUpTitle(), title);
                add->periods().closeList();
            }
            const auto& state = side.year ? add->periods().yearWindowState() : add->periods().tabWindowState();
            EXPECT_EQ(state.visible, !c.closes);
            if (c.closes) {
                EXPECT_EQ(alerts.count(), alertsBefore);
            } else {
                ASSERT_EQ(alerts.count(), alertsBefore + 1);
                EXPECT_EQ(alerts.last().title, m("Error!"));
                EXPECT_EQ(alerts.last().message,
                          side.year ? m("Please select a year.") : m("Please select a time period."));
                // The button of the two close checks is shown as it stands.
                EXPECT_EQ(alerts.last().buttons, QStringList{QStringLiteral("OK")});
            }
            // Opens the window again after a case that closed it, so that the next case starts
            // from a visible window.
            side.year ? add->periods().editYear() : add->periods().editList();
        }
    }
    // The popups wrote into the records themselves.
    const RecordPtr y = ctl.yearController->selectedObject();
    // "Q" was the last case and was refused, yet it stays in the record: a refused close keeps the
    // window open but takes nothing back.
    EXPECT_EQ(y->text(QStringLiteral("dateValue")), QStringLiteral("Q"));
    EXPECT_EQ(ctl.listController->selectedObject()->text(QStringLiteral("title")), QStringLiteral("Q"));
}

TEST_F(YearsAndTabs, DeletingAsksAndOnlyDeleteRemovesTheRecordWithItsContents)
{
    for (const Side& side : kSides) {
        SCOPED_TRACE(side.name);
        const auto y2014 = year(QStringLiteral("2014"));
        const auto y2015 = year(QStringLiteral("2015"));
        const auto jan = tab(y2015, QStringLiteral("Januar"));
        const auto feb = tab(y2015, QStringLiteral("Februar"));
        jan->mutableRecords(QStringLiteral("items")).append(Record::create(RecordType::Item));
        // The year has to be selected before the tab, because the list controller offers only the
        // tabs of the selected year.
        select(ctl.yearController, y2015);
        select(ctl.listController, jan);
        const auto removed = side.year ? y2015 : jan;
        // This has to refer to the live list, not to a copy, since it is looked at again after the
        // deletion.
        const auto& list = side.year ? client->records(QStringLiteral("theYears")) : y2015->records(QStringLiteral("thelists"));
        const auto del = [&] { side.year ? add->periods().deleteYear() : add->periods().deleteList(); };

        // The answer is queued before the command, which asks its question and acts on the reply
        // within the same call.
        alerts.queueAnswer(kAlertAlternate); // Cancel
        del();
        ASSERT_EQ(alerts.count(), 1);
        const Alert& a = alerts.last();
        if (side.year) {
            EXPECT_EQ(a.title, m("Delete Year"));
            EXPECT_EQ(a.message, m("Deleting years is permanent and cannot be undone. Do you really want to delete the selected year?"));
        } else {
            EXPECT_EQ(a.title, m("Delete Tab"));
            EXPECT_EQ(a.message, m("Deleting tabs is permanent and cannot be undone. Do you really want to delete the selected tab?"));
        }
        // The order matters: the first button is the default answer that deletes, the second the
        // alternate one that cancels.
        EXPECT_EQ(a.buttons, (QStringList{m("Delete"), m("Cancel")}));
        EXPECT_TRUE(list.contains(removed));
        // After a cancel the contents must be untouched too, not just the record that was to be
        // deleted.
        EXPECT_EQ(jan->records(QStringLiteral("items")).size(), 1);
        EXPECT_EQ(y2015->records(QStringLiteral("thelists")).size(), 2);

        alerts.queueAnswer(kAlertDefault); // Delete
        del();
        EXPECT_FALSE(list.contains(removed));
        if (side.year) {
            EXPECT_EQ(client->records(QStringLiteral("theYears")), RecordList{y2014});
            // The year went with its tabs: the lists below show the remaining year.
            EXPECT_EQ(ctl.yearController->selectedObject(), y2014);
            EXPECT_TRUE(ctl.listController->arrangedObjects().isEmpty());
        } else {
            EXPECT_EQ(y2015->records(QStringLiteral("thelists")), RecordList{feb});
            // The selection moves on to the tab that is left. It has no items, so the item list
            // becomes empty although the deleted tab had one.
            EXPECT_EQ(ctl.listController->selectedObject(), feb);
            EXPECT_TRUE(ctl.itemsController->arrangedObjects().isEmpty());
        }
        // Makes room for the second round. The list is changed behind the controller's back, so
        // the controller has to be told, and the alerts are cleared because each round expects its
        // first question to be number one.
        client->mutableRecords(QStringLiteral("theYears")).clear();
        ctl.yearController->contentDidChange();
        alerts.clear();
    }
}

TEST_F(YearsAndTabs, AWindowWhoseRecordWasDeletedCanBeClosed)
{
    add->periods().addYear();
    add->periods().addList();
    // One answer for each of the two deletions, used in turn. The tab goes first, because deleting
    // the year would take the tab with it.
    alerts.queueAnswers({kAlertDefault, kAlertDefault});
    add->periods().deleteList();
    add->periods().deleteYear();
    ASSERT_TRUE(client->records(QStringLiteral("theYears")).isEmpty());
    // Without a record there is no title of two characters to check, and the user could not choose
    // one either, so closing has to work without the usual complaint.
    add->periods().closeList();
    add->periods().closeYear();
    EXPECT_FALSE(add->periods().tabWindowState().visible);
    EXPECT_FALSE(add->periods().yearWindowState().visible);
    EXPECT_EQ(alerts.count(), 2); // the two delete questions only
}

TEST_F(YearsAndTabs, ATitleOutsideThePeriodNamesIsKept)
{
    const auto y = year(QStringLiteral("2015"));
    add->periods().addList();
    // The title need not be one of the names on offer. It is stored as given and closes the
    // window, but periodCode has an empty string for it.
    add->periods().choosePeriod(QStringLiteral("Sonderabrechnung"));
    add->periods().closeList();
    EXPECT_FALSE(add->periods().tabWindowState().visible);
    EXPECT_EQ(y->records(QStringLiteral("thelists")).first()->text(QStringLiteral("title")), QStringLiteral("Sonderabrechnung"));
    EXPECT_EQ(periodCode(QStringLiteral("Sonderabrechnung")), QString());
}

TEST(PeriodNames, TheSeventeenNamesAndTheirCodes)
{
    const QStringList names = periodNames();
    // One full year, four quarters and twelve months. The codes are 19 for the year, 41 to 44 for
    // the quarters and 01 to 12 for the months.
    ASSERT_EQ(names.size(), 17);
    const std::pair<const char*, const char*> cases[] = {
        {"Jahr", "19"},     {"1. Kalendervierteljahr", "41"}, {"2. Kalendervierteljahr", "42"},
        {"3. Kalendervierteljahr", "43"}, {"4. Kalendervierteljahr", "44"}, {"Januar", "01"},
        {"Februar", "02"},  {"M\xc3\xa4rz", "03"},           {"April", "04"},
        {"Mai", "05"},      {"Juni", "06"},                   {"Juli", "07"},
        {"August", "08"},   {"September", "09"},              {"Oktober", "10"},
        {"November", "11"}, {"Dezember", "12"},
    };
    // Checks the order as well as the codes, since each name is compared at its own index.
    for (size_t i = 0; i < std::size(cases); ++i) {
        const QString name = QString::fromUtf8(cases[i].first);
        EXPECT_EQ(names[qsizetype(i)], name);
        EXPECT_EQ(periodCode(name), QString::fromLatin1(cases[i].second)) << cases[i].first;
    }
    // The lookup is exact: another case, a trailing space or "ae" for the umlaut finds nothing,
    // and neither does a fifth quarter. The result is then an empty string.
    for (const char* other : {"", "Maerz", "januar", "Jahr ", "5. Kalendervierteljahr"})
        EXPECT_EQ(periodCode(QString::fromUtf8(other)), QString()) << other;
}

TEST(PeriodNames, YearChoicesRunFromTwoYearsAheadDownTo2000)
{
    const QStringList years = yearChoices(2015);
    // For 2015 the list starts at 2015 + 2 and includes both ends: 2017 - 2000 + 1 = 18 entries,
    // newest first.
    ASSERT_EQ(years.size(), 18);
    EXPECT_EQ(years.first(), QStringLiteral("2017"));
    EXPECT_EQ(years.last(), QStringLiteral("2000"));
}

TEST(YearsTabsTexts, GermanTextsOfTheMessages)
{
    // The language is given explicitly, so the result does not depend on the system it runs on.
    Localizer de(Localizer::Language::German);
    // Stops here if no translations were loaded, rather than reporting each text as wrong.
    ASSERT_TRUE(de.hasTranslations());
    // The English text itself is the key, so a changed wording in the code needs the same change
    // in the translations. The first two are alert messages and the third an alert title checked
    // above.
    const std::pair<const char*, const char*> cases[] = {
        {"You need to open a year first.", "Du musst zuerst ein Jahr öffnen."},
        {"Please select a time period.", "Bitte wähle einen Zeitraum aus."},
        {"Delete Tab", "Abrechnung löschen"},
    };
    for (const auto& [key, german] : cases)
        EXPECT_EQ(de.text(QString::fromUtf8(key)), QString::fromUtf8(german));
}
