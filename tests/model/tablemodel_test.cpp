/*
 * Checks a table model laid over an array controller: what its cells show, how edits reach the
 * records, how a view's selection and the controller's are kept equal, and how dragged rows are
 * encoded and dropped. The controller arranges a shared list by sort order and filter, and the
 * model reads that arranged order, so a row number is a place in the arrangement and not in the
 * list. The tests change one side and at once read the other, with no event loop run in between,
 * so updates have to arrive synchronously.
 */
#include "model/tablemodel.h"
#include "platform/settings.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QItemSelectionModel>
#include <QLocale>
#include <QTableView>

#include "support/testsupport.h"

using namespace selvano;

namespace {

// Columns, sort descriptors and predicates reach a value by these key paths, while the record
// itself is asked by the bare key, "number" or "title".
const QString kNumber = QStringLiteral("properties.number");
const QString kTitle = QStringLiteral("properties.title");

// Account numbers are stored as text, so they sort as text ("0400" before "1000") and their first
// digit can be tested with startsWith.
RecordPtr account(const char* number, const char* title)
{
    auto r = Record::create(RecordType::Account);
    r->setValue(QStringLiteral("number"), Value::string(QString::fromUtf8(number)));
    r->setValue(QStringLiteral("title"), Value::string(QString::fromUtf8(title)));
    return r;
}

// The model keeps the controller's address, so the controller has to be declared before it:
// members are built in this order and destroyed in the reverse one.
struct Accounts : ::testing::Test {
    // The list is shared with the controller, so a test can look here for what an edit, an
    // addition or a removal did to the content itself.
    RecordListPtr list = std::make_shared<RecordList>(
        RecordList{account("1000", "Kasse"), account("1200", "Bank"), account("4400", "Erlöse")});
    ArrayController controller{RecordType::Account};
    ArrangedObjectsTableModel model{&controller, columns()};

    // The boolean in each column decides whether it can be edited: false for the number, true for
    // the title.
    static QList<TableColumn> columns()
    {
        TableColumn number{kNumber, QStringLiteral("Number"), {}, {}, false, {}, {}};
        // An empty QVariant leaves a role unset. Of the three accounts only 4400 gets a colour;
        // 1000 and 1200 keep the view's own.
        number.role = [](const Record& r, int role) -> QVariant {
            if (role == Qt::ForegroundRole && r.text(QStringLiteral("number")).startsWith(QLatin1Char('4')))
                return QColor(Qt::darkGreen);
            return {};
        };
        TableColumn title{kTitle, QStringLiteral("Title"), {}, {}, true, {}, {}};
        // The format touches the shown text only: the record keeps "Kasse" while the cell reads
        // "KASSE".
        title.format = [](const Value& v) { return v.toString().toUpper(); };
        return {number, title};
    }

    // The content arrives after the model was built on an empty controller, so the model has to
    // learn of its rows from the controller's change.
    void SetUp() override { controller.setContent(list); }

    QString cell(int row, int column, int role = Qt::DisplayRole) const
    {
        return model.data(model.index(row, column), role).toString();
    }
    // Reads the column from top to bottom, so one comparison checks both the texts and the order
    // of the rows.
    QStringList column(int c) const
    {
        QStringList out;
        for (int r = 0; r < model.rowCount(); ++r)
            out << cell(r, c);
        return out;
    }
};

// Qt counts a row here only when all its columns are selected, which is why the views below select
// by rows.
IndexSet selectedRows(const QTableView& view)
{
    IndexSet rows;
    for (const QModelIndex& i : view.selectionModel()->selectedRows())
        rows.insert(i.row());
    return rows;
}

} // namespace

