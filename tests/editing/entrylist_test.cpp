// The entries table and the tab table: copying an entry onto another tab,
// the dragged-entry file, the hint for dropped files, deleting entries, and
// the notifications that start the entry imports.
#include "editing/entrylist.h"
#include "editing/listremoval.h"
#include "editing/reorderablelist.h"
#include "model/appdelegate.h"
#include "model/archive.h"
#include "model/tablemodel.h"
#include "platform/testing/recordinglocalizer.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTableView>
#include <QUrl>

#include <memory>

#include "support/modelfixture.h"
#include "support/servicesfixture.h"

using namespace selvano;

namespace {

// Decodes as UTF-8, so titles with umlauts such as "Bürobedarf" come out right as well as the
// plain ASCII property keys.
QString k(const char* key)
{
    return QString::fromUtf8(key);
}

// The key as the marking localizer shows a looked-up text.
QString L(const char* key)
{
    return QStringLiteral("«") + k(key) + QStringLiteral("»");
}

// The start of a looked-up text.
QString Lstart(const char* start)
{
    // The closing mark is left off on purpose: the result is meant for startsWith() on long
    // messages, and it proves both that the text was looked up and how it begins.
    return QStringLiteral("«") + k(start);
}

// One column is enough for these tables, since the tests address rows only and pass column 0
// throughout.
TableColumn titleColumn()
{
    TableColumn c;
    c.keyPath = QStringLiteral("properties.title");
    return c;
}

// A computed expense as the entry window leaves it, dated the given day of June 2015.
RecordPtr expense(const char* title, float gross, const char* uuid, int day)
{
    auto e = Record::create(RecordType::Item);
    e->setValue(k("title"), Value::string(k(title)));
    // The caller fixes the UUID, so a test can tell whether a copy kept it or was given a new one.
    e->setValue(k("UUID"), Value::string(k(uuid)));
    e->setValue(k("parentTab"), Value::string(k("Juni")));
    e->setValue(k("parentYear"), Value::string(k("2015")));
    e->setValue(k("kind"), Value::int32(1));
    e->setValue(k("amount"), Value::float32(gross));
    // Expenses carry a positive amount but negative results: a gross of 119 gives finalAmount and
    // expenseWith of -119. The tax line below yields about 19.04 for it.
    e->setValue(k("finalAmount"), Value::float32(-gross));
    e->setValue(k("expenseWith"), Value::float32(-gross));
    e->setValue(k("taxFee"), Value::float32(gross * 0.16f));
    e->setValue(k("filePath"), Value::string(k("/home/user/Belege/b1.pdf")));
    e->setValue(k("misc9"), Value::string(k("isKassenbuch")));
    // 1433116800 is midnight UTC on 1 June 2015 and each further day adds 86400 seconds, so day 2
    // gives 1433203200. The different days are what make the date order of the entries checkable.
    e->setValue(k("date"), Value::date(Date::fromUnixSeconds(1433116800.0 + 86400.0 * (day - 1))));
    return e;
}

// Hovers over the view at `at` and drops there, as the window system delivers
// a drag; true when the view took the drop. Shift proposes a move, else a copy.
bool dropThroughView(QTableView& view, QPoint at, const QMimeData* data, Qt::KeyboardModifiers modifiers)
{
    // Both actions are offered, so the modifiers alone decide which one is proposed to the view.
    const Qt::DropActions offered = Qt::CopyAction | Qt::MoveAction;
    QDragEnterEvent enter(at, offered, data, Qt::LeftButton, modifiers);
    QApplication::sendEvent(view.viewport(), &enter);
    QDragMoveEvent move(at, offered, data, Qt::LeftButton, modifiers);
    QApplication::sendEvent(view.viewport(), &move);
    // A refused hover ends here without a drop event, because a real drag would not deliver one
    // either. A false result can therefore come from the hover or from the drop itself.
    if (!move.isAccepted())
        return false;
    QDropEvent drop(QPointF(at), offered, data, Qt::LeftButton, modifiers);
    QApplication::sendEvent(view.viewport(), &drop);
    return drop.isAccepted();
}

// Sets up the year 2015 with two tabs: Juni, holding Papier and Toner, and Juli, which is empty.
// Real table models sit on the shared controllers, while the inherited services let a test script
// alert answers, advance the scheduler by hand and read back settings and log lines.
class EntryListTest : public ::testing::Test, protected testsupport::TestServices {
protected:
    EntryListTest()
    {
        // Starting a drag writes temp.item into the support folder, so each test begins by
        // clearing the data folders.
        clearDataFolders();
        services.localizer = &localizer;
        client = Record::create(RecordType::Client);
        auto year = Record::create(RecordType::Year);
        year->setValue(k("dateValue"), Value::string(k("2015")));
        juni = Record::create(RecordType::Thelist);
        juni->setValue(k("title"), Value::string(k("Juni")));
        juli = Record::create(RecordType::Thelist);
        juli->setValue(k("title"), Value::string(k("Juli")));
        paper = expense("Papier", 119.0f, "1433152800", 1);
        toner = expense("Toner", 59.5f, "1433152900", 2);
        // The entries are stored in date order, Papier on 1 June and Toner on 2 June, so row 0 is
        // Papier and row 1 is Toner at the start of every test.
        juni->mutableRecords(k("items")) = {paper, toner};
        year->mutableRecords(k("thelists")) = {juni, juli};
        client->mutableRecords(k("theYears")).append(year);
        ctl = makeSharedControllers(&owner);
        // The content is set once the tree is complete. A test that later changes a record's list
        // directly has to call contentDidChange() on the controller concerned.
        ctl.clientController->setContent(std::make_shared<RecordList>(RecordList{client}));

        years = std::make_unique<ArrangedObjectsTableModel>(ctl.yearController, QList<TableColumn>{titleColumn()});
        tabs = std::make_unique<ArrangedObjectsTableModel>(ctl.listController, QList<TableColumn>{titleColumn()});
        entries = std::make_unique<ArrangedObjectsTableModel>(ctl.itemsController, QList<TableColumn>{titleColumn()});
        // EntryListController is given only the tab and entries models, so the year table gets its
        // own drag type here. The test on rows of other tables needs it to start a year drag.
        new ReorderableList(years.get(), k("_YEAR"), years.get());
        lists = std::make_unique<EntryListController>(services, ctl);
        lists->attachTabModel(tabs.get());
        lists->attachEntriesModel(entries.get());
        lists->awakeFromNib();
    }

