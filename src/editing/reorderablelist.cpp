/*
 * Makes table rows movable by drag and drop, with the index arithmetic and the archive format this
 * needs. The constructor hangs three hooks on the model: one packs the dragged rows into a
 * RowDragData, and the other two lead through canDrop() and drop() into handle(), first as a
 * question and then for real. For a drag that began in this list, handle() has ownRows() confirm
 * that the rows still stand for the same records and then moves them within the controller. Other
 * data goes to the foreignDrop hook, if one is set.
 */
#include "editing/reorderablelist.h"

#include "model/tablemodel.h"
#include "platform/keyedarchive.h"

#include <QAbstractItemView>
#include <QTableView>

#include <vector>

namespace selvano {

// --- the move arithmetic ------------------------------------------------------------

qsizetype countOfIndexesInRange(const IndexSet& set, qsizetype location, qsizetype length)
{
    if (length <= 0)
        return 0;
    // The range is half open, so its end does not count: for {1, 3, 5} with location 0 and length
    // 4 the result is 2.
    const qsizetype end = location + length;
    qsizetype count = 0;
    for (auto it = set.lower_bound(location); it != set.end() && *it < end; ++it)
        ++count;
    return count;
}

// Gives the rows their places after the move, as one unbroken block. toIndex is a gap counted
// while the rows are still in place, so each moved row above it shifts it up by one. For rows {1,
// 3} and toIndex 4, two rows lie above, the block starts at 2 and the result is {2, 3}.
IndexSet movedIndexes(const IndexSet& rows, qsizetype toIndex)
{
    const qsizetype above = countOfIndexesInRange(rows, 0, toIndex);
    const qsizetype first = toIndex - above;
    IndexSet moved;
    for (qsizetype i = 0; i < qsizetype(rows.size()); ++i)
        moved.insert(first + i);
    return moved;
}

IndexSet moveObjectsInArrangedObjects(ArrayController& controller, const IndexSet& rows, qsizetype toIndex)
{
    const qsizetype count = controller.arrangedCount();
    // The set is sorted, so checking its first and last index covers all of them. toIndex may
    // equal the count, which means behind the last row. An empty result tells the caller that
    // nothing was accepted.
    if (rows.empty() || *rows.begin() < 0 || *rows.rbegin() >= count || toIndex < 0 || toIndex > count)
        return {};
    const IndexSet target = movedIndexes(rows, toIndex);
    // Dropping a row onto its own place changes nothing: {2} moved to 2 or to 3 gives {2} again.
    // The records are then left untouched, but the call still succeeds and sets the selection.
    if (target != rows) {
        // The records are collected before the removal, because the indexes mean something else
        // afterwards. Their order is kept: moving rows {0, 2} of A, B, C, D to 4 gives B, D, A, C.
        RecordList objects;
        objects.reserve(qsizetype(rows.size()));
        for (qsizetype i : rows)
            objects.append(controller.arrangedObjectAt(i));
        if (!controller.removeAtArrangedIndexes(rows) || !controller.insertObjects(objects, target))
            return {};
    }
    controller.setSelectionIndexes(target);
    return target;
}

// --- index-set archives ---------------------------------------------------------------

namespace {

// These names are part of the archive format: the reader finds the class and fields by them, so
// changing one makes existing archives unreadable.
const QString kIndexSetClass = QStringLiteral("NSIndexSet");
const QString kRangeCount = QStringLiteral("NSRangeCount");
const QString kLocation = QStringLiteral("NSLocation");
const QString kLength = QStringLiteral("NSLength");
const QString kRangeData = QStringLiteral("NSRangeData");

// Contiguous runs of the set as (location, length).
std::vector<std::pair<qsizetype, qsizetype>> rangesOf(const IndexSet& rows)
{
    // Relies on the set running in ascending order: {2, 3, 4, 7} becomes (2, 3) and (7, 1). A run
    // grows as long as the next index equals its start plus its length.
    std::vector<std::pair<qsizetype, qsizetype>> ranges;
    for (qsizetype i : rows) {
        if (!ranges.empty() && ranges.back().first + ranges.back().second == i)
            ++ranges.back().second;
        else
            ranges.emplace_back(i, 1);
    }
    return ranges;
}

// Writes seven bits per byte, lowest first; a set top bit says that more follow. 300 becomes AC
// 02. The loop tests at its end so that zero still yields one byte.
void appendVarint(QByteArray& out, quint64 v)
{
    do {
        quint8 byte = v & 0x7f;
        v >>= 7;
        if (v)
            byte |= 0x80;
        out.append(char(byte));
    } while (v);
}

// Reverses appendVarint(): AC 02 gives 44 + 2 * 128 = 300. It fails when the data ends within a
// number or when ten bytes pass without a last one. pos moves on past the bytes read, so the next
// call continues there.
bool readVarint(const QByteArray& in, qsizetype& pos, quint64& v)
{
    v = 0;
    for (int shift = 0; shift < 64 && pos < in.size(); shift += 7) {
        const quint8 byte = quint8(in[pos++]);
        v |= quint64(byte & 0x7f) << shift;
        if (!(byte & 0x80))
            return true;
    }
    return false;
}

// Rows as far apart as any table can hold: a larger range is not a list of rows.
constexpr quint64 kMaxRow = quint64(1) << 40;
// Limits the whole set, not just one range: 2^24 is 16,777,216 rows.
constexpr quint64 kMaxRows = quint64(1) << 24;

bool addRange(IndexSet& rows, quint64 location, quint64 length)
{
    // The two single limits are tested before the sum, so neither the sum nor location + i below
    // can overflow.
    if (location > kMaxRow || length > kMaxRows || rows.size() + length > kMaxRows)
        return false;
    for (quint64 i = 0; i < length; ++i)
        rows.insert(qsizetype(location + i));
    return true;
}

} // namespace

// The layout depends on the number of runs. An empty set stores only the count 0, a single run
// adds location and length as numbers, and several runs are packed as pairs into one data field:
// {2, 3, 7} gives the bytes 02 02 07 01.
QByteArray archiveIndexSet(const IndexSet& rows)
{
    KeyedArchiver archiver;
    const auto ranges = rangesOf(rows);
    std::vector<std::pair<QString, KeyedArchiver::Uid>> fields;
    fields.emplace_back(kRangeCount, archiver.encode(Value::int64(qint64(ranges.size()))));
    if (ranges.size() == 1) {
        fields.emplace_back(kLocation, archiver.encode(Value::int64(ranges.front().first)));
        fields.emplace_back(kLength, archiver.encode(Value::int64(ranges.front().second)));
    } else if (ranges.size() > 1) {
        QByteArray data;
        for (const auto& [location, length] : ranges) {
            appendVarint(data, quint64(location));
            appendVarint(data, quint64(length));
        }
        fields.emplace_back(kRangeData, archiver.encode(Value::data(data)));
    }
    const KeyedArchiver::Uid root = archiver.addObject(kIndexSetClass, {}, fields);
    return archiver.finish(root);
}

// An empty set is a valid result, read from an archive with count 0; nullopt means that the bytes
// could not be read as an index set.
std::optional<IndexSet> unarchiveIndexSet(const QByteArray& bytes)
{
    KeyedUnarchiver reader;
    if (!reader.open(bytes))
        return std::nullopt;
    const KeyedUnarchiver::Uid root = reader.top();
    if (reader.className(root) != kIndexSetClass)
        return std::nullopt;
    // Negative numbers are refused here, which makes the later casts to unsigned harmless to the
    // value.
    const auto number = [&](const QString& key) -> std::optional<qint64> {
        const KeyedUnarchiver::Uid uid = reader.field(root, key);
        if (!uid)
            return std::nullopt;
        const Result<Value> v = reader.decode(uid);
        if (!v.ok() || !v->isNumber() || v->toInt64() < 0)
            return std::nullopt;
        return v->toInt64();
    };
    const auto count = number(kRangeCount);
    if (!count)
        return std::nullopt;
    IndexSet rows;
    if (*count == 0)
        return rows;
    if (*count == 1) {
        const auto location = number(kLocation), length = number(kLength);
        if (!location || !length || !addRange(rows, quint64(*location), quint64(*length)))
            return std::nullopt;
        return rows;
    }
    const KeyedUnarchiver::Uid dataUid = reader.field(root, kRangeData);
    // A missing field is turned into a failed result, so that one test below rejects it along with
    // undecodable data.
    const Result<Value> data = dataUid ? reader.decode(dataUid) : Result<Value>::failure(QString());
    if (!data.ok() || data->kind() != Value::Kind::Data)
        return std::nullopt;
    const QByteArray packed = data->toData();
    qsizetype pos = 0;
    // The count is only a claim of the archive. Each round needs at least two bytes, so a count
    // that is too high ends in nullopt when the data runs out.
    for (qint64 r = 0; r < *count; ++r) {
        quint64 location = 0, length = 0;
        if (!readVarint(packed, pos, location) || !readVarint(packed, pos, length)
            || !addRange(rows, location, length))
            return std::nullopt;
    }
    return rows;
}

// --- the table helper -----------------------------------------------------------------

ReorderableList::ReorderableList(ArrangedObjectsTableModel* model, const QString& suffix, QObject* parent)
    : QObject(parent), m_model(model), m_suffix(suffix)
{
    // Without a model the helper stays idle: controller() gives null, and dragging and dropping
    // are both refused.
    if (!model)
        return;
    model->setRowDragType(movedRowsType(suffix));
    model->setAcceptedDropTypes({copiedRowsType(suffix), kUrlListType});
    model->makeMimeData = [this](const IndexSet& rows) -> QMimeData* { return makeDragData(rows); };
    model->canDrop = [this](const QMimeData* data, Qt::DropAction action, int row, int, const QModelIndex& parent) {
        return canDrop(data, action, row, parent);
    };
    model->drop = [this](const QMimeData* data, Qt::DropAction action, int row, int, const QModelIndex& parent) {
        return drop(data, action, row, parent);
    };
}

void ReorderableList::configureView(QTableView* view)
{
    if (!view)
        return;
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setDragEnabled(true);
    view->setAcceptDrops(true);
    view->viewport()->setAcceptDrops(true);
    view->setDropIndicatorShown(true);
    view->setDragDropMode(QAbstractItemView::DragDrop);
    // Drops go between rows as insertions instead of replacing the contents of a row.
    view->setDragDropOverwriteMode(false);
    // Has to be a move, since handle() refuses to copy the list's own rows.
    view->setDefaultDropAction(Qt::MoveAction);
}

// The view must already have its model, or nothing is installed. The helper becomes a child of the
// view and is deleted with it.
ReorderableList* ReorderableList::install(QTableView* view, const QString& suffix)
{
    auto* model = view ? qobject_cast<ArrangedObjectsTableModel*>(view->model()) : nullptr;
    if (!model)
        return nullptr;
    configureView(view);
    return new ReorderableList(model, suffix, view);
}

ReorderableList::~ReorderableList()
{
    // The model may outlive the helper: its hooks must not call into a destroyed one.
    if (m_model) {
        m_model->makeMimeData = {};
        m_model->canDrop = {};
        m_model->drop = {};
    }
}

ArrayController* ReorderableList::controller() const
{
    return m_model ? m_model->controller() : nullptr;
}

// The caller takes over the returned object; null means there is nothing to drag.
RowDragData* ReorderableList::makeDragData(const IndexSet& rows) const
{
    ArrayController* ctl = controller();
    if (!ctl || rows.empty())
        return nullptr;
    auto* data = new RowDragData;
    data->origin = this;
    // A row without a record is left out of both lists, so the n-th row always belongs to the n-th
    // record. ownRows() depends on this pairing.
    for (qsizetype r : rows) {
        const RecordPtr record = ctl->arrangedObjectAt(r);
        if (!record)
            continue;
        data->rows.insert(r);
        data->records.append(record);
    }
    if (data->rows.empty()) {
        delete data;
        return nullptr;
    }
    // The copy type is declared but carries nothing; the move type carries the rows.
    data->setData(copiedRowsType(m_suffix), QByteArray());
    data->setData(movedRowsType(m_suffix), archiveIndexSet(data->rows));
    if (data->rows.size() == 1)
        data->setData(kUrlListType, QByteArray());
    // Runs last, so the hook finds the rows, records and standard types in place and can add to
    // them or replace them.
    if (extendDrag)
        extendDrag(*data);
    return data;
}

// Checks that the list has not changed under the drag. If row 3 was dragged and now holds another
// record, the result is nullopt and the drop is refused instead of moving the wrong one.
std::optional<IndexSet> ReorderableList::ownRows(const RowDragData& data) const
{
    ArrayController* ctl = controller();
    if (!ctl)
        return std::nullopt;
    const auto rows = unarchiveIndexSet(data.data(movedRowsType(m_suffix)));
    if (!rows || rows->empty() || *rows != data.rows || qsizetype(rows->size()) != data.records.size())
        return std::nullopt;
    qsizetype k = 0;
    for (qsizetype r : *rows)
        if (ctl->arrangedObjectAt(r) != data.records[k++])
            return std::nullopt;
    return rows;
}

// Serves both the question while hovering and the drop itself, so the same conditions apply to
// each; only with perform set are the list's own rows moved.
bool ReorderableList::handle(const QMimeData* data, Qt::DropAction action, int row, const QModelIndex& parent,
                             bool perform) const
{
    ArrayController* ctl = controller();
    if (!data || !ctl)
        return false;
    // Data from another program is not a RowDragData, so the cast gives null and the drag counts
    // as foreign. A drag from another list passes the cast but has a different origin.
    const auto* rowData = qobject_cast<const RowDragData*>(data);
    if (rowData && rowData->origin == this) {
        // Our own rows: moved, never copied (the drag carries no records to copy).
        if (action != Qt::MoveAction)
            return false;
        const auto rows = ownRows(*rowData);
        if (!rows)
            return false;
        if (!perform)
            return true;
        const qsizetype to = insertionRow(row, parent, ctl->arrangedCount());
        return !moveObjectsInArrangedObjects(*ctl, *rows, to).empty();
    }
    // Rows of another table may come as a move (their table never gives anything
    // up); what comes from outside the program is only ever taken as a copy, so
    // the other program never removes its file because we took it.
    if (action != Qt::CopyAction && !(rowData && action == Qt::MoveAction))
        return false;
    return foreignDrop && foreignDrop(data, action, row, parent, perform);
}

bool ReorderableList::canDrop(const QMimeData* data, Qt::DropAction action, int row, const QModelIndex& parent) const
{
    return handle(data, action, row, parent, false);
}

bool ReorderableList::drop(const QMimeData* data, Qt::DropAction action, int row, const QModelIndex& parent)
{
    return handle(data, action, row, parent, true);
}

// Turns Qt's drop position into a gap between rows. A row of -1 means on an item or on free space:
// with 5 rows, a drop on row 2 gives 2, in front of that row, and a drop on free space gives 5,
// the end.
qsizetype ReorderableList::insertionRow(int row, const QModelIndex& parent, qsizetype rowCount)
{
    qsizetype to = row;
    if (row < 0)
        to = parent.isValid() ? parent.row() : rowCount;
    return std::clamp(to, qsizetype(0), rowCount);
}

// Unlike insertionRow(), the result must be an existing row: with 5 rows, position 5 is a valid
// gap there but kNotFound here, as is a drop on free space.
qsizetype ReorderableList::targetRow(int row, const QModelIndex& parent, qsizetype rowCount)
{
    const qsizetype target = row >= 0 ? row : (parent.isValid() ? parent.row() : kNotFound);
    return target >= 0 && target < rowCount ? target : kNotFound;
}

} // namespace selvano