TEST_F(Accounts, RowsAndCellsFollowTheArrangedObjects)
{
    EXPECT_EQ(model.rowCount(), 3);
    EXPECT_EQ(model.columnCount(), 2);
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Title"));
    EXPECT_EQ(column(0), QStringList({"1000", "1200", "4400"}));
    EXPECT_EQ(column(1), QStringList({"KASSE", "BANK", "ERLÖSE"}));
    EXPECT_EQ(model.data(model.index(2, 0), Qt::ForegroundRole).value<QColor>(), QColor(Qt::darkGreen));
    EXPECT_FALSE(model.data(model.index(0, 0), Qt::ForegroundRole).isValid());
    // Row 3 is one past the end, so index() gives an invalid index and data() has to answer with
    // nothing.
    EXPECT_FALSE(model.data(model.index(3, 0)).isValid());

    int resets = 0;
    // Connected after SetUp, so setting the first content is not counted.
    QObject::connect(&model, &QAbstractItemModel::modelReset, [&] { ++resets; });
    // With no sort order set, the new account comes last; sorting by number then moves it to the
    // top.
    controller.addObject(account("0400", "Maschinen"));
    EXPECT_EQ(column(0), QStringList({"1000", "1200", "4400", "0400"}));
    controller.setSortDescriptors({{kNumber, true}});
    EXPECT_EQ(column(0), QStringList({"0400", "1000", "1200", "4400"}));
    controller.setFilterPredicate(keyPathEquals(kNumber, Value::string(QStringLiteral("1200"))));
    EXPECT_EQ(column(1), QStringList({"BANK"}));
    controller.setFilterPredicate({});
    // The sort is still in effect, so arranged index 0 is 0400, the last entry of the list. Taking
    // it for a list index would remove 1000 instead.
    controller.removeAtArrangedIndex(0);
    EXPECT_EQ(column(0), QStringList({"1000", "1200", "4400"}));
    // One reset each for the addition, the sort, the filter, its removal and the deletion.
    EXPECT_EQ(resets, 5);
    // Sort order and list order agree again here, so row 2 has to be the list's own entry 2.
    EXPECT_EQ(model.recordAt(2), list->at(2));
}

// The title column has no parse function, so the edited text is stored as it was typed:
// "Sparkasse", not the upper-case form the cell shows.
TEST_F(Accounts, EditableColumnsWriteIntoTheRecord)
{
    EXPECT_TRUE(model.flags(model.index(0, 1)) & Qt::ItemIsEditable);
    EXPECT_FALSE(model.flags(model.index(0, 0)) & Qt::ItemIsEditable);

    // Starts at -1, which is no row, so a signal that does not come is noticed.
    int changedRow = -1;
    QObject::connect(&model, &QAbstractItemModel::dataChanged,
                     [&](const QModelIndex& from, const QModelIndex& to) {
                         changedRow = from.row();
                         EXPECT_EQ(to.column(), 1);
                     });
    EXPECT_TRUE(model.setData(model.index(1, 1), QStringLiteral("Sparkasse")));
    EXPECT_EQ(changedRow, 1);
    EXPECT_EQ(list->at(1)->value(QStringLiteral("title")), Value::string(QStringLiteral("Sparkasse")));
    // The flags only advise a view. The model has to refuse the write itself when setData is
    // called directly, and leave the record as it was.
    EXPECT_FALSE(model.setData(model.index(1, 0), QStringLiteral("9999")));
    EXPECT_EQ(list->at(1)->text(QStringLiteral("number")), QStringLiteral("1200"));
}

// Without a format a column falls back on the text of the value's type: a date in the locale's
// short form, numbers as plain digits.
TEST(TableModel, ParsedEditsAndDefaultTexts)
{
    auto e = Record::create(RecordType::Item);
    e->setValue(QStringLiteral("date"), Value::date(Date::fromDateTime(QDateTime(QDate(2015, 3, 9), QTime(12, 0)))));
    // -12.5, like 7.25 below, is exact in binary, so neither the text nor the comparison suffers
    // from rounding.
    e->setValue(QStringLiteral("finalAmount"), Value::float32(-12.5f));
    e->setValue(QStringLiteral("kind"), Value::int32(1));
    ArrayController controller(RecordType::Item);
    controller.setContent(std::make_shared<RecordList>(RecordList{e}));
    TableColumn amount{QStringLiteral("properties.finalAmount"), QStringLiteral("Amount"), {}, {}, true, {}, {}};
    // Turns the edited text into a float32, so the amount keeps its type. The value before the
    // edit, the second argument, is not needed here.
    amount.parse = [](const QVariant& edited, const Value&) { return Value::float32(edited.toString().toFloat()); };
    ArrangedObjectsTableModel model(&controller,
                                    {{QStringLiteral("properties.date"), {}, {}, {}, false, {}, {}},
                                     amount,
                                     {QStringLiteral("properties.kind"), {}, {}, {}, false, {}, {}},
                                     {QStringLiteral("properties.image"), {}, {}, {}, false, {}, {}}});
    // The expected text comes from the same default locale, so the test holds in whichever
    // language it runs. The time of day is not shown.
    EXPECT_EQ(model.data(model.index(0, 0)).toString(), QLocale().toString(QDate(2015, 3, 9), QLocale::ShortFormat));
    EXPECT_EQ(model.data(model.index(0, 1)).toString(), QStringLiteral("-12.5"));
    EXPECT_EQ(model.data(model.index(0, 2)).toString(), QStringLiteral("1"));
    // The record has no image value; a missing value shows as an empty text.
    EXPECT_EQ(model.data(model.index(0, 3)).toString(), QString());
    EXPECT_TRUE(model.setData(model.index(0, 1), QStringLiteral("7.25")));
    EXPECT_EQ(e->value(QStringLiteral("finalAmount")), Value::float32(7.25f));
}

