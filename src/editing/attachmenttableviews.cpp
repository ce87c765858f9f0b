/*
 * Drags rows out of the attached-files table and paints a framed thumbnail. A drag gathers the
 * draggable selected cells, has the model turn them into mime data and offers the target a copy
 * only, through QDrag or through runDrag when that is set. The thumbnail view holds either a
 * finished picture or a source still to be scaled; painting asks for the picture and so triggers
 * the scaling once.
 */
#include "editing/attachmenttableviews.h"

#include "platform/imagecrop.h"
#include "platform/itemviewkeys.h"

#include <QDrag>
#include <QItemSelectionModel>
#include <QMimeData>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace selvano {

// ---- the table ----

DragQueenTableViewFiles::DragQueenTableViewFiles(QWidget* parent) : QTableView(parent)
{
    letTabLeave(this);
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DragOnly);
    setDefaultDropAction(Qt::CopyAction);
}

Qt::DropActions DragQueenTableViewFiles::draggingSourceOperationMaskForLocal(bool local)
{
    if (local)
        return Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;
    return Qt::CopyAction;
}

void DragQueenTableViewFiles::startDrag(Qt::DropActions supportedActions)
{
    // Unlike the item view's own drag, a finished move never removes the
    // dragged rows: the record and its copy stay where they are.
    if (!model() || !selectionModel())
        return;
    QModelIndexList indexes;
    for (const QModelIndex& i : selectionModel()->selectedIndexes())
        if (model()->flags(i) & Qt::ItemIsDragEnabled)
            indexes.append(i);
    if (indexes.isEmpty())
        return;
    QMimeData* data = model()->mimeData(indexes);
    if (!data)
        return;
    // The offered set holds only CopyAction, so the result is that or nothing. With nothing the
    // mime data is freed here, since no QDrag owns it yet.
    const Qt::DropActions actions = offeredDragActions() & supportedActions;
    if (!actions) {
        delete data;
        return;
    }
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    const QRect cell = visualRect(indexes.first());
    if (cell.isValid())
        drag->setPixmap(viewport()->grab(cell));
    // With runDrag set nothing else disposes of the drag, so it is deleted here and its mime data
    // goes with it.
    if (runDrag) {
        runDrag(drag, actions, Qt::CopyAction);
        delete drag;
    } else {
        drag->exec(actions, Qt::CopyAction); // the drag manager deletes the drag when it is over
    }
}

// ---- the thumbnail ----

TableViewImageView::TableViewImageView(QWidget* parent) : QWidget(parent) {}

void TableViewImageView::setImage(const QImage& image)
{
    m_image = image;
    m_toFit = QImage();
    update();
}

// Each setter clears the other's member, because image() prefers m_toFit whenever it is set and
// would bring back an older picture.
void TableViewImageView::setImageScaledToFit(const QImage& picture, int side)
{
    m_image = QImage();
    m_toFit = picture;
    m_fitSide = side;
    update();
}

const QImage& TableViewImageView::image() const
{
    // The first call scales and lets go of the source; later calls find m_toFit null and return
    // the kept result.
    if (!m_toFit.isNull()) {
        m_image = imageScaledToFitSize(m_toFit, QSize(m_fitSide, m_fitSide));
        m_toFit = QImage();
    }
    return m_image;
}

QColor TableViewImageView::frameColor()
{
    return QColor::fromRgbF(0.825f, 0.825f, 0.825f, 0.825f);
}

void TableViewImageView::draw(QPainter& p, const QRectF& r) const
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    QPainterPath frame;
    frame.addRoundedRect(frameRect(QRectF(rect())), kFrameRadius, kFrameRadius);
    p.setPen(QPen(frameColor(), 1));
    p.setBrush(Qt::NoBrush);
    p.drawPath(frame);
    // Clipping starts after the stroke, so the frame itself is not cut; IntersectClip keeps a clip
    // the painter already had.
    p.setClipPath(frame, Qt::IntersectClip);
    const QImage& picture = image();
    if (!picture.isNull()) {
        // The picture at the view's origin (of it, the part in r), then the
        // picture as an image view shows it: scaled down to fit if need be, centred.
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        const QRectF part = r.intersected(QRectF(QPointF(0, 0), QSizeF(picture.size())));
        if (!part.isEmpty())
            p.drawImage(part.topLeft(), picture, part);
        const QSizeF size = picture.size();
        const QRectF bounds(rect());
        // A 512 by 256 picture in a 256 by 256 view gets the scale 0.5 and is drawn 256 by 128
        // with its top at 64; a smaller one is not enlarged.
        const qreal scale = std::min<qreal>(1.0, std::min(bounds.width() / size.width(), bounds.height() / size.height()));
        const QSizeF shown = size * scale;
        const QRectF target(bounds.center() - QPointF(shown.width() / 2, shown.height() / 2), shown);
        p.drawImage(target, picture);
    }
    p.restore();
}

void TableViewImageView::paintEvent(QPaintEvent* event)
{
    QPainter p(this);
    draw(p, QRectF(event->rect()));
}

} // namespace selvano
