#include "review_queue.h"

#include <algorithm>

#include "due_days.h"
#include "large_buffers.h"

namespace {

bool learningState(CardState state) { return state == CardState::Learning || state == CardState::Relearning; }

double recallAt(const CardMemory& memory, const QueueSettings& settings) {
    return recallProbability(settings.parameters, static_cast<double>(settings.today - memory.lastDay),
                             memory.stability);
}

}  // namespace

std::vector<QuestionKind> sidesAsked(AskedSides sides) {
    switch (sides) {
    case AskedSides::Definitions: return {QuestionKind::AskDefinition};
    case AskedSides::Terms: return {QuestionKind::AskTerm};
    case AskedSides::Both: break;
    }
    return {QuestionKind::AskDefinition, QuestionKind::AskTerm};
}

StoredByHash storedByHash(std::vector<StoredCard> cards, std::string words) {
    StoredByHash byHash;
    int bits = 1;
    while (bits < 32 && (size_t{1} << bits) < cards.size()) ++bits;
    byHash.shift = 64 - bits;
    // A counting sort by group, in the order given within each.
    byHash.starts.assign((size_t{1} << bits) + 1, 0);
    for (const StoredCard& card : cards) ++byHash.starts[(card.hash >> byHash.shift) + 1];
    for (size_t g = 1; g < byHash.starts.size(); ++g) byHash.starts[g] += byHash.starts[g - 1];
    std::vector<std::uint32_t> next(byHash.starts.begin(), byHash.starts.end() - 1);
    byHash.places.resize(cards.size());
    for (size_t i = 0; i < cards.size(); ++i)
        byHash.places[next[cards[i].hash >> byHash.shift]++] = static_cast<std::uint32_t>(i);
    byHash.cards = std::move(cards);
    byHash.words = std::move(words);
    return byHash;
}

StoredByHash storedByHash(const std::vector<CardWithWords>& cards) {
    std::vector<StoredCard> kept;
    std::string words;
    for (auto [card, cardWords] : cards) {
        keepWords(card, cardWords.shown, cardWords.answer, words);
        kept.push_back(card);
    }
    return storedByHash(std::move(kept), std::move(words));
}

const StoredCard* storedCardWithWords(const StoredByHash& stored, std::uint64_t hash, QuestionKind asked,
                                      std::string_view shown, std::string_view answer) {
    if (stored.cards.empty()) return nullptr;
    const size_t group = hash >> stored.shift;
    for (std::uint32_t i = stored.starts[group]; i < stored.starts[group + 1]; ++i) {
        const StoredCard& card = stored.cards[stored.places[i]];
        if (card.hash != hash || card.asked != asked) continue;
        const AskedText words = wordsOf(card, stored.words);
        if (words.shown == shown && words.answer == answer) return &card;
    }
    return nullptr;
}

StoredByHash storedCardsByWords(ReviewStore& store, StoreFailure& failure) {
    std::string words;
    std::vector<StoredCard> cards = storedCards(store, failure, &words);
    return storedByHash(std::move(cards), std::move(words));
}

