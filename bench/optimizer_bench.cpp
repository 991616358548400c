// brevlin-review --optimize's cost: fitting FSRS-6 to 100,000 reviews of
// 10,000 cards (a simulated learner's), beside one pass of the model over
// the same log in plain doubles, the least any fit must do once per epoch;
// all of --optimize on a database of that log, beside reading the log.
// Memory: the peak resident size of all of --optimize in a process of its
// own, beside one that only reads the log.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>

#include <filesystem>
#include <sstream>

#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "fsrs_fit.h"
#include "optimization.h"
#include "retention_advice.h"
#include "store.h"

namespace {

constexpr size_t kCards = 10000;
constexpr size_t kReviews = 100000;

// The answers of a log whose histories are cut to at most longest.
size_t reviewsUpTo(const std::vector<RatingHistory>& log, size_t longest) {
    size_t total = 0;
    for (const RatingHistory& history : log) total += std::min(history.size(), longest);
    return total;
}

// A learner's two years, every card's history cut to one length so that the log
// holds kReviews answers at most.
std::vector<RatingHistory> learnersLog() {
    Simulation simulation;
    simulation.w = {0.6, 1.8, 4.5, 12.0, 5.5, 1.2, 2.2, 0.02, 1.4, 0.3, 1.1,
                    1.9, 0.12, 0.35, 1.2, 0.45, 2.4, 0.3, 0.25, 0.12, 0.35};
    simulation.cards = kCards;
    simulation.newPerDay = 100;
    simulation.days = 730;
    simulation.retention = 0.95;
    std::vector<RatingHistory> log;
    simulated(simulation, &log);
    size_t longest = 1000;
    while (reviewsUpTo(log, longest) > kReviews) --longest;
    for (RatingHistory& history : log) history.resize(std::min(history.size(), longest));
    return log;
}

const std::vector<RatingHistory>& sharedLog() {
    static const std::vector<RatingHistory> log = learnersLog();
    return log;
}

void BM_OptimizeFit100kReviews(benchmark::State& state) {
    const auto& log = sharedLog();
    for (auto _ : state) benchmark::DoNotOptimize(fittedParameters(log, 1).w[0]);
    state.counters["reviews"] = static_cast<double>(reviewsUpTo(log, SIZE_MAX));
    state.counters["items"] = static_cast<double>(itemCount(log));
}
BENCHMARK(BM_OptimizeFit100kReviews)->Unit(benchmark::kMillisecond);

void BM_OptimizeBaselineOnePass(benchmark::State& state) {
    const auto& log = sharedLog();
    for (auto _ : state) benchmark::DoNotOptimize(fitness(kDefaultParameters, log).logLoss);
}
BENCHMARK(BM_OptimizeBaselineOnePass)->Unit(benchmark::kMillisecond);

const std::string kLogStore = "/tmp/brevlin-bench-optimize.sqlite3";

// The log in a database as brevlin-review keeps it, filled by SQLite
// alone in one transaction.
void makeLogStore() {
    static const bool made = [] {
        std::filesystem::remove(kLogStore);
        StoreFailure failure;
        openStore(kLogStore, failure);
        sqlite3* db = nullptr;
        sqlite3_open(kLogStore.c_str(), &db);
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt* card = nullptr;
        sqlite3_stmt* review = nullptr;
        sqlite3_prepare_v2(db,
                           "INSERT INTO cards (id, asked, shown, answer, words_hash, state, step, stability, "
                           "difficulty, due, last_day, first_day) VALUES (?, 0, ?, 'a', ?, 2, 0, 1, 5, 0, 0, 0)",
                           -1, &card, nullptr);
        sqlite3_prepare_v2(db, "INSERT INTO reviews (card, reviewed_at, day, rating, state, duration) "
                               "VALUES (?, ?, ?, ?, ?, 4000)", -1, &review, nullptr);
        const auto& log = sharedLog();
        // Written day by day, as sessions write them.
        std::vector<std::pair<std::int64_t, size_t>> order;  // (day, card)
        for (size_t c = 0; c < log.size(); ++c)
            for (const DatedRating& rating : log[c]) order.push_back({rating.day, c});
        std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        std::vector<size_t> next(log.size(), 0);
        for (size_t c = 0; c < log.size(); ++c) {
            sqlite3_bind_int64(card, 1, static_cast<std::int64_t>(c + 1));
            sqlite3_bind_text(card, 2, ("card " + std::to_string(c)).c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int64(card, 3, static_cast<std::int64_t>(c));
            sqlite3_step(card);
            sqlite3_reset(card);
        }
        for (const auto& [day, c] : order) {
            const size_t i = next[c]++;
            sqlite3_bind_int64(review, 1, static_cast<std::int64_t>(c + 1));
            sqlite3_bind_int64(review, 2, (20000 + day) * 86400000);
            sqlite3_bind_int64(review, 3, 20000 + day);
            sqlite3_bind_int64(review, 4, static_cast<std::int64_t>(log[c][i].rating));
            sqlite3_bind_int64(review, 5, i == 0 ? 0 : 2);
            sqlite3_step(review);
            sqlite3_reset(review);
        }
        sqlite3_finalize(card);
        sqlite3_finalize(review);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        return true;
    }();
    (void)made;
}

// All of --optimize on the database: the log read, the fit, both figures,
// the fit kept, every card's memory recomputed, a year simulated at each
// retention; each run on a fresh copy, so that each fit is the first.
void BM_OptimizeWholeOnDatabase(benchmark::State& state) {
    makeLogStore();
    const std::string copy = kLogStore + ".copy";
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::copy_file(kLogStore, copy, std::filesystem::copy_options::overwrite_existing);
        StoreFailure failure;
        auto store = openStore(copy, failure);
        state.ResumeTiming();
        std::ostringstream report;
        benchmark::DoNotOptimize(optimizeParameters(*store, {}, report, failure));
    }
}
BENCHMARK(BM_OptimizeWholeOnDatabase)->Unit(benchmark::kMillisecond);

void BM_OptimizeBaselineReadTheLog(benchmark::State& state) {
    makeLogStore();
    StoreFailure failure;
    auto store = openStore(kLogStore, failure);
    for (auto _ : state) benchmark::DoNotOptimize(answersByCard(*store, failure).size());
}
BENCHMARK(BM_OptimizeBaselineReadTheLog)->Unit(benchmark::kMillisecond);

// The peak resident size of a child that runs work, in mebibytes.
template <typename Work>
void reportChildPeak(benchmark::State& state, Work work) {
    for (auto _ : state) {
        const pid_t child = fork();
        if (child == 0) _exit(work() ? 0 : 1);
        int status = 0;
        rusage usage{};
        wait4(child, &status, 0, &usage);
        state.counters["peak_MiB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
    }
}

// A child that opens its own copy of the log's database and runs work on it.
template <typename Work>
void reportPeakOnCopy(benchmark::State& state, Work work) {
    makeLogStore();
    const std::string copy = kLogStore + ".peak";
    std::filesystem::copy_file(kLogStore, copy, std::filesystem::copy_options::overwrite_existing);
    reportChildPeak(state, [&] {
        StoreFailure failure;
        auto store = openStore(copy, failure);
        return store && work(*store, failure);
    });
}

void BM_OptimizeWholePeakMemory(benchmark::State& state) {
    reportPeakOnCopy(state, [](ReviewStore& store, StoreFailure& failure) {
        std::ostringstream report;
        return optimizeParameters(store, {}, report, failure);
    });
}
BENCHMARK(BM_OptimizeWholePeakMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_OptimizeBaselineReadTheLogPeakMemory(benchmark::State& state) {
    reportPeakOnCopy(state, [](ReviewStore& store, StoreFailure& failure) { return !answersByCard(store, failure).empty(); });
}
BENCHMARK(BM_OptimizeBaselineReadTheLogPeakMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
