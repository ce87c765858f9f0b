#pragma once
// Windows with a bar along their bottom edge, where their button row sits.
#include <QRect>
#include <QSize>
#include <QWidget>

#include <optional>

namespace selvano::kit {

// Where a window (its client geometry) goes when it takes a new size keeping
// its top edge: a sheet also moves right by half the width it loses, so it
// stays centred on its parent. Nothing when the size is empty.
std::optional<QRect> kvResizedGeometry(const QRect& geometry, const QSize& size, bool isSheet);

// A window whose bottom `barHeight` pixels are reserved (a bottom contents
// margin, so its layout stays above) and painted as a bar.
class KvBottomBarWindow : public QWidget {
    Q_OBJECT
public:
    int barHeight() const { return m_barHeight; }
    // Resizes the window keeping its top edge, gliding when `animate` and shown.
    void kvResizeToSize(const QSize& size, bool animate);
    bool kvIsTextured() const { return m_textured; }
    // A window-modal dialog on a parent window.
    bool isSheet() const;

protected:
    KvBottomBarWindow(int barHeight, QWidget* parent, bool textured);
    void paintEvent(QPaintEvent* event) override;

private:
    int m_barHeight;
    bool m_textured;
};

class KvBigBottomBarWindow : public KvBottomBarWindow {
    Q_OBJECT
public:
    static constexpr int kBarHeight = 40;
    explicit KvBigBottomBarWindow(QWidget* parent = nullptr, bool textured = false)
        : KvBottomBarWindow(kBarHeight, parent, textured) {}
};

class KvRegularBottomBarWindow : public KvBottomBarWindow {
    Q_OBJECT
public:
    static constexpr int kBarHeight = 34;
    explicit KvRegularBottomBarWindow(QWidget* parent = nullptr, bool textured = false)
        : KvBottomBarWindow(kBarHeight, parent, textured) {}
};

class KvSmallBottomBarWindow : public KvBottomBarWindow {
    Q_OBJECT
public:
    static constexpr int kBarHeight = 24;
    explicit KvSmallBottomBarWindow(QWidget* parent = nullptr, bool textured = false)
        : KvBottomBarWindow(kBarHeight, parent, textured) {}
};

} // namespace selvano::kit
