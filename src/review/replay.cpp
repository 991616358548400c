#include "replay.h"

#include "local_time.h"

namespace {

// splitmix64's step: integers alone, so that every platform draws alike.
std::uint64_t mixed(std::uint64_t x) {
    x += 0x9E3779B97F4A7C15ULL;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ULL;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBULL;
    return x ^ (x >> 31);
}

}  // namespace

double fuzzDraw(std::uint64_t wordsHash, std::size_t reviewsBefore) {
    // The hash mixed before the count is added, so that no two cards' draws
    // are the same sequence shifted.
    const std::uint64_t x = mixed(mixed(wordsHash) + static_cast<std::uint64_t>(reviewsBefore));
    return static_cast<double>(x >> 11) * (1.0 / 9007199254740992.0);  // 53 bits over 2^53
}

Replay replayed(const std::vector<LoggedRating>& reviews, std::uint64_t wordsHash, const SchedulerSettings& settings) {
    Replay replay;
    CardMemory memory;
    replay.statesBefore.reserve(reviews.size());
    for (size_t i = 0; i < reviews.size(); ++i) {
        const LoggedRating& review = reviews[i];
        replay.statesBefore.push_back(memory.state);
        replay.lastDraw = fuzzDraw(wordsHash, i);
        replay.last = schedule(memory, {review.rating, review.day, replay.lastDraw}, settings);
        memory = replay.last.memory;
    }
    if (!reviews.empty()) replay.due = dueAfter(reviews.back().reviewedAtMs / 1000, replay.last);
    return replay;
}

std::int64_t dueAfter(std::int64_t answeredAtSeconds, const Scheduled& after) {
    if (after.intervalDays == 0) return answeredAtSeconds + after.intervalSeconds;
    return dayStartsAt(after.memory.lastDay + after.intervalDays);
}
