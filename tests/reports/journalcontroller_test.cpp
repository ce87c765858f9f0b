/*
 * Tests the journal window from opening to the finished output: which openings are refused, how
 * choosing a report enables the buttons, and what preview, print and export do step by step. Most
 * output tests call openAndChoose(), start one action and then move the scheduler on by hand; the
 * PDF is made after one second, and the preview or the year export follows after two. The actions
 * leave their request in settings flags, which the later steps read and the tests check. Alerts,
 * preview, print panel and workspace are fakes that record what reached them.
 */
#include "reports/journalcontroller.h"

#include <gtest/gtest.h>

#include "reportsfixture.h"
#include "support/testsupport.h"

using namespace selvano;
using namespace reportsfixtures;

namespace {

class JournalControllerTest : public JournalTest {
protected:
    // Every test starts with tabs in place, so the window may be opened. Only the test of refused
    // openings takes them away.
    JournalControllerTest() { addTabs(exampleTabs()); }

    // Old render files that every report removes first.
    void writeStaleRenderFiles()
    {
        // The contents are chosen to differ from a real result, so a page that was not written
        // anew would be noticed.
        testsupport::writeFile(htmlPath(), "<p>old report</p>");
        testsupport::writeFile(pdfPath(), "%PDF old");
    }
    QByteArray page() const { return testsupport::readFile(htmlPath()); }
};

using Call = RecordingWorkspace::Call;

} // namespace

// ---- Opening and choosing ---------------------------------------------------------------

TEST_F(JournalControllerTest, OpeningIsRefusedWithoutAFirstEntryOrATab)
{
    struct Case {
        bool firstStepsDone;
        bool tabs;
        const char* message;
    };
    // With both the first entry and the tabs missing, the message about the first entry wins, so
    // that check comes first. The order of the cases matters: once a case has removed the tabs,
    // they stay away for those after it.
    const Case cases[] = {
        {false, true, "You need to create a tab and at least one entry first."},
        {false, false, "You need to create a tab and at least one entry first."},
        {true, false, "You need to create a tab first."},
    };
    for (const Case& c : cases) {
        alerts.clear();
        settings.setBool(QStringLiteral("firstStepsDone"), c.firstStepsDone);
        // The patience hint is left on here, and still just one alert is expected: a refused
        // opening shows its error without the hint.
        settings.setBool(QStringLiteral("geduld"), false);
        // Removes by means of a copy of the list, since the controller's own list shrinks during
        // the removal.
        if (!c.tabs)
            ctl.listController->removeObjects(RecordList(ctl.listController->arrangedObjects()));
        controller->output().openJournalWindow();
        ASSERT_EQ(alerts.count(), 1) << c.message;
        EXPECT_EQ(alerts.last().title, QStringLiteral("Error!"));
        EXPECT_EQ(alerts.last().message, QString::fromLatin1(c.message));
        EXPECT_EQ(alerts.last().buttons, QStringList{QStringLiteral("OK")});
        EXPECT_FALSE(controller->output().windowState().visible);
        EXPECT_EQ(controller->output().windowState().broughtToFront, 0);
        EXPECT_TRUE(flag(settingkeys::journalButtonsHidden));
    }
    EXPECT_TRUE(localizer.keys().contains(QStringLiteral("You need to create a tab first.")));
}

TEST_F(JournalControllerTest, PatienceHintComesBeforeEveryOpeningUnlessSwitchedOff)
{
    settings.setBool(QStringLiteral("geduld"), false);
    controller->output().openJournalWindow();
    controller->output().openJournalWindow();
    // One hint for each opening, and the window came to the front both times: the hint does not
    // stop the opening.
    ASSERT_EQ(alerts.count(), 2);
    EXPECT_EQ(alerts.shown()[0].alert.title, QStringLiteral("Patience!"));
    EXPECT_TRUE(alerts.shown()[1].alert.message.startsWith(QStringLiteral("Creating reports is a lot of work")));
    EXPECT_EQ(controller->output().windowState().broughtToFront, 2);

    settings.setBool(QStringLiteral("geduld"), true);
    controller->output().openJournalWindow();
    EXPECT_EQ(alerts.count(), 2);
    EXPECT_EQ(controller->output().windowState().broughtToFront, 3);
}

