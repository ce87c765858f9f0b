/*
 * Drives a JournalWindow through its widgets against the fixture's controller and settings, and
 * checks that both sides stay in step. A test builds the window, opens it through the controller's
 * output, then clicks buttons or changes settings and looks at the other side: stored tags,
 * alerts, previews, window state. A started job stays pending until the test advances the
 * scheduler, which lets the busy display be checked in between.
 */
#include "reports/journalwindow.h"

#include "platform/localization.h"
#include "reports/journalcontroller.h"
#include "reports/taxadviserbutton.h"
#include "vat/previewwindow.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QThread>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>

#include "reportsfixture.h"

using namespace selvano;
using namespace reportsfixtures;

namespace {

class JournalWindowTest : public JournalTest {
protected:
    // The entries are in place before a test body builds its window.
    JournalWindowTest() { addTabs(exampleTabs()); }

    template <typename T>
    T* child(JournalWindow& w, const char* name)
    {
        // The search goes down the whole widget tree. It gives null unless a child has both this
        // object name and the type T.
        return w.findChild<T*>(QString::fromLatin1(name));
    }

    // With SELVANO_SCREENSHOTS set to a folder, the window's picture goes there.
    static void screenshot(QWidget& w, const QString& name)
    {
        const QString folder = qEnvironmentVariable("SELVANO_SCREENSHOTS");
        // Returning before the wait spares ordinary runs the 700 ms per picture.
        if (folder.isEmpty())
            return;
        QDir().mkpath(folder);
        // The PDF view renders its pages in the background.
        QElapsedTimer waited;
        waited.start();
        // Pages finished in the background reach the widget through the event loop, so events have
        // to be handled during the wait; one plain sleep would leave the old picture. With 20 ms
        // of sleep per round this is at most about 35 rounds.
        while (waited.elapsed() < 700) {
            QApplication::processEvents();
            QThread::msleep(20);
        }
        w.grab().save(QDir(folder).filePath(name + QStringLiteral(".png")));
    }
};

} // namespace

TEST_F(JournalWindowTest, ShowsTheControllersStateAndSendsItsCommands)
{
    // Declared before the window, which gets its address, so it is destroyed after the window.
    Localizer german(Localizer::Language::German);
    JournalWindow window(controller.get(), &german, &settings);
    controller->output().openJournalWindow();
    ASSERT_TRUE(window.isVisible());
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Jahresberichte"));

    auto* turnover = child<QPushButton>(window, "selvanoButton");
    auto* previewButton = child<QPushButton>(window, "previewButton");
    ASSERT_TRUE(turnover && previewButton);
    EXPECT_EQ(turnover->text(), QStringLiteral("Umsätze"));
    EXPECT_TRUE(turnover->isEnabled());
    EXPECT_FALSE(turnover->isChecked());
    EXPECT_FALSE(previewButton->isEnabled());
    // isVisibleTo() also looks at the parents up to the window, so the button counts as hidden
    // when it sits in a hidden container.
    EXPECT_TRUE(previewButton->isHidden() || !previewButton->isVisibleTo(&window));


    turnover->click();
    EXPECT_TRUE(turnover->isChecked());
    EXPECT_TRUE(previewButton->isEnabled());
    EXPECT_TRUE(previewButton->isVisibleTo(&window));
    // click() runs the connected handlers before it returns, so the tag can be read at once.
    EXPECT_EQ(integer(settingkeys::selectedJournalTag), 1);


    // The busy display while the report is made, the content again once it is shown.
    previewButton->click();
    auto* stack = window.findChild<QStackedWidget*>();
    auto* indicator = child<QProgressBar>(window, "indicatorJournal");
    // Page 1 of the stack is the busy display, page 0 the content. The report is still pending
    // here because the scheduler has not moved since the click.
    EXPECT_EQ(stack->currentIndex(), 1);
    EXPECT_FALSE(indicator->isHidden());

    scheduler.advance(2.0);
    EXPECT_EQ(stack->currentIndex(), 0);
    EXPECT_EQ(preview.shown.size(), 1);

    // The kind chooser writes its code and gives the DATEV hint.
    auto* kind = child<QComboBox>(window, "journalExportKindPopup");
    ASSERT_TRUE(kind);
    // findData() gives -1 when no item holds the code, which the next check catches.
    const int datev = kind->findData(99);
    ASSERT_GE(datev, 0);
    kind->setCurrentIndex(datev);
    // Setting the index in code does not emit activated(), which Qt keeps for a choice made by the
    // user, so the test emits it by hand.
    emit kind->activated(datev);
    EXPECT_EQ(integer(settingkeys::selectedYearExport), 99);
    ASSERT_EQ(alerts.count(), 1);
    EXPECT_EQ(alerts.last().title, QStringLiteral("IMPORTANT!"));

    // An unknown code shows as the CSV it writes.
    settings.set(settingkeys::selectedYearExport, 7);
    // Writing the setting is enough to move the chooser: it follows the stored value, and 7 lands
    // on the item holding 2.
    EXPECT_EQ(kind->currentData().toInt(), 2);
}

