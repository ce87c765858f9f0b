/*
 * Shows an attachment and passes what the user does with it to the controller. The entry's view
 * builds its widgets and two popovers, connects buttons and drops to MyObjectDatei, and refreshes
 * itself from the controller whenever infoChanged or scanStateChanged arrives, so the controller's
 * state decides what is visible and enabled. The drop area and the info panel find their picture
 * through the same function and therefore agree. A plain panel puts off scaling its picture until
 * it is visible.
 */
#include "editing/attachmentviews.h"

#include "editing/attachmenttableviews.h"
#include "editing/entryattachment.h"
#include "platform/imagecrop.h"
#include "platform/images.h"
#include "platform/localization.h"
#include "platform/popover.h"

#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QPainter>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace selvano {

// ---- drop view ----

QStringList droppedFilePaths(const QMimeData* data)
{
    QStringList paths;
    if (!data || !data->hasUrls())
        return paths;
    // URLs that are not local files are skipped, so a drag mixing web links and files yields just
    // the files.
    for (const QUrl& url : data->urls())
        if (url.isLocalFile() && !url.toLocalFile().isEmpty())
            paths.append(url.toLocalFile());
    return paths;
}

MyViewDatei::MyViewDatei(QWidget* parent) : QWidget(parent)
{
    // Without this Qt delivers no drag or drop events to the widget.
    setAcceptDrops(true);
    setMinimumSize(64, 64);
}

void MyViewDatei::setImage(const QImage& image)
{
    m_image = image;
    update();
}

void MyViewDatei::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->source() == this)
        return; // a drag of this very view is not taken
    m_highlighted = true;
    update();
    if (droppedFilePaths(event->mimeData()).isEmpty()) {
        event->ignore();
        return;
    }
    // A link is preferred to a copy, and a drag that allows neither is refused: copy and move
    // together give a copy, move alone is ignored. The action is set by hand, so the event is
    // taken with accept(); acceptProposedAction() would put the proposed action back.
    const Qt::DropActions allowed = event->possibleActions();
    if (allowed & Qt::LinkAction)
        event->setDropAction(Qt::LinkAction);
    else if (allowed & Qt::CopyAction)
        event->setDropAction(Qt::CopyAction);
    else {
        event->ignore();
        return;
    }
    event->accept();
}

void MyViewDatei::dragLeaveEvent(QDragLeaveEvent* event)
{
    m_highlighted = false;
    update();
    QWidget::dragLeaveEvent(event);
}

void MyViewDatei::dropEvent(QDropEvent* event)
{
    m_highlighted = false;
    update();
    const QStringList paths = droppedFilePaths(event->mimeData());
    event->acceptProposedAction();
    // The signal comes last, after the highlight is reset, so whatever a receiver does finds the
    // view out of its hover state. A drop without local files emits nothing.
    if (!paths.isEmpty())
        emit receivedDroppedFiles(paths);
}

void MyViewDatei::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    const QRectF area = QRectF(rect()).adjusted(4, 4, -4, -4);
    if (!m_image.isNull())
        drawInRect(p, m_image, area, QPainter::CompositionMode_SourceOver, 1.0f, resizemethod::ScaleToFit);
    // Drawn after the picture so the frame lies on top of it. The 6-wide pen is centred on a
    // rectangle 3 inside the edge, so it covers the outermost 6 units and is not cut off by the
    // widget's border.
    if (m_highlighted) {
        QColor focus = palette().color(QPalette::Highlight);
        focus.setAlphaF(0.75f);
        p.setPen(QPen(focus, 6));
        p.drawRect(QRectF(rect()).adjusted(3, 3, -3, -3));
    }
}

// ---- info panel ----

QImage AttachmentInfoPanel::imageOf(const AttachmentInfo& info, const ImageLibrary* images)
{
    // A named image wins over the thumbnail. Without a library it gives a null image, which
    // callers have to accept.
    if (!info.imageName.isEmpty())
        return images ? images->image(info.imageName) : QImage();
    return info.image;
}