TEST_F(JournalControllerTest, OpeningResetsTheChoiceAndChoosingEnablesTheOutput)
{
    // A choice left from earlier, which the opening must set back to 0.
    settings.set(settingkeys::selectedJournalTag, 3);
    settings.set(settingkeys::selectedJournalPane, 2);
    controller->output().openJournalWindow();
    // A reference, so the checks below always see the current state and not a copy from this
    // moment.
    const JournalWindowState& st = controller->output().windowState();
    EXPECT_TRUE(st.visible);
    EXPECT_EQ(st.reportButtonOn, (std::array<bool, 4>{false, false, false, false}));
    EXPECT_FALSE(st.outputButtonsEnabled);
    EXPECT_TRUE(st.indicatorHidden);
    EXPECT_EQ(integer(settingkeys::selectedJournalTag), 0);
    EXPECT_EQ(integer(settingkeys::selectedJournalPane), 0);
    EXPECT_TRUE(flag(settingkeys::journalButtonsHidden));

    for (int tag = 1; tag <= 4; ++tag) {
        // Opening again clears the previous choice, so each tag is tried from the same starting
        // point.
        controller->output().openJournalWindow();
        controller->output().journalButtonTagAction(tag);
        EXPECT_TRUE(st.outputButtonsEnabled) << tag;
        EXPECT_FALSE(flag(settingkeys::journalButtonsHidden)) << tag;
        EXPECT_EQ(integer(settingkeys::selectedJournalTag), tag);
        // Tags run from 1 to 4 and the buttons from index 0 to 3; exactly the button of the chosen
        // tag may be on.
        for (int t = 1; t <= 4; ++t)
            EXPECT_EQ(st.reportButtonOn[size_t(t - 1)], t == tag) << tag << " " << t;
    }
    // Another tag enables the output but changes neither the choice nor the buttons.
    controller->output().journalButtonTagAction(7);
    // Still the 4 from the last round of the loop above.
    EXPECT_EQ(integer(settingkeys::selectedJournalTag), 4);
    EXPECT_TRUE(st.reportButtonOn[3]);
}

// ---- The output chain -----------------------------------------------------------------

TEST_F(JournalControllerTest, PreviewRendersAfterOneSecondAndShowsAfterTwo)
{
    writeStaleRenderFiles();
    openAndChoose(1);
    controller->output().previewJournal();

    // t = 0: flags, busy display, old files gone, the page written.
    EXPECT_TRUE(flag(settingkeys::journalShowPreview));
    EXPECT_FALSE(flag(settingkeys::journalPrint));
    EXPECT_FALSE(flag(settingkeys::journalExport));
    EXPECT_TRUE(flag(settingkeys::journalNotForTaxAdviser));
    EXPECT_TRUE(controller->output().windowState().busy());
    EXPECT_EQ(preview.cleared, 1);
    // The old PDF has to go at once. It also makes the later check for "%PDF" mean something,
    // because the old file began with the same characters.
    EXPECT_FALSE(QFile::exists(pdfPath()));
    EXPECT_TRUE(page().contains("<h3><b>Turnover, 2015</b></h3>"));
    EXPECT_TRUE(page().startsWith("<font face=\"Helvetica\"><b>Letterhead</b><h2>Muster GmbH</h2>"));
    EXPECT_EQ(settings.stringValue(QStringLiteral("printFooter")), QStringLiteral("Muster GmbH · Turnover, 2015 · Page "));

    // 0.999 and 0.001 add up to the full second, which pins down the moment at which the PDF is
    // made.
    scheduler.advance(0.999);
    EXPECT_FALSE(QFile::exists(pdfPath()));
    scheduler.advance(0.001);
    EXPECT_TRUE(testsupport::readFile(pdfPath()).startsWith("%PDF"));
    // The PDF is there, but showing it is a step of its own, one second later; until then the
    // window stays busy.
    EXPECT_TRUE(preview.shown.isEmpty());
    EXPECT_TRUE(controller->output().windowState().busy());

    scheduler.advance(1.0);
    EXPECT_EQ(preview.title, QStringLiteral("Preview - Turnover"));
    EXPECT_EQ(preview.shown, QStringList{pdfPath()});
    EXPECT_FALSE(controller->output().windowState().busy());
    EXPECT_FALSE(controller->output().windowState().contentHidden);
    // The request is cleared once it has been carried out, so it cannot start a second output. The
    // mark that the report is not for the tax adviser stays.
    EXPECT_FALSE(flag(settingkeys::journalShowPreview));
    EXPECT_FALSE(flag(settingkeys::journalPrint));
    EXPECT_FALSE(flag(settingkeys::journalExport));
    EXPECT_TRUE(flag(settingkeys::journalNotForTaxAdviser));
    EXPECT_TRUE(workspace.calls().empty());
    EXPECT_EQ(alerts.count(), 0);
}

