/*
 * Keeps the first pane of two splitters within set bounds. awakeFromNib puts the limits on the
 * panes and corrects their present sizes; after that each splitterMoved signal leads to
 * splitViewDidResizeSubviews, which measures the pane and sends it to the nearer bound through
 * setFirstPaneExtent. The bounds of the side-by-side splitter can be replaced, but only before
 * awakeFromNib do they also reach the pane's own limits.
 */
#include "shell/splitviewcontroller.h"

#include <QSplitter>

namespace selvano {

// With bounds 112 and 374, 90 becomes 112, 400 becomes 374 and 200 stays. Should the minimum
// exceed the maximum, the maximum wins because it is tested last.
double correctedPaneExtent(double extent, PaneBounds bounds)
{
    if (extent < bounds.minimum)
        extent = bounds.minimum;
    if (extent > bounds.maximum)
        extent = bounds.maximum;
    return extent;
}

namespace {

void limitFirstPane(QSplitter* splitView, PaneBounds bounds)
{
    if (!splitView || splitView->count() < 1)
        return;
    QWidget* pane = splitView->widget(0);
    // Qt::Horizontal means panes side by side, so the width is limited. The splitter called
    // m_horizontal is the stacked one, and its height is what counts.
    if (splitView->orientation() == Qt::Horizontal) {
        pane->setMinimumWidth(bounds.minimum);
        pane->setMaximumWidth(bounds.maximum);
    } else {
        pane->setMinimumHeight(bounds.minimum);
        pane->setMaximumHeight(bounds.maximum);
    }
    // The pane must not be collapsed to nothing past its minimum.
    splitView->setCollapsible(0, false);
}

} // namespace

KvSplitViewController::KvSplitViewController(QSplitter* simpleHorizontalSplitView, QSplitter* simpleVerticalSplitView,
                                             QObject* parent)
    : QObject(parent), m_horizontal(simpleHorizontalSplitView), m_vertical(simpleVerticalSplitView)
{
    watch(simpleHorizontalSplitView);
    watch(simpleVerticalSplitView);
}

void KvSplitViewController::watch(QSplitter* splitView)
{
    if (!splitView)
        return;
    // The guarded pointer turns null if the splitter is destroyed, and the slot returns on null.
    // setSizes does not emit splitterMoved, so a correction does not call itself again.
    connect(splitView, &QSplitter::splitterMoved, this,
            [this, s = QPointer<QSplitter>(splitView)] { splitViewDidResizeSubviews(s); });
}

int KvSplitViewController::firstPaneExtent(const QSplitter* splitView)
{
    if (!splitView || splitView->count() < 1)
        return 0;
    const QWidget* pane = splitView->widget(0);
    return splitView->orientation() == Qt::Horizontal ? pane->width() : pane->height();
}

void KvSplitViewController::setFirstPaneExtent(QSplitter* splitView, int extent)
{
    if (!splitView || splitView->count() < 1)
        return;
    QList<int> sizes = splitView->sizes();
    // Sizes 90 and 410 with extent 112 become 112 and 388, still 500 together. A second pane too
    // small to pay the difference stops at 0.
    if (sizes.size() >= 2) {
        // The second pane gives or takes the difference, so the splitter keeps its size.
        sizes[1] = qMax(0, sizes[1] + sizes[0] - extent);
        sizes[0] = extent;
        splitView->setSizes(sizes);
    }
    // Resizing the pane directly also covers a splitter with a single pane, which has no neighbour
    // to trade space with.
    QWidget* pane = splitView->widget(0);
    if (splitView->orientation() == Qt::Horizontal)
        pane->resize(extent, pane->height());
    else
        pane->resize(pane->width(), extent);
}

// Needs the panes already in their splitters, since limitFirstPane skips an empty one and is not
// run again later.
void KvSplitViewController::awakeFromNib()
{
    limitFirstPane(m_horizontal, kHorizontalBounds);
    limitFirstPane(m_vertical, m_verticalBounds);
    if (m_horizontal && firstPaneExtent(m_horizontal) < kHorizontalBounds.minimum)
        resizeHorizontalMin();
    if (m_vertical && firstPaneExtent(m_vertical) < m_verticalBounds.minimum)
        resizeVerticalMin();
    // A pane above its new maximum goes there now rather than at the splitter's next layout.
    splitViewDidResizeSubviews(m_horizontal);
    splitViewDidResizeSubviews(m_vertical);
}

void KvSplitViewController::resizeHorizontalMin() { setFirstPaneExtent(m_horizontal, kHorizontalBounds.minimum); }
void KvSplitViewController::resizeHorizontalMax() { setFirstPaneExtent(m_horizontal, kHorizontalBounds.maximum); }
void KvSplitViewController::resizeVerticalMin() { setFirstPaneExtent(m_vertical, m_verticalBounds.minimum); }
void KvSplitViewController::resizeVerticalMax() { setFirstPaneExtent(m_vertical, m_verticalBounds.maximum); }

// The extent is measured afresh for the second test, after a possible correction by the first.
// With both bounds at 184, a width of 170 goes up and 190 comes down to the same value. A watched
// splitter that is neither of the two is left untouched.
void KvSplitViewController::splitViewDidResizeSubviews(QSplitter* splitView)
{
    if (!splitView)
        return;
    if (splitView == m_horizontal) {
        if (firstPaneExtent(splitView) < kHorizontalBounds.minimum)
            resizeHorizontalMin();
        if (firstPaneExtent(splitView) > kHorizontalBounds.maximum)
            resizeHorizontalMax();
    }
    if (splitView == m_vertical) {
        if (firstPaneExtent(splitView) < m_verticalBounds.minimum)
            resizeVerticalMin();
        if (firstPaneExtent(splitView) > m_verticalBounds.maximum)
            resizeVerticalMax();
    }
}

} // namespace selvano
