/*
 * Checks the file panels in two forms: a scripted one that answers from a queue, and the Qt one
 * with real dialogs on the event loop. For the dialogs a timer is set first, which finds the
 * dialog once it is visible and accepts or rejects it. The panel is begun after that, because
 * runSave and runOpen return only when the dialog is done. A modal counter shows whether the
 * scheduler was held meanwhile and released afterwards.
 */
#include "platform/mainloop.h"
#include "platform/panels.h"
#include "platform/testing/scriptedpanels.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>

#include "support/modalcounter.h"
#include "support/testsupport.h"

using namespace selvano;

namespace {

// Tries once per millisecond by setting a new single-shot timer each time, up to the given number
// of tries. The timers need a running event loop, which a blocking panel provides itself. Call
// this before the panel is begun, as nothing after a blocking call would run in time to answer it.
void whenDialogShows(std::function<void(QFileDialog*)> act, int triesLeft = 2000)
{
    // mutable lets the callback be moved on to the next try instead of being copied.
    QTimer::singleShot(1, [act = std::move(act), triesLeft]() mutable {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            // Hidden dialogs are passed over, so one that is closed but not yet deleted is not
            // answered by mistake.
            if (auto* d = qobject_cast<QFileDialog*>(w); d && d->isVisible()) {
                act(d);
                return;
            }
        }
        if (triesLeft > 0)
            whenDialogShows(std::move(act), triesLeft - 1);
        else
            ADD_FAILURE() << "no file dialog showed";
    });
}

// Begins a panel, lets `act` answer its dialog and waits (at most ten seconds)
// for the answer; the dialog must be gone afterwards.
template <typename Answer>
std::vector<Answer> answersOf(const std::function<void(std::function<void(Answer)>)>& begin,
                              std::function<void(QFileDialog*)> act)
{
    // The pointer turns null when the dialog is deleted, which is what the last check relies on.
    QPointer<QFileDialog> shown;
    whenDialogShows([&shown, act = std::move(act)](QFileDialog* d) {
        shown = d;
        act(d);
    });
    // A list rather than a single value, so that a second answer would show as a difference.
    std::vector<Answer> answers;
    begin([&answers](Answer a) { answers.push_back(std::move(a)); });
    QElapsedTimer waited;
    waited.start();
    while (answers.empty() && waited.elapsed() < 10000)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    // processEvents leaves deferred deletions alone, so they are sent by hand; otherwise a dialog
    // released with deleteLater would still exist at the check.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(shown.isNull()) << "the dialog stayed";
    return answers;
}

} // namespace

