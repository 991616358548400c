#include "fsrs.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "fsrs_memory.h"
#include "local_time.h"

const Parameters kDefaultParameters = {0.212,  1.2931, 2.3065, 8.2956, 6.4133, 0.8334, 3.0194,
                                       0.001,  1.8722, 0.1666, 0.796,  1.4835, 0.0614, 0.2629,
                                       1.6483, 0.6014, 1.8729, 0.5425, 0.0912, 0.0658, 0.1542};

namespace {

constexpr std::int64_t kMinute = 60;
constexpr std::int64_t kLearningSteps[] = {1 * kMinute, 10 * kMinute};
constexpr std::int64_t kRelearningSteps[] = {10 * kMinute};

int grade(Rating rating) { return static_cast<int>(rating); }

// The memory after a rating, its state and step left as they were.
CardMemory rememberRating(const Parameters& w, const CardMemory& card, const RatingGiven& given) {
    CardMemory next = card;
    next.lastDay = given.day;
    const Memory<double> memory =
        card.state == CardState::New
            ? firstMemory(w, given.rating)
            : nextMemory(w, {card.stability, card.difficulty}, given.rating, static_cast<double>(given.day - card.lastDay));
    next.stability = memory.stability;
    next.difficulty = memory.difficulty;
    return next;
}

// The interval in days of a card that graduates or stays in review, fuzzed
// where asked: a draw from a range that widens with the interval, never at
// or below the days the card has already waited when its interval is longer.
int reviewDays(const SchedulerSettings& settings, double stability, double fuzzDraw, std::int64_t elapsed) {
    const int days = intervalDays(settings.w, stability, settings.retention, settings.maximumInterval);
    if (!settings.fuzz || days < 2.5) return days;
    const struct {
        double from, to, share;
    } ranges[] = {{2.5, 7, 0.15}, {7, 20, 0.1}, {20, 1e300, 0.05}};
    double spread = 1;
    for (const auto& range : ranges) spread += range.share * std::max(std::min<double>(days, range.to) - range.from, 0.0);
    int least = std::max(2, static_cast<int>(std::lround(days - spread)));
    if (days > elapsed) least = static_cast<int>(std::max<std::int64_t>(least, elapsed + 1));
    const int most = std::min(static_cast<int>(std::lround(days + spread)), settings.maximumInterval);
    least = std::min(least, most);
    const int drawn = least + static_cast<int>(std::floor(fuzzDraw * (most - least + 1)));
    return std::min(drawn, most);
}

Scheduled afterDays(const CardMemory& memory, int days) { return {memory, days * kSecondsPerDay, days}; }

// A review card passed: the three passing ratings' intervals, each from its
// own stability, kept in order (Hard at most Good, Easy at least a day past
// Good), as the reference schedulers keep them.
Scheduled passedReview(const CardMemory& card, const RatingGiven& given, const SchedulerSettings& settings) {
    const Rating passing[] = {Rating::Hard, Rating::Good, Rating::Easy};
    CardMemory memories[3];
    int days[3];
    for (size_t i = 0; i < 3; ++i) {
        memories[i] = rememberRating(settings.w, card, {passing[i], given.day, given.fuzzDraw});
        days[i] = reviewDays(settings, memories[i].stability, given.fuzzDraw, given.day - card.lastDay);
    }
    days[0] = std::min(days[0], days[1]);
    days[1] = std::min(std::max(days[1], days[0] + 1), settings.maximumInterval);
    days[2] = std::min(std::max(days[2], days[1] + 1), settings.maximumInterval);
    const size_t chosen = static_cast<size_t>(grade(given.rating) - grade(Rating::Hard));
    return afterDays(memories[chosen], days[chosen]);
}

template <size_t count>
Scheduled stepped(const CardMemory& memory, const RatingGiven& given, const SchedulerSettings& settings,
                  const std::int64_t (&steps)[count]) {
    Scheduled next{memory, 0};
    const auto graduate = [&] {
        next.memory.state = CardState::Review;
        next.memory.step = 0;
        return afterDays(next.memory, reviewDays(settings, memory.stability, given.fuzzDraw, 0));
    };
    const size_t step = std::min(static_cast<size_t>(std::max(memory.step, 0)), count - 1);
    switch (given.rating) {
    case Rating::Again:
        next.memory.step = 0;
        next.intervalSeconds = steps[0];
        return next;
    case Rating::Hard:
        if (step > 0) next.intervalSeconds = steps[step];
        else if (count > 1) next.intervalSeconds = (steps[0] + steps[1]) / 2;
        else next.intervalSeconds = steps[0] * 3 / 2;
        return next;
    case Rating::Good:
        if (step + 1 >= count) return graduate();
        next.memory.step = static_cast<int>(step + 1);
        next.intervalSeconds = steps[step + 1];
        return next;
    case Rating::Easy:
        return graduate();
    }
    return next;
}

}  // namespace

