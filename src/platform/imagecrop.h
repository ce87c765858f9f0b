#pragma once
// Image helpers: drawing an image into a rectangle of another shape (cropped
// to cover it, or scaled to fit inside it), rendering such a drawing into a new
// image, and turning an image into file data (BMP, JPEG, PNG, or a one-page PDF).
//
// The crop arithmetic works in single precision and rounds halves away from
// zero, as the thumbnails of the attachment panels always have. "Top" means
// the top of the picture as the user sees it.
#include <QByteArray>
#include <QImage>
#include <QPainter>
#include <QRectF>
#include <QSize>

namespace selvano {

// How an image is fitted into a rectangle.
namespace resizemethod {
inline constexpr int CropCentre = 0; // cover the rectangle, cut the excess from both sides
inline constexpr int CropStart = 1;  // cover it, keep the top (taller image) or the left (wider image)
inline constexpr int CropEnd = 2;    // cover it, keep the bottom or the right
inline constexpr int ScaleToFit = 3; // lie wholly inside it, centred; the rest is not drawn
} // namespace resizemethod

// The part of the image drawn and where it goes, in Qt's coordinates (y down).
struct ImageFit {
    QRectF source;
    QRectF target;
    bool empty = true; // nothing to draw (an image or rectangle without area)
};

// The source and target rectangles of drawing an image of imageSize into rect by method.
ImageFit fitImage(const QSizeF& imageSize, const QRectF& rect, int method);

// Draws the image into rect by method with the composition mode and opacity
// (0 to 1) given. Nothing is drawn for an image or rectangle without area.
void drawInRect(QPainter& painter, const QImage& image, const QRectF& rect, QPainter::CompositionMode operation,
                float fraction, int method);

// A new image of exactly `size`, transparent where nothing is drawn, with the
// image drawn into it by method (source-over, full opacity, smooth scaling).
QImage imageToFitSize(const QImage& image, const QSize& size, int method);
QImage imageCroppedToFitSize(const QImage& image, const QSize& size); // method 0
QImage imageScaledToFitSize(const QImage& image, const QSize& size);  // method 3

// File types of representationForFileType.
enum class BitmapFileType { BMP = 1, GIF = 2, JPEG = 3, PNG = 4, JPEG2000 = 5 };

// The image as file data of the type, with the writer's default settings.
// GIF and JPEG 2000 cannot be written here and give empty data, as does a null image.
QByteArray representationForFileType(const QImage& image, BitmapFileType type);
QByteArray JPEGRepresentation(const QImage& image);
QByteArray JPEGRepresentationWithCompression(const QImage& image, int compression); // same bytes as JPEG
QByteArray PNGRepresentation(const QImage& image);
QByteArray JPEG2000Representation(const QImage& image);
QByteArray GIFRepresentation(const QImage& image);
QByteArray BMPRepresentation(const QImage& image);
// A one-page PDF whose page is the image, one pixel a point; empty for a null image.
QByteArray PDFRepresentation(const QImage& image);

} // namespace selvano
