#include "fsrs_fit.h"

#include <gtest/gtest.h>

#include <cmath>

#include "retention_advice.h"

namespace {

constexpr Rating A = Rating::Again, H = Rating::Hard, G = Rating::Good, E = Rating::Easy;

// A learner whose memory is not the defaults': steeper forgetting, larger
// first stabilities, slower growth.
const Parameters kLearner = {1.0, 2.5,  6.0,  20.0, 5.5,  1.2,  2.2,  0.02, 1.4, 0.3, 1.1,
                             1.9, 0.12, 0.35, 1.2,  0.45, 2.4,  0.3,  0.25, 0.12, 0.5};

// A year of daily sessions by that learner, 10 new cards a day.
std::vector<RatingHistory> simulatedLog(int days, size_t cards, std::uint64_t seed) {
    Simulation simulation;
    simulation.w = kLearner;
    simulation.cards = cards;
    simulation.newPerDay = 10;
    simulation.days = days;
    simulation.seed = seed;
    std::vector<RatingHistory> log;
    simulated(simulation, &log);
    return log;
}

}  // namespace

// A card rated Good, then again t days later: one item, recall
// R = (1 + F t / S)^-d with S = w2, F = 0.9^(-1/d) - 1, d = w20. Its loss is
// -ln R if recalled, -ln(1 - R) if not, and only w2 and w20 move it.
TEST(FsrsFit, OneItemsLossAndGradientByHand) {
    const Parameters& w = kDefaultParameters;
    const double t = 3, s = w[2], d = w[20];
    const double f = std::pow(0.9, -1 / d) - 1;
    const double base = 1 + f * t / s;
    const double recall = std::pow(base, -d);
    // dR/dS and dR/dd, from ln R = -d ln(1 + F t / S).
    const double byS = recall * d * (f * t / (s * s)) / base;
    const double fByD = std::pow(0.9, -1 / d) * std::log(0.9) / (d * d);
    const double byD = recall * (-std::log(base) - d * (t / s) * fByD / base);
    const struct {
        Rating second;
        double loss, lossByR;
    } cases[] = {
        {G, -std::log(recall), -1 / recall},
        {H, -std::log(recall), -1 / recall},
        {A, -std::log(1 - recall), 1 / (1 - recall)},
    };
    for (const auto& c : cases) {
        const CardLoss found = cardLoss(w, {{G, 100}, {c.second, 103}});
        EXPECT_EQ(found.items, 1u);
        EXPECT_NEAR(found.loss, c.loss, 1e-12);
        for (size_t i = 0; i < w.size(); ++i) {
            const double expected = i == 2 ? c.lossByR * byS : i == 20 ? c.lossByR * byD : 0;
            EXPECT_NEAR(found.gradient[i], expected, 1e-10) << "w" << i;
        }
    }
    // Reviews on the first day are history, not items.
    EXPECT_EQ(cardLoss(w, {{A, 100}, {G, 100}, {G, 100}}).items, 0u);
}

// Every rating, same-day steps, a lapse and its relearning: each
// parameter's derivative against a central difference.
TEST(FsrsFit, GradientAgreesWithFiniteDifferences) {
    const RatingHistory history = {{A, 0}, {G, 0}, {G, 1}, {H, 4}, {A, 12}, {G, 12}, {G, 13}, {E, 20}, {G, 45}, {A, 130}};
    const RatingHistory startingEasy = {{E, 0}, {H, 9}, {G, 30}, {A, 90}, {H, 91}, {G, 100}};
    for (const Parameters& w : {kLearner, kDefaultParameters}) {
        for (const RatingHistory* h : {&history, &startingEasy}) {
            const CardLoss found = cardLoss(w, *h);
            EXPECT_GE(found.items, 5u);
            for (size_t i = 0; i < w.size(); ++i) {
                const double step = 1e-6 * std::max(1.0, std::abs(w[i]));
                Parameters up = w, down = w;
                up[i] += step;
                down[i] -= step;
                const double difference = (cardLoss(up, *h).loss - cardLoss(down, *h).loss) / (2 * step);
                EXPECT_NEAR(found.gradient[i], difference, 1e-5 * std::max(1.0, std::abs(difference))) << "w" << i;
            }
        }
    }
}

// The pull towards the start: 0 there, and its gradient the derivative of
// its value.
TEST(FsrsFit, PullTowardsTheStart) {
    EXPECT_EQ(startPull(kLearner, kLearner, 0.25).loss, 0);
    const CardLoss pull = startPull(kLearner, kDefaultParameters, 0.25);
    EXPECT_GT(pull.loss, 0);
    for (size_t i = 0; i < kLearner.size(); ++i) {
        Parameters up = kLearner, down = kLearner;
        up[i] += 1e-6;
        down[i] -= 1e-6;
        const double difference =
            (startPull(up, kDefaultParameters, 0.25).loss - startPull(down, kDefaultParameters, 0.25).loss) / 2e-6;
        EXPECT_NEAR(pull.gradient[i], difference, 1e-6 * std::max(1.0, std::abs(difference))) << "w" << i;
    }
}