    // The drag of an entry row, as the entries table starts it.
    std::unique_ptr<QMimeData> dragEntry(const RecordPtr& entry)
    {
        // The row is taken from the arranged order, which is what the table shows. An entry of a
        // tab that isn't selected has no row, so select its tab before calling this.
        const qsizetype row = ctl.itemsController->arrangedIndexOf(entry);
        // An ASSERT can't be used here, since it returns without a value and this function returns
        // one.
        EXPECT_NE(row, kNotFound);
        // Building the mime data also writes the entry to temp.item, so each call replaces what an
        // earlier drag left there. The caller owns the returned data.
        return std::unique_ptr<QMimeData>(entries->mimeData({entries->index(int(row), 0)}));
    }

    // Drops onto a tab row (as the view gives a drop on a row), then lets the copy run.
    bool dropOnTab(const QMimeData* data, int tabRow, Qt::DropAction action = Qt::MoveAction)
    {
        // A drop on a row arrives as row -1 with that row's index as parent; a drop between rows
        // arrives as a row number with no parent.
        const QModelIndex on = tabs->index(tabRow, 0);
        const bool can = tabs->canDropMimeData(data, action, -1, 0, on);
        const bool taken = tabs->dropMimeData(data, action, -1, 0, on);
        // The hover and the drop must agree, otherwise the pointer would promise a drop that is
        // then refused, or the reverse.
        EXPECT_EQ(can, taken);
        // The drop only schedules the copy. Without this call the target tab would still be
        // unchanged when the test looks at it.
        scheduler.runPending();
        return taken;
    }

    int alertsTitled(const QString& title) const
    {
        int n = 0;
        // The comparison adds 1 for a matching title and 0 otherwise.
        for (const auto& shown : alerts.shown())
            n += shown.alert.title == title;
        return n;
    }

    RecordingLocalizer localizer{true};
    // Members are destroyed in reverse order, so the list controller goes first, then the table
    // models, and only then the owner handed to makeSharedControllers().
    QObject owner;
    SharedControllers ctl;
    RecordPtr client, juni, juli, paper, toner;
    std::unique_ptr<ArrangedObjectsTableModel> years, tabs, entries;
    std::unique_ptr<EntryListController> lists;
};

} // namespace

