#pragma once
// Buttons of the widget kit: push buttons with a coloured title, the link
// button and the link look any push button can take.
#include <QColor>
#include <QPushButton>
#include <QString>
#include <QUrl>

class QProxyStyle;

namespace selvano {
class Workspace;
}

namespace selvano::kit {

// The colours of the coloured buttons' titles.
QColor kvBoldBlueColor();    // 0.221, 0.404, 0.838
QColor kvGreenColor();       // 0.172, 0.506, 0.094 (the value transformers' green)
QColor kvGrayColor();        // 0.325, 0.325, 0.325, alpha 0.975
QColor kvRedColor();         // 0.616, 0.141, 0.114
QColor kvOrangeColor();      // 0.902, 0.459, 0.259

// A push button whose title is drawn in one colour (the palette's button
// text); every other attribute of the title stays as it is.
class KvColoredTitleButton : public QPushButton {
    Q_OBJECT
public:
    KvColoredTitleButton(const QColor& color, const QString& text, QWidget* parent);
};

// Blue title in the bold application font of 13 points.
class KvBoldBlueButton : public KvColoredTitleButton {
    Q_OBJECT
public:
    explicit KvBoldBlueButton(const QString& text = {}, QWidget* parent = nullptr);
};

class KvGreenNormalButton : public KvColoredTitleButton {
    Q_OBJECT
public:
    explicit KvGreenNormalButton(const QString& text = {}, QWidget* parent = nullptr)
        : KvColoredTitleButton(kvGreenColor(), text, parent) {}
};

class KvGrayNormalButton : public KvColoredTitleButton {
    Q_OBJECT
public:
    explicit KvGrayNormalButton(const QString& text = {}, QWidget* parent = nullptr)
        : KvColoredTitleButton(kvGrayColor(), text, parent) {}
};

class KvRedNormalButton : public KvColoredTitleButton {
    Q_OBJECT
public:
    explicit KvRedNormalButton(const QString& text = {}, QWidget* parent = nullptr)
        : KvColoredTitleButton(kvRedColor(), text, parent) {}
};

class KvOrangeButton : public KvColoredTitleButton {
    Q_OBJECT
public:
    explicit KvOrangeButton(const QString& text = {}, QWidget* parent = nullptr)
        : KvColoredTitleButton(kvOrangeColor(), text, parent) {}
};

// The look of a link, for any push button: the title in pure blue (0, 0, 1)
// and underlined, never a bezel, yet laid out as a bordered push button (a
// flat button keeps the size of a bordered one). The style is shared; the
// button keeps its own font, text and behaviour.
void kvSetLinkLook(QPushButton* button);
QProxyStyle* kvLinkButtonStyle();

// A link: looks like one (kvSetLinkLook), shows the pointing-hand cursor over
// its whole bounds, and on a click opens the address in its tool tip, read
// anew at every click, through the workspace. Only http and https addresses
// are opened; any other tool tip (none, a file address, a command) opens
// nothing, without a message.
//
// Its own action is the only one: a slot connected to `clicked` from outside
// is taken off again, so the link always does what its tool tip says.
class KvLinkButton : public QPushButton {
    Q_OBJECT
public:
    explicit KvLinkButton(Workspace* workspace, const QString& text = {}, QWidget* parent = nullptr);

    void setWorkspace(Workspace* workspace) { m_workspace = workspace; }
    Workspace* workspace() const { return m_workspace; }

    // Opens the tool tip's address (what a click does).
    void openURLInBrowser();

protected:
    void connectNotify(const QMetaMethod& signal) override;

private:
    void connectOwnAction();

    Workspace* m_workspace = nullptr;
    bool m_connecting = false;
};

// The address a link button opens for a tool tip: the text unchanged as a
// URL, when it is a valid http or https address with a host; otherwise none.
QUrl kvLinkAddress(const QString& toolTip);

} // namespace selvano::kit