// The forward model is the scheduler's: a history replayed gives the
// memory the reference results give.
TEST(FsrsFit, MemoryAfterAHistoryIsTheSchedulers) {
    const Memory<double> memory =
        memoryAfter(kDefaultParameters, {{A, 0}, {G, 0}, {G, 1}, {G, 4}, {G, 12}, {G, 33}});
    EXPECT_NEAR(memory.stability, 53.62691, 1e-4);
    EXPECT_NEAR(memory.difficulty, 6.3574867, 1e-4);
}

TEST(FsrsFit, FitnessCountsItemsAndBinsPredictions) {
    // Two items predicted alike, one recalled and one not: the bin's mean
    // prediction against a recall of one half.
    const std::vector<RatingHistory> cards = {{{G, 0}, {G, 2}}, {{G, 0}, {A, 2}}};
    const Fitness found = fitness(kDefaultParameters, cards);
    const double recall = recallProbability(kDefaultParameters, 2, kDefaultParameters[2]);
    EXPECT_EQ(found.items, 2u);
    EXPECT_NEAR(found.logLoss, -(std::log(recall) + std::log(1 - recall)) / 2, 1e-12);
    EXPECT_NEAR(found.rmse, std::abs(recall - 0.5), 1e-12);
    EXPECT_EQ(fitness(kDefaultParameters, {}).items, 0u);
}

// Fewer items than the optimiser's thresholds: the defaults, then the
// initial stabilities alone.
TEST(FsrsFit, FewReviewsFitLess) {
    const std::vector<RatingHistory> log = simulatedLog(60, 40, 7);
    const struct {
        size_t items;
        FitReach reach;
    } cases[] = {{5, FitReach::Nothing}, {30, FitReach::InitialStabilities}, {200, FitReach::All}};
    for (const auto& c : cases) {
        std::vector<RatingHistory> part;
        for (const RatingHistory& history : log)
            if (itemCount(part) + itemCount({history}) <= c.items) part.push_back(history);
        const FittedParameters fitted = fittedParameters(part, 1);
        EXPECT_EQ(fitted.reach, c.reach) << c.items;
        EXPECT_EQ(fitted.items, itemCount(part));
        if (c.reach == FitReach::Nothing) {
            EXPECT_EQ(fitted.w, kDefaultParameters);
        }
        if (c.reach == FitReach::InitialStabilities) {
            EXPECT_NE(fitted.w[2], kDefaultParameters[2]);
            EXPECT_TRUE(std::equal(fitted.w.begin() + 4, fitted.w.end(), kDefaultParameters.begin() + 4));
        }
    }
}

TEST(FsrsFit, InitialStabilitiesFromFirstRatingsNextReviews) {
    // Good's cards all recalled after 1 to 3 days; Again's all forgotten
    // after 1: Good's stability rises, Again's falls, and the order holds.
    std::vector<RatingHistory> cards;
    for (int i = 0; i < 30; ++i) cards.push_back({{G, 0}, {G, 1 + i % 3}});
    for (int i = 0; i < 30; ++i) cards.push_back({{A, 0}, {G, 0}, {A, 1}});
    const std::array<double, 4> s = initialStabilities(cards);
    EXPECT_GT(s[2], kDefaultParameters[2]);
    EXPECT_LT(s[0], kDefaultParameters[0]);
    EXPECT_LE(s[0], s[1]);
    EXPECT_LE(s[1], s[2]);
    EXPECT_LE(s[2], s[3]);
}

// A simulated learner: the fit comes near the learner's own parameters'
// log loss, well below the defaults'.
TEST(FsrsFit, FitsASimulatedLearner) {
    const std::vector<RatingHistory> log = simulatedLog(365, 1500, 41);
    const FittedParameters fitted = fittedParameters(log, 1);
    ASSERT_EQ(fitted.reach, FitReach::All);
    const double byDefaults = fitness(kDefaultParameters, log).logLoss;
    const double byLearner = fitness(kLearner, log).logLoss;
    const double byFit = fitness(fitted.w, log).logLoss;
    EXPECT_LT(byFit, byDefaults - 0.01) << "defaults " << byDefaults << " " << byLearner << " " << byFit;
    EXPECT_LT(std::abs(byFit - byLearner), 0.005) << byLearner << " " << byFit;
    // Good's, the commonest first rating, is found again.
    EXPECT_NEAR(fitted.w[2] / kLearner[2], 1, 0.3);
}
