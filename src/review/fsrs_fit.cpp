#include "fsrs_fit.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>
#include <random>

namespace {

// A number with its derivatives by each of the 21 parameters, carried
// through every formula (forward-mode differentiation): one pass over a
// card's history gives each item's loss and gradient.
struct Dual {
    double v = 0;
    Gradient d{};
    Dual() = default;
    Dual(double value) : v(value) {}  // a constant: no derivatives
};

double valueOf(const Dual& x) { return x.v; }

// x's derivatives scaled by a, plus y's scaled by b.
Dual combined(double value, const Dual& x, double a, const Dual& y, double b) {
    Dual r(value);
    for (size_t i = 0; i < r.d.size(); ++i) r.d[i] = a * x.d[i] + b * y.d[i];
    return r;
}
Dual scaled(double value, const Dual& x, double a) {
    Dual r(value);
    for (size_t i = 0; i < r.d.size(); ++i) r.d[i] = a * x.d[i];
    return r;
}

Dual operator+(const Dual& x, const Dual& y) { return combined(x.v + y.v, x, 1, y, 1); }
Dual operator-(const Dual& x, const Dual& y) { return combined(x.v - y.v, x, 1, y, -1); }
Dual operator*(const Dual& x, const Dual& y) { return combined(x.v * y.v, x, y.v, y, x.v); }
Dual operator/(const Dual& x, const Dual& y) { return combined(x.v / y.v, x, 1 / y.v, y, -x.v / (y.v * y.v)); }
Dual operator-(const Dual& x) { return scaled(-x.v, x, -1); }
Dual operator+(const Dual& x, double c) { return scaled(x.v + c, x, 1); }
Dual operator+(double c, const Dual& x) { return x + c; }
Dual operator-(const Dual& x, double c) { return scaled(x.v - c, x, 1); }
Dual operator-(double c, const Dual& x) { return scaled(c - x.v, x, -1); }
Dual operator*(const Dual& x, double c) { return scaled(x.v * c, x, c); }
Dual operator/(const Dual& x, double c) { return scaled(x.v / c, x, 1 / c); }
Dual operator/(double c, const Dual& x) { return scaled(c / x.v, x, -c / (x.v * x.v)); }
Dual exp(const Dual& x) {
    const double e = std::exp(x.v);
    return scaled(e, x, e);
}
Dual log(const Dual& x) { return scaled(std::log(x.v), x, 1 / x.v); }
// b^e = exp(e ln b): by b, e b^(e-1); by e, b^e ln b.
Dual power(const Dual& base, const Dual& exponent) {
    const double value = std::pow(base.v, exponent.v);
    return combined(value, base, exponent.v * std::pow(base.v, exponent.v - 1), exponent, value * std::log(base.v));
}

// Predictions are kept off 0 and 1, where the log loss is infinite.
constexpr double kLeastPrediction = 1e-6;

// Calls visit(predicted recall, recalled) for each item of a history: each
// review on a later day than the one before.
template <typename Number, typename Visit>
Memory<Number> forEachItem(const Weights<Number>& w, const RatingHistory& history, Visit visit) {
    Memory<Number> memory = firstMemory(w, history.front().rating);
    for (size_t i = 1; i < history.size(); ++i) {
        const double elapsed = static_cast<double>(history[i].day - history[i - 1].day);
        if (elapsed >= 1) {
            const Number recall = recallAfter(w, elapsed, memory.stability);
            visit(fsrs_memory::heldWithin(recall, kLeastPrediction, 1 - kLeastPrediction),
                  history[i].rating != Rating::Again);
        }
        memory = nextMemory(w, memory, history[i].rating, elapsed);
    }
    return memory;
}

Weights<Dual> differentiable(const Parameters& w) {
    Weights<Dual> dual;
    for (size_t i = 0; i < w.size(); ++i) {
        dual[i] = Dual(w[i]);
        dual[i].d[i] = 1;
    }
    return dual;
}

void addCardLoss(const Weights<Dual>& w, const RatingHistory& history, CardLoss& sum) {
    if (history.empty()) return;
    forEachItem(w, history, [&sum](const Dual& recall, bool recalled) {
        const Dual loss = recalled ? -log(recall) : -log(1 - recall);
        sum.loss += loss.v;
        for (size_t i = 0; i < sum.gradient.size(); ++i) sum.gradient[i] += loss.d[i];
        ++sum.items;
    });
}

size_t itemsOf(const RatingHistory& history) {
    size_t items = 0;
    for (size_t i = 1; i < history.size(); ++i) items += history[i].day - history[i - 1].day >= 1 ? 1 : 0;
    return items;
}

constexpr int kBins = 20;

// Bins on a scale that widens towards 0, where few predictions fall.
int binOf(double prediction) {
    const int bin = static_cast<int>(std::floor(std::exp(prediction * std::log(kBins + 1.0)))) - 1;
    return std::clamp(bin, 0, kBins - 1);
}

// The optimiser's published settings.
constexpr int kEpochs = 5;
constexpr size_t kBatchItems = 512;
constexpr double kLearningRate = 4e-2;
constexpr double kPi = 3.14159265358979323846;
constexpr double kBeta1 = 0.9, kBeta2 = 0.999, kAdamEpsilon = 1e-8;

// How far each parameter strays across learners, and the pull's weight.
constexpr Parameters kSpreads = {6.43, 9.66, 17.58, 27.85, 0.57, 0.28, 0.6,  0.12, 0.39, 0.18, 0.33,
                                 0.3,  0.09, 0.16,  0.57,  0.25, 1.03, 0.31, 0.32, 0.14, 0.27};
constexpr double kPullWeight = 0.5;

struct Adam {
    Gradient moment{}, square{};
    int steps = 0;
};

// One step of Adam on the mean gradient of a batch, the rate following a
// cosine from the full rate down to 0 over all the steps, then the
// parameters clipped to their ranges.
void adamStep(Parameters& w, Adam& adam, const Gradient& sum, size_t items, int totalSteps) {
    ++adam.steps;
    const double rate = kLearningRate * 0.5 * (1 + std::cos(kPi * (adam.steps - 1) / totalSteps));
    for (size_t i = 0; i < w.size(); ++i) {
        const double g = sum[i] / static_cast<double>(items);
        adam.moment[i] = kBeta1 * adam.moment[i] + (1 - kBeta1) * g;
        adam.square[i] = kBeta2 * adam.square[i] + (1 - kBeta2) * g * g;
        const double moment = adam.moment[i] / (1 - std::pow(kBeta1, adam.steps));
        const double square = adam.square[i] / (1 - std::pow(kBeta2, adam.steps));
        w[i] -= rate * moment / (std::sqrt(square) + kAdamEpsilon);
    }
    w = parametersWithinRanges(w);
}

// One pass over the cards in a new random order, a step after every batch
// of whole cards that holds kBatchItems items or more.
void epoch(Parameters& w, const Parameters& start, Adam& adam, const std::vector<const RatingHistory*>& cards,
           size_t items, std::mt19937_64& random, int totalSteps) {
    std::vector<const RatingHistory*> order = cards;
    std::shuffle(order.begin(), order.end(), random);
    CardLoss batch;
    Weights<Dual> dual = differentiable(w);
    for (size_t c = 0; c < order.size(); ++c) {
        addCardLoss(dual, *order[c], batch);
        if (batch.items >= kBatchItems || (c + 1 == order.size() && batch.items > 0)) {
            const CardLoss pull = startPull(w, start, static_cast<double>(batch.items) / static_cast<double>(items));
            for (size_t i = 0; i < w.size(); ++i) batch.gradient[i] += pull.gradient[i];
            adamStep(w, adam, batch.gradient, batch.items, totalSteps);
            dual = differentiable(w);
            batch = {};
        }
    }
}

// The log loss of a first rating's cards at their next review, counted by
// the days elapsed: days -> (recalled, all).
using FirstReviews = std::map<std::int64_t, std::pair<double, double>>;

std::array<FirstReviews, 4> firstReviewsByRating(const std::vector<RatingHistory>& cards) {
    std::array<FirstReviews, 4> found;
    for (const RatingHistory& history : cards) {
        const auto next = std::find_if(history.begin(), history.end(),
                                       [&history](const DatedRating& r) { return r.day > history.front().day; });
        if (next == history.end()) continue;
        auto& counts = found[static_cast<size_t>(history.front().rating) - 1][next->day - history.front().day];
        counts.first += next->rating != Rating::Again ? 1 : 0;
        counts.second += 1;
    }
    return found;
}

// The stability whose forgetting curve (with the default decay) best fits
// these reviews by log loss, pulled a little towards the default: searched
// on a fine logarithmic grid from 0.1 to 100 days.
double fittedStability(const FirstReviews& reviews, double byDefault) {
    constexpr int kSteps = 1000;
    constexpr double kLeast = 0.1, kMost = 100, kPull = 1.0 / 16;
    Parameters w = kDefaultParameters;
    double best = byDefault, bestLoss = INFINITY;
    for (int step = 0; step <= kSteps; ++step) {
        const double s = kLeast * std::pow(kMost / kLeast, static_cast<double>(step) / kSteps);
        double loss = kPull * std::abs(s - byDefault);
        for (const auto& [days, counts] : reviews) {
            const double r = std::clamp(recallAfter(w, static_cast<double>(days), s), kLeastPrediction, 1 - kLeastPrediction);
            loss -= counts.first * std::log(r) + (counts.second - counts.first) * std::log(1 - r);
        }
        if (loss < bestLoss) {
            bestLoss = loss;
            best = s;
        }
    }
    return best;
}

// Weighted pool-adjacent-violators: the nearest non-decreasing values.
std::array<double, 4> inOrder(std::array<double, 4> values, std::array<double, 4> weights) {
    std::vector<std::pair<double, double>> pools;  // (mean, weight), each pool of its ratings
    std::vector<size_t> sizes;
    for (size_t i = 0; i < values.size(); ++i) {
        pools.push_back({values[i], weights[i]});
        sizes.push_back(1);
        while (pools.size() > 1 && pools[pools.size() - 2].first > pools.back().first) {
            auto [mean, weight] = pools.back();
            const size_t size = sizes.back();
            pools.pop_back();
            sizes.pop_back();
            auto& before = pools.back();
            before.first = (before.first * before.second + mean * weight) / (before.second + weight);
            before.second += weight;
            sizes.back() += size;
        }
    }
    std::array<double, 4> ordered{};
    size_t at = 0;
    for (size_t p = 0; p < pools.size(); ++p)
        for (size_t k = 0; k < sizes[p]; ++k) ordered[at++] = pools[p].first;
    return ordered;
}

}  // namespace

