#pragma once
// The widths of the entry list's columns in the width its view shows. The
// figures (date, VAT, amount) take what their texts need, so they are always
// seen whole; the text columns (description, number, category, account) share
// what is left and elide their texts at the end; where even their headings do
// not fit they give way further, down to a few letters each. The view is never
// narrower than the figures and those few letters, so the list never hides a
// figure behind a sideways scroll bar.
#include <QList>
#include <QObject>

class QTableView;

namespace selvano {

// What one column asks for.
struct ColumnNeed {
    int minimum = 0;     // never narrower (its heading; a figure's widest text)
    int preferred = 0;   // the width it has where there is room (a text column's share is measured by it)
    bool figure = false; // takes its preferred width, never less
    int floor = 0;       // a text column's least width where not even the minima fit (0: its minimum)
};

// The columns' widths for `available` pixels. Figures get their preferred widths; the text
// columns get theirs where the rest allows, the column `spare` also whatever is left over;
// where the rest is short, each text column gives up the same part of what it has above its
// minimum. Below the sum of the minima the text columns give up the same part of what they have
// above their floors; below the sum of the floors every column is at its floor (the view scrolls).
QList<int> fittedColumnWidths(int available, const QList<ColumnNeed>& columns, int spare);

// Keeps a table's columns fitted to its width as the view is resized and its rows change.
// `figures` are the columns of figures; `spare` is the text column that takes the spare width
// (shown as stretched). A column the user drags to a width keeps that width as its preferred
// one for as long as the view lives; a figure is never made narrower than its texts.
class EntryColumnsFitter : public QObject {
    Q_OBJECT
public:
    EntryColumnsFitter(QTableView* view, QList<int> figures, int spare, QList<int> textPreferred);

    // Fits the columns now (otherwise after the current event, once however many changes came).
    void fitNow();
    // The needs as the fitting sees them now, for a look from the tests.
    QList<ColumnNeed> needs() const;
    // The least width of the view: its frame, a vertical scroll bar, the figures whole and
    // the text columns at their floors. The view keeps it as its minimum width.
    int leastViewWidth(const QList<ColumnNeed>& columns) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void schedule();
    void userResized(int column, int oldSize, int newSize);

    QTableView* m_view;
    QList<int> m_figures;
    int m_spare;
    QList<int> m_preferred; // per column; figures: 0 until the user sets one
    bool m_applying = false;
    bool m_headerPressed = false; // a mouse button is down on the headings: a resize there is the user's
    bool m_scheduled = false;
};

} // namespace selvano