TEST_F(EntryListTest, DroppingAnEntryOnAnotherTabAddsAnIdenticalCopyThere)
{
    ASSERT_EQ(ctl.listController->selectedObject(), juni);
    // Taken before the drag starts, so the later checks catch a change to the source entry as well
    // as a difference in the copy.
    const Dict original = toner->properties();
    auto drag = dragEntry(toner);
    // Only the first three formats and their order are fixed; more may follow them.
    EXPECT_EQ(drag->formats().mid(0, 3), (QStringList{k("COPIED_ROWS_TYPE"), k("MOVED_ROWS_TYPE"), k("text/uri-list")}));

    ASSERT_TRUE(dropOnTab(drag.get(), 1));
    EXPECT_EQ(ctl.listController->selectedObject(), juli);
    const RecordList& copied = juli->records(k("items"));
    ASSERT_EQ(copied.size(), 1);
    const RecordPtr copy = copied.first();
    // Compares pointers: the copy must be a record of its own, or editing it would change the
    // entry on the first tab too.
    EXPECT_NE(copy, toner);
    EXPECT_EQ(copy->properties(), original); // UUID, amounts, parentTab "Juni", filePath, marks
    EXPECT_EQ(ctl.itemsController->selectedObject(), copy);
    EXPECT_EQ(juni->records(k("items")), (RecordList{paper, toner}));
    EXPECT_EQ(toner->properties(), original);

    // The hint comes with the first copy only.
    EXPECT_EQ(alertsTitled(L("Hint")), 1);
    EXPECT_TRUE(alerts.last().message.startsWith(Lstart("This is the first time")));
    EXPECT_EQ(alerts.last().buttons, QStringList{k("OK")});
    EXPECT_TRUE(settings.boolValue(k("firstDropBOOL")));

    // The drop moved the selection to Juli. Juni has to be selected again, because dragEntry()
    // finds a row only among the entries on show.
    ASSERT_TRUE(ctl.listController->setSelectedObjects({juni}));
    auto again = dragEntry(paper);
    // The first drop proposed a move and this one a copy; between tabs both leave the source entry
    // in place.
    ASSERT_TRUE(dropOnTab(again.get(), 1, Qt::CopyAction));
    EXPECT_EQ(juli->records(k("items")).size(), 2);
    EXPECT_EQ(alertsTitled(L("Hint")), 1);
    // The entries of the tab are in date order again, the new copy selected.
    EXPECT_EQ(ctl.itemsController->arrangedObjects().first()->text(k("title")), k("Papier"));
    // Toner, dated 2 June, was copied first and Papier, dated 1 June, second. Papier still ends up
    // in row 0, so the selection must follow the record and not the row it was added at.
    EXPECT_EQ(ctl.itemsController->selectedObject()->text(k("title")), k("Papier"));
    EXPECT_EQ(alerts.count(), 1);
}

TEST_F(EntryListTest, TheRealTablesTakeTheirDropsWhereThePointerIs)
{
    // Marks the first-copy hint as already shown, so that the final check can demand no alerts at
    // all.
    settings.setBool(k("firstDropBOOL"), true);
    QTableView tabView, entryView;
    tabView.setModel(tabs.get());
    entryView.setModel(entries.get());
    ReorderableList::configureView(&tabView);
    ReorderableList::configureView(&entryView);
    for (QTableView* v : {&tabView, &entryView}) {
        // The views need a size and a layout before visualRect() gives usable drop positions.
        v->resize(400, 300);
        v->show();
    }

    // On the middle of the "Juli" row, and on the top edge of it.
    auto drag = dragEntry(toner);
    const QRect juliRow = tabView.visualRect(tabs->index(1, 0));
    EXPECT_TRUE(dropThroughView(tabView, juliRow.center(), drag.get(), Qt::NoModifier));
    scheduler.runPending();
    ASSERT_TRUE(ctl.listController->setSelectedObjects({juni}));
    auto again = dragEntry(paper);
    // One pixel inside the top edge, a view can report the gap above the row instead of the row
    // itself. The entry must still reach Juli. Shift proposes a move here, yet Juni keeps both
    // entries.
    EXPECT_TRUE(dropThroughView(tabView, QPoint(juliRow.center().x(), juliRow.top() + 1), again.get(), Qt::ShiftModifier));
    scheduler.runPending();
    EXPECT_EQ(juli->records(k("items")).size(), 2);
    EXPECT_EQ(juni->records(k("items")).size(), 2);
    // Below the last tab row: nothing.
    ASSERT_TRUE(ctl.listController->setSelectedObjects({juni}));
    auto below = dragEntry(paper);
    // Juli is the last tab, so 40 pixels below it is empty viewport, where the drop has no row to
    // go to.
    EXPECT_FALSE(dropThroughView(tabView, QPoint(juliRow.center().x(), juliRow.bottom() + 40), below.get(), Qt::NoModifier));
    scheduler.runPending();
    EXPECT_EQ(juli->records(k("items")).size(), 2);

    // The first entry dropped on the third row of the entries table lands above it.
    auto third = Record::create(RecordType::Item);
    third->setValue(k("title"), Value::string(k("Porto")));
    ASSERT_TRUE(ctl.itemsController->addObject(third));
    auto first = dragEntry(paper);
    const QPoint onThird = entryView.visualRect(entries->index(2, 0)).center();
    EXPECT_FALSE(dropThroughView(entryView, onThird, first.get(), Qt::ControlModifier)); // a copy within the table
    EXPECT_TRUE(dropThroughView(entryView, onThird, first.get(), Qt::ShiftModifier));
    // The rows were Papier, Toner, Porto. Papier goes in above Porto at row 2, and taking it out
    // of row 0 shifts the others up, which gives Toner, Papier, Porto.
    EXPECT_EQ(ctl.itemsController->arrangedObjects(), (RecordList{toner, paper, third}));
    EXPECT_EQ(ctl.itemsController->selectedObject(), paper);
    EXPECT_EQ(alerts.count(), 0);
}

