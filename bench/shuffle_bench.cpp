// Drawing a question order against the cost of its random draws alone.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "literal_order.h"
#include "question_order.h"

namespace {

constexpr unsigned kSeed = 20261214;

long long drawsMade = 0;
int countedRand() {
    ++drawsMade;
    return std::rand();
}

// How many rand() calls an order of this size takes from kSeed.
long long drawsFor(int slotCount) {
    std::vector<int> order(static_cast<size_t>(slotCount));
    drawsMade = 0;
    std::srand(kSeed);
    fillOrder(order.data(), slotCount, RandomSource{countedRand, RAND_MAX + 1LL});
    return drawsMade;
}

int plainRand() { return std::rand(); }

void fastOrder(benchmark::State& state) {
    const int slotCount = static_cast<int>(state.range(0));
    std::vector<int> order(static_cast<size_t>(slotCount));
    for (auto _ : state) {
        std::srand(kSeed);
        fillOrder(order.data(), slotCount, RandomSource{plainRand, RAND_MAX + 1LL});
        benchmark::DoNotOptimize(order.data());
    }
    state.counters["draws"] = static_cast<double>(drawsFor(slotCount));
}

std::time_t benchSecond() { return kSeed; }

// The order as the study modes draw it: the same draws from the runtime's
// generator without the lock of rand().
void shuffledOrder(benchmark::State& state) {
    const int slotCount = static_cast<int>(state.range(0));
    std::vector<int> order(static_cast<size_t>(slotCount));
    for (auto _ : state) {
        shuffleList(order.data(), slotCount, benchSecond);
        benchmark::DoNotOptimize(order.data());
    }
}

void stepByStepScan(benchmark::State& state) {
    const int slotCount = static_cast<int>(state.range(0));
    std::vector<int> order(static_cast<size_t>(slotCount));
    for (auto _ : state) {
        std::srand(kSeed);
        scanStepByStep(order.data(), slotCount);
        benchmark::DoNotOptimize(order.data());
    }
}

// The floor: the same number of rand() calls and nothing else.
void randCallsOnly(benchmark::State& state) {
    const long long draws = drawsFor(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        std::srand(kSeed);
        int sink = 0;
        for (long long d = 0; d < draws; ++d) sink ^= std::rand();
        benchmark::DoNotOptimize(sink);
    }
    state.counters["draws"] = static_cast<double>(draws);
}

}  // namespace

BENCHMARK(fastOrder)->Arg(1000)->Arg(10000)->Arg(117659)->Arg(1000000)->Arg(3000000)->Unit(benchmark::kMillisecond);
BENCHMARK(randCallsOnly)->Arg(1000)->Arg(10000)->Arg(117659)->Arg(1000000)->Arg(3000000)->Unit(benchmark::kMillisecond);
BENCHMARK(shuffledOrder)->Arg(1000)->Arg(117659)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(stepByStepScan)->Arg(100)->Arg(400)->Arg(800)->Unit(benchmark::kMillisecond);
