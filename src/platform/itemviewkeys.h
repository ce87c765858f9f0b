#pragma once
// The keys of the program's lists and tables, the same in every window.
//
// Tab and Shift+Tab go on to the next and previous control of the window, as
// from any other control; the arrow keys move within the list. (Qt's views keep
// Tab for moving from cell to cell, so a user who tabbed into a list could not
// tab out of it.) A cell being edited keeps its own Tab: its editor ends the
// cell and opens the next, as before.
//
// A row is opened by its double click, and by Return or Enter on the selected
// row while the list has the keyboard. Nothing opens on a single click,
// whatever the desktop's click setting says (which is why the view's
// `activated` signal is not used).
#include <QObject>

class QAbstractItemView;

namespace selvano {

// Tab and Shift+Tab leave `view` for the next and previous control.
void letTabLeave(QAbstractItemView* view);

// Tells when a row of its view is opened: its double click, or Return or Enter on
// the selected row while the view itself (not a cell's editor) has the keyboard.
// Such a Return is the view's: it goes no further (to a window's default button).
class RowOpener : public QObject {
    Q_OBJECT
public:
    explicit RowOpener(QAbstractItemView* view);

signals:
    void opened();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QAbstractItemView* m_view;
};

// `receiver`'s `open` runs when a row of `view` is opened (see RowOpener); the
// opener belongs to the view.
template <typename Receiver, typename Open>
RowOpener* onRowOpened(QAbstractItemView* view, Receiver* receiver, Open open)
{
    if (!view)
        return nullptr;
    auto* opener = new RowOpener(view);
    QObject::connect(opener, &RowOpener::opened, receiver, open);
    return opener;
}

} // namespace selvano
