/*
 * Answers calendar questions about dates in the user's locale and time zone, and shifts and
 * subtracts dates by fixed lengths. A calendar question places the date on a copy of an ICU
 * calendar, reads one or more fields from it and compares or returns them. Shifts by days, hours
 * or minutes and the counts of them skip the calendar and work on plain seconds, held within the
 * 64-bit range. A calendar step that fails yields nothing, which the field getters turn into 0 and
 * the field comparisons into false. The one state kept between calls is each thread's calendar
 * prototype, so the functions need no order of calls.
 */
#include "platform/dateutilities.h"

#include <QByteArray>
#include <QLocale>
#include <QTimeZone>

#include <unicode/calendar.h>
#include <unicode/locid.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include <cmath>
#include <limits>
#include <memory>
#include <optional>

namespace selvano {

namespace {

constexpr qint64 kMax = std::numeric_limits<qint64>::max();
constexpr qint64 kMin = std::numeric_limits<qint64>::min();

// n × length as a whole number of seconds, saturated at the ends of the 64-bit range.
qint64 saturatedProduct(qint64 n, qint64 length)
{
    qint64 product = 0;
    if (!__builtin_mul_overflow(n, length, &product))
        return product;
    // The sign of n alone picks the end, so length must be positive. With 86400 seconds a day,
    // 10^15 days would be 8.64e19 seconds, past the limit of about 9.22e18, and give kMax.
    return n < 0 ? kMin : kMax;
}

// −n, saturated (−min does not fit).
qint64 saturatedNegation(qint64 n)
{
    return n == kMin ? kMax : -n;
}

// A day here is a fixed number of seconds, not a calendar day: noon plus one day, across a night
// when clocks go forward an hour, is 13:00.
Date plusSeconds(const Date& date, qint64 n, qint64 length)
{
    return Date{date.seconds + double(saturatedProduct(n, length))};
}

// A quotient truncated toward zero, saturated where it leaves the 64-bit range; no number gives 0.
qint64 truncatedQuotient(double difference, qint64 unit)
{
    const double q = std::trunc(difference / double(unit));
    // This test must come first: NaN fails both range tests below and would reach the cast, which
    // is undefined for it. Two infinite dates subtracted give such a NaN.
    if (std::isnan(q))
        return 0;
    // The bound lies a little under 2^63 (about 9.223e18) because kMax itself has no exact double.
    // Casting a larger value, or an infinite one, would be undefined.
    if (q >= 9.2e18)
        return kMax;
    if (q <= -9.2e18)
        return kMin;
    return qint64(q);
}

// ---- The calendar -------------------------------------------------------------------------

// The calendar of the user's locale in the local time zone. ICU takes a while
// to build one, so each thread keeps one and clones it while locale and zone stay.
std::unique_ptr<icu::Calendar> makeCalendar()
{
    struct Prototype {
        QByteArray zoneId;
        QString localeName;
        std::unique_ptr<icu::Calendar> calendar;
    };
    // One per thread, so no lock is needed although the prototype is replaced when zone or locale
    // changes. Both are read anew on each call, so a change during the run takes effect at the
    // next question.
    thread_local Prototype proto;

    const QByteArray zoneId = QTimeZone::systemTimeZoneId();
    const QString localeName = QLocale().name();
    if (!proto.calendar || proto.zoneId != zoneId || proto.localeName != localeName) {
        std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(zoneId.constData())));
        // A zone ICU does not know (a POSIX TZ rule, say): ICU reads the environment itself.
        if (!zone || *zone == icu::TimeZone::getUnknown())
            zone.reset(icu::TimeZone::createDefault());
        // "C" is no locale ICU knows; it stands for the POSIX default.
        const QByteArray name = localeName == QLatin1String("C") ? QByteArray("en_US_POSIX") : localeName.toLatin1();
        UErrorCode status = U_ZERO_ERROR;
        // createInstance() takes ownership of the zone, hence release(): keeping it in the
        // unique_ptr as well would delete it twice. The locale decides the first day of the week,
        // the numbering of weeks and even the kind of calendar; a Thai one counts Buddhist years.
        std::unique_ptr<icu::Calendar> calendar(icu::Calendar::createInstance(zone.release(), icu::Locale(name.constData()), status));
        if (U_FAILURE(status) || !calendar)
            return nullptr;
        // Stored only after success. A failed build leaves the old prototype with its old keys, so
        // the next call sees the difference and tries again.
        proto = Prototype{zoneId, localeName, std::move(calendar)};
    }
    // Callers set and advance their calendar, so they get a copy of their own and the prototype
    // stays untouched.
    return std::unique_ptr<icu::Calendar>(proto.calendar->clone());
}

