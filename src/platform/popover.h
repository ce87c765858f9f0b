#pragma once
// A popover: a small window that shows one view next to the control that
// asked for it and closes when the user clicks anywhere else. Controllers talk
// to the Popover interface; the program passes QtPopover, tests pass
// RecordingPopover (platform/testing/recordingpopover.h).
#include <QFrame>
#include <QPointer>
#include <QRect>
#include <QSize>

class QVBoxLayout;

namespace selvano {

// The tags of the small buttons that open the shared popover: the view each shows.
namespace popovertag {
inline constexpr int Date = 1;
inline constexpr int Calculator = 2;
inline constexpr int Accounts = 3;
inline constexpr int Categories = 4;
inline constexpr int Templates = 5;
inline constexpr int EntrySettings = 6;
inline constexpr int EntryHelp = 7;
inline constexpr int TaxSettings = 8;
inline constexpr int TaxHelp = 9;
inline constexpr int TaxComment = 10;
inline constexpr int YearHelp = 11;
inline constexpr int YearComment = 12;
inline constexpr int TabHelp = 13;
inline constexpr int TabComment = 14;
inline constexpr int Datev = 47;
inline constexpr int OpenItems = 99;
} // namespace popovertag

class Popover {
public:
    virtual ~Popover() = default;
    // Shows `view` as the popover's content beside `anchor` (above it where the
    // screen has room); a view shown before leaves the popover. Showing while
    // already shown replaces the content and moves the popover. The keyboard goes
    // to the view's focus proxy where it has one, else to its first child.
    virtual void show(QWidget* view, QWidget* anchor) = 0;
    virtual void close() = 0;
    virtual bool isShown() const = 0;
    // The view shown now; null when closed.
    virtual QWidget* view() const = 0;
};

// Where a popover of `size` goes for an anchor at `anchor` (global
// coordinates): centred on the anchor with its bottom on the anchor's top
// edge; below the anchor when there is no room above; moved sideways to stay
// inside `available` (no limit when empty). Nor does it go above the anchor
// where it would cover `keepClear` (the title bar of the anchor's window).
QRect popoverGeometry(const QRect& anchor, const QSize& size, const QRect& available, const QRect& keepClear = QRect());

// The Qt side: a frameless popup window (a click outside closes it) holding
// one view at a time. The views stay children of the popup once shown; the
// popup is a child of `parent` and goes with it.
class QtPopover final : public QFrame, public Popover {
    Q_OBJECT
public:
    explicit QtPopover(QWidget* parent = nullptr);

    void show(QWidget* view, QWidget* anchor) override;
    void close() override;
    bool isShown() const override { return isVisible(); }
    QWidget* view() const override { return isVisible() ? m_view.data() : nullptr; }

private:
    QVBoxLayout* m_layout;
    QPointer<QWidget> m_view;
};

} // namespace selvano
