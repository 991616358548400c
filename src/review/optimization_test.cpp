#include "optimization.h"

#include <gtest/gtest.h>

namespace {

constexpr Rating A = Rating::Again, G = Rating::Good, E = Rating::Easy;

const Parameters kLearner = {1.0, 2.5,  6.0,  20.0, 5.5,  1.2,  2.2,  0.02, 1.4, 0.3, 1.1,
                             1.9, 0.12, 0.35, 1.2,  0.45, 2.4,  0.3,  0.25, 0.12, 0.5};

std::vector<RatingHistory> learnersLog(size_t cards, int days) {
    Simulation simulation;
    simulation.w = kLearner;
    simulation.cards = cards;
    simulation.newPerDay = 10;
    simulation.days = days;
    simulation.seed = 5;
    std::vector<RatingHistory> log;
    simulated(simulation, &log);
    return log;
}

}  // namespace

TEST(Optimization, HistoriesFromTheLog) {
    const auto answer = [](std::int64_t card, std::int64_t day, Rating rating, CardState before) {
        return LoggedAnswer{card, day, rating, before, 1000};
    };
    const std::vector<LoggedAnswer> log = {
        answer(1, 10, G, CardState::New), answer(1, 10, G, CardState::Learning), answer(1, 12, A, CardState::Review),
        // Begun before the log: its history is not whole.
        answer(2, 11, G, CardState::Review),
        answer(3, 11, E, CardState::New), answer(3, 14, static_cast<Rating>(7), CardState::Review),
        answer(3, 20, G, CardState::Review),
    };
    std::vector<std::int64_t> cards;
    const std::vector<RatingHistory> histories = ratingHistories(log, &cards);
    EXPECT_EQ(cards, (std::vector<std::int64_t>{1, 3}));
    ASSERT_EQ(histories.size(), 2u);
    EXPECT_EQ(histories[0].size(), 3u);
    EXPECT_EQ(histories[0][2].rating, A);
    EXPECT_EQ(histories[0][2].day, 12);
    ASSERT_EQ(histories[1].size(), 2u);
    EXPECT_EQ(histories[1][1].day, 20);
}

// Kept only if better, both ways: the defaults give way to a fit of the
// learner's log; that fit, in use, does not give way to a fit of the same
// log again, no better than itself, but does to a fit of a longer log.
TEST(Optimization, TheFitIsKeptOnlyIfBetter) {
    const std::vector<RatingHistory> year = learnersLog(600, 365);
    const ParameterChoice overDefaults = chooseParameters(year, kDefaultParameters);
    EXPECT_TRUE(overDefaults.kept);
    EXPECT_LT(overDefaults.fit.logLoss, overDefaults.inUse.logLoss);
    EXPECT_EQ(overDefaults.fit.items, overDefaults.inUse.items);

    const ParameterChoice again = chooseParameters(year, overDefaults.fitted.w);
    EXPECT_FALSE(again.kept);
    EXPECT_EQ(again.fit.logLoss, again.inUse.logLoss);

    const std::vector<RatingHistory> moreOfIt = learnersLog(900, 365);
    const ParameterChoice later = chooseParameters(moreOfIt, overDefaults.fitted.w);
    EXPECT_TRUE(later.kept);
    EXPECT_LT(later.fit.logLoss, later.inUse.logLoss);
    const ParameterChoice nothing = chooseParameters({{{G, 0}, {G, 3}}}, kDefaultParameters);
    EXPECT_EQ(nothing.fitted.reach, FitReach::Nothing);
    EXPECT_FALSE(nothing.kept);
}

TEST(Optimization, ReportsSayWhatWasFound) {
    ParameterChoice choice;
    choice.fitted = {kLearner, FitReach::InitialStabilities, 100};
    choice.inUse = {0.41234, 0.0612, 100};
    choice.fit = {0.40111, 0.0305, 100};
    choice.kept = true;
    const std::string report = fitReport(choice, 312);
    EXPECT_EQ(report.substr(0, report.find("Fitted: ")),
              "312 reviews: enough for the first four parameters only.\n"
              "                     log loss  RMSE (bins)\n"
              "  parameters in use    0.4123        6.12%\n"
              "  fitted               0.4011        3.05%\n"
              "The fitted parameters predict your recall better: they are kept and used from now on.\n");
    choice.kept = false;
    EXPECT_NE(fitReport(choice, 312).find("no better: they are kept aside, unused.\n"), std::string::npos);
    choice.fitted.reach = FitReach::Nothing;
    EXPECT_EQ(fitReport(choice, 1), "1 review: too few to fit, which needs 8 reviews each a day or more after the card's review "
              "before; the parameters in use stay.\n");

    Simulation simulation;
    simulation.cards = 1;
    const std::vector<RetentionOutcome> outcomes = {{0.7, 10, 0.8, 9}, {0.75, 11, 0.85, 8.5}, {0.8, 14, 0.9, 9.5}};
    EXPECT_EQ(adviceReport(outcomes, simulation),
              "A year simulated with 1 card, 20 new a day:\n"
              "  retention  reviews a day  remembered  reviews per card remembered\n"
              "       0.70           10.0       80.0%                         9.00\n"
              "       0.75           11.0       85.0%                         8.50  *\n"
              "       0.80           14.0       90.0%                         9.50\n"
              "* costs the fewest reviews per card remembered; --retention chooses the retention.\n");
}

// More retention costs more reviews and keeps more cards; the cheapest per
// card remembered lies between the ends.
TEST(RetentionAdvice, OutcomesRiseWithRetention) {
    Simulation simulation;
    simulation.cards = 2000;
    const std::vector<RetentionOutcome> outcomes = retentionOutcomes(simulation);
    ASSERT_EQ(outcomes.size(), 6u);
    EXPECT_DOUBLE_EQ(outcomes.front().retention, 0.7);
    EXPECT_DOUBLE_EQ(outcomes.back().retention, 0.95);
    for (size_t i = 1; i < outcomes.size(); ++i) {
        EXPECT_GT(outcomes[i].reviewsPerDay, outcomes[i - 1].reviewsPerDay) << i;
        EXPECT_GT(outcomes[i].rememberedShare, outcomes[i - 1].rememberedShare) << i;
    }
    EXPECT_GT(outcomes.back().reviewsPerRemembered, outcomes[cheapestOutcome(outcomes)].reviewsPerRemembered);
    // The same seed, the same year.
    EXPECT_EQ(retentionOutcomes(simulation)[3].reviewsPerDay, outcomes[3].reviewsPerDay);
}

TEST(RetentionAdvice, SharesOfTheLogsRatings) {
    const RatingShares shares = ratingSharesOf({{{G, 0}, {E, 3}}, {{A, 0}, {G, 0}, {G, 2}}, {{G, 0}}});
    EXPECT_EQ(shares.first, (std::array<double, 4>{1, 0, 2, 0}));
    EXPECT_EQ(shares.passing, (std::array<double, 3>{0, 1, 1}));
    EXPECT_EQ(ratingSharesOf({}).first, RatingShares{}.first);
}
