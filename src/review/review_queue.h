// What a review session asks and in what order, pure: the cards due today
// (the lowest predicted recall first), then new cards in list order up to
// the day's limit, and cards answered wrong again after their step. The two
// cards of one record are never both asked on one day.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "fsrs.h"
#include "store.h"
#include "vocabulary.h"

enum class AskedSides { Definitions, Terms, Both };

// The questions asked of each record.
std::vector<QuestionKind> sidesAsked(AskedSides sides);

struct QueueCard {
    size_t record;
    QuestionKind asked;
    CardMemory memory;
    std::int64_t due;  // Unix seconds
};

struct QueueSettings {
    AskedSides sides = AskedSides::Both;
    int newPerDay = 20;
    std::int64_t now = 0, today = 0, dayEnds = 0;
    Parameters parameters = kDefaultParameters;  // for the recall that orders due cards
    int leechAfter = kDefaultLeechAfter;         // leeches are set aside
};

struct ReviewQueue {
    std::vector<QueueCard> cards;   // only those that may come today
    std::vector<size_t> due;        // into cards, in the order asked
    std::vector<size_t> fresh;      // new cards, in list order
    std::vector<size_t> learning;   // to come again today, after their step
    size_t dueTaken = 0, freshTaken = 0;
};

// The stored cards as read, and their places grouped by the leading bits of
// their hash: a card is found with a read or two, where a node-based map made
// one allocation per card.
struct StoredByHash {
    std::vector<StoredCard> cards;
    std::string words;                  // the cards' words, as storedCards gives them
    std::vector<std::uint32_t> places;  // into cards, group by group, each in the order read
    std::vector<std::uint32_t> starts;  // group g is places[starts[g]] up to places[starts[g + 1]]
    int shift = 63;                     // a hash's group is hash >> shift
};

StoredByHash storedByHash(std::vector<StoredCard> cards, std::string words);

// The same made from cards and their words one by one (a test's).
using CardWithWords = std::pair<StoredCard, AskedWords>;
StoredByHash storedByHash(const std::vector<CardWithWords>& cards);

// Every answered card in use, read from the store with its words.
StoredByHash storedCardsByWords(ReviewStore& store, StoreFailure& failure);

// The card with these words (and their hash); null for none. Another
// card's words with the same hash are never taken for them.
const StoredCard* storedCardWithWords(const StoredByHash& stored, std::uint64_t hash, QuestionKind asked,
                                      std::string_view shown, std::string_view answer);

// The stored card of each of the list's questions, record by record, the
// sides of each in the order sidesAsked gives; null for one never answered.
// Found once for all a session's start needs.
using ListCards = std::vector<const StoredCard*>;
ListCards cardsOfList(const Vocabulary& vocabulary, const StoredByHash& stored, AskedSides sides);

ReviewQueue planReview(const Vocabulary& vocabulary, const ListCards& cards, const QueueSettings& settings);
ReviewQueue planReview(const Vocabulary& vocabulary, const StoredByHash& stored, const QueueSettings& settings);

// How long a learning card may be waited for when nothing else is left.
constexpr std::int64_t kLearningWaitSeconds = 20 * 60;

// The next card to ask at now: a learning card whose step is over, else a
// due card, else a new one; nothing when none is left to ask now.
std::optional<size_t> nextCard(ReviewQueue& queue, std::int64_t now);

// When the first learning card left comes due, if any is left: what a
// session waits for once nothing else is.
std::optional<std::int64_t> firstLearningDue(const ReviewQueue& queue);

// Notes a card's new schedule: it comes again in this session if it is due
// before the day ends, or is on a learning step, which a session asks within
// its look-ahead even when the day has turned meanwhile.
void noteAnswer(ReviewQueue& queue, size_t card, const CardMemory& memory, std::int64_t due, std::int64_t dayEnds);

// Takes a card that has become a leech out of the session.
void setAside(ReviewQueue& queue, size_t card);

struct QueueCounts {
    size_t due, fresh, learning;
};
QueueCounts countsLeft(const ReviewQueue& queue);
