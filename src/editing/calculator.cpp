/*
 * Stateless float helpers that divide by 100 before multiplying: 200 at 25 % gives 2 × 25 = 50,
 * and net 100 at 19 gives 100 + 19 = 119.
 */
#include "editing/calculator.h"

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

} // namespace selvano
