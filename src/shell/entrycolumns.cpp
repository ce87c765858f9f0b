/*
 * Shares out a table's width among its columns and does so again when the view, its rows or a
 * dragged heading changes. A fit measures the columns with needs(), sets the view's minimum width
 * from leastViewWidth(), lets fittedColumnWidths() do the arithmetic and then resizes the header's
 * sections. A resize of the viewport fits at once; model signals, font and style changes and the
 * user's drags go through schedule(), which gathers them into one later fit.
 */
#include "shell/entrycolumns.h"

#include <QAbstractItemDelegate>
#include <QAbstractItemModel>
#include <QEvent>
#include <QHeaderView>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace selvano {

// Figures are served first and the text columns divide the rest. Take 260 pixels, a figure of 80
// and two text columns with minima 60 and 40 and preferred widths 160 and 100: the rest is 180,
// which is 80 above the minima out of a possible 160, so each column keeps half of its extra and
// they get 110 and 70.
QList<int> fittedColumnWidths(int available, const QList<ColumnNeed>& columns, int spare)
{
    QList<int> widths(columns.size(), 0);
    int rest = available;
    int textFloor = 0, textMinimum = 0, textPreferred = 0, lastText = -1;
    const auto floorOf = [](const ColumnNeed& c) { return c.floor > 0 ? std::min(c.floor, c.minimum) : c.minimum; };
    for (qsizetype i = 0; i < columns.size(); ++i) {
        const ColumnNeed& c = columns[i];
        if (c.figure) {
            widths[i] = std::max(c.minimum, c.preferred);
            rest -= widths[i];
        } else {
            textFloor += floorOf(c);
            textMinimum += c.minimum;
            textPreferred += std::max(c.minimum, c.preferred);
            lastText = int(i);
        }
    }
    // An index outside the list or that of a figure falls back to the last text column. Without
    // text columns that is -1, so the return below has to come before widths[spare] is used.
    if (spare < 0 || spare >= columns.size() || columns[spare].figure)
        spare = lastText;
    if (lastText < 0)
        return widths;
    if (rest >= textPreferred) {
        for (qsizetype i = 0; i < columns.size(); ++i)
            if (!columns[i].figure)
                widths[i] = std::max(columns[i].minimum, columns[i].preferred);
        widths[spare] += rest - textPreferred;
        return widths;
    }
    if (rest <= textFloor) {
        for (qsizetype i = 0; i < columns.size(); ++i)
            if (!columns[i].figure)
                widths[i] = floorOf(columns[i]);
        return widths;
    }
    // Each text column keeps the same part of what it has above its minimum, or where not even
    // the minima fit, of what it has above its floor.
    const bool belowMinima = rest < textMinimum;
    // Neither divisor can be zero, since the returns above leave rest strictly between textFloor
    // and textPreferred. With floors of 30 each and a rest of 80 in the same example, part is (80
    // - 60) / (100 - 60) = 0.5 and the columns get 45 and 35.
    const double part = belowMinima ? double(rest - textFloor) / double(textMinimum - textFloor)
                                    : double(rest - textMinimum) / double(textPreferred - textMinimum);
    int given = 0;
    for (qsizetype i = 0; i < columns.size(); ++i) {
        const ColumnNeed& c = columns[i];
        if (c.figure)
            continue;
        const int low = belowMinima ? floorOf(c) : c.minimum;
        const int high = belowMinima ? c.minimum : std::max(c.minimum, c.preferred);
        widths[i] = low + int(std::floor((high - low) * part));
        given += widths[i];
    }
    widths[spare] += rest - given; // what the rounding left
    return widths;
}

namespace {

// The width a cell's text takes as the view's delegate draws it.
int cellWidth(const QTableView* view, const QModelIndex& index)
{
    QStyleOptionViewItem option;
    option.initFrom(view);
    option.font = view->font();
    option.decorationSize = view->iconSize().isValid() ? view->iconSize() : QSize(16, 16);
    option.textElideMode = view->textElideMode();
    const QAbstractItemDelegate* delegate = view->itemDelegateForIndex(index);
    return delegate ? delegate->sizeHint(option, index).width() + (view->showGrid() ? 1 : 0) : 0;
}

} // namespace

EntryColumnsFitter::EntryColumnsFitter(QTableView* view, QList<int> figures, int spare, QList<int> textPreferred)
    : QObject(view), m_view(view), m_figures(std::move(figures)), m_spare(spare), m_preferred(std::move(textPreferred))
{
    QHeaderView* header = view->horizontalHeader();
    header->setStretchLastSection(false);
    header->setSectionResizeMode(QHeaderView::Interactive);
    // The floors are the fitting's: each column's own heading, not one for all.
    header->setMinimumSectionSize(std::max(8, view->fontMetrics().horizontalAdvance(QLatin1Char('x')) * 2));
    view->setTextElideMode(Qt::ElideRight);
    view->viewport()->installEventFilter(this);
    view->installEventFilter(this);
    header->viewport()->installEventFilter(this); // the user's hand on the headings
    connect(header, &QHeaderView::sectionResized, this, &EntryColumnsFitter::userResized);
    // The signals are connected once, to the model the view has now, so the model must be set
    // before the fitter is built.
    if (QAbstractItemModel* model = view->model()) {
        connect(model, &QAbstractItemModel::modelReset, this, &EntryColumnsFitter::schedule);
        connect(model, &QAbstractItemModel::layoutChanged, this, &EntryColumnsFitter::schedule);
        connect(model, &QAbstractItemModel::rowsInserted, this, &EntryColumnsFitter::schedule);
        connect(model, &QAbstractItemModel::rowsRemoved, this, &EntryColumnsFitter::schedule);
        connect(model, &QAbstractItemModel::dataChanged, this, &EntryColumnsFitter::schedule);
    }
    fitNow();
}

