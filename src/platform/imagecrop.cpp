/*
 * Works out which part of an image goes where in a rectangle, draws it, and writes images out as
 * file data. fitImage does all the geometry; drawInRect paints its result, and imageToFitSize
 * calls drawInRect on a fresh transparent image. The bitmap formats go through
 * representationForFileType, while the PDF is painted as a page of its own. Failures show as an
 * empty fit or empty data, not as an error.
 */
#include "platform/imagecrop.h"

#include <QBuffer>
#include <QImageWriter>
#include <QPageSize>
#include <QPdfWriter>

#include <cmath>

namespace selvano {

ImageFit fitImage(const QSizeF& imageSize, const QRectF& rect, int method)
{
    ImageFit fit;
    const float iw = float(imageSize.width()), ih = float(imageSize.height());
    const float tw = float(rect.width()), th = float(rect.height());
    if (!(iw > 0 && ih > 0 && tw > 0 && th > 0))
        return fit; // no area: nothing to draw, and no division by zero
    // Any method value other than ScaleToFit crops, and an unknown one ends up in the default case
    // below, cropping from the centre.
    const bool crop = method != resizemethod::ScaleToFit;
    const float a = iw / ih;
    const float t = tw / th;
    // Cropping scales by the side that makes the image cover the rectangle, fitting by the side
    // that keeps it inside. A 400 by 200 image (a = 2) in a 100 by 100 rectangle (t = 1) becomes
    // 200 by 100 when cropped and 100 by 50 when fitted.
    const bool matchWidth = crop ? t >= a : t < a;
    float sw, sh;
    if (matchWidth) {
        sw = tw;
        // The inverse is rounded to single precision before it is multiplied; dividing tw by a
        // directly could round to another whole height.
        const float inverse = float(1.0 / double(a));
        sh = std::round(tw * inverse);
    } else {
        sw = std::round(th * a);
        sh = th;
    }
    // Rounding can bring a very thin image down to nothing: 1 by 1000 fitted into 100 by 1 gets a
    // width of 0. This also keeps f from being zero in the divisions below.
    if (!(sw > 0 && sh > 0))
        return fit;
    const float f = sh / ih;
    fit.empty = false;
    if (crop) {
        // Offsets in the scaled image, measured from its lower left corner.
        float cx = 0, cy = 0;
        switch (method) {
        case resizemethod::CropStart:
            if (matchWidth) {
                cx = std::round((sw - tw) / 2);
                // With y measured from the bottom, the largest offset keeps the top of the
                // picture. CropEnd leaves both offsets at 0 in this case and so keeps the bottom.
                cy = std::round(sh - th);
            } else {
                cy = std::round((sh - th) / 2);
            }
            break;
        case resizemethod::CropEnd:
            if (!matchWidth) {
                cx = std::round(sw - tw);
                cy = std::round((sh - th) / 2);
            }
            break;
        default:
            cx = std::round((sw - tw) / 2);
            cy = std::round((sh - th) / 2);
            break;
        }
        // Dividing by the scale takes the crop back to image pixels. For the 400 by 200 image
        // centred in 100 by 100, f is 0.5 and cx is 50, so the source starts at x = 100 and is 200
        // by 200.
        const float sx = cx / f, sy = cy / f, sWidth = tw / f, sHeight = th / f;
        // From the picture's lower left origin to Qt's upper left one.
        fit.source = QRectF(sx, double(ih) - double(sy) - double(sHeight), sWidth, sHeight);
        fit.target = rect;
    } else {
        fit.source = QRectF(0, 0, iw, ih);
        fit.target = QRectF(rect.x() + double((tw - sw) / 2), rect.y() + double((th - sh) / 2), sw, sh);
    }
    return fit;
}

void drawInRect(QPainter& painter, const QImage& image, const QRectF& rect, QPainter::CompositionMode operation,
                float fraction, int method)
{
    if (image.isNull())
        return;
    const ImageFit fit = fitImage(image.size(), rect, method);
    if (fit.empty)
        return;
    // Saved and restored so that the caller's composition mode and opacity survive the call.
    painter.save();
    painter.setCompositionMode(operation);
    painter.setOpacity(double(fraction));
    painter.drawImage(fit.target, image, fit.source);
    painter.restore();
}

QImage imageToFitSize(const QImage& image, const QSize& size, int method)
{
    // A negative side is raised to 0, and the image returned is null; no painter is opened on it.
    if (size.width() <= 0 || size.height() <= 0)
        return QImage(size.expandedTo(QSize(0, 0)), QImage::Format_ARGB32_Premultiplied);
    QImage result(size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels, which would show wherever the drawing does not
    // reach.
    result.fill(Qt::transparent);
    QPainter painter(&result);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    drawInRect(painter, image, QRectF(QPointF(0, 0), QSizeF(size)), QPainter::CompositionMode_SourceOver, 1.0f, method);
    return result;
}

QImage imageCroppedToFitSize(const QImage& image, const QSize& size)
{
    return imageToFitSize(image, size, resizemethod::CropCentre);
}

QImage imageScaledToFitSize(const QImage& image, const QSize& size)
{
    return imageToFitSize(image, size, resizemethod::ScaleToFit);
}

QByteArray representationForFileType(const QImage& image, BitmapFileType type)
{
    if (image.isNull())
        return {};
    QByteArray format;
    switch (type) {
    case BitmapFileType::BMP: format = "bmp"; break;
    case BitmapFileType::JPEG: format = "jpeg"; break;
    case BitmapFileType::PNG: format = "png"; break;
    case BitmapFileType::GIF:
    case BitmapFileType::JPEG2000:
        return {}; // no writer for these
    }
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    // A failed write may leave some bytes in the buffer; they are dropped, so the caller gets a
    // whole file or nothing.
    if (!writer.write(image))
        return {};
    return data;
}

QByteArray JPEGRepresentation(const QImage& image) { return representationForFileType(image, BitmapFileType::JPEG); }
QByteArray JPEGRepresentationWithCompression(const QImage& image, int) { return JPEGRepresentation(image); }
QByteArray PNGRepresentation(const QImage& image) { return representationForFileType(image, BitmapFileType::PNG); }
QByteArray JPEG2000Representation(const QImage& image)
{
    return representationForFileType(image, BitmapFileType::JPEG2000);
}
QByteArray GIFRepresentation(const QImage& image) { return representationForFileType(image, BitmapFileType::GIF); }
QByteArray BMPRepresentation(const QImage& image) { return representationForFileType(image, BitmapFileType::BMP); }

QByteArray PDFRepresentation(const QImage& image)
{
    if (image.isNull() || image.width() <= 0 || image.height() <= 0)
        return {};
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        // At 72 dots per inch one painter unit is one point, so the image rectangle below matches
        // the page. At a finer resolution the same rectangle would cover only a corner of it.
        writer.setResolution(72);
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        writer.setPageSize(QPageSize(QSizeF(image.width(), image.height()), QPageSize::Point));
        QPainter painter;
        if (!painter.begin(&writer))
            return {};
        painter.drawImage(QRectF(0, 0, image.width(), image.height()), image);
        // Ending the painter completes the document in the buffer, so it has to happen before data
        // is returned.
        painter.end();
    }
    return data;
}

} // namespace selvano
