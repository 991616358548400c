// FSRS-6's parameters fitted to a learner's review log, pure, by the method
// of FSRS's own optimiser: every review on a later day than the one before
// is an item, recalled unless rated Again, predicted from the card's history
// before it (same-day reviews included); the four initial stabilities are
// found first from how each first rating's cards fared at their next
// review, then every parameter moves by Adam on the log loss (with a pull
// towards where it started), in batches, over epochs, clipped to its range
// after each step.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "fsrs.h"
#include "fsrs_memory.h"

// One rating of a card and the local day it was given on.
struct DatedRating {
    Rating rating;
    std::int64_t day;
};

// A card's ratings in the order given, the first to it as a new card.
using RatingHistory = std::vector<DatedRating>;

using Gradient = std::array<double, 21>;

// A card's items: their summed log loss and its gradient by each parameter.
struct CardLoss {
    double loss = 0;
    Gradient gradient{};
    size_t items = 0;
};
CardLoss cardLoss(const Parameters& w, const RatingHistory& history);

// The pull of a fit towards where it started, as the optimiser adds it to a
// batch's loss: weight * share * the sum of ((w - start) / spread)^2, each
// parameter's spread as published; share is the batch's part of the items.
CardLoss startPull(const Parameters& w, const Parameters& start, double share);

// How well parameters predict recall on a log: the mean log loss, and the
// root mean square of predicted against actual recall over bins of
// predicted recall (20, narrower near 1), each weighted by its items.
struct Fitness {
    double logLoss = 0, rmse = 0;
    size_t items = 0;
};
Fitness fitness(const Parameters& w, const std::vector<RatingHistory>& cards);

// The items a log has, as the fit counts them.
size_t itemCount(const std::vector<RatingHistory>& cards);

// Below the optimiser's thresholds of items, less is fitted.
constexpr size_t kLeastItemsForInitialStabilities = 8;
constexpr size_t kLeastItemsForAll = 64;
enum class FitReach { Nothing, InitialStabilities, All };

struct FittedParameters {
    Parameters w;
    FitReach reach;
    size_t items;
};

// The parameters fitted to the cards' histories; the seed orders the
// batches, so that a fit can be repeated.
FittedParameters fittedParameters(const std::vector<RatingHistory>& cards, std::uint64_t seed);

// The four initial stabilities fitted alone: for each first rating, the
// stability whose forgetting curve best predicts the next review's recall
// (the defaults' where a rating has no such review, scaled as the others
// are), kept in the order of the ratings.
std::array<double, 4> initialStabilities(const std::vector<RatingHistory>& cards);

// A card's memory after its history.
Memory<double> memoryAfter(const Parameters& w, const RatingHistory& history);
