#include "store.h"

#include <algorithm>
#include <chrono>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>

#include <sqlite3.h>

#include "database_place.h"
#include "files.h"
#include "local_time.h"

namespace {

// 'Brvl': tells our databases from other programs' SQLite files.
constexpr int kApplicationId = 0x4272766C;
constexpr int kBusyMilliseconds = 10000;
constexpr int kRetryMilliseconds = 20;

// The schema's first version.
const char kCardsAndReviews[] = R"(
CREATE TABLE cards (
    id INTEGER PRIMARY KEY,
    asked INTEGER NOT NULL,
    shown TEXT NOT NULL,
    answer TEXT NOT NULL,
    words_hash INTEGER NOT NULL,
    state INTEGER NOT NULL,
    step INTEGER NOT NULL,
    stability REAL NOT NULL,
    difficulty REAL NOT NULL,
    due INTEGER NOT NULL,
    last_day INTEGER NOT NULL,
    first_day INTEGER NOT NULL,
    UNIQUE (asked, shown, answer)
);
CREATE TABLE reviews (
    id INTEGER PRIMARY KEY,
    card INTEGER NOT NULL REFERENCES cards (id),
    reviewed_at INTEGER NOT NULL,
    day INTEGER NOT NULL,
    rating INTEGER NOT NULL,
    state INTEGER NOT NULL,
    duration INTEGER NOT NULL
);
CREATE INDEX reviews_by_day ON reviews (day);
)";

// The day the whole database was last found sound: the check takes most of
// a second on a million reviews, too long for every start.
const char kChecks[] = R"(
CREATE TABLE checks (
    id INTEGER PRIMARY KEY CHECK (id = 1),
    day INTEGER NOT NULL
);
)";

// Parameters fitted to the log: each fit, and whether sessions use it.
const char kFittedParameters[] = R"(
CREATE TABLE fits (
    id INTEGER PRIMARY KEY,
    fitted_at INTEGER NOT NULL,
    reviews INTEGER NOT NULL,
    parameters TEXT NOT NULL,
    log_loss REAL NOT NULL,
    rmse REAL NOT NULL,
    previous_log_loss REAL NOT NULL,
    previous_rmse REAL NOT NULL,
    in_use INTEGER NOT NULL
);
)";

// The review log as the record: this machine's id (made once, at random),
// the sync folder once given, the parameters the cards were last replayed
// with; which review came from which machine's log, and as which of its
// lines, so that none is merged twice; how far each file of the folder has
// been read. The index finds a card's reviews for its replay.
const char kSharedLog[] = R"(
CREATE TABLE log_place (
    id INTEGER PRIMARY KEY CHECK (id = 1),
    machine TEXT NOT NULL,
    folder TEXT NOT NULL,
    replayed_with TEXT NOT NULL,
    logged_through INTEGER NOT NULL
);
INSERT INTO log_place VALUES (1, lower(hex(randomblob(8))), '', '', 0);
CREATE TABLE review_origins (
    review INTEGER PRIMARY KEY REFERENCES reviews (id),
    machine TEXT NOT NULL,
    sequence INTEGER NOT NULL,
    UNIQUE (machine, sequence)
);
INSERT INTO review_origins SELECT id, (SELECT machine FROM log_place), row_number() OVER (ORDER BY id) FROM reviews;
CREATE TABLE log_files (
    name TEXT PRIMARY KEY,
    bytes INTEGER NOT NULL,
    lines INTEGER NOT NULL
);
CREATE INDEX reviews_by_card ON reviews (card, reviewed_at);
)";

// What was typed (NULL for answers from before it was kept); the times a
// card was forgotten once learnt, counted from the log it already has; and
// the card an old one carried its memory over to when its answer was fixed.
const char kTypedLapsesAndCarries[] = R"(
ALTER TABLE reviews ADD COLUMN typed TEXT;
ALTER TABLE cards ADD COLUMN lapses INTEGER NOT NULL DEFAULT 0;
ALTER TABLE cards ADD COLUMN carried_to INTEGER REFERENCES cards (id);
UPDATE cards SET lapses = (SELECT count(*) FROM reviews WHERE reviews.card = cards.id AND rating = 1 AND state = 2);
CREATE INDEX cards_by_carried_to ON cards (carried_to) WHERE carried_to IS NOT NULL;
)";

