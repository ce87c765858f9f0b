#pragma once
// Holds the first pane of the main window's two splitters within fixed bounds:
// the stacked years-over-tabs splitter's first pane between 112 and 374 along its
// divider's direction, the side-by-side splitter's first pane at exactly 184 wide.
// The bounds are the first pane's minimum and maximum size, which the splitter
// honours while the user drags; the start-up and every move correct a pane that
// is out of them all the same. Other splitters are left as they are.
#include <QObject>
#include <QPointer>

#include <QSplitter>

namespace selvano {

// The bounds of one governed first pane.
struct PaneBounds {
    int minimum = 0;
    int maximum = 0;
};
// The first pane's extent after the correction: below the minimum it becomes the
// minimum, then above the maximum the maximum (strict comparisons).
double correctedPaneExtent(double extent, PaneBounds bounds);

class KvSplitViewController : public QObject {
    Q_OBJECT
public:
    static constexpr PaneBounds kHorizontalBounds{112, 374}; // the stacked splitter
    static constexpr PaneBounds kVerticalBounds{184, 184};   // the side-by-side splitter

    // simpleHorizontalSplitView: panes stacked; simpleVerticalSplitView: panes side by side.
    KvSplitViewController(QSplitter* simpleHorizontalSplitView, QSplitter* simpleVerticalSplitView,
                          QObject* parent = nullptr);

    QSplitter* simpleHorizontalSplitView() const { return m_horizontal; }
    QSplitter* simpleVerticalSplitView() const { return m_vertical; }

    // The side-by-side splitter's bounds (kVerticalBounds unless set): the window's fonts may
    // need a wider pane than the fixed width. Set before awakeFromNib.
    void setVerticalBounds(PaneBounds bounds) { m_verticalBounds = bounds; }
    PaneBounds verticalBounds() const { return m_verticalBounds; }

    // Start-up: the limits on the first panes, and a pane out of them put back.
    void awakeFromNib();
    void resizeHorizontalMin();
    void resizeHorizontalMax();
    void resizeVerticalMin();
    void resizeVerticalMax();
    // After a splitter moved its panes: a governed first pane out of its bounds is put back.
    void splitViewDidResizeSubviews(QSplitter* splitView);
    // Makes this controller follow a splitter's moves (the two governed ones follow from the start).
    void watch(QSplitter* splitView);

    // The first pane's extent along the splitter's direction (width side by side, height stacked).
    static int firstPaneExtent(const QSplitter* splitView);
    static void setFirstPaneExtent(QSplitter* splitView, int extent);

private:
    QPointer<QSplitter> m_horizontal;
    QPointer<QSplitter> m_vertical;
    PaneBounds m_verticalBounds = kVerticalBounds;
};

} // namespace selvano
