#pragma once
// Background boxes and separator lines of the widget kit, placed behind groups
// of controls (bars, panels, sidebars).
#include <QColor>
#include <QImage>
#include <QMetaObject>
#include <QWidget>

class QPainter;

namespace selvano::kit {

// A box painting a gradient or a solid fill, with one-device-pixel border
// and highlight lines along its top and bottom edges. Counts rows from the top.
class KvBlackBox : public QWidget {
    Q_OBJECT
public:
    explicit KvBlackBox(QWidget* parent = nullptr);

    // The colour setters repaint only when the colour changes; the others only store.
    void setFillStartingColor(const QColor& color) { setColor(m_fillStartingColor, color); }
    void setFillEndingColor(const QColor& color) { setColor(m_fillEndingColor, color); }
    void setFillColor(const QColor& color) { setColor(m_fillColor, color); }
    void setTopBorderColor(const QColor& color) { setColor(m_topBorderColor, color); }
    void setBottomBorderColor(const QColor& color) { setColor(m_bottomBorderColor, color); }
    void setTopInsetAlpha(float alpha) { m_topInsetAlpha = alpha; }
    void setBottomInsetAlpha(float alpha) { m_bottomInsetAlpha = alpha; }
    void setHasTopBorder(bool on) { m_hasTopBorder = on; }
    void setHasBottomBorder(bool on) { m_hasBottomBorder = on; }
    void setHasGradient(bool on) { m_hasGradient = on; }
    void setHasFillColor(bool on) { m_hasFillColor = on; }

    QColor fillStartingColor() const { return m_fillStartingColor; }
    QColor fillEndingColor() const { return m_fillEndingColor; }
    QColor fillColor() const { return m_fillColor; }
    QColor topBorderColor() const { return m_topBorderColor; }
    QColor bottomBorderColor() const { return m_bottomBorderColor; }
    float topInsetAlpha() const { return m_topInsetAlpha; }
    float bottomInsetAlpha() const { return m_bottomInsetAlpha; }
    bool hasTopBorder() const { return m_hasTopBorder; }
    bool hasBottomBorder() const { return m_hasBottomBorder; }
    bool hasGradient() const { return m_hasGradient; }
    bool hasFillColor() const { return m_hasFillColor; }

    // Paints the box over `rect` (the widget's rectangle when painting itself).
    virtual void paint(QPainter& painter, const QRectF& rect) const;

protected:
    void applyDefaults();
    void paintEvent(QPaintEvent* event) override;

private:
    void setColor(QColor& stored, const QColor& color);

    QColor m_fillStartingColor;
    QColor m_fillEndingColor;
    QColor m_fillColor;
    QColor m_topBorderColor;
    QColor m_bottomBorderColor;
    float m_topInsetAlpha = 0;
    float m_bottomInsetAlpha = 0;
    bool m_hasTopBorder = false;
    bool m_hasBottomBorder = false;
    bool m_hasGradient = false;
    bool m_hasFillColor = true;
};

// A separator line: on a screen of ratio 1 a half-transparent grey strip with
// a white line at its bottom; on any other a light grey and a white line.
class KvSmallLine : public KvBlackBox {
    Q_OBJECT
public:
    explicit KvSmallLine(QWidget* parent = nullptr);
    // Sets the properties for the pixel ratio of the screen the line is on.
    void setProperties();
    void setProperties(qreal pixelRatio);
    void paint(QPainter& painter, const QRectF& rect) const override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QMetaObject::Connection m_screenChanged;
};

// A box painting a vertical gradient with a faint monochrome grain over it.
class KvNoiseBox : public QWidget {
    Q_OBJECT
public:
    bool isFlipped() const { return m_flipped; }
    float noiseFraction() const { return m_noiseFraction; }
    virtual QColor startingColor() const { return m_start; }
    virtual QColor endingColor() const { return m_end; }
    virtual void paint(QPainter& painter, const QRectF& rect);
    // The grain: made once from a fixed seed, the same at every paint.
    static const QImage& noiseTile();

protected:
    KvNoiseBox(QWidget* parent, bool flipped, QColor start, QColor end, float noiseFraction);
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_flipped;
    QColor m_start;
    QColor m_end;
    float m_noiseFraction;
};

class KvGrayBox : public KvNoiseBox {
    Q_OBJECT
public:
    explicit KvGrayBox(QWidget* parent = nullptr);
    // A missing or non-finite opacity reads as 0; below 0.1 it becomes 0.7 at the next paint.
    float opacity() const;
    void setOpacity(float opacity);
    QColor startingColor() const override;
    QColor endingColor() const override { return startingColor(); }
    void paint(QPainter& painter, const QRectF& rect) override;

private:
    bool m_opacitySet = false;
    float m_opacity = 0;
};

class KvBlueBox : public KvNoiseBox {
    Q_OBJECT
public:
    explicit KvBlueBox(QWidget* parent = nullptr);
};

class KvSidebarBox : public KvNoiseBox {
    Q_OBJECT
public:
    explicit KvSidebarBox(QWidget* parent = nullptr);
};

class KvBlueGradientBox : public KvNoiseBox {
    Q_OBJECT
public:
    explicit KvBlueGradientBox(QWidget* parent = nullptr);
};

class KvLightBackgroundBox : public KvNoiseBox {
    Q_OBJECT
public:
    explicit KvLightBackgroundBox(QWidget* parent = nullptr);
};

class KvDarkMonoSidebarBox : public KvNoiseBox {
    Q_OBJECT
public:
    explicit KvDarkMonoSidebarBox(QWidget* parent = nullptr);
};

} // namespace selvano::kit