QList<ColumnNeed> EntryColumnsFitter::needs() const
{
    const QHeaderView* header = m_view->horizontalHeader();
    const QAbstractItemModel* model = m_view->model();
    const int count = header->count();
    QList<ColumnNeed> out(count);
    // A text column gives way down to a few letters of its text.
    const int letters = m_view->fontMetrics().horizontalAdvance(QStringLiteral("xxxx")) +
                        2 * (m_view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, m_view) + 1);
    for (int c = 0; c < count; ++c) {
        ColumnNeed& n = out[c];
        n.figure = m_figures.contains(c);
        n.minimum = header->sectionSizeHint(c);
        n.floor = n.figure ? 0 : std::min(n.minimum, letters);
        // Every row of the model is measured, hidden ones too, so hiding rows does not change a
        // figure's width; the cost grows with the row count.
        if (n.figure && model) {
            // A figure is always seen whole: as wide as its widest text.
            for (int row = 0; row < model->rowCount(); ++row)
                n.minimum = std::max(n.minimum, cellWidth(m_view, model->index(row, c)));
        }
        // value() gives 0 past the end of m_preferred, which leaves such a column at its minimum.
        n.preferred = std::max(n.minimum, m_preferred.value(c));
    }
    return out;
}

// Counts the scroll bar even while it is not showing, so its appearance takes no room from the
// figures. The width per column follows the rules of fittedColumnWidths() and has to change along
// with them.
int EntryColumnsFitter::leastViewWidth(const QList<ColumnNeed>& columns) const
{
    int width = 2 * m_view->frameWidth();
    if (m_view->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff)
        width += m_view->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_view);
    for (const ColumnNeed& c : columns)
        width += c.figure ? std::max(c.minimum, c.preferred) : (c.floor > 0 ? std::min(c.floor, c.minimum) : c.minimum);
    return width;
}

void EntryColumnsFitter::fitNow()
{
    m_scheduled = false;
    QHeaderView* header = m_view->horizontalHeader();
    const QList<ColumnNeed> columns = needs();
    if (columns.isEmpty())
        return;
    m_applying = true;
    // The window never gets so narrow that a figure would leave the view.
    const int least = leastViewWidth(columns);
    if (m_view->minimumWidth() != least)
        m_view->setMinimumWidth(least);
    // Read only after the minimum width is set, because raising that can widen the view and its
    // viewport.
    const QList<int> widths = fittedColumnWidths(m_view->viewport()->width(), columns, m_spare);
    for (int c = 0; c < columns.size(); ++c) {
        if (c == m_spare)
            continue;
        if (header->sectionResizeMode(c) != QHeaderView::Interactive)
            header->setSectionResizeMode(c, QHeaderView::Interactive);
        header->resizeSection(c, widths[c]);
    }
    if (m_spare >= 0 && m_spare < columns.size()) {
        // The spare column stretches over what is left, unless that is less than its heading:
        // then it keeps its heading's width and the view scrolls sideways.
        int others = 0;
        for (int c = 0; c < columns.size(); ++c)
            if (c != m_spare)
                others += widths[c];
        // With a viewport of 300 and 200 taken by the others, a spare column fitted to 120 finds
        // only 100 left: it leaves the stretch mode first, as a stretched section does not keep a
        // width set by hand.
        const bool room = m_view->viewport()->width() - others >= widths[m_spare];
        const QHeaderView::ResizeMode mode = room ? QHeaderView::Stretch : QHeaderView::Interactive;
        if (header->sectionResizeMode(m_spare) != mode)
            header->setSectionResizeMode(m_spare, mode);
        if (!room)
            header->resizeSection(m_spare, widths[m_spare]);
    }
    m_applying = false;
}

void EntryColumnsFitter::schedule()
{
    if (m_scheduled)
        return;
    m_scheduled = true;
    // Runs once control is back in the event loop, so a burst of model signals costs one fit. The
    // flag is tested again because a resize may have fitted the columns meanwhile.
    QTimer::singleShot(0, this, [this] {
        if (m_scheduled)
            fitNow();
    });
}

void EntryColumnsFitter::userResized(int column, int, int newSize)
{
    // Only what the user drags: the fitting's own changes and the stretched column's are not.
    if (m_applying || column == m_spare || !m_headerPressed)
        return;
    // The list may be shorter than the header; the gap is filled with zeros, which needs() reads
    // as no preference. A drag below the minimum is stored as it is, but needs() lifts it, so the
    // next fit widens the column again.
    if (column >= m_preferred.size())
        m_preferred.resize(column + 1);
    m_preferred[column] = newSize;
    schedule();
}

bool EntryColumnsFitter::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_view->horizontalHeader()->viewport()) {
        if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)
            m_headerPressed = true;
        else if (event->type() == QEvent::MouseButtonRelease)
            m_headerPressed = false;
        return false;
    }
    if (watched == m_view->viewport() && event->type() == QEvent::Resize)
        fitNow();
    else if (watched == m_view && (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange ||
                                   event->type() == QEvent::Show))
        schedule();
    return false;
}

} // namespace selvano
