// The shared review log's costs: merging 100,000 reviews another machine
// wrote, of 20,000 cards, which are then replayed, beside inserting as many
// bare rows in one SQLite transaction; and a session's start with a sync
// folder of five machines' logs holding nothing new, beside the same start
// without the folder (the database of review_bench's start, 200,000 cards).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <sqlite3.h>

#include "list_file.h"
#include "log_folder.h"
#include "review_bench_store.h"
#include "review_queue.h"
#include "store.h"
#include "sync_log.h"

namespace {

namespace fs = std::filesystem;

constexpr int kMergedReviews = 100000, kMergedCards = 20000, kMachines = 5;
constexpr std::int64_t kFirstMs = 1797000000000;

const std::string kFolder = "/tmp/brevlin-bench-sync";
const std::string kEmpty = "/tmp/brevlin-bench-sync-empty.sqlite3";
const std::string kMerged = "/tmp/brevlin-bench-sync-merged.sqlite3";

// One machine's log: reviews of its cards, a minute apart.
std::string machineLog(int machine, int reviews, int cards) {
    std::string log;
    for (int i = 1; i <= reviews; ++i)
        log += logLineText({i,
                            {QuestionKind::AskDefinition, "term " + std::to_string(i % cards),
                             "definition " + std::to_string(i % cards)},
                            kFirstMs + (i + machine) * 60000LL,
                            Rating::Good,
                            3000,
                            ""});
    return log;
}

void writeLog(const std::string& folder, int machine, const std::string& log) {
    fs::create_directories(folder);
    std::ofstream(folder + "/" + logFileName(std::string(15, '0') + std::to_string(machine), "bench"),
                  std::ios::binary)
        << log;
}

void BM_ReviewMergeNewReviews(benchmark::State& state) {
    const std::string folder = kFolder + "-merge";
    fs::remove_all(folder);
    writeLog(folder, 1, machineLog(1, kMergedReviews, kMergedCards));
    fs::remove(kEmpty);
    StoreFailure failure;
    openStore(kEmpty, failure);
    const std::string copy = kEmpty + ".copy";
    for (auto _ : state) {
        state.PauseTiming();
        fs::copy_file(kEmpty, copy, fs::copy_options::overwrite_existing);
        auto store = openStore(copy, failure);
        std::vector<std::string> notes;
        state.ResumeTiming();
        syncedWithFolder(*store, folder, {}, notes, failure);
    }
    state.counters["cards"] = static_cast<double>(kMergedCards);
}
BENCHMARK(BM_ReviewMergeNewReviews)->Unit(benchmark::kMillisecond);

// The baseline: as many rows, of the same fields, inserted in one
// transaction by SQLite alone.
void BM_ReviewMergeBaselineBareInserts(benchmark::State& state) {
    const std::string path = kEmpty + ".bare";
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove(path);
        sqlite3* db = nullptr;
        sqlite3_open(path.c_str(), &db);
        sqlite3_exec(db, "PRAGMA journal_mode = WAL; PRAGMA synchronous = FULL; CREATE TABLE t (a, b, c, d, e, f)",
                     nullptr, nullptr, nullptr);
        state.ResumeTiming();
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt* insert = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO t VALUES (?, ?, ?, ?, 3, 3000)", -1, &insert, nullptr);
        for (int i = 1; i <= kMergedReviews; ++i) {
            const std::string words = "term " + std::to_string(i % kMergedCards);
            sqlite3_bind_int(insert, 1, i);
            sqlite3_bind_text(insert, 2, words.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(insert, 3, words.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int64(insert, 4, kFirstMs + i * 60000LL);
            sqlite3_step(insert);
            sqlite3_reset(insert);
        }
        sqlite3_finalize(insert);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
}
BENCHMARK(BM_ReviewMergeBaselineBareInserts)->Unit(benchmark::kMillisecond);

// review_bench's full database, with five machines' logs merged into it.
const std::string& syncedStore() {
    static const std::string folder = [] {
        makeFullStore();
        const std::string made = kFolder + "-start";
        fs::remove_all(made);
        for (int machine = 1; machine <= kMachines; ++machine)
            writeLog(made, machine, machineLog(machine, kMergedReviews / kMachines, kMergedCards));
        fs::copy_file(kFull, kMerged, fs::copy_options::overwrite_existing);
        StoreFailure failure;
        auto store = openStore(kMerged, failure);
        std::vector<std::string> notes;
        replayedForParameters(*store, {}, false, failure);
        syncedWithFolder(*store, made, {}, notes, failure);
        return made;
    }();
    return folder;
}

// What a session does before its first question, with the folder's new
// reviews merged when a folder is given.
size_t startSession(const std::string& folder) {
    const auto vocabulary = loadVocabulary(kList);
    StoreFailure failure;
    auto store = openStore(kMerged, failure);
    std::vector<std::string> notes;
    replayedForParameters(*store, {}, false, failure);
    if (!folder.empty()) syncedWithFolder(*store, folder, {}, notes, failure);
    ReviewQueue queue = planReview(*vocabulary, storedCardsByWords(*store, failure),
                                   {AskedSides::Both, 20, kFirstMs / 1000, 20800, kFirstMs / 1000 + 3600});
    return nextCard(queue, kFirstMs / 1000).value_or(0) + notes.size();
}

void BM_ReviewStartWithSyncFolder(benchmark::State& state) {
    const std::string& folder = syncedStore();
    for (auto _ : state) benchmark::DoNotOptimize(startSession(folder));
}

void BM_ReviewStartWithoutSyncFolder(benchmark::State& state) {
    syncedStore();
    for (auto _ : state) benchmark::DoNotOptimize(startSession(""));
}

BENCHMARK(BM_ReviewStartWithSyncFolder)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReviewStartWithoutSyncFolder)->Unit(benchmark::kMillisecond);

}  // namespace