// A prepared statement, finalised when it goes.
class Statement {
public:
    Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &statement_, nullptr); }
    ~Statement() { sqlite3_finalize(statement_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool prepared() const { return statement_ != nullptr; }
    sqlite3_stmt* get() const { return statement_; }
    Statement& bind(int index, std::int64_t value) {
        sqlite3_bind_int64(statement_, index, value);
        return *this;
    }
    Statement& bind(int index, double value) {
        sqlite3_bind_double(statement_, index, value);
        return *this;
    }
    Statement& bind(int index, const std::string& text) {
        sqlite3_bind_text(statement_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        return *this;
    }
    int step() { return prepared() ? sqlite3_step(statement_) : SQLITE_ERROR; }
    // Ready to be bound and stepped again.
    Statement& reset() {
        if (prepared()) sqlite3_reset(statement_), sqlite3_clear_bindings(statement_);
        return *this;
    }
    std::int64_t integer(int column) const { return sqlite3_column_int64(statement_, column); }
    double real(int column) const { return sqlite3_column_double(statement_, column); }
    std::string text(int column) const {
        const auto* bytes = sqlite3_column_text(statement_, column);
        return bytes ? reinterpret_cast<const char*>(bytes) : "";
    }

private:
    sqlite3_stmt* statement_ = nullptr;
};

StoreProblem problemOf(int code) {
    switch (code & 0xFF) {
    case SQLITE_OK:
    case SQLITE_ROW:
    case SQLITE_DONE:
        return StoreProblem::None;
    case SQLITE_NOTADB:
        return StoreProblem::NotOurs;
    case SQLITE_CORRUPT:
    case SQLITE_ERROR:  // a table or column of ours missing
        return StoreProblem::Damaged;
    case SQLITE_READONLY:
    case SQLITE_PERM:
        return StoreProblem::CannotWrite;
    case SQLITE_FULL:
        return StoreProblem::Full;
    case SQLITE_CANTOPEN:
        return StoreProblem::CannotOpen;
    default:
        return StoreProblem::CannotWrite;
    }
}

// The first failure is kept: a later step that succeeds must not hide it.
bool failed(sqlite3* db, int code, StoreFailure& failure) {
    const StoreProblem problem = problemOf(code);
    if (problem == StoreProblem::None) return false;
    if (failure.problem == StoreProblem::None) failure = {problem, db ? sqlite3_errmsg(db) : sqlite3_errstr(code)};
    return true;
}

bool execute(sqlite3* db, const char* sql, StoreFailure& failure) {
    return !failed(db, sqlite3_exec(db, sql, nullptr, nullptr, nullptr), failure);
}

// The same for a statement that SQLite may answer "busy" at once, without
// waiting, where waiting could deadlock (turning on the write-ahead log while
// another session holds the write lock): tried again until the busy timeout
// has passed.
bool executeWhenFree(sqlite3* db, const char* sql, StoreFailure& failure) {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::milliseconds(kBusyMilliseconds);
    int code = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    while ((code & 0xFF) == SQLITE_BUSY && std::chrono::steady_clock::now() < giveUp) {
        sqlite3_sleep(kRetryMilliseconds);
        code = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    }
    return !failed(db, code, failure);
}

std::int64_t pragmaValue(sqlite3* db, const char* sql, StoreFailure& failure) {
    Statement statement(db, sql);
    const int code = statement.step();
    if (code != SQLITE_ROW) failed(db, code == SQLITE_DONE ? SQLITE_CORRUPT : sqlite3_errcode(db), failure);
    return statement.integer(0);
}

struct Identity {
    std::int64_t application = 0;
    std::int64_t version = 0;
    std::int64_t tables = 0;
    bool empty() const { return application == 0 && version == 0 && tables == 0; }
};

// Read inside one transaction (`begin` is BEGIN or BEGIN IMMEDIATE), so that a
// session creating the schema meanwhile is seen wholly or not at all; the
// transaction is left open for the caller to end.
Identity identityOf(sqlite3* db, const char* begin, StoreFailure& failure) {
    Identity found;
    if (!execute(db, begin, failure)) return found;
    found.application = pragmaValue(db, "PRAGMA application_id", failure);
    found.version = pragmaValue(db, "PRAGMA user_version", failure);
    found.tables = pragmaValue(db, "SELECT count(*) FROM sqlite_schema", failure);
    return found;
}

bool ended(sqlite3* db, StoreFailure& failure) {
    if (failure.problem == StoreProblem::None) return execute(db, "COMMIT", failure);
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    return false;
}

// The path as SQLite must be given it to take it as a file's name: a
// relative one starts "./", so that "file:x" and ":memory:" are files too.
std::string plainFileName(const std::string& path) {
    return std::filesystem::u8path(path).is_absolute() ? path : "./" + path;
}

// A path written into a URI: every byte but letters, digits and -._~/
// percent-encoded.
std::string uriPath(const std::string& path) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string encoded;
    for (unsigned char c : path) {
        if (std::isalnum(c) || (c != 0 && std::strchr("-._~/", c))) encoded += static_cast<char>(c);
        else encoded += {'%', kHex[c >> 4], kHex[c & 15]};
    }
    return encoded;
}

// Applies the patches the database lacks, setting our id on a new one,
// unless another session did meanwhile: the write lock is taken before
// looking again, so two sessions never both patch it.
Identity patched(sqlite3* db, const SchemaPatches& patches, StoreFailure& failure) {
    Identity found = identityOf(db, "BEGIN IMMEDIATE", failure);
    const bool patchable = found.empty() || found.application == kApplicationId;
    const auto latest = static_cast<std::int64_t>(patches.size());
    if (failure.problem == StoreProblem::None && patchable && found.version < latest) {
        bool applied = true;
        for (auto version = static_cast<size_t>(found.version); applied && version < patches.size(); ++version)
            applied = execute(db, patches[version].c_str(), failure);
        const std::string identity = "PRAGMA application_id = " + std::to_string(kApplicationId) +
                                     "; PRAGMA user_version = " + std::to_string(latest);
        if (applied && execute(db, identity.c_str(), failure)) found = {kApplicationId, latest, 1};
    }
    ended(db, failure);
    return found;
}

// Refuses what is not ours before anything is written: setting WAL mode
// alone would change another program's file.
bool identified(sqlite3* db, const SchemaPatches& patches, StoreFailure& failure) {
    Identity found = identityOf(db, "BEGIN", failure);
    if (!ended(db, failure)) return false;
    const auto latest = static_cast<std::int64_t>(patches.size());
    if (found.empty() || (found.application == kApplicationId && found.version < latest))
        found = patched(db, patches, failure);
    if (failure.problem != StoreProblem::None) return false;
    if (found.application != kApplicationId) {
        failure = {StoreProblem::NotOurs, "not a brevlin-review database"};
        return false;
    }
    if (found.version > latest) {
        failure = {StoreProblem::Newer,
                   "made by a newer brevlin-review (schema " + std::to_string(found.version) + ")"};
        return false;
    }
    return true;
}

// The first bytes of an SQLite file: its magic, then at 60 the user version
// and at 68 the application id, both big-endian.
constexpr size_t kHeaderSize = 100;

std::int64_t headerNumber(const std::string& header, size_t at) {
    std::uint32_t value = 0;
    for (size_t i = at; i < at + 4; ++i) value = value << 8 | static_cast<unsigned char>(header[i]);
    return value;
}

// Whether the file at path may be opened, read from its header without
// SQLite: SQLite would recover a journal or write-ahead log beside it, and so
// change another program's files (or, through a planted journal, delete one
// elsewhere) before it could tell us whose the file is. An empty file is a
// database still to be made.
bool headerAllows(const std::string& path, size_t latest, StoreFailure& failure) {
    const PlaceHolds holds = placeHolds(path);
    if (holds == PlaceHolds::Other) {
        failure = {StoreProblem::NotOurs, "not a regular file (a link, a folder, a FIFO or a device)"};
        return false;
    }
    std::string header;
    if (holds == PlaceHolds::Nothing) return true;
    if (!readStart(path, kHeaderSize, header)) {
        failure = {StoreProblem::CannotOpen, "cannot be read"};
        return false;
    }
    if (header.empty()) return true;
    if (header.size() < kHeaderSize || header.compare(0, 16, std::string("SQLite format 3", 16)) != 0) {
        failure = {StoreProblem::NotOurs, "file is not a database"};
        return false;
    }
    if (headerNumber(header, 68) != kApplicationId) {
        failure = {StoreProblem::NotOurs, "not a brevlin-review database"};
        return false;
    }
    const std::int64_t version = headerNumber(header, 60);
    if (version > static_cast<std::int64_t>(latest)) {
        failure = {StoreProblem::Newer, "made by a newer brevlin-review (schema " + std::to_string(version) + ")"};
        return false;
    }
    return true;
}

// SQLite's defences for a file others may have written: no SQL hidden in
// the schema runs, no extension loads, damaged cells are told at once.
bool defended(sqlite3* db, StoreFailure& failure) {
    sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0, nullptr);
    return execute(db, "PRAGMA cell_size_check = ON", failure);
}