UDate icuTime(const Date& date)
{
    // ICU counts time in milliseconds since 1970.
    return UDate(date.unixSeconds() * 1000.0);
}

// A calendar set to the date; none when the date cannot be placed.
std::unique_ptr<icu::Calendar> calendarAt(const Date& date)
{
    if (!std::isfinite(date.seconds))
        return nullptr;
    std::unique_ptr<icu::Calendar> calendar = makeCalendar();
    if (!calendar)
        return nullptr;
    UErrorCode status = U_ZERO_ERROR;
    calendar->setTime(icuTime(date), status);
    return U_SUCCESS(status) ? std::move(calendar) : nullptr;
}

std::optional<qint64> field(const icu::Calendar& calendar, UCalendarDateFields f)
{
    UErrorCode status = U_ZERO_ERROR;
    const int32_t v = calendar.get(f, status);
    if (U_FAILURE(status))
        return std::nullopt;
    // ICU numbers months from 0; the rest of the program gets January as 1.
    return f == UCAL_MONTH ? qint64(v) + 1 : qint64(v);
}

std::optional<qint64> component(const Date& date, UCalendarDateFields f)
{
    const auto calendar = calendarAt(date);
    return calendar ? field(*calendar, f) : std::nullopt;
}

// Whether the fields are all equal for both dates; NO when either cannot be placed.
bool sameFields(const Date& a, const Date& b, std::initializer_list<UCalendarDateFields> fields)
{
    // Each date needs its own calendar, since one calendar stands at one moment only.
    const auto ca = calendarAt(a);
    const auto cb = calendarAt(b);
    if (!ca || !cb)
        return false;
    for (UCalendarDateFields f : fields) {
        const auto fa = field(*ca, f);
        const auto fb = field(*cb, f);
        if (!fa || !fb || *fa != *fb)
            return false;
    }
    return true;
}

bool yearIsPresentYearPlus(const Date& date, qint64 offset)
{
    const auto y = component(date, UCAL_YEAR);
    const auto present = component(Date::now(), UCAL_YEAR);
    // Compares year numbers, not distance: on 31 December 2026 the next day already counts as next
    // year.
    return y && present && *y == *present + offset;
}

} // namespace

// ---- Dates relative to now ---------------------------------------------------------------

Date dateWithDaysFromNow(qint64 days) { return dateByAddingDays(Date::now(), days); }
Date dateWithDaysBeforeNow(qint64 days) { return dateBySubtractingDays(Date::now(), days); }
Date dateWithHoursFromNow(qint64 hours) { return dateByAddingHours(Date::now(), hours); }
Date dateWithHoursBeforeNow(qint64 hours) { return dateBySubtractingHours(Date::now(), hours); }
Date dateWithMinutesFromNow(qint64 minutes) { return dateByAddingMinutes(Date::now(), minutes); }
Date dateWithMinutesBeforeNow(qint64 minutes) { return dateBySubtractingMinutes(Date::now(), minutes); }
Date dateTomorrow() { return dateWithDaysFromNow(1); }
Date dateYesterday() { return dateWithDaysBeforeNow(1); }

// ---- Comparisons -------------------------------------------------------------------------

bool isEqualToDateIgnoringTime(const Date& date, const Date& other)
{
    return sameFields(date, other, {UCAL_YEAR, UCAL_MONTH, UCAL_DATE});
}

bool isToday(const Date& date) { return isEqualToDateIgnoringTime(date, Date::now()); }
bool isTomorrow(const Date& date) { return isEqualToDateIgnoringTime(date, dateTomorrow()); }
bool isYesterday(const Date& date) { return isEqualToDateIgnoringTime(date, dateYesterday()); }

bool isSameWeekAsDate(const Date& date, const Date& other)
{
    if (!sameFields(date, other, {UCAL_WEEK_OF_YEAR}))
        return false;
    // The week number alone comes back every year, so the dates must also lie less than seven days
    // apart. The year is left out of the test on purpose: a week that spans New Year has one
    // number but days in two years.
    const double apart = std::trunc(std::fabs(date.seconds - other.seconds));
    return apart < double(kSecondsPerWeek);
}

