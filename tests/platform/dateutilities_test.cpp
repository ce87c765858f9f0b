#include "platform/dateutilities.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QTimeZone>

#include <limits>

using namespace selvano;

namespace {

Date berlin(int y, int m, int d, int h, int min)
{
    return Date::fromDateTime(QDateTime(QDate(y, m, d), QTime(h, min), QTimeZone("Europe/Berlin")));
}

QDateTime inBerlin(const Date& date)
{
    return date.toDateTime().toTimeZone(QTimeZone("Europe/Berlin"));
}

} // namespace

TEST(DateUtilities, DaysAreFixedLengthsOfSeconds)
{
    const Date start = berlin(2014, 7, 15, 12, 0);
    EXPECT_EQ(dateByAddingDays(start, 0), start);
    EXPECT_EQ(dateByAddingDays(start, -1), dateBySubtractingDays(start, 1));
    EXPECT_EQ(dateByAddingDays(start, 1).seconds - start.seconds, 86400.0);
    // Two years of 365 days from 15 July 2014 cross 29 February 2016 and end on 14 July.
    EXPECT_EQ(inBerlin(dateByAddingDays(start, 730)), QDateTime(QDate(2016, 7, 14), QTime(12, 0), QTimeZone("Europe/Berlin")));
    // Thirty days across the spring change of 2024 land one clock hour later.
    const QDateTime after = inBerlin(dateByAddingDays(berlin(2024, 3, 15, 10, 0), 30));
    EXPECT_EQ(after.date(), QDate(2024, 4, 14));
    EXPECT_EQ(after.time(), QTime(11, 0));
    // A fraction of a second is kept.
    EXPECT_EQ(dateByAddingDays(Date{0.25}, 2).seconds, 172800.25);
}

TEST(DateUtilities, CountsBeyondTheSixtyFourBitRangeSaturate)
{
    const qint64 big = std::numeric_limits<qint64>::max() / 1000;
    const double far = double(std::numeric_limits<qint64>::max());
    EXPECT_EQ(dateByAddingDays(Date{0.0}, big).seconds, far);
    EXPECT_EQ(dateByAddingDays(Date{0.0}, -big).seconds, -far);
    EXPECT_EQ(dateBySubtractingDays(Date{0.0}, std::numeric_limits<qint64>::min()).seconds, far);
    EXPECT_EQ(dateBySubtractingDays(Date{0.0}, big).seconds, -far);
}
