#include "anki_history.h"

#include <algorithm>
#include <iostream>
#include <map>
#include <optional>
#include <unordered_set>

#include "anki_notes.h"
#include "anki_package.h"
#include "files.h"
#include "import_entries.h"
#include "list_check.h"
#include "local_time.h"
#include "standard_output.h"
#include "store.h"
#include "vocabulary.h"

namespace {

// revlog's kinds that are no answer to a question.
constexpr int64_t kFilteredDeck = 3;

bool counted(const AnkiReview& review) { return review.kind < kFilteredDeck && review.ease >= 1 && review.ease <= 4; }

// The card's words as brevlin-import writes the entry into a list (fields
// joined, trimmed, a | made /), or nothing when it writes no record of it.
std::optional<AskedWords> writtenWords(const Entry& entry, bool termAsked) {
    std::vector<Finding> mends;
    std::string text;
    ListMaker maker(mends, 1, text);
    maker.add(entry.line, entry.term, entry.definition, false);
    const std::optional<Vocabulary> record = vocabularyFrom(maker.finished());
    if (!record || record->size() != 1) return std::nullopt;
    return askedWords(*record, 0, termAsked ? QuestionKind::AskTerm : QuestionKind::AskDefinition);
}

std::unordered_set<std::uint64_t> cardsOfList(const Vocabulary& list) {
    std::unordered_set<std::uint64_t> hashes;
    for (size_t record = 0; record < list.size(); ++record)
        for (QuestionKind asked : {QuestionKind::AskDefinition, QuestionKind::AskTerm}) {
            const AskedText text = askedText(list, record, asked);
            hashes.insert(wordsHash(asked, text.shown, text.answer));
        }
    return hashes;
}

struct HistoryCounts {
    size_t reviews = 0, leftOut = 0, unmatchedReviews = 0;
    std::unordered_set<int64_t> cards, unmatchedCards;
};

// The package's counted reviews of cards the list has.
std::vector<MachineReview> matchedReviews(const Collection& collection, const Vocabulary& list, HistoryCounts& counts) {
    std::vector<Finding> findings;
    LeftOut notesLeftOut;
    const std::vector<Entry> entries = collectionEntries(collection, ImportOptions{}, findings, notesLeftOut);
    const std::unordered_set<std::uint64_t> listCards = cardsOfList(list);
    std::map<int64_t, AskedWords> wordsOfCard;
    for (const CardEntry& card : cardEntries(collection, entries)) {
        const auto words = writtenWords(entries[card.entry], card.termAsked);
        if (words && listCards.count(wordsHash(words->asked, words->shown, words->answer)))
            wordsOfCard.emplace(card.card, *words);
    }
    std::vector<MachineReview> reviews;
    for (const AnkiReview& review : collection.reviews) {
        const auto words = wordsOfCard.find(review.card);
        if (!counted(review)) {
            ++counts.leftOut;
        } else if (words == wordsOfCard.end()) {
            ++counts.unmatchedReviews;
            counts.unmatchedCards.insert(review.card);
        } else {
            ++counts.reviews;
            counts.cards.insert(review.card);
            // This machine's, so that its log takes them to the others.
            reviews.push_back({"",
                               {review.atMs, words->second, review.atMs, static_cast<Rating>(review.ease),
                                std::clamp<int64_t>(review.durationMs, 0, kSecondsPerDay * 1000), ""}});
        }
    }
    return reviews;
}

}  // namespace

int importedAnkiHistory(ReviewStore& store, const std::string& path, const Vocabulary& list,
                        const SchedulerSettings& settings) {
    const std::string shown = shownName(path);
    std::string bytes;
    std::vector<Finding> findings;
    Collection collection;
    if (!readAsOpened(path, bytes)) {
        std::cerr << "brevlin-review: " << shown << ": cannot be read\n";
        return 1;
    }
    if (!readAnkiPackage(bytes, collection, findings, true)) {
        for (const Finding& finding : findings) std::cerr << findingLine(shown, finding) << '\n';
        return 1;
    }
    HistoryCounts counts;
    const std::vector<MachineReview> reviews = matchedReviews(collection, list, counts);
    StoreFailure failure;
    const auto added = mergeReviews(store, mergedReviews(reviews), {}, settings, failure);
    if (!added) {
        std::cerr << "brevlin-review: the review database cannot be written: " << failure.detail << '\n';
        return 1;
    }
    std::cout << shown << ": " << counts.reviews << " reviews of " << counts.cards.size() << " cards matched ("
              << *added << " new); " << counts.unmatchedReviews << " reviews of " << counts.unmatchedCards.size()
              << " cards not matched, their notes making no card of the list; " << counts.leftOut
              << " left out (manual rescheduling, filtered decks)\n";
    return 0;
}