bool isThisWeek(const Date& date) { return isSameWeekAsDate(date, Date::now()); }
// Moves now by one week and asks for that week: on Wednesday 14 January 2026 it tests against the
// 21st, so with weeks starting on Monday the 19th to the 25th match.
bool isNextWeek(const Date& date) { return isSameWeekAsDate(date, plusSeconds(Date::now(), 1, kSecondsPerWeek)); }
bool isLastWeek(const Date& date) { return isSameWeekAsDate(date, plusSeconds(Date::now(), -1, kSecondsPerWeek)); }

bool isSameMonthAsDate(const Date& date, const Date& other)
{
    // Without the year, January 2025 and January 2026 would be the same month.
    return sameFields(date, other, {UCAL_YEAR, UCAL_MONTH});
}

bool isThisMonth(const Date& date) { return isSameMonthAsDate(date, Date::now()); }

bool isSameYearAsDate(const Date& date, const Date& other)
{
    return sameFields(date, other, {UCAL_YEAR});
}

bool isThisYear(const Date& date) { return isSameYearAsDate(date, Date::now()); }
bool isNextYear(const Date& date) { return yearIsPresentYearPlus(date, 1); }
bool isLastYear(const Date& date) { return yearIsPresentYearPlus(date, -1); }

// Compares the raw seconds without a calendar; with NaN on either side both this and
// isLaterThanDate() are false.
bool isEarlierThanDate(const Date& date, const Date& other) { return date.seconds < other.seconds; }
bool isLaterThanDate(const Date& date, const Date& other) { return date.seconds > other.seconds; }

bool isTypicallyWeekend(const Date& date)
{
    // Saturday and Sunday in every locale; the locale's own weekend is not asked for. A date that
    // cannot be placed has weekday 0 and so is no weekend day.
    const auto w = weekday(date);
    return w == UCAL_SUNDAY || w == UCAL_SATURDAY;
}

bool isTypicallyWorkday(const Date& date) { return !isTypicallyWeekend(date); }

// ---- Fixed-length arithmetic -------------------------------------------------------------

Date dateByAddingDays(const Date& date, qint64 days) { return plusSeconds(date, days, kSecondsPerDay); }
Date dateBySubtractingDays(const Date& date, qint64 days) { return dateByAddingDays(date, saturatedNegation(days)); }
Date dateByAddingHours(const Date& date, qint64 hours) { return plusSeconds(date, hours, kSecondsPerHour); }
Date dateBySubtractingHours(const Date& date, qint64 hours) { return dateByAddingHours(date, saturatedNegation(hours)); }
Date dateByAddingMinutes(const Date& date, qint64 minutes) { return plusSeconds(date, minutes, kSecondsPerMinute); }
Date dateBySubtractingMinutes(const Date& date, qint64 minutes)
{
    return dateByAddingMinutes(date, saturatedNegation(minutes));
}

Date dateAtStartOfDay(const Date& date)
{
    const auto calendar = calendarAt(date);
    if (!calendar)
        return date;
    // HOUR_OF_DAY is the 24-hour field. UCAL_HOUR would keep the afternoon half, turning 14:30
    // into noon.
    calendar->set(UCAL_HOUR_OF_DAY, 0);
    calendar->set(UCAL_MINUTE, 0);
    calendar->set(UCAL_SECOND, 0);
    // Cleared too, so that two moments of one day give the same start.
    calendar->set(UCAL_MILLISECOND, 0);
    UErrorCode status = U_ZERO_ERROR;
    // ICU works out the new time only here, from the fields set above; if that fails the date is
    // returned as it came.
    const UDate start = calendar->getTime(status);
    if (U_FAILURE(status))
        return date;
    return Date::fromUnixSeconds(start / 1000.0);
}

// ---- Differences -------------------------------------------------------------------------