TEST_F(EntryListTest, DroppingAnEntryOnItsOwnTabGivesTwoIdenticalEntries)
{
    settings.setBool(k("firstDropBOOL"), true);
    auto drag = dragEntry(paper);
    ASSERT_TRUE(dropOnTab(drag.get(), 0));
    const RecordList& items = juni->records(k("items"));
    ASSERT_EQ(items.size(), 3);
    // The copy is appended, so it sits at index 2 behind the two entries from the setup. Even the
    // UUID is the same, so a UUID does not identify a single entry.
    EXPECT_EQ(items[2]->properties(), paper->properties());
    EXPECT_EQ(ctl.itemsController->selectedObject(), items[2]);
    EXPECT_EQ(alerts.count(), 0);
}

TEST_F(EntryListTest, ADropThatNamesNoTabAddsNothing)
{
    auto drag = dragEntry(paper);
    // Selects the entry that isn't being dragged, so a refused drop that touched the selection
    // would show up below.
    ctl.itemsController->setSelectedObjects({toner});
    // Below the last tab row, and in the gap below it.
    EXPECT_FALSE(tabs->canDropMimeData(drag.get(), Qt::MoveAction, -1, 0, {}));
    EXPECT_FALSE(tabs->dropMimeData(drag.get(), Qt::MoveAction, -1, 0, {}));
    EXPECT_FALSE(tabs->dropMimeData(drag.get(), Qt::MoveAction, 2, 0, {}));
    scheduler.runPending();
    EXPECT_EQ(ctl.listController->selectedObject(), juni);
    EXPECT_EQ(ctl.itemsController->selectedObject(), toner);
    // A year without tabs.
    auto empty = Record::create(RecordType::Year);
    client->mutableRecords(k("theYears")).append(empty);
    // The year was appended straight to the client's list, so the controller must be told before
    // the new year can be selected.
    ctl.yearController->contentDidChange();
    ASSERT_TRUE(ctl.yearController->setSelectedObjects({empty}));
    ASSERT_EQ(tabs->rowCount(), 0);
    EXPECT_FALSE(tabs->dropMimeData(drag.get(), Qt::MoveAction, -1, 0, {}));
    EXPECT_FALSE(tabs->dropMimeData(drag.get(), Qt::MoveAction, 0, 0, {}));
    // Nor does the copy itself when its row is gone.
    lists->addDroppedItem(0, archiveRecord(*paper));
    scheduler.runPending();

    EXPECT_EQ(alerts.count(), 0);
    EXPECT_FALSE(settings.boolValue(k("firstDropBOOL")));
    EXPECT_EQ(juni->records(k("items")).size(), 2);
    EXPECT_TRUE(juli->records(k("items")).isEmpty());
    ASSERT_TRUE(ctl.yearController->setSelectionIndex(0));
    EXPECT_EQ(ctl.listController->selectedObject(), juni);
}

