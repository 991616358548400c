#include "review_stats.h"

#include <gtest/gtest.h>

#include "time_zone.h"

namespace {

constexpr std::int64_t kToday = 20436;  // 2025-12-14, a Sunday

// The part of the text between two headings.
std::string section(const std::string& text, const std::string& from, const std::string& to) {
    const size_t start = text.find(from);
    const size_t end = text.find(to, start);
    if (start == std::string::npos || end == std::string::npos) return "(missing) " + text;
    return text.substr(start, end - start);
}

std::string repeated(size_t length, const std::string& piece) {
    std::string text;
    for (size_t i = 0; i < length; ++i) text += piece;
    return text;
}

ReviewStats emptyStats() { return statsOf({}, {}, 0, {}, kToday, 0.9); }

StoredCard cardOf(CardState state, std::int64_t lastDay, std::int64_t dueDay) {
    StoredCard card;
    card.memory = {state, 0, 5, 5, lastDay};
    card.due = dayStartsAt(dueDay);
    return card;
}

}  // namespace

// Days without answers or cards due take no line; a year or a month
// without any says so.
TEST(ReviewStats, PlainLinesOnlyForDaysWithACount) {
    ReviewStats stats = emptyStats();
    stats.answersPerDay[kCalendarDays - 3] = 1;  // two days ago
    stats.msPerDay[kCalendarDays - 3] = 4200;
    stats.answersPerDay[kCalendarDays - 1] = 4;  // today
    stats.msPerDay[kCalendarDays - 1] = 61000;
    stats.duePerDay[1] = {8, 3};
    stats.duePerDay[3] = {2, 0};
    const struct {
        bool charts, utf8;
        std::string due;
    } cases[] = {
        {false, false, "  2025-12-15  8\n  2025-12-17  2\n"},
        {true, false, "  2025-12-15      8 " + repeated(50, "#") + "\n  2025-12-17      2 " + repeated(13, "#") + "\n"},
        {true, true,
         "  2025-12-15      8 " + repeated(50, "\xE2\x96\x88") + "\n  2025-12-17      2 " +
             repeated(13, "\xE2\x96\x88") + "\n"},
    };
    for (const auto& c : cases) {
        const std::string text = statsText(stats, c.charts, c.utf8);
        EXPECT_EQ(section(text, "Cards due per day", "Daily load"),
                  "Cards due per day, the next 30 days (today: all due by then):\n" + c.due +
                      "Due tomorrow: 8, 3 of them because their other side is asked today\n")
            << c.charts << c.utf8;
    }
    EXPECT_EQ(section(statsText(stats, false, false), "Answers per day", "Days in a row"),
              "Answers per day, the last year:\n  2025-12-12  1 answer, 0 min 4 s\n  2025-12-14  4 answers, 1 min 1 s\n");
    EXPECT_EQ(section(statsText(stats, false, false), "Time today", "\n\n"),
              "Time today: 1 min 1 s; on a day with answers, on average: 0 min 32 s");
    const std::string none = statsText(emptyStats(), false, false);
    EXPECT_EQ(section(none, "Answers per day", "Days in a row"), "Answers per day, the last year:\n  none\n");
    EXPECT_EQ(section(none, "Cards due per day", "Due tomorrow"),
              "Cards due per day, the next 30 days (today: all due by then):\n  none\n");
}

// A column a week, Monday on top; each day shaded by its answers beside
// the most on a day; the days after today blank.
TEST(ReviewStats, CalendarOfTheLastYear) {
    ReviewStats stats = emptyStats();
    stats.answersPerDay[kCalendarDays - 1] = 8;  // today, a Sunday
    stats.answersPerDay[kCalendarDays - 2] = 1;  // Saturday
    stats.answersPerDay[0] = 4;                  // 2024-12-15, a Sunday
    const std::string calendar = section(statsText(stats, true, false), "Answers in the last year", "Days in a row");
    // Each month over the week of its first day, counted from 2024-12-09.
    std::string months = repeated(58, " ");
    for (const auto& [column, month] : std::vector<std::pair<size_t, std::string>>{
             {3, "Jan"}, {7, "Feb"}, {11, "Mar"}, {16, "Apr"}, {20, "May"}, {24, "Jun"},
             {29, "Jul"}, {33, "Aug"}, {38, "Sep"}, {42, "Oct"}, {46, "Nov"}, {51, "Dec"}})
        months.replace(6 + column, 3, month);
    const std::string weeks = repeated(51, ".");
    EXPECT_EQ(calendar, "Answers in the last year, a column a week:\n" + months.substr(0, 60) + "\n" +
                            "  Mon  " + weeks + ".\n  Tue  " + weeks + ".\n  Wed  " + weeks + ".\n  Thu  " + weeks +
                            ".\n  Fri  " + weeks + ".\n  Sat  " + weeks + "-\n  Sun +" + weeks + "#\n" +
                            "      . none, -+*# more, up to 8 a day\n");
}

