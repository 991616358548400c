#include "local_time.h"

#include <chrono>
#include <ctime>

#include "fsrs.h"

namespace {

constexpr std::int64_t kDay = 86400;

// Days since 1970-01-01 of a civil date (Howard Hinnant's days_from_civil).
std::int64_t daysFromCivil(std::int64_t year, unsigned month, unsigned day) {
    year -= month <= 2;
    const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    const auto yearOfEra = static_cast<unsigned>(year - era * 400);
    const unsigned dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    const unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + static_cast<std::int64_t>(dayOfEra) - 719468;
}

// The moment as seconds of local time since 1970: the wall clock read as if
// it were UTC.
std::int64_t localSeconds(std::int64_t seconds) {
    const auto time = static_cast<std::time_t>(seconds);
    const std::tm* local = std::localtime(&time);
    if (!local) return seconds;
    return daysFromCivil(local->tm_year + 1900, static_cast<unsigned>(local->tm_mon + 1),
                         static_cast<unsigned>(local->tm_mday)) * kDay +
           local->tm_hour * 3600 + local->tm_min * 60 + local->tm_sec;
}

}  // namespace

std::int64_t localDayOf(std::int64_t seconds) { return dayOfLocalSeconds(localSeconds(seconds)); }

Moment momentNow() {
    const auto since = std::chrono::system_clock::now().time_since_epoch();
    const std::int64_t ms = std::chrono::duration_cast<std::chrono::milliseconds>(since).count();
    const std::int64_t seconds = ms / 1000;
    const std::int64_t local = localSeconds(seconds);
    const std::int64_t intoDay = local - 4 * 3600 - dayOfLocalSeconds(local) * kDay;
    return {seconds, ms, dayOfLocalSeconds(local), seconds + kDay - intoDay};
}
