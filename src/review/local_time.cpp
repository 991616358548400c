/*
 * Converts between Unix time, local days and calendar dates, using day numbers counted from
 * 1970-01-01. A clock reading becomes local seconds through localtime, is moved back by the hour a
 * day starts at and is then divided into days. The way back turns a day number into a date and has
 * mktime find the Unix second. Zone rules come from the C library alone; the calendar steps are
 * plain integer arithmetic.
 */
#include "local_time.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <ctime>

namespace {

// The moment as seconds of local time since 1970.
std::int64_t localSeconds(std::int64_t seconds) {
    const auto time = static_cast<std::time_t>(seconds);
    const std::tm* local = std::localtime(&time);
    // A moment that can't be converted is counted as if local time were UTC.
    if (!local) return seconds;
    return daysFromDate(local->tm_year + 1900, static_cast<unsigned>(local->tm_mon + 1),
                        static_cast<unsigned>(local->tm_mday)) * kSecondsPerDay +
           local->tm_hour * kSecondsPerHour + local->tm_min * 60 + local->tm_sec;
}

struct Date {
    std::int64_t year;
    unsigned month, day;
};

// The date of a day since 1970-01-01 (Howard Hinnant's civil_from_days).
Date dateOf(std::int64_t day) {
    // Counts from 1 March of year 0, which puts a leap day at the end of its year. Day 0 becomes
    // 719468: era 4, day 135080 of it, year 369, day 306 of that year, mp 10, hence 1 January
    // 1970.
    day += 719468;
    // Division cuts toward zero, so negative days are first lowered by 146096 to round down.
    const std::int64_t era = (day >= 0 ? day : day - 146096) / 146097;
    const auto dayOfEra = static_cast<unsigned>(day - era * 146097);
    const unsigned yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const unsigned dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const unsigned mp = (5 * dayOfYear + 2) / 153;
    const unsigned month = mp < 10 ? mp + 3 : mp - 9;
    // January and February close a year begun in March, so they belong to the next calendar year.
    return {static_cast<std::int64_t>(yearOfEra) + era * 400 + (month <= 2), month, dayOfYear - (153 * mp + 2) / 5 + 1};
}

// Whole days of local seconds, rounded down: before 1970 too.
std::int64_t floorDays(std::int64_t localSeconds) {
    // -1 gives -(86400 / 86400) = -1, and -86400 gives -1 as well, not -2.
    return localSeconds >= 0 ? localSeconds / kSecondsPerDay
                             : -((-localSeconds + kSecondsPerDay - 1) / kSecondsPerDay);
}

}  // namespace

Clock systemClock() {
    using std::chrono::duration_cast;
    using std::chrono::milliseconds;
    // The steady clock counts from an arbitrary start, so only differences between its readings
    // mean anything.
    return {[] { return duration_cast<milliseconds>(std::chrono::system_clock::now().time_since_epoch()).count(); },
            [] { return duration_cast<milliseconds>(std::chrono::steady_clock::now().time_since_epoch()).count(); }};
}

std::string timeZoneName() {
    const char* zone = std::getenv("TZ");
    // An empty TZ is passed over; a leading colon is dropped, as in ":Europe/Berlin".
    if (zone && *zone) return zone[0] == ':' ? zone + 1 : zone;
    std::error_code error;
    const std::string target = std::filesystem::read_symlink("/etc/localtime", error).string();
    const size_t at = target.find("zoneinfo/");
    // 9 is the length of "zoneinfo/"; what follows it in the link's target is the zone's name.
    return error || at == std::string::npos ? "local" : target.substr(at + 9);
}

std::string utcOffsetAt(std::int64_t seconds) {
    const auto time = static_cast<std::time_t>(seconds);
    const std::tm* local = std::localtime(&time);
    char offset[16] = "";
    // If the conversion failed, the offset stays an empty string.
    if (local) std::strftime(offset, sizeof offset, "%z", local);
    return offset;
}

std::int64_t dayOfLocalSeconds(std::int64_t localSeconds) {
    // 3:59:59 is 14399 - 14400 = -1, still the day before; 4:00 gives 0.
    return floorDays(localSeconds - kDayStartsAtHour * kSecondsPerHour);
}

std::int64_t localDayOf(std::int64_t seconds) { return dayOfLocalSeconds(localSeconds(seconds)); }

std::int64_t dayStartsAt(std::int64_t day) {
    const Date date = dateOf(day);
    std::tm start{};
    start.tm_year = static_cast<int>(date.year - 1900);
    start.tm_mon = static_cast<int>(date.month) - 1;
    start.tm_mday = static_cast<int>(date.day);
    start.tm_hour = static_cast<int>(kDayStartsAtHour);
    start.tm_isdst = -1;  // whichever the zone has on that date
    const std::time_t seconds = std::mktime(&start);
    // Where mktime fails, 4:00 is taken as UTC.
    if (seconds == static_cast<std::time_t>(-1)) return day * kSecondsPerDay + kDayStartsAtHour * kSecondsPerHour;
    return seconds;
}

Moment momentAt(std::int64_t milliseconds) {
    const std::int64_t seconds = milliseconds / 1000;
    const std::int64_t day = localDayOf(seconds);
    // Asks for the next day's start instead of adding 86400 seconds, which would be an hour off
    // across a change of the clocks.
    return {seconds, milliseconds, day, dayStartsAt(day + 1)};
}

// Howard Hinnant's days_from_civil.
std::int64_t daysFromDate(std::int64_t year, unsigned month, unsigned day) {
    // Mirrors dateOf, with years from March: 2000-02-29 is day 365 of year 1999, day 146096 of era
    // 4, and so 11016.
    year -= month <= 2;
    const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    const auto yearOfEra = static_cast<unsigned>(year - era * 400);
    const unsigned dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    const unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + static_cast<std::int64_t>(dayOfEra) - 719468;
}

std::string dateOfDay(std::int64_t day) {
    const Date date = dateOf(day);
    char text[32];
    std::snprintf(text, sizeof text, "%04lld-%02u-%02u", static_cast<long long>(date.year), date.month, date.day);
    return text;
}