TEST_F(JournalControllerTest, PreviewInTheSystemViewerStillTitlesThePreviewWindow)
{
    settings.setBool(QStringLiteral("loadInPreview.app"), true);
    openAndChoose(1);
    controller->output().previewJournal();
    // One advance covers both steps, including the second, which comes a second after the first.
    scheduler.advance(2.0);
    EXPECT_EQ(workspace.arguments(Call::Kind::OpenFile), QStringList{pdfPath()});
    EXPECT_TRUE(preview.shown.isEmpty());
    EXPECT_EQ(preview.title, QStringLiteral("Preview - Turnover"));
    EXPECT_FALSE(controller->output().windowState().busy());
}

TEST_F(JournalControllerTest, PrintShowsThePanelAtOnceAndRendersOneSecondLater)
{
    // Both start with the value that would fail, so the test also fails if the panel never runs.
    bool busyWhilePanel = true;
    bool pageWhilePanel = false;
    printPanel.onRun = [&] {
        busyWhilePanel = controller->output().windowState().busy();
        pageWhilePanel = QFile::exists(htmlPath());
    };
    openAndChoose(1);
    controller->output().printJournal();
    // The panel runs inside printJournal(), with the page already written and the window not busy.
    // The PDF in the support folder is not needed for it and comes a second later.
    EXPECT_EQ(printPanel.runs, 1);
    EXPECT_FALSE(busyWhilePanel);
    EXPECT_TRUE(pageWhilePanel);
    EXPECT_TRUE(QFile::exists(printPanel.outputPath));
    EXPECT_FALSE(QFile::exists(pdfPath()));

    scheduler.advance(0.999);
    EXPECT_FALSE(QFile::exists(pdfPath()));
    scheduler.advance(0.001);
    EXPECT_TRUE(QFile::exists(pdfPath()));
    // Far beyond the second step: a print job ends with the PDF, with no preview, no system viewer
    // and no second panel.
    scheduler.advance(5.0);
    EXPECT_TRUE(preview.shown.isEmpty());
    EXPECT_TRUE(workspace.calls().empty());
    EXPECT_EQ(printPanel.runs, 1);
    EXPECT_TRUE(flag(settingkeys::journalPrint)); // until the next action
    EXPECT_FALSE(flag(settingkeys::journalShowPreview));
    EXPECT_FALSE(flag(settingkeys::journalExport));
}

TEST_F(JournalControllerTest, ExportStoresTheSuggestedNameAndEndsInTheYearExport)
{
    openAndChoose(1);
    controller->output().exportJournal();
    // The suggested name is made of the year and the report's title. It is stored at once, before
    // the PDF exists.
    EXPECT_EQ(settings.get(settingkeys::journalExportTitle), QStringLiteral("2015 | Turnover"));
    EXPECT_FALSE(flag(settingkeys::journalShowPreview));
    EXPECT_FALSE(flag(settingkeys::journalPrint));
    EXPECT_TRUE(flag(settingkeys::journalExport));
    EXPECT_TRUE(flag(settingkeys::journalNotForTaxAdviser));
    EXPECT_TRUE(controller->output().windowState().busy());
    scheduler.advance(1.0);
    EXPECT_TRUE(QFile::exists(pdfPath()));
    // Making the PDF does not end the busy display; the year export one second later does.
    EXPECT_TRUE(controller->output().windowState().busy());
    scheduler.advance(1.0);
    EXPECT_FALSE(controller->output().windowState().busy());
    EXPECT_TRUE(preview.shown.isEmpty());

    // Without a chosen report the name is the bare year, and the window does not stay busy.
    controller->output().openJournalWindow();
    controller->output().exportJournal();
    EXPECT_EQ(settings.get(settingkeys::journalExportTitle), QStringLiteral("2015"));
    EXPECT_FALSE(controller->output().windowState().busy());
}

TEST_F(JournalControllerTest, TheShowStepRunsBeforeTheYearExportWhenBothAreAsked)
{
    openAndChoose(1);
    controller->output().previewJournal();
    // Set after the preview has started, so both requests are waiting when the second step comes.
    // The preview must not be lost to the export.
    settings.set(settingkeys::journalExport, true);
    scheduler.advance(2.0);
    EXPECT_EQ(preview.shown.size(), 1);
    EXPECT_FALSE(controller->output().windowState().busy());
}

