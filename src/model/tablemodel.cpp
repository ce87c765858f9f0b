/*
 * Presents a list controller's arranged objects to Qt table views as a flat grid, and ties a
 * view's selection to the controller's. Reads go from the view through data() to the record, where
 * a column's transformers, formatter and role function are asked in that order. Edits go through
 * setData() to the controller, whose signals then bring the change back to the views. Drags and
 * drops are carried as row numbers or handed to callbacks given by the table's owner. The
 * selection binding listens to both sides and uses two flags to keep one side's update from
 * echoing back.
 */
#include "model/tablemodel.h"

#include <QItemSelectionModel>
#include <QLocale>
#include <QTableView>

namespace selvano {

ArrangedObjectsTableModel::ArrangedObjectsTableModel(ArrayController* controller, QList<TableColumn> columns,
                                                     QObject* parent)
    : QAbstractTableModel(parent), m_controller(controller), m_columns(std::move(columns))
{
    // A null controller is allowed: nothing is connected and rowCount() answers 0, so the table
    // stays empty.
    if (!controller)
        return;
    connect(controller, &ArrayController::arrangedObjectsChanged, this, &ArrangedObjectsTableModel::arrangementChanged);
    connect(controller, &ArrayController::objectChanged, this, &ArrangedObjectsTableModel::rowChanged);
    // QPointers are cleared before destroyed() is emitted, so the reset this triggers already
    // finds m_controller null and the views see an empty table.
    connect(controller, &QObject::destroyed, this, &ArrangedObjectsTableModel::arrangementChanged);
}

void ArrangedObjectsTableModel::arrangementChanged()
{
    // The controller has already changed; the view asks for everything again.
    beginResetModel();
    endResetModel();
}

void ArrangedObjectsTableModel::rowChanged(qsizetype row)
{
    // The row may no longer exist in the arrangement, and without columns the last index below
    // would get column -1.
    if (row < 0 || row >= rowCount() || m_columns.isEmpty())
        return;
    // The whole row is announced, because a transformer or role function may read a different key
    // path than the one its column shows.
    emit dataChanged(index(int(row), 0), index(int(row), int(m_columns.size()) - 1));
}

RecordPtr ArrangedObjectsTableModel::recordAt(int row) const
{
    return m_controller ? m_controller->arrangedObjectAt(row) : nullptr;
}

// The table is flat: a valid parent is a cell, and cells have no children.
int ArrangedObjectsTableModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid() || !m_controller)
        return 0;
    return int(m_controller->arrangedCount());
}

int ArrangedObjectsTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QString ArrangedObjectsTableModel::defaultText(const Value& value)
{
    // The kind is checked besides the conversion, so a value of another kind that merely converts
    // to a date is still shown by displayText(). The day is taken after the change to local time:
    // 23:30 UTC shows as the next day in a zone two hours ahead.
    if (const auto date = value.toDate(); date && value.kind() == Value::Kind::Date)
        return QLocale().toString(date->toDateTime().toLocalTime().date(), QLocale::ShortFormat);
    return value.displayText();
}

std::optional<QVariant> ArrangedObjectsTableModel::transformedData(const TableColumn& column, const Record& record,
                                                                   int role) const
{
    // A transformer can claim just these three roles; any other role goes straight on to the
    // column's own functions.
    ValueTransformer::ResultClass wanted;
    switch (role) {
    case Qt::DisplayRole: wanted = ValueTransformer::ResultClass::String; break;
    case Qt::ForegroundRole: wanted = ValueTransformer::ResultClass::Color; break;
    case Qt::DecorationRole: wanted = ValueTransformer::ResultClass::Image; break;
    default: return std::nullopt;
    }
    // The first transformer with the wanted result class wins, so the order in the column's list
    // matters. Returning its QVariant, even an invalid one, differs from nullopt, which lets
    // data() carry on.
    for (const TransformerBinding& b : column.transformers)
        if (b.transformer && b.transformer->transformedValueClass() == wanted)
            return b.transformer->transformedValue(record.valueForKeyPath(b.keyPath), m_transformerContext);
    return std::nullopt;
}