// Young and mature by the card's interval; relearning apart from learning;
// the daily load the sum of 1/interval over the cards in review.
TEST(ReviewStats, CardsByStateAndTheDailyLoad) {
    const TimeZone zone("UTC0");
    const std::vector<StoredCard> stored = {
        cardOf(CardState::Learning, kToday, kToday),
        cardOf(CardState::Relearning, kToday - 1, kToday),
        cardOf(CardState::Review, kToday - 4, kToday + 16),  // 20 days: young
        cardOf(CardState::Review, kToday - 1, kToday + 20),  // 21 days: mature
        cardOf(CardState::Review, kToday - 30, kToday - 20), // overdue, 10 days: young
    };
    std::vector<RecordCard> cards;
    for (size_t i = 0; i < stored.size(); ++i) cards.push_back({i, QuestionKind::AskDefinition, &stored[i]});
    const ReviewStats stats = statsOf(cards, {}, 7, {}, kToday, 0.9);
    EXPECT_EQ(stats.fresh, 7u);
    EXPECT_EQ(stats.learning, 1u);
    EXPECT_EQ(stats.relearning, 1u);
    EXPECT_EQ(stats.young, 2u);
    EXPECT_EQ(stats.mature, 1u);
    EXPECT_DOUBLE_EQ(stats.dailyLoad, 1.0 / 20 + 1.0 / 21 + 1.0 / 10);
}

// True retention counts each card's first answer of a day when it was in
// review, young or mature by the days since its answer before, over each
// period up to today; answers dated later count in every period.
TEST(ReviewStats, TrueRetentionByPeriodYoungAndMature) {
    const std::vector<LoggedAnswer> answers = {
        {1, kToday - 400, Rating::Good, CardState::New, 1000},
        {1, kToday - 100, Rating::Good, CardState::Review, 1000},  // mature, in the year
        {1, kToday - 5, Rating::Again, CardState::Review, 1000},   // mature, in the week
        {1, kToday - 5, Rating::Good, CardState::Relearning, 1000},
        {1, kToday, Rating::Hard, CardState::Review, 1000},        // young (5 days), today
        {2, kToday - 20, Rating::Good, CardState::New, 1000},
        {2, kToday - 10, Rating::Again, CardState::Review, 1000},  // young, in the month
        {2, kToday - 10, Rating::Good, CardState::Review, 1000},   // not the first that day
        {2, kToday + 1, Rating::Good, CardState::Review, 1000},    // a day ahead: young, in all
    };
    const ReviewStats stats = statsOf({}, {}, 0, answers, kToday, 0.9);
    const struct {
        size_t period;
        Passes young, mature;
    } cases[] = {
        {0, {2, 2}, {0, 0}},
        {1, {2, 2}, {1, 0}},
        {2, {3, 2}, {1, 0}},
        {3, {3, 2}, {2, 1}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(stats.retention[c.period][0].reviews, c.young.reviews) << c.period;
        EXPECT_EQ(stats.retention[c.period][0].passed, c.young.passed) << c.period;
        EXPECT_EQ(stats.retention[c.period][1].reviews, c.mature.reviews) << c.period;
        EXPECT_EQ(stats.retention[c.period][1].passed, c.mature.passed) << c.period;
    }
    EXPECT_EQ(section(statsText(stats, false, false), "True retention", "\n\n"),
              "True retention (each card's first review of a day not rated Again; desired 90%):\n"
              "                young           mature          all\n"
              "  today         100% of 2       -               100% of 2\n"
              "  last 7 days   100% of 2       0% of 1         66% of 3\n"
              "  last 30 days  66% of 3        0% of 1         50% of 4\n"
              "  last year     66% of 3        50% of 2        60% of 5");
    EXPECT_EQ(stats.answersPerDay[kCalendarDays - 1], 1u);
    EXPECT_EQ(stats.answersPerDay[kCalendarDays - 11], 2u);
}

// The streak runs back from today, or from yesterday while today has no
// answer yet: a learner who has not reviewed this morning keeps it.
TEST(ReviewStats, StreakOfDaysInARow) {
    const struct {
        std::vector<std::int64_t> answerDays;
        size_t streak, longest;
    } cases[] = {
        {{}, 0, 0},
        {{kToday}, 1, 1},
        {{kToday, kToday - 1, kToday - 3}, 2, 2},
        {{kToday - 1, kToday - 2, kToday - 4}, 2, 2},
        {{kToday - 2, kToday - 3}, 0, 2},
        {{kToday + 1, kToday, kToday - 1}, 2, 3},  // a day ahead, from another time zone, on its own
        {{kToday + 2, kToday - 1}, 1, 1},
        {{kToday, kToday - 5, kToday - 6, kToday - 7, kToday - 7}, 1, 3},
    };
    for (const auto& c : cases) {
        std::vector<LoggedAnswer> answers;
        for (std::int64_t day : c.answerDays) answers.push_back({1, day, Rating::Good, CardState::New, 0});
        const ReviewStats stats = statsOf({}, {}, 0, answers, kToday, 0.9);
        EXPECT_EQ(stats.streak, c.streak) << ::testing::PrintToString(c.answerDays);
        EXPECT_EQ(stats.longestStreak, c.longest) << ::testing::PrintToString(c.answerDays);
    }
}
