/*
 * Checks the limits on the first pane of a splitter, first as arithmetic on an extent and its
 * bounds, then on live Qt widgets. The widget test shows a window, hands its splitters to a
 * KvSplitViewController and reads the panes back through firstPaneExtent. Layout settles in the
 * event loop, so the test runs processEvents between setting sizes and reading them.
 */
#include "shell/splitviewcontroller.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QVBoxLayout>
#include <QSplitter>
#include <QTableView>

using namespace selvano;

TEST(SplitViews, CorrectionKeepsTheFirstPaneInItsBounds)
{
    // The horizontal bounds run from 112 to 374 and leave what lies between alone. The vertical
    // ones have 184 at both ends, so 0 and 250 alike become 184.
    const struct {
        double extent;
        PaneBounds bounds;
        double expected;
    } cases[] = {
        {111.0, KvSplitViewController::kHorizontalBounds, 112.0},
        {111.5, KvSplitViewController::kHorizontalBounds, 112.0},
        {112.0, KvSplitViewController::kHorizontalBounds, 112.0},
        {200.0, KvSplitViewController::kHorizontalBounds, 200.0},
        {374.0, KvSplitViewController::kHorizontalBounds, 374.0},
        {375.0, KvSplitViewController::kHorizontalBounds, 374.0},
        {0.0, KvSplitViewController::kVerticalBounds, 184.0},
        {184.0, KvSplitViewController::kVerticalBounds, 184.0},
        {250.0, KvSplitViewController::kVerticalBounds, 184.0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(correctedPaneExtent(c.extent, c.bounds), c.expected) << c.extent;
}

namespace {

// Sets the first pane, the second taking the rest (the splitter scales sizes that do not add up).
void setFirst(QSplitter* s, int first)
{
    // Needs two panes. With sizes 300 and 300, a first of 111 gives 111 and 489, so the total
    // stays 600 and nothing is scaled.
    const QList<int> sizes = s->sizes();
    const int total = sizes[0] + sizes[1];
    s->setSizes({first, total - first});
}

// The main window's arrangement: years over tabs, beside the entries.
struct Panes {
    Panes()
    {
        window = new QWidget;
        outer = new QSplitter(Qt::Horizontal);
        (new QVBoxLayout(window))->addWidget(outer);
        auto* pane = new QWidget(outer); // as in the main window: a splitter would undo limits on itself
        stacked = new QSplitter(Qt::Vertical, pane);
        (new QVBoxLayout(pane))->addWidget(stacked);
        stacked->addWidget(new QTableView);
        stacked->addWidget(new QTableView);
        outer->addWidget(pane);
        outer->addWidget(new QTableView);
        third = new QSplitter(Qt::Horizontal);
        third->addWidget(new QWidget);
        third->addWidget(new QWidget);
        // Big enough for a stacked pane of 374 with room left below it. The windows must be shown
        // and laid out before setFirst can divide real sizes.
        window->resize(900, 600);
        third->resize(600, 300);
        window->show();
        third->show();
        QApplication::processEvents();
    }
    ~Panes()
    {
        // Takes the splitters and tables inside along, as Qt children. The third splitter has no
        // parent and needs its own delete.
        delete window;
        delete third;
    }
    QWidget* window;
    QSplitter* outer;
    QSplitter* stacked;
    QSplitter* third;
};

} // namespace

TEST(SplitViews, TheMainWindowsPanesKeepTheirLimits)
{
    Panes p;
    setFirst(p.stacked, 111);
    setFirst(p.third, 50);
    QApplication::processEvents();
    ASSERT_EQ(KvSplitViewController::firstPaneExtent(p.stacked), 111);
    // Declared after the panes, so the controller is destroyed while its splitters still exist.
    // The stacked splitter gets the 112 to 374 range, the side-by-side one the fixed 184.
    KvSplitViewController c(p.stacked, p.outer);
    c.watch(p.third);
    c.awakeFromNib();
    QApplication::processEvents();
    EXPECT_EQ(KvSplitViewController::firstPaneExtent(p.stacked), 112);
    EXPECT_EQ(KvSplitViewController::firstPaneExtent(p.outer), 184);

    // At 112 it stays.
    c.splitViewDidResizeSubviews(p.stacked);
    EXPECT_EQ(KvSplitViewController::firstPaneExtent(p.stacked), 112);

    // The side-by-side divider dragged to 250 ends at 184; the stacked one stops at 374.
    setFirst(p.outer, 250);
    // setSizes does not emit splitterMoved, which Qt sends for a moved handle, so the test emits
    // it to play the drag.
    emit p.outer->splitterMoved(250, 1);
    QApplication::processEvents();
    EXPECT_EQ(KvSplitViewController::firstPaneExtent(p.outer), 184);
    setFirst(p.stacked, 500);
    emit p.stacked->splitterMoved(500, 1);
    QApplication::processEvents();
    EXPECT_EQ(KvSplitViewController::firstPaneExtent(p.stacked), 374);
    setFirst(p.stacked, 200);
    QApplication::processEvents();
    EXPECT_EQ(KvSplitViewController::firstPaneExtent(p.stacked), 200);

    // A third splitter keeps its limits.
    c.splitViewDidResizeSubviews(p.third);
    EXPECT_EQ(KvSplitViewController::firstPaneExtent(p.third), 50);
    setFirst(p.third, 20);
    emit p.third->splitterMoved(20, 1);
    QApplication::processEvents();
    EXPECT_EQ(KvSplitViewController::firstPaneExtent(p.third), 20);
    // Being watched puts no minimum on the third splitter's pane; 50 and 20 both stay.
    EXPECT_EQ(p.third->widget(0)->minimumWidth(), 0);

    // The setters.
    c.resizeHorizontalMax();
    QApplication::processEvents();
    EXPECT_EQ(KvSplitViewController::firstPaneExtent(p.stacked), 374);
    c.resizeHorizontalMin();
    QApplication::processEvents();
    EXPECT_EQ(KvSplitViewController::firstPaneExtent(p.stacked), 112);
}
