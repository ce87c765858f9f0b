#pragma once
// A table view's window on a list controller: one row per arranged object, one
// column per key path. The model follows the controller (rows on every change
// of the arranged objects, cells when a value changes through the controller);
// bindSelection() keeps a view's selection and the controller's selection the
// same in both directions. Row drags carry the table's own type name (such as
// "MOVED_ROWS_TYPE_ACCOUNT"); what a drop does is given by the owner of the table.
#include "model/listcontroller.h"
#include "platform/valuetransformer.h"

#include <QAbstractTableModel>
#include <QList>
#include <QMimeData>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <optional>

class QItemSelectionModel;
class QTableView;

namespace selvano {

// A cell's value passed through a value transformer: a colour answers the text
// colour (foreground role), an image the decoration role, a text the display
// role. The key path may differ from the column's (the text colour of a
// description from the entry's open flag).
struct TransformerBinding {
    QString keyPath;
    const ValueTransformer* transformer = nullptr;
};

struct TableColumn {
    QString keyPath; // "properties.title"
    QString title;   // header text
    // The text shown for a value. Without one: texts and numbers as they are,
    // dates as a short local date, anything else empty.
    std::function<QString(const Value&)> format;
    // Further roles of a cell (text colour, icon, alignment, …); an invalid
    // QVariant leaves the role unset.
    std::function<QVariant(const Record&, int role)> role;
    bool editable = false;
    // The value an edit stores. Without one the edited text is stored as a text.
    std::function<Value(const QVariant& edited, const Value& old)> parse;
    // Transformers of the column. Each owns the role its result answers, before `format` and `role`.
    QList<TransformerBinding> transformers;
};

class ArrangedObjectsTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using DropHandler = std::function<bool(const QMimeData*, Qt::DropAction, int row, int column, const QModelIndex& parent)>;

    ArrangedObjectsTableModel(ArrayController* controller, QList<TableColumn> columns, QObject* parent = nullptr);

    ArrayController* controller() const { return m_controller; }
    const QList<TableColumn>& columns() const { return m_columns; }
    RecordPtr recordAt(int row) const;
    // What the columns' value transformers read besides the value (images, settings).
    void setTransformerContext(const TransformerContext& context) { m_transformerContext = context; }
    const TransformerContext& transformerContext() const { return m_transformerContext; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    // --- drag and drop ---------------------------------------------------
    // The type under which a row drag carries its rows; empty: rows cannot be dragged.
    void setRowDragType(const QString& type) { m_rowDragType = type; }
    const QString& rowDragType() const { return m_rowDragType; }
    // Further types a drop may carry (files, web addresses).
    void setAcceptedDropTypes(const QStringList& types) { m_acceptedDropTypes = types; }
    // Builds the drag data for the dragged rows; without it the rows are put
    // under rowDragType() as encodeRows() gives them.
    std::function<QMimeData*(const IndexSet& rows)> makeMimeData;
    // Whether a drop may happen there; without it any drop of an accepted type may.
    DropHandler canDrop;
    // Takes a drop; without it the table takes none. row -1: on `parent` or below the last row.
    DropHandler drop;

    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    bool canDropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                         const QModelIndex& parent) const override;
    bool dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                      const QModelIndex& parent) override;
    Qt::DropActions supportedDragActions() const override;
    Qt::DropActions supportedDropActions() const override;

    // Rows as the default drag data holds them: decimal indexes separated by commas.
    static QByteArray encodeRows(const IndexSet& rows);
    static IndexSet decodeRows(const QByteArray& bytes);

    // Text of a value when a column has no formatter.
    static QString defaultText(const Value& value);

private:
    void arrangementChanged();
    void rowChanged(qsizetype row);

    // The answer of the column's transformer for the role; none when no transformer answers that role.
    std::optional<QVariant> transformedData(const TableColumn& column, const Record& record, int role) const;

    QPointer<ArrayController> m_controller;
    QList<TableColumn> m_columns;
    TransformerContext m_transformerContext;
    QString m_rowDragType;
    QStringList m_acceptedDropTypes;
};

// Keeps a view's selection model and a controller's selection the same: a
// selection made in the view becomes the controller's, and the controller's
// selection (after any change of selection or arrangement) shows in the view.
// Bind after the view got its model; the binding belongs to the view.
class SelectionBinding : public QObject {
    Q_OBJECT
public:
    SelectionBinding(QItemSelectionModel* selectionModel, ArrayController* controller, QObject* parent = nullptr);

    // Shows the controller's selection in the selection model.
    void showControllerSelection();

private:
    void viewSelectionChanged();

    QPointer<QItemSelectionModel> m_selectionModel;
    QPointer<ArrayController> m_controller;
    bool m_updating = false;
    bool m_resetting = false;
};

SelectionBinding* bindSelection(QTableView* view, ArrayController* controller);

} // namespace selvano
