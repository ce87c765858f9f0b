/*
 * Draws the bar pictures that an HTML page requests through image addresses. ChartPageView catches
 * image requests with the chart scheme and hands them to drawChartBars, which reads the figures
 * and the size from the query and paints two bars on a transparent image. Nothing is kept between
 * calls, so separate pictures line up only if their addresses carry the same six figures and the
 * same height.
 */
#include "reports/chartpageview.h"

#include <QPainter>
#include <QTextDocument>
#include <QUrlQuery>

#include <algorithm>
#include <cmath>

namespace selvano {

namespace {

constexpr int kDefaultWidth = 120;
constexpr int kDefaultHeight = 200;
constexpr int kLargestSide = 2000;

// Texts such as "inf" or "nan" can parse as numbers, so the finite check keeps them from spoiling
// the scale shared by all bars.
double figure(const QUrlQuery& query, const char* key)
{
    bool ok = false;
    const double v = query.queryItemValue(QString::fromLatin1(key)).toDouble(&ok);
    return ok && std::isfinite(v) ? v : 0.0;
}

// The cap limits how large an image an address can request: w=5000 gives 2000, while w=0 or an
// unreadable width gives the fallback.
int side(const QUrlQuery& query, const char* key, int fallback)
{
    bool ok = false;
    const int v = query.queryItemValue(QString::fromLatin1(key)).toInt(&ok);
    return ok && v > 0 ? std::min(v, kLargestSide) : fallback;
}

} // namespace

ChartBarColours chartBarColours(const QString& group)
{
    if (group == QLatin1String("income"))
        return {QColor(78, 154, 63), QColor(159, 208, 143)};
    if (group == QLatin1String("expenses"))
        return {QColor(192, 80, 77), QColor(230, 160, 158)};
    return {QColor(181, 134, 182), QColor(153, 153, 153)};
}

QImage drawChartBars(const QUrl& url)
{
    if (url.scheme() != QLatin1String("chart") || url.path() != QLatin1String("bars"))
        return QImage();
    const QUrlQuery query(url);
    const QString group = query.queryItemValue(QStringLiteral("group"));
    // The order matters, as the branches below pick by index: 0 and 1 are income, 2 and 3
    // expenses, 4 and 5 the balance.
    const double all[] = {figure(query, "ig"), figure(query, "in"), figure(query, "eg"),
                          figure(query, "en"), figure(query, "g"),  figure(query, "n")};
    double gross = 0.0;
    double net = 0.0;
    if (group == QLatin1String("income")) {
        gross = all[0];
        net = all[1];
    } else if (group == QLatin1String("expenses")) {
        gross = all[2];
        net = all[3];
    } else {
        gross = all[4];
        net = all[5];
    }
    const int width = side(query, "w", kDefaultWidth);
    const int height = side(query, "h", kDefaultHeight);

    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, false);

    // One scale for the whole page: the largest figure above the zero line,
    // the most negative below it.
    double above = 0.0;
    double below = 0.0;
    for (double v : all) {
        above = std::max(above, v);
        below = std::max(below, -v);
    }
    const int margin = 4;
    const int chartHeight = height - 2 * margin;
    const double range = above + below;
    // With height 200 the chart area is 192 pixels. If the largest figure is 300 and the lowest
    // -100, the zero line lies at 4 + 144 = 148 and the -100 bar reaches down 48 pixels to 196,
    // the lower margin. If all figures are 0, the line sits at that margin and no bar is drawn.
    const int zeroY = range > 0.0 ? margin + int(std::lround(chartHeight * above / range)) : height - margin;
    const auto barHeight = [&](double v) {
        return range > 0.0 ? int(std::lround(chartHeight * std::abs(v) / range)) : 0;
    };

    const ChartBarColours colours = chartBarColours(group);
    // A width of 120 gives gaps of 12 and bars of 42, starting at 12 and 66.
    const int gap = width / 10;
    const int barWidth = (width - 3 * gap) / 2;
    const auto bar = [&](int x, double v, const QColor& colour) {
        const int h = barHeight(v);
        if (h <= 0)
            return;
        const QRect r = v >= 0.0 ? QRect(x, zeroY - h, barWidth, h) : QRect(x, zeroY, barWidth, h);
        p.fillRect(r, colour);
    };
    bar(gap, gross, colours.gross);
    bar(2 * gap + barWidth, net, colours.net);
    // Drawn last, so a negative bar starting on the same row does not cover the line.
    p.setPen(QColor(120, 120, 120));
    p.drawLine(0, zeroY, width - 1, zeroY);
    p.end();
    return image;
}

ChartPageView::ChartPageView(QWidget* parent) : QTextBrowser(parent)
{
    // A clicked link must not replace the filled page.
    setOpenLinks(false);
    setFrameShape(QFrame::NoFrame);
    // The page draws no background of its own: the window's shows through.
    viewport()->setAutoFillBackground(false);
    setStyleSheet(QStringLiteral("QTextBrowser { background: transparent; }"));
}

QVariant ChartPageView::loadResource(int type, const QUrl& name)
{
    if (type == QTextDocument::ImageResource && name.scheme() == QLatin1String("chart"))
        return drawChartBars(name);
    return QTextBrowser::loadResource(type, name);
}

} // namespace selvano
