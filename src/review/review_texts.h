// The texts of a review that are made of figures, pure.
#pragma once

#include <cstdint>
#include <string>

#include "review_queue.h"

// "in 10 minutes", "in 3 hours", "in 1 day".
std::string fromNowText(std::int64_t seconds);

// "Next: in 10 minutes", "Next: in 3 hours", "Next: in 1 day".
std::string nextReviewText(std::int64_t intervalSeconds);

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
    size_t dueTomorrow = 0, dueWithinWeek = 0;
};

// The closing lines of a session.
std::string tallyText(const SessionTally& tally);
