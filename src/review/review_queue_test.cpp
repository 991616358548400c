#include "review_queue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr std::int64_t kNow = 1800000000, kToday = 20800, kDayEnds = kNow + 10 * 3600;

Vocabulary vocabularyOf(int records) {
    std::string text;
    for (int i = 0; i < records; ++i) text += (i ? "\n" : "") + ("t" + std::to_string(i)) + "|d" + std::to_string(i);
    return *vocabularyFrom(text);
}

// A card stored with the words of a record.
CardWithWords stored(const Vocabulary& v, size_t record, QuestionKind asked, CardMemory memory, std::int64_t due,
                     std::int64_t firstDay = kToday - 100) {
    const AskedText words = askedText(v, record, asked);
    StoredCard card;
    card.id = static_cast<std::int64_t>(record) + 1;
    card.hash = wordsHash(asked, words.shown, words.answer);
    card.asked = asked;
    card.memory = memory;
    card.due = due;
    card.firstDay = firstDay;
    return {card, {asked, std::string(words.shown), std::string(words.answer)}};
}

// The cards in the order asked, as "d3" (definition of record 3) or "t3".
std::string asked(ReviewQueue& queue, std::int64_t now) {
    std::string order;
    while (auto card = nextCard(queue, now)) {
        const QueueCard& c = queue.cards[*card];
        order += (order.empty() ? "" : " ") + std::string(c.asked == QuestionKind::AskDefinition ? "d" : "t") +
                 std::to_string(c.record);
    }
    return order;
}

}  // namespace

TEST(ReviewQueue, DueByLowestRecallThenNewInListOrderOneSidePerRecord) {
    const Vocabulary v = vocabularyOf(6);
    const CardMemory strong{CardState::Review, 0, 50, 5, kToday - 10};
    const CardMemory weak{CardState::Review, 0, 2, 5, kToday - 10};
    const StoredByHash byHash = storedByHash({
        stored(v, 4, QuestionKind::AskDefinition, strong, kNow - 5),
        stored(v, 5, QuestionKind::AskTerm, weak, kNow - 5),
        stored(v, 5, QuestionKind::AskDefinition, weak, kNow - 5),   // its sibling comes first
        stored(v, 3, QuestionKind::AskDefinition, weak, kDayEnds),   // due tomorrow
    });
    QueueSettings settings{AskedSides::Both, 2, kNow, kToday, kDayEnds};
    ReviewQueue queue = planReview(v, byHash, settings);
    EXPECT_EQ(countsLeft(queue).due, 2u);
    EXPECT_EQ(countsLeft(queue).fresh, 2u);
    EXPECT_EQ(asked(queue, kNow), "d5 d4 d0 d1");
    settings.sides = AskedSides::Terms;
    queue = planReview(v, byHash, settings);
    EXPECT_EQ(asked(queue, kNow), "t5 t0 t1");
}

TEST(ReviewQueue, DailyNewLimitCountsCardsStartedToday) {
    const Vocabulary v = vocabularyOf(10);
    const CardMemory learnt{CardState::Review, 0, 5, 5, kToday};
    const StoredByHash byHash = storedByHash({stored(v, 0, QuestionKind::AskDefinition, learnt, kNow + 86400 * 5, kToday),
                                             stored(v, 1, QuestionKind::AskDefinition, learnt, kNow + 86400 * 5, kToday)});
    const struct {
        int limit;
        const char* order;
    } cases[] = {{0, ""}, {2, ""}, {3, "d2"}, {5, "d2 d3 d4"}};
    for (const auto& c : cases) {
        ReviewQueue queue = planReview(v, byHash, {AskedSides::Definitions, c.limit, kNow, kToday, kDayEnds});
        EXPECT_EQ(asked(queue, kNow), c.order) << c.limit;
    }
}

TEST(ReviewQueue, WrongAnswersComeBackAfterTheirStep) {
    const Vocabulary v = vocabularyOf(2);
    ReviewQueue queue = planReview(v, StoredByHash{}, {AskedSides::Definitions, 20, kNow, kToday, kDayEnds});
    const auto first = nextCard(queue, kNow);
    ASSERT_TRUE(first);
    noteAnswer(queue, *first, {CardState::Learning, 0, 0.2, 6, kToday}, kNow + 60, kDayEnds);
    EXPECT_EQ(countsLeft(queue).learning, 1u);
    // The other new card first; then the learning card, once its step is over.
    const auto second = nextCard(queue, kNow);
    ASSERT_TRUE(second);
    EXPECT_NE(*second, *first);
    noteAnswer(queue, *second, {CardState::Learning, 1, 2.3, 2, kToday}, kNow + 25 * 60, kDayEnds);
    EXPECT_EQ(nextCard(queue, kNow), std::nullopt);
    EXPECT_EQ(firstLearningDue(queue), kNow + 60);
    EXPECT_EQ(nextCard(queue, kNow + 59), std::nullopt);
    EXPECT_EQ(nextCard(queue, kNow + 60), first);
    noteAnswer(queue, *first, {CardState::Review, 0, 2.3, 2, kToday}, kNow + 2 * 86400, kDayEnds);
    EXPECT_EQ(firstLearningDue(queue), kNow + 25 * 60);
    EXPECT_EQ(nextCard(queue, kNow + 6 * 60), std::nullopt);
    EXPECT_EQ(nextCard(queue, kNow + 25 * 60), second);
    noteAnswer(queue, *second, {CardState::Review, 0, 2.3, 2, kToday}, kNow + 2 * 86400, kDayEnds);
    EXPECT_EQ(firstLearningDue(queue), std::nullopt);
}