AttachmentInfoPanel::AttachmentInfoPanel(const Localizer* localizer, const ImageLibrary* images, int imageSize,
                                         QWidget* parent, ImageFrame frame)
    : QWidget(parent), m_images(images), m_imageSize(imageSize)
{
    // Without a localizer the lookup key itself is the text shown.
    const auto loc = [localizer](const char* key) {
        const QString k = QString::fromUtf8(key);
        return localizer ? localizer->text(k) : k;
    };
    const auto label = [this](const char* name) {
        auto* l = new QLabel(this);
        l->setObjectName(QString::fromLatin1(name));
        l->setTextInteractionFlags(Qt::TextSelectableByMouse);
        return l;
    };
    // Exactly one of m_framed and m_image is created and the other stays null; showInfo() chooses
    // its path by testing m_framed. Both kinds carry the same object name and size, so a lookup by
    // name and the layout do not depend on the frame.
    QWidget* imageView = nullptr;
    if (frame == ImageFrame::Rounded) {
        m_framed = new TableViewImageView(this);
        m_framed->setObjectName(QStringLiteral("imageViewBIG"));
        imageView = m_framed;
    } else {
        m_image = label("imageViewBIG");
        m_image->setAlignment(Qt::AlignCenter);
        imageView = m_image;
    }
    imageView->setFixedSize(imageSize, imageSize);
    m_title = label("titleField");
    m_title->setWordWrap(true);
    QFont bold = m_title->font();
    bold.setBold(true);
    m_title->setFont(bold);
    m_kind = label("kindField");
    m_size = label("sizeField");
    m_creation = label("creationField");
    m_modification = label("modificationField");
    auto* form = new QFormLayout;
    form->addRow(loc("Kind:"), m_kind);
    form->addRow(loc("Size:"), m_size);
    form->addRow(loc("Created:"), m_creation);
    form->addRow(loc("Modified:"), m_modification);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(imageView, 0, Qt::AlignHCenter);
    layout->addWidget(m_title);
    layout->addLayout(form);
}

void AttachmentInfoPanel::showInfo(const AttachmentInfo& info)
{
    // The thumbnail is scaled when it is first shown: most panes are not, for a long time.
    const QImage image = imageOf(info, m_images);
    // The framed view does its own delayed scaling, so m_imagePending is never set for it.
    if (m_framed) {
        m_framed->setImageScaledToFit(image, m_imageSize);
    } else {
        m_pendingImage = image;
        m_imagePending = true;
        // A panel already on screen gets no further show event, so the picture must be brought in
        // now. Otherwise showEvent() does it, and of several calls made while hidden only the last
        // picture is scaled.
        if (isVisible())
            showPendingImage();
    }
    m_title->setText(info.title);
    m_kind->setText(info.kind);
    m_size->setText(info.size);
    m_creation->setText(info.creation);
    m_modification->setText(info.modification);
}

void AttachmentInfoPanel::showPendingImage()
{
    // This also protects the framed kind, where m_image is null: its flag stays false, so the code
    // below is not reached. A separate flag is needed because a null picture can be pending too,
    // and must then clear the one shown before.
    if (!m_imagePending)
        return;
    const QImage shown = m_pendingImage.isNull() ? QImage()
                                                 : imageScaledToFitSize(m_pendingImage, QSize(m_imageSize, m_imageSize));
    m_image->setPixmap(shown.isNull() ? QPixmap() : QPixmap::fromImage(shown));
    // Releases the unscaled picture; the label keeps just the small pixmap.
    m_pendingImage = QImage();
    m_imagePending = false;
}

void AttachmentInfoPanel::showEvent(QShowEvent* event)
{
    showPendingImage();
    QWidget::showEvent(event);
}

// ---- the entry window's attachment area ----

namespace {

// Tells when a popover was closed by a click elsewhere.
class HideWatcher : public QObject {
public:
    HideWatcher(QObject* parent, std::function<void()> onHide) : QObject(parent), m_onHide(std::move(onHide)) {}
    bool eventFilter(QObject* o, QEvent* e) override
    {
        // Hide arrives for every way of hiding, including a close() made by the program, so the
        // callback must cope with both. The event is only observed: the base class returns false
        // and the popover still handles it.
        if (e->type() == QEvent::Hide)
            m_onHide();
        return QObject::eventFilter(o, e);
    }

private:
    std::function<void()> m_onHide;
};

} // namespace

