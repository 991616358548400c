#include "store.h"

#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <sstream>
#include <thread>

#include <sqlite3.h>
#include <sys/stat.h>

#include "database_place.h"
#include "local_time.h"
#include "temporary_folder.h"

namespace {

// Runs SQL on a database with SQLite alone.
void runSql(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// The one number a statement of SQL gives, as SQLite alone reads it.
std::int64_t sqlValue(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr);
    const std::int64_t value = sqlite3_step(statement) == SQLITE_ROW ? sqlite3_column_int64(statement, 0) : -1;
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return value;
}

// Every statement that made the database's tables and indexes, in order.
std::string schemaOf(const std::string& path) {
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, "SELECT sql FROM sqlite_schema WHERE sql IS NOT NULL ORDER BY rowid", -1, &statement,
                       nullptr);
    std::string schema;
    while (sqlite3_step(statement) == SQLITE_ROW)
        schema += reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)) + std::string(";\n");
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return schema;
}

// SQL without its comments, roff's escapes or the blanks that only lay it out.
std::string withoutComments(const std::string& sql) {
    std::string text;
    for (size_t at = 0; at < sql.size(); ++at) {
        if (sql.compare(at, 2, "--") == 0) at = sql.find('\n', at) - 1;
        else if (sql.compare(at, 2, "\\-") == 0) continue;
        else if (std::isspace(static_cast<unsigned char>(sql[at]))) {
            if (!text.empty() && text.back() != ' ') text += ' ';
        } else text += sql[at];
    }
    std::string tight;
    for (size_t at = 0; at < text.size(); ++at) {
        const bool inside = text[at] == ' ' && at > 0 && at + 1 < text.size();
        if (text[at] == ' ' && (!inside || text[at - 1] == '(' || text[at + 1] == ')' || text[at + 1] == ',' ||
                                text[at + 1] == ';'))
            continue;
        tight += text[at];
    }
    return tight;
}

const AskedWords kHallo{QuestionKind::AskDefinition, "hello", "hallo"};

SchedulerSettings withoutFuzz() {
    SchedulerSettings settings;
    settings.fuzz = false;
    return settings;
}

std::optional<SavedAnswer> answer(ReviewStore& store, const AskedWords& words, Rating rating, std::int64_t day,
                                  std::int64_t atMs = 1700000000000) {
    StoreFailure failure;
    auto saved = saveAnswer(store, words, {rating, atMs, day, 1500}, withoutFuzz(), failure);
    EXPECT_EQ(failure.problem, StoreProblem::None) << failure.detail;
    return saved;
}

ReviewStore opened(const std::string& path) {
    StoreFailure failure;
    auto store = openStore(path, failure);
    if (!store) throw std::runtime_error("not opened: " + failure.detail);
    return std::move(*store);
}

}  // namespace

TEST(ReviewStore, AnswersKeptAcrossOpenings) {
    TemporaryFolder folder;
    const std::string path = folder.at("reviews.sqlite3");
    {
        ReviewStore store = opened(path);
        const auto first = answer(store, kHallo, Rating::Again, 20000);
        ASSERT_TRUE(first);
        EXPECT_EQ(first->before.state, CardState::New);
        const auto second = answer(store, kHallo, Rating::Good, 20000);
        ASSERT_TRUE(second);
        EXPECT_EQ(second->cardId, first->cardId);
        EXPECT_EQ(second->before.state, CardState::Learning);
        ASSERT_TRUE(answer(store, {QuestionKind::AskTerm, "hallo", "hello"}, Rating::Easy, 20000));
        ASSERT_TRUE(answer(store, {QuestionKind::AskDefinition, "hello", "hallo!"}, Rating::Easy, 20000));
    }
    ReviewStore store = opened(path);
    StoreFailure failure;
    const auto cards = storedCards(store, failure);
    ASSERT_EQ(cards.size(), 3u);
    EXPECT_EQ(cards[0].hash, wordsHash(kHallo.asked, kHallo.shown, kHallo.answer));
    EXPECT_EQ(cards[0].memory.state, CardState::Learning);
    EXPECT_EQ(cards[0].memory.step, 1);
    EXPECT_EQ(cards[0].due, 1700000000 + 600);
    EXPECT_EQ(cards[1].memory.state, CardState::Review);
    EXPECT_EQ(cards[1].due, dayStartsAt(20000 + 8));  // Easy's 8 days, from the answer's day
    EXPECT_NE(cards[1].hash, cards[2].hash);
    std::ostringstream log;
    ASSERT_TRUE(exportLog(store, log, failure));
    EXPECT_EQ(log.str(),
              "card_id,review_time,review_rating,review_state,review_duration\n"
              "1,1700000000000,1,0,1500\n"
              "1,1700000000000,3,1,1500\n"
              "2,1700000000000,4,0,1500\n"
              "3,1700000000000,4,0,1500\n");
}

