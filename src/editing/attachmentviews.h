#pragma once
// The views of attached files, shared by the entry window and the attached
// files of tabs and years:
// - MyViewDatei: the drop area. It takes local files dragged onto it (not a
//   drag that started in itself), draws a 6-point frame in the focus colour
//   while a drag hovers, and hands the dropped paths on (receivedDroppedFiles).
// - AttachmentInfoPanel: the info panel: the thumbnail and the five texts
//   (name, kind, size, created, modified) of an AttachmentInfo.
// - EntryAttachmentView: the entry window's attachment area over MyObjectDatei,
//   with its info and scan popovers.
#include "editing/attachmentfiles.h"

#include <QImage>
#include <QWidget>

class QComboBox;
class QMimeData;
class QLabel;
class QProgressBar;
class QPushButton;

namespace selvano {

class ImageLibrary;
class Localizer;
class MyObjectDatei;
class QtPopover;
class TableViewImageView;

class MyViewDatei : public QWidget {
    Q_OBJECT
public:
    explicit MyViewDatei(QWidget* parent = nullptr);

    // The picture the area shows, fitted inside it.
    void setImage(const QImage& image);
    const QImage& image() const { return m_image; }
    bool highlighted() const { return m_highlighted; }

    QSize sizeHint() const override { return {96, 96}; }

signals:
    // Local files were dropped: their absolute paths in the drag's order.
    void receivedDroppedFiles(const QStringList& paths);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_image;
    bool m_highlighted = false;
};

// The local file paths a drag carries, in order; empty when it carries none.
QStringList droppedFilePaths(const QMimeData* data);

class AttachmentInfoPanel : public QWidget {
    Q_OBJECT
public:
    // How the thumbnail is shown: plain, or in the rounded frame of the
    // attached-files panes (TableViewImageView).
    enum class ImageFrame { Plain, Rounded };

    // imageSize: the side of the square the thumbnail is shown in.
    AttachmentInfoPanel(const Localizer* localizer, const ImageLibrary* images, int imageSize,
                        QWidget* parent = nullptr, ImageFrame frame = ImageFrame::Plain);
    void showInfo(const AttachmentInfo& info);

    // The rounded thumbnail view; null for a plain one.
    TableViewImageView* framedImage() const { return m_framed; }

    // The image of the panel's state: the thumbnail or the named image.
    static QImage imageOf(const AttachmentInfo& info, const ImageLibrary* images);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void showPendingImage();

    const ImageLibrary* m_images;
    int m_imageSize;
    QLabel* m_image = nullptr;
    QImage m_pendingImage; // the plain thumbnail's picture, until the panel is shown
    bool m_imagePending = false;
    TableViewImageView* m_framed = nullptr;
    QLabel* m_title;
    QLabel* m_kind;
    QLabel* m_size;
    QLabel* m_creation;
    QLabel* m_modification;
};

class EntryAttachmentView : public QWidget {
    Q_OBJECT
public:
    explicit EntryAttachmentView(MyObjectDatei* controller, QWidget* parent = nullptr);

    MyViewDatei* dropView() const { return m_drop; }
    AttachmentInfoPanel* infoPanel() const { return m_panel; }
    QWidget* scanView() const { return m_scanView; }
    QtPopover* infoPopover() const { return m_infoPopover; }
    QtPopover* scanPopover() const { return m_scanPopover; }

private:
    void syncInfo();
    void syncScan();
    QString loc(const char* key) const;

    MyObjectDatei* m_c;
    MyViewDatei* m_drop;
    QLabel* m_name;
    QPushButton* m_infoButton;
    QPushButton* m_scanButton;
    AttachmentInfoPanel* m_panel;
    QtPopover* m_infoPopover;
    QtPopover* m_scanPopover;
    QWidget* m_scanView;
    QProgressBar* m_spinner;
    QLabel* m_noScanner;
    QComboBox* m_devices;
    QPushButton* m_scanStart;
};

} // namespace selvano
