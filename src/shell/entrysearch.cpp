/*
 * Filters the entries table by hiding rows, with the row number as the only link between the
 * table's model and the controller's arranged objects. Typing runs apply() at once, and changes of
 * the model queue it, so new or changed rows are tested against the text still in the field.
 */
#include "shell/entrysearch.h"

#include "model/listcontroller.h"
#include "model/record.h"
#include "model/recordviews.h"
#include "platform/localization.h"

#include <QAbstractItemModel>
#include <QLineEdit>
#include <QTableView>
#include <QVBoxLayout>

namespace selvano {

// Blanks around the text are dropped, those inside it count, and the whole text must occur within
// one field: " rent " finds "Office Rent", but words spread over title and comment find nothing.
bool EntrySearchView::matches(const Record& entry, const QString& text)
{
    const QString needle = text.trimmed();
    if (needle.isEmpty())
        return true;
    const ItemView e(entry);
    for (const QString& text : {e.title(), e.number(), e.receipt(), e.group(), e.account(), e.accountNumber(), e.comment()})
        if (text.contains(needle, Qt::CaseInsensitive))
            return true;
    return false;
}

EntrySearchView::EntrySearchView(QTableView* itemsTable, ArrayController* items, const Localizer* localizer,
                                 QWidget* parent)
    : QWidget(parent), m_table(itemsTable), m_items(items), m_field(new QLineEdit(this))
{
    setObjectName(QStringLiteral("searchPopoverView"));
    const QString placeholder = QStringLiteral("Search the tab's entries");
    m_field->setObjectName(QStringLiteral("searchField"));
    m_field->setPlaceholderText(localizer ? localizer->text(placeholder) : placeholder);
    m_field->setMinimumWidth(240);
    // The clear button shows only while the field holds text: it is put in with the first text,
    // so the start does not look its icon up in the desktop's icon theme.
    connect(m_field, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (!text.isEmpty() && !m_field->isClearButtonEnabled())
            m_field->setClearButtonEnabled(true);
    });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_field);
    connect(m_field, &QLineEdit::textChanged, this, &EntrySearchView::apply);
    // After the table has taken in a change of its rows, the search applies again.
    if (QAbstractItemModel* model = itemsTable ? itemsTable->model() : nullptr) {
        // Queued, so apply() runs after the other receivers of the signal, the table among them,
        // have handled it. A call still waiting is dropped when this view is destroyed.
        const auto later = [this] { QMetaObject::invokeMethod(this, &EntrySearchView::apply, Qt::QueuedConnection); };
        connect(model, &QAbstractItemModel::modelReset, this, later);
        connect(model, &QAbstractItemModel::layoutChanged, this, later);
        connect(model, &QAbstractItemModel::rowsInserted, this, later);
        connect(model, &QAbstractItemModel::rowsRemoved, this, later);
        connect(model, &QAbstractItemModel::dataChanged, this, later);
    }
}

void EntrySearchView::apply()
{
    if (!m_table || !m_table->model())
        return;
    const QString text = m_field->text();
    const int rows = m_table->model()->rowCount();
    for (int row = 0; row < rows; ++row) {
        // Both sides must have the same order and count of rows, or the wrong rows get hidden. A
        // row without a record stays visible. Setting false as well as true brings back rows that
        // an earlier text had hidden.
        const RecordPtr e = m_items->arrangedObjectAt(row);
        m_table->setRowHidden(row, e && !matches(*e, text));
    }
}

} // namespace selvano