// The changed answer is the last one given, whatever the numbers of its card
// and of other answers: here card 2's answer is the third.
TEST(ReviewStore, ChangedRatingReschedules) {
    TemporaryFolder folder;
    ReviewStore store = opened(folder.at("r.sqlite3"));
    const AskedWords other{QuestionKind::AskTerm, "hallo", "hello"};
    ASSERT_TRUE(answer(store, other, Rating::Good, 20000));
    ASSERT_TRUE(answer(store, other, Rating::Good, 20000));
    const auto saved = answer(store, kHallo, Rating::Again, 20000);
    ASSERT_TRUE(saved);
    StoreFailure failure;
    auto changed = *saved;
    ASSERT_TRUE(changeRating(store, changed, Rating::Easy, withoutFuzz(), failure));
    EXPECT_EQ(changed.due, dayStartsAt(20000 + 8));
    const auto cards = storedCards(store, failure);
    ASSERT_EQ(cards.size(), 2u);
    EXPECT_EQ(cards[1].hash, wordsHash(kHallo.asked, kHallo.shown, kHallo.answer));
    EXPECT_EQ(cards[1].memory.state, CardState::Review);
    EXPECT_EQ(cards[1].due, dayStartsAt(20000 + 8));  // Easy's 8 days, from the answer's day
    std::vector<Rating> ratings;
    for (const LoggedAnswer& logged : answersSince(store, 0, failure)) ratings.push_back(logged.rating);
    EXPECT_EQ(ratings, (std::vector<Rating>{Rating::Good, Rating::Good, Rating::Easy}));
}

TEST(ReviewStore, AnswersSinceADayTakeThatDayIn) {
    TemporaryFolder folder;
    ReviewStore store = opened(folder.at("r.sqlite3"));
    for (std::int64_t day : {19999, 20000, 20001}) ASSERT_TRUE(answer(store, kHallo, Rating::Good, day));
    StoreFailure failure;
    std::vector<std::int64_t> days;
    for (const LoggedAnswer& logged : answersSince(store, 20000, failure)) days.push_back(logged.day);
    EXPECT_EQ(days, (std::vector<std::int64_t>{20000, 20001}));
}

// The two cards of a record share its hash, whichever side each asks; no
// other card does.
TEST(ReviewStore, CardRecordsPairTheTwoSidesOfARecord) {
    TemporaryFolder folder;
    ReviewStore store = opened(folder.at("r.sqlite3"));
    for (const AskedWords& words : {kHallo, AskedWords{QuestionKind::AskTerm, "hallo", "hello"},
                                    AskedWords{QuestionKind::AskTerm, "hello", "hallo"}})
        ASSERT_TRUE(answer(store, words, Rating::Good, 20000));
    StoreFailure failure;
    const std::vector<CardRecord> records = cardRecords(store, failure);
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].card, 1);
    EXPECT_EQ(records[0].recordHash, wordsHash(QuestionKind::AskDefinition, "hello", "hallo"));
    EXPECT_EQ(records[1].recordHash, records[0].recordHash);
    EXPECT_NE(records[2].recordHash, records[0].recordHash);
}