TEST_F(JournalWindowTest, EveryReportCanBeChosenAndOneIsOnAtATime)
{
    JournalWindow window(controller.get(), &localizer, &settings);
    controller->output().openJournalWindow();
    // The order matters: the button at index i stands for tag i + 1.
    const char* const names[] = {"selvanoButton", "monatsButton", "steuerButton", "gewinnButton"};
    QPushButton* buttons[4];
    for (int i = 0; i < 4; ++i) {
        buttons[i] = child<QPushButton>(window, names[i]);
        ASSERT_TRUE(buttons[i]) << names[i];
        // All four reports are there to be chosen, none is chosen yet.
        EXPECT_TRUE(buttons[i]->isEnabled()) << names[i];
        EXPECT_FALSE(buttons[i]->isChecked()) << names[i];
    }
    EXPECT_EQ(integer(settingkeys::selectedJournalTag), 0);

    // Choosing one (tags 1 to 4) sets it on and the other three off.
    for (int chosen : {2, 0, 3, 1}) {
        // Names the chosen button in the failures of this round. The order 2, 0, 3, 1 writes the
        // tags 3, 1, 4, 2, so the choice moves both up and down the row.
        SCOPED_TRACE(names[chosen]);
        buttons[chosen]->click();
        EXPECT_EQ(integer(settingkeys::selectedJournalTag), chosen + 1);
        for (int i = 0; i < 4; ++i) {
            EXPECT_TRUE(buttons[i]->isEnabled()) << names[i];
            EXPECT_EQ(buttons[i]->isChecked(), i == chosen) << names[i];
        }
        EXPECT_TRUE(child<QPushButton>(window, "previewButton")->isEnabled());
    }
}

TEST_F(JournalWindowTest, TheTaxAdviserButtonGivesWayToItsIndicatorWhileTheFolderIsMade)
{
    Localizer german(Localizer::Language::German);
    JournalWindow window(controller.get(), &german, &settings);
    // The button is added to a finished window from outside, so this has to come before the
    // lookups by name below.
    addTaxAdviserButton(&window, controller.get(), &german);
    controller->output().openJournalWindow();
    auto* button = child<QPushButton>(window, "steuerberaterButton");
    auto* indicator = child<QProgressBar>(window, "steuerberaterIndicator");
    ASSERT_TRUE(button && indicator);
    EXPECT_EQ(button->text(), QStringLiteral("Ordner für den Steuerberater …"));
    // isVisible() needs the window itself to be shown, so it means something only after
    // openJournalWindow().
    EXPECT_TRUE(button->isVisible());
    EXPECT_FALSE(indicator->isVisible());

    button->click();
    EXPECT_TRUE(controller->output().windowState().taxAdviserBusy);
    EXPECT_FALSE(button->isVisible());
    EXPECT_TRUE(indicator->isVisible());
    EXPECT_EQ(indicator->maximum(), 0); // running
    screenshot(window, QStringLiteral("journal_taxadviser_busy_de"));

    // Each round gives the job half a scheduler second and 5 ms of real time. The limit of 100
    // rounds, 50 scheduler seconds, makes a job that never ends fail the check below instead of
    // hanging the test.
    for (int i = 0; i < 100 && controller->taxAdviser().taxAdviserRunning(); ++i) {
        scheduler.advance(0.5);
        QThread::msleep(5);
    }
    EXPECT_FALSE(controller->taxAdviser().taxAdviserRunning());
    EXPECT_TRUE(button->isVisible());
    EXPECT_FALSE(indicator->isVisible());
    // The job leaves a real folder on disk, which is removed once the job has ended.
    QDir(controller->taxAdviser().taxAdviserFolder()).removeRecursively();
}

