// Progress kept in SQLite: a card belongs to its words (the side asked, the
// text shown, the answer), so that it keeps its progress wherever its record
// moves. Every answer is one transaction, on disk before the next question
// (WAL, synchronous=FULL). The schema is in man/brevlin-review.1.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "fsrs.h"
#include "study.h"

struct sqlite3;

struct CardWords {
    QuestionKind asked;
    std::string shown, answer;
};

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

class ReviewStore {
public:
    explicit ReviewStore(sqlite3* db) : db_(db) {}
    ReviewStore(ReviewStore&&) = default;
    sqlite3* db() const { return db_.get(); }

private:
    struct Closer {
        void operator()(sqlite3* db) const;
    };
    std::unique_ptr<sqlite3, Closer> db_;
};

// Opens the database at path, made with the schema when it is new or empty.
// A file that is not such a database is never changed.
std::optional<ReviewStore> openStore(const std::string& path, StoreFailure& failure);

// Every answered card, without its words.
std::vector<StoredCard> storedCards(ReviewStore& store, StoreFailure& failure);

// What an answer makes of a card's memory as it stands in the database.
using Rescheduling = std::function<Scheduled(const CardMemory&)>;

struct SavedAnswer {
    std::int64_t cardId = 0, reviewId = 0;
    CardMemory before;  // the memory the answer was scheduled from
    Scheduled after;
};

// Saves one answer in one transaction: the card's memory is read again
// inside it, so that another session's answer to the same card counts.
std::optional<SavedAnswer> saveAnswer(ReviewStore& store, const CardWords& words, const Answer& answer,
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

// The answers given on fromDay or later.
std::vector<LoggedAnswer> answersSince(ReviewStore& store, std::int64_t fromDay, StoreFailure& failure);

// The days on which any answer was given, the latest first.
std::vector<std::int64_t> answerDays(ReviewStore& store, StoreFailure& failure);
