#include "replay.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

#include "local_time.h"
#include "time_zone.h"

namespace {

constexpr std::int64_t kNoonMs = 1767268800000;  // 2026-01-01 12:00 UTC
constexpr std::int64_t kDayMs = 86400000;

// Ratings given after the days shown since the review before, at noon.
std::vector<LoggedRating> history(const std::vector<std::pair<Rating, int>>& ratings) {
    std::vector<LoggedRating> reviews;
    std::int64_t at = kNoonMs;
    for (const auto& [rating, days] : ratings) {
        at += days * kDayMs;
        reviews.push_back({at, localDayOf(at / 1000), rating});
    }
    return reviews;
}

SchedulerSettings settingsWithFuzz(bool fuzz) {
    SchedulerSettings settings;
    settings.fuzz = fuzz;
    return settings;
}

}  // namespace

// A replay is the scheduler's own ratings folded in order, each with the
// draw of its card and its place: what any machine computes from the log.
TEST(Replay, IsTheSchedulersFold) {
    const TimeZone zone("UTC0");
    const std::vector<std::vector<std::pair<Rating, int>>> histories = {
        {{Rating::Good, 0}},
        {{Rating::Again, 0}, {Rating::Good, 0}, {Rating::Good, 1}, {Rating::Good, 3}, {Rating::Good, 8},
         {Rating::Good, 21}},
        {{Rating::Easy, 0}, {Rating::Good, 9}, {Rating::Again, 30}, {Rating::Hard, 0}, {Rating::Good, 2}},
        {{Rating::Good, 0}, {Rating::Good, 0}, {Rating::Good, 0}, {Rating::Good, 1}},
    };
    for (bool fuzz : {false, true}) {
        const SchedulerSettings settings = settingsWithFuzz(fuzz);
        for (const auto& ratings : histories) {
            const std::vector<LoggedRating> reviews = history(ratings);
            const std::uint64_t hash = 0x1234567890ABCDEFULL + ratings.size();
            CardMemory memory;
            Scheduled last{};
            std::vector<CardState> states;
            for (size_t i = 0; i < reviews.size(); ++i) {
                states.push_back(memory.state);
                last = schedule(memory, {reviews[i].rating, reviews[i].day, fuzzDraw(hash, i)}, settings);
                memory = last.memory;
            }
            const Replay replay = replayed(reviews, hash, settings);
            EXPECT_EQ(replay.statesBefore, states);
            EXPECT_EQ(replay.last.memory.stability, memory.stability);  // to the bit
            EXPECT_EQ(replay.last.memory.difficulty, memory.difficulty);
            EXPECT_EQ(replay.last.memory.state, memory.state);
            EXPECT_EQ(replay.due, dueAfter(reviews.back().reviewedAtMs / 1000, last));
        }
    }
}

// The reference history: Again, then Good five times after 0, 0, 1, 3, 8
// and 21 days.
TEST(Replay, ReachesTheReferenceState) {
    const TimeZone zone("UTC0");
    const Replay replay = replayed(history({{Rating::Again, 0}, {Rating::Good, 0}, {Rating::Good, 1},
                                            {Rating::Good, 3}, {Rating::Good, 8}, {Rating::Good, 21}}),
                                   7, settingsWithFuzz(false));
    EXPECT_NEAR(replay.last.memory.stability, 53.62691, 1e-4);
    EXPECT_NEAR(replay.last.memory.difficulty, 6.3574867, 1e-4);
    EXPECT_EQ(replay.statesBefore.front(), CardState::New);
    EXPECT_EQ(replay.last.memory.state, CardState::Review);
}

// A step's due is seconds after the answer; an interval's the start of its
// last day, 4:00 local.
TEST(Replay, DueAfterStepsAndDays) {
    const TimeZone zone("UTC0");
    const Replay step = replayed(history({{Rating::Again, 0}}), 1, settingsWithFuzz(false));
    EXPECT_EQ(step.due, kNoonMs / 1000 + 60);
    const Replay days = replayed(history({{Rating::Easy, 0}}), 1, settingsWithFuzz(false));
    EXPECT_EQ(days.due, dayStartsAt(localDayOf(kNoonMs / 1000) + 8));
}

// The fuzz depends on the card's words and its number of reviews alone,
// and spreads over [0, 1).
TEST(Replay, FuzzDrawnFromTheCardAndItsCount) {
    std::set<double> drawn;
    double sum = 0;
    constexpr int kDraws = 20000;
    for (int i = 0; i < kDraws; ++i) {
        const double draw = fuzzDraw(static_cast<std::uint64_t>(i / 100) * 0x9E3779B97F4A7C15ULL, i % 100);
        EXPECT_GE(draw, 0.0);
        EXPECT_LT(draw, 1.0);
        EXPECT_EQ(draw, fuzzDraw(static_cast<std::uint64_t>(i / 100) * 0x9E3779B97F4A7C15ULL, i % 100));
        drawn.insert(draw);
        sum += draw;
    }
    EXPECT_EQ(drawn.size(), static_cast<size_t>(kDraws));
    EXPECT_NEAR(sum / kDraws, 0.5, 0.01);
    EXPECT_NE(fuzzDraw(1, 0), fuzzDraw(2, 0));
    EXPECT_NE(fuzzDraw(1, 0), fuzzDraw(1, 1));
}
