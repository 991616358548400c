#include "review_texts.h"

#include <algorithm>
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

std::string shortWaitText(std::int64_t seconds) {
    const double exact = static_cast<double>(seconds);
    if (seconds < kSecondsPerHour) return std::to_string(std::max(1LL, std::llround(exact / 60))) + "m";
    if (seconds < kSecondsPerDay) return std::to_string(std::llround(exact / kSecondsPerHour)) + "h";
    const std::int64_t days = seconds / kSecondsPerDay;
    // Months and years as a learner counts them, roughly: a key line is no calendar.
    if (days < 31) return std::to_string(days) + "d";
    if (days < 365) return std::to_string(std::max(1LL, std::llround(static_cast<double>(days) / 30.4))) + "mo";
    return std::to_string(std::llround(static_cast<double>(days) / 365.25)) + "y";
}

std::string ratingKeysText(const std::array<std::int64_t, 4>& waits, Rating judged) {
    static const char* const kNames[] = {"Again", "Hard", "Good", "Easy"};
    std::string text = "Rate it yourself:";
    for (int key = 1; key <= 4; ++key) {
        const std::string choice =
            std::to_string(key) + ' ' + kNames[key - 1] + ' ' + shortWaitText(waits[static_cast<size_t>(key - 1)]);
        text += key == 1 ? " " : "  ";
        text += static_cast<int>(judged) == key ? '[' + choice + ']' : choice;
    }
    return text;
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
