/*
 * Paints the backgrounds and separators that sit behind controls, in two families. The black box
 * and the line derived from it store colours and flags that their setters fill and paint() reads.
 * The noise boxes blend two colours vertically and lay one shared grain image over the result;
 * most of them differ only in the colours, direction and grain strength given to the constructor.
 * In both families paintEvent() only opens a painter and passes the widget's rectangle to the
 * virtual paint(), so a subclass changes its look there.
 */
#include "shell/kit/kitboxes.h"

#include "shell/kit/kitlines.h"

#include <QLinearGradient>
#include <QPainter>
#include <QScreen>
#include <QWindow>

#include <algorithm>
#include <cmath>

namespace selvano::kit {

namespace {

QColor grey(float g, float alpha = 1.0f)
{
    return QColor::fromRgbF(g, g, g, alpha);
}

QColor white(float alpha)
{
    return QColor::fromRgbF(1, 1, 1, alpha);
}

// Grey two thirds, the light grey of the platform's colour list.
QColor lightGray()
{
    return grey(2.0f / 3.0f);
}

} // namespace

KvBlackBox::KvBlackBox(QWidget* parent) : QWidget(parent)
{
    applyDefaults();
}

// A new box is plain black: the gradient colours are stored but stay unused until
// setHasGradient(true), and the insets are drawn with alpha 0, so they do not show.
void KvBlackBox::applyDefaults()
{
    setFillStartingColor(QColor::fromRgbF(0.676f, 0.722f, 0.765f, 1));
    setFillEndingColor(QColor::fromRgbF(0.514f, 0.568f, 0.617f, 1));
    setFillColor(QColor::fromRgbF(0, 0, 0, 1));
    setTopBorderColor(grey(0.226f));
    setBottomBorderColor(grey(0.226f));
    setHasTopBorder(false);
    setHasBottomBorder(false);
    setHasGradient(false);
    setHasFillColor(true);
    setTopInsetAlpha(0);
    setBottomInsetAlpha(0);
}

// Only a colour change schedules a repaint. Code that changes just a flag or an inset alpha must
// call update() itself.
void KvBlackBox::setColor(QColor& stored, const QColor& color)
{
    if (stored == color)
        return;
    stored = color;
    update();
}

void KvBlackBox::paint(QPainter& painter, const QRectF& rect) const
{
    // The gradient wins when both flags are on; with both off the middle stays unpainted and only
    // the edge lines are drawn.
    if (m_hasGradient) {
        QLinearGradient gradient(rect.topLeft(), rect.bottomLeft());
        gradient.setColorAt(0, m_fillStartingColor);
        gradient.setColorAt(1, m_fillEndingColor);
        painter.fillRect(rect, gradient);
    } else if (m_hasFillColor) {
        painter.fillRect(rect, m_fillColor);
    }
    // The inset highlight takes the outermost row, or moves one further in when a border already
    // occupies that row. The bottom edge below mirrors this.
    if (m_hasTopBorder) {
        kvDrawPixelThickLine(painter, m_topBorderColor, 0, 0, rect, true, true, false);
        kvDrawPixelThickLine(painter, white(m_topInsetAlpha), 1, 0, rect, true, true, false);
    } else {
        kvDrawPixelThickLine(painter, white(m_topInsetAlpha), 0, 0, rect, true, true, false);
    }
    if (m_hasBottomBorder) {
        kvDrawPixelThickLine(painter, m_bottomBorderColor, 0, 0, rect, true, true, true);
        kvDrawPixelThickLine(painter, white(m_bottomInsetAlpha), 1, 0, rect, true, true, true);
    } else {
        kvDrawPixelThickLine(painter, white(m_bottomInsetAlpha), 0, 0, rect, true, true, true);
    }
}

void KvBlackBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paint(painter, rect());
}

KvSmallLine::KvSmallLine(QWidget* parent) : KvBlackBox(parent)
{
    setProperties();
}

void KvSmallLine::setProperties()
{
    setProperties(devicePixelRatioF());
}

void KvSmallLine::setProperties(qreal pixelRatio)
{
    // Only a ratio of exactly 1 counts as single; 1.25 and 2 both get the stronger colours, such
    // as a fill alpha of 0.8 instead of 0.5.
    const bool single = float(pixelRatio) == 1.0f;
    setFillStartingColor(QColor::fromRgbF(0.676f, 0.722f, 0.765f, 1));
    setFillEndingColor(QColor::fromRgbF(0.514f, 0.568f, 0.617f, 1));
    setHasTopBorder(false);
    setHasBottomBorder(true);
    setHasGradient(false);
    setHasFillColor(true);
    setTopBorderColor(white(0));
    setTopInsetAlpha(single ? 0.0f : 0.6f);
    setBottomInsetAlpha(single ? 0.0f : 0.6f);
    setFillColor(grey(0.502f, single ? 0.5f : 0.8f));
    setBottomBorderColor(white(single ? 0.9f : 1.0f));
}

// Chooses by the ratio of the painter, not of the widget's screen. Of the stored properties only
// the fill colour is read, and only at ratio 1; the border, inset and gradient settings have no
// effect on this drawing. At other ratios nothing is filled, so the background shows around the
// two lines.
void KvSmallLine::paint(QPainter& painter, const QRectF& rect) const
{
    if (float(kvPaintedPixelRatio(painter)) == 1.0f) {
        painter.fillRect(rect, fillColor());
        kvDrawPixelThickLine(painter, white(0.9f), 0, 0, rect, true, true, true);
    } else {
        kvDrawPixelThickLine(painter, lightGray(), 2, 0, rect, true, true, true);
        kvDrawPixelThickLine(painter, white(1.0f), 0, 0, rect, true, true, true);
    }
}

