/*
 * Builds push buttons with coloured titles and buttons that look and act like web links. The
 * colour of a title is set through the button's palette, while the link look comes from one proxy
 * style shared by all links, which drops the bezel and redraws the label. A link button carries
 * its address in its tool tip: a click reads the tip, checks it and hands it to the workspace. It
 * also guards its clicked signal so that its own action stays the only receiver.
 */
#include "shell/kit/kitbuttons.h"

#include "platform/workspace.h"

#include <QApplication>
#include <QMetaMethod>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleOptionButton>

namespace selvano::kit {

QColor kvBoldBlueColor() { return QColor::fromRgbF(0.221f, 0.404f, 0.838f, 1.0f); }
QColor kvGreenColor() { return QColor::fromRgbF(0.172f, 0.506f, 0.094f, 1.0f); }
QColor kvGrayColor() { return QColor::fromRgbF(0.325f, 0.325f, 0.325f, 0.975f); }
QColor kvRedColor() { return QColor::fromRgbF(0.616f, 0.141f, 0.114f, 1.0f); }
QColor kvOrangeColor() { return QColor::fromRgbF(0.902f, 0.459f, 0.259f, 1.0f); }

namespace {

// Sets all three groups, so the title keeps its colour when the window is inactive or the button
// is disabled.
void setTextColor(QPalette& palette, QPalette::ColorRole role, const QColor& color)
{
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setColor(group, role, color);
}

// Draws push buttons as links: no bezel, the title blue and underlined, the
// size of a bordered button.
class KvLinkButtonStyle : public QProxyStyle {
public:
    // Builds a base style of its own from the application style's name. Passing the application's
    // style object instead would make the proxy its owner.
    KvLinkButtonStyle() : QProxyStyle(QApplication::style() ? QApplication::style()->name() : QString()) {}

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override
    {
        if (element == PE_PanelButtonCommand || element == PE_PanelButtonBevel)
            return;
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override
    {
        if (element == CE_PushButtonBevel)
            return;
        if (element == CE_PushButtonLabel) {
            if (const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option)) {
                // The option belongs to the caller and is const, so the colours go into a copy.
                // Both text roles are set, whichever of them the base style draws the label with.
                QStyleOptionButton link(*button);
                setTextColor(link.palette, QPalette::ButtonText, QColor(0, 0, 255));
                setTextColor(link.palette, QPalette::WindowText, QColor(0, 0, 255));
                painter->save();
                QFont font = painter->font();
                font.setUnderline(true);
                painter->setFont(font);
                QProxyStyle::drawControl(element, &link, painter, widget);
                painter->restore();
                return;
            }
        }
        QProxyStyle::drawControl(element, option, painter, widget);
    }

    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override
    {
        if (type == CT_PushButton) {
            if (const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option)) {
                QStyleOptionButton bordered(*button);
                // With the flat flag cleared the base style measures a bordered button, so a flat
                // link still gets the same size as its bordered neighbours.
                bordered.features &= ~QStyleOptionButton::Flat;
                return QProxyStyle::sizeFromContents(type, &bordered, size, widget);
            }
        }
        return QProxyStyle::sizeFromContents(type, option, size, widget);
    }
};

} // namespace

KvColoredTitleButton::KvColoredTitleButton(const QColor& color, const QString& text, QWidget* parent)
    : QPushButton(text, parent)
{
    QPalette colored = palette();
    setTextColor(colored, QPalette::ButtonText, color);
    setPalette(colored);
}

KvBoldBlueButton::KvBoldBlueButton(const QString& text, QWidget* parent)
    : KvColoredTitleButton(kvBoldBlueColor(), text, parent)
{
    QFont bold = QApplication::font();
    bold.setBold(true);
    bold.setPointSizeF(13);
    setFont(bold);
}

QProxyStyle* kvLinkButtonStyle()
{
    // One style for every link; it goes with the application.
    static QPointer<QProxyStyle> style;
    // QWidget::setStyle() does not take ownership, hence the application as parent. When the
    // application object goes, the pointer turns null, and a later one in the same process gets a
    // new style.
    if (!style) {
        style = new KvLinkButtonStyle;
        style->setParent(qApp);
    }
    return style;
}

void kvSetLinkLook(QPushButton* button)
{
    button->setStyle(kvLinkButtonStyle());
}

QUrl kvLinkAddress(const QString& toolTip)
{
    const QUrl url(toolTip, QUrl::StrictMode);
    // A bare name starting with www parses as a path without a host and is refused here, as is a
    // mailto address. An ftp address with a host passes this test and stops at the scheme.
    if (!url.isValid() || url.host().isEmpty())
        return {};
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        return {};
    return url;
}

KvLinkButton::KvLinkButton(Workspace* workspace, const QString& text, QWidget* parent)
    : QPushButton(text, parent), m_workspace(workspace)
{
    kvSetLinkLook(this);
    setCursor(Qt::PointingHandCursor);
    connectOwnAction();
}

void KvLinkButton::openURLInBrowser()
{
    // Read at each click, so changing the tool tip changes the target. With no usable address or
    // no workspace the click does nothing.
    const QUrl url = kvLinkAddress(toolTip());
    if (url.isEmpty() || !m_workspace)
        return;
    m_workspace->openUrl(url);
}

void KvLinkButton::connectOwnAction()
{
    // connect() calls connectNotify() before it returns. Without the flag that call would drop
    // this connection and make it again, without end.
    m_connecting = true;
    connect(this, &QAbstractButton::clicked, this, &KvLinkButton::openURLInBrowser);
    m_connecting = false;
}

// Qt calls this after a connection is made, so the newcomer is already attached. The disconnect
// removes every receiver of clicked, the newcomer and the own action alike, and the own action is
// then attached again. Code that connects to a link's clicked signal is therefore never called;
// other signals such as pressed are left alone.
void KvLinkButton::connectNotify(const QMetaMethod& signal)
{
    QPushButton::connectNotify(signal);
    if (m_connecting || signal.name() != "clicked")
        return;
    // Another receiver for the click: the link's own action takes its place.
    m_connecting = true;
    disconnect(this, &QAbstractButton::clicked, nullptr, nullptr);
    m_connecting = false;
    connectOwnAction();
}

} // namespace selvano::kit
