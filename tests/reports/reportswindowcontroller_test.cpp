// Opening the custom reports, the window controller's set-up, the filter run
// and the chart page, the popovers and the manual.
#include "reports/reportswindowcontroller.h"

#include "platform/settingkeys.h"
#include "platform/testing/recordingpopover.h"
#include "reports/customreportchart.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QPointer>
#include <QSignalSpy>
#include <QWidget>

#include "reportsfixture.h"

using namespace selvano;
using namespace reportsfixtures;

namespace {

// Tests the launcher and controller of the custom reports with plain widgets and a recording
// popover in place of the real window. openReports() gathers the entries of the client's years,
// sets the period and builds a controller with its window; setFilter() then narrows the entries at
// once and delivers the chart page 0.3 seconds later. Time moves only when a test advances the
// scheduler, so both sides of a delay can be checked. The expected counts and sums come from four
// incomes of 119.00, 238.00, 11.90 and 1,190.00. Each further opening replaces the controller.
Date at(int y, int m, int d, int h = 12)
{
    return Date::fromDateTime(QDateTime(QDate(y, m, d), QTime(h, 0)));
}

// The net amount is derived at 19 %, so a gross of 119.00 gives about 100.00. Without an account
// the field is still set, to an empty text.
RecordPtr datedIncome(Date date, float gross, const QString& account = {})
{
    RecordPtr e = income(gross, gross / 1.19f);
    e->setValue(QStringLiteral("date"), Value::date(date));
    e->setValue(QStringLiteral("account"), Value::string(account));
    return e;
}

RecordPtr named(RecordType type, const QString& title)
{
    RecordPtr r = Record::create(type);
    r->setValue(QStringLiteral("title"), Value::string(title));
    return r;
}

// Spreads four incomes over three years that are listed newest first. The earliest entry is
// therefore gathered last, and a begin date taken from the first gathered entry would be wrong.
// The account "Bürobedarf" is on one entry only, which makes it a filter with a single hit.
class CustomReportsTest : public JournalTest {
protected:
    CustomReportsTest()
    {
        // Years as the list shows them: 2016, 2015 (the fixture's), 2014.
        year->mutableRecords(QStringLiteral("thelists")) = {
            tab(QStringLiteral("Q1 2015"), {datedIncome(at(2015, 2, 1), 119.0f, QStringLiteral("Bürobedarf"))})};
        y2016 = Record::create(RecordType::Year);
        y2016->setValue(QStringLiteral("dateValue"), Value::string(QStringLiteral("2016")));
        // March stands before January here, so the gathered list comes out right only if the
        // entries are sorted by date.
        y2016->mutableRecords(QStringLiteral("thelists")) = {
            tab(QStringLiteral("Q1 2016"), {datedIncome(at(2016, 3, 1), 238.0f), datedIncome(at(2016, 1, 5), 11.9f)})};
        y2014 = Record::create(RecordType::Year);
        y2014->setValue(QStringLiteral("dateValue"), Value::string(QStringLiteral("2014")));
        y2014->mutableRecords(QStringLiteral("thelists")) = {
            tab(QStringLiteral("Q1 2014"), {datedIncome(at(2014, 1, 3), 1190.0f)})};
        client->mutableRecords(QStringLiteral("theYears")) = {y2016, year, y2014};
        client->mutableRecords(QStringLiteral("accounts")) = {named(RecordType::Account, QStringLiteral("Bürobedarf"))};
        client->mutableRecords(QStringLiteral("groups")) = {named(RecordType::Group, QStringLiteral("Reisen"))};
        // The years, accounts and groups were replaced directly in the client's record; without
        // this call the list controllers would not know of them.
        refreshLists();
        // Runs at every opening, and each new controller gets the same popover, views and manual
        // address. All showings thus end up in one recording, across openings.
        controller->customReports().setReportsWindowMaker([this](ReportsWindowController& c) {
            auto* w = new QWidget;
            c.setWindow(w);
            c.help().setPopover(&popover, &helpView, &settingsView, &helpButton);
            c.help().setManualUrl(QUrl(QStringLiteral("https://dravik.example/ibook/")));
            windows << w;
        });
        // Keeps the help from showing by itself; the help test switches it on where it needs it.
        settings.set(settingkeys::alwaysShowReportsHelp, false);
    }

    // Valid only after openReports(). A reference taken here must not be used after the next
    // opening, which deletes the controller.
    ReportsWindowController& reports() { return *controller->customReports().reportsController(); }

