#include "export/entryvalues.h"

#include "model/recordviews.h"
#include "vat/numberformat.h"

#include <cmath>

namespace selvano {

QDateTime entryDateTime(const Record& entry)
{
    const auto date = ItemView(entry).date().toDate();
    // Beyond about 290,000 years the milliseconds overflow: no date.
    if (!date || !std::isfinite(date->seconds) || std::fabs(date->seconds) > 9.0e15)
        return {};
    return date->toDateTime();
}

QDate entryDate(const Record& entry)
{
    const QDateTime dt = entryDateTime(entry);
    return dt.isValid() ? dt.date() : QDate();
}

float finiteAmount(float amount)
{
    return std::isfinite(amount) ? amount : 0.0f;
}

double roundedToCents(double amount)
{
    static const NumberPattern cents(QStringLiteral("0.00"));
    if (!std::isfinite(amount))
        return 0.0;
    const double rounded = cents.format(amount, QLocale::c()).toDouble();
    return std::signbit(amount) && rounded == 0.0 ? 0.0 : rounded;
}

} // namespace selvano
