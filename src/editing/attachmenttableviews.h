#pragma once
// The two small views of the attached-files panes of tabs and years:
// - DragQueenTableViewFiles: the table of the attached files. A row dragged
//   out of it carries the record's copy as a file URL. Inside the program any
//   action may take it; another program only gets a copy, so the copy in the
//   attachments folder is never moved away by a drop elsewhere, and the record
//   stays in the list whatever the target did.
// - TableViewImageView: the pane's thumbnail, in a light rounded frame: the
//   frame is stroked, then the picture is drawn clipped to it.
#include <QImage>
#include <QTableView>
#include <QWidget>

#include <functional>

class QDrag;

namespace selvano {

class DragQueenTableViewFiles : public QTableView {
    Q_OBJECT
public:
    explicit DragQueenTableViewFiles(QWidget* parent = nullptr);

    // The actions a drag out of the table allows: every one for a target in
    // this program (local), only a copy for another program.
    static Qt::DropActions draggingSourceOperationMaskForLocal(bool local);

    // The actions the drag offers. The desktop announces a drag's actions
    // once to whatever window it ends over, and any of them may belong to
    // another program, so the drag offers what another program may do.
    static Qt::DropActions offeredDragActions() { return draggingSourceOperationMaskForLocal(false); }

    // Runs the drag (QDrag::exec by default) and gives the action the target
    // took; tests put a scripted target here.
    std::function<Qt::DropAction(QDrag* drag, Qt::DropActions actions, Qt::DropAction defaultAction)> runDrag;

protected:
    void startDrag(Qt::DropActions supportedActions) override;
};

class TableViewImageView : public QWidget {
    Q_OBJECT
public:
    explicit TableViewImageView(QWidget* parent = nullptr);

    void setImage(const QImage& image);
    // The picture scaled to fit a square of `side` (imageScaledToFitSize), made when it is first
    // drawn or asked for: a pane never shown never holds it.
    void setImageScaledToFit(const QImage& picture, int side);
    const QImage& image() const;

    // The frame's colour and the rounded rectangle it strokes and clips to.
    static QColor frameColor();
    static QRectF frameRect(const QRectF& bounds) { return bounds.adjusted(2, 2, -2, -2); }
    static constexpr qreal kFrameRadius = 2;

    // Draws the view into painter over the rectangle r of the view.
    void draw(QPainter& painter, const QRectF& r) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    mutable QImage m_image;
    mutable QImage m_toFit; // the picture still to be scaled into m_image
    int m_fitSide = 0;
};

} // namespace selvano
