// brevlin-review's costs: an answer's commit beside a bare SQLite insert
// transaction with the same settings on the same disk, and the start of a
// session on a list of 100,000 records (200,000 cards) with 1,000,000
// reviews: in this process, to the first question, beside loading the list
// alone; and brevlin-review run on them, from its start to its first
// question written, beside brevlin-check run on the list, each with the
// peak memory of its whole run (brevlin-review's input ends at the first
// question). Days are counted in UTC.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>

#include <sqlite3.h>
#include <unistd.h>

#include "list_file.h"
#include "measured_child.h"
#include "review_queue.h"
#include "review_bench_store.h"
#include "store.h"
#include "typo_carry.h"

constexpr int kRecords = 100000;
constexpr int kReviews = 1000000;
constexpr std::int64_t kDaySeconds = 86400, kDayStart = 4 * 3600;
// Now, so that the program run on the database, which reads the real clock,
// finds the same cards due as the session started here.
const std::int64_t kNow = std::time(nullptr);
const std::int64_t kToday = (kNow - kDayStart) / kDaySeconds;
const std::int64_t kDayEnds = (kToday + 1) * kDaySeconds + kDayStart;

// Files of this run alone: another run at the same time on a shared
// machine would make its own over them while this one measures.
static const std::string kFiles = "/tmp/brevlin-bench-review-" + std::to_string(getpid());
const std::string kList = kFiles + "-list.txt";
const std::string kFull = kFiles + "-full.sqlite3";
static const std::string kCommits = kFiles + "-commits.sqlite3";

// Some 120 MB, removed when the run ends.
static struct RemovedAtExit {
    ~RemovedAtExit() {
        for (const std::string& file : {kList, kFull, kCommits})
            for (const char* companion : {"", "-wal", "-shm"}) std::filesystem::remove(file + companion);
    }
} removedAtExit;

