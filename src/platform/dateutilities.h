#pragma once
// Day arithmetic on dates, as free functions over Date.
//
// Fixed lengths: a day is 86,400 seconds. The functions know nothing of
// calendars, so across a change of daylight-saving time a date moved by whole
// days keeps the elapsed seconds, not the clock time (thirty days across the
// spring change land one clock hour later).
//
// The count of seconds is formed as a whole number first; a count whose seconds
// leave the 64-bit range saturates to the far past or the far future instead of
// overflowing.
#include "platform/value.h"

#include <QtGlobal>

namespace selvano {

inline constexpr qint64 kSecondsPerDay = 86400;

// The date plus days × 86,400 seconds.
Date dateByAddingDays(const Date& date, qint64 days);
// Subtracting n days is adding −n.
Date dateBySubtractingDays(const Date& date, qint64 days);

} // namespace selvano