TEST(Panels, RequiredExtensionIsAppendedOnlyWhenMissing)
{
    // The comparison ignores case and needs the dot: report.CSV stays, while reportcsv gets .csv.
    // Another extension is kept and added to, so report.txt becomes report.txt.csv. An empty path
    // stays empty and does not become ".csv".
    struct Case {
        const char* path;
        const char* ext;
        const char* expected;
    } cases[] = {
        {"/tmp/report", "csv", "/tmp/report.csv"},
        {"/tmp/report.csv", "csv", "/tmp/report.csv"},
        {"/tmp/report.CSV", "csv", "/tmp/report.CSV"},
        {"/tmp/report.txt", "csv", "/tmp/report.txt.csv"},
        {"/tmp/reportcsv", "csv", "/tmp/reportcsv.csv"},
        {"/tmp/report", "", "/tmp/report"},
        {"", "csv", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(withRequiredExtension(c.path, c.ext), QString::fromUtf8(c.expected)) << c.path;
}

TEST(ScriptedPanels, AnswersInOrderCancelsWhenEmptyAndRecordsRequests)
{
    ScriptedPanels panels;
    // Both paths form one answer, used up by a single open panel.
    panels.queuePaths({"/a/one.csv", "/a/two.csv"});
    panels.queuePath("/b/chart");
    panels.queueCancel();

    OpenPanelOptions open;
    open.extensions = {"csv", "CSV"};
    open.allowsMultiple = true;
    EXPECT_EQ(panels.runOpen(open), (QStringList{"/a/one.csv", "/a/two.csv"}));

    SavePanelOptions save;
    save.title = "Export CSV";
    save.proposedName = "Chart of Accounts ACME";
    save.requiredExtension = "csv";
    std::optional<QString> saved;
    // Kept apart from saved, since a cancel also leaves saved empty and could not be told from a
    // callback that never came.
    bool called = false;
    panels.beginSave(save, nullptr, [&](std::optional<QString> p) {
        called = true;
        saved = p;
    });
    EXPECT_TRUE(called);
    EXPECT_EQ(saved, QStringLiteral("/b/chart.csv"));

    EXPECT_EQ(panels.runSave(save), std::nullopt); // scripted cancel
    EXPECT_EQ(panels.runOpen(open), std::nullopt); // empty script

    // Cancelled requests and those made with an empty script are recorded as well: open, save,
    // save, open.
    ASSERT_EQ(panels.count(), 4);
    EXPECT_EQ(panels.requests()[0].kind, ScriptedPanels::Request::Kind::Open);
    EXPECT_EQ(panels.requests()[0].open, open);
    EXPECT_FALSE(panels.requests()[0].sheet);
    EXPECT_EQ(panels.requests()[1].kind, ScriptedPanels::Request::Kind::Save);
    // A panel started with beginSave counts as a sheet even though no window was given.
    EXPECT_TRUE(panels.requests()[1].sheet);
    EXPECT_EQ(panels.requests()[1].save, save);
}

TEST(QtPanelService, DialogsFollowTheOptions)
{
    QFileDialog open;
    OpenPanelOptions o;
    o.title = "Import";
    o.extensions = {"csv", "CSV"};
    o.allowsMultiple = true;
    o.directory = testsupport::home();
    QtPanelService::configureOpen(open, o);
    EXPECT_EQ(open.acceptMode(), QFileDialog::AcceptOpen);
    EXPECT_EQ(open.fileMode(), QFileDialog::ExistingFiles);
    EXPECT_EQ(open.nameFilters(), QStringList{"*.csv *.CSV"});
    EXPECT_EQ(open.windowTitle(), QStringLiteral("Import"));

    QFileDialog folders;
    OpenPanelOptions f;
    f.chooseFiles = false;
    f.chooseDirectories = true;
    QtPanelService::configureOpen(folders, f);
    EXPECT_EQ(folders.fileMode(), QFileDialog::Directory);

    QFileDialog save;
    SavePanelOptions s;
    s.requiredExtension = "csv";
    s.canCreateDirectories = false;
    QtPanelService::configureSave(save, s);
    EXPECT_EQ(save.acceptMode(), QFileDialog::AcceptSave);
    EXPECT_EQ(save.defaultSuffix(), QStringLiteral("csv"));
    EXPECT_TRUE(save.testOption(QFileDialog::ReadOnly));
}

TEST(QtPanelService, ModalPanelsHoldTheSchedulerAndOnlyOkGivesPaths)
{
    // The helper searches Qt's own top-level widgets, and a native dialog would not be found there
    // as a visible one.
    QApplication::setAttribute(Qt::AA_DontUseNativeDialogs, true);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    testsupport::ModalCounter scheduler;
    QtPanelService service(&scheduler);

    SavePanelOptions s;
    s.directory = dir.path();
    s.proposedName = "report";
    s.requiredExtension = "csv";

    bool modalWhileShown = false;
    whenDialogShows([&](QFileDialog* d) {
        // Read while the dialog is up, because after runSave returns the session is already over.
        modalWhileShown = scheduler.isModal();
        d->reject();
    });
    EXPECT_EQ(service.runSave(s), std::nullopt);
    EXPECT_TRUE(modalWhileShown);
    EXPECT_FALSE(scheduler.isModal());

    // accept is protected in QFileDialog but public in QDialog. The call is virtual, so the file
    // dialog's own version still runs.
    whenDialogShows([&](QFileDialog* d) { static_cast<QDialog*>(d)->accept(); });
    EXPECT_EQ(service.runSave(s), dir.filePath("report.csv"));

    whenDialogShows([&](QFileDialog* d) {
        d->selectFile("notes.txt");
        static_cast<QDialog*>(d)->accept();
    });
    // A default suffix alone would not do here: Qt adds it just to names without one, so the
    // service has to append .csv to notes.txt itself.
    EXPECT_EQ(service.runSave(s), dir.filePath("notes.txt.csv"));

    // The open dialog accepts a file only if it exists.
    ASSERT_TRUE(testsupport::writeFile(dir.filePath("in.csv"), "1;2\n"));
    OpenPanelOptions o;
    o.directory = dir.path();
    o.extensions = {"csv"};
    whenDialogShows([&](QFileDialog* d) {
        d->selectFile("in.csv");
        static_cast<QDialog*>(d)->accept();
    });
    EXPECT_EQ(service.runOpen(o), QStringList{dir.filePath("in.csv")});
    EXPECT_FALSE(scheduler.isModal());
}

TEST(QtPanelService, SheetPanelsAnswerOnceAndGoAway)
{
    QApplication::setAttribute(Qt::AA_DontUseNativeDialogs, true);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(testsupport::writeFile(dir.filePath("in.csv"), "1;2\n"));
    testsupport::ModalCounter scheduler;
    QtPanelService service(&scheduler);
    QWidget window;
    window.show();

    SavePanelOptions s;
    s.directory = dir.path();
    s.proposedName = "report";
    s.requiredExtension = "csv";
    OpenPanelOptions o;
    o.directory = dir.path();
    o.extensions = {"csv"};
    const auto accept = [](QFileDialog* d) { static_cast<QDialog*>(d)->accept(); };
    const auto acceptInCsv = [](QFileDialog* d) {
        d->selectFile("in.csv");
        static_cast<QDialog*>(d)->accept();
    };
    const auto reject = [](QFileDialog* d) { d->reject(); };
    using Saved = std::optional<QString>;
    using Opened = std::optional<QStringList>;

    // Each round gives three panels, first as sheets of a window and then without a parent. The
    // cast gives both entries of the list the same type.
    for (QWidget* sheetOf : {&window, static_cast<QWidget*>(nullptr)}) {
        const auto save = [&](std::function<void(Saved)> done) { service.beginSave(s, sheetOf, std::move(done)); };
        const auto open = [&](std::function<void(Opened)> done) { service.beginOpen(o, sheetOf, std::move(done)); };
        // The answer type is named because it cannot be deduced from a lambda.
        EXPECT_EQ(answersOf<Saved>(save, accept), std::vector<Saved>{dir.filePath("report.csv")});
        EXPECT_EQ(answersOf<Opened>(open, acceptInCsv), std::vector<Opened>{QStringList{dir.filePath("in.csv")}});
        EXPECT_EQ(answersOf<Opened>(open, reject), std::vector<Opened>{std::nullopt});
    }
    EXPECT_FALSE(scheduler.isModal());
}
