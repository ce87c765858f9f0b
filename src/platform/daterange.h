#pragma once
// The years the program handles: 1000 to 9999. Every reader of outside and stored files
// refuses a date outside them, and a "date" that is not a number.

namespace selvano {

inline constexpr double kEarliestDateSeconds = -31588531200.0; // 1000-01-01T00:00:00Z, seconds since 2001
inline constexpr double kDateEndSeconds = 252423993600.0;      // 10000-01-01T00:00:00Z

// False for NaN too.
inline bool isHandledDate(double secondsSince2001)
{
    return secondsSince2001 >= kEarliestDateSeconds && secondsSince2001 < kDateEndSeconds;
}

} // namespace selvano
