#include "platform/elidingcombobox.h"

#include <QEvent>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStylePainter>

namespace selvano {

namespace {

// The width the style gives the text of a closed, non-editable box: its edit field less
// the icon and the pixel the label keeps free on either side.
int textWidth(const QComboBox& box, const QStyleOptionComboBox& option)
{
    int width = box.style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, &box).width() - 2;
    if (!option.currentIcon.isNull())
        width -= option.iconSize.width() + 4;
    return qMax(0, width);
}

} // namespace

ElidingComboBox::ElidingComboBox(QWidget* parent) : QComboBox(parent)
{
    connect(this, &QComboBox::currentTextChanged, this, &ElidingComboBox::updateToolTip);
}

QString ElidingComboBox::shownText() const
{
    QStyleOptionComboBox option;
    initStyleOption(&option);
    if (option.editable)
        return option.currentText;
    return option.fontMetrics.elidedText(option.currentText, Qt::ElideRight, textWidth(*this, option));
}

void ElidingComboBox::paintEvent(QPaintEvent*)
{
    // As QComboBox paints itself, with the text cut to fit.
    QStylePainter painter(this);
    painter.setPen(palette().color(QPalette::Text));
    QStyleOptionComboBox option;
    initStyleOption(&option);
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    if (currentIndex() < 0 && !placeholderText().isEmpty()) {
        option.palette.setBrush(QPalette::ButtonText, option.palette.placeholderText());
        option.currentText = placeholderText();
    }
    if (!option.editable)
        option.currentText = option.fontMetrics.elidedText(option.currentText, Qt::ElideRight, textWidth(*this, option));
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}

void ElidingComboBox::resizeEvent(QResizeEvent* event)
{
    QComboBox::resizeEvent(event);
    updateToolTip();
}

void ElidingComboBox::changeEvent(QEvent* event)
{
    QComboBox::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        updateToolTip();
}

void ElidingComboBox::updateToolTip()
{
    const QString text = currentText();
    setToolTip(shownText() != text ? text : QString());
}

} // namespace selvano