CardLoss cardLoss(const Parameters& w, const RatingHistory& history) {
    CardLoss sum;
    addCardLoss(differentiable(w), history, sum);
    return sum;
}

CardLoss startPull(const Parameters& w, const Parameters& start, double share) {
    CardLoss pull;
    for (size_t i = 0; i < w.size(); ++i) {
        const double scale = kPullWeight * share / (kSpreads[i] * kSpreads[i]);
        pull.loss += scale * (w[i] - start[i]) * (w[i] - start[i]);
        pull.gradient[i] = 2 * scale * (w[i] - start[i]);
    }
    return pull;
}

size_t itemCount(const std::vector<RatingHistory>& cards) {
    size_t items = 0;
    for (const RatingHistory& history : cards) items += itemsOf(history);
    return items;
}

Fitness fitness(const Parameters& w, const std::vector<RatingHistory>& cards) {
    double loss = 0;
    std::array<double, kBins> predicted{}, actual{}, counts{};
    size_t items = 0;
    for (const RatingHistory& history : cards) {
        if (history.empty()) continue;
        forEachItem(w, history, [&](double recall, bool recalled) {
            loss -= std::log(recalled ? recall : 1 - recall);
            const auto bin = static_cast<size_t>(binOf(recall));
            predicted[bin] += recall;
            actual[bin] += recalled ? 1 : 0;
            counts[bin] += 1;
            ++items;
        });
    }
    if (items == 0) return {};
    double squares = 0;
    for (size_t b = 0; b < counts.size(); ++b)
        if (counts[b] > 0) squares += std::pow(predicted[b] / counts[b] - actual[b] / counts[b], 2) * counts[b];
    const auto n = static_cast<double>(items);
    return {loss / n, std::sqrt(squares / n), items};
}

