// Reordering table rows by dragging: the move arithmetic, the drag types of a
// table, and which drops a table takes.
#include "editing/reorderablelist.h"
#include "model/tablemodel.h"
#include "platform/keyedarchive.h"

#include <gtest/gtest.h>

#include <QTableView>
#include <QUrl>

#include <memory>

using namespace selvano;

namespace {

// The text a row shows: an account's title, a year's text.
QString labelKey(RecordType type)
{
    return type == RecordType::Year ? QStringLiteral("dateValue") : QStringLiteral("title");
}

QString title(const RecordPtr& r)
{
    return r->text(labelKey(r->type()));
}

// Five accounts A to E behind a controller, shown in a one-column table model.
struct Rows {
    explicit Rows(const QString& suffix = QStringLiteral("_ACCOUNT"), RecordType type = RecordType::Account)
        : controller(type)
    {
        auto list = std::make_shared<RecordList>();
        for (const char* t : {"A", "B", "C", "D", "E"}) {
            auto r = Record::create(type);
            r->setValue(labelKey(type), Value::string(QString::fromLatin1(t)));
            list->append(r);
        }
        content = list;
        controller.setContent(list);
        TableColumn c;
        c.keyPath = QStringLiteral("properties.") + labelKey(type);
        model = std::make_unique<ArrangedObjectsTableModel>(&controller, QList<TableColumn>{c});
        table = new ReorderableList(model.get(), suffix, model.get());
    }

    QString order() const
    {
        QString s;
        for (const RecordPtr& r : controller.arrangedObjects())
            s += title(r);
        return s;
    }
    QString contentOrder() const
    {
        QString s;
        for (const RecordPtr& r : *content)
            s += title(r);
        return s;
    }

    // The drag data of one row, as the view asks the model for it.
    std::unique_ptr<QMimeData> drag(int row) const { return std::unique_ptr<QMimeData>(model->mimeData({model->index(row, 0)})); }

    ArrayController controller;
    RecordListPtr content;
    std::unique_ptr<ArrangedObjectsTableModel> model;
    ReorderableList* table = nullptr;
};

std::unique_ptr<QMimeData> fileDrop()
{
    auto data = std::make_unique<QMimeData>();
    data->setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/receipt.pdf"))});
    return data;
}

} // namespace

TEST(ReorderArithmetic, CountOfIndexesInRange)
{
    const IndexSet set{1, 3, 4, 9};
    EXPECT_EQ(countOfIndexesInRange(set, 0, 0), 0);
    EXPECT_EQ(countOfIndexesInRange(set, 3, 0), 0);
    EXPECT_EQ(countOfIndexesInRange(set, 0, 4), 2);  // 1 and 3
    EXPECT_EQ(countOfIndexesInRange(set, 2, 3), 2);  // 3 and 4
    EXPECT_EQ(countOfIndexesInRange(set, 5, 4), 0);
    EXPECT_EQ(countOfIndexesInRange(set, 4, 100), 2);
    EXPECT_EQ(countOfIndexesInRange({}, 0, 10), 0);
}

TEST(ReorderArithmetic, MovesRowsAboveTheTargetAndSelectsThem)
{
    struct Case {
        IndexSet rows;
        qsizetype to;
        const char* order;
        IndexSet moved;
    };
    const Case cases[] = {
        {{1}, 4, "ACDBE", {3}},
        {{3}, 1, "ADBCE", {1}},
        {{0, 2}, 4, "BDACE", {2, 3}},
        {{2}, 2, "ABCDE", {2}}, // above itself
        {{2}, 3, "ABCDE", {2}}, // above the row after it
        {{1}, 5, "ACDEB", {4}}, // below the last row
        {{3}, 0, "DABCE", {0}}, // above the first row
        {{4}, 0, "EABCD", {0}},
    };
    for (const Case& c : cases) {
        Rows rows;
        rows.controller.setSelectionIndex(0);
        const IndexSet moved = moveObjectsInArrangedObjects(rows.controller, c.rows, c.to);
        const std::string what = "to " + std::to_string(c.to);
        EXPECT_EQ(rows.order(), QString::fromLatin1(c.order)) << what;
        EXPECT_EQ(rows.contentOrder(), QString::fromLatin1(c.order)) << what; // what is saved
        EXPECT_EQ(moved, c.moved) << what;
        EXPECT_EQ(movedIndexes(c.rows, c.to), c.moved) << what;
        EXPECT_EQ(rows.controller.selectionIndexes(), c.moved) << what;
    }
}

