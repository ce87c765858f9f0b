#pragma once
// The tables a quick add edits in place (EntryTemplates::editRowRequested):
// the composition root names the view of each; a request shows the row and
// starts editing its first cell with the cell's text selected, so typing
// replaces the default ("Number", an empty title).
#include "editing/addcontroller.h"

#include <QHash>
#include <QObject>
#include <QPointer>

class QTableView;

namespace selvano {

class QuickAddTables : public QObject {
    Q_OBJECT
public:
    explicit QuickAddTables(AddController* controller, QObject* parent = nullptr);

    void setTable(AddController::QuickAddTable table, QTableView* view);
    QTableView* table(AddController::QuickAddTable table) const;

    // Starts editing the first cell of the row with its text selected; false
    // when the view has no such row or refuses to edit it.
    static bool editFirstCell(QTableView* view, qsizetype row);

private:
    QHash<int, QPointer<QTableView>> m_tables;
};

} // namespace selvano