// A page that cannot be written, or a PDF that cannot be rendered: the alert,
// nothing follows, and the window works again.
TEST_F(JournalControllerTest, FailuresAlertAndEndTheBusyDisplay)
{
    struct Case {
        const char* blocked; // a folder where the render file goes
        bool pageWritten;
    };
    // The first case blocks the page itself, so nothing is written. The second lets the page
    // through and blocks only the PDF, so the page exists while the alert is the same.
    const Case cases[] = {{kJournalPageHtmlFile, false}, {kJournalPagePdfFile, true}};
    for (const Case& c : cases) {
        alerts.clear();
        // Clears away the folder that blocked the previous case. The next line then creates the
        // support folder again together with the new blocking folder.
        QDir(paths.supportFolder()).removeRecursively();
        QDir().mkpath(controller->output().chain().supportFilePath(c.blocked));
        openAndChoose(1);
        controller->output().previewJournal();
        scheduler.advance(3.0);
        ASSERT_EQ(alerts.count(), 1) << c.blocked;
        EXPECT_EQ(alerts.last().title, QStringLiteral("Ooops!"));
        EXPECT_EQ(alerts.last().message, QStringLiteral("Something went wrong while generating the reports. If this "
                                                        "happens again, please contact the Dravik Support."));
        // Asks for a file and not just for something at that path, because the blocking folder
        // exists there too.
        EXPECT_EQ(QFileInfo(htmlPath()).isFile(), c.pageWritten) << c.blocked;
        EXPECT_FALSE(QFileInfo(pdfPath()).isFile());
        EXPECT_TRUE(preview.shown.isEmpty());
        EXPECT_FALSE(controller->output().windowState().busy()) << c.blocked;
        EXPECT_FALSE(controller->output().windowState().contentHidden) << c.blocked;
        // After the failure no step may be left waiting, or it would run into the next case.
        EXPECT_EQ(scheduler.pendingCount(), 0);
    }
}

TEST_F(JournalControllerTest, WithoutAChosenReportTheOutputDoesNotLeaveTheWindowBusy)
{
    openAndChoose(0); // enables the output buttons, chooses nothing
    controller->output().previewJournal();
    EXPECT_FALSE(controller->output().windowState().busy());
    EXPECT_TRUE(preview.title.isEmpty());
    EXPECT_EQ(scheduler.pendingCount(), 0);
    // Nothing was chosen, so the output stops before the page is written and no step is scheduled.
    EXPECT_FALSE(QFile::exists(htmlPath()));
}

// ---- Scratch list, DATEV hint --------------------------------------------------------------

TEST_F(JournalControllerTest, EndGeneratingEmptiesTheWholeScratchListAndItsFilter)
{
    ArrayController* scratch = ctl.tempItemsController;
    ASSERT_NE(scratch, nullptr);
    ASSERT_EQ(scratch->sortDescriptors().size(), 1);
    EXPECT_EQ(scratch->sortDescriptors()[0].keyPath, QStringLiteral("properties.date"));
    EXPECT_TRUE(scratch->sortDescriptors()[0].ascending);

    const RecordPtr kept = income(1.0f, 1.0f);
    kept->setValue(QStringLiteral("title"), Value::string(QStringLiteral("Kaffee")));
    for (const RecordPtr& e : {income(2.0f, 2.0f), kept, expense(-3.0f, -3.0f)})
        scratch->addObject(e);
    // Hides one of the three entries, so the list shows two. Removing only what is shown would
    // leave the hidden one behind.
    scratch->setFilterPredicate([](const Record& r) { return r.text(QStringLiteral("title")) != QLatin1String("Kaffee"); });
    ASSERT_EQ(scratch->arrangedCount(), 2);

    controller->output().endGenerating();
    EXPECT_FALSE(scratch->hasFilterPredicate());
    EXPECT_EQ(scratch->arrangedCount(), 0);
    // Looks at the list underneath and not at the shown part, so an entry that the filter had
    // hidden would be found here.
    EXPECT_TRUE(scratch->content()->isEmpty());
}

TEST_F(JournalControllerTest, DatevHintOnlyForTheDatevKindUntilSwitchedOff)
{
    // Another kind of export, for which the hint must stay away.
    settings.set(settingkeys::selectedYearExport, 2);
    controller->output().journalTagKindAction();
    EXPECT_EQ(alerts.count(), 0);

    settings.set(settingkeys::selectedYearExport, 99);
    controller->output().journalTagKindAction();
    ASSERT_EQ(alerts.count(), 1);
    EXPECT_EQ(alerts.last().title, QStringLiteral("IMPORTANT!"));
    EXPECT_EQ(alerts.last().buttons,
              (QStringList{QStringLiteral("OK, I know what I'm doing"), QStringLiteral("OK, please don't show again")}));
    // The alert was not given a queued answer here, and the hint stays switched on.
    EXPECT_FALSE(flag(settingkeys::dontShowDatevJournalHint));

    // The alternate answer switches the hint off. The alert still appears this time, as the second
    // one, and the call after it adds no third.
    alerts.queueAnswer(kAlertAlternate);
    controller->output().journalTagKindAction();
    EXPECT_TRUE(flag(settingkeys::dontShowDatevJournalHint));
    controller->output().journalTagKindAction();
    EXPECT_EQ(alerts.count(), 2);
}
