// A card's schedule computed from its reviews alone: the review log is the
// record, and every machine that replays the same reviews with the same
// settings gets the same memory and due time, to the bit. Pure.
#pragma once

#include <cstdint>
#include <vector>

#include "fsrs.h"

// One review of a card, as the log keeps it.
struct LoggedRating {
    std::int64_t reviewedAtMs;  // Unix milliseconds
    std::int64_t day;           // its local day
    Rating rating;
};

struct Replay {
    Scheduled last;                      // what the last review made of the card
    double lastDraw = 0;                 // the fuzz drawn for the last review
    std::int64_t due = 0;                // Unix seconds
    std::vector<CardState> statesBefore; // each review's, in the order given
};

// The fuzz of a card's review drawn from its words' hash and the number of
// reviews before it: the same on every machine, whatever the clock or the
// process. In [0, 1).
double fuzzDraw(std::uint64_t wordsHash, std::size_t reviewsBefore);

// The card's schedule after the reviews, given in time order.
Replay replayed(const std::vector<LoggedRating>& reviews, std::uint64_t wordsHash, const SchedulerSettings& settings);

// When a card answered at this moment is due again: a step's seconds after
// the answer, or the start of the day its interval of days ends on (days
// counted on the calendar, so that a change of the clocks moves no card).
std::int64_t dueAfter(std::int64_t answeredAtSeconds, const Scheduled& after);