TEST_F(Accounts, SelectionIsTheSameInViewAndController)
{
    QTableView view;
    view.setSelectionBehavior(QAbstractItemView::SelectRows);
    // setModel gives the view a new selection model, so the binding has to come after it.
    view.setModel(&model);
    ASSERT_NE(bindSelection(&view, &controller), nullptr);
    EXPECT_EQ(selectedRows(view), IndexSet({0})); // the controller's selection shows at once

    controller.setSelectionIndex(1);
    EXPECT_EQ(selectedRows(view), IndexSet({1}));
    // The current index has to move along with the selection, because keyboard navigation starts
    // from it.
    EXPECT_EQ(view.selectionModel()->currentIndex().row(), 1);
    controller.rearrangeObjects(); // rows rebuilt, same selection
    EXPECT_EQ(selectedRows(view), IndexSet({1}));

    // The Rows flag widens the single index to its whole row; with one cell alone selectedRows
    // would stay empty.
    view.selectionModel()->select(model.index(2, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    EXPECT_EQ(controller.selectionIndexes(), IndexSet({2}));

    // Rearranging moves the selected account (4400) to the top; the view follows it.
    controller.setSortDescriptors({{kNumber, false}});
    EXPECT_EQ(controller.selectionIndex(), 0);
    EXPECT_EQ(selectedRows(view), IndexSet({0}));

    // Adding selects the new row in the view too.
    controller.addObject(account("0100", "Gründung"));
    // The descending order is still set: 4400, 1200, 1000, then 0100, which makes it row 3.
    EXPECT_EQ(selectedRows(view), IndexSet({3}));

    controller.setSelectionIndexes({});
    EXPECT_TRUE(selectedRows(view).empty());

    view.selectionModel()->select(model.index(1, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    EXPECT_EQ(controller.selectionIndexes(), IndexSet({1}));
    view.clearSelection();
    EXPECT_FALSE(controller.hasSelection());
    controller.rearrangeObjects();
    EXPECT_FALSE(controller.hasSelection()); // cleared by the user, so it stays cleared
}

// Dragging is off until a row type is set, and dropping until a handler is; the model only checks
// the type and passes the drop on.
TEST_F(Accounts, RowDragsCarryTheTablesTypeAndDropsGoToTheOwner)
{
    EXPECT_FALSE(model.flags(model.index(0, 0)) & Qt::ItemIsDragEnabled);
    EXPECT_EQ(model.mimeData({model.index(0, 0)}), nullptr);

    const QString type = QStringLiteral("MOVED_ROWS_TYPE_ACCOUNT");
    model.setRowDragType(type);
    EXPECT_TRUE(model.flags(model.index(0, 0)) & Qt::ItemIsDragEnabled);
    // The invalid index stands for the table outside its rows. Its drop flag is what allows a drop
    // between two rows.
    EXPECT_FALSE(model.flags({}) & Qt::ItemIsDropEnabled);
    EXPECT_TRUE(model.mimeTypes().contains(type));

    // The caller owns the data. Three cells of two rows, out of order and with row 2 named twice,
    // have to come out as the rows 0 and 2.
    std::unique_ptr<QMimeData> data(model.mimeData({model.index(2, 0), model.index(2, 1), model.index(0, 1)}));
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(ArrangedObjectsTableModel::decodeRows(data->data(type)), IndexSet({0, 2}));

    // Without a drop handler nothing is taken.
    EXPECT_FALSE(model.canDropMimeData(data.get(), Qt::MoveAction, 1, 0, {}));
    EXPECT_FALSE(model.dropMimeData(data.get(), Qt::MoveAction, 1, 0, {}));

    IndexSet droppedRows;
    // Qt passes row -1 when a drop hits no place between rows, so -2 marks a handler that was not
    // called.
    int droppedAt = -2;
    model.drop = [&](const QMimeData* d, Qt::DropAction, int row, int, const QModelIndex&) {
        droppedRows = ArrangedObjectsTableModel::decodeRows(d->data(type));
        droppedAt = row;
        return true;
    };
    EXPECT_TRUE(model.flags({}) & Qt::ItemIsDropEnabled);
    EXPECT_TRUE(model.canDropMimeData(data.get(), Qt::MoveAction, 1, 0, {}));
    QMimeData other;
    // The rows of another table are refused by their type, although a handler is set.
    other.setData(QStringLiteral("MOVED_ROWS_TYPE_YEAR"), "0");
    EXPECT_FALSE(model.canDropMimeData(&other, Qt::MoveAction, 1, 0, {}));
    EXPECT_TRUE(model.dropMimeData(data.get(), Qt::MoveAction, 1, 0, {}));
    EXPECT_EQ(droppedRows, IndexSet({0, 2}));
    EXPECT_EQ(droppedAt, 1);

    // canDrop narrows what the type already allows: the same data is now refused at row -1.
    model.canDrop = [](const QMimeData*, Qt::DropAction, int row, int, const QModelIndex&) { return row >= 0; };
    EXPECT_FALSE(model.canDropMimeData(data.get(), Qt::MoveAction, -1, 0, {}));
}

TEST(TableModel, RowEncodingIsStrict)
{
    EXPECT_EQ(ArrangedObjectsTableModel::encodeRows({0, 3, 10}), QByteArray("0,3,10"));
    EXPECT_EQ(ArrangedObjectsTableModel::decodeRows("0,3,10"), IndexSet({0, 3, 10}));
    // Pieces that are no row number are skipped one by one: the negative one, the letter and the
    // empty one go, while 2 and 4 stay.
    EXPECT_EQ(ArrangedObjectsTableModel::decodeRows("2,-1,x,,4"), IndexSet({2, 4}));
    EXPECT_TRUE(ArrangedObjectsTableModel::decodeRows("").empty());
}

namespace {

// A transformer of each result class that shows what it was given and with which context.
class EchoTransformer final : public ValueTransformer {
public:
    // The result class is chosen for each object, so one class can stand for a colour, an image or
    // a text transformer.
    explicit EchoTransformer(ResultClass result) : m_result(result) {}
    QString className() const override { return QStringLiteral("EchoTransformer"); }
    ResultClass transformedValueClass() const override { return m_result; }
    QVariant transformedValue(const Value& value, const TransformerContext& context) const override
    {
        switch (m_result) {
        case ResultClass::Color: return value.toBool() ? QColor(Qt::red) : QColor(Qt::blue);
        case ResultClass::Image:
            // No image for an empty text.
            if (value.toString().isEmpty())
                return {};
            // A text takes the place of the image, so a test can compare it and see whether the
            // settings reached the transformer.
            return context.settings ? QStringLiteral("image with settings") : QStringLiteral("image");
        case ResultClass::String: return QStringLiteral("<%1>").arg(value.toString());
        }
        return {};
    }

private:
    ResultClass m_result;
};

} // namespace

TEST(TableModelTransformers, EachAnswersTheRoleOfItsResultFromItsOwnKeyPath)
{
    // The columns hold these by address, so they are declared before the model and outlive it.
    const EchoTransformer colour(ValueTransformer::ResultClass::Color), image(ValueTransformer::ResultClass::Image),
        text(ValueTransformer::ResultClass::String);
    auto open = Record::create(RecordType::Item);
    open->setValue(QStringLiteral("title"), Value::string(QStringLiteral("Porto")));
    open->setValue(QStringLiteral("unpaidBool"), Value::boolean(true));
    open->setValue(QStringLiteral("filePath"), Value::string(QStringLiteral("/a/b.pdf")));
    // Has neither flag nor file path: the missing flag reads as false and gives blue, the missing
    // path reads as empty and gives no image.
    auto paid = Record::create(RecordType::Item);
    paid->setValue(QStringLiteral("title"), Value::string(QStringLiteral("Miete")));
    ArrayController controller(RecordType::Item);
    controller.setContent(std::make_shared<RecordList>(RecordList{open, paid}));

    TableColumn title{kTitle, QStringLiteral("Description"), {}, {}, false, {}, {}};
    title.role = [](const Record&, int role) -> QVariant {
        // Answers every role; the transformers go first where they are bound.
        return role == Qt::TextAlignmentRole ? QVariant(int(Qt::AlignRight)) : QVariant(QStringLiteral("role"));
    };
    title.transformers = {{QStringLiteral("properties.unpaidBool"), &colour},
                          {QStringLiteral("properties.filePath"), &image}};
    // The same key path has a format and a text transformer. The transformer is given the stored
    // value, so the cell shows "<Porto>" and not "<PORTO>".
    TableColumn shown{kTitle, QStringLiteral("Shown"), [](const Value& v) { return v.toString().toUpper(); }, {}, false,
                      {}, {{kTitle, &text}}};
    ArrangedObjectsTableModel model(&controller, {title, shown});
    const auto data = [&model](int row, int column, int role) { return model.data(model.index(row, column), role); };

    EXPECT_EQ(data(0, 0, Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
    EXPECT_EQ(data(1, 0, Qt::ForegroundRole).value<QColor>(), QColor(Qt::blue));
    EXPECT_EQ(data(0, 0, Qt::DecorationRole).toString(), QStringLiteral("image"));
    // A bound transformer that answers no image leaves the role unset.
    EXPECT_FALSE(data(1, 0, Qt::DecorationRole).isValid());
    // Roles without a transformer still come from the column.
    EXPECT_EQ(data(0, 0, Qt::TextAlignmentRole).toInt(), int(Qt::AlignRight));
    // The role function would answer "role" here as well, but the shown text comes from the
    // column's key path.
    EXPECT_EQ(data(0, 0, Qt::DisplayRole).toString(), QStringLiteral("Porto"));
    // A text transformer gives the shown text; an edit starts from the column's own text.
    EXPECT_EQ(data(0, 1, Qt::DisplayRole).toString(), QStringLiteral("<Porto>"));
    EXPECT_EQ(data(0, 1, Qt::EditRole).toString(), QStringLiteral("PORTO"));

    SettingsStore settings{QString()};
    // The context is replaced after the cells were read once, so the model has to ask its
    // transformers anew with it.
    model.setTransformerContext(TransformerContext{nullptr, &settings});
    EXPECT_EQ(data(0, 0, Qt::DecorationRole).toString(), QStringLiteral("image with settings"));
}

TEST_F(Accounts, RunsOfSelectedRowsShowAsOneRangeEach)
{
    // Rows 0-5 and 8-9 of ten: two ranges in the view, every one of the rows selected.
    for (int i = 0; i < 7; ++i)
        list->append(account(qPrintable(QString::number(5000 + i)), "Konto"));
    // The accounts were appended to the list behind the controller's back, so it has to be told
    // before it arranges all ten.
    controller.contentDidChange();
    QTableView view;
    view.setSelectionBehavior(QAbstractItemView::SelectRows);
    view.setModel(&model);
    ASSERT_NE(bindSelection(&view, &controller), nullptr);
    const IndexSet wanted{0, 1, 2, 3, 4, 5, 8, 9};
    ASSERT_TRUE(controller.setSelectionIndexes(wanted));
    EXPECT_EQ(selectedRows(view), wanted);
    // Counts ranges, not rows: selecting the eight rows one at a time could leave eight ranges
    // here.
    EXPECT_EQ(view.selectionModel()->selection().size(), 2);
    // The first row of the set becomes the current one.
    EXPECT_EQ(view.selectionModel()->currentIndex().row(), 0);
    // What the view selects comes back to the controller as it was.
    EXPECT_EQ(controller.selectionIndexes(), wanted);
}