    RecordPtr y2016, y2014;
    RecordingPopover popover;
    QWidget helpView, settingsView, helpButton;
    // A deleted window leaves a null entry behind, so the size counts the openings and each entry
    // tells whether its window still lives.
    QList<QPointer<QWidget>> windows;
};

} // namespace

TEST_F(CustomReportsTest, OpeningGathersEveryYearAndStartsThePeriodAtTheEarliestEntry)
{
    // The gathering order expected below rests on this order of the years, so it is checked first.
    ASSERT_EQ(ctl.yearController->arrangedCount(), 3);
    ASSERT_EQ(ctl.yearController->arrangedObjectAt(0), y2016);
    QSignalSpy progress(&controller->customReports(), &CustomReportsLauncher::reportsProgressChanged);
    // Moves the clock away from the fixture's set-up, so that a time taken there could not pass
    // for the moment of opening.
    scheduler.advance(1000.0);
    // The clock stands still during the opening, so the period's end and the report date can be
    // compared for equality.
    const Date opened = Date::now();

    controller->customReports().openReports();

    ASSERT_NE(controller->customReports().reportsController(), nullptr);
    // One signal shows the progress and one ends it, both before openReports() returns.
    EXPECT_EQ(progress.count(), 2);
    EXPECT_FALSE(controller->customReports().reportsProgressShown());
    // Every entry once: 2016 (by date), 2015, 2014.
    RecordList expected = {y2016->records(QStringLiteral("thelists"))[0]->records(QStringLiteral("items"))[1],
                           y2016->records(QStringLiteral("thelists"))[0]->records(QStringLiteral("items"))[0],
                           year->records(QStringLiteral("thelists"))[0]->records(QStringLiteral("items"))[0],
                           y2014->records(QStringLiteral("thelists"))[0]->records(QStringLiteral("items"))[0]};
    EXPECT_EQ(reports().array(), expected);
    // The period: from the 2014 entry of 3 January, not the first gathered, to the opening moment.
    const CustomReportFilter& filter = reports().filterFields().filter();
    ASSERT_TRUE(filter.beginDate);
    // Noon is the default hour of at(); the begin keeps the entry's full time and is not moved to
    // the start of the day.
    EXPECT_EQ(*filter.beginDate, at(2014, 1, 3));
    ASSERT_TRUE(filter.endDate);
    EXPECT_EQ(*filter.endDate, opened);
    EXPECT_EQ(reports().filterFields().accountTitles(), QStringList{QStringLiteral("Bürobedarf")});
    EXPECT_EQ(reports().filterFields().categoryTitles(), QStringList{QStringLiteral("Reisen")});
    EXPECT_EQ(reports().reportTitle(), QStringLiteral("Report"));
    EXPECT_EQ(reports().reportDate(), opened);
    // Shown, switches off, the blank page, the outputs disabled.
    EXPECT_EQ(reports().windowState().broughtToFront, 1);
    EXPECT_FALSE(filter.filterAccount || filter.filterCategory || filter.filterCustom);
    // The blank page is a single space, not an empty text.
    EXPECT_EQ(reports().windowState().page, QStringLiteral(" "));
    EXPECT_FALSE(reports().windowState().areButtonsEnabled);
    // Neither a switch nor a new date starts a run; both only change what the next setFilter()
    // will use.
    reports().filterFields().setFilterAccount(true);
    reports().filterFields().setEndDate(at(2020, 1, 1));
    EXPECT_FALSE(reports().windowState().areButtonsEnabled) << "only the filter run enables the outputs";
}