// Every table, index, view and trigger of a database, as "type name: sql".
std::vector<std::string> schemaRows(sqlite3* db, StoreFailure& failure) {
    std::vector<std::string> rows;
    Statement select(db, "SELECT type, name, sql FROM sqlite_schema ORDER BY type, name");
    int code;
    while ((code = select.step()) == SQLITE_ROW)
        rows.push_back(select.text(0) + " " + select.text(1) + ": " + select.text(2));
    failed(db, code, failure);
    return rows;
}

// The schema a database of this version has: its patches applied to a
// database in memory.
std::vector<std::string> schemaOfVersion(const SchemaPatches& patches, std::int64_t version) {
    sqlite3* memory = nullptr;
    sqlite3_open(":memory:", &memory);
    StoreFailure failure;
    for (std::int64_t i = 0; i < version; ++i) execute(memory, patches[static_cast<size_t>(i)].c_str(), failure);
    std::vector<std::string> rows = schemaRows(memory, failure);
    sqlite3_close(memory);
    return rows;
}

// Refuses a database of ours that holds anything its version does not (a
// trigger, a view in a table's place, another table), or lacks anything,
// before anything is written to it.
bool soundSchema(sqlite3* db, const SchemaPatches& patches, StoreFailure& failure) {
    const std::int64_t version = pragmaValue(db, "PRAGMA user_version", failure);
    const std::vector<std::string> found = schemaRows(db, failure);
    if (failure.problem != StoreProblem::None) return false;
    const std::vector<std::string> expected = schemaOfVersion(patches, version);
    if (found != expected) {
        const auto differs = std::mismatch(found.begin(), found.end(), expected.begin(), expected.end());
        const std::string what = differs.first != found.end() ? differs.first->substr(0, differs.first->find(':'))
                                                              : "no " + differs.second->substr(0, differs.second->find(':'));
        failure = {StoreProblem::Damaged, "not brevlin-review's schema: " + what};
        return false;
    }
    return true;
}

// SQLite's check of every page and index; damage is told in its words.
bool foundSound(sqlite3* db, StoreFailure& failure) {
    Statement check(db, "PRAGMA quick_check(1)");
    const int code = check.step();
    if (code != SQLITE_ROW) return !failed(db, code, failure);
    const std::string verdict = check.text(0);
    if (verdict == "ok") return true;
    failure = {StoreProblem::Damaged, sqlite3_errstr(SQLITE_CORRUPT) + std::string(" (") +
                                          verdict.substr(0, verdict.find('\n')) + ")"};
    return false;
}

void bindWords(Statement& statement, int first, const AskedWords& words) {
    statement.bind(first, static_cast<std::int64_t>(words.asked))
        .bind(first + 1, words.shown)
        .bind(first + 2, words.answer);
}

// The bounds of what the store ever writes: days and seconds within ten
// thousand years of 1970, so that no sum of them can overflow.
constexpr std::int64_t kMostDays = 3650000;
constexpr std::int64_t kMostSeconds = kMostDays * kSecondsPerDay;
// More lapses than a card could have in ten thousand years of answers.
constexpr std::int64_t kMostLapses = 100000000;
// The longest an answer read from the log is counted as having taken.
constexpr std::int64_t kMostCountedAnswerMs = kSecondsPerDay * 1000;

bool within(std::int64_t value, std::int64_t most) { return value >= -most && value <= most; }

// What is wrong with a card's memory as read, if anything: a value no answer
// of ours writes (another hand's, or a damaged page's) would poison every
// later answer to it.
std::string flawOf(const CardMemory& m) {
    const bool answeredState =
        m.state == CardState::Learning || m.state == CardState::Review || m.state == CardState::Relearning;
    if (!answeredState) return "a state of " + std::to_string(static_cast<int>(m.state));
    if (m.step < 0 || m.step > 100) return "a step of " + std::to_string(m.step);
    if (!(m.stability > 0 && m.stability <= kMostStability)) return "a stability of " + std::to_string(m.stability);
    if (!(m.difficulty >= 1 && m.difficulty <= 10)) return "a difficulty of " + std::to_string(m.difficulty);
    if (!within(m.lastDay, kMostDays)) return "a day of " + std::to_string(m.lastDay);
    return "";
}

// The lapses of the card in the row; a count no answer makes is damage.
int lapsesOf(const Statement& row, int column, std::int64_t card, StoreFailure& failure) {
    const std::int64_t lapses = row.integer(column);
    if ((lapses < 0 || lapses > kMostLapses) && failure.problem == StoreProblem::None)
        failure = {StoreProblem::Damaged, "card " + std::to_string(card) + " has " + std::to_string(lapses) + " lapses"};
    return static_cast<int>(std::clamp<std::int64_t>(lapses, 0, kMostLapses));
}

// The memory of the card in the row, from column first on; a flaw makes the
// database damaged.
CardMemory memoryOf(const Statement& row, int first, std::int64_t card, StoreFailure& failure) {
    const std::int64_t state = row.integer(first), step = row.integer(first + 1);
    const CardMemory memory{static_cast<CardState>(std::clamp<std::int64_t>(state, -1, 99)),
                            static_cast<int>(std::clamp<std::int64_t>(step, -1, 1000)), row.real(first + 2),
                            row.real(first + 3), row.integer(first + 4)};
    const std::string flaw = flawOf(memory);
    if (!flaw.empty() && failure.problem == StoreProblem::None)
        failure = {StoreProblem::Damaged, "card " + std::to_string(card) + " has " + flaw};
    return memory;
}

// The card's id, memory and lapses as the database holds them now; id 0 for
// a card never answered.
bool currentCard(sqlite3* db, const AskedWords& words, SavedAnswer& saved, StoreFailure& failure) {
    Statement select(db,
                     "SELECT id, state, step, stability, difficulty, last_day, lapses FROM cards "
                     "WHERE asked = ? AND shown = ? AND answer = ?");
    bindWords(select, 1, words);
    const int code = select.step();
    if (code == SQLITE_ROW) {
        saved.cardId = select.integer(0);
        saved.before = memoryOf(select, 1, saved.cardId, failure);
        saved.lapsesBefore = lapsesOf(select, 6, saved.cardId, failure);
    }
    return !failed(db, code == SQLITE_ROW ? SQLITE_OK : code, failure) && failure.problem == StoreProblem::None;
}


// A card never answered before, its memory to be written by its replay.
bool insertCard(sqlite3* db, Statement& insert, const AskedWords& words, std::int64_t& id, StoreFailure& failure) {
    insert.reset();
    bindWords(insert, 1, words);
    insert.bind(4, static_cast<std::int64_t>(wordsHash(words.asked, words.shown, words.answer)));
    if (failed(db, insert.step(), failure)) return false;
    id = sqlite3_last_insert_rowid(db);
    return true;
}

