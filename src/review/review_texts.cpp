#include "review_texts.h"

#include <cmath>

#include "counted.h"
#include "local_time.h"

std::string nextReviewText(std::int64_t intervalSeconds) {
    const double seconds = static_cast<double>(intervalSeconds);
    if (intervalSeconds < kSecondsPerHour) return "Next: in " + counted(std::max(1LL, std::llround(seconds / 60)), "minute");
    if (intervalSeconds < kSecondsPerDay) return "Next: in " + counted(std::llround(seconds / kSecondsPerHour), "hour");
    return "Next: in " + counted(intervalSeconds / kSecondsPerDay, "day");
}

std::string countsText(const QueueCounts& counts) {
    return "Due " + std::to_string(counts.due) + "  New " + std::to_string(counts.fresh) + "  Learning " +
           std::to_string(counts.learning);
}

std::string tallyText(const SessionTally& tally) {
    return "Reviewed " + counted(static_cast<long long>(tally.reviewed), "card") + ", " +
           std::to_string(tally.learned) + " of them new; right the first time: " +
           std::to_string(tally.rightFirstTime) + ".\nDue tomorrow: " + dueTomorrowText(tally.dueTomorrow) +
           "; in the next 7 days: " + std::to_string(tally.dueWithinWeek) + ".\n";
}

std::string dueTomorrowText(const DayCount& tomorrow) {
    std::string text = std::to_string(tomorrow.cards);
    if (tomorrow.heldBack == 0) return text;
    return text + ", " + std::to_string(tomorrow.heldBack) + " of them because their other side is asked today";
}
