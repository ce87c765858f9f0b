#include "shell/kit/kitfields.h"

#include "platform/services.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QStyleOptionFrame>

#include <functional>
#include <memory>

using namespace selvano;
using namespace selvano::kit;

namespace {

const QSize kFieldSize(120, 24);

// The field as it paints itself, at the pixel ratio given, into an image
// `margin` points larger on every side.
QImage render(QWidget& field, qreal ratio, int margin = 0)
{
    field.resize(kFieldSize); // the date field keeps its own fixed width
    QImage image((field.size() + QSize(2 * margin, 2 * margin)) * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    field.render(&image, QPoint(margin, margin), QRegion(), QWidget::DrawChildren);
    return image;
}

bool isGreyEdge(const QColor& c)
{
    // Opaque, clearly darker than the white or yellow base, and neutral.
    return c.alpha() > 200 && c.red() < 225 && std::abs(c.red() - c.blue()) < 40;
}

struct FieldCase {
    const char* name;
    std::function<std::unique_ptr<QLineEdit>()> make;
    bool whiteWhenFramed;
};

std::vector<FieldCase> fieldCases()
{
    static Services services;
    return {
        {"text field", [] { return std::make_unique<KvRoundedTextFieldCell>(); }, false},
        {"date field", [] { return std::make_unique<KvRoundedDatePickerCell>(services); }, true},
    };
}

} // namespace

TEST(KitRoundedFields, ClippedToTheRoundedRectangleWithAGreyEdgeOnlyWhenFramed)
{
    for (const FieldCase& c : fieldCases()) {
        for (bool framed : {true, false}) {
            for (qreal ratio : {1.0, 2.0}) {
                SCOPED_TRACE(std::string(c.name) + (framed ? ", framed" : ", no frame") + ", ratio " +
                             std::to_string(ratio));
                auto field = c.make();
                QPalette yellow = field->palette();
                yellow.setColor(QPalette::Base, QColor(255, 255, 160));
                field->setPalette(yellow);
                field->setFrame(framed);
                const QImage image = render(*field, ratio);
                const int w = image.width(), h = image.height();

                // The corner pixels beyond the radius stay (nearly) untouched.
                const int r = int(ratio); // device pixels wholly outside the arc of radius 3
                for (QPoint corner : {QPoint(0, 0), QPoint(w - 1, 0), QPoint(0, h - 1), QPoint(w - 1, h - 1)})
                    for (int i = 0; i < r; ++i) {
                        const QPoint along = corner + QPoint(corner.x() == 0 ? i : -i, 0);
                        EXPECT_LT(image.pixelColor(along).alpha(), 40) << along.x() << "," << along.y();
                    }

                const QColor edge = image.pixelColor(0, h / 2);
                const QColor middle = image.pixelColor(w / 2, 2 * int(ratio) + 1);
                const QColor base = framed && c.whiteWhenFramed ? QColor(Qt::white) : QColor(255, 255, 160);
                EXPECT_EQ(middle, base);
                if (framed)
                    EXPECT_TRUE(isGreyEdge(edge)) << edge.name(QColor::HexArgb).toStdString();
                else
                    EXPECT_EQ(edge, base);
            }
        }
    }
}

TEST(KitRoundedFields, DrawNothingOutsideTheirBounds)
{
    for (const FieldCase& c : fieldCases()) {
        SCOPED_TRACE(c.name);
        auto field = c.make();
        const int margin = 6;
        const QImage image = render(*field, 1.0, margin);
        const QRect inside(QPoint(margin, margin), field->size());
        int outside = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (!inside.contains(x, y) && qAlpha(image.pixel(x, y)) != 0)
                    ++outside;
        EXPECT_EQ(outside, 0);
    }
}

TEST(KitRoundedFields, TheClipEndsWithTheFieldsOwnDrawing)
{
    for (const FieldCase& c : fieldCases()) {
        SCOPED_TRACE(c.name);
        auto field = c.make();
        field->resize(kFieldSize);
        QImage image(field->size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        QStyleOptionFrame panel;
        panel.initFrom(field.get());
        panel.rect = field->rect();
        panel.lineWidth = 1;
        field->style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &painter, field.get());
        EXPECT_FALSE(painter.hasClipping());
        // What draws after the field reaches the corners again.
        painter.fillRect(image.rect(), Qt::red);
        painter.end();
        EXPECT_EQ(image.pixelColor(0, 0), QColor(Qt::red));
    }
}

TEST(KitShadowTextField, TextStandsOnALightShadowOnePixelBelow)
{
    const QString text = QStringLiteral("Raised ___");
    // Each in a window of its own, as a graphics effect paints only inside a window.
    QWidget plainWindow, raisedWindow;
    QLabel plain(text, &plainWindow);
    KvShadowTextField raised(text, &raisedWindow);
    const QColor ground(128, 128, 128);
    QImage images[2];
    QLabel* labels[] = {&plain, &raised};
    for (int i = 0; i < 2; ++i) {
        QPalette black = labels[i]->palette();
        black.setColor(QPalette::WindowText, Qt::black);
        labels[i]->setPalette(black);
        labels[i]->resize(140, 24);
        images[i] = QImage(labels[i]->size(), QImage::Format_ARGB32_Premultiplied);
        images[i].fill(ground);
        labels[i]->parentWidget()->resize(labels[i]->size());
        labels[i]->parentWidget()->render(&images[i], QPoint(), QRegion(), QWidget::DrawChildren);
    }
    // Under every dark pixel of the plain text that stands on the bare
    // ground, the raised text shows a light pixel; the text itself is as dark.
    int checked = 0;
    for (int y = 0; y + 1 < images[0].height(); ++y)
        for (int x = 0; x < images[0].width(); ++x) {
            if (images[0].pixelColor(x, y).red() > 40 || images[0].pixelColor(x, y + 1) != ground)
                continue;
            ++checked;
            EXPECT_GT(images[1].pixelColor(x, y + 1).red(), 180) << x << "," << y + 1;
            EXPECT_LE(images[1].pixelColor(x, y).red(), 64); // the shadow of the row above may shine through
        }
    EXPECT_GT(checked, 10);
}
