#include "store.h"

#include <algorithm>
#include <chrono>
#include <cctype>
#include <cmath>
#include <cstring>
#include <filesystem>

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

// What was typed (NULL for answers from before it was kept); the times a
// card was forgotten once learnt, counted from the log it already has; and
// the card an old one carried its memory over to when its answer was fixed.
const char kTypedLapsesAndCarries[] = R"(
ALTER TABLE reviews ADD COLUMN typed TEXT;
ALTER TABLE cards ADD COLUMN lapses INTEGER NOT NULL DEFAULT 0;
ALTER TABLE cards ADD COLUMN carried_to INTEGER REFERENCES cards (id);
UPDATE cards SET lapses = (SELECT count(*) FROM reviews WHERE reviews.card = cards.id AND rating = 1 AND state = 2);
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

// An answered card is in use again, even one that had carried its memory
// over (a list whose typo fix was taken back).
bool writeCard(sqlite3* db, std::int64_t& id, const AskedWords& words, const Scheduled& after, std::int64_t due,
               std::int64_t day, int lapses, StoreFailure& failure) {
    const CardMemory& m = after.memory;
    if (id != 0) {
        Statement update(db,
                         "UPDATE cards SET state = ?, step = ?, stability = ?, difficulty = ?, due = ?, "
                         "last_day = ?, lapses = ?, carried_to = NULL WHERE id = ?");
        update.bind(1, static_cast<std::int64_t>(m.state)).bind(2, std::int64_t{m.step}).bind(3, m.stability);
        update.bind(4, m.difficulty).bind(5, due).bind(6, m.lastDay).bind(7, std::int64_t{lapses}).bind(8, id);
        return !failed(db, update.step(), failure);
    }
    Statement insert(db,
                     "INSERT INTO cards (asked, shown, answer, words_hash, state, step, stability, difficulty, due, "
                     "last_day, first_day, lapses) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    bindWords(insert, 1, words);
    insert.bind(4, static_cast<std::int64_t>(wordsHash(words.asked, words.shown, words.answer)));
    insert.bind(5, static_cast<std::int64_t>(m.state)).bind(6, std::int64_t{m.step}).bind(7, m.stability);
    insert.bind(8, m.difficulty).bind(9, due).bind(10, m.lastDay).bind(11, day).bind(12, std::int64_t{lapses});
    if (failed(db, insert.step(), failure)) return false;
    id = sqlite3_last_insert_rowid(db);
    return true;
}

bool writeReview(sqlite3* db, SavedAnswer& saved, const Answer& answer, StoreFailure& failure) {
    Statement insert(db,
                     "INSERT INTO reviews (card, reviewed_at, day, rating, state, duration, typed) "
                     "VALUES (?, ?, ?, ?, ?, ?, ?)");
    insert.bind(1, saved.cardId).bind(2, answer.reviewedAtMs).bind(3, answer.day);
    insert.bind(4, static_cast<std::int64_t>(answer.rating)).bind(5, static_cast<std::int64_t>(saved.before.state));
    insert.bind(6, answer.durationMs).bind(7, answer.typed);
    if (failed(db, insert.step(), failure)) return false;
    saved.reviewId = sqlite3_last_insert_rowid(db);
    return true;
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
    static const SchemaPatches patches{kCardsAndReviews, kChecks, kTypedLapsesAndCarries};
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

std::int64_t dueAfter(std::int64_t answeredAtSeconds, const Scheduled& after) {
    if (after.intervalDays == 0) return answeredAtSeconds + after.intervalSeconds;
    return dayStartsAt(after.memory.lastDay + after.intervalDays);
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
                                      const Rescheduling& reschedule, StoreFailure& failure) {
    sqlite3* db = store.connection().db;
    SavedAnswer saved;
    const bool done = inTransaction(db, failure, [&] {
        if (!currentCard(db, words, saved, failure)) return false;
        saved.after = reschedule(saved.before);
        return writeCard(db, saved.cardId, words, saved.after, dueAfter(answer.reviewedAtMs / 1000, saved.after),
                         answer.day, lapsesAfter(saved, answer.rating), failure) &&
               writeReview(db, saved, answer, failure);
    });
    if (!done) return std::nullopt;
    return saved;
}

bool changeRating(ReviewStore& store, const SavedAnswer& saved, Rating rating, const Scheduled& after,
                  std::int64_t reviewedAtSeconds, StoreFailure& failure) {
    sqlite3* db = store.connection().db;
    return inTransaction(db, failure, [&] {
        Statement review(db, "UPDATE reviews SET rating = ? WHERE id = ?");
        review.bind(1, static_cast<std::int64_t>(rating)).bind(2, saved.reviewId);
        std::int64_t id = saved.cardId;
        return !failed(db, review.step(), failure) &&
               writeCard(db, id, {}, after, dueAfter(reviewedAtSeconds, after), after.memory.lastDay,
                         lapsesAfter(saved, rating), failure);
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

std::vector<LoggedAnswer> answersSince(ReviewStore& store, std::int64_t fromDay, StoreFailure& failure) {
    std::vector<LoggedAnswer> answers;
    Statement select(store.connection().db, "SELECT card, day, rating, state, duration FROM reviews WHERE day >= ?");
    select.bind(1, fromDay);
    int code;
    // A duration beyond a day is a question left open, or a clock set back:
    // it is counted as no more than a day, or none.
    while ((code = select.step()) == SQLITE_ROW)
        answers.push_back({select.integer(0), select.integer(1), static_cast<Rating>(select.integer(2)),
                           static_cast<CardState>(select.integer(3)),
                           std::clamp<std::int64_t>(select.integer(4), 0, kMostCountedAnswerMs)});
    failed(store.connection().db, code, failure);
    return answers;
}

std::vector<std::int64_t> answerDays(ReviewStore& store, StoreFailure& failure) {
    std::vector<std::int64_t> days;
    Statement select(store.connection().db, "SELECT DISTINCT day FROM reviews ORDER BY day DESC");
    int code;
    while ((code = select.step()) == SQLITE_ROW) days.push_back(select.integer(0));
    failed(store.connection().db, code, failure);
    return days;
}