TEST(ReorderArithmetic, RowsOrTargetsOutOfRangeChangeNothing)
{
    Rows rows;
    rows.controller.setSelectionIndex(1);
    EXPECT_TRUE(moveObjectsInArrangedObjects(rows.controller, {5}, 0).empty());
    EXPECT_TRUE(moveObjectsInArrangedObjects(rows.controller, {1}, 6).empty());
    EXPECT_TRUE(moveObjectsInArrangedObjects(rows.controller, {1}, -1).empty());
    EXPECT_TRUE(moveObjectsInArrangedObjects(rows.controller, {}, 2).empty());
    EXPECT_EQ(rows.order(), QStringLiteral("ABCDE"));
    EXPECT_EQ(rows.controller.selectionIndexes(), IndexSet{1});
}

TEST(ReorderArithmetic, AMoveInASortedListKeepsTheOtherRecordsInTheirSavedOrder)
{
    // Arranged by title descending, stored A..E: moving E (shown first) below C
    // puts it before B in the stored list, which is where C's successor is kept.
    Rows rows;
    rows.controller.setSortDescriptors({{QStringLiteral("properties.title"), false}});
    ASSERT_EQ(rows.order(), QStringLiteral("EDCBA"));
    EXPECT_EQ(moveObjectsInArrangedObjects(rows.controller, {0}, 3), IndexSet{2});
    EXPECT_EQ(rows.order(), QStringLiteral("DCEBA"));
    EXPECT_EQ(rows.contentOrder(), QStringLiteral("AEBCD"));
    EXPECT_EQ(rows.content->size(), 5);
}

TEST(IndexSetArchive, RoundTripsAndRefusesOtherBytes)
{
    for (const IndexSet& set : {IndexSet{}, IndexSet{3}, IndexSet{4, 5, 6}, IndexSet{0, 2, 3, 4, 9, 300}}) {
        const QByteArray bytes = archiveIndexSet(set);
        KeyedUnarchiver reader;
        ASSERT_TRUE(reader.open(bytes).ok);
        EXPECT_EQ(reader.className(reader.top()), QStringLiteral("NSIndexSet"));
        const auto back = unarchiveIndexSet(bytes);
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(*back, set);
    }
    EXPECT_FALSE(unarchiveIndexSet(QByteArray()).has_value());
    EXPECT_FALSE(unarchiveIndexSet(QByteArrayLiteral("0,1")).has_value());

    // An archive that claims a range of billions of rows is not a list of rows.
    KeyedArchiver archiver;
    const auto root = archiver.addObject(QStringLiteral("NSIndexSet"), {},
                                         {{QStringLiteral("NSRangeCount"), archiver.encode(Value::int64(1))},
                                          {QStringLiteral("NSLocation"), archiver.encode(Value::int64(0))},
                                          {QStringLiteral("NSLength"), archiver.encode(Value::int64(4000000000LL))}});
    EXPECT_FALSE(unarchiveIndexSet(archiver.finish(root)).has_value());
}

TEST(RowDrag, EachTableDeclaresItsOwnTypes)
{
    struct Case {
        const char* suffix;
        QStringList types;
    };
    const Case cases[] = {
        {"_ACCOUNT", {"COPIED_ROWS_TYPE_ACCOUNT", "MOVED_ROWS_TYPE_ACCOUNT", "text/uri-list"}},
        {"_TAB", {"COPIED_ROWS_TYPE_TAB", "MOVED_ROWS_TYPE_TAB", "text/uri-list"}},
        {"", {"COPIED_ROWS_TYPE", "MOVED_ROWS_TYPE", "text/uri-list"}},
    };
    for (const Case& c : cases) {
        Rows rows(QString::fromLatin1(c.suffix));
        const auto data = rows.drag(2);
        ASSERT_TRUE(data);
        EXPECT_EQ(data->formats(), c.types) << c.suffix;
        EXPECT_TRUE(data->data(c.types[0]).isEmpty()) << "the copy type carries nothing";
        EXPECT_EQ(unarchiveIndexSet(data->data(c.types[1])), IndexSet{2}) << c.suffix;
        EXPECT_TRUE(data->urls().isEmpty()) << "no address leaves the program";
        EXPECT_TRUE(rows.model->mimeTypes().contains(c.types[0]));
        EXPECT_TRUE(rows.model->mimeTypes().contains(c.types[1]));
    }
}

TEST(RowDrag, DroppingOwnRowsMovesThem)
{
    struct Case {
        int dragged;
        int row;       // as the view gives it: -1 on a row or below the last one
        int onRow;     // the row dropped on, -1 for none
        const char* order;
        qsizetype selected;
    };
    const Case cases[] = {
        {2, 1, -1, "ACBDE", 1},  // between the first and second row
        {0, 3, -1, "BCADE", 2},
        {1, -1, 3, "ACBDE", 2},  // on row 3: above it
        {1, -1, -1, "ACDEB", 4}, // below the last row
        {4, 0, -1, "EABCD", 0},
    };
    for (const Case& c : cases) {
        Rows rows;
        const auto data = rows.drag(c.dragged);
        const QModelIndex parent = c.onRow >= 0 ? rows.model->index(c.onRow, 0) : QModelIndex();
        EXPECT_TRUE(rows.model->canDropMimeData(data.get(), Qt::MoveAction, c.row, 0, parent));
        EXPECT_TRUE(rows.model->dropMimeData(data.get(), Qt::MoveAction, c.row, 0, parent));
        EXPECT_EQ(rows.order(), QString::fromLatin1(c.order)) << c.dragged << " to " << c.row;
        EXPECT_EQ(rows.controller.selectionIndexes(), IndexSet{c.selected});
    }
}

