// The date toolkit in the tests' time zone (Europe/Berlin): fixed-length
// arithmetic, whole-unit differences, calendar questions on the manual clock.
#include "platform/dateutilities.h"
#include "platform/testing/manualscheduler.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QLocale>
#include <QTimeZone>

#include <cmath>
#include <limits>

using namespace selvano;

namespace {

constexpr qint64 kMax = std::numeric_limits<qint64>::max();
constexpr qint64 kMin = std::numeric_limits<qint64>::min();

Date berlin(int y, int m, int d, int h = 12, int min = 0, int s = 0)
{
    return Date::fromDateTime(QDateTime(QDate(y, m, d), QTime(h, min, s), QTimeZone("Europe/Berlin")));
}

QDateTime inBerlin(const Date& date)
{
    return date.toDateTime().toTimeZone(QTimeZone("Europe/Berlin"));
}

// The user's locale for one test; the manual clock for "now".
class DateToolkit : public ::testing::Test {
protected:
    explicit DateToolkit(const char* locale = "de_DE") : m_before(QLocale())
    {
        QLocale::setDefault(QLocale(QString::fromLatin1(locale)));
    }
    ~DateToolkit() override { QLocale::setDefault(m_before); }

    // Moves the manual clock to the moment.
    void setNow(const Date& now)
    {
        clock = std::make_unique<ManualScheduler>(now.unixSeconds());
        clock->installAsClock();
    }