// A fit is kept with its figures; sessions take the last one in use, and
// a row another hand has spoilt is told as damage.
TEST(ReviewStore, FitsKeptAndTheLastInUseTaken) {
    TemporaryFolder folder;
    const std::string path = folder.at("r.sqlite3");
    ReviewStore store = opened(path);
    StoreFailure failure;
    EXPECT_FALSE(parametersInUse(store, failure));
    EXPECT_EQ(failure.problem, StoreProblem::None);
    Parameters fitted = kDefaultParameters;
    fitted[2] = 3.14159265358979;
    ASSERT_TRUE(keepFit(store, {1700000000, 300, fitted, 0.3, 0.02, 0.35, 0.04, true}, failure));
    Parameters asideParameters = fitted;
    asideParameters[3] = 20;
    ASSERT_TRUE(keepFit(store, {1700000100, 310, asideParameters, 0.36, 0.03, 0.3, 0.02, false}, failure));
    EXPECT_EQ(parametersInUse(store, failure), fitted);
    EXPECT_EQ(sqlValue(path, "SELECT count(*) FROM fits WHERE reviews = 310 AND log_loss = 0.36 AND in_use = 0"), 1);

    runSql(path, "UPDATE fits SET parameters = '1, 2, 3' WHERE id = 1");
    EXPECT_FALSE(parametersInUse(store, failure));
    EXPECT_EQ(failure.problem, StoreProblem::Damaged);
    EXPECT_EQ(failure.detail, "fit 1 has no 21 parameters");
}

// Card by card, each card's answers in the order given.
TEST(ReviewStore, AnswersByCard) {
    TemporaryFolder folder;
    ReviewStore store = opened(folder.at("r.sqlite3"));
    const AskedWords other{QuestionKind::AskTerm, "hallo", "hello"};
    ASSERT_TRUE(answer(store, kHallo, Rating::Again, 20000));
    ASSERT_TRUE(answer(store, other, Rating::Good, 20000));
    ASSERT_TRUE(answer(store, kHallo, Rating::Hard, 20000));
    ASSERT_TRUE(answer(store, other, Rating::Easy, 20001));
    ASSERT_TRUE(answer(store, kHallo, Rating::Good, 20002));
    StoreFailure failure;
    std::vector<std::pair<std::int64_t, Rating>> found;
    for (const LoggedAnswer& logged : answersByCard(store, failure)) found.push_back({logged.card, logged.rating});
    EXPECT_EQ(found, (std::vector<std::pair<std::int64_t, Rating>>{
                         {1, Rating::Again}, {1, Rating::Hard}, {1, Rating::Good}, {2, Rating::Good}, {2, Rating::Easy}}));
}

