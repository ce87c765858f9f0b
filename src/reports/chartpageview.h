#pragma once
// The view of the chart page: a text browser that shows the filled page and
// draws the page's chart images itself. An image whose address is
// "chart:bars?group=...&ig=...&in=...&eg=...&en=...&g=...&n=..." gets the two
// bars (with and without VAT) of one group (income, expenses or balance),
// drawn to the scale of all six figures, so the groups of one page line up.
// The figures are the page's plain number texts; the picture holds no text
// (the labels and amounts are the page's own text around it).
#include <QColor>
#include <QImage>
#include <QTextBrowser>
#include <QUrl>

namespace selvano {

// The colours of the bars, with VAT and without, per group.
struct ChartBarColours {
    QColor gross;
    QColor net;
};
ChartBarColours chartBarColours(const QString& group);

// The picture of a "chart:bars?..." address; a null image for another address.
// Figures that are missing or no number count as 0.
QImage drawChartBars(const QUrl& url);

class ChartPageView : public QTextBrowser {
    Q_OBJECT
public:
    explicit ChartPageView(QWidget* parent = nullptr);

    QVariant loadResource(int type, const QUrl& name) override;
};

} // namespace selvano