// Every stored card is found by its hash and words, whatever group it falls
// in and however many share one; a hash never stored finds none; of two
// cards with one hash, each is found by its own words, never the other.
TEST(ReviewQueue, StoredCardsFoundByHashAndWords) {
    const struct {
        const char* name;
        std::vector<std::uint64_t> hashes;
    } cases[] = {
        {"none", {}},
        {"one", {42}},
        {"the ends of the range", {0, ~std::uint64_t{0}, 1ULL << 63, (1ULL << 63) - 1}},
        {"one group shared", {5, 6, 7, 8, 9, 10, 11}},
        {"spread", {0x9E3779B97F4A7C15ULL, 0x3C6EF372FE94F82AULL, 0xDAA66D2C7DDF743FULL, 0x78DDE6E5FD29F054ULL,
                    0x1715609E7C746C69ULL, 0xB54CDA56FBBEE87EULL}},
        {"a hash twice", {77, 3, 77}},
    };
    for (const auto& c : cases) {
        std::vector<CardWithWords> cards;
        for (size_t i = 0; i < c.hashes.size(); ++i) {
            StoredCard card;
            card.id = static_cast<std::int64_t>(i) + 1;
            card.hash = c.hashes[i];
            cards.push_back({card, {QuestionKind::AskDefinition, "w" + std::to_string(i), "a"}});
        }
        const StoredByHash byHash = storedByHash(cards);
        const auto find = [&](std::uint64_t hash, const AskedWords& words) {
            return storedCardWithWords(byHash, hash, words.asked, words.shown, words.answer);
        };
        for (const auto& [card, words] : cards) {
            // Each card by its own words, whatever other card shares its hash.
            const StoredCard* found = find(card.hash, words);
            ASSERT_NE(found, nullptr) << c.name << ": " << card.hash;
            EXPECT_EQ(found->id, card.id) << c.name << ": " << card.hash;
            EXPECT_EQ(find(card.hash, {QuestionKind::AskTerm, words.shown, "a"}), nullptr) << c.name;
            EXPECT_EQ(find(card.hash, {QuestionKind::AskDefinition, "other", "a"}), nullptr) << c.name;
        }
        for (std::uint64_t absent : std::vector<std::uint64_t>{1, 12, 1ULL << 62, ~0ULL - 1})
            EXPECT_EQ(find(absent, {QuestionKind::AskDefinition, "w0", "a"}), nullptr) << c.name << ": " << absent;
    }
}

// A record answered earlier today, by either side, waits for tomorrow: its
// other side would be answered from the memory of a minute ago.
TEST(ReviewQueue, ARecordAnsweredTodayIsNotAskedAgainByItsOtherSide) {
    const Vocabulary v = vocabularyOf(3);
    const CardMemory answeredToday{CardState::Review, 0, 5, 5, kToday};
    const CardMemory dueNow{CardState::Review, 0, 5, 5, kToday - 10};
    const StoredByHash byHash = storedByHash({
        stored(v, 0, QuestionKind::AskDefinition, answeredToday, kNow + 3 * 86400),
        stored(v, 1, QuestionKind::AskDefinition, answeredToday, kNow + 3 * 86400),
        stored(v, 1, QuestionKind::AskTerm, dueNow, kNow - 60),
    });
    ReviewQueue queue = planReview(v, byHash, {AskedSides::Both, 5, kNow, kToday, kDayEnds});
    EXPECT_EQ(asked(queue, kNow), "d2");
}

// Of a record's two sides due today, the one with the lower predicted
// recall is asked, whichever fell due first; the other waits for tomorrow.
TEST(ReviewQueue, OfTwoSidesDueTheWeakerIsAsked) {
    const Vocabulary v = vocabularyOf(1);
    const CardMemory strong{CardState::Review, 0, 50, 5, kToday - 10};
    const CardMemory weak{CardState::Review, 0, 2, 5, kToday - 10};
    for (const bool weakTerm : {true, false}) {
        const StoredByHash byHash = storedByHash({
            stored(v, 0, QuestionKind::AskDefinition, weakTerm ? strong : weak, kNow - 5 * 86400),
            stored(v, 0, QuestionKind::AskTerm, weakTerm ? weak : strong, kNow - 60),
        });
        ReviewQueue queue = planReview(v, byHash, {AskedSides::Both, 5, kNow, kToday, kDayEnds});
        EXPECT_EQ(asked(queue, kNow), weakTerm ? "t0" : "d0");
    }
}