void KvSmallLine::showEvent(QShowEvent* event)
{
    KvBlackBox::showEvent(event);
    QWindow* handle = window()->windowHandle();
    // The native window may not exist yet, in which case the next show tries again. The second
    // test keeps repeated shows from adding a connection each time.
    if (handle && !m_screenChanged) {
        // Ends with the line (the context object) or its window.
        m_screenChanged = connect(handle, &QWindow::screenChanged, this, [this] {
            setProperties();
            update();
        });
    }
    // The constructor ran before the line was on its final screen, so its values are set again
    // here.
    setProperties();
}

KvNoiseBox::KvNoiseBox(QWidget* parent, bool flipped, QColor start, QColor end, float noiseFraction)
    : QWidget(parent), m_flipped(flipped), m_start(start), m_end(end), m_noiseFraction(noiseFraction)
{
}

const QImage& KvNoiseBox::noiseTile()
{
    static const QImage tile = [] {
        QImage image(128, 128, QImage::Format_RGB32);
        quint32 state = 0x5E17A0u; // fixed seed: the same grain at every start
        for (int y = 0; y < image.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                // Unsigned arithmetic wraps at 32 bits, which the generator relies on. The grey
                // comes from the top eight bits because the low bits of such a generator repeat
                // after short periods; the first pixel gets 13.
                state = state * 1664525u + 1013904223u;
                const int g = int(state >> 24);
                line[x] = qRgb(g, g, g);
            }
        }
        return image;
    }();
    return tile;
}

void KvNoiseBox::paint(QPainter& painter, const QRectF& rect)
{
    // The starting colour sits at the edge of smaller y in the box's own
    // orientation: the top of a flipped box, the bottom of the others.
    QLinearGradient gradient(m_flipped ? rect.topLeft() : rect.bottomLeft(),
                             m_flipped ? rect.bottomLeft() : rect.topLeft());
    // Asked through the virtual getters, not read from the members, so that a subclass can compute
    // its colours at paint time as KvGrayBox does.
    gradient.setColorAt(0, startingColor());
    gradient.setColorAt(1, endingColor());
    painter.fillRect(rect, gradient);

    painter.save();
    painter.setOpacity(m_noiseFraction);
    // Anchors the tile to the box's corner, so the grain does not depend on where the painter's
    // origin lies. The restore below gives the caller back its opacity and brush origin.
    painter.setBrushOrigin(rect.topLeft());
    painter.fillRect(rect, QBrush(noiseTile()));
    painter.restore();
}

void KvNoiseBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paint(painter, rect());
}

KvGrayBox::KvGrayBox(QWidget* parent) : KvNoiseBox(parent, false, grey(0.984f), grey(0.984f), 0.025f) {}

float KvGrayBox::opacity() const
{
    return m_opacitySet && std::isfinite(m_opacity) ? m_opacity : 0.0f;
}

void KvGrayBox::setOpacity(float opacity)
{
    m_opacitySet = true;
    m_opacity = opacity;
}

QColor KvGrayBox::startingColor() const
{
    // The clamp applies to the colour only: after setOpacity(1.5) the getter still returns 1.5
    // while the fill uses 1.
    return grey(0.984f, std::clamp(opacity(), 0.0f, 1.0f));
}

void KvGrayBox::paint(QPainter& painter, const QRectF& rect)
{
    // This writes the stored value, so opacity() reads 0.7 from the first paint on if none was
    // set. A value of 0.05 is replaced too, while 0.1 is kept; a NaN gets here as 0 and is
    // replaced as well.
    if (opacity() < 0.1f)
        setOpacity(0.7f);
    KvNoiseBox::paint(painter, rect);
}

// Flipped, so the darker 0.898 is at the top and 0.953 at the bottom.
KvBlueBox::KvBlueBox(QWidget* parent) : KvNoiseBox(parent, true, grey(0.898f), grey(0.953f), 0.035f) {}

// Not flipped: the opaque 0.92 is at the bottom, and the top lets a tenth of what lies behind show
// through.
KvSidebarBox::KvSidebarBox(QWidget* parent) : KvNoiseBox(parent, false, grey(0.92f), grey(0.91f, 0.9f), 0.025f) {}

KvBlueGradientBox::KvBlueGradientBox(QWidget* parent)
    : KvNoiseBox(parent, true, QColor::fromRgbF(0.757f, 0.765f, 0.776f, 1), QColor::fromRgbF(0.949f, 0.953f, 0.961f, 1),
                 0.025f)
{
}

KvLightBackgroundBox::KvLightBackgroundBox(QWidget* parent)
    : KvNoiseBox(parent, false, grey(0.984f, 0.7f), grey(0.984f, 0.7f), 0.025f)
{
}

KvDarkMonoSidebarBox::KvDarkMonoSidebarBox(QWidget* parent)
    : KvNoiseBox(parent, false, grey(0.92f), grey(0.91f, 0.9f), 0.025f)
{
}

} // namespace selvano::kit
