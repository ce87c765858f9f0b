#include "platform/dateutilities.h"

#include <limits>

namespace selvano {

namespace {

// n × length as a whole number of seconds, saturated at the ends of the 64-bit range.
qint64 saturatedProduct(qint64 n, qint64 length)
{
    qint64 product = 0;
    if (!__builtin_mul_overflow(n, length, &product))
        return product;
    return n < 0 ? std::numeric_limits<qint64>::min() : std::numeric_limits<qint64>::max();
}

// −n, saturated (−min does not fit).
qint64 saturatedNegation(qint64 n)
{
    return n == std::numeric_limits<qint64>::min() ? std::numeric_limits<qint64>::max() : -n;
}

} // namespace

Date dateByAddingDays(const Date& date, qint64 days)
{
    return Date{date.seconds + double(saturatedProduct(days, kSecondsPerDay))};
}

Date dateBySubtractingDays(const Date& date, qint64 days)
{
    return dateByAddingDays(date, saturatedNegation(days));
}

} // namespace selvano
