// The schedule of a card by FSRS-6, the open memory model Anki uses: a
// stability (days until recall falls to 90%) and a difficulty per card,
// moved by each rating. Pure: the caller gives the time, the day and the
// fuzz draw, so that a schedule can be replayed.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

enum class Rating { Again = 1, Hard = 2, Good = 3, Easy = 4 };

enum class CardState { New = 0, Learning = 1, Review = 2, Relearning = 3 };

using Parameters = std::array<double, 21>;

// Every stability the scheduler gives is within these, in days.
constexpr double kLeastStability = 0.001;
constexpr double kMostStability = 36500;

// The parameters FSRS-6 ships with, before any optimisation.
extern const Parameters kDefaultParameters;

struct SchedulerSettings {
    Parameters w = kDefaultParameters;
    double retention = 0.9;        // the desired recall when a card falls due
    int maximumInterval = 36500;   // days
    bool fuzz = true;              // spread intervals of 2.5 days or more
};

// What the scheduler keeps of a card between reviews.
struct CardMemory {
    CardState state = CardState::New;
    int step = 0;             // the learning or relearning step it is on
    double stability = 0;     // days; 0 while new
    double difficulty = 0;    // 1 to 10; 0 while new
    std::int64_t lastDay = 0; // the day of its last review
};

// One rating given on a day. fuzzDraw, in [0, 1), picks the fuzzed interval.
struct RatingGiven {
    Rating rating;
    std::int64_t day;
    double fuzzDraw = 0;
};

struct Scheduled {
    CardMemory memory;
    std::int64_t intervalSeconds;  // until the card is due again
    int intervalDays = 0;          // a review's interval in days, due at that day's start; 0 for a step
};

Scheduled schedule(const CardMemory& card, const RatingGiven& given, const SchedulerSettings& settings);

// The predicted recall after elapsedDays at this stability.
double recallProbability(const Parameters& w, double elapsedDays, double stability);

// The interval in whole days for a stability, before fuzz: at least one day,
// at most maximumDays.
int intervalDays(const Parameters& w, double stability, double retention, int maximumDays);

// Parameters from text as FSRS's optimisers print them: 21 numbers separated
// by commas and blanks, in brackets or not, or nothing when it is not that.
std::optional<Parameters> parametersFrom(const std::string& text);

// The parameters each put within the range the formulas hold in.
Parameters parametersWithinRanges(const Parameters& w);

// The parameters with each one outside the range the formulas hold in put
// at its nearest end; each change said in changes ("w8 = 710 is outside 0 to
// 4.5: 4.5 is used").
Parameters clippedParameters(const Parameters& w, std::vector<std::string>& changes);