std::array<double, 4> initialStabilities(const std::vector<RatingHistory>& cards) {
    const std::array<FirstReviews, 4> reviews = firstReviewsByRating(cards);
    std::array<double, 4> fitted{}, counts{};
    double logRatios = 0, counted = 0;
    for (size_t r = 0; r < 4; ++r) {
        for (const auto& entry : reviews[r]) counts[r] += entry.second.second;
        if (counts[r] == 0) continue;
        fitted[r] = fittedStability(reviews[r], kDefaultParameters[r]);
        logRatios += counts[r] * std::log(fitted[r] / kDefaultParameters[r]);
        counted += counts[r];
    }
    if (counted == 0) return {kDefaultParameters[0], kDefaultParameters[1], kDefaultParameters[2], kDefaultParameters[3]};
    // A rating no card began with: its default, scaled as the others are on the whole.
    std::array<double, 4> weights{};
    for (size_t r = 0; r < 4; ++r) {
        if (counts[r] == 0) fitted[r] = kDefaultParameters[r] * std::exp(logRatios / counted);
        weights[r] = counts[r] > 0 ? counts[r] : 1e-3;
    }
    return inOrder(fitted, weights);
}

FittedParameters fittedParameters(const std::vector<RatingHistory>& cards, std::uint64_t seed) {
    const size_t items = itemCount(cards);
    if (items < kLeastItemsForInitialStabilities) return {kDefaultParameters, FitReach::Nothing, items};
    Parameters w = kDefaultParameters;
    const std::array<double, 4> initial = initialStabilities(cards);
    std::copy(initial.begin(), initial.end(), w.begin());
    w = parametersWithinRanges(w);
    if (items < kLeastItemsForAll) return {w, FitReach::InitialStabilities, items};
    std::vector<const RatingHistory*> trained;
    for (const RatingHistory& history : cards)
        if (itemsOf(history) > 0) trained.push_back(&history);
    const int totalSteps = kEpochs * static_cast<int>((items + kBatchItems - 1) / kBatchItems);
    std::mt19937_64 random(seed);
    Adam adam;
    const Parameters start = w;
    for (int e = 0; e < kEpochs; ++e) epoch(w, start, adam, trained, items, random, totalSteps);
    return {w, FitReach::All, items};
}

Memory<double> memoryAfter(const Parameters& w, const RatingHistory& history) {
    return forEachItem(w, history, [](double, bool) {});
}
