// Progress kept in SQLite: a card belongs to its words (the side asked, the
// text shown, the answer), so that it keeps its progress wherever its record
// moves. Every answer is one transaction, on disk before the next question
// (WAL, synchronous=FULL). SQLite is known to store.cpp alone. The schema is
// in man/brevlin-review.1.in too, and a test keeps the two alike.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "asked_words.h"
#include "fsrs.h"

// A quick, stable hash of a card's words, kept beside them so that a session
// finds its list's cards among all without reading their texts.
std::uint64_t wordsHash(QuestionKind asked, std::string_view shown, std::string_view answer);

// A card that has been answered before.
struct StoredCard {
    std::int64_t id = 0;
    std::uint64_t hash = 0;
    CardMemory memory;
    std::int64_t due = 0;       // Unix seconds
    std::int64_t firstDay = 0;  // the day it was first answered
};

// One answer, as the review log keeps it.
struct Answer {
    Rating rating;
    std::int64_t reviewedAtMs;  // Unix milliseconds
    std::int64_t day;
    std::int64_t durationMs;  // from question to answer
};

enum class StoreProblem {
    None,
    CannotOpen,    // no such folder, no permission
    NotOurs,       // not a database, or another program's
    Newer,         // made by a newer brevlin-review
    Damaged,       // SQLite finds it malformed
    CannotWrite,   // read-only
    Full,          // the disk is full
};

struct StoreFailure {
    StoreProblem problem = StoreProblem::None;
    std::string detail;  // SQLite's own words
};

// An open review database, read and written through the functions below.
class ReviewStore {
public:
    struct Connection;  // SQLite's, defined in store.cpp
    explicit ReviewStore(std::unique_ptr<Connection> connection);
    ReviewStore(ReviewStore&&) noexcept;
    ~ReviewStore();
    Connection& connection() { return *connection_; }

private:
    std::unique_ptr<Connection> connection_;
};

// The schema grows by patches of SQL applied in order: a database of
// version n has had the first n. A released patch never changes; a new
// column or table is a new patch.
using SchemaPatches = std::vector<std::string>;
const SchemaPatches& schemaPatches();

// Opens the database at path: made with the schema when it is new or empty,
// brought up to date when it is of an older version (all its missing patches
// in one transaction). A file that is not such a database, or one of a newer
// version, is refused and never changed. Tests may give other patches.
std::optional<ReviewStore> openStore(const std::string& path, StoreFailure& failure,
                                     const SchemaPatches& patches = schemaPatches());

// The same for reading alone (statistics, the log): a database this user
// may not write is read as it stands, nothing made beside it, where
// openStore refuses it.
std::optional<ReviewStore> openStoreToRead(const std::string& path, StoreFailure& failure);

// SQLite's check of every page and index of the database, made at most once
// a day (the day of the last check passed is kept in it): on a million
// reviews it takes most of a second. False, with the damage, when it fails.
bool checkedToday(ReviewStore& store, std::int64_t today, StoreFailure& failure);

// The same check, whatever the day.
bool checked(ReviewStore& store, StoreFailure& failure);

// Every answered card, without its words.
std::vector<StoredCard> storedCards(ReviewStore& store, StoreFailure& failure);

// When a card answered at this moment is due again: a step's seconds after
// the answer, or the start of the day its interval of days ends on (days
// counted on the calendar, so that a change of the clocks moves no card).
std::int64_t dueAfter(std::int64_t answeredAtSeconds, const Scheduled& after);

// What an answer makes of a card's memory as it stands in the database.
using Rescheduling = std::function<Scheduled(const CardMemory&)>;

struct SavedAnswer {
    std::int64_t cardId = 0, reviewId = 0;
    CardMemory before;  // the memory the answer was scheduled from
    Scheduled after;
};

// Saves one answer in one transaction: the card's memory is read again
// inside it, so that another session's answer to the same card counts.
std::optional<SavedAnswer> saveAnswer(ReviewStore& store, const AskedWords& words, const Answer& answer,
                                      const Rescheduling& reschedule, StoreFailure& failure);

// Gives a saved answer another rating and the schedule that follows from it.
bool changeRating(ReviewStore& store, const SavedAnswer& saved, Rating rating, const Scheduled& after,
                  std::int64_t reviewedAtSeconds, StoreFailure& failure);

// The review log as FSRS's optimiser reads it: card, time of review (Unix
// ms), rating, the state before, duration in ms.
bool exportLog(ReviewStore& store, std::ostream& out, StoreFailure& failure);

// One logged answer, for the statistics.
struct LoggedAnswer {
    std::int64_t card, day;
    Rating rating;
    CardState stateBefore;
    std::int64_t durationMs;
};

// The answers given on fromDay or later, in the order given.
std::vector<LoggedAnswer> answersSince(ReviewStore& store, std::int64_t fromDay, StoreFailure& failure);

// The whole log, card by card, each card's answers in the order given.
std::vector<LoggedAnswer> answersByCard(ReviewStore& store, StoreFailure& failure);

// Parameters fitted to the log, as kept beside it.
struct FittedRecord {
    std::int64_t fittedAt = 0;  // Unix seconds
    std::int64_t reviews = 0;   // the answers fitted on
    Parameters w{};
    double logLoss = 0, rmse = 0;                  // the fitted parameters' figures on that log
    double previousLogLoss = 0, previousRmse = 0;  // those of the parameters in use before, on the same log
    bool inUse = false;                            // better: sessions use them from then on
};
bool keepFit(ReviewStore& store, const FittedRecord& fit, StoreFailure& failure);

// The parameters of the latest fit in use, if any.
std::optional<Parameters> parametersInUse(ReviewStore& store, StoreFailure& failure);

// A card's stability and difficulty recomputed from its log.
struct RecomputedMemory {
    std::int64_t card;
    double stability, difficulty;
};
bool rememberMemories(ReviewStore& store, const std::vector<RecomputedMemory>& memories, StoreFailure& failure);

// A card's id and a hash of its record, the same for the record's two
// cards (that of the card asking its definition): the statistics of every
// card pair them without a list.
struct CardRecord {
    std::int64_t card;
    QuestionKind asked;
    std::uint64_t recordHash;
};

// Every answered card's record, by id.
std::vector<CardRecord> cardRecords(ReviewStore& store, StoreFailure& failure);
