// The texts of a review that are made of figures, pure.
#pragma once

#include <cstdint>
#include <string>

#include "review_queue.h"

// "Next: in 10 minutes", "Next: in 3 hours", "Next: in 1 day".
std::string nextReviewText(std::int64_t intervalSeconds);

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