// The list, and a database where every card has been answered five times.
void makeFullStore() {
    static const bool made = [] {
        {
            std::ofstream out(kList, std::ios::binary);
            for (int r = 0; r < kRecords; ++r) out << (r ? "\n" : "") << "term " << r << "|definition " << r;
        }
        setenv("TZ", "UTC0", 1);
        tzset();
        // The files SQLite keeps beside it too: an old run's log, replayed
        // into the new file, would leave it empty.
        for (const char* companion : {"", "-wal", "-shm"}) std::filesystem::remove(kFull + companion);
        StoreFailure failure;
        openStore(kFull, failure);  // the schema, as brevlin-review makes it
        // Filled by SQLite alone, in one transaction: saving answers one by
        // one would take minutes.
        sqlite3* db = nullptr;
        sqlite3_open(kFull.c_str(), &db);
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt* card = nullptr;
        sqlite3_stmt* review = nullptr;
        sqlite3_prepare_v2(db,
                           "INSERT INTO cards (asked, shown, answer, words_hash, state, step, stability, difficulty, "
                           "due, last_day, first_day) VALUES (?, ?, ?, ?, 2, 0, ?, 5, ?, ?, ?)",
                           -1, &card, nullptr);
        sqlite3_prepare_v2(db, "INSERT INTO reviews (card, reviewed_at, day, rating, state, duration) "
                               "VALUES (?, ?, ?, 3, 2, 4000)", -1, &review, nullptr);
        const auto vocabulary = loadVocabulary(kList);
        std::int64_t id = 0;
        for (size_t r = 0; r < vocabulary->size(); ++r) {
            for (QuestionKind asked : {QuestionKind::AskDefinition, QuestionKind::AskTerm}) {
                const AskedWords words = askedWords(*vocabulary, r, asked);
                sqlite3_bind_int(card, 1, static_cast<int>(asked));
                sqlite3_bind_text(card, 2, words.shown.c_str(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_text(card, 3, words.answer.c_str(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_int64(card, 4, static_cast<std::int64_t>(wordsHash(asked, words.shown, words.answer)));
                sqlite3_bind_double(card, 5, 1.0 + static_cast<double>(r % 90));
                sqlite3_bind_int64(card, 6, kNow + static_cast<std::int64_t>(r % 30) * 86400 - 86400);
                sqlite3_bind_int64(card, 7, kToday - 10);
                sqlite3_bind_int64(card, 8, kToday - 60);
                sqlite3_step(card);
                sqlite3_reset(card);
                ++id;
                for (int i = 0; i < kReviews / (2 * kRecords); ++i) {
                    sqlite3_bind_int64(review, 1, id);
                    sqlite3_bind_int64(review, 2, (kNow - 86400LL * (50 - 10 * i)) * 1000);
                    sqlite3_bind_int64(review, 3, kToday - (50 - 10 * i));
                    sqlite3_step(review);
                    sqlite3_reset(review);
                }
            }
        }
        sqlite3_finalize(card);
        sqlite3_finalize(review);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        auto store = openStore(kFull, failure);
        return store && storedCards(*store, failure).size() == 2 * kRecords;
    }();
    if (!made) {
        std::fprintf(stderr, "%s: the database of the review benchmarks could not be made\n", kFull.c_str());
        std::exit(1);
    }
}

namespace {

// What a session does before its first question: the cards read with their
// words, the typo fixes looked for, the queue planned.
size_t startSession() {
    const auto vocabulary = loadVocabulary(kList);
    StoreFailure failure;
    auto store = openStore(kFull, failure);
    std::string words;
    std::vector<StoredCard> cards = storedCards(*store, failure, &words);
    const StoredByHash stored = storedByHash(std::move(cards), std::move(words));
    const ListCards listCards = cardsOfList(*vocabulary, stored, AskedSides::Both);
    // A typo fixed is looked for among the cards never answered: none here.
    if (!typoFixes(*vocabulary, stored, listCards, AskedSides::Both).empty()) return 0;
    checkedToday(*store, kToday, failure);
    ReviewQueue queue = planReview(*vocabulary, listCards, {AskedSides::Both, 20, kNow, kToday, kDayEnds});
    return nextCard(queue, kNow).value_or(0);
}

void BM_ReviewStartToFirstQuestion(benchmark::State& state) {
    makeFullStore();
    for (auto _ : state) benchmark::DoNotOptimize(startSession());
}
BENCHMARK(BM_ReviewStartToFirstQuestion)->Unit(benchmark::kMillisecond);

void BM_ReviewStartBaselineListLoad(benchmark::State& state) {
    makeFullStore();
    for (auto _ : state) benchmark::DoNotOptimize(loadVocabulary(kList)->size());
}
BENCHMARK(BM_ReviewStartBaselineListLoad)->Unit(benchmark::kMillisecond);

// brevlin-review on the database, its input ended at the first question.
const std::vector<std::string> kReviewRun = {"env", "TZ=UTC0", BREVLIN_REVIEW_PATH, "--database", kFull, "--no-fuzz",
                                             kList};

// The program's start: from its start until its first question is written,
// the database checked today already (by a first run, untimed).
void BM_ReviewProgramStartToFirstQuestion(benchmark::State& state) {
    makeFullStore();
    runChild(state, kReviewRun, "/dev/null", kFull);
    for (auto _ : state) {
        int status = 0;
        state.SetIterationTime(secondsUntilOutput(state, kReviewRun, "What ", kFull, status));
        if (status != 0) {
            state.SkipWithError("brevlin-review wrote no question, or failed");
            return;
        }
    }
}
BENCHMARK(BM_ReviewProgramStartToFirstQuestion)->Unit(benchmark::kMillisecond)->UseManualTime();

// The baseline: brevlin-check run on the list, from its start to its end.
void BM_ReviewProgramBaselineCheckingTheList(benchmark::State& state) {
    makeFullStore();
    for (auto _ : state)
        if (runChild(state, {BREVLIN_CHECK_PATH, kList}, "/dev/null", kList) != 0) {
            state.SkipWithError("brevlin-check failed");
            return;
        }
}
BENCHMARK(BM_ReviewProgramBaselineCheckingTheList)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ReviewAnswerCommit(benchmark::State& state) {
    std::filesystem::remove(kCommits);
    StoreFailure failure;
    auto store = openStore(kCommits, failure);
    std::int64_t n = 0;
    for (auto _ : state) {
        const AskedWords words{QuestionKind::AskDefinition, "term " + std::to_string(n % 1000), "definition"};
        ++n;
        saveAnswer(*store, words, {Rating::Good, kNow * 1000, kToday, 3000}, SchedulerSettings{}, failure);
    }
}
BENCHMARK(BM_ReviewAnswerCommit)->Unit(benchmark::kMicrosecond);

// The baseline: one row inserted in its own transaction, WAL and
// synchronous=FULL, on the same disk.
void BM_ReviewBareInsertTransaction(benchmark::State& state) {
    std::filesystem::remove(kCommits);
    sqlite3* db = nullptr;
    sqlite3_open(kCommits.c_str(), &db);
    // synchronous belongs to the connection and isn't kept in the file, so it is set on the one
    // that inserts. With FULL, each commit in WAL mode waits for the log to be synced.
    sqlite3_exec(db, "PRAGMA journal_mode = WAL; PRAGMA synchronous = FULL; CREATE TABLE t (a, b, c)", nullptr,
                 nullptr, nullptr);
    // sqlite3_exec compiles its SQL at every call, so parsing counts in the baseline too.
    for (auto _ : state)
        sqlite3_exec(db, "BEGIN IMMEDIATE; INSERT INTO t VALUES (1, 2, 3); COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}
BENCHMARK(BM_ReviewBareInsertTransaction)->Unit(benchmark::kMicrosecond);

}  // namespace