// A newer brevlin-review adds patches; a database of this one is brought up
// to date by all it lacks at once, or not at all.
TEST(ReviewStore, AnOlderSchemaIsPatchedInOneTransaction) {
    TemporaryFolder folder;
    const std::string path = folder.at("r.sqlite3");
    {
        // As the first brevlin-review made it, before the day of the last check was kept.
        StoreFailure failure;
        auto store = openStore(path, failure, {schemaPatches().front()});
        ASSERT_TRUE(store) << failure.detail;
    }
    runSql(path, "INSERT INTO cards VALUES (1, 0, 'hello', 'hallo', 0, 1, 1, 2.3065, 2.1181, 0, 20000, 20000);"
                 "INSERT INTO reviews VALUES (1, 1, 1700000000000, 20000, 3, 0, 1500)");
    {
        ReviewStore store = opened(path);
        StoreFailure failure;
        EXPECT_TRUE(checkedToday(store, 20001, failure)) << failure.detail;
        EXPECT_EQ(storedCards(store, failure).size(), 1u);
    }
    EXPECT_EQ(sqlValue(path, "SELECT day FROM checks"), 20001);
    SchemaPatches failing = schemaPatches();
    failing.push_back("CREATE TABLE notes (card INTEGER); CREATE TABLE cards (x)");
    StoreFailure failure;
    const auto latest = static_cast<std::int64_t>(schemaPatches().size());
    EXPECT_FALSE(openStore(path, failure, failing));
    EXPECT_NE(failure.problem, StoreProblem::None);
    EXPECT_EQ(sqlValue(path, "PRAGMA user_version"), latest);
    EXPECT_EQ(sqlValue(path, "SELECT count(*) FROM sqlite_schema WHERE name = 'notes'"), 0);

    SchemaPatches newer = schemaPatches();
    newer.push_back("ALTER TABLE cards ADD COLUMN note TEXT NOT NULL DEFAULT ''");
    newer.push_back("CREATE TABLE notes (card INTEGER NOT NULL REFERENCES cards (id))");
    failure = {};
    {
        auto store = openStore(path, failure, newer);
        ASSERT_TRUE(store) << failure.detail;
        EXPECT_EQ(storedCards(*store, failure).size(), 1u);
    }
    EXPECT_EQ(sqlValue(path, "PRAGMA user_version"), latest + 2);
    EXPECT_EQ(sqlValue(path, "SELECT count(*) FROM cards WHERE note = ''"), 1);
    EXPECT_EQ(sqlValue(path, "SELECT count(*) FROM sqlite_schema WHERE name = 'notes'"), 1);
    EXPECT_FALSE(openStore(path, failure));
    EXPECT_EQ(failure.problem, StoreProblem::Newer);
}

// The manual page shows the schema a new database is made with.
TEST(ReviewStore, TheManualPageShowsTheSchema) {
    const std::string page = fileBytes(BREVLIN_SOURCE_DIR "/man/brevlin-review.1.in");
    const size_t create = page.find("CREATE TABLE cards");
    ASSERT_NE(create, std::string::npos);
    const size_t end = page.find("\n.EE", create);
    ASSERT_NE(end, std::string::npos);
    EXPECT_NE(page.find("is the schema's version, " + std::to_string(schemaPatches().size())), std::string::npos);
    TemporaryFolder folder;
    const std::string path = folder.at("r.sqlite3");
    opened(path);
    EXPECT_EQ(withoutComments(page.substr(create, end - create)), withoutComments(schemaOf(path)));
}

TEST(ReviewStore, TwoOpeningsAtOnceLoseNothing) {
    TemporaryFolder folder;
    const std::string path = folder.at("r.sqlite3");
    ReviewStore one = opened(path);
    ReviewStore other = opened(path);
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(answer(one, kHallo, Rating::Good, 20000 + i));
        ASSERT_TRUE(answer(other, kHallo, Rating::Good, 20000 + i));
    }
    StoreFailure failure;
    EXPECT_EQ(answersSince(one, 0, failure).size(), 10u);
    // Each answer was scheduled from the memory the other left.
    const auto cards = storedCards(other, failure);
    ASSERT_EQ(cards.size(), 1u);
    EXPECT_EQ(cards[0].memory.lastDay, 20004);
    EXPECT_EQ(cards[0].memory.state, CardState::Review);
}

// The moment two new sessions meet: one has made the schema and not yet
// turned on the write-ahead log while the other holds the write lock. SQLite
// answers "busy" at once there, where waiting could deadlock.
TEST(ReviewStore, OpensWhileAnotherSessionHoldsTheWriteLockOfANewDatabase) {
    TemporaryFolder folder;
    const std::string path = folder.at("r.sqlite3");
    opened(path);
    runSql(path, "PRAGMA journal_mode = DELETE");
    sqlite3* writer = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &writer), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(writer, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    std::thread ending([writer] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        sqlite3_exec(writer, "COMMIT", nullptr, nullptr, nullptr);
    });
    StoreFailure failure;
    const auto store = openStore(path, failure);
    ending.join();
    sqlite3_close(writer);
    EXPECT_TRUE(store) << failure.detail;
}

