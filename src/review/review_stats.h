// brevlin-review --stats: cards by state, answers and due cards per day,
// retention, the streak and the time spent today.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "local_time.h"
#include "review_queue.h"
#include "store.h"
#include "vocabulary.h"

constexpr int kStatsDays = 30;

struct ReviewStats {
    size_t fresh = 0, learning = 0, young = 0, mature = 0;  // cards by state
    std::vector<size_t> answersPerDay;  // the last kStatsDays days, today last
    std::vector<size_t> duePerDay;      // today and the days after it
    size_t reviewAnswers = 0, recalled = 0;  // answers to cards in review, and those not Again
    size_t streak = 0;                  // days in a row with answers, to today or yesterday
    std::int64_t msToday = 0;
    std::int64_t today = 0;
};

// Figures of the cards given, of those never answered (unanswered), of the
// answers and the days with answers given (the latest first), on the day
// today; dueDays holds the day each card is due, in the order of cards.
// Pure.
ReviewStats statsOf(const std::vector<StoredCard>& cards, size_t unanswered, const std::vector<LoggedAnswer>& answers,
                    const std::vector<std::int64_t>& answerDays, std::int64_t today,
                    const std::vector<std::int64_t>& dueDays);

// The figures as text: bar charts in blocks (UTF-8) or #, or a plain table.
std::string statsText(const ReviewStats& stats, bool charts, bool utf8);

// Shows the statistics of the list's cards (every card when list is null)
// as they stand at now. False, with the failure, when the database cannot be
// read.
bool showStats(ReviewStore& store, const Vocabulary* list, AskedSides sides, const Moment& now,
               StoreFailure& failure);
