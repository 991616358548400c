// brevlin-review --stats: cards by state, true retention, a calendar of the
// last year's answers with the streaks and the time spent, and the cards
// due in the next 30 days with the daily load.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "due_days.h"
#include "local_time.h"
#include "review_queue.h"
#include "store.h"
#include "vocabulary.h"

constexpr int kForecastDays = 30;
constexpr int kCalendarDays = 365;
// The periods true retention is given over, in days up to today.
constexpr std::array<int, 4> kRetentionPeriods = {1, 7, 30, 365};
// A card is mature from an interval of this many days, as in every trainer.
constexpr std::int64_t kMatureDays = 21;

// Reviews of cards in review, and those not rated Again.
struct Passes {
    size_t reviews = 0, passed = 0;
};

struct ReviewStats {
    size_t fresh = 0, learning = 0, relearning = 0, young = 0, mature = 0;  // cards by state
    size_t leeches = 0;  // of those, set aside: never asked, so in no forecast
    // By period, then young and mature: of each card's first answer on a
    // day, in review, young or mature by the days since its answer before.
    std::array<std::array<Passes, 2>, kRetentionPeriods.size()> retention{};
    double desiredRetention = 0.9;
    std::vector<size_t> answersPerDay;   // the last kCalendarDays days, today last
    std::vector<std::int64_t> msPerDay;  // the time spent on those days
    std::vector<DayCount> duePerDay;     // today and the days after it
    double dailyLoad = 0;                // the sum of 1/interval over cards in review
    size_t streak = 0;                   // days in a row with answers, to today or yesterday
    size_t longestStreak = 0;
    std::int64_t today = 0;
};

// Figures of the cards given (coming says when each comes up), of those
// never answered (unanswered), and of the answers to them in the order
// given, on the day today, beside the desired retention. Pure but for the
// local zone, which tells a card's due day.
ReviewStats statsOf(const std::vector<RecordCard>& cards, const std::vector<ComingDay>& coming, size_t unanswered,
                    const std::vector<LoggedAnswer>& answers, std::int64_t today, double desiredRetention,
                    int leechAfter = 0);

// The figures as text: charts (shades and bars in UTF-8 or ASCII) for a
// terminal, else plain lines.
std::string statsText(const ReviewStats& stats, bool charts, bool utf8);

// Shows the statistics of the list's cards (every card when list is null)
// as they stand at now. False, with the failure, when the database cannot be
// read.
bool showStats(ReviewStore& store, const Vocabulary* list, AskedSides sides, double desiredRetention, int leechAfter,
               const Moment& now, StoreFailure& failure);