TEST(ReviewStore, RefusesWhatIsNotOursAndNeverChangesIt) {
    TemporaryFolder folder;
    const std::string text = folder.at("text"), foreign = folder.at("foreign"), newer = folder.at("newer"),
                      damaged = folder.at("damaged");
    writeBytes(text, "hello|hallo\n");
    runSql(foreign, "CREATE TABLE t (x); INSERT INTO t VALUES (1)");
    opened(newer);
    runSql(newer, "PRAGMA user_version = " + std::to_string(schemaPatches().size() + 1));
    {
        ReviewStore store = opened(damaged);
        for (int i = 0; i < 200; ++i) ASSERT_TRUE(answer(store, {QuestionKind::AskTerm, std::to_string(i), "x"},
                                                         Rating::Good, 20000));
    }
    runSql(damaged, "PRAGMA wal_checkpoint(TRUNCATE)");
    std::string bytes = fileBytes(damaged);
    ASSERT_GT(bytes.size(), 3 * 4096u);
    for (size_t i = 4096; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7);
    writeBytes(damaged, bytes);
    const struct {
        const std::string& path;
        StoreProblem problem;
    } cases[] = {
        {text, StoreProblem::NotOurs},
        {foreign, StoreProblem::NotOurs},
        {newer, StoreProblem::Newer},
        {damaged, StoreProblem::Damaged},
    };
    for (const auto& c : cases) {
        const std::string before = fileBytes(c.path);
        StoreFailure failure;
        auto store = openStore(c.path, failure);
        if (store) storedCards(*store, failure);
        EXPECT_EQ(failure.problem, c.problem) << c.path << ": " << failure.detail;
        EXPECT_FALSE(failure.detail.empty()) << c.path;
        store.reset();
        EXPECT_EQ(fileBytes(c.path), before) << c.path;
    }
}

TEST(DatabasePlace, MadePrivate) {
    TemporaryFolder folder;
    const std::string path = folder.at("state/brevlin/reviews.sqlite3");
    std::string reason;
    ASSERT_TRUE(makePrivateDatabase(path, true, reason)) << reason;
    ReviewStore store = opened(path);
    answer(store, kHallo, Rating::Good, 20000);
    struct stat status {};
    for (const auto& [name, mode] : {std::pair{std::string("state"), 0700}, {"state/brevlin", 0700},
                                     {"state/brevlin/reviews.sqlite3", 0600}}) {
        ASSERT_EQ(stat(folder.at(name).c_str(), &status), 0) << name;
        EXPECT_EQ(status.st_mode & 07777, static_cast<mode_t>(mode)) << name;
    }
    EXPECT_FALSE(makePrivateDatabase(folder.at("none/reviews.sqlite3"), false, reason));
    EXPECT_NE(reason.find("none"), std::string::npos);
}

TEST(DatabasePlace, StateFolderOrHome) {
    const char* savedState = std::getenv("XDG_STATE_HOME");
    const char* savedHome = std::getenv("HOME");
    const std::string state = savedState ? savedState : "", home = savedHome ? savedHome : "";
    setenv("HOME", "/home/ana", 1);
    setenv("XDG_STATE_HOME", "/var/state", 1);
    EXPECT_EQ(defaultDatabasePath(), "/var/state/brevlin/reviews.sqlite3");
    setenv("XDG_STATE_HOME", "relative", 1);
    EXPECT_EQ(defaultDatabasePath(), "/home/ana/.local/state/brevlin/reviews.sqlite3");
    unsetenv("XDG_STATE_HOME");
    EXPECT_EQ(defaultDatabasePath(), "/home/ana/.local/state/brevlin/reviews.sqlite3");
    unsetenv("HOME");
    EXPECT_EQ(defaultDatabasePath(), "");
    if (savedState) setenv("XDG_STATE_HOME", state.c_str(), 1);
    if (savedHome) setenv("HOME", home.c_str(), 1);
}