    std::unique_ptr<ManualScheduler> clock;

private:
    QLocale m_before;
};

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

TEST(DateUtilities, HoursAndMinutesAreFixedLengthsToo)
{
    const Date start = berlin(2024, 3, 31, 1, 30);
    // The clock skips from 2:00 to 3:00: two hours of seconds later it reads 4:30.
    EXPECT_EQ(inBerlin(dateByAddingHours(start, 2)).time(), QTime(4, 30));
    EXPECT_EQ(dateByAddingHours(start, -3), dateBySubtractingHours(start, 3));
    EXPECT_EQ(dateByAddingMinutes(start, 90).seconds - start.seconds, 5400.0);
    EXPECT_EQ(dateBySubtractingMinutes(start, 1).seconds - start.seconds, -60.0);
}

TEST(DateUtilities, CountsBeyondTheSixtyFourBitRangeSaturate)
{
    const qint64 big = kMax / 1000;
    const double far = double(kMax);
    EXPECT_EQ(dateByAddingDays(Date{0.0}, big).seconds, far);
    EXPECT_EQ(dateByAddingDays(Date{0.0}, -big).seconds, -far);
    EXPECT_EQ(dateBySubtractingDays(Date{0.0}, kMin).seconds, far);
    EXPECT_EQ(dateBySubtractingDays(Date{0.0}, big).seconds, -far);
    EXPECT_EQ(dateByAddingHours(Date{0.0}, kMax).seconds, far);
    EXPECT_EQ(dateBySubtractingHours(Date{0.0}, kMin).seconds, far);
    EXPECT_EQ(dateByAddingMinutes(Date{0.0}, kMin).seconds, -far);
    EXPECT_EQ(dateBySubtractingMinutes(Date{0.0}, kMax).seconds, -far);
    // A difference of two far-apart dates that does not fit 64 bits saturates too; no number gives 0.
    const Date past{-1e300}, future{1e300};
    EXPECT_EQ(daysAfterDate(future, past), kMax);
    EXPECT_EQ(minutesBeforeDate(future, past), kMin);
    EXPECT_EQ(hoursAfterDate(Date{std::nan("")}, past), 0);
}

TEST(DateUtilities, DifferencesInWholeUnitsTruncateTowardZero)
{
    const Date base = berlin(2024, 5, 1, 10, 0);
    const struct {
        double seconds; // the date's distance after base
        qint64 minutesAfter, hoursAfter, daysAfter;
    } cases[] = {
        {90, 1, 0, 0},
        {-90, -1, 0, 0},
        {23 * 3600 + 59 * 60, 1439, 23, 0},
        {-(23 * 3600 + 59 * 60), -1439, -23, 0},
        {86400, 1440, 24, 1},
        {59.999, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        const Date date{base.seconds + c.seconds};
        EXPECT_EQ(minutesAfterDate(date, base), c.minutesAfter);
        EXPECT_EQ(hoursAfterDate(date, base), c.hoursAfter);
        EXPECT_EQ(daysAfterDate(date, base), c.daysAfter);
        // Before is the same question asked the other way round.
        EXPECT_EQ(minutesBeforeDate(date, base), -c.minutesAfter);
        EXPECT_EQ(hoursBeforeDate(base, date), c.hoursAfter);
        EXPECT_EQ(daysBeforeDate(base, date), c.daysAfter);
    }
}

TEST(DateUtilities, EarlierAndLaterAreStrict)
{
    const Date d = berlin(2024, 5, 1);
    EXPECT_FALSE(isEarlierThanDate(d, d));
    EXPECT_FALSE(isLaterThanDate(d, d));
    EXPECT_TRUE(isEarlierThanDate(d, Date{d.seconds + 0.001}));
    EXPECT_TRUE(isLaterThanDate(Date{d.seconds + 0.001}, d));
}

TEST_F(DateToolkit, ComponentsAreTheLocalClock)
{
    // 3:30 after the spring change is 1:30 UTC; half past midnight on New Year's Day is still the old year in UTC.
    const Date d = berlin(2024, 3, 31, 3, 30, 15);
    EXPECT_EQ(hour(d), 3);
    EXPECT_EQ(minute(d), 30);
    EXPECT_EQ(seconds(d), 15);
    EXPECT_EQ(day(d), 31);
    EXPECT_EQ(month(d), 3);
    EXPECT_EQ(year(d), 2024);
    EXPECT_EQ(weekday(d), 1); // a Sunday
    EXPECT_EQ(nthWeekday(d), 5);
    const Date newYear = berlin(2025, 1, 1, 0, 30); // 31 December 2024, 23:30 in UTC
    EXPECT_EQ(year(newYear), 2025);
    EXPECT_EQ(month(newYear), 1);
    EXPECT_EQ(day(newYear), 1);
}

TEST_F(DateToolkit, WeekdaysWeekendsAndOrdinals)
{
    const struct {
        Date date;
        qint64 weekday, ordinal;
        bool weekend;
    } cases[] = {
        {berlin(2024, 6, 15), 7, 3, true},        // Saturday
        {berlin(2024, 6, 16, 0, 0), 1, 3, true},  // Sunday, at its first moment
        {berlin(2024, 6, 16, 23, 59), 1, 3, true},
        {berlin(2024, 6, 17, 0, 0), 2, 3, false}, // Monday
        {berlin(2024, 10, 1), 3, 1, false},       // the first Tuesday of a month
        {berlin(2024, 10, 7), 2, 1, false},       // the first Monday comes after it
        {berlin(2024, 10, 8), 3, 2, false},
        {berlin(2024, 10, 29), 3, 5, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(inBerlin(c.date).toString(Qt::ISODate).toStdString());
        EXPECT_EQ(weekday(c.date), c.weekday);
        EXPECT_EQ(nthWeekday(c.date), c.ordinal);
        EXPECT_EQ(isTypicallyWeekend(c.date), c.weekend);
        EXPECT_EQ(isTypicallyWorkday(c.date), !c.weekend);
    }
}

TEST_F(DateToolkit, TheWeekOfTheYearFollowsTheLocalesRule)
{
    const struct {
        const char* locale;
        Date date;
        qint64 week;
    } cases[] = {
        // German weeks start on Monday and the first week holds four days of the year.
        {"de_DE", berlin(2024, 1, 7), 1},
        {"de_DE", berlin(2024, 1, 8), 2},
        {"de_DE", berlin(2025, 12, 29), 1},
        {"de_DE", berlin(2021, 1, 3), 53},
        // American weeks start on Sunday and the first holds 1 January.
        {"en_US", berlin(2024, 1, 7), 2},
        {"en_US", berlin(2021, 1, 3), 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale);
        SCOPED_TRACE(inBerlin(c.date).toString(Qt::ISODate).toStdString());
        QLocale::setDefault(QLocale(QString::fromLatin1(c.locale)));
        EXPECT_EQ(week(c.date), c.week);
    }
}

TEST_F(DateToolkit, SameWeekNeedsTheNumberAndLessThanAWeekBetween)
{
    const Date wednesday = berlin(2024, 6, 12, 9, 0);
    EXPECT_TRUE(isSameWeekAsDate(wednesday, berlin(2024, 6, 13, 18, 0)));
    EXPECT_TRUE(isSameWeekAsDate(berlin(2024, 6, 10, 0, 0), berlin(2024, 6, 16, 23, 59, 59)));
    // Exactly 604,800 seconds apart: never one week, whatever the numbers.
    EXPECT_FALSE(isSameWeekAsDate(wednesday, dateByAddingDays(wednesday, 7)));
    EXPECT_FALSE(isSameWeekAsDate(wednesday, Date{wednesday.seconds - 604800}));
    // The same number a year later is another week.
    ASSERT_EQ(week(berlin(2025, 6, 11)), week(wednesday));
    EXPECT_FALSE(isSameWeekAsDate(wednesday, berlin(2025, 6, 11)));
    // Two days either side of New Year share the week that holds 1 January.
    EXPECT_TRUE(isSameWeekAsDate(berlin(2025, 12, 31), berlin(2026, 1, 1)));
    // Monday and the Sunday before it are two weeks in Germany.
    EXPECT_FALSE(isSameWeekAsDate(berlin(2024, 6, 16), berlin(2024, 6, 17)));
}

TEST_F(DateToolkit, WeeksRelativeToNow)
{
    setNow(berlin(2024, 6, 12, 9, 0)); // a Wednesday
    EXPECT_TRUE(isThisWeek(berlin(2024, 6, 10, 0, 5)));
    EXPECT_FALSE(isThisWeek(berlin(2024, 6, 17, 0, 5)));
    EXPECT_TRUE(isNextWeek(berlin(2024, 6, 17, 0, 5)));
    EXPECT_TRUE(isLastWeek(berlin(2024, 6, 9, 23, 0)));
    EXPECT_FALSE(isLastWeek(berlin(2024, 6, 10, 1, 0)));
}

TEST_F(DateToolkit, DaysRelativeToNowAreLocalCalendarDays)
{
    setNow(berlin(2024, 6, 15, 23, 30)); // already 16 June nowhere but east of here
    EXPECT_TRUE(isToday(berlin(2024, 6, 15, 0, 0)));
    EXPECT_FALSE(isToday(berlin(2024, 6, 16, 0, 0)));
    EXPECT_TRUE(isTomorrow(berlin(2024, 6, 16, 0, 10)));
    EXPECT_TRUE(isYesterday(berlin(2024, 6, 14, 0, 10)));
    // 23:30 and 0:30 of the next day are one UTC day, but two days here.
    EXPECT_FALSE(isEqualToDateIgnoringTime(berlin(2024, 6, 15, 23, 30), berlin(2024, 6, 16, 0, 30)));
    EXPECT_TRUE(isEqualToDateIgnoringTime(berlin(2024, 6, 16, 0, 0), berlin(2024, 6, 16, 23, 59, 59)));

    EXPECT_EQ(dateWithDaysFromNow(2).seconds - Date::now().seconds, 172800.0);
    EXPECT_EQ(dateWithDaysBeforeNow(1), dateYesterday());
    EXPECT_EQ(dateWithDaysFromNow(1), dateTomorrow());
    EXPECT_EQ(dateWithHoursFromNow(-2), dateWithHoursBeforeNow(2));
    EXPECT_EQ(dateWithMinutesFromNow(5).seconds - Date::now().seconds, 300.0);
    EXPECT_EQ(dateWithMinutesBeforeNow(5).seconds - Date::now().seconds, -300.0);
}

TEST_F(DateToolkit, MonthsAndYearsRelativeToNow)
{
    setNow(berlin(2024, 6, 15));
    const struct {
        Date date;
        bool thisMonth, thisYear, nextYear, lastYear;
    } cases[] = {
        {berlin(2024, 1, 1, 0, 0), false, true, false, false},
        {berlin(2023, 12, 31, 23, 59, 59), false, false, false, true},
        {berlin(2023, 6, 15), false, false, false, true}, // the same month a year ago
        {berlin(2024, 6, 1, 0, 0), true, true, false, false},
        {berlin(2024, 12, 31, 23, 59), false, true, false, false},
        {berlin(2025, 1, 1, 0, 0), false, false, true, false},
        {berlin(2026, 6, 15), false, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(inBerlin(c.date).toString(Qt::ISODate).toStdString());
        EXPECT_EQ(isThisMonth(c.date), c.thisMonth);
        EXPECT_EQ(isThisYear(c.date), c.thisYear);
        EXPECT_EQ(isNextYear(c.date), c.nextYear);
        EXPECT_EQ(isLastYear(c.date), c.lastYear);
    }
    EXPECT_TRUE(isSameMonthAsDate(berlin(2022, 2, 1, 0, 0), berlin(2022, 2, 28, 23, 0)));
    EXPECT_TRUE(isSameYearAsDate(berlin(2022, 1, 1, 0, 0), berlin(2022, 12, 31, 23, 59, 59)));
}

TEST_F(DateToolkit, NearestHourIsNowRoundedWhateverTheDate)
{
    const Date elsewhere = berlin(1999, 1, 1, 4, 0);
    const struct {
        Date now;
        qint64 hour;
    } cases[] = {
        {berlin(2024, 6, 15, 10, 29, 59), 10},
        {berlin(2024, 6, 15, 10, 30), 11},
        {berlin(2024, 6, 15, 23, 45), 0},
        {berlin(2024, 3, 31, 1, 30), 3}, // the clock skips 2:00
    };
    for (const auto& c : cases) {
        setNow(c.now);
        EXPECT_EQ(nearestHour(elsewhere), c.hour);
    }
}

TEST_F(DateToolkit, StartOfDay)
{
    EXPECT_EQ(inBerlin(dateAtStartOfDay(berlin(2024, 3, 31, 15, 20, 7))),
              QDateTime(QDate(2024, 3, 31), QTime(0, 0), QTimeZone("Europe/Berlin")));
    EXPECT_EQ(inBerlin(dateAtStartOfDay(Date{berlin(2024, 10, 27, 23, 59, 59).seconds + 0.75})),
              QDateTime(QDate(2024, 10, 27), QTime(0, 0), QTimeZone("Europe/Berlin")));
    const Date midnight = berlin(2024, 6, 1, 0, 0);
    EXPECT_EQ(dateAtStartOfDay(midnight), midnight);
}

TEST_F(DateToolkit, CalendarDifferencesCountTheTimeOfDay)
{
    const Date bought = berlin(2012, 5, 10, 15, 0);
    const struct {
        Date to;
        DateComponents offset;
    } cases[] = {
        // year, month, day, hour, minute, second, week, weekday, weekday ordinal
        {berlin(2014, 5, 10, 15, 0), {2, 0, 0, 0, 0, 0, 0, 0, 0}},
        {berlin(2014, 5, 10, 14, 59, 59), {1, 11, 1, 23, 59, 59, 4, 0, 0}},
        {berlin(2014, 5, 11, 15, 0), {2, 0, 1, 0, 0, 0, 0, 0, 0}},
        {berlin(2012, 5, 3, 15, 0), {0, 0, 0, 0, 0, 0, -1, 0, 0}},
        {berlin(2011, 5, 10, 16, 0), {0, -11, -2, -23, 0, 0, -4, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(inBerlin(c.to).toString(Qt::ISODate).toStdString());
        const DateComponents got = componentsWithOffsetFromDate(c.to, bought);
        EXPECT_EQ(got.year, c.offset.year);
        EXPECT_EQ(got.month, c.offset.month);
        EXPECT_EQ(got.week, c.offset.week);
        EXPECT_EQ(got.day, c.offset.day);
        EXPECT_EQ(got.hour, c.offset.hour);
        EXPECT_EQ(got.minute, c.offset.minute);
        EXPECT_EQ(got.second, c.offset.second);
        EXPECT_EQ(got.weekday, 0);
        EXPECT_EQ(got.weekdayOrdinal, 0);
    }
    // A date the calendar cannot place gives no difference.
    EXPECT_EQ(componentsWithOffsetFromDate(Date{std::nan("")}, bought), DateComponents{});
}

TEST(DateUtilities, AgesInWholeYears)
{
    const Date now = berlin(2024, 6, 15, 10, 0);
    const QString one = QStringLiteral("year"), more = QStringLiteral("years");
    const struct {
        Value date;
        const char* text;
    } cases[] = {
        {Value::date(berlin(2022, 6, 14, 10, 0)), "2 years"},
        {Value::date(berlin(2022, 6, 15, 10, 0)), "2 years"}, // the second year full to the second
        {Value::date(berlin(2022, 6, 15, 10, 0, 1)), "1 year"},
        {Value::date(berlin(2022, 7, 15, 10, 0)), "1 year"},
        {Value::date(berlin(2014, 2, 1)), "10 years"},
        {Value::date(berlin(2024, 6, 8)), "1 year"},  // last week
        {Value::date(berlin(2025, 6, 15)), "1 year"}, // next year
        {Value::date(berlin(2030, 6, 15)), "1 year"},
        {Value(), ""},
        {Value::string(QStringLiteral("2012-05-10")), ""},
        {Value::real(400000000.0), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(debugString(c.date).toStdString());
        EXPECT_EQ(ageInYearsText(c.date, now, one, more), QString::fromUtf8(c.text));
    }
    EXPECT_EQ(wholeYearsBetween(berlin(2030, 6, 15), now), -6);
}
