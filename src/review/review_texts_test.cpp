#include "review_texts.h"

#include <gtest/gtest.h>

TEST(ReviewTexts, NextReview) {
    const struct {
        std::int64_t seconds;
        const char* text;
    } cases[] = {
        {0, "Next: in 1 minute"},        {60, "Next: in 1 minute"},       {330, "Next: in 6 minutes"},
        {600, "Next: in 10 minutes"},    {3599, "Next: in 60 minutes"},   {3600, "Next: in 1 hour"},
        {5 * 3600, "Next: in 5 hours"},  {86399, "Next: in 24 hours"},    {86400, "Next: in 1 day"},
        {2 * 86400, "Next: in 2 days"},  {36500LL * 86400, "Next: in 36500 days"},
    };
    for (const auto& c : cases) EXPECT_EQ(nextReviewText(c.seconds), c.text) << c.seconds;
}

// Counting down to a learning card's step: whole minutes rounded up, then
// seconds in the last minute, never 0.
TEST(ReviewTexts, StepWait) {
    const struct {
        std::int64_t milliseconds;
        const char* left;
    } cases[] = {
        {240000, "4 minutes"}, {180001, "4 minutes"}, {180000, "3 minutes"}, {60000, "1 minute"},
        {59001, "1 minute"},   {59000, "59 seconds"}, {1001, "2 seconds"},   {1000, "1 second"},
        {1, "1 second"},       {0, "1 second"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(stepWaitText(c.milliseconds), std::string("Next card in ") + c.left + "; Enter ends the session")
            << c.milliseconds;
}

TEST(ReviewTexts, LearningLeft) {
    EXPECT_EQ(learningLeftText(0, 240), "");
    EXPECT_EQ(learningLeftText(1, 240), "Still learning: 1 card, due again in 4 minutes.\n");
    EXPECT_EQ(learningLeftText(3, 600), "Still learning: 3 cards, the first due again in 10 minutes.\n");
    EXPECT_EQ(learningLeftText(2, 0), "Still learning: 2 cards, the first due again now.\n");
}

TEST(ReviewTexts, BandAndTally) {
    EXPECT_EQ(countsText({12, 5, 2}), "Due 12  New 5  Learning 2");
    SessionTally tally;
    tally.reviewed = 1;
    tally.learned = 1;
    tally.rightFirstTime = 0;
    tally.dueTomorrow = {3, 0};
    tally.dueWithinWeek = 9;
    EXPECT_EQ(tallyText(tally),
              "Reviewed 1 card, 1 of them new; right the first time: 0.\nDue tomorrow: 3; in the next 7 days: 9.\n");
    tally.dueTomorrow = {8, 3};
    EXPECT_EQ(tallyText(tally),
              "Reviewed 1 card, 1 of them new; right the first time: 0.\nDue tomorrow: 8, 3 of them because their "
              "other side is asked today; in the next 7 days: 9.\n");
}

TEST(ReviewTexts, WaitsOnTheKeyLine) {
    const struct {
        std::int64_t seconds;
        const char* text;
    } cases[] = {
        {0, "1m"},          {60, "1m"},          {600, "10m"},         {3599, "60m"},
        {3600, "1h"},       {86399, "24h"},      {86400, "1d"},        {30 * 86400, "30d"},
        {31 * 86400, "1mo"}, {120 * 86400, "4mo"}, {364 * 86400, "12mo"}, {365 * 86400, "1y"},
        {36500LL * 86400, "100y"},
    };
    for (const auto& c : cases) EXPECT_EQ(shortWaitText(c.seconds), c.text) << c.seconds;
    const std::array<std::int64_t, 4> waits{600, 86400, 2 * 86400, 3 * 86400};
    EXPECT_EQ(ratingKeysText(waits, Rating::Again), "Rate it yourself: [1 Again 10m]  2 Hard 1d  3 Good 2d  4 Easy 3d");
    EXPECT_EQ(ratingKeysText(waits, Rating::Good), "Rate it yourself: 1 Again 10m  2 Hard 1d  [3 Good 2d]  4 Easy 3d");
    EXPECT_EQ(ratingKeysText(waits, Rating::Easy), "Rate it yourself: 1 Again 10m  2 Hard 1d  3 Good 2d  [4 Easy 3d]");
}
