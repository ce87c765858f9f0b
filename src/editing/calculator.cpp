#include "editing/calculator.h"

#include "editing/amounttext.h"

namespace selvano {

float splitPercent(qint64 selectedSplitIndex, float customValue)
{
    switch (selectedSplitIndex) {
    case 1: return 50.0f;
    case 2: return customValue;
    default: return 25.0f;
    }
}

float partOfAmount(float amount, float percent)
{
    const float hundredth = amount / 100.0f;
    return hundredth * percent;
}

float grossFromNet(float net, float rate)
{
    const float hundredth = net / 100.0f;
    const float vat = hundredth * rate;
    return net + vat;
}

std::optional<float> leadingAmount(const QString& text, const QLocale& locale)
{
    const QString t = text.trimmed();
    const QString decimal = locale.decimalPoint();
    const QString group = locale.groupSeparator();
    qsizetype end = 0;
    while (end < t.size()) {
        const QChar c = t.at(end);
        const bool part = c.isDigit() || c == QLatin1Char('.') || c == QLatin1Char(',') || decimal.contains(c)
                          || (!group.isEmpty() && group.contains(c) && !c.isSpace());
        if (!part)
            break;
        ++end;
    }
    while (end > 0 && !t.at(end - 1).isDigit()) // "100,- €": the separator after the number is not part of it
        --end;
    if (end == 0)
        return std::nullopt;
    return parseAmountText(t.left(end), locale);
}

} // namespace selvano
