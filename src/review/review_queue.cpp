#include "review_queue.h"

#include <algorithm>

#include "large_buffers.h"

namespace {

bool learningState(CardState state) { return state == CardState::Learning || state == CardState::Relearning; }

double recallAt(const QueueCard& card, const QueueSettings& settings) {
    return recallProbability(settings.parameters, static_cast<double>(settings.today - card.memory.lastDay),
                             card.memory.stability);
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

const StoredCard* storedCardOf(const StoredByHash& stored, const Vocabulary& vocabulary, size_t record,
                               QuestionKind asked) {
    const AskedText text = askedText(vocabulary, record, asked);
    return storedCardWithWords(stored, wordsHash(asked, text.shown, text.answer), asked, text.shown, text.answer);
}

std::vector<std::int64_t> dueTimesOf(const Vocabulary& vocabulary, const StoredByHash& stored, AskedSides sides) {
    std::vector<std::int64_t> due;
    for (size_t record = 0; record < vocabulary.size(); ++record)
        for (QuestionKind asked : sidesAsked(sides))
            if (const StoredCard* card = storedCardOf(stored, vocabulary, record, asked)) due.push_back(card->due);
    return due;
}

namespace {

// What a list's stored cards say of today.
struct Today {
    std::vector<bool> answered;                            // by record, either side
    std::vector<std::pair<size_t, QuestionKind>> unknown;  // cards never answered, in list order
    long long introduced = 0;                              // cards first answered today
};

// Puts the list's stored cards that may come today into the queue: due
// ones, and learning ones after their step.
Today storedCardsOfToday(const Vocabulary& vocabulary, const ListCards& cards, const QueueSettings& settings,
                         ReviewQueue& queue) {
    Today today;
    today.answered.resize(vocabulary.size());
    const std::vector<QuestionKind> sides = sidesAsked(settings.sides);
    for (size_t record = 0, at = 0; record < vocabulary.size(); ++record) {
        for (QuestionKind asked : sides) {
            const StoredCard* card = cards[at++];
            if (!card) {
                today.unknown.emplace_back(record, asked);
                continue;
            }
            if (card->firstDay == settings.today) ++today.introduced;
            if (card->memory.lastDay == settings.today) today.answered[record] = true;
            if (card->due >= settings.dayEnds || isLeech(card->lapses, settings.leechAfter)) continue;
            queue.cards.push_back({record, asked, card->memory, card->due});
            (learningState(card->memory.state) ? queue.learning : queue.due).push_back(queue.cards.size() - 1);
        }
    }
    return today;
}

// The due cards, the lowest predicted recall first; each card's recall
// worked out once, not at every comparison.
void orderByRecall(ReviewQueue& queue, const QueueSettings& settings) {
    std::vector<std::pair<double, size_t>> byRecall;
    byRecall.reserve(queue.due.size());
    for (size_t i : queue.due) byRecall.emplace_back(recallAt(queue.cards[i], settings), i);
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
    // One side of a record a day, and none of a record answered today:
    // learning cards first, then due ones, then new ones.
    std::vector<bool> chosen(vocabulary.size());
    for (size_t i : queue.learning) chosen[queue.cards[i].record] = true;
    const auto free = [&](size_t record) {
        if (today.answered[record] || chosen[record]) return false;
        chosen[record] = true;
        return true;
    };
    queue.due.erase(std::remove_if(queue.due.begin(), queue.due.end(),
                                   [&](size_t i) { return !free(queue.cards[i].record); }),
                    queue.due.end());
    const long long room = std::max(0LL, settings.newPerDay - today.introduced);
    for (const auto& [record, asked] : today.unknown) {
        if (static_cast<long long>(queue.fresh.size()) >= room) break;
        if (!free(record)) continue;
        queue.cards.push_back({record, asked, CardMemory{}, settings.now});
        queue.fresh.push_back(queue.cards.size() - 1);
    }
    return queue;
}

std::optional<size_t> nextCard(ReviewQueue& queue, std::int64_t now) {
    const auto earliest = std::min_element(queue.learning.begin(), queue.learning.end(), [&](size_t a, size_t b) {
        return queue.cards[a].due < queue.cards[b].due;
    });
    const bool learningWaits = earliest != queue.learning.end();
    if (learningWaits && queue.cards[*earliest].due <= now) return *earliest;
    if (queue.dueTaken < queue.due.size()) return queue.due[queue.dueTaken++];
    if (queue.freshTaken < queue.fresh.size()) return queue.fresh[queue.freshTaken++];
    if (learningWaits && queue.cards[*earliest].due <= now + kLearningWaitSeconds) return *earliest;
    return std::nullopt;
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
