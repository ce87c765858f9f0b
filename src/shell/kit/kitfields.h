#pragma once
// Text fields of the widget kit: rounded entry fields and raised label text.
#include "platform/datefield.h"

#include <QColor>
#include <QLabel>
#include <QLineEdit>

class QProxyStyle;

namespace selvano {
struct Services;
}

namespace selvano::kit {

// How a rounded field is drawn: the style's own panel, clipped to a rounded
// rectangle of radius 3; with a frame that rectangle is stroked `lineWidth`
// wide in `edge`, and as the clip holds the stroke to its inner half, a line
// of half that width shows inside the field. The clip and the pen end with
// the panel's drawing.
struct KvRoundedLook {
    qreal radius = 3;
    qreal lineWidth = 1.5;
    QColor edge;
    bool whiteWhenFramed = false; // the framed field is painted on white
};
KvRoundedLook kvRoundedTextFieldLook();  // 1.5 wide, 0.495, 0.5, 0.5, alpha 0.7
KvRoundedLook kvRoundedDatePickerLook(); // 2.0 wide, 0.573, 0.594, 0.606, alpha 0.7, on white

// A line edit drawn rounded; hasFrame() decides whether the edge is drawn.
class KvRoundedTextFieldCell : public QLineEdit {
    Q_OBJECT
public:
    explicit KvRoundedTextFieldCell(QWidget* parent = nullptr);
};

// The program's date field drawn rounded, on white when it has a frame.
class KvRoundedDatePickerCell : public DateField {
    Q_OBJECT
public:
    explicit KvRoundedDatePickerCell(const Services& services, QWidget* parent = nullptr,
                                     const QLocale& locale = QLocale());
};

// A label whose text stands raised: a light shadow one pixel below it.
class KvShadowTextField : public QLabel {
    Q_OBJECT
public:
    explicit KvShadowTextField(const QString& text = {}, QWidget* parent = nullptr);
    static QColor shadowColor();
};

} // namespace selvano::kit
