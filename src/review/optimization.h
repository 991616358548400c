// brevlin-review --optimize: FSRS-6 fitted to the review log, the fit kept
// for the sessions only if it predicts the log better than the parameters
// in use, the cards' memories recomputed with it, and the desired
// retentions' costs simulated.
#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <unordered_set>
#include <vector>

#include "fsrs_fit.h"
#include "retention_advice.h"
#include "store.h"

// The cards' histories in the log, in the order of their ids: a card whose
// log does not begin with it new, and any rating not of 1 to 4, are left
// out. cards, when given, receives each history's card.
std::vector<RatingHistory> ratingHistories(const std::vector<LoggedAnswer>& answers,
                                           std::vector<std::int64_t>* cards = nullptr);

struct ParameterChoice {
    FittedParameters fitted;
    Fitness inUse, fit;  // each on the same log
    bool kept = false;   // fitted, and of a lower log loss
};

// The fit, and whether it replaces the parameters in use.
ParameterChoice chooseParameters(const std::vector<RatingHistory>& log, const Parameters& inUse);

// What the fit found, in words and figures, for the learner.
std::string fitReport(const ParameterChoice& choice, size_t reviews);

// The simulated outcomes of each desired retention, the cheapest marked.
std::string adviceReport(const std::vector<RetentionOutcome>& outcomes, const Simulation& simulation);

struct OptimizeRequest {
    std::optional<std::unordered_set<std::int64_t>> cards;  // those of a list; every card when none
    SchedulerSettings scheduler{};  // its parameters those in use
    int newPerDay = 20;
    std::int64_t now = 0;  // Unix seconds
};

// Fits, keeps the fit (in use only if better, the cards then replayed from
// the log with it, their due days kept), and writes both reports to out.
bool optimizeParameters(ReviewStore& store, const OptimizeRequest& request, std::ostream& out, StoreFailure& failure);
