#pragma once
// Tables whose rows the user puts in a new order by dragging them: the clients,
// years, tabs, entries, accounts, categories and templates. One helper serves
// all seven; each table gives its suffix ("_ACCOUNT", "_TAB", none for the
// entries) and, where it takes more than its own rows, a handler for drops
// from elsewhere.
//
// A row drag declares "COPIED_ROWS_TYPE"+suffix and "MOVED_ROWS_TYPE"+suffix,
// in this order, and "text/uri-list" when exactly one row is dragged. Only the
// move type carries data: the keyed archive of the dragged row indexes. Inside
// the program the drag also knows the table and the records it came from
// (RowDragData), so a drop can tell its own rows from anyone else's and see
// whether the rows are still where the drag found them.
//
// Drops:
// - A move drag from this same table moves its rows above the drop row and
//   selects them at their new places. A drop whose rows are no longer the rows
//   the drag took (the list changed meanwhile) is refused and moves nothing.
// - A copy drag from this same table (the copy modifier held) is refused: the
//   drag carries no records to copy.
// - Anything else goes to the table's foreign-drop handler, and is refused
//   without one (files and web addresses, rows of other tables). A drop from
//   outside the program is offered to it only as a copy: taken as a move, the
//   other program would remove what it handed over.
//
// The table never removes rows when a drag ends, whatever the target answered:
// a drag that leaves the program carries no records (only an empty address
// list) and cannot take rows away. Qt offers one set of operations to every
// target, so the Linux form of "outside the program only link" is that nothing
// here acts on what an outside target does.
#include "model/listcontroller.h"
#include "model/tablemodel.h"

#include <QMimeData>
#include <QModelIndex>
#include <QObject>
#include <QPointer>

#include <functional>
#include <optional>

class QTableView;

namespace selvano {

class ReorderableList;

// --- the move arithmetic ------------------------------------------------------------

// How many indexes of the set lie in the range [location, location + length).
qsizetype countOfIndexesInRange(const IndexSet& set, qsizetype location, qsizetype length);

// Where the rows `rows` land when they are dropped above row `toIndex` (counted
// before the move): the indexes d .. d + |rows| - 1, with d = toIndex less the
// number of dragged rows above it.
IndexSet movedIndexes(const IndexSet& rows, qsizetype toIndex);

// Moves the arranged objects at `rows` (taken in ascending order, their order
// kept) so that they fall above row `toIndex` (0 .. arrangedCount(), counted
// before the move), through the controller's remove and insert, and selects them.
// Returns their new indexes; empty (nothing changed) for rows or a target out of range.
IndexSet moveObjectsInArrangedObjects(ArrayController& controller, const IndexSet& rows, qsizetype toIndex);

// --- drag data --------------------------------------------------------------------------

inline const QString kMovedRowsType = QStringLiteral("MOVED_ROWS_TYPE");
inline const QString kCopiedRowsType = QStringLiteral("COPIED_ROWS_TYPE");
inline const QString kUrlListType = QStringLiteral("text/uri-list");

inline QString movedRowsType(const QString& suffix) { return kMovedRowsType + suffix; }
inline QString copiedRowsType(const QString& suffix) { return kCopiedRowsType + suffix; }

// The keyed archive of a set of row indexes (an NSIndexSet), and back; nothing
// for bytes that are not such an archive.
QByteArray archiveIndexSet(const IndexSet& rows);
std::optional<IndexSet> unarchiveIndexSet(const QByteArray& bytes);

// What a row drag carries inside the program besides its types.
class RowDragData : public QMimeData {
    Q_OBJECT
public:
    QPointer<const ReorderableList> origin; // the table the rows came from
    IndexSet rows;                          // their arranged indexes when the drag began
    RecordList records;                     // the records at those indexes, ascending
};

// --- the table helper -----------------------------------------------------------------

class ReorderableList : public QObject {
    Q_OBJECT
public:
    // A drop that did not come from this table's own rows. With perform false
    // it only answers whether the drop would be taken (while the drag hovers).
    // row and parent are as the table model gets them.
    using ForeignDrop = std::function<bool(const QMimeData* data, Qt::DropAction action, int row,
                                           const QModelIndex& parent, bool perform)>;

    // Serves the model's drag hooks (rowDragType, makeMimeData, canDrop, drop).
    ReorderableList(ArrangedObjectsTableModel* model, const QString& suffix, QObject* parent = nullptr);
    ~ReorderableList() override;

    // Sets the view up for row drags (single selection, drags and drops on,
    // a move unless the copy modifier is held) and serves its model, which
    // must be an ArrangedObjectsTableModel. The helper belongs to the view.
    static ReorderableList* install(QTableView* view, const QString& suffix);
    static void configureView(QTableView* view);

    ArrangedObjectsTableModel* model() const { return m_model; }
    ArrayController* controller() const;
    const QString& suffix() const { return m_suffix; }

    // Adds to a drag what a table carries beyond its rows (the entries table: the entry itself).
    std::function<void(RowDragData& data)> extendDrag;
    // Drops from elsewhere; without it they are refused.
    ForeignDrop foreignDrop;

    // The drag data for these arranged rows; null for no valid row.
    RowDragData* makeDragData(const IndexSet& rows) const;
    bool canDrop(const QMimeData* data, Qt::DropAction action, int row, const QModelIndex& parent) const;
    bool drop(const QMimeData* data, Qt::DropAction action, int row, const QModelIndex& parent);

    // The row above which a drop between rows falls: the row given; for a drop
    // on a row, that row; below the last row (row -1, no parent), the end.
    static qsizetype insertionRow(int row, const QModelIndex& parent, qsizetype rowCount);
    // The row a drop onto rows names: a row dropped on, or the row below the gap
    // a drop between rows falls into; kNotFound below the last row or without rows.
    static qsizetype targetRow(int row, const QModelIndex& parent, qsizetype rowCount);

private:
    // The rows of an own move drag, when they are still the rows the drag took.
    std::optional<IndexSet> ownRows(const RowDragData& data) const;
    bool handle(const QMimeData* data, Qt::DropAction action, int row, const QModelIndex& parent, bool perform) const;

    QPointer<ArrangedObjectsTableModel> m_model;
    QString m_suffix;
};

} // namespace selvano