DateComponents componentsWithOffsetFromDate(const Date& date, const Date& from)
{
    DateComponents c;
    const auto calendar = calendarAt(from);
    if (!calendar || !std::isfinite(date.seconds))
        return c;
    const UDate to = icuTime(date);
    // The order matters: larger units come first, and each step counts only what the earlier ones
    // left. From 15 January 2024 10:00 to 20 March 2025 12:30 gives 1 year, 2 months, 0 weeks, 5
    // days, 2 hours and 30 minutes. When the date lies before `from`, the counts are negative.
    const struct {
        UCalendarDateFields field;
        qint64* out;
    } steps[] = {{UCAL_YEAR, &c.year},           {UCAL_MONTH, &c.month},
                 {UCAL_WEEK_OF_YEAR, &c.week},   {UCAL_DATE, &c.day},
                 {UCAL_DAY_OF_WEEK, &c.weekday}, {UCAL_DAY_OF_WEEK_IN_MONTH, &c.weekdayOrdinal},
                 {UCAL_HOUR_OF_DAY, &c.hour},    {UCAL_MINUTE, &c.minute},
                 {UCAL_SECOND, &c.second}};
    for (const auto& step : steps) {
        UErrorCode status = U_ZERO_ERROR;
        // Moves the calendar on by the whole units found, so the next step counts the rest.
        const int32_t n = calendar->fieldDifference(to, step.field, status);
        // Drops the units already found, so a caller never gets half a result.
        if (U_FAILURE(status))
            return DateComponents{};
        *step.out = n;
    }
    return c;
}

qint64 minutesAfterDate(const Date& date, const Date& other)
{
    // Whole minutes, cut toward zero: 90 seconds later gives 1, 90 seconds earlier gives -1, and
    // less than a minute either way gives 0. The hour and day counts below work alike.
    return truncatedQuotient(date.seconds - other.seconds, kSecondsPerMinute);
}
qint64 minutesBeforeDate(const Date& date, const Date& other)
{
    return truncatedQuotient(other.seconds - date.seconds, kSecondsPerMinute);
}
qint64 hoursAfterDate(const Date& date, const Date& other)
{
    return truncatedQuotient(date.seconds - other.seconds, kSecondsPerHour);
}
qint64 hoursBeforeDate(const Date& date, const Date& other)
{
    return truncatedQuotient(other.seconds - date.seconds, kSecondsPerHour);
}
qint64 daysAfterDate(const Date& date, const Date& other)
{
    // Counts full 24-hour spans, not changes of date: from 23:00 to 01:00 the next morning is 0
    // days.
    return truncatedQuotient(date.seconds - other.seconds, kSecondsPerDay);
}
qint64 daysBeforeDate(const Date& date, const Date& other)
{
    return truncatedQuotient(other.seconds - date.seconds, kSecondsPerDay);
}

// ---- Components --------------------------------------------------------------------------

qint64 nearestHour(const Date&)
{
    return hour(plusSeconds(Date::now(), 1, kSecondsPerHour / 2));
}

// In these getters 0 also stands for a date that cannot be placed. For hour, minute and second it
// looks like a real value, while day, month and weekday start at 1.
qint64 hour(const Date& date) { return component(date, UCAL_HOUR_OF_DAY).value_or(0); }
qint64 minute(const Date& date) { return component(date, UCAL_MINUTE).value_or(0); }
qint64 seconds(const Date& date) { return component(date, UCAL_SECOND).value_or(0); }
qint64 day(const Date& date) { return component(date, UCAL_DATE).value_or(0); }
qint64 month(const Date& date) { return component(date, UCAL_MONTH).value_or(0); }
qint64 week(const Date& date) { return component(date, UCAL_WEEK_OF_YEAR).value_or(0); }
qint64 weekday(const Date& date) { return component(date, UCAL_DAY_OF_WEEK).value_or(0); }
qint64 nthWeekday(const Date& date) { return component(date, UCAL_DAY_OF_WEEK_IN_MONTH).value_or(0); }
qint64 year(const Date& date) { return component(date, UCAL_YEAR).value_or(0); }

// ---- Ages --------------------------------------------------------------------------------

qint64 wholeYearsBetween(const Date& from, const Date& to)
{
    // The later date goes first here, the reverse of this function's own order. Only completed
    // years count: from 15 March 2000, 14 March 2026 gives 25 and 15 March 2026 gives 26.
    return componentsWithOffsetFromDate(to, from).year;
}

QString ageInYearsText(const Value& date, const Date& now, const QString& yearLabel, const QString& yearsLabel)
{
    if (date.kind() != Value::Kind::Date)
        return QString();
    // The kind test above must stay ahead of this dereference; a value of another kind has already
    // returned an empty text.
    const qint64 years = wholeYearsBetween(*date.toDate(), now);
    if (years > 1)
        return QString::number(years) + QLatin1Char(' ') + yearsLabel;
    return QStringLiteral("1 ") + yearLabel;
}

} // namespace selvano