// Pictures of the window in both languages, for looking at (SELVANO_SCREENSHOTS).
TEST_F(JournalWindowTest, Screenshots)
{
    if (qEnvironmentVariable("SELVANO_SCREENSHOTS").isEmpty())
        GTEST_SKIP() << "SELVANO_SCREENSHOTS not set";
    for (const auto language : {Localizer::Language::German, Localizer::Language::English}) {
        const QString suffix = language == Localizer::Language::German ? QStringLiteral("_de") : QStringLiteral("_en");
        LocaleGuard locale{language == Localizer::Language::German ? german() : english()};
        Localizer texts(language);
        JournalWindow window(controller.get(), &texts, &settings);
        addTaxAdviserButton(&window, controller.get(), &texts);
        PreviewWindow previewWindow;
        // Set before previewJournal(), so that the report appears in a real window that can be
        // pictured.
        controller->output().chain().setPreview(&previewWindow);
        controller->output().openJournalWindow();
        screenshot(window, QStringLiteral("journal_opened") + suffix);
        controller->output().journalButtonTagAction(1);
        screenshot(window, QStringLiteral("journal_chosen") + suffix);
        controller->output().previewJournal();
        // Taken before the scheduler advances, while the report is still pending.
        screenshot(window, QStringLiteral("journal_busy") + suffix);
        scheduler.advance(2.0);
        screenshot(previewWindow, QStringLiteral("journal_preview") + suffix);
        // Both reports are read from pdfPath(), so this one is copied out before the next is made.
        QFile::copy(pdfPath(), qEnvironmentVariable("SELVANO_SCREENSHOTS") + QStringLiteral("/journal") + suffix + QStringLiteral(".pdf"));
        controller->output().journalButtonTagAction(4);
        controller->output().previewJournal();
        scheduler.advance(2.0);
        QFile::copy(pdfPath(), qEnvironmentVariable("SELVANO_SCREENSHOTS") + QStringLiteral("/journal_taxableincome") + suffix
                                   + QStringLiteral(".pdf"));
        previewWindow.close();
        window.close();
    }
}

// The help drawer: its button shows and hides it, its box is the setting that
// opens it with the window.
TEST_F(JournalWindowTest, TheHelpDrawerOpensWithTheWindowWhileItsBoxIsOn)
{
    const QString key = QStringLiteral("prefsAlwaysShowJournalHelpDawer");
    settings.setBool(key, false);
    JournalWindow w(controller.get(), &localizer, &settings);
    auto* drawer = child<QWidget>(w, "journalHelpDrawer");
    // The box carries the setting's key as its object name.
    auto* box = drawer->findChild<QCheckBox*>(key);
    ASSERT_TRUE(box);
    controller->output().openJournalWindow();
    EXPECT_TRUE(drawer->isHidden());
    child<QPushButton>(w, "journalHelpButton")->click();
    EXPECT_FALSE(drawer->isHidden());
    // The drawer is already open here; the click changes the setting for later openings.
    box->click();
    EXPECT_TRUE(settings.boolValue(key));
    child<QPushButton>(w, "journalHelpButton")->click();
    EXPECT_TRUE(drawer->isHidden());
    // Closing the drawer by its button left the setting on, so opening the window again brings the
    // drawer back, even though the window was never closed.
    controller->output().openJournalWindow();
    EXPECT_FALSE(drawer->isHidden());
    // The other direction: a setting changed elsewhere unchecks the box.
    settings.setBool(key, false);
    EXPECT_FALSE(box->isChecked());
}
