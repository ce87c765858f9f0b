// The entries table of the main window over a tab of 5,000 entries: copying an
// entry onto that tab by dropping it on the tab's row, deleting one entry, and
// moving the first row to the end. Each is timed from the command to the table
// models updated, with the real (offscreen) tables attached.
#include "benchdata.h"
#include "editing/entrylist.h"
#include "editing/reorderablelist.h"
#include "platform/images.h"
#include "shell/mainwindow.h"
#include "support/servicesfixture.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTableView>
#include <QTemporaryDir>

#include <memory>

using namespace selvano;

namespace {

// Times three edits on a long list through the controllers and table models of a shown window.
// Each benchmark builds its own Books; a round stops the clock to choose the selection and make
// any drag data, runs it for the command and its events, and stops it again to check the outcome.
// Copying and deleting then bring the list back to 5,000, since their checks count from that
// number; moving leaves the count alone.
constexpr int kEntries = 5000;

// One client, one year, the tab "Tab 1" of 5,000 entries and "Tab 2" of a few.
struct Books {
    // Members are initialised in the order they are declared: the folder before the roots made
    // from its path, the roots before the services, the controllers before the window that takes
    // them. Destruction runs the other way, so the list controller goes before the window whose
    // tables it serves.
    Books()
        : roots(testsupport::TestServices::testRoots(home.path())), doubles(roots),
          controllers(makeSharedControllers(&owner)), window(controllers, nullptr)
    {
        doubles.settings.setBool(QStringLiteral("firstDropBOOL"), true);
        RecordList clients = bench::makeUserBook(1, 2, kEntries);
        RecordPtr year = clients.first()->records(QStringLiteral("theYears")).first();
        big = year->records(QStringLiteral("thelists"))[0];
        small = year->records(QStringLiteral("thelists"))[1];
        // Cut before the content is set, so no controller has to be told of the change.
        small->mutableRecords(QStringLiteral("items")).resize(3);
        controllers.clientController->setContent(std::make_shared<RecordList>(clients));
        lists = std::make_unique<EntryListController>(doubles.services, controllers);
        tabs = lists->attachTabTable(window.listsTable());
        entries = lists->attachEntriesTable(window.itemsTable());
        window.show();
        QApplication::processEvents();
    }

    void showTab(const RecordPtr& tab)
    {
        controllers.listController->setSelectedObjects({tab});
        QApplication::processEvents();
    }

    QTemporaryDir home;
    Paths::Roots roots;
    testsupport::TestServices doubles;
    QObject owner;
    SharedControllers controllers;
    MainWindow window;
    RecordPtr big, small;
    std::unique_ptr<EntryListController> lists;
    ReorderableList* tabs = nullptr;
    ReorderableList* entries = nullptr;
};

bool sizeIs(const RecordPtr& tab, qsizetype n)
{
    return tab->records(QStringLiteral("items")).size() == n;
}

} // namespace

static void BM_CopyEntryOntoTabOf5000(benchmark::State& state)
{
    Books b;
    for (auto _ : state) {
        state.PauseTiming();
        // The check below expects 5,001 rows in the items controller, so a drop leaves the big tab
        // on show; the small one must be chosen again for row 0 to be the entry to copy.
        b.showTab(b.small);
        std::unique_ptr<QMimeData> drag(b.entries->model()->mimeData({b.entries->model()->index(0, 0)}));
        const QModelIndex bigRow = b.tabs->model()->index(0, 0);
        state.ResumeTiming();

        // Row -1 with a valid parent is Qt's form of a drop on the item itself, here the tab's
        // row.
        b.tabs->model()->dropMimeData(drag.get(), Qt::MoveAction, -1, 0, bigRow);
        b.doubles.scheduler.runPending();
        QApplication::processEvents();

        state.PauseTiming();
        if (!sizeIs(b.big, kEntries + 1) || b.controllers.itemsController->arrangedCount() != kEntries + 1)
            state.SkipWithError("the entry was not copied");
        // An edit of the record's list goes past the controller, which is why contentDidChange
        // follows.
        b.big->mutableRecords(QStringLiteral("items")).removeLast();
        b.controllers.itemsController->contentDidChange();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CopyEntryOntoTabOf5000)->Unit(benchmark::kMillisecond)->Iterations(30);

static void BM_DeleteEntryFromTabOf5000(benchmark::State& state)
{
    Books b;
    b.showTab(b.big);
    for (auto _ : state) {
        state.PauseTiming();
        ArrayController* items = b.controllers.itemsController;
        items->setSelectionIndex(kEntries / 2);
        // Held so that the record outlives its removal and can be added again.
        const RecordPtr entry = items->selectedObject();
        QApplication::processEvents();
        state.ResumeTiming();

        b.lists->remove(); // the scripted question answers "Delete"
        QApplication::processEvents();

        state.PauseTiming();
        if (!sizeIs(b.big, kEntries - 1))
            state.SkipWithError("the entry was not deleted");
        items->addObject(entry);
        items->rearrangeObjects();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_DeleteEntryFromTabOf5000)->Unit(benchmark::kMillisecond)->Iterations(30);

static void BM_MoveFirstEntryToTheEnd(benchmark::State& state)
{
    Books b;
    b.showTab(b.big);
    ArrangedObjectsTableModel* model = b.entries->model();
    for (auto _ : state) {
        state.PauseTiming();
        b.controllers.itemsController->setSelectionIndex(0);
        const RecordPtr first = b.controllers.itemsController->arrangedObjectAt(0);
        std::unique_ptr<QMimeData> drag(model->mimeData({model->index(0, 0)}));
        QApplication::processEvents();
        state.ResumeTiming();

        // Without a parent, row -1 means a drop on no row; the check expects the entry last.
        model->dropMimeData(drag.get(), Qt::MoveAction, -1, 0, QModelIndex());
        QApplication::processEvents();

        state.PauseTiming();
        // Compares records, not counts: 5,000 rows stay 5,000. The next round takes what was the
        // second entry.
        if (b.controllers.itemsController->arrangedObjects().last() != first)
            state.SkipWithError("the row was not moved");
        state.ResumeTiming();
    }
}
BENCHMARK(BM_MoveFirstEntryToTheEnd)->Unit(benchmark::kMillisecond)->Iterations(30);