QVariant ArrangedObjectsTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.column() >= m_columns.size())
        return {};
    const RecordPtr record = recordAt(index.row());
    if (!record)
        return {};
    const TableColumn& column = m_columns[index.column()];
    // A bound transformer owns its role: its answer of no value (no image) leaves the role unset.
    if (auto transformed = transformedData(column, *record, role))
        return *transformed;
    // Editing starts from the same formatted text that is displayed, so a column's parse must be
    // able to read what its format writes. A text transformer claims the display role but not the
    // edit role, so its text does not reach the editor.
    if (role == Qt::DisplayRole || role == Qt::EditRole) {
        const Value v = record->valueForKeyPath(column.keyPath);
        return column.format ? column.format(v) : defaultText(v);
    }
    return column.role ? column.role(*record, role) : QVariant();
}

QVariant ArrangedObjectsTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < m_columns.size())
        return m_columns[section].title;
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags ArrangedObjectsTableModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = Qt::NoItemFlags;
    if (drop)
        f |= Qt::ItemIsDropEnabled; // also between rows and below the last one
    // The invalid index stands for the area outside the cells; it can take drops but cannot be
    // selected, edited or dragged.
    if (!index.isValid())
        return f;
    f |= Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    if (index.column() < m_columns.size() && m_columns[index.column()].editable)
        f |= Qt::ItemIsEditable;
    if (!m_rowDragType.isEmpty() || makeMimeData)
        f |= Qt::ItemIsDragEnabled;
    return f;
}

bool ArrangedObjectsTableModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || !index.isValid() || index.column() >= m_columns.size() || !m_controller)
        return false;
    const TableColumn& column = m_columns[index.column()];
    if (!column.editable || index.row() >= rowCount())
        return false;
    // The old value is read first so that parse can take it into account, for instance to fall
    // back on it when the edited text makes no sense.
    const Value old = m_controller->valueAt(index.row(), column.keyPath);
    const Value stored = column.parse ? column.parse(value, old) : Value::string(value.toString());
    // No dataChanged is emitted here: the refresh comes from the controller's objectChanged signal
    // through rowChanged().
    return m_controller->setValue(index.row(), column.keyPath, stored);
}

// --- drag and drop ------------------------------------------------------------

QStringList ArrangedObjectsTableModel::mimeTypes() const
{
    // The table's own row type comes first, then the foreign types. canDropMimeData() uses this
    // same list, so a type added here is also accepted as a drop.
    QStringList types;
    if (!m_rowDragType.isEmpty())
        types << m_rowDragType;
    types << m_acceptedDropTypes;
    return types;
}

QMimeData* ArrangedObjectsTableModel::mimeData(const QModelIndexList& indexes) const
{
    // A selected row arrives as one index per column; the set reduces these to one entry per row.
    IndexSet rows;
    for (const QModelIndex& i : indexes)
        if (i.isValid())
            rows.insert(i.row());
    if (rows.empty())
        return nullptr;
    // The owner's builder takes precedence, so the row type is not added to its data; a builder
    // that wants it must put it in itself.
    if (makeMimeData)
        return makeMimeData(rows);
    if (m_rowDragType.isEmpty())
        return nullptr;
    auto* data = new QMimeData;
    data->setData(m_rowDragType, encodeRows(rows));
    return data;
}

bool ArrangedObjectsTableModel::canDropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                                                const QModelIndex& parent) const
{
    if (!drop || !data)
        return false;
    // The owner's check replaces the type check below entirely, so it has to look at the formats
    // itself.
    if (canDrop)
        return canDrop(data, action, row, column, parent);
    const QStringList types = mimeTypes();
    for (const QString& t : types)
        if (data->hasFormat(t))
            return true;
    return false;
}

bool ArrangedObjectsTableModel::dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                                             const QModelIndex& parent)
{
    if (!drop || !data || action == Qt::IgnoreAction)
        return false;
    return drop(data, action, row, column, parent);
}

Qt::DropActions ArrangedObjectsTableModel::supportedDragActions() const
{
    return Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;
}

Qt::DropActions ArrangedObjectsTableModel::supportedDropActions() const
{
    return Qt::CopyAction | Qt::MoveAction;
}

// Rows 3, 4 and 9 become "3,4,9"; an empty set gives empty bytes, which decodeRows() turns back
// into an empty set.
QByteArray ArrangedObjectsTableModel::encodeRows(const IndexSet& rows)
{
    QByteArray out;
    for (qsizetype r : rows) {
        if (!out.isEmpty())
            out += ',';
        out += QByteArray::number(r);
    }
    return out;
}