TEST_F(CustomReportsTest, AFilterRunBlanksThePageAndShowsTheChartAThirdOfASecondLater)
{
    controller->customReports().openReports();
    ReportsWindowController& r = reports();
    r.setFilter();
    // The outputs are enabled as soon as the run starts, while the page is still pending.
    EXPECT_TRUE(r.windowState().areButtonsEnabled);
    EXPECT_TRUE(r.windowState().busy());
    EXPECT_EQ(r.windowState().page, QStringLiteral(" "));
    // The clock stands in June 2015: the entries of 2016 lie after the opening moment.
    EXPECT_EQ(r.arrayController()->arrangedCount(), 2);
    // Just short of the 0.3 seconds nothing may have happened yet; the next 0.01 completes them.
    scheduler.advance(0.29);
    EXPECT_TRUE(r.windowState().busy());
    scheduler.advance(0.01);
    EXPECT_FALSE(r.windowState().busy());
    EXPECT_TRUE(r.windowState().page.contains(QStringLiteral("Entries: 2")));
    // The entries of 2015 and 2014 add up to 119.00 + 1,190.00 = 1,309.00.
    EXPECT_TRUE(r.windowState().page.contains(QStringLiteral("1,309.00 EUR")));

    // Moving the end takes them in.
    r.filterFields().setEndDate(at(2030, 1, 1));
    r.setFilter();
    scheduler.advance(0.3);
    EXPECT_TRUE(r.windowState().page.contains(QStringLiteral("Entries: 4")));
    // The two entries of 2016 add 238.00 and 11.90 to the 1,309.00.
    EXPECT_TRUE(r.windowState().page.contains(QStringLiteral("1,558.90 EUR")));

    // Narrowed to the account: one entry; the result is what the outputs read.
    r.filterFields().setFilterAccount(true);
    // The text "buro" finds "Bürobedarf": the comparison ignores case and the umlaut's dots and is
    // content with a part of the title.
    r.filterFields().setSelectedAccount(QStringLiteral("buro"));
    r.setFilter();
    // A later run blanks the page again, so the old figures are not left standing under the new
    // filter.
    EXPECT_EQ(r.windowState().page, QStringLiteral(" "));
    scheduler.advance(0.3);
    EXPECT_TRUE(r.windowState().page.contains(QStringLiteral("Entries: 1")));
    const CustomReportResult result = r.result();
    ASSERT_EQ(result.count(), 1);
    EXPECT_EQ(result.entries.first()->text(QStringLiteral("account")), QStringLiteral("Bürobedarf"));
    // With one entry nothing is rounded in adding up, so the float can be compared exactly.
    EXPECT_EQ(result.totals.incomeGross, 119.0f);

    // Moving the period leaves the 2014 entry out.
    r.filterFields().setFilterAccount(false);
    // The end is still in 2030, so the entries of 119.00, 238.00 and 11.90 remain.
    r.filterFields().setBeginDate(at(2015, 1, 1));
    r.setFilter();
    scheduler.advance(0.3);
    EXPECT_EQ(r.result().count(), 3);
}

TEST_F(CustomReportsTest, AClientWithoutEntriesOpensWithoutABeginAndCountsZero)
{
    // Only the tabs are removed. The three years stay, so the gathering still walks through them
    // and finds nothing.
    for (const RecordPtr& y : {y2016, year, y2014})
        y->mutableRecords(QStringLiteral("thelists")).clear();
    refreshLists();
    controller->customReports().openReports();
    // Without an entry there is no earliest date. The begin stays unset, and the filter run below
    // has to cope with that.
    EXPECT_FALSE(reports().filterFields().filter().beginDate);
    EXPECT_TRUE(reports().array().isEmpty());
    reports().setFilter();
    scheduler.advance(0.3);
    EXPECT_TRUE(reports().windowState().page.contains(QStringLiteral("Entries: 0")));
    EXPECT_EQ(reports().result().count(), 0);
}

TEST_F(CustomReportsTest, TheChartScriptIsCopiedWhenMissingKeptWhenPresentAndReadOnce)
{
    const QString copy = controller->output().chain().supportFilePath(kChartScriptFile);
    // Starts without a copy in the support folder, so that the opening has to put one there.
    QFile::remove(copy);
    controller->customReports().openReports();
    ASSERT_TRUE(QFile::exists(copy));
    QFile shipped(QStringLiteral(SELVANO_SOURCE_RESOURCES "/charts.js"));
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    const QString shippedText = QString::fromUtf8(shipped.readAll());
    EXPECT_EQ(reports().scriptPath(), copy);
    EXPECT_EQ(reports().script(), shippedText);

    // The user's own copy stays and is used; a change shows at the next opening only.
    testsupport::writeFile(copy, QByteArray("/* mine %CURRENCY% */"));
    // The second opening finds a file in place, leaves it alone and reads it anew.
    controller->customReports().openReports();
    EXPECT_EQ(reports().script(), QStringLiteral("/* mine %CURRENCY% */"));
    testsupport::writeFile(copy, QByteArray("/* changed */"));
    reports().setFilter();
    scheduler.advance(0.3);
    // The run uses the text read at the opening, not the file changed since. It also puts the
    // currency from the settings in place of %CURRENCY%.
    EXPECT_TRUE(reports().windowState().page.contains(QStringLiteral("/* mine EUR */")));
    QFile kept(copy);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    // Neither the opening nor the run wrote over the user's file.
    EXPECT_EQ(kept.readAll(), QByteArray("/* changed */"));
}

