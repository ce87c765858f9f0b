#include "platform/itemviewkeys.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QItemSelectionModel>
#include <QKeyEvent>

namespace selvano {

void letTabLeave(QAbstractItemView* view)
{
    if (view)
        view->setTabKeyNavigation(false);
}

RowOpener::RowOpener(QAbstractItemView* view) : QObject(view), m_view(view)
{
    connect(view, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        if (index.isValid())
            emit opened();
    });
    view->installEventFilter(this);
}

bool RowOpener::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_view || event->type() != QEvent::KeyPress)
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
        return false;
    if (key->modifiers() & ~Qt::KeyboardModifiers(Qt::KeypadModifier))
        return false;
    // A Return typed into a cell's editor comes on to the view when the editor leaves it: that
    // one ends the cell's editing and opens nothing.
    if (QApplication::focusWidget() != m_view)
        return false;
    const QItemSelectionModel* selection = m_view->selectionModel();
    if (!selection || !selection->hasSelection())
        return false;
    event->accept();
    emit opened();
    return true;
}

} // namespace selvano
