#include "review_stats.h"

#include <gtest/gtest.h>

namespace {

constexpr std::int64_t kToday = 20436;  // 2025-12-14

// The part of the text between two headings.
std::string section(const std::string& text, const std::string& from, const std::string& to) {
    const size_t start = text.find(from);
    const size_t end = text.find(to, start);
    if (start == std::string::npos || end == std::string::npos) return "(missing) " + text;
    return text.substr(start, end - start);
}

std::string bars(size_t length, const std::string& block) {
    std::string text;
    for (size_t i = 0; i < length; ++i) text += block;
    return text;
}

}  // namespace

// Days without a count take no line; a month without any says so.
TEST(ReviewStats, PerDayShowsOnlyDaysWithACount) {
    ReviewStats stats;
    stats.today = kToday;
    stats.answersPerDay.assign(kStatsDays, 0);
    stats.answersPerDay[kStatsDays - 3] = 1;  // two days ago
    stats.answersPerDay[kStatsDays - 1] = 4;  // today
    stats.duePerDay.assign(kStatsDays, 0);
    const std::string block = "\xE2\x96\x88";
    const struct {
        bool charts, utf8;
        std::string answers;
    } cases[] = {
        {false, false, "Answers per day, the last 30 days:\n  2025-12-12  1\n  2025-12-14  4\n\n"},
        {true, false,
         "Answers per day, the last 30 days:\n  2025-12-12      1 " + bars(13, "#") + "\n  2025-12-14      4 " +
             bars(50, "#") + "\n\n"},
        {true, true,
         "Answers per day, the last 30 days:\n  2025-12-12      1 " + bars(13, block) + "\n  2025-12-14      4 " +
             bars(50, block) + "\n\n"},
    };
    for (const auto& c : cases) {
        const std::string text = statsText(stats, c.charts, c.utf8);
        EXPECT_EQ(section(text, "Answers per day", "Cards due"), c.answers) << c.charts << c.utf8;
        EXPECT_EQ(section(text, "Cards due", "Retention"),
                  "Cards due per day, the next 30 days (today: all due by then):\n  none\n\n")
            << c.charts << c.utf8;
    }
}

TEST(ReviewStats, FiguresOfCardsAndAnswers) {
    std::vector<StoredCard> cards(4);
    cards[0].memory.state = CardState::Learning;
    cards[1].memory = {CardState::Review, 0, 30.0, 5.0, kToday};  // strong, but due today: young by its interval
    cards[2].memory = {CardState::Review, 0, 30.0, 5.0, kToday};
    cards[3].memory = {CardState::Relearning, 0, 1.0, 5.0, kToday};
    const std::vector<LoggedAnswer> answers = {
        {1, kToday, Rating::Good, CardState::Review, 4000},
        {2, kToday - 1, Rating::Again, CardState::Review, 1000},
        {3, kToday - kStatsDays, Rating::Good, CardState::Review, 1000},  // before the month
        {4, kToday, Rating::Good, CardState::New, 2500},
        {5, kToday - 2, Rating::Hard, CardState::Review, 500},  // a pass, though a hard one
    };
    const ReviewStats stats =
        statsOf(cards, 7, answers, {kToday, kToday - 1, kToday - 3}, kToday, {kToday - 2, kToday, kToday + 29, kToday + 30});
    EXPECT_EQ(stats.fresh, 7u);
    EXPECT_EQ(stats.learning, 2u);
    EXPECT_EQ(stats.young, 1u);
    EXPECT_EQ(stats.mature, 1u);
    EXPECT_EQ(stats.reviewAnswers, 3u);
    EXPECT_EQ(stats.recalled, 2u);
    EXPECT_EQ(stats.streak, 2u);
    EXPECT_EQ(stats.msToday, 6500);
    EXPECT_EQ(stats.answersPerDay[kStatsDays - 1], 2u);
    EXPECT_EQ(stats.answersPerDay[kStatsDays - 2], 1u);
    EXPECT_EQ(stats.duePerDay[0], 2u);  // the overdue card counts today
    EXPECT_EQ(stats.duePerDay[kStatsDays - 1], 1u);
}

// The streak runs back from today, or from yesterday while today has no
// answer yet: a learner who has not reviewed this morning keeps it.
TEST(ReviewStats, StreakOfDaysInARow) {
    const struct {
        std::vector<std::int64_t> answerDays;  // the latest first
        size_t streak;
    } cases[] = {
        {{}, 0},
        {{kToday}, 1},
        {{kToday, kToday - 1, kToday - 3}, 2},
        {{kToday - 1, kToday - 2, kToday - 4}, 2},
        {{kToday - 2, kToday - 3}, 0},
        {{kToday + 1, kToday, kToday - 1}, 2},  // a day ahead, from another time zone, on its own
        {{kToday + 2, kToday - 1}, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(statsOf({}, 0, {}, c.answerDays, kToday, {}).streak, c.streak) << ::testing::PrintToString(c.answerDays);
}