TEST_F(CustomReportsTest, WithoutTheTemplateThePageSaysSoAndTheWindowWorksOn)
{
    // Opening first leaves the chart script in the support folder. The paths set up below differ
    // only in their resources folder, so the script can still be found there.
    controller->customReports().openReports();
    Paths::Roots roots = paths.roots();
    roots.resources = testsupport::home() + QStringLiteral("/no-resources");
    Paths elsewhere(roots);
    services.paths = &elsewhere;
    // Built directly, without the launcher, so it has no gathered entries, no window and no period
    // until the next line sets one.
    ReportsWindowController r(services);
    r.filterFields().setBeginDate(at(2014, 1, 1), at(2030, 1, 1));
    r.setFilter();
    scheduler.advance(0.3);
    // A missing template still ends the run; the controller must not stay busy.
    EXPECT_FALSE(r.windowState().busy());
    EXPECT_TRUE(r.windowState().page.contains(QStringLiteral("template is missing")));
    // The services outlive this test's local paths, so the pointer has to go back before
    // `elsewhere` is destroyed.
    services.paths = &paths;
}

TEST_F(CustomReportsTest, HelpShowsByItselfOnlyWithTheSettingPopoversByTag)
{
    controller->customReports().openReports();
    // A full second is well past the 0.3 at which the help would have appeared.
    scheduler.advance(1.0);
    EXPECT_TRUE(popover.showings().empty());

    settings.set(settingkeys::alwaysShowReportsHelp, true);
    // The setting takes effect at an opening, so the window is opened again after the change.
    controller->customReports().openReports();
    scheduler.advance(0.29);
    EXPECT_TRUE(popover.showings().empty());
    scheduler.advance(0.01);
    ASSERT_EQ(popover.showings().size(), 1u);
    EXPECT_EQ(popover.showings()[0].view, &helpView);
    // The help that shows by itself hangs on the window's help button, whereas a popover asked for
    // below hangs on its sender.
    EXPECT_EQ(popover.showings()[0].anchor, &helpButton);

    QWidget sender;
    reports().help().showPopover(ReportsWindowHelp::kSettingsTag, &sender);
    reports().help().showPopover(ReportsWindowHelp::kHelpTag, &sender);
    // Tag 3 belongs to no popover and shows nothing: one showing from the opening and two from the
    // lines above make the three expected next.
    reports().help().showPopover(3, &sender);
    ASSERT_EQ(popover.showings().size(), 3u);
    EXPECT_EQ(popover.showings()[1].view, &settingsView);
    EXPECT_EQ(popover.showings()[1].anchor, &sender);
    EXPECT_EQ(popover.showings()[2].view, &helpView);
    EXPECT_EQ(popover.showings()[2].anchor, &sender);
}

TEST_F(CustomReportsTest, TheManualOpensItsWebPageAndARefusalBeeps)
{
    controller->customReports().openReports();
    reports().help().showIBookWindow();
    EXPECT_EQ(workspace.arguments(RecordingWorkspace::Call::Kind::OpenUrl),
              QStringList{QStringLiteral("https://dravik.example/ibook/")});
    EXPECT_EQ(alerts.beeps(), 0);
    // From here on the workspace refuses to open addresses. The beep must come from this refusal,
    // as the first, successful call left the count at zero.
    workspace.setResult(RecordingWorkspace::Call::Kind::OpenUrl, false);
    reports().help().showIBookWindow();
    EXPECT_EQ(alerts.beeps(), 1);
}

TEST_F(CustomReportsTest, ASecondOpeningReplacesControllerAndWindowAndPendingStepsDieWithThem)
{
    controller->customReports().openReports();
    // Watches the first controller without owning it, so the check below can tell that the second
    // opening deleted it.
    QPointer<ReportsWindowController> first = controller->customReports().reportsController();
    first->setFilter(); // the chart page is pending
    controller->customReports().openReports();
    // The deletion has to happen during the opening, since nothing processes events in between.
    EXPECT_TRUE(first.isNull());
    ASSERT_EQ(windows.size(), 2);
    EXPECT_TRUE(windows[0].isNull());
    EXPECT_FALSE(windows[1].isNull());
    scheduler.advance(0.3); // the first one's step finds nothing
    // Had the first controller's pending step reached the second one, its page would no longer be
    // blank. The enabled outputs of the first do not carry over either.
    EXPECT_FALSE(reports().windowState().areButtonsEnabled);
    EXPECT_EQ(reports().windowState().page, QStringLiteral(" "));
}
