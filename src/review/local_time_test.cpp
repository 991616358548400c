#include "local_time.h"

#include <gtest/gtest.h>

#include "time_zone.h"

namespace {

// Unix seconds of a UTC date and time.
std::int64_t utc(std::int64_t year, unsigned month, unsigned day, int hour, int minute) {
    return daysFromDate(year, month, day) * kSecondsPerDay + hour * kSecondsPerHour + minute * 60;
}

}  // namespace

TEST(LocalTime, DaysBeginAtFourInTheMorning) {
    const struct {
        std::int64_t localSeconds, day;
    } cases[] = {
        {0, -1},
        {4 * kSecondsPerHour - 1, -1},
        {4 * kSecondsPerHour, 0},
        {kSecondsPerDay + 4 * kSecondsPerHour - 1, 0},
        {kSecondsPerDay + 4 * kSecondsPerHour, 1},
        {-kSecondsPerDay, -2},
    };
    for (const auto& c : cases) EXPECT_EQ(dayOfLocalSeconds(c.localSeconds), c.day) << c.localSeconds;
}

// The day turns at 4:00 on the learner's clock, not at midnight and not at
// 4:00 UTC: in Tokyo (UTC+9) 4:00 is 19:00 UTC the day before.
TEST(LocalTime, TheDayTurnsAtFourLocalTime) {
    const std::int64_t december15 = daysFromDate(2026, 12, 15);
    const struct {
        const char* zone;
        std::int64_t at;  // Unix seconds
        std::int64_t day, dayEnds;
    } cases[] = {
        {"UTC0", utc(2026, 12, 15, 3, 59), december15 - 1, utc(2026, 12, 15, 4, 0)},
        {"UTC0", utc(2026, 12, 15, 4, 0), december15, utc(2026, 12, 16, 4, 0)},
        {"UTC0", utc(2026, 12, 15, 23, 30), december15, utc(2026, 12, 16, 4, 0)},
        {"JST-9", utc(2026, 12, 14, 18, 59), december15 - 1, utc(2026, 12, 14, 19, 0)},
        {"JST-9", utc(2026, 12, 14, 19, 0), december15, utc(2026, 12, 15, 19, 0)},
        {"JST-9", utc(2026, 12, 15, 3, 59), december15, utc(2026, 12, 15, 19, 0)},
        {"EST5", utc(2026, 12, 15, 8, 59), december15 - 1, utc(2026, 12, 15, 9, 0)},
        {"EST5", utc(2026, 12, 16, 4, 30), december15, utc(2026, 12, 16, 9, 0)},
    };
    for (const auto& c : cases) {
        const TimeZone zone(c.zone);
        const Moment moment = momentAt(c.at * 1000 + 250);
        EXPECT_EQ(moment.seconds, c.at) << c.zone << ' ' << c.at;
        EXPECT_EQ(moment.milliseconds, c.at * 1000 + 250) << c.zone << ' ' << c.at;
        EXPECT_EQ(moment.day, c.day) << c.zone << ' ' << c.at;
        EXPECT_EQ(moment.dayEnds, c.dayEnds) << c.zone << ' ' << c.at;
        EXPECT_EQ(localDayOf(c.at), c.day) << c.zone << ' ' << c.at;
    }
}

TEST(LocalTime, DatesBothWays) {
    const struct {
        std::int64_t year;
        unsigned month, day;
        std::int64_t days;
        const char* text;
    } cases[] = {
        {1970, 1, 1, 0, "1970-01-01"},     {1969, 12, 31, -1, "1969-12-31"}, {2000, 2, 29, 11016, "2000-02-29"},
        {2025, 12, 14, 20436, "2025-12-14"}, {2100, 3, 1, 47541, "2100-03-01"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(daysFromDate(c.year, c.month, c.day), c.days) << c.text;
        EXPECT_EQ(dateOfDay(c.days), c.text);
    }
}

// Across a change of the clocks a day is 23 or 25 hours long: it still ends
// at the next 4:00, and a day's start is 4:00 on its date.
TEST(LocalTime, DaysAroundAChangeOfTheClocks) {
    const struct {
        const char* zone;
        std::int64_t year;
        unsigned month, day;     // the date of the change
        int utcHourOfFour;       // 4:00 local on that date, in UTC
        int utcHourOfFourNext;   // 4:00 local the day after
    } cases[] = {
        {"CET-1CEST,M3.5.0,M10.5.0/3", 2026, 3, 29, 2, 2},   // Berlin, spring: 4:00 is already summer time
        {"CET-1CEST,M3.5.0,M10.5.0/3", 2026, 10, 25, 3, 3},  // Berlin, autumn
        {"EST5EDT,M3.2.0,M11.1.0", 2026, 3, 8, 8, 8},        // New York, spring
        {"EST5EDT,M3.2.0,M11.1.0", 2026, 11, 1, 9, 9},       // New York, autumn
    };
    for (const auto& c : cases) {
        const TimeZone zone(c.zone);
        const std::int64_t day = daysFromDate(c.year, c.month, c.day);
        EXPECT_EQ(dayStartsAt(day), utc(c.year, c.month, c.day, c.utcHourOfFour, 0)) << c.zone << ' ' << c.month;
        // Noon the day before: the day ends at the change's date's 4:00,
        // however many hours away that is.
        const std::int64_t noonBefore = dayStartsAt(day - 1) + 8 * kSecondsPerHour;
        const Moment moment = momentAt(noonBefore * 1000);
        EXPECT_EQ(moment.day, day - 1) << c.zone << ' ' << c.month;
        EXPECT_EQ(moment.dayEnds, dayStartsAt(day)) << c.zone << ' ' << c.month;
        EXPECT_EQ(localDayOf(dayStartsAt(day + 1) - 1), day) << c.zone << ' ' << c.month;
        EXPECT_EQ(localDayOf(dayStartsAt(day + 1)), day + 1) << c.zone << ' ' << c.month;
        EXPECT_EQ(dayStartsAt(day + 1), utc(c.year, c.month, c.day + 1, c.utcHourOfFourNext, 0)) << c.zone;
    }
}