QString EntryAttachmentView::loc(const char* key) const
{
    return m_c->loc(QString::fromUtf8(key));
}

// The controller must not be null, since it is used from the first label on. The view does not
// take ownership of it.
EntryAttachmentView::EntryAttachmentView(MyObjectDatei* controller, QWidget* parent)
    : QWidget(parent), m_c(controller)
{
    setObjectName(QStringLiteral("attachmentView"));
    m_drop = new MyViewDatei(this);
    m_drop->setObjectName(QStringLiteral("dropView"));
    m_drop->setToolTip(loc("Drop the receipt here"));
    m_drop->setFixedSize(88, 88);
    connect(m_drop, &MyViewDatei::receivedDroppedFiles, m_c, &MyObjectDatei::viewReceivedDroppedFiles);

    m_name = new QLabel(this);
    m_name->setObjectName(QStringLiteral("attachmentNameLabel"));
    m_name->setWordWrap(true);
    auto* choose = new QPushButton(loc("Choose…"), this);
    choose->setObjectName(QStringLiteral("chooseFileButton"));
    connect(choose, &QPushButton::clicked, m_c, &MyObjectDatei::selectFile);
    m_scanButton = new QPushButton(loc("Scan…"), this);
    m_scanButton->setObjectName(QStringLiteral("scanButton"));
    connect(m_scanButton, &QPushButton::clicked, m_c, &MyObjectDatei::showScanner);
    m_infoButton = new QPushButton(loc("Info"), this);
    m_infoButton->setObjectName(QStringLiteral("infoButton"));
    connect(m_infoButton, &QPushButton::clicked, m_c, &MyObjectDatei::showPopover);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(choose);
    buttons->addWidget(m_scanButton);
    buttons->addWidget(m_infoButton);
    buttons->addStretch(1);
    auto* side = new QVBoxLayout;
    auto* heading = new QLabel(loc("Attachment"), this);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    side->addWidget(heading);
    side->addWidget(m_name);
    side->addStretch(1);
    side->addLayout(buttons);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_drop);
    layout->addLayout(side, 1);

    // The info popover: the big thumbnail, the texts, reveal and open.
    m_infoPopover = new QtPopover(this);
    auto* infoView = new QWidget;
    infoView->setObjectName(QStringLiteral("attachmentInfoView"));
    m_panel = new AttachmentInfoPanel(m_c->services().localizer, &m_c->images(), 256, infoView);
    auto* reveal = new QPushButton(loc("Show in Folder"), infoView);
    reveal->setObjectName(QStringLiteral("revealFileButton"));
    auto* open = new QPushButton(loc("Open"), infoView);
    open->setObjectName(QStringLiteral("openFileButton"));
    connect(reveal, &QPushButton::clicked, m_c, &MyObjectDatei::revealFile);
    connect(open, &QPushButton::clicked, m_c, &MyObjectDatei::openFile);
    auto* infoButtons = new QHBoxLayout;
    infoButtons->addStretch(1);
    infoButtons->addWidget(reveal);
    infoButtons->addWidget(open);
    auto* infoLayout = new QVBoxLayout(infoView);
    infoLayout->addWidget(m_panel);
    infoLayout->addLayout(infoButtons);
    // The popover is anchored at the Info button. Passing this as the context ends the connection
    // when the view is destroyed, so the lambda cannot run on dead members.
    connect(m_c, &MyObjectDatei::infoPopoverRequested, this, [this, infoView] { m_infoPopover->show(infoView, m_infoButton); });

    // The scan popover: a spinner at first, then the scanners and the Scan button.
    m_scanPopover = new QtPopover(this);
    m_scanView = new QWidget;
    m_scanView->setObjectName(QStringLiteral("scanView"));
    m_spinner = new QProgressBar(m_scanView);
    m_spinner->setObjectName(QStringLiteral("scanSpinner"));
    // An empty range turns the progress bar into a busy indicator without a percentage.
    m_spinner->setRange(0, 0);
    m_spinner->setTextVisible(false);
    m_noScanner = new QLabel(loc("No scanner was found."), m_scanView);
    m_noScanner->setObjectName(QStringLiteral("noScannerLabel"));
    m_devices = new QComboBox(m_scanView);
    m_devices->setObjectName(QStringLiteral("scannerPopUp"));
    m_devices->setMinimumWidth(220);
    // activated fires only for a choice by the user, not for setCurrentIndex(), so refilling the
    // list in syncScan() does not report a choice back to the controller.
    connect(m_devices, &QComboBox::activated, m_c, &MyObjectDatei::chooseDevice);
    m_scanStart = new QPushButton(loc("Scan"), m_scanView);
    m_scanStart->setObjectName(QStringLiteral("scanStartButton"));
    connect(m_scanStart, &QPushButton::clicked, m_c, &MyObjectDatei::scan);
    auto* scanLayout = new QVBoxLayout(m_scanView);
    scanLayout->addWidget(new QLabel(loc("Scanner"), m_scanView));
    scanLayout->addWidget(m_spinner);
    scanLayout->addWidget(m_noScanner);
    scanLayout->addWidget(m_devices);
    scanLayout->addWidget(m_scanStart, 0, Qt::AlignRight);
    m_scanPopover->installEventFilter(new HideWatcher(this, [this] { m_c->scanPopoverClosed(); }));

    connect(m_c, &MyObjectDatei::infoChanged, this, &EntryAttachmentView::syncInfo);
    connect(m_c, &MyObjectDatei::scanStateChanged, this, &EntryAttachmentView::syncScan);
    // The first fill comes after all widgets exist, because both functions use members from the
    // whole constructor, such as m_panel and m_scanPopover.
    syncInfo();
    syncScan();
}

