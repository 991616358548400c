#include "retention_advice.h"

#include <algorithm>
#include <limits>
#include <random>

namespace {

struct SimulatedCard {
    Memory<double> memory;
    std::int64_t lastDay;
};

template <size_t count>
Rating drawnRating(const std::array<double, count>& shares, int firstGrade, std::mt19937_64& random) {
    std::discrete_distribution<int> draw(shares.begin(), shares.end());
    return static_cast<Rating>(firstGrade + draw(random));
}

// The same-day Goods that take a first rating through the learning steps
// (1 and 10 minutes): Again and Hard stay on the first, Good moves to the
// second, Easy graduates at once.
int stepsAfterFirst(Rating rating) {
    switch (rating) {
    case Rating::Again:
    case Rating::Hard: return 2;
    case Rating::Good: return 1;
    case Rating::Easy: return 0;
    }
    return 0;
}

struct Run {
    const Simulation& simulation;
    std::vector<RatingHistory>* log;
    std::mt19937_64 random;
    std::vector<SimulatedCard> cards;
    std::vector<std::vector<std::uint32_t>> dueOn;  // the cards due on each day
    Simulated outcome;

    void rated(std::uint32_t card, Rating rating, std::int64_t day, double elapsed) {
        SimulatedCard& c = cards[card];
        c.memory = elapsed < 0 ? firstMemory(simulation.w, rating) : nextMemory(simulation.w, c.memory, rating, elapsed);
        c.lastDay = day;
        outcome.reviews += 1;
        if (log) (*log)[card].push_back({rating, day});
    }

    void scheduleNext(std::uint32_t card, std::int64_t day) {
        const int days = intervalDays(simulation.w, cards[card].memory.stability, simulation.retention, kMostInterval);
        if (day + days < static_cast<std::int64_t>(dueOn.size())) dueOn[static_cast<size_t>(day + days)].push_back(card);
    }

    void begin(std::uint32_t card, std::int64_t day) {
        const Rating first = drawnRating(simulation.shares.first, 1, random);
        rated(card, first, day, -1);
        for (int step = stepsAfterFirst(first); step > 0; --step) rated(card, Rating::Good, day, 0);
        scheduleNext(card, day);
    }

    // A lapse is relearnt the same day: Again, then Good after the step.
    void review(std::uint32_t card, std::int64_t day) {
        const auto elapsed = static_cast<double>(day - cards[card].lastDay);
        const double recall = recallAfter(simulation.w, elapsed, cards[card].memory.stability);
        const bool recalled = std::uniform_real_distribution<double>(0, 1)(random) < recall;
        rated(card, recalled ? drawnRating(simulation.shares.passing, 2, random) : Rating::Again, day, elapsed);
        if (!recalled) rated(card, Rating::Good, day, 0);
        scheduleNext(card, day);
    }

    static constexpr int kMostInterval = 36500;
};

}  // namespace

RatingShares ratingSharesOf(const std::vector<RatingHistory>& cards) {
    std::array<double, 4> first{};
    std::array<double, 3> passing{};
    for (const RatingHistory& history : cards) {
        if (history.empty()) continue;
        first[static_cast<size_t>(history.front().rating) - 1] += 1;
        for (size_t i = 1; i < history.size(); ++i)
            if (history[i].day > history[i - 1].day && history[i].rating != Rating::Again)
                passing[static_cast<size_t>(history[i].rating) - 2] += 1;
    }
    RatingShares shares;
    const auto any = [](const auto& counts) { return std::any_of(counts.begin(), counts.end(), [](double n) { return n > 0; }); };
    if (any(first)) shares.first = first;
    if (any(passing)) shares.passing = passing;
    return shares;
}

Simulated simulated(const Simulation& simulation, std::vector<RatingHistory>* log) {
    Run run{simulation, log, std::mt19937_64(simulation.seed), {}, {}, {}};
    run.cards.resize(simulation.cards);
    run.dueOn.resize(static_cast<size_t>(simulation.days));
    if (log) log->assign(simulation.cards, {});
    std::uint32_t next = 0;
    for (std::int64_t day = 0; day < simulation.days; ++day) {
        std::vector<std::uint32_t> due;
        due.swap(run.dueOn[static_cast<size_t>(day)]);
        for (std::uint32_t card : due) run.review(card, day);
        for (int n = 0; n < simulation.newPerDay && next < simulation.cards; ++n) run.begin(next++, day);
    }
    run.outcome.learned = next;
    for (std::uint32_t card = 0; card < next; ++card)
        run.outcome.remembered += recallAfter(simulation.w, static_cast<double>(simulation.days - run.cards[card].lastDay),
                                              run.cards[card].memory.stability);
    if (log) log->resize(next);
    return run.outcome;
}

std::vector<RetentionOutcome> retentionOutcomes(Simulation simulation) {
    std::vector<RetentionOutcome> outcomes;
    for (int percent = 70; percent <= 95; percent += 5) {
        simulation.retention = percent / 100.0;
        const Simulated result = simulated(simulation);
        const double learned = std::max<double>(static_cast<double>(result.learned), 1);
        outcomes.push_back({simulation.retention, result.reviews / simulation.days, result.remembered / learned,
                            result.remembered > 0 ? result.reviews / result.remembered : std::numeric_limits<double>::infinity()});
    }
    return outcomes;
}

size_t cheapestOutcome(const std::vector<RetentionOutcome>& outcomes) {
    const auto cheapest = std::min_element(outcomes.begin(), outcomes.end(), [](const auto& a, const auto& b) {
        return a.reviewsPerRemembered < b.reviewsPerRemembered;
    });
    return static_cast<size_t>(cheapest - outcomes.begin());
}