// An answered card is in use again, even one that had carried its memory
// over (a list whose typo fix was taken back).
bool backInUse(sqlite3* db, std::int64_t card, StoreFailure& failure) {
    Statement update(db, "UPDATE cards SET carried_to = NULL WHERE id = ? AND carried_to IS NOT NULL");
    return !failed(db, update.bind(1, card).step(), failure);
}

const char kInsertCard[] =
    "INSERT INTO cards (asked, shown, answer, words_hash, state, step, stability, difficulty, due, last_day, "
    "first_day) VALUES (?, ?, ?, ?, 1, 0, 0, 0, 0, 0, 0)";

// The statements a replay of cards runs, prepared once for them all.
struct ReplayStatements {
    explicit ReplayStatements(sqlite3* db)
        : hash(db, "SELECT words_hash FROM cards WHERE id = ?"),
          // The card's reviews, and those of the cards that carried their
          // memory over to it (typos fixed in a list), in time order.
          reviews(db,
                  "WITH RECURSIVE chain(id) AS (SELECT ?1 UNION SELECT c.id FROM cards c JOIN chain "
                  "ON c.carried_to = chain.id) "
                  "SELECT r.id, r.reviewed_at, r.day, r.rating, r.state, r.card = ?1 FROM chain "
                  "JOIN reviews r ON r.card = chain.id LEFT JOIN review_origins o ON o.review = r.id "
                  "ORDER BY r.reviewed_at, o.machine, o.sequence, r.id"),
          card(db,
               "UPDATE cards SET state = ?, step = ?, stability = ?, difficulty = ?, last_day = ?, first_day = ?, "
               "due = CASE WHEN ? THEN due ELSE ? END, lapses = ? WHERE id = ?"),
          state(db, "UPDATE reviews SET state = ? WHERE id = ?") {}
    Statement hash, reviews, card, state;
};

// A review of a card, read for its replay.
struct ReplayedReview {
    std::int64_t id, stateBefore;
    bool ownCard;  // not one of a card that carried its memory over
};

// Computes the card's memory, due time and lapses from its reviews and
// writes them, and each of its own reviews' state before it where that
// changed; the due time as it was when keepDue. Only its own reviews count
// as lapses, so that a record mended in the list takes a leech back in.
bool replayCard(sqlite3* db, ReplayStatements& s, std::int64_t card, const SchedulerSettings& settings, bool keepDue,
                Replay& replay, StoreFailure& failure) {
    s.hash.reset().bind(1, card);
    int code = s.hash.step();
    if (code != SQLITE_ROW) return !failed(db, code, failure);
    const auto hash = static_cast<std::uint64_t>(s.hash.integer(0));
    std::vector<LoggedRating> ratings;
    std::vector<ReplayedReview> reviews;
    s.reviews.reset().bind(1, card);
    while ((code = s.reviews.step()) == SQLITE_ROW) {
        const std::int64_t rating = s.reviews.integer(3), day = s.reviews.integer(2);
        if (rating < 1 || rating > 4 || !within(day, kMostDays) || !within(s.reviews.integer(1), kMostSeconds * 1000)) {
            failure = {StoreProblem::Damaged, "review " + std::to_string(s.reviews.integer(0)) + " is out of range"};
            return false;
        }
        reviews.push_back({s.reviews.integer(0), s.reviews.integer(4), s.reviews.integer(5) != 0});
        ratings.push_back({s.reviews.integer(1), day, static_cast<Rating>(rating)});
    }
    if (failed(db, code, failure)) return false;
    if (ratings.empty()) return true;  // another hand's card without a review: nothing to replay
    replay = replayed(ratings, hash, settings);
    std::int64_t lapses = 0;
    for (size_t i = 0; i < reviews.size(); ++i) {
        if (!reviews[i].ownCard) continue;
        const CardState before = replay.statesBefore[i];
        lapses += ratings[i].rating == Rating::Again && before == CardState::Review;
        const auto stateBefore = static_cast<std::int64_t>(before);
        if (reviews[i].stateBefore != stateBefore &&
            failed(db, s.state.reset().bind(1, stateBefore).bind(2, reviews[i].id).step(), failure))
            return false;
    }
    const CardMemory& m = replay.last.memory;
    s.card.reset().bind(1, static_cast<std::int64_t>(m.state)).bind(2, std::int64_t{m.step}).bind(3, m.stability);
    s.card.bind(4, m.difficulty).bind(5, m.lastDay).bind(6, ratings.front().day);
    s.card.bind(7, std::int64_t{keepDue}).bind(8, replay.due).bind(9, lapses).bind(10, card);
    return !failed(db, s.card.step(), failure);
}

// A review of this machine's: the next number in its log.
const char kOwnOrigin[] =
    "INSERT INTO review_origins (review, machine, sequence) SELECT ?, machine, "
    "coalesce((SELECT max(sequence) FROM review_origins WHERE machine = p.machine), 0) + 1 FROM log_place p";

bool writeReview(sqlite3* db, SavedAnswer& saved, const Answer& answer, StoreFailure& failure) {
    Statement insert(db,
                     "INSERT INTO reviews (card, reviewed_at, day, rating, state, duration, typed) "
                     "VALUES (?, ?, ?, ?, ?, ?, ?)");
    insert.bind(1, saved.cardId).bind(2, answer.reviewedAtMs).bind(3, answer.day);
    insert.bind(4, static_cast<std::int64_t>(answer.rating)).bind(5, static_cast<std::int64_t>(saved.before.state));
    insert.bind(6, answer.durationMs).bind(7, answer.typed);
    if (failed(db, insert.step(), failure)) return false;
    saved.reviewId = sqlite3_last_insert_rowid(db);
    // Numbered at once in this machine's log, whether it is shared yet or not.
    Statement origin(db, kOwnOrigin);
    return !failed(db, origin.bind(1, saved.reviewId).step(), failure);
}

// Runs work inside one write transaction, committed when it succeeds.
template <typename Work>
bool inTransaction(sqlite3* db, StoreFailure& failure, Work work) {
    if (!execute(db, "BEGIN IMMEDIATE", failure)) return false;
    if (work() && execute(db, "COMMIT", failure)) return true;
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    return false;
}

}  // namespace

struct ReviewStore::Connection {
    sqlite3* db = nullptr;
    ~Connection() { sqlite3_close_v2(db); }
};

ReviewStore::ReviewStore(std::unique_ptr<Connection> connection) : connection_(std::move(connection)) {}
ReviewStore::ReviewStore(ReviewStore&&) noexcept = default;
ReviewStore::~ReviewStore() = default;

const SchemaPatches& schemaPatches() {
    static const SchemaPatches patches{kCardsAndReviews, kChecks, kFittedParameters, kSharedLog,
                                       kTypedLapsesAndCarries};
    return patches;
}

