// When each answered card comes up, counted one way for the band above the
// questions, the summary after a session and the statistics: the day it is
// due (today for any overdue), or a later one when its record's other side
// is asked first, since the two cards of a record are never both asked on
// one day. Pure.
#pragma once

#include <cstdint>
#include <vector>

#include "review_queue.h"
#include "store.h"
#include "vocabulary.h"

// An answered card and the record it belongs to. A record's cards stand
// next to each other, in the order a session prefers them when both fall
// due on one day (the first given is asked, the other waits).
struct RecordCard {
    size_t record;
    QuestionKind asked;
    const StoredCard* card;
};

struct ComingDay {
    std::int64_t day;  // the day a session asks it
    bool heldBack;     // later than it is due, for its record's other side
};

// The day each card comes up, in the order of cards, as seen on today,
// which ends at dayEnds (Unix seconds). A card in learning comes up when
// due, whatever its other side; a card in review waits while its record has
// a card answered today or in learning today, and a day after the other
// side when both would fall on one day.
std::vector<ComingDay> comingDays(const std::vector<RecordCard>& cards, std::int64_t today, std::int64_t dayEnds);

// The list's answered cards but its leeches (set aside), record by record,
// the sides in the order asked; those never answered, in list order, into
// unanswered when given. From the cards found for the list's questions, or
// found here.
std::vector<RecordCard> recordCardsFrom(const ListCards& cards, AskedSides sides, int leechAfter,
                                        std::vector<std::pair<size_t, QuestionKind>>* unanswered = nullptr);
std::vector<RecordCard> recordCardsOf(const Vocabulary& vocabulary, const StoredByHash& stored, AskedSides sides,
                                      int leechAfter, std::vector<std::pair<size_t, QuestionKind>>* unanswered = nullptr);

// How many cards come up on a day, and how many of them later than they are
// due because of their other side.
struct DayCount {
    size_t cards = 0, heldBack = 0;
};

// The cards that come up on each of the days from today on, today first.
std::vector<DayCount> dueCountsFrom(const std::vector<ComingDay>& days, std::int64_t today, size_t dayCount);
