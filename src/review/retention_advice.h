// What a desired retention costs and gives, found as FSRS's tools find it:
// a deck's memories drawn forward day by day under the schedule, each
// review's recall drawn from the model, for a year. Pure; a seed makes it
// repeatable. The same draws make a simulated learner's review log.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "fsrs.h"
#include "fsrs_fit.h"

// How often a learner gives each rating: to a new card (Again to Easy), and
// to a card recalled in review (Hard to Easy).
struct RatingShares {
    std::array<double, 4> first{0.2, 0.05, 0.6, 0.15};
    std::array<double, 3> passing{0.1, 0.8, 0.1};
};

// The shares of a log's ratings; a share with no rating at all keeps its default.
RatingShares ratingSharesOf(const std::vector<RatingHistory>& cards);

struct Simulation {
    Parameters w = kDefaultParameters;
    double retention = 0.9;
    size_t cards = 1000;  // the deck, learned in order
    int newPerDay = 20;
    int days = 365;
    RatingShares shares;
    std::uint64_t seed = 1;
};

struct Simulated {
    double reviews = 0;     // every answer, learning steps included
    double remembered = 0;  // the expected number of cards recalled on the last day
    size_t learned = 0;     // the cards begun
};

// Runs the simulation; log, when given, receives every card's ratings.
Simulated simulated(const Simulation& simulation, std::vector<RatingHistory>* log = nullptr);

struct RetentionOutcome {
    double retention;
    double reviewsPerDay;
    double rememberedShare;    // of the cards begun
    double reviewsPerRemembered;
};

// The outcomes of the desired retentions 0.70, 0.75, ..., 0.95, in order.
std::vector<RetentionOutcome> retentionOutcomes(Simulation simulation);

// The outcome that costs fewest reviews per card remembered.
size_t cheapestOutcome(const std::vector<RetentionOutcome>& outcomes);
