/*
 * Answers a request to edit a row by finding the view registered for that table and opening the
 * editor in column 0. A request for a table without a view finds null and does nothing.
 */
#include "editing/quickaddtables.h"

#include <QAbstractItemModel>
#include <QLineEdit>
#include <QTableView>

namespace selvano {

QuickAddTables::QuickAddTables(AddController* controller, QObject* parent) : QObject(parent)
{
    connect(&controller->templates(), &EntryTemplates::editRowRequested, this,
            [this](AddController::QuickAddTable t, qsizetype row) { editFirstCell(table(t), row); });
}

void QuickAddTables::setTable(AddController::QuickAddTable t, QTableView* view)
{
    // A later view for the same table replaces the earlier one; a destroyed view reads as null.
    m_tables.insert(int(t), view);
}

QTableView* QuickAddTables::table(AddController::QuickAddTable t) const
{
    return m_tables.value(int(t));
}

bool QuickAddTables::editFirstCell(QTableView* view, qsizetype row)
{
    if (!view || !view->model() || row < 0 || row >= view->model()->rowCount())
        return false;
    const QModelIndex cell = view->model()->index(int(row), 0);
    view->scrollTo(cell);
    view->setCurrentIndex(cell);
    view->edit(cell);
    // This edit() returns nothing, so a missing editor is the sign that the cell refused.
    QWidget* editor = view->indexWidget(cell); // the open editor of the cell
    if (!editor)
        return false;
    // The editor shows the cell's text selected: typing replaces it.
    if (auto* line = qobject_cast<QLineEdit*>(editor))
        line->selectAll();
    return true;
}

} // namespace selvano