TEST(RowDrag, RefusedDropsChangeNothing)
{
    Rows accounts;
    Rows categories(QStringLiteral("_GROUPS"), RecordType::Group);
    Rows years(QStringLiteral("_YEAR"), RecordType::Year);
    Rows templates(QStringLiteral("_TEMPLATES"), RecordType::Item);
    accounts.controller.setSelectionIndex(1);
    categories.controller.setSelectionIndex(1);

    const auto refused = [](Rows& target, const QMimeData* data, Qt::DropAction action, int row) {
        EXPECT_FALSE(target.model->canDropMimeData(data, action, row, 0, {}));
        EXPECT_FALSE(target.model->dropMimeData(data, action, row, 0, {}));
    };

    // An account row on the categories table.
    auto accountRow = accounts.drag(1);
    refused(categories, accountRow.get(), Qt::MoveAction, 0);
    refused(categories, accountRow.get(), Qt::CopyAction, 0);
    // A copy drag within the table: it carries no records to copy.
    refused(accounts, accountRow.get(), Qt::CopyAction, 4);
    refused(accounts, accountRow.get(), Qt::LinkAction, 4);
    // A file or web address on tables without a use for it.
    const auto file = fileDrop();
    for (Rows* t : {&years, &categories, &templates, &accounts})
        refused(*t, file.get(), Qt::CopyAction, 0);
    // The same types from another program: not our rows.
    QMimeData foreign;
    foreign.setData(QStringLiteral("MOVED_ROWS_TYPE_ACCOUNT"), archiveIndexSet({1}));
    refused(accounts, &foreign, Qt::MoveAction, 4);

    EXPECT_EQ(accounts.order(), QStringLiteral("ABCDE"));
    EXPECT_EQ(categories.order(), QStringLiteral("ABCDE"));
    EXPECT_EQ(accounts.controller.selectionIndexes(), IndexSet{1});
    EXPECT_EQ(categories.controller.selectionIndexes(), IndexSet{1});
}

TEST(RowDrag, ADropAfterTheListChangedIsRefused)
{
    Rows rows;
    const auto data = rows.drag(3); // D
    // Meanwhile another row goes: D is no longer row 3.
    ASSERT_TRUE(rows.controller.removeAtArrangedIndex(0));
    EXPECT_FALSE(rows.model->canDropMimeData(data.get(), Qt::MoveAction, 0, 0, {}));
    EXPECT_FALSE(rows.model->dropMimeData(data.get(), Qt::MoveAction, 0, 0, {}));
    EXPECT_EQ(rows.order(), QStringLiteral("BCDE"));

    // The dragged record itself is gone.
    Rows other;
    const auto gone = other.drag(4);
    ASSERT_TRUE(other.controller.removeAtArrangedIndex(4));
    EXPECT_FALSE(other.model->dropMimeData(gone.get(), Qt::MoveAction, 0, 0, {}));
    EXPECT_EQ(other.order(), QStringLiteral("ABCD"));
}

TEST(RowDrag, ADragThatEndsAsAMoveElsewhereRemovesNoRow)
{
    // The view removes the dragged rows through the model when a target answers
    // "move"; the table keeps them whatever an outside target answered.
    Rows rows;
    QTableView view;
    view.setModel(rows.model.get());
    ReorderableList::configureView(&view);
    EXPECT_EQ(view.selectionMode(), QAbstractItemView::SingleSelection);
    EXPECT_EQ(view.defaultDropAction(), Qt::MoveAction);
    EXPECT_FALSE(rows.model->removeRows(1, 1));
    EXPECT_EQ(rows.order(), QStringLiteral("ABCDE"));
}

TEST(RowDrag, InstallServesTheViewsModel)
{
    Rows rows;
    QTableView view;
    view.setModel(rows.model.get());
    ReorderableList* years = ReorderableList::install(&view, QStringLiteral("_YEAR"));
    ASSERT_NE(years, nullptr);
    EXPECT_EQ(years->controller(), &rows.controller);
    EXPECT_EQ(rows.model->rowDragType(), QStringLiteral("MOVED_ROWS_TYPE_YEAR"));
    EXPECT_TRUE(view.dragEnabled());
    EXPECT_TRUE(rows.model->flags(rows.model->index(0, 0)).testFlag(Qt::ItemIsDragEnabled));

    QTableView plain; // a view without a table model of ours
    EXPECT_EQ(ReorderableList::install(&plain, QStringLiteral("_YEAR")), nullptr);
}