// Again on a card in review is a lapse, and a rating changed afterwards
// counts as if given first; the wrong answers typed are kept, each once.
TEST(ReviewStore, LapsesTypedAnswersAndLeeches) {
    TemporaryFolder folder;
    ReviewStore store = opened(folder.at("r.sqlite3"));
    const auto typedAnswer = [&](const std::string& typed, Rating rating, std::int64_t day) {
        StoreFailure failure;
        auto saved = saveAnswer(store, kHallo, {rating, 1700000000000 + day, day, 1500, typed}, withoutFuzz(), failure);
        EXPECT_TRUE(saved) << failure.detail;
        return *saved;
    };
    typedAnswer("hallo", Rating::Easy, 20000);             // into review
    typedAnswer("Haus", Rating::Again, 20010);             // a lapse
    typedAnswer("hallo", Rating::Easy, 20011);             // back in review
    SavedAnswer overridden = typedAnswer("halo", Rating::Again, 20030);
    EXPECT_EQ(overridden.lapsesBefore, 1);
    EXPECT_EQ(lapsesAfter(overridden, Rating::Again), 2);
    StoreFailure failure;
    EXPECT_EQ(leechCount(store, 2, failure), 1u);
    ASSERT_TRUE(changeRating(store, overridden, Rating::Hard, withoutFuzz(), failure));
    EXPECT_EQ(leechCount(store, 2, failure), 0u) << "Hard is no lapse";
    ASSERT_TRUE(changeRating(store, overridden, Rating::Again, withoutFuzz(), failure));
    typedAnswer("Haus", Rating::Again, 20031);  // relearning: Again here is no lapse
    const struct {
        int leechAfter;
        size_t count;
    } cases[] = {{0, 0}, {1, 1}, {2, 1}, {3, 0}};
    for (const auto& c : cases) EXPECT_EQ(leechCount(store, c.leechAfter, failure), c.count) << c.leechAfter;
    const std::vector<Leech> found = leeches(store, 2, failure);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].card.lapses, 2);
    EXPECT_EQ(found[0].words.answer, "hallo");
    EXPECT_EQ(found[0].wrongTyped, (std::vector<std::string>{"Haus", "halo"}));
    EXPECT_EQ(failure.problem, StoreProblem::None) << failure.detail;
}

// A typo fix takes the old card's memory, and the old row says where it went;
// the fix taken back takes it back into the old row.
TEST(ReviewStore, MemoryCarriedOverAndBack) {
    TemporaryFolder folder;
    const std::string path = folder.at("r.sqlite3");
    ReviewStore store = opened(path);
    const AskedWords fixed{QuestionKind::AskDefinition, "hello", "Hallo!"};
    const auto old = answer(store, kHallo, Rating::Easy, 20000);
    ASSERT_TRUE(old);
    StoreFailure failure;
    ASSERT_TRUE(carryMemory(store, old->cardId, fixed, failure)) << failure.detail;
    auto cards = storedCards(store, failure);
    ASSERT_EQ(cards.size(), 1u);
    EXPECT_EQ(cards[0].id, 2);
    EXPECT_EQ(cards[0].memory.stability, old->after.memory.stability);
    EXPECT_EQ(cards[0].due, dayStartsAt(20000 + 8));
    EXPECT_EQ(sqlValue(path, "SELECT carried_to FROM cards WHERE id = 1"), 2);
    ASSERT_TRUE(answer(store, fixed, Rating::Again, 20008));
    ASSERT_TRUE(carryMemory(store, 2, kHallo, failure)) << failure.detail;
    cards = storedCards(store, failure);
    ASSERT_EQ(cards.size(), 1u);
    EXPECT_EQ(cards[0].id, 1);
    EXPECT_EQ(cards[0].memory.state, CardState::Relearning);
    EXPECT_EQ(cards[0].lapses, 0) << "a card's lapses are its own";
    EXPECT_EQ(sqlValue(path, "SELECT count(*) FROM cards WHERE carried_to IS NULL"), 1);
}
