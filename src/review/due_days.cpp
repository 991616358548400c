#include "due_days.h"

#include <algorithm>
#include <unordered_map>

#include "local_time.h"

namespace {

bool inLearning(const StoredCard& card) {
    return card.memory.state == CardState::Learning || card.memory.state == CardState::Relearning;
}

// Today, and the day of a later moment: cards in review are due at the start
// of a day, so that a few days stand for many cards, each found once (the
// zone's rules are read at every look).
struct DayBounds {
    std::int64_t today, ends;
    std::unordered_map<std::int64_t, std::int64_t> dayOfMoment{};
    std::int64_t dayOf(std::int64_t due) {
        if (due < ends) return today;
        const auto [known, added] = dayOfMoment.try_emplace(due, 0);
        if (added) known->second = std::max(localDayOf(due), today + 1);
        return known->second;
    }
};

// The days of one record's cards, from first up to end; inReview is room
// for the places of its cards in review.
void daysOfRecord(const std::vector<RecordCard>& cards, size_t first, size_t end, DayBounds& bounds,
                  std::vector<ComingDay>& days, std::vector<size_t>& inReview) {
    // A record asked today, or to be asked today by a card in learning,
    // keeps its cards in review for tomorrow.
    bool askedToday = false;
    for (size_t i = first; i < end; ++i) {
        const StoredCard& card = *cards[i].card;
        askedToday = askedToday || card.memory.lastDay == bounds.today ||
                     (inLearning(card) && bounds.dayOf(card.due) == bounds.today);
    }
    inReview.clear();
    for (size_t i = first; i < end; ++i) {
        const StoredCard& card = *cards[i].card;
        days[i] = {bounds.dayOf(card.due), false};
        if (inLearning(card)) continue;
        if (days[i].day == bounds.today && askedToday) days[i] = {bounds.today + 1, true};
        inReview.push_back(i);
    }
    // In order of their days, of two on one day the one given first: sorted
    // by insertion, a record having two cards, which std::stable_sort would
    // allocate a buffer for at every record.
    for (size_t k = 1; k < inReview.size(); ++k)
        for (size_t j = k; j > 0 && days[inReview[j]].day < days[inReview[j - 1]].day; --j)
            std::swap(inReview[j], inReview[j - 1]);
    // Each a day after the one before it at the soonest.
    for (size_t k = 1; k < inReview.size(); ++k) {
        ComingDay& later = days[inReview[k]];
        const std::int64_t soonest = days[inReview[k - 1]].day + 1;
        if (later.day < soonest) later = {soonest, true};
    }
}

}  // namespace

std::vector<ComingDay> comingDays(const std::vector<RecordCard>& cards, std::int64_t today, std::int64_t dayEnds) {
    std::vector<ComingDay> days(cards.size());
    std::vector<size_t> inReview;
    DayBounds bounds{today, dayEnds};
    for (size_t first = 0, end = 0; first < cards.size(); first = end) {
        while (end < cards.size() && cards[end].record == cards[first].record) ++end;
        daysOfRecord(cards, first, end, bounds, days, inReview);
    }
    return days;
}

std::vector<RecordCard> recordCardsFrom(const ListCards& cards, AskedSides sides, int leechAfter,
                                        std::vector<std::pair<size_t, QuestionKind>>* unanswered) {
    std::vector<RecordCard> answered;
    const std::vector<QuestionKind> asked = sidesAsked(sides);
    answered.reserve(cards.size());
    for (size_t at = 0; at < cards.size(); ++at) {
        const size_t record = at / asked.size();
        const QuestionKind side = asked[at % asked.size()];
        if (const StoredCard* card = cards[at]) {
            if (!isLeech(card->lapses, leechAfter)) answered.push_back({record, side, card});
        } else if (unanswered) {
            unanswered->emplace_back(record, side);
        }
    }
    return answered;
}

std::vector<RecordCard> recordCardsOf(const Vocabulary& vocabulary, const StoredByHash& stored, AskedSides sides,
                                      int leechAfter, std::vector<std::pair<size_t, QuestionKind>>* unanswered) {
    return recordCardsFrom(cardsOfList(vocabulary, stored, sides), sides, leechAfter, unanswered);
}

std::vector<DayCount> dueCountsFrom(const std::vector<ComingDay>& days, std::int64_t today, size_t dayCount) {
    std::vector<DayCount> counts(dayCount);
    for (const ComingDay& coming : days) {
        const std::int64_t ahead = coming.day - today;
        if (ahead < 0 || ahead >= static_cast<std::int64_t>(dayCount)) continue;
        ++counts[static_cast<size_t>(ahead)].cards;
        if (coming.heldBack) ++counts[static_cast<size_t>(ahead)].heldBack;
    }
    return counts;
}