TEST_F(EntryListTest, DataThatIsNoEntryIsNotCopied)
{
    settings.setBool(k("firstDropBOOL"), true);
    auto account = Record::create(RecordType::Account);
    // Three ways to fail: no bytes, bytes that only begin like a binary property list, and a
    // well-formed archive of the wrong record type.
    for (const QByteArray& bytes : {QByteArray(), QByteArrayLiteral("bplist00 broken"), archiveRecord(*account)}) {
        alerts.clear();
        // Called directly instead of through a drop, so the alert is there at once and the
        // scheduler need not run.
        lists->addDroppedItem(1, bytes);
        ASSERT_EQ(alerts.count(), 1);
        EXPECT_EQ(alerts.last().title, L("Error!"));
        EXPECT_EQ(alerts.last().message, L("Entry could not be copied."));
        EXPECT_EQ(alerts.last().buttons, QStringList{k("OK")});
        EXPECT_EQ(ctl.listController->selectedObject(), juli); // the target tab stays selected
        EXPECT_TRUE(juli->records(k("items")).isEmpty());
    }
}

TEST_F(EntryListTest, TheDragWritesTheEntryToTempItem)
{
    auto drag = dragEntry(toner);
    const QString path = paths.supportFolder() + k("temp.item");
    EXPECT_EQ(lists->tempItemPath(), path);
    const QByteArray written = testsupport::readFile(path);
    // The file and the drag must hold the same bytes, so a reader of either gets the same entry.
    EXPECT_EQ(written, drag->data(EntryListController::kEntryArchiveType));
    const auto back = unarchiveRecord(written, RecordType::Item);
    ASSERT_TRUE(back.ok()) << back.error().toStdString();
    EXPECT_EQ((*back)->properties(), toner->properties());

    // The system's property-list reader sees the class and the title.
    const QString python = QStandardPaths::findExecutable(k("python3"));
    // The checks above have already run by now; the skip only leaves out the independent reading
    // of the file.
    if (python.isEmpty())
        GTEST_SKIP() << "python3 is not installed";
    QProcess p;
    // In a keyed archive, $top names the root by an index into $objects, and the root names its
    // class by another index. Strings are entries of $objects too, so the title can be looked for
    // there directly.
    p.start(python, {k("-c"), k("import plistlib,sys\n"
                                "d = plistlib.load(open(sys.argv[1], 'rb'))\n"
                                "objs = d['$objects']\n"
                                "root = objs[d['$top']['root'].data]\n"
                                "print(objs[root['$class'].data]['$classname'])\n"
                                "print('Toner' in objs)\n"),
                        path});
    ASSERT_TRUE(p.waitForFinished(20000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    // The output ends in a newline, so splitting "Item\nTrue\n" gives a third, empty piece that
    // mid(0, 2) drops.
    EXPECT_EQ(QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n')).mid(0, 2),
              (QStringList{k("Item"), k("True")}));
}

TEST_F(EntryListTest, AFailedWriteOfTempItemNeverCopiesAnOlderEntry)
{
    settings.setBool(k("firstDropBOOL"), true);
    auto first = dragEntry(paper);
    // temp.item cannot be written any more: a folder stands in its place.
    const QString path = lists->tempItemPath();
    // This must succeed: it proves that the first drag really wrote the file, with Papier in it.
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(QDir().mkpath(path));
    auto second = dragEntry(toner);
    EXPECT_FALSE(log.lines().isEmpty()); // the failed write is logged, not shown
    EXPECT_EQ(alerts.count(), 0);

    ASSERT_TRUE(dropOnTab(second.get(), 1));
    ASSERT_EQ(juli->records(k("items")).size(), 1);
    // The copy must come from the data the drag carries. Falling back on an earlier temp.item
    // would have put Papier here.
    EXPECT_EQ(juli->records(k("items")).first()->text(k("title")), k("Toner"));
}

TEST_F(EntryListTest, MovingAnEntryWithinTheTableSelectsItAtItsNewPlace)
{
    auto third = Record::create(RecordType::Item);
    third->setValue(k("title"), Value::string(k("Porto")));
    ASSERT_TRUE(ctl.itemsController->addObject(third)); // arranged last until the next sort
    auto drag = dragEntry(third);
    // Row 1 without a parent means the gap above row 1, so Porto goes from row 2 to between Papier
    // and Toner.
    ASSERT_TRUE(entries->dropMimeData(drag.get(), Qt::MoveAction, 1, 0, {}));
    EXPECT_EQ(ctl.itemsController->arrangedObjects(), (RecordList{paper, third, toner}));
    EXPECT_EQ(ctl.itemsController->selectedObject(), third);
    // The move changes the stored order of the tab, not just the order on show.
    EXPECT_EQ(juni->records(k("items")), (RecordList{paper, third, toner}));
    // A copy drag within the table is refused.
    auto copy = dragEntry(paper);
    EXPECT_FALSE(entries->dropMimeData(copy.get(), Qt::CopyAction, 3, 0, {}));
    EXPECT_EQ(juni->records(k("items")).size(), 3);
}

TEST_F(EntryListTest, RowsOfOtherTablesAndFilesGoOnlyWhereTheyHaveAUse)
{
    auto entry = dragEntry(paper);
    // An entry on the year table.
    EXPECT_FALSE(years->canDropMimeData(entry.get(), Qt::MoveAction, 0, 0, {}));
    EXPECT_FALSE(years->dropMimeData(entry.get(), Qt::MoveAction, 0, 0, {}));
    // A tab row on the entries table, a year row on the tab table.
    auto tabRow = std::unique_ptr<QMimeData>(tabs->mimeData({tabs->index(1, 0)}));
    EXPECT_FALSE(entries->dropMimeData(tabRow.get(), Qt::MoveAction, 0, 0, {}));
    auto yearRow = std::unique_ptr<QMimeData>(years->mimeData({years->index(0, 0)}));
    // The target is a valid tab row, so the refusal can only be due to the kind of row being
    // dragged.
    EXPECT_FALSE(tabs->dropMimeData(yearRow.get(), Qt::MoveAction, -1, 0, tabs->index(1, 0)));

    // A file: refused by the tab table, a hint on the entries table.
    QMimeData file;
    file.setUrls({QUrl::fromLocalFile(k("/tmp/Rechnung.pdf"))});
    EXPECT_FALSE(tabs->canDropMimeData(&file, Qt::CopyAction, -1, 0, tabs->index(1, 0)));
    EXPECT_FALSE(tabs->dropMimeData(&file, Qt::CopyAction, -1, 0, tabs->index(1, 0)));
    // Runs anything the drop may have scheduled, so a late hint could not slip past the next
    // check.
    scheduler.runPending();
    EXPECT_EQ(alerts.count(), 0);
    // Taken as a move, the file manager would remove the file.
    EXPECT_FALSE(entries->canDropMimeData(&file, Qt::MoveAction, 0, 0, {}));
    EXPECT_FALSE(entries->dropMimeData(&file, Qt::MoveAction, 0, 0, {}));
    EXPECT_TRUE(entries->canDropMimeData(&file, Qt::CopyAction, 0, 0, {}));
    EXPECT_TRUE(entries->dropMimeData(&file, Qt::CopyAction, 0, 0, {}));
    scheduler.runPending();
    ASSERT_EQ(alerts.count(), 1);
    EXPECT_EQ(alerts.last().title, L("Hint"));
    EXPECT_EQ(alerts.last().message, L("Please use the 'File' menu commands for importing files/entroes from other apps."));
    EXPECT_EQ(alerts.last().buttons, QStringList{k("OK")});

    EXPECT_EQ(juni->records(k("items")), (RecordList{paper, toner}));
    EXPECT_TRUE(juli->records(k("items")).isEmpty());
    EXPECT_EQ(client->records(k("theYears")).size(), 1);
    EXPECT_EQ(ctl.listController->selectedObject(), juni);
}

TEST_F(EntryListTest, DeletingAnEntryAsksFirst)
{
    // The same answer has opposite effects depending on taxBool, because the two questions list
    // their buttons in opposite order. For a filed tab the default button is the harmless one.
    struct Case {
        bool taxBool;
        int answer;
        bool deleted;
    };
    const Case cases[] = {
        {true, kAlertDefault, false},  // Return answers "Cancel"
        {true, kAlertAlternate, true}, // "Delete"
        {true, ScriptedAlerts::kEscape, false},
        {false, kAlertDefault, true},  // Return answers "Delete"
        {false, kAlertAlternate, false},
        {false, ScriptedAlerts::kEscape, false},
    };
    for (const Case& c : cases) {
        const std::string what = std::string(c.taxBool ? "filed" : "open") + " answer " + std::to_string(c.answer);
        // An earlier round may have deleted Toner, so the list is refilled and the controller told
        // of it before the selection is set.
        juni->mutableRecords(k("items")) = {paper, toner};
        juni->setValue(k("taxBool"), Value::boolean(c.taxBool));
        ctl.itemsController->contentDidChange();
        ASSERT_TRUE(ctl.itemsController->setSelectedObjects({toner}));
        alerts.clear();
        alerts.queueAnswer(c.answer);

        lists->remove();
        ASSERT_EQ(alerts.count(), 1) << what;
        const Alert& a = alerts.last();
        if (c.taxBool) {
            EXPECT_EQ(a.title, L("Watch Out!"));
            EXPECT_EQ(a.buttons, (QStringList{L("Cancel"), L("Delete")}));
            // This is the index of the button Escape stands for: 0 when "Cancel" comes first, 1
            // when it comes second.
            EXPECT_EQ(a.cancelButton, 0);
            EXPECT_TRUE(a.message.startsWith(Lstart("The corresponding tab is already marked")));
        } else {
            EXPECT_EQ(a.title, L("Delete Entry"));
            EXPECT_EQ(a.buttons, (QStringList{L("Delete"), L("Cancel")}));
            EXPECT_EQ(a.cancelButton, 1);
        }
        EXPECT_EQ(juni->records(k("items")).contains(toner), !c.deleted) << what;
        EXPECT_TRUE(juni->records(k("items")).contains(paper)) << what;
    }
    // Nothing selected: a beep, no question.
    ASSERT_TRUE(ctl.itemsController->setSelectionIndexes({}));
    alerts.clear();
    lists->remove();
    EXPECT_EQ(alerts.count(), 0);
    EXPECT_EQ(alerts.beeps(), 1);
}

TEST_F(EntryListTest, DeletingAccountsCategoriesAndTemplatesAsksFirst)
{
    auto office = Record::create(RecordType::Account);
    office->setValue(k("number"), Value::string(k("4930")));
    office->setValue(k("title"), Value::string(k("Bürobedarf")));
    auto group = Record::create(RecordType::Group);
    group->setValue(k("title"), Value::string(k("Büro")));
    auto tmpl = Record::create(RecordType::Item);
    // The entry refers to the account and category by their texts. Deleting those records must
    // leave the texts as they are, which the comparison after the loop checks.
    paper->setValue(k("accountNumber"), Value::string(k("4930")));
    paper->setValue(k("account"), Value::string(k("Bürobedarf")));
    paper->setValue(k("group"), Value::string(k("Büro")));
    const Dict entryBefore = paper->properties();

    ListRemoval removal(services, ctl);
    struct Case {
        ArrayController* list;
        const char* listName;
        RecordPtr record;
        // A pointer to member lets one loop run the same steps for the three removal methods.
        void (ListRemoval::*remove)();
        const char* title;
        const char* message;
    };
    const Case cases[] = {
        {ctl.accountController, "accounts", office, &ListRemoval::removeAccount, "Delete Account",
         "Deleting accounts is permanent"},
        {ctl.groupController, "groups", group, &ListRemoval::removeGroup, "Delete Category",
         "Deleting categories is permanent"},
        {ctl.templateController, "arrayOne", tmpl, &ListRemoval::removeTemplate, "Delete Template",
         "Deleting templates is permanent"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(c.list->addObject(c.record));
        // Nothing selected: a beep.
        ASSERT_TRUE(c.list->setSelectionIndexes({}));
        alerts.clear();
        (removal.*c.remove)();
        EXPECT_EQ(alerts.beeps(), 1) << c.title;
        EXPECT_EQ(alerts.count(), 0) << c.title;

        ASSERT_TRUE(c.list->setSelectedObjects({c.record}));
        // The two queued answers serve the next two calls. The third call finds the queue empty
        // and gets the default answer, which deletes.
        alerts.queueAnswers({kAlertAlternate, ScriptedAlerts::kEscape}); // "Cancel", then Escape
        (removal.*c.remove)();
        (removal.*c.remove)();
        ASSERT_EQ(alerts.count(), 2);
        EXPECT_EQ(alerts.last().title, L(c.title));
        EXPECT_EQ(alerts.last().buttons, (QStringList{L("Delete"), L("Cancel")}));
        EXPECT_TRUE(alerts.last().message.startsWith(Lstart(c.message))) << c.title;
        EXPECT_TRUE(client->records(k(c.listName)).contains(c.record)) << c.title;

        (removal.*c.remove)(); // the default answer, "Delete"
        EXPECT_FALSE(client->records(k(c.listName)).contains(c.record)) << c.title;
    }
    EXPECT_EQ(paper->properties(), entryBefore);
}

TEST_F(EntryListTest, TheImportNotificationsStartTheImports)
{
    int gt = 0, bill = 0;
    notifications.post(GTSELPRONF); // no import connected yet: nothing happens
    // Waits longer than the 0.1 second delay of the bill import, so a start left over from the
    // early post would have run before the hooks are set.
    scheduler.advance(0.2);
    lists->setImportHooks([&] { ++gt; }, [&] { ++bill; });
    notifications.post(GTSELPRONF);
    // This import starts within post() itself, while the bill import below waits for the
    // scheduler.
    EXPECT_EQ(gt, 1);
    notifications.post(SELBILLIMPORTNF);
    // 0.09 seconds is just short of the delay and another 0.01 reaches 0.1, so the two steps pin
    // the start to that moment.
    scheduler.advance(0.09);
    EXPECT_EQ(bill, 0);
    scheduler.advance(0.01);
    EXPECT_EQ(bill, 1);
    EXPECT_EQ(gt, 1);
}

TEST(EntryListDatabase, ACopiedEntryIsInTheDatabaseAfterTheNextSave)
{
    testsupport::TestServices t;
    t.markStartedBefore();
    t.clearDataFolders();
    t.settings.setBool(k("firstDropBOOL"), true);
    auto client = Record::create(RecordType::Client);
    auto year = Record::create(RecordType::Year);
    auto juni = Record::create(RecordType::Thelist);
    auto juli = Record::create(RecordType::Thelist);
    auto entry = expense("Papier", 119.0f, "1433152800", 1);
    juni->mutableRecords(k("items")).append(entry);
    year->mutableRecords(k("thelists")) = {juni, juli};
    client->mutableRecords(k("theYears")).append(year);
    // The tree goes to disk before the delegate exists, so the controllers later hold records
    // loaded from the file and not the ones built here.
    ASSERT_TRUE(testsupport::writeDatabase(t.paths, {client}));

    QObject owner;
    const SharedControllers ctl = makeSharedControllers(&owner);
    SelvanoAppDelegate delegate(t.services, ctl);
    testsupport::FakeAppWindows windows;
    delegate.setWindows(&windows);
    ASSERT_TRUE(delegate.awakeFromNib());
    // Lets work scheduled during start-up run before the loaded entries are counted.
    t.scheduler.advance(0.3);
    ASSERT_EQ(ctl.itemsController->arrangedCount(), 1);

    ArrangedObjectsTableModel tabs(ctl.listController, {titleColumn()});
    ArrangedObjectsTableModel entries(ctl.itemsController, {titleColumn()});
    // Declared after the two models it is attached to, so it is destroyed before them. The drop
    // works here without awakeFromNib() having been called on it.
    EntryListController lists(t.services, ctl);
    lists.attachTabModel(&tabs);
    lists.attachEntriesModel(&entries);
    std::unique_ptr<QMimeData> drag(entries.mimeData({entries.index(0, 0)}));
    ASSERT_TRUE(tabs.dropMimeData(drag.get(), Qt::MoveAction, -1, 0, tabs.index(1, 0)));
    t.scheduler.runPending();

    delegate.save();
    // Reads the file again instead of looking at the records in memory, so a copy the save did not
    // include would be noticed.
    const auto saved = testsupport::readDatabase(t.paths);
    ASSERT_TRUE(saved.ok());
    const RecordList& savedTabs = saved->first()->records(k("theYears")).first()->records(k("thelists"));
    ASSERT_EQ(savedTabs.size(), 2);
    ASSERT_EQ(savedTabs[0]->records(k("items")).size(), 1);
    ASSERT_EQ(savedTabs[1]->records(k("items")).size(), 1);
    // The tabs have no titles here and are told apart by position. The comparison is with the
    // entry built at the start, so its amounts and date must survive loading, copying and saving
    // unchanged.
    EXPECT_EQ(savedTabs[1]->records(k("items")).first()->properties(), entry->properties());
    EXPECT_EQ(savedTabs[0]->records(k("items")).first()->properties(), entry->properties());
}
