// brevlin-review --optimize's cost: fitting FSRS-6 to 100,000 reviews of
// 10,000 cards (a simulated learner's), beside one pass of the model over
// the same log in plain doubles, the least any fit must do once per epoch.
// Memory: the fit's peak resident size in a process of its own, beside a
// process that only makes the log.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "fsrs_fit.h"
#include "retention_advice.h"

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

void BM_OptimizeFitPeakMemory(benchmark::State& state) {
    reportChildPeak(state, [] { return fittedParameters(learnersLog(), 1).reach == FitReach::All; });
}
BENCHMARK(BM_OptimizeFitPeakMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_OptimizeBaselineLogPeakMemory(benchmark::State& state) {
    reportChildPeak(state, [] { return !learnersLog().empty(); });
}
BENCHMARK(BM_OptimizeBaselineLogPeakMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
