#pragma once
// The date toolkit: dates relative to now, tests of the same day, week, month
// and year, fixed-length arithmetic, differences in whole units and single
// calendar components, as free functions over Date. None keeps state and none
// fails: a date the calendar cannot place answers NO, 0 or itself.
//
// Fixed lengths: a minute is 60 seconds, an hour 3,600, a day 86,400 and a
// week 604,800. The arithmetic knows nothing of calendars, so across a change
// of daylight-saving time a date moved by whole days keeps the elapsed seconds,
// not the clock time (thirty days across the spring change land one clock hour
// later). The count of seconds is formed as a whole number first; a count
// whose seconds leave the 64-bit range saturates to the far past or the far
// future instead of overflowing, and so does a difference of two far-apart
// dates that does not fit 64 bits.
//
// Calendar questions go through ICU's calendar in the user's locale (QLocale())
// and the local time zone: weekdays count 1 (Sunday) to 7 (Saturday), the week
// of the year follows the locale's rule (its first weekday and the days the
// first week needs), and the weekday ordinal says which occurrence of its
// weekday in the month a day is (1 for the first Tuesday). Now is Date::now(),
// so a test's manual clock drives every "now" below.
#include "platform/value.h"

#include <QString>
#include <QtGlobal>

namespace selvano {

inline constexpr qint64 kSecondsPerMinute = 60;
inline constexpr qint64 kSecondsPerHour = 3600;
inline constexpr qint64 kSecondsPerDay = 86400;
inline constexpr qint64 kSecondsPerWeek = 604800;

// ---- Dates relative to now ---------------------------------------------------------------

Date dateWithDaysFromNow(qint64 days);
Date dateWithDaysBeforeNow(qint64 days);
Date dateWithHoursFromNow(qint64 hours);
Date dateWithHoursBeforeNow(qint64 hours);
Date dateWithMinutesFromNow(qint64 minutes);
Date dateWithMinutesBeforeNow(qint64 minutes);
Date dateTomorrow();  // now plus one day of seconds
Date dateYesterday(); // now less one day of seconds

// ---- Comparisons -------------------------------------------------------------------------

// The same calendar year, month and day.
bool isEqualToDateIgnoringTime(const Date& date, const Date& other);
bool isToday(const Date& date);
bool isTomorrow(const Date& date);
bool isYesterday(const Date& date);

// The same week-of-the-year number, and less than 604,800 seconds apart (the
// difference truncated to whole seconds): the same number a year apart never
// matches, two days either side of New Year do when their week number is one.
bool isSameWeekAsDate(const Date& date, const Date& other);
bool isThisWeek(const Date& date);
bool isNextWeek(const Date& date); // the week of now plus 604,800 seconds
bool isLastWeek(const Date& date); // the week of now less 604,800 seconds

// The same calendar month of the same year.
bool isSameMonthAsDate(const Date& date, const Date& other);
bool isThisMonth(const Date& date);

bool isSameYearAsDate(const Date& date, const Date& other);
bool isThisYear(const Date& date);
bool isNextYear(const Date& date); // its year is the present year plus 1
bool isLastYear(const Date& date); // its year is the present year less 1

// Strictly before, resp. after; a date is neither before nor after itself.
bool isEarlierThanDate(const Date& date, const Date& other);
bool isLaterThanDate(const Date& date, const Date& other);

// Saturday or Sunday (weekday 7 or 1), resp. any other day.
bool isTypicallyWeekend(const Date& date);
bool isTypicallyWorkday(const Date& date);

// ---- Fixed-length arithmetic -------------------------------------------------------------

// The date plus days × 86,400 seconds; subtracting n days is adding −n.
Date dateByAddingDays(const Date& date, qint64 days);
Date dateBySubtractingDays(const Date& date, qint64 days);
Date dateByAddingHours(const Date& date, qint64 hours);
Date dateBySubtractingHours(const Date& date, qint64 hours);
Date dateByAddingMinutes(const Date& date, qint64 minutes);
Date dateBySubtractingMinutes(const Date& date, qint64 minutes);

// The date's calendar day at 00:00:00 (the first moment of the day where the
// clock skips midnight).
Date dateAtStartOfDay(const Date& date);

// ---- Differences -------------------------------------------------------------------------

// A difference split by the calendar, each unit signed (negative when the
// later date comes first). Years, months, weeks and days are counted whole
// from the earlier end in that order, then hours, minutes and seconds; the
// time of day counts, so a year is whole only once its last second has passed.
// Weekday and weekday ordinal are asked too and come out 0, since whole days
// are taken before them.
struct DateComponents {
    qint64 year = 0;
    qint64 month = 0;
    qint64 day = 0;
    qint64 hour = 0;
    qint64 minute = 0;
    qint64 second = 0;
    qint64 week = 0;
    qint64 weekday = 0;
    qint64 weekdayOrdinal = 0;
    friend bool operator==(const DateComponents&, const DateComponents&) = default;
};
// The difference from `from` to `date`.
DateComponents componentsWithOffsetFromDate(const Date& date, const Date& from);

// (date − other) ÷ unit, resp. (other − date) ÷ unit, truncated toward zero.
qint64 minutesAfterDate(const Date& date, const Date& other);
qint64 minutesBeforeDate(const Date& date, const Date& other);
qint64 hoursAfterDate(const Date& date, const Date& other);
qint64 hoursBeforeDate(const Date& date, const Date& other);
qint64 daysAfterDate(const Date& date, const Date& other);
qint64 daysBeforeDate(const Date& date, const Date& other);

// ---- Components --------------------------------------------------------------------------

// The hour (0 to 23) of now rounded to the nearest full hour: the hour of now
// plus 1,800 seconds. The date given does not enter.
qint64 nearestHour(const Date& date);

qint64 hour(const Date& date);
qint64 minute(const Date& date);
qint64 seconds(const Date& date);
qint64 day(const Date& date);
qint64 month(const Date& date);       // 1 to 12
qint64 week(const Date& date);        // the week of the year by the locale's rule
qint64 weekday(const Date& date);     // 1 Sunday to 7 Saturday
qint64 nthWeekday(const Date& date);  // the weekday ordinal within the month
qint64 year(const Date& date);

// ---- Ages --------------------------------------------------------------------------------

// The whole calendar years from `from` to `to` (the year of their calendar
// difference): bought on 10 May 2012 at 15:00, the second year is full on
// 10 May 2014 at 15:00. A `to` before `from` gives a negative count.
qint64 wholeYearsBetween(const Date& from, const Date& to);

// The age of a date as the lists and the inventory show it: "2 years" (the
// count, a blank and `yearsLabel`) when more than one whole year has passed by
// `now`, otherwise "1 year" (the digit 1, a blank and `yearLabel`), also for
// an age of 0 years and a date in the future. A value that is no date (nil, a
// text, a number) gives the empty text.
QString ageInYearsText(const Value& date, const Date& now, const QString& yearLabel, const QString& yearsLabel);

} // namespace selvano
