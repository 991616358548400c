// FSRS-6's memory formulas, written once for any number type: plain
// doubles for the scheduler, numbers carrying their derivatives for the fit
// of the parameters. Number needs +, -, *, / (with doubles too), exp, log
// and power found by argument-dependent lookup (or std's for double), and
// valueOf for comparisons.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>

#include "fsrs.h"

inline double valueOf(double x) { return x; }
inline double power(double base, double exponent) { return std::pow(base, exponent); }

template <typename Number>
using Weights = std::array<Number, 21>;

template <typename Number>
struct Memory {
    Number stability, difficulty;
};

namespace fsrs_memory {

inline int grade(Rating rating) { return static_cast<int>(rating); }

// The number held within [least, most]; held, it no longer moves with the
// parameters.
template <typename Number>
Number heldWithin(const Number& x, double least, double most) {
    if (valueOf(x) < least) return Number(least);
    if (valueOf(x) > most) return Number(most);
    return x;
}

template <typename Number>
Number unclampedInitialDifficulty(const Weights<Number>& w, Rating rating) {
    using std::exp;
    return w[4] - exp(w[5] * static_cast<double>(grade(rating) - 1)) + 1.0;
}

template <typename Number>
Number nextDifficulty(const Weights<Number>& w, const Number& difficulty, Rating rating) {
    const Number moved = difficulty - w[6] * static_cast<double>(grade(rating) - 3) * (10.0 - difficulty) / 9.0;
    const Number reverted = w[7] * unclampedInitialDifficulty(w, Rating::Easy) + (1.0 - w[7]) * moved;
    return heldWithin(reverted, 1, 10);
}

template <typename Number>
Number sameDayStability(const Weights<Number>& w, const Number& stability, Rating rating) {
    using std::exp;
    Number increase = exp(w[17] * (static_cast<double>(grade(rating) - 3) + w[18])) * power(stability, -w[19]);
    if (rating != Rating::Again && valueOf(increase) < 1) increase = Number(1.0);
    return stability * increase;
}

template <typename Number>
Number recalledStability(const Weights<Number>& w, const Memory<Number>& m, const Number& recall, Rating rating) {
    using std::exp;
    Number growth = exp(w[8]) * (11.0 - m.difficulty) * power(m.stability, -w[9]) * (exp(w[10] * (1.0 - recall)) - 1.0);
    if (rating == Rating::Hard) growth = growth * w[15];
    if (rating == Rating::Easy) growth = growth * w[16];
    return m.stability * (1.0 + growth);
}

template <typename Number>
Number forgottenStability(const Weights<Number>& w, const Memory<Number>& m, const Number& recall) {
    using std::exp;
    const Number longTerm = w[11] * power(m.difficulty, -w[12]) * (power(m.stability + 1.0, w[13]) - 1.0) *
                            exp(w[14] * (1.0 - recall));
    const Number shortTermBound = m.stability / exp(w[17] * w[18]);
    return valueOf(longTerm) < valueOf(shortTermBound) ? longTerm : shortTermBound;
}

}  // namespace fsrs_memory

// The factor that makes recall 0.9 after as many days as the stability.
template <typename Number>
Number forgettingFactor(const Weights<Number>& w) {
    return power(Number(0.9), -1.0 / w[20]) - 1.0;
}

template <typename Number>
Number recallAfter(const Weights<Number>& w, double elapsedDays, const Number& stability) {
    return power(1.0 + forgettingFactor(w) * elapsedDays / stability, -w[20]);
}

// A new card's memory after its first rating.
template <typename Number>
Memory<Number> firstMemory(const Weights<Number>& w, Rating rating) {
    using namespace fsrs_memory;
    const Number& initial = w[static_cast<size_t>(grade(rating) - 1)];
    constexpr double kLeastFirstStability = 0.1;
    return {valueOf(initial) < kLeastFirstStability ? Number(kLeastFirstStability) : initial,
            heldWithin(unclampedInitialDifficulty(w, rating), 1, 10)};
}

// The memory after a rating elapsedDays after the last (0: the same day):
// the stability from the old difficulty, then the difficulty.
template <typename Number>
Memory<Number> nextMemory(const Weights<Number>& w, const Memory<Number>& m, Rating rating, double elapsedDays) {
    using namespace fsrs_memory;
    Number stability = m.stability;
    if (elapsedDays < 1) {
        stability = sameDayStability(w, m.stability, rating);
    } else {
        const Number recall = recallAfter(w, elapsedDays, m.stability);
        stability = rating == Rating::Again ? forgottenStability(w, m, recall) : recalledStability(w, m, recall, rating);
    }
    return {heldWithin(stability, kLeastStability, kMostStability), nextDifficulty(w, m.difficulty, rating)};
}