std::uint64_t wordsHash(QuestionKind asked, std::string_view shown, std::string_view answer) {
    std::uint64_t hash = 14695981039346656037ULL;  // FNV-1a
    const auto add = [&hash](unsigned char byte) {
        hash ^= byte;
        hash *= 1099511628211ULL;
    };
    add(static_cast<unsigned char>(asked));
    for (std::string_view text : {shown, answer}) {
        for (size_t size = text.size(), i = 0; i < 8; ++i, size >>= 8) add(static_cast<unsigned char>(size & 0xFF));
        for (char c : text) add(static_cast<unsigned char>(c));
    }
    return hash;
}

std::optional<ReviewStore> openStore(const std::string& path, StoreFailure& failure, const SchemaPatches& patches) {
    if (!headerAllows(path, patches.size(), failure)) return std::nullopt;
    if (placeHolds(path) == PlaceHolds::RegularFile && !writableHere(path)) {
        // Found out before any question: SQLite would make its files beside
        // it read-only too, and so keep failing once the file was writable.
        failure = {StoreProblem::CannotWrite, "read-only: no answer could be kept"};
        return std::nullopt;
    }
    ReviewStore store(std::make_unique<ReviewStore::Connection>());
    sqlite3*& db = store.connection().db;
    // A name is a file's name, never a URI (file:...) nor SQLite's :memory:,
    // and a link is never followed. One thread uses a connection: no mutex
    // around each call (a read of every card makes millions of them).
    const int code = sqlite3_open_v2(plainFileName(path).c_str(), &db,
                                     SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX |
                                         SQLITE_OPEN_NOFOLLOW,
                                     nullptr);
    if (failed(db, code, failure)) return std::nullopt;
    sqlite3_busy_timeout(db, kBusyMilliseconds);
    sqlite3_extended_result_codes(db, 0);
    if (!defended(db, failure) || !identified(db, patches, failure) || !soundSchema(db, patches, failure))
        return std::nullopt;
    if (!executeWhenFree(db, "PRAGMA journal_mode = WAL; PRAGMA synchronous = FULL", failure)) return std::nullopt;
    return store;
}

std::optional<ReviewStore> openStoreToRead(const std::string& path, StoreFailure& failure) {
    if (placeHolds(path) != PlaceHolds::RegularFile || writableHere(path)) return openStore(path, failure);
    const SchemaPatches& patches = schemaPatches();
    if (!headerAllows(path, patches.size(), failure)) return std::nullopt;
    ReviewStore store(std::make_unique<ReviewStore::Connection>());
    sqlite3*& db = store.connection().db;
    // Read as the file stands, with no lock, journal or shared memory made
    // beside it: nothing can be written there.
    const std::string uri = "file:" + uriPath(std::filesystem::absolute(std::filesystem::u8path(path)).u8string()) +
                            "?immutable=1";
    const int code = sqlite3_open_v2(uri.c_str(), &db,
                                     SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_NOFOLLOW,
                                     nullptr);
    if (failed(db, code, failure) || !defended(db, failure) || !soundSchema(db, patches, failure))
        return std::nullopt;
    if (pragmaValue(db, "PRAGMA user_version", failure) != static_cast<std::int64_t>(patches.size())) {
        failure = {StoreProblem::CannotWrite, "read-only, and of an older brevlin-review: it cannot be brought up to date"};
        return std::nullopt;
    }
    return store;
}

bool checkedToday(ReviewStore& store, std::int64_t today, StoreFailure& failure) {
    sqlite3* db = store.connection().db;
    Statement last(db, "SELECT day FROM checks");
    const int code = last.step();
    if (code == SQLITE_ROW && last.integer(0) == today) return true;
    if (code != SQLITE_ROW && failed(db, code, failure)) return false;
    if (!foundSound(db, failure)) return false;
    Statement note(db, "INSERT OR REPLACE INTO checks (id, day) VALUES (1, ?)");
    note.bind(1, today);
    return !failed(db, note.step(), failure);
}

bool checked(ReviewStore& store, StoreFailure& failure) { return foundSound(store.connection().db, failure); }

namespace {

// A text column as it stands in the row, copied by the caller.
std::string_view textOf(const Statement& row, int column) {
    const auto* bytes = sqlite3_column_text(row.get(), column);
    return {bytes ? reinterpret_cast<const char*>(bytes) : "",
            static_cast<size_t>(sqlite3_column_bytes(row.get(), column))};
}

// The card in the row: id, hash, memory (five columns), due, first day,
// words (three columns) and lapses.
const char kCardColumns[] =
    "id, words_hash, state, step, stability, difficulty, last_day, due, first_day, asked, shown, answer, lapses";

StoredCard cardOf(const Statement& row, StoreFailure& failure) {
    const std::int64_t id = row.integer(0);
    StoredCard card;
    card.id = id;
    card.hash = static_cast<std::uint64_t>(row.integer(1));
    card.asked = row.integer(9) == 0 ? QuestionKind::AskDefinition : QuestionKind::AskTerm;
    card.lapses = lapsesOf(row, 12, id, failure);
    card.memory = memoryOf(row, 2, id, failure);
    card.due = row.integer(7);
    card.firstDay = row.integer(8);
    if (!within(card.due, kMostSeconds) || !within(card.firstDay, kMostDays))
        failure = {StoreProblem::Damaged, "card " + std::to_string(id) + " has a day out of range"};
    return card;
}

}  // namespace

void keepWords(StoredCard& card, std::string_view shown, std::string_view answer, std::string& allWords) {
    card.wordsAt = allWords.size();
    card.shownSize = shown.size();
    card.answerSize = answer.size();
    allWords.append(shown).append(answer);
}

AskedText wordsOf(const StoredCard& card, std::string_view allWords) {
    return {allWords.substr(card.wordsAt, card.shownSize), allWords.substr(card.wordsAt + card.shownSize, card.answerSize)};
}

bool isLeech(int lapses, int leechAfter) { return leechAfter > 0 && lapses >= leechAfter; }

int lapsesAfter(const SavedAnswer& saved, Rating rating) {
    return saved.lapsesBefore + (rating == Rating::Again && saved.before.state == CardState::Review ? 1 : 0);
}

std::vector<StoredCard> storedCards(ReviewStore& store, StoreFailure& failure, std::string* allWords) {
    std::vector<StoredCard> cards;
    // Ids count up from 1 and cards are never removed: the largest is their
    // number, found in the table's last page. Room made for them at once
    // spares a long list its copies as it grows; a stranger's edits
    // cannot make it ask for more than a bound.
    constexpr std::int64_t kMostReserved = std::int64_t{1} << 22;
    cards.reserve(static_cast<size_t>(
        std::clamp<std::int64_t>(pragmaValue(store.connection().db, "SELECT max(id) FROM cards", failure), 0, kMostReserved)));
    Statement select(store.connection().db,
                     ("SELECT " + std::string(kCardColumns) + " FROM cards WHERE carried_to IS NULL").c_str());
    int code;
    while (failure.problem == StoreProblem::None && (code = select.step()) == SQLITE_ROW) {
        cards.push_back(cardOf(select, failure));
        if (allWords) keepWords(cards.back(), textOf(select, 10), textOf(select, 11), *allWords);
    }
    if (failure.problem == StoreProblem::None) failed(store.connection().db, code, failure);
    return cards;
}

