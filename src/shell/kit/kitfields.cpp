/*
 * Gives line edits and date fields rounded corners through a proxy style, and labels a raised look
 * through a graphics effect. Each rounded field's constructor fetches its style from sharedStyle,
 * which builds it on first use and hands the same one to later fields of that class. When a field
 * paints its panel, the proxy clips the base style's drawing to the rounded path and strokes the
 * edge over it; other elements pass straight through.
 */
#include "shell/kit/kitfields.h"

#include <QApplication>
#include <QGraphicsDropShadowEffect>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleOptionFrame>

namespace selvano::kit {

KvRoundedLook kvRoundedTextFieldLook()
{
    return {3, 1.5, QColor::fromRgbF(0.495f, 0.5f, 0.5f, 0.7f), false};
}

KvRoundedLook kvRoundedDatePickerLook()
{
    return {3, 2.0, QColor::fromRgbF(0.573f, 0.594f, 0.606f, 0.7f), true};
}

namespace {

class KvRoundedFieldStyle : public QProxyStyle {
public:
    // The base style is created from the application style's name, not its pointer, because a
    // QProxyStyle takes ownership of a style object passed to it.
    explicit KvRoundedFieldStyle(const KvRoundedLook& look)
        : QProxyStyle(QApplication::style() ? QApplication::style()->name() : QString()), m_look(look)
    {
    }

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override
    {
        const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(option);
        if (element != PE_PanelLineEdit || !frame) {
            QProxyStyle::drawPrimitive(element, option, painter, widget);
            return;
        }
        const bool framed = frame->lineWidth > 0;
        QPainterPath path;
        path.addRoundedRect(QRectF(frame->rect), m_look.radius, m_look.radius);

        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setClipPath(path, painter->hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
        QStyleOptionFrame panel(*frame);
        if (framed && m_look.whiteWhenFramed) {
            // The option is const and belongs to the caller, so white goes into the copy, in all
            // three groups because the panel may be drawn active, inactive or disabled.
            for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
                panel.palette.setColor(group, QPalette::Base, Qt::white);
        }
        QProxyStyle::drawPrimitive(element, &panel, painter, widget);
        if (framed) {
            painter->setPen(QPen(m_look.edge, m_look.lineWidth));
            painter->setBrush(Qt::NoBrush);
            painter->drawPath(path);
        }
        painter->restore();
    }

private:
    KvRoundedLook m_look;
};

// A widget does not own the style set on it, so the application becomes its parent. If the style
// is destroyed, the QPointer turns null and the next call builds a new one. The look counts only
// at creation, so each look needs its own slot.
QProxyStyle* sharedStyle(QPointer<QProxyStyle>& slot, const KvRoundedLook& look)
{
    if (!slot) {
        slot = new KvRoundedFieldStyle(look);
        slot->setParent(qApp);
    }
    return slot;
}

} // namespace

KvRoundedTextFieldCell::KvRoundedTextFieldCell(QWidget* parent) : QLineEdit(parent)
{
    static QPointer<QProxyStyle> style;
    setStyle(sharedStyle(style, kvRoundedTextFieldLook()));
}

KvRoundedDatePickerCell::KvRoundedDatePickerCell(const Services& services, QWidget* parent, const QLocale& locale)
    : DateField(services, parent, locale)
{
    static QPointer<QProxyStyle> style;
    setStyle(sharedStyle(style, kvRoundedDatePickerLook()));
}

KvShadowTextField::KvShadowTextField(const QString& text, QWidget* parent) : QLabel(text, parent)
{
    auto* shadow = new QGraphicsDropShadowEffect(this);
    // Without blur the shadow is a sharp copy of the text, shifted straight down.
    shadow->setBlurRadius(0);
    shadow->setOffset(0, 1);
    shadow->setColor(shadowColor());
    setGraphicsEffect(shadow);
}

QColor KvShadowTextField::shadowColor()
{
    return QColor(255, 255, 255, 191);
}

} // namespace selvano::kit
