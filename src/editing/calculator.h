#pragma once
// The arithmetic of the amount calculator, in single precision without
// rounding, each operation rounded on its own.
#include <QtGlobal>

namespace selvano {

// The percentage of the part mode by `selectedSplitIndex`: 0 gives 25, 1 gives
// 50, 2 the custom value, anything else 25.
float splitPercent(qint64 selectedSplitIndex, float customValue);

// Part mode: (amount / 100) × percent, the division first.
float partOfAmount(float amount, float percent);

// Net to gross: the VAT (net / 100) × rate, then net + VAT.
float grossFromNet(float net, float rate);

} // namespace selvano
