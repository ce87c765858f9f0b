#pragma once
// A popup button that shows a long choice cut at its end with "…", as the
// platform's popup buttons do, instead of clipping it in the middle of a
// letter. The list it opens shows every choice whole, and while the shown
// text is cut, the tool tip holds it whole.
#include <QComboBox>

namespace selvano {

class ElidingComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit ElidingComboBox(QWidget* parent = nullptr);

    // The current text as the closed box shows it at its present size and font.
    QString shownText() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void updateToolTip();
};

} // namespace selvano
