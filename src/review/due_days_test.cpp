#include "due_days.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "local_time.h"
#include "time_zone.h"

namespace {

constexpr std::int64_t kToday = 20800;

// One card of a record: in review or learning, the day of its last answer,
// and its due day (at noon, a day's start ahead of 4:00).
struct Side {
    CardState state;
    std::int64_t lastDay, dueDay;
};

StoredCard cardOf(const Side& side) {
    StoredCard card;
    card.memory = {side.state, 0, 5, 5, side.lastDay};
    card.due = dayStartsAt(side.dueDay) + 8 * kSecondsPerHour;
    return card;
}

}  // namespace

// A record's two sides never come up on one day: a card in review waits
// for tomorrow when its other side is answered or in learning today, and a
// day after its other side when both fall due on one day.
TEST(DueDays, EachCardOnTheDayASessionAsksIt) {
    const TimeZone zone("UTC0");
    constexpr CardState review = CardState::Review, learning = CardState::Learning;
    const struct {
        const char* name;
        std::vector<Side> sides;  // of one record, in the order preferred
        std::vector<ComingDay> coming;
    } cases[] = {
        {"overdue, alone", {{review, kToday - 9, kToday - 2}}, {{kToday, false}}},
        {"due in three days", {{review, kToday - 9, kToday + 3}}, {{kToday + 3, false}}},
        {"other side answered today",
         {{review, kToday, kToday + 3}, {review, kToday - 9, kToday - 1}},
         {{kToday + 3, false}, {kToday + 1, true}}},
        {"both due today", {{review, kToday - 9, kToday}, {review, kToday - 9, kToday}},
         {{kToday, false}, {kToday + 1, true}}},
        {"the one given first comes first", {{review, kToday - 9, kToday}, {review, kToday - 9, kToday - 4}},
         {{kToday, false}, {kToday + 1, true}}},
        {"answered today, due tomorrow, the other side after it",
         {{review, kToday, kToday + 1}, {review, kToday - 9, kToday - 1}}, {{kToday + 1, false}, {kToday + 2, true}}},
        {"other side in learning today", {{learning, kToday - 1, kToday}, {review, kToday - 9, kToday}},
         {{kToday, false}, {kToday + 1, true}}},
        {"in learning, never held back", {{review, kToday, kToday + 2}, {learning, kToday, kToday}},
         {{kToday + 2, false}, {kToday, false}}},
        {"in learning tomorrow holds nothing today", {{learning, kToday - 1, kToday + 1}, {review, kToday - 9, kToday}},
         {{kToday + 1, false}, {kToday, false}}},
        {"both due on a later day", {{review, kToday - 3, kToday + 4}, {review, kToday - 3, kToday + 4}},
         {{kToday + 4, false}, {kToday + 5, true}}},
    };
    for (const auto& c : cases) {
        std::vector<StoredCard> stored;
        for (const Side& side : c.sides) stored.push_back(cardOf(side));
        // A record of another card on either side: records are told apart.
        const StoredCard other = cardOf({review, kToday - 9, kToday});
        std::vector<RecordCard> cards{{0, QuestionKind::AskDefinition, &other}};
        for (const StoredCard& card : stored) cards.push_back({1, QuestionKind::AskDefinition, &card});
        cards.push_back({2, QuestionKind::AskDefinition, &other});
        const std::vector<ComingDay> days = comingDays(cards, kToday, dayStartsAt(kToday + 1));
        ASSERT_EQ(days.size(), c.coming.size() + 2) << c.name;
        for (size_t i = 0; i < c.coming.size(); ++i) {
            EXPECT_EQ(days[i + 1].day - kToday, c.coming[i].day - kToday) << c.name << ", side " << i;
            EXPECT_EQ(days[i + 1].heldBack, c.coming[i].heldBack) << c.name << ", side " << i;
        }
        EXPECT_EQ(days.front().day, kToday) << c.name;
        EXPECT_EQ(days.back().day, kToday) << c.name;
    }
}

TEST(DueDays, CountsFromToday) {
    const std::vector<ComingDay> days = {{kToday, false}, {kToday + 1, true}, {kToday + 1, false},
                                         {kToday + 2, false}, {kToday + 9, false}};
    const std::vector<DayCount> counts = dueCountsFrom(days, kToday, 3);
    ASSERT_EQ(counts.size(), 3u);
    EXPECT_EQ(counts[0].cards, 1u);
    EXPECT_EQ(counts[1].cards, 2u);
    EXPECT_EQ(counts[1].heldBack, 1u);
    EXPECT_EQ(counts[2].cards, 1u);
    EXPECT_EQ(counts[2].heldBack, 0u);
}

// A list's questions become the cards that come up: a card never answered
// is new, and a leech, set aside, comes up on no day at all (--leech-after 0
// sets none aside).
TEST(DueDays, LeechesAreSetAsideFromTheCardsThatComeUp) {
    StoredCard asked = cardOf({CardState::Review, kToday - 3, kToday});
    StoredCard leech = cardOf({CardState::Relearning, kToday - 1, kToday});
    leech.lapses = 8;
    const ListCards cards = {&asked, nullptr, &leech, &asked};
    const struct {
        int leechAfter;
        std::vector<size_t> records;
    } cases[] = {{8, {0, 1}}, {9, {0, 1, 1}}, {0, {0, 1, 1}}};
    for (const auto& c : cases) {
        std::vector<std::pair<size_t, QuestionKind>> unanswered;
        std::vector<size_t> records;
        for (const RecordCard& card : recordCardsFrom(cards, AskedSides::Both, c.leechAfter, &unanswered))
            records.push_back(card.record);
        EXPECT_EQ(records, c.records) << c.leechAfter;
        ASSERT_EQ(unanswered.size(), 1u);
        EXPECT_EQ(unanswered[0].first, 0u);
        EXPECT_EQ(unanswered[0].second, QuestionKind::AskTerm);
    }
}