namespace {

// What a list's stored cards say of today.
struct Today {
    std::vector<bool> answered;                            // by record, either side
    std::vector<std::pair<size_t, QuestionKind>> unknown;  // cards never answered, in list order
    long long introduced = 0;                              // cards first answered today
};

// Of a record's two cards both due today, the one with the lower predicted
// recall first: the one asked, while the other waits for tomorrow.
void lowestRecallFirst(std::vector<RecordCard>& cards, const QueueSettings& settings) {
    for (size_t i = 0; i + 1 < cards.size(); ++i) {
        const StoredCard &first = *cards[i].card, &second = *cards[i + 1].card;
        if (cards[i].record == cards[i + 1].record && first.due < settings.dayEnds && second.due < settings.dayEnds &&
            recallAt(second.memory, settings) < recallAt(first.memory, settings))
            std::swap(cards[i], cards[i + 1]);
    }
}

// Puts the list's stored cards that come up today into the queue, as
// comingDays tells them: due ones, and learning ones after their step.
Today storedCardsOfToday(const Vocabulary& vocabulary, const ListCards& cards, const QueueSettings& settings,
                         ReviewQueue& queue) {
    Today today;
    today.answered.resize(vocabulary.size());
    std::vector<RecordCard> answered = recordCardsFrom(cards, settings.sides, settings.leechAfter, &today.unknown);
    lowestRecallFirst(answered, settings);
    const std::vector<ComingDay> days = comingDays(answered, settings.today, settings.dayEnds);
    for (size_t i = 0; i < answered.size(); ++i) {
        const StoredCard& card = *answered[i].card;
        if (card.firstDay == settings.today) ++today.introduced;
        if (card.memory.lastDay == settings.today) today.answered[answered[i].record] = true;
        if (days[i].day != settings.today) continue;
        queue.cards.push_back({answered[i].record, answered[i].asked, card.memory, card.due});
        (learningState(card.memory.state) ? queue.learning : queue.due).push_back(queue.cards.size() - 1);
    }
    return today;
}

// The due cards, the lowest predicted recall first; each card's recall
// worked out once, not at every comparison.
void orderByRecall(ReviewQueue& queue, const QueueSettings& settings) {
    std::vector<std::pair<double, size_t>> byRecall;
    byRecall.reserve(queue.due.size());
    for (size_t i : queue.due) byRecall.emplace_back(recallAt(queue.cards[i].memory, settings), i);
    std::stable_sort(byRecall.begin(), byRecall.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (size_t i = 0; i < byRecall.size(); ++i) queue.due[i] = byRecall[i].second;
}

}  // namespace

ListCards cardsOfList(const Vocabulary& vocabulary, const StoredByHash& stored, AskedSides sides) {
    const std::vector<QuestionKind> asked = sidesAsked(sides);
    const size_t count = vocabulary.size() * asked.size();
    const auto textOf = [&](size_t at) { return askedText(vocabulary, at / asked.size(), asked[at % asked.size()]); };
    std::vector<std::uint64_t> hashes(count);
    for (size_t at = 0; at < count; ++at) {
        const AskedText text = textOf(at);
        hashes[at] = wordsHash(asked[at % asked.size()], text.shown, text.answer);
    }
    ListCards cards(count, nullptr);
    if (stored.cards.empty()) return cards;
    // Each card is found through three places no cache holds, asked for
    // ahead of their use one after the other: the group's start, its first
    // place, and then the card itself.
    constexpr size_t kGroupsAhead = 24, kPlacesAhead = 16, kCardsAhead = 8;
    const auto groupOf = [&](size_t at) { return hashes[at] >> stored.shift; };
    for (size_t at = 0; at < count; ++at) {
        if (at + kGroupsAhead < count) prefetch(&stored.starts[groupOf(at + kGroupsAhead)]);
        if (at + kPlacesAhead < count) prefetch(&stored.places[stored.starts[groupOf(at + kPlacesAhead)]]);
        if (at + kCardsAhead < count) {
            const size_t group = groupOf(at + kCardsAhead);
            if (stored.starts[group] < stored.starts[group + 1])
                prefetch(&stored.cards[stored.places[stored.starts[group]]]);
        }
        const AskedText text = textOf(at);
        cards[at] = storedCardWithWords(stored, hashes[at], asked[at % asked.size()], text.shown, text.answer);
    }
    return cards;
}

ReviewQueue planReview(const Vocabulary& vocabulary, const StoredByHash& stored, const QueueSettings& settings) {
    return planReview(vocabulary, cardsOfList(vocabulary, stored, settings.sides), settings);
}

ReviewQueue planReview(const Vocabulary& vocabulary, const ListCards& cards, const QueueSettings& settings) {
    ReviewQueue queue;
    const Today today = storedCardsOfToday(vocabulary, cards, settings, queue);
    orderByRecall(queue, settings);
    // A new card only of a record neither answered today nor asked today by
    // its other side.
    std::vector<bool> chosen(vocabulary.size());
    for (const QueueCard& card : queue.cards) chosen[card.record] = true;
    const auto free = [&](size_t record) {
        if (today.answered[record] || chosen[record]) return false;
        chosen[record] = true;
        return true;
    };
    const long long room = std::max(0LL, settings.newPerDay - today.introduced);
    for (const auto& [record, asked] : today.unknown) {
        if (static_cast<long long>(queue.fresh.size()) >= room) break;
        if (!free(record)) continue;
        queue.cards.push_back({record, asked, CardMemory{}, settings.now});
        queue.fresh.push_back(queue.cards.size() - 1);
    }
    return queue;
}

namespace {

std::vector<size_t>::const_iterator firstLearning(const ReviewQueue& queue) {
    return std::min_element(queue.learning.begin(), queue.learning.end(),
                            [&](size_t a, size_t b) { return queue.cards[a].due < queue.cards[b].due; });
}

}  // namespace

std::optional<size_t> nextCard(ReviewQueue& queue, std::int64_t now) {
    const auto earliest = firstLearning(queue);
    if (earliest != queue.learning.end() && queue.cards[*earliest].due <= now) return *earliest;
    if (queue.dueTaken < queue.due.size()) return queue.due[queue.dueTaken++];
    if (queue.freshTaken < queue.fresh.size()) return queue.fresh[queue.freshTaken++];
    return std::nullopt;
}

std::optional<std::int64_t> firstLearningDue(const ReviewQueue& queue) {
    const auto earliest = firstLearning(queue);
    if (earliest == queue.learning.end()) return std::nullopt;
    return queue.cards[*earliest].due;
}

void noteAnswer(ReviewQueue& queue, size_t card, const CardMemory& memory, std::int64_t due, std::int64_t dayEnds) {
    queue.cards[card].memory = memory;
    queue.cards[card].due = due;
    auto& learning = queue.learning;
    learning.erase(std::remove(learning.begin(), learning.end(), card), learning.end());
    if (due < dayEnds || learningState(memory.state)) learning.push_back(card);
}

void setAside(ReviewQueue& queue, size_t card) {
    auto& learning = queue.learning;
    learning.erase(std::remove(learning.begin(), learning.end(), card), learning.end());
}

QueueCounts countsLeft(const ReviewQueue& queue) {
    return {queue.due.size() - queue.dueTaken, queue.fresh.size() - queue.freshTaken, queue.learning.size()};
}
