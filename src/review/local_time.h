// The clock as a review needs it: seconds since 1970 and the local day they
// fall on, days beginning at 4:00 local time.
#pragma once

#include <cstdint>

struct Moment {
    std::int64_t seconds;        // Unix seconds
    std::int64_t milliseconds;   // Unix milliseconds
    std::int64_t day;            // the local day, from 4:00 to 4:00
    std::int64_t dayEnds;        // Unix seconds at which the next day begins
};

Moment momentNow();

// The local day of a moment given in Unix seconds.
std::int64_t localDayOf(std::int64_t seconds);