std::optional<SavedAnswer> saveAnswer(ReviewStore& store, const AskedWords& words, const Answer& answer,
                                      const SchedulerSettings& settings, StoreFailure& failure) {
    sqlite3* db = store.connection().db;
    SavedAnswer saved;
    const bool done = inTransaction(db, failure, [&] {
        if (!currentCard(db, words, saved, failure)) return false;
        Statement insert(db, kInsertCard);
        ReplayStatements statements(db);
        Replay replay;
        if ((saved.cardId == 0 ? !insertCard(db, insert, words, saved.cardId, failure)
                               : !backInUse(db, saved.cardId, failure)) ||
            !writeReview(db, saved, answer, failure) ||
            !replayCard(db, statements, saved.cardId, settings, false, replay, failure))
            return false;
        saved.after = replay.last;
        saved.due = replay.due;
        saved.fuzzDraw = replay.lastDraw;
        return true;
    });
    if (!done) return std::nullopt;
    return saved;
}

bool changeRating(ReviewStore& store, SavedAnswer& saved, Rating rating, const SchedulerSettings& settings,
                  StoreFailure& failure) {
    sqlite3* db = store.connection().db;
    return inTransaction(db, failure, [&] {
        Statement review(db, "UPDATE reviews SET rating = ? WHERE id = ?");
        review.bind(1, static_cast<std::int64_t>(rating)).bind(2, saved.reviewId);
        ReplayStatements statements(db);
        Replay replay;
        if (failed(db, review.step(), failure) ||
            !replayCard(db, statements, saved.cardId, settings, false, replay, failure))
            return false;
        saved.after = replay.last;
        saved.due = replay.due;
        return true;
    });
}

bool carryMemory(ReviewStore& store, std::int64_t fromCard, const AskedWords& to, StoreFailure& failure) {
    sqlite3* db = store.connection().db;
    return inTransaction(db, failure, [&] {
        // The new words may be a card's already, one that carried its
        // memory away before (a fix taken back): it takes it back.
        Statement copy(db,
                       "INSERT INTO cards (asked, shown, answer, words_hash, state, step, stability, difficulty, due, "
                       "last_day, first_day, lapses) SELECT ?, ?, ?, ?, state, step, stability, difficulty, due, "
                       "last_day, first_day, 0 FROM cards WHERE id = ? AND carried_to IS NULL "
                       "ON CONFLICT (asked, shown, answer) DO UPDATE SET state = excluded.state, step = excluded.step, "
                       "stability = excluded.stability, difficulty = excluded.difficulty, due = excluded.due, "
                       "last_day = excluded.last_day, lapses = 0, carried_to = NULL");
        bindWords(copy, 1, to);
        copy.bind(4, static_cast<std::int64_t>(wordsHash(to.asked, to.shown, to.answer))).bind(5, fromCard);
        if (failed(db, copy.step(), failure)) return false;
        Statement mark(db,
                       "UPDATE cards SET carried_to = (SELECT id FROM cards WHERE asked = ? AND shown = ? AND "
                       "answer = ?) WHERE id = ?");
        bindWords(mark, 1, to);
        mark.bind(4, fromCard);
        return !failed(db, mark.step(), failure);
    });
}

size_t leechCount(ReviewStore& store, int leechAfter, StoreFailure& failure) {
    if (leechAfter <= 0) return 0;
    Statement count(store.connection().db, "SELECT count(*) FROM cards WHERE carried_to IS NULL AND lapses >= ?");
    count.bind(1, std::int64_t{leechAfter});
    const int code = count.step();
    failed(store.connection().db, code, failure);
    return code == SQLITE_ROW ? static_cast<size_t>(count.integer(0)) : 0;
}

std::vector<Leech> leeches(ReviewStore& store, int leechAfter, StoreFailure& failure) {
    std::vector<Leech> found;
    if (leechAfter <= 0) return found;
    sqlite3* db = store.connection().db;
    Statement select(db, ("SELECT " + std::string(kCardColumns) +
                          " FROM cards WHERE carried_to IS NULL AND lapses >= ? ORDER BY id").c_str());
    select.bind(1, std::int64_t{leechAfter});
    int code;
    while (failure.problem == StoreProblem::None && (code = select.step()) == SQLITE_ROW) {
        found.push_back({cardOf(select, failure), {}, {}});
        found.back().words = {found.back().card.asked, select.text(10), select.text(11)};
    }
    if (failure.problem == StoreProblem::None) failed(db, code, failure);
    // One pass over the log for them all: it has no index by card.
    Statement wrong(db,
                    "SELECT card, typed FROM reviews WHERE rating = 1 AND typed IS NOT NULL AND typed != '' AND card IN "
                    "(SELECT id FROM cards WHERE carried_to IS NULL AND lapses >= ?) GROUP BY card, typed "
                    "ORDER BY min(id)");
    wrong.bind(1, std::int64_t{leechAfter});
    while (failure.problem == StoreProblem::None && (code = wrong.step()) == SQLITE_ROW) {
        const auto leech = std::find_if(found.begin(), found.end(),
                                        [&](const Leech& l) { return l.card.id == wrong.integer(0); });
        if (leech != found.end()) leech->wrongTyped.push_back(wrong.text(1));
    }
    if (failure.problem == StoreProblem::None) failed(db, code, failure);
    return found;
}

bool exportLog(ReviewStore& store, std::ostream& out, StoreFailure& failure) {
    Statement select(store.connection().db, "SELECT card, reviewed_at, rating, state, duration FROM reviews ORDER BY id");
    out << "card_id,review_time,review_rating,review_state,review_duration\n";
    int code;
    while ((code = select.step()) == SQLITE_ROW)
        out << select.integer(0) << ',' << select.integer(1) << ',' << select.integer(2) << ',' << select.integer(3)
            << ',' << select.integer(4) << '\n';
    return !failed(store.connection().db, code, failure);
}

namespace {

std::vector<LoggedAnswer> loggedAnswers(sqlite3* db, Statement& select, StoreFailure& failure) {
    std::vector<LoggedAnswer> answers;
    int code;
    // A duration beyond a day is a question left open, or a clock set back:
    // it is counted as no more than a day, or none.
    while ((code = select.step()) == SQLITE_ROW)
        answers.push_back({select.integer(0), select.integer(1), static_cast<Rating>(select.integer(2)),
                           static_cast<CardState>(select.integer(3)),
                           std::clamp<std::int64_t>(select.integer(4), 0, kMostCountedAnswerMs)});
    failed(db, code, failure);
    return answers;
}

}  // namespace