// Parts that are not numbers, or are negative, are skipped without failing the rest: "3, x,-1,7"
// gives rows 3 and 7. The numbers are not checked against a row count, which the receiver of the
// drop has to do.
IndexSet ArrangedObjectsTableModel::decodeRows(const QByteArray& bytes)
{
    IndexSet rows;
    for (const QByteArray& part : bytes.split(',')) {
        bool ok = false;
        const qlonglong r = part.trimmed().toLongLong(&ok);
        if (ok && r >= 0)
            rows.insert(qsizetype(r));
    }
    return rows;
}

// --- selection binding -------------------------------------------------------------

SelectionBinding::SelectionBinding(QItemSelectionModel* selectionModel, ArrayController* controller, QObject* parent)
    : QObject(parent), m_selectionModel(selectionModel), m_controller(controller)
{
    if (!selectionModel || !controller)
        return;
    connect(selectionModel, &QItemSelectionModel::selectionChanged, this, &SelectionBinding::viewSelectionChanged);
    connect(controller, &ArrayController::selectionChanged, this, &SelectionBinding::showControllerSelection);
    if (const QAbstractItemModel* model = selectionModel->model()) {
        // Selection changes while the model resets come from rows vanishing, not from the user,
        // and must not overwrite the controller's selection. The selection model connected to the
        // model earlier than this binding, so its own clearing is done before the selection is
        // shown again.
        connect(model, &QAbstractItemModel::modelAboutToBeReset, this, [this] { m_resetting = true; });
        connect(model, &QAbstractItemModel::modelReset, this, [this] {
            m_resetting = false;
            showControllerSelection();
        });
    }
    // At the start the controller's selection wins over whatever the view had selected.
    showControllerSelection();
}

void SelectionBinding::showControllerSelection()
{
    if (!m_selectionModel || !m_controller || m_updating)
        return;
    const QAbstractItemModel* model = m_selectionModel->model();
    if (!model)
        return;
    const int rows = model->rowCount();
    const int lastColumn = qMax(0, model->columnCount() - 1);
    // Runs of neighbouring rows as one range each: a hundred thousand rows just imported are one.
    QItemSelection selection;
    const IndexSet& indexes = m_controller->selectionIndexes();
    // The loop relies on the set being in ascending order: the first index beyond the model's rows
    // ends it. With ten rows, the set 2, 3, 4, 7 gives the ranges 2 to 4 and 7 to 7.
    for (auto it = indexes.begin(); it != indexes.end() && *it < rows;) {
        const qsizetype first = *it;
        qsizetype last = first;
        while (++it != indexes.end() && *it == last + 1 && *it < rows)
            last = *it;
        selection.append(QItemSelectionRange(model->index(int(first), 0), model->index(int(last), lastColumn)));
    }

    // select() emits selectionChanged at once; the flag makes viewSelectionChanged() ignore it.
    m_updating = true;
    m_selectionModel->select(selection, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    // The current index follows to the first selected row, so keyboard movement starts there.
    // NoUpdate keeps this step from altering the selection just made.
    if (selection.isEmpty())
        m_selectionModel->clearCurrentIndex();
    else
        m_selectionModel->setCurrentIndex(selection.first().topLeft(), QItemSelectionModel::NoUpdate);
    m_updating = false;
}

void SelectionBinding::viewSelectionChanged()
{
    if (m_updating || m_resetting || !m_selectionModel || !m_controller)
        return;
    IndexSet rows;
    for (const QModelIndex& i : m_selectionModel->selectedIndexes())
        rows.insert(i.row());
    // The flag stops the controller's selectionChanged from rewriting the view while its own
    // change is still being handled.
    m_updating = true;
    const bool taken = m_controller->setSelectionIndexes(rows);
    m_updating = false;
    // The controller may refuse or adjust the selection; the view is then set back to what the
    // controller holds. This must come after the flag is cleared, or showControllerSelection()
    // would return at once.
    if (!taken || m_controller->selectionIndexes() != rows)
        showControllerSelection();
}

// Returns null when the view has no model yet, as it then has no selection model. A model set
// later brings a new selection model, which needs a new binding.
SelectionBinding* bindSelection(QTableView* view, ArrayController* controller)
{
    if (!view || !view->selectionModel())
        return nullptr;
    return new SelectionBinding(view->selectionModel(), controller, view);
}

} // namespace selvano
