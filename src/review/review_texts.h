// The texts of a review that are made of figures, pure.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "due_days.h"
#include "fsrs.h"
#include "review_queue.h"

// "in 10 minutes", "in 3 hours", "in 1 day".
std::string fromNowText(std::int64_t seconds);

// "Next: in 10 minutes", "Next: in 3 hours", "Next: in 1 day".
std::string nextReviewText(std::int64_t intervalSeconds);

// A wait as short as a key line can take: "10m", "5h", "3d", "4mo", "2y".
std::string shortWaitText(std::int64_t seconds);

// The keys after a verdict with the wait each would give, the judged
// rating's in brackets: "Rate it yourself: 1 Again 10m  [2 Hard 1d]  3 Good
// 2d  4 Easy 3d". waits[0] is Again's.
std::string ratingKeysText(const std::array<std::int64_t, 4>& waits, Rating judged);

// While a session waits for a learning card's step: "Next card in 4
// minutes; Enter ends the session", the minutes rounded up, and the seconds
// in the last minute.
std::string stepWaitText(std::int64_t millisecondsLeft);

// The learning cards a session leaves to come: "Still learning: 2 cards,
// the first due again in 4 minutes."; empty for none.
std::string learningLeftText(size_t cards, std::int64_t secondsToFirst);

// The band above each question: "Due 12  New 5  Learning 2".
std::string countsText(const QueueCounts& counts);

struct SessionTally {
    size_t reviewed = 0;         // cards answered
    size_t learned = 0;          // of them new
    size_t rightFirstTime = 0;   // right at their first question of the session
    DayCount dueTomorrow;        // held back: for their other side, asked today
    size_t dueWithinWeek = 0;
};

// The cards due tomorrow: "8, 3 of them because their other side is asked
// today" (was answered today, or is due today and comes first).
std::string dueTomorrowText(const DayCount& tomorrow);

// The closing lines of a session.
std::string tallyText(const SessionTally& tally);