std::vector<LoggedAnswer> answersSince(ReviewStore& store, std::int64_t fromDay, StoreFailure& failure) {
    Statement select(store.connection().db, "SELECT card, day, rating, state, duration FROM reviews WHERE day >= ? ORDER BY id");
    select.bind(1, fromDay);
    return loggedAnswers(store.connection().db, select, failure);
}

std::vector<LoggedAnswer> answersByCard(ReviewStore& store, StoreFailure& failure) {
    // Read in the order written, which costs SQLite nothing, and grouped
    // here: sorting by card would take it a pass over a temporary index.
    Statement select(store.connection().db, "SELECT card, day, rating, state, duration FROM reviews ORDER BY id");
    std::vector<LoggedAnswer> answers = loggedAnswers(store.connection().db, select, failure);
    std::stable_sort(answers.begin(), answers.end(),
                     [](const LoggedAnswer& a, const LoggedAnswer& b) { return a.card < b.card; });
    return answers;
}

bool keepFit(ReviewStore& store, const FittedRecord& fit, StoreFailure& failure) {
    sqlite3* db = store.connection().db;
    return inTransaction(db, failure, [&] {
        Statement insert(db,
                         "INSERT INTO fits (fitted_at, reviews, parameters, log_loss, rmse, previous_log_loss, "
                         "previous_rmse, in_use) VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
        insert.bind(1, fit.fittedAt).bind(2, fit.reviews).bind(3, parametersText(fit.w)).bind(4, fit.logLoss);
        insert.bind(5, fit.rmse).bind(6, fit.previousLogLoss).bind(7, fit.previousRmse);
        insert.bind(8, std::int64_t{fit.inUse});
        return !failed(db, insert.step(), failure);
    });
}

std::optional<Parameters> parametersInUse(ReviewStore& store, StoreFailure& failure) {
    sqlite3* db = store.connection().db;
    Statement select(db, "SELECT id, parameters FROM fits WHERE in_use = 1 ORDER BY id DESC LIMIT 1");
    const int code = select.step();
    if (code != SQLITE_ROW) {
        failed(db, code, failure);
        return std::nullopt;
    }
    // Another hand's values are held within the ranges the formulas hold in.
    const auto parameters = parametersFrom(select.text(1));
    if (!parameters) {
        failure = {StoreProblem::Damaged, "fit " + std::to_string(select.integer(0)) + " has no 21 parameters"};
        return std::nullopt;
    }
    return parametersWithinRanges(*parameters);
}

std::vector<CardRecord> cardRecords(ReviewStore& store, StoreFailure& failure) {
    std::vector<CardRecord> records;
    Statement select(store.connection().db, "SELECT id, asked, shown, answer FROM cards ORDER BY id");
    int code;
    while ((code = select.step()) == SQLITE_ROW) {
        // The card asking the definition shows the term.
        const bool asksTerm = select.integer(1) == static_cast<std::int64_t>(QuestionKind::AskTerm);
        const std::string shown = select.text(2), answer = select.text(3);
        records.push_back({select.integer(0), asksTerm ? QuestionKind::AskTerm : QuestionKind::AskDefinition,
                           wordsHash(QuestionKind::AskDefinition, asksTerm ? answer : shown, asksTerm ? shown : answer)});
    }
    failed(store.connection().db, code, failure);
    return records;
}

std::optional<LogPlace> logPlace(ReviewStore& store, StoreFailure& failure) {
    Statement select(store.connection().db, "SELECT machine, folder, replayed_with FROM log_place");
    const int code = select.step();
    if (code != SQLITE_ROW) {
        failed(store.connection().db, code == SQLITE_DONE ? SQLITE_CORRUPT : code, failure);
        return std::nullopt;
    }
    LogPlace place{select.text(0), select.text(1), select.text(2)};
    if (place.machine.size() != kMachineIdLength) {
        failure = {StoreProblem::Damaged, "the machine's id is not " + std::to_string(kMachineIdLength) + " digits"};
        return std::nullopt;
    }
    return place;
}

bool rememberSyncFolder(ReviewStore& store, const std::string& folder, StoreFailure& failure) {
    Statement update(store.connection().db, "UPDATE log_place SET folder = ?");
    return !failed(store.connection().db, update.bind(1, folder).step(), failure);
}

std::string parametersText(const Parameters& w) {
    std::string text;
    char number[32];
    for (double value : w) {
        std::snprintf(number, sizeof number, "%.17g", value);
        text += (text.empty() ? "" : ",") + std::string(number);
    }
    return text;
}

bool replayedForParameters(ReviewStore& store, const SchedulerSettings& settings, bool reschedule,
                           StoreFailure& failure) {
    const auto place = logPlace(store, failure);
    const std::string parameters = parametersText(settings.w);
    if (!place) return false;
    if (place->replayedWith == parameters && !reschedule) return true;
    sqlite3* db = store.connection().db;
    return inTransaction(db, failure, [&] {
        Statement cards(db, "SELECT id FROM cards");
        ReplayStatements statements(db);
        Replay replay;
        int code;
        while ((code = cards.step()) == SQLITE_ROW)
            if (!replayCard(db, statements, cards.integer(0), settings, !reschedule, replay, failure)) return false;
        Statement note(db, "UPDATE log_place SET replayed_with = ?");
        return !failed(db, code, failure) && !failed(db, note.bind(1, parameters).step(), failure);
    });
}

std::vector<LogLine> ownLinesToWrite(ReviewStore& store, StoreFailure& failure) {
    sqlite3* db = store.connection().db;
    std::vector<LogLine> lines;
    Statement select(db,
                     "SELECT o.sequence, c.asked, c.shown, c.answer, r.reviewed_at, r.rating, r.duration, "
                     "coalesce(r.typed, '') "
                     "FROM review_origins o JOIN reviews r ON r.id = o.review JOIN cards c ON c.id = r.card "
                     "WHERE o.machine = (SELECT machine FROM log_place) "
                     "AND o.sequence > (SELECT logged_through FROM log_place) ORDER BY o.sequence");
    int code;
    while ((code = select.step()) == SQLITE_ROW) {
        const std::int64_t asked = select.integer(1), rating = select.integer(5);
        if (asked < 0 || asked > 1 || rating < 1 || rating > 4) {
            failed(db, SQLITE_CORRUPT, failure);
            return {};
        }
        lines.push_back({select.integer(0),
                         {static_cast<QuestionKind>(asked), select.text(2), select.text(3)},
                         select.integer(4),
                         static_cast<Rating>(rating),
                         std::clamp<std::int64_t>(select.integer(6), 0, kMostCountedAnswerMs),
                         select.text(7)});
    }
    failed(db, code, failure);
    return lines;
}

bool noteOwnLinesWritten(ReviewStore& store, std::int64_t through, StoreFailure& failure) {
    Statement update(store.connection().db, "UPDATE log_place SET logged_through = max(logged_through, ?)");
    return !failed(store.connection().db, update.bind(1, through).step(), failure);
}

std::vector<LogFileMark> logFileMarks(ReviewStore& store, StoreFailure& failure) {
    std::vector<LogFileMark> marks;
    Statement select(store.connection().db, "SELECT name, bytes, lines FROM log_files");
    int code;
    while ((code = select.step()) == SQLITE_ROW)
        marks.push_back({select.text(0), std::max<std::int64_t>(select.integer(1), 0),
                         std::max<std::int64_t>(select.integer(2), 0)});
    failed(store.connection().db, code, failure);
    return marks;
}

namespace {

// The statements a merge runs for each review, prepared once.
struct MergeStatements {
    explicit MergeStatements(sqlite3* db)
        : known(db, "SELECT 1 FROM review_origins WHERE machine = ? AND sequence = ?"),
          latest(db, "SELECT coalesce(max(sequence), 0) FROM review_origins WHERE machine = ?"),
          card(db, "SELECT id FROM cards WHERE asked = ? AND shown = ? AND answer = ?"),
          newCard(db, kInsertCard),
          review(db,
                 "INSERT INTO reviews (card, reviewed_at, day, rating, state, duration, typed) "
                 "VALUES (?, ?, ?, ?, 0, ?, ?)"),
          origin(db, "INSERT INTO review_origins (review, machine, sequence) VALUES (?, ?, ?)"),
          ownOrigin(db, kOwnOrigin),
          sameMoment(db, "SELECT 1 FROM reviews WHERE card = ? AND reviewed_at = ?") {}
    Statement known, latest, card, newCard, review, origin, ownOrigin, sameMoment;
    // Each machine's latest sequence number merged before this merge: a line
    // numbered above it is new, without a look.
    std::map<std::string, std::int64_t> latestOf;
};

bool mergedBefore(MergeStatements& s, const std::string& machine, std::int64_t sequence) {
    auto latest = s.latestOf.find(machine);
    if (latest == s.latestOf.end()) {
        s.latest.reset().bind(1, machine).step();
        latest = s.latestOf.emplace(machine, s.latest.integer(0)).first;
    }
    return sequence <= latest->second && s.known.reset().bind(1, machine).bind(2, sequence).step() == SQLITE_ROW;
}

// The local day of moments that come in time order, worked out once a day:
// the C library may look at the zone's file for every moment it is asked.
class LocalDays {
public:
    std::int64_t of(std::int64_t seconds) {
        if (seconds < starts_ || seconds >= ends_) {
            day_ = localDayOf(seconds);
            starts_ = dayStartsAt(day_);
            ends_ = dayStartsAt(day_ + 1);
        }
        return day_;
    }

private:
    std::int64_t day_ = 0, starts_ = 1, ends_ = 0;
};

// Adds one review from another machine unless it is there; touched gets
// its card.
bool mergedOne(sqlite3* db, MergeStatements& s, const MachineReview& merged, LocalDays& days,
               std::vector<std::int64_t>& touched, size_t& added, StoreFailure& failure) {
    const LogLine& line = merged.line;
    const bool own = merged.machine.empty();
    if (!own && mergedBefore(s, merged.machine, line.sequence)) return true;
    bindWords(s.card.reset(), 1, line.words);
    std::int64_t card = 0;
    const int found = s.card.step();
    if (found == SQLITE_ROW) card = s.card.integer(0);
    else if (failed(db, found, failure) || !insertCard(db, s.newCard, line.words, card, failure)) return false;
    if (own && s.sameMoment.reset().bind(1, card).bind(2, line.reviewedAtMs).step() == SQLITE_ROW) return true;
    s.review.reset().bind(1, card).bind(2, line.reviewedAtMs).bind(3, days.of(line.reviewedAtMs / 1000));
    s.review.bind(4, static_cast<std::int64_t>(line.rating)).bind(5, line.durationMs).bind(6, line.typed);
    if (failed(db, s.review.step(), failure)) return false;
    const auto review = static_cast<std::int64_t>(sqlite3_last_insert_rowid(db));
    Statement& origin = own ? s.ownOrigin.reset().bind(1, review)
                            : s.origin.reset().bind(1, review).bind(2, merged.machine).bind(3, line.sequence);
    if (failed(db, origin.step(), failure)) return false;

    touched.push_back(card);
    ++added;
    return true;
}

}  // namespace

std::optional<size_t> mergeReviews(ReviewStore& store, const std::vector<MachineReview>& reviews,
                                   const std::vector<LogFileMark>& marks, const SchedulerSettings& settings,
                                   StoreFailure& failure) {
    sqlite3* db = store.connection().db;
    size_t added = 0;
    // A merge touches pages of every table and index in turn: kept in memory
    // for it, they are written once at the commit, not spilled meanwhile.
    const std::int64_t cache = pragmaValue(db, "PRAGMA cache_size", failure);
    execute(db, "PRAGMA cache_size = -262144", failure);
    const bool done = inTransaction(db, failure, [&] {
        MergeStatements statements(db);
        LocalDays days;
        std::vector<std::int64_t> touched;
        for (const MachineReview& review : reviews)
            if (!mergedOne(db, statements, review, days, touched, added, failure)) return false;
        std::sort(touched.begin(), touched.end());
        touched.erase(std::unique(touched.begin(), touched.end()), touched.end());
        ReplayStatements replays(db);
        Replay replay;
        for (std::int64_t card : touched)
            if (!replayCard(db, replays, card, settings, false, replay, failure)) return false;
        Statement mark(db, "INSERT OR REPLACE INTO log_files (name, bytes, lines) VALUES (?, ?, ?)");
        for (const LogFileMark& file : marks)
            if (failed(db, mark.reset().bind(1, file.name).bind(2, file.bytes).bind(3, file.lines).step(), failure))
                return false;
        return true;
    });
    execute(db, ("PRAGMA cache_size = " + std::to_string(cache)).c_str(), failure);
    if (!done) return std::nullopt;
    return added;
}

std::vector<MachineSeen> machinesSeen(ReviewStore& store, StoreFailure& failure) {
    std::vector<MachineSeen> machines;
    Statement select(store.connection().db,
                     "SELECT o.machine, count(*), max(r.reviewed_at) FROM review_origins o "
                     "JOIN reviews r ON r.id = o.review GROUP BY o.machine ORDER BY o.machine");
    int code;
    while ((code = select.step()) == SQLITE_ROW)
        machines.push_back({select.text(0), select.integer(1), select.integer(2)});
    failed(store.connection().db, code, failure);
    return machines;
}