double recallProbability(const Parameters& w, double elapsedDays, double stability) {
    return recallAfter(w, elapsedDays, stability);
}

int intervalDays(const Parameters& w, double stability, double retention, int maximumDays) {
    const double days = stability / forgettingFactor(w) * (std::pow(retention, -1 / w[20]) - 1);
    return static_cast<int>(std::clamp(std::round(days), 1.0, static_cast<double>(maximumDays)));
}

Scheduled schedule(const CardMemory& card, const RatingGiven& given, const SchedulerSettings& settings) {
    CardMemory memory = rememberRating(settings.w, card, given);
    switch (card.state) {
    case CardState::New:
        memory.state = CardState::Learning;
        memory.step = 0;
        return stepped(memory, given, settings, kLearningSteps);
    case CardState::Learning:
        return stepped(memory, given, settings, kLearningSteps);
    case CardState::Relearning:
        return stepped(memory, given, settings, kRelearningSteps);
    case CardState::Review:
        if (given.rating == Rating::Again) {
            memory.state = CardState::Relearning;
            memory.step = 0;
            return {memory, kRelearningSteps[0]};
        }
        return passedReview(card, given, settings);
    }
    return {memory, 0};
}

namespace {

struct Range {
    double least, most;
};

// The ranges the reference libraries clip a learner's parameters into: past
// them the formulas divide by zero or overflow.
constexpr Range kParameterRanges[] = {
    {0.001, 100}, {0.001, 100}, {0.001, 100}, {0.001, 100}, {1, 10},    {0.001, 4}, {0.001, 4},
    {0.001, 0.75}, {0, 4.5},    {0, 0.8},     {0.001, 3.5}, {0.001, 5}, {0.001, 0.25}, {0.001, 0.9},
    {0, 4},        {0, 1},      {1, 6},       {0, 2},       {0, 2},     {0.01, 0.8}, {0.1, 0.8},
};

std::string shortNumber(double value) {
    std::ostringstream text;
    text << value;
    return text.str();
}

}  // namespace

Parameters parametersWithinRanges(const Parameters& w) {
    Parameters clipped = w;
    for (size_t i = 0; i < clipped.size(); ++i) clipped[i] = std::clamp(w[i], kParameterRanges[i].least, kParameterRanges[i].most);
    return clipped;
}

Parameters clippedParameters(const Parameters& w, std::vector<std::string>& changes) {
    const Parameters clipped = parametersWithinRanges(w);
    for (size_t i = 0; i < clipped.size(); ++i) {
        const Range range = kParameterRanges[i];
        if (clipped[i] != w[i])
            changes.push_back("w" + std::to_string(i) + " = " + shortNumber(w[i]) + " is outside " +
                              shortNumber(range.least) + " to " + shortNumber(range.most) + ": " +
                              shortNumber(clipped[i]) + " is used");
    }
    return clipped;
}

std::optional<Parameters> parametersFrom(const std::string& text) {
    Parameters parameters{};
    // Optimisers print a list in brackets: "[0.212, 1.2931, ...]".
    std::string spaced = text;
    const size_t open = spaced.find_first_not_of(" \t"), close = spaced.find_last_not_of(" \t\n");
    if (open != std::string::npos && spaced[open] == '[' && spaced[close] == ']') {
        spaced[open] = ' ';
        spaced[close] = ' ';
    }
    std::replace(spaced.begin(), spaced.end(), ',', ' ');
    std::istringstream in(spaced);
    size_t count = 0;
    std::string word;
    while (in >> word) {
        char* end = nullptr;
        const double value = std::strtod(word.c_str(), &end);
        if (count == parameters.size() || *end != '\0' || !std::isfinite(value)) return std::nullopt;
        parameters[count++] = value;
    }
    if (count != parameters.size()) return std::nullopt;
    return parameters;
}
