// Time as a review counts it, in one place: the length of a day, the hour
// it starts at, the local day of a moment and the calendar both ways. Days
// begin at 4:00 local time, as in Anki, so that a late evening's reviews
// count for the day they belong to.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

constexpr std::int64_t kSecondsPerDay = 86400;
constexpr std::int64_t kSecondsPerHour = 3600;
constexpr std::int64_t kDayStartsAtHour = 4;

// The clocks a session reads, given to it so that a test can set the time
// it runs at: the wall clock for the day and the moment of an answer, and a
// clock never set back for how long an answer took.
struct Clock {
    std::function<std::int64_t()> unixMilliseconds;
    std::function<std::int64_t()> steadyMilliseconds;
};

// The system's clocks.
Clock systemClock();

struct Moment {
    std::int64_t seconds;        // Unix seconds
    std::int64_t milliseconds;   // Unix milliseconds
    std::int64_t day;            // the local day, from 4:00 to 4:00
    std::int64_t dayEnds;        // Unix seconds at which the next day begins: the next 4:00
};

// The moment a clock reading falls on, in the local time zone.
Moment momentAt(std::int64_t milliseconds);

// Unix seconds at which a local day begins: 4:00 on its date, whatever the
// length of the days before it (23 or 25 hours across a change of the clocks).
std::int64_t dayStartsAt(std::int64_t day);

// The local day of a moment given in Unix seconds.
std::int64_t localDayOf(std::int64_t seconds);

// The day of a moment given as seconds of local time since 1970 (the wall
// clock read as if it were UTC).
std::int64_t dayOfLocalSeconds(std::int64_t localSeconds);

// The local time zone as the tz database names it ("Europe/Berlin"), from
// TZ or the system's setting; "local" where neither says.
std::string timeZoneName();

// The local zone's offset from UTC at a moment given in Unix seconds: "+0100".
std::string utcOffsetAt(std::int64_t seconds);

// Days since 1970-01-01 of a date, and back.
std::int64_t daysFromDate(std::int64_t year, unsigned month, unsigned day);
std::string dateOfDay(std::int64_t day);  // YYYY-MM-DD
