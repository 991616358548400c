// Progress kept in SQLite: a card belongs to its words (the side asked, the
// text shown, the answer), so that it keeps its progress wherever its record
// moves. Every answer is one transaction, on disk before the next question
// (WAL, synchronous=FULL). SQLite is known to store.cpp alone. The schema is
// in man/brevlin-review.1.in too, and a test keeps the two alike.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "asked_words.h"
#include "fsrs.h"
#include "replay.h"
#include "sync_log.h"

// A quick, stable hash of a card's words, kept beside them so that a session
// finds its list's cards among all with a read or two; the words themselves
// then decide, since two cards' hashes may be equal.
std::uint64_t wordsHash(QuestionKind asked, std::string_view shown, std::string_view answer);

// A card that has been answered before, and has not carried its memory over
// to another (a typo fixed in its answer).
struct StoredCard {
    std::int64_t id = 0;
    std::uint64_t hash = 0;
    // What a card is found by first, beside its hash: its words shown and its
    // answer, one after the other in a text kept beside the cards (one text
    // for all, not two strings for each card).
    QuestionKind asked = QuestionKind::AskDefinition;
    int lapses = 0;  // the times it was forgotten once learnt
    size_t wordsAt = 0, shownSize = 0, answerSize = 0;
    CardMemory memory;
    std::int64_t due = 0;       // Unix seconds
    std::int64_t firstDay = 0;  // the day it was first answered
};

// Gives the card the words, put at the end of the text of all cards' words.
void keepWords(StoredCard& card, std::string_view shown, std::string_view answer, std::string& allWords);

// The card's words in the text of all cards' words.
AskedText wordsOf(const StoredCard& card, std::string_view allWords);

// Cards forgotten this many times are leeches, set aside: asking them again
// the same way teaches nothing. 0: never.
constexpr int kDefaultLeechAfter = 8;
bool isLeech(int lapses, int leechAfter);

// One answer, as the review log keeps it.
struct Answer {
    Rating rating;
    std::int64_t reviewedAtMs;  // Unix milliseconds
    std::int64_t day;
    std::int64_t durationMs;  // from question to answer
    std::string typed{};      // the answer as typed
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

// Every answered card in use, with its words put in allWords when it is
// given (a session needs them, the statistics do not).
std::vector<StoredCard> storedCards(ReviewStore& store, StoreFailure& failure, std::string* allWords = nullptr);

struct SavedAnswer {
    std::int64_t cardId = 0, reviewId = 0;
    CardMemory before;  // the card's memory before the answer
    Scheduled after;    // what its reviews, this one among them, make of it
    std::int64_t due = 0;
    double fuzzDraw = 0;  // the answer's, so that every rating's wait can be told before one is chosen
    int lapsesBefore = 0;
};

// The card's lapses once the saved answer has this rating: Again on a card
// in review is a lapse.
int lapsesAfter(const SavedAnswer& saved, Rating rating);

// Saves one answer in one transaction, and the card's schedule and lapses
// replayed from all its reviews (another session's or machine's answers to
// it count).
std::optional<SavedAnswer> saveAnswer(ReviewStore& store, const AskedWords& words, const Answer& answer,
                                      const SchedulerSettings& settings, StoreFailure& failure);

// Gives a saved answer another rating and the schedule that follows from it.
bool changeRating(ReviewStore& store, SavedAnswer& saved, Rating rating, const SchedulerSettings& settings,
                  StoreFailure& failure);

// A list's card whose answer changed (a typo fixed) takes the memory of the
// old card, which keeps its log and says where its memory went.
bool carryMemory(ReviewStore& store, std::int64_t fromCard, const AskedWords& to, StoreFailure& failure);

// How many cards are leeches now.
size_t leechCount(ReviewStore& store, int leechAfter, StoreFailure& failure);

// A leech and the wrong answers typed to it, each once, in the order first typed.
struct Leech {
    StoredCard card;
    AskedWords words;
    std::vector<std::string> wrongTyped;
};

std::vector<Leech> leeches(ReviewStore& store, int leechAfter, StoreFailure& failure);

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

// The review log is the record, the cards a cache of its replay; machines
// share the log through a folder (see sync_log.h).

// This database's place among a learner's machines: its id, made at random
// once, the sync folder once given (empty before), the parameters its cards
// were last replayed with (empty before the first replay).
struct LogPlace {
    std::string machine, folder, replayedWith;
};
std::optional<LogPlace> logPlace(ReviewStore& store, StoreFailure& failure);

bool rememberSyncFolder(ReviewStore& store, const std::string& folder, StoreFailure& failure);

// The parameters as the database keeps them, to tell when they change.
std::string parametersText(const Parameters& w);

// Replays every card from its reviews when the parameters in force are not
// those it was last replayed with (or it never was): the memory states are
// recomputed and the due times kept, unless reschedule, as Anki does. In
// one transaction.
bool replayedForParameters(ReviewStore& store, const SchedulerSettings& settings, bool reschedule,
                           StoreFailure& failure);

// This machine's reviews not yet written to its log, each numbered once
// (the numbers kept in the database, so that a line written twice after a
// crash is the same line), in the order given.
std::vector<LogLine> ownLinesToWrite(ReviewStore& store, StoreFailure& failure);

// Notes that the machine's own lines up to this number are in its log.
bool noteOwnLinesWritten(ReviewStore& store, std::int64_t through, StoreFailure& failure);

// How far a file of the sync folder has been read: whole lines, in bytes.
struct LogFileMark {
    std::string name;
    std::int64_t bytes = 0, lines = 0;
};
std::vector<LogFileMark> logFileMarks(ReviewStore& store, StoreFailure& failure);

// Merges other machines' reviews (each machine and sequence number once:
// those merged before are passed over) with the marks of the files they were
// read from, and replays the cards they touch, in one transaction. Reviews
// of no machine (another trainer's history) become this machine's, numbered
// in its log, each once by its card and its moment. The
// number of reviews new to the database, or nothing on failure.
std::optional<size_t> mergeReviews(ReviewStore& store, const std::vector<MachineReview>& reviews,
                                   const std::vector<LogFileMark>& marks, const SchedulerSettings& settings,
                                   StoreFailure& failure);

// The machines the merged log holds reviews from, with their latest review.
std::vector<MachineSeen> machinesSeen(ReviewStore& store, StoreFailure& failure);
