#include "review_texts.h"

#include <cmath>

#include "counted.h"
#include "local_time.h"

std::string fromNowText(std::int64_t seconds) {
    const double exact = static_cast<double>(seconds);
    if (seconds < kSecondsPerHour) return "in " + counted(std::max(1LL, std::llround(exact / 60)), "minute");
    if (seconds < kSecondsPerDay) return "in " + counted(std::llround(exact / kSecondsPerHour), "hour");
    return "in " + counted(seconds / kSecondsPerDay, "day");
}

std::string nextReviewText(std::int64_t intervalSeconds) { return "Next: " + fromNowText(intervalSeconds); }

std::string stepWaitText(std::int64_t millisecondsLeft) {
    constexpr std::int64_t kSecond = 1000, kMinute = 60 * kSecond;
    const auto roundedUp = [millisecondsLeft](std::int64_t unit) {
        return static_cast<std::uint64_t>(std::max<std::int64_t>(1, (millisecondsLeft + unit - 1) / unit));
    };
    // Counted in seconds once fewer than 60 are left.
    const std::string left = millisecondsLeft > kMinute - kSecond ? counted(roundedUp(kMinute), "minute")
                                                                  : counted(roundedUp(kSecond), "second");
    return "Next card in " + left + "; Enter ends the session";
}

std::string learningLeftText(size_t cards, std::int64_t secondsToFirst) {
    if (cards == 0) return "";
    const std::string when = secondsToFirst <= 0 ? "now" : fromNowText(secondsToFirst);
    return "Still learning: " + counted(cards, "card") + (cards == 1 ? ", due" : ", the first due") +
           " again " + when + ".\n";
}

std::string countsText(const QueueCounts& counts) {
    return "Due " + std::to_string(counts.due) + "  New " + std::to_string(counts.fresh) + "  Learning " +
           std::to_string(counts.learning);
}

std::string tallyText(const SessionTally& tally) {
    return "Reviewed " + counted(static_cast<long long>(tally.reviewed), "card") + ", " +
           std::to_string(tally.learned) + " of them new; right the first time: " +
           std::to_string(tally.rightFirstTime) + ".\nDue tomorrow: " + std::to_string(tally.dueTomorrow) +
           "; in the next 7 days: " + std::to_string(tally.dueWithinWeek) + ".\n";
}