// Called at construction and on each infoChanged; it fills the drop area and the popover's panel
// together, even while the popover is closed.
void EntryAttachmentView::syncInfo()
{
    const AttachmentInfo& info = m_c->info();
    m_drop->setImage(AttachmentInfoPanel::imageOf(info, &m_c->images()));
    m_name->setText(info.title);
    m_infoButton->setEnabled(m_c->infoButtonEnabled());
    m_panel->showInfo(info);
}

void EntryAttachmentView::syncScan()
{
    using Phase = MyObjectDatei::ScanPhase;
    const Phase phase = m_c->scanPhase();
    // While searching, just the spinner shows. Once listed, either the list or the "no scanner"
    // label appears with the Scan button. During a scan with two devices the spinner, list and
    // button are all visible, but list and button are disabled.
    const bool listed = phase == Phase::Devices || phase == Phase::Scanning;
    const bool any = !m_c->devices().isEmpty();
    m_spinner->setVisible(phase == Phase::Spinner || phase == Phase::Scanning);
    m_noScanner->setVisible(listed && !any);
    m_devices->setVisible(listed && any);
    m_scanStart->setVisible(listed);
    m_scanStart->setEnabled(phase == Phase::Devices && any);
    m_devices->setEnabled(phase == Phase::Devices);
    // The list is rebuilt on every change, and clearing it loses the selection, so the chosen
    // index is set again after the items are in. The order of items must match devices(), as the
    // choice travels as an index.
    m_devices->clear();
    // A device described as "Flatbed" and named "scan0" reads "Flatbed (scan0)"; without a
    // description the name stands alone.
    for (const ScannerDevice& d : m_c->devices())
        m_devices->addItem(d.description.isEmpty() ? d.name : d.description + QStringLiteral(" (") + d.name + QLatin1Char(')'));
    m_devices->setCurrentIndex(m_c->chosenDevice());
    if (phase == Phase::Closed) {
        // Closing hides the popover, so the HideWatcher calls scanPopoverClosed() from here too,
        // with the phase already Closed. The test skips the close when the popover is already
        // gone, as after a click elsewhere.
        if (m_scanPopover->isShown())
            m_scanPopover->close();
    } else {
        // Shown again so the popover takes the size of what it shows now.
        m_scanPopover->show(m_scanView, m_scanButton);
    }
}

} // namespace selvano
