#include "question_order.h"

#include "literal_order.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <set>
#include <vector>

namespace {

int rand32() { return std::rand(); }
const RandomSource kRuntime{rand32, RAND_MAX + 1LL};

std::vector<int> fastOrder(int slotCount, unsigned seed) {
    std::vector<int> order(static_cast<size_t>(slotCount));
    std::srand(seed);
    fillOrder(order.data(), slotCount, kRuntime);
    return order;
}

std::vector<int> literalOrder(int slotCount, unsigned seed) {
    std::vector<int> order(static_cast<size_t>(slotCount));
    std::srand(seed);
    scanStepByStep(order.data(), slotCount);
    return order;
}

bool isPermutation(std::vector<int> order) {
    std::sort(order.begin(), order.end());
    for (size_t i = 0; i < order.size(); ++i)
        if (order[i] != static_cast<int>(i)) return false;
    return true;
}

// A generator with only 16 values, far fewer than the lists it orders.
unsigned smallState = 1;
int sixteenValues() {
    smallState = smallState * 1103515245u + 12345u;
    return static_cast<int>((smallState >> 16) & 15u);
}

}  // namespace

TEST(FillOrder, MatchesTheStepByStepScanForSmallLists) {
    for (int slotCount = 0; slotCount <= 64; ++slotCount) {
        if (slotCount == 2) continue;
        for (unsigned seed = 1; seed <= 60; ++seed)
            ASSERT_EQ(fastOrder(slotCount, seed), literalOrder(slotCount, seed)) << "slotCount " << slotCount << " seed " << seed;
    }
}

TEST(FillOrder, MatchesTheStepByStepScanForLargerLists) {
    for (int slotCount : {150, 333})
        for (unsigned seed : {7u, 2024u})
            ASSERT_EQ(fastOrder(slotCount, seed), literalOrder(slotCount, seed)) << "slotCount " << slotCount << " seed " << seed;
}

// Three draws in four come from 0 to 3, so that values are often held by
// three or more slots at once; the fourth can be any index.
int biased() {
    const int value = std::rand();
    return value % 4 == 0 ? value / 4 : value % 4;
}

TEST(FillOrder, MatchesTheStepByStepScanWhenClashesCrowd) {
    for (int slotCount : {3, 4, 5, 8, 13, 21, 34})
        for (unsigned seed = 1; seed <= 200; ++seed) {
            std::vector<int> fast(static_cast<size_t>(slotCount)), literal(static_cast<size_t>(slotCount));
            std::srand(seed);
            fillOrder(fast.data(), slotCount, RandomSource{biased, RAND_MAX / 4 + 1LL});
            std::srand(seed);
            scanStepByStep(literal.data(), slotCount, biased);
            ASSERT_EQ(fast, literal) << "slotCount " << slotCount << " seed " << seed;
        }
}

TEST(FillOrder, MakesTheSameNumberOfDrawsAsTheScan) {
    // The next value from the generator tells whether both used it alike.
    for (int slotCount : {3, 17, 64}) {
        fastOrder(slotCount, 99);
        const int afterFast = std::rand();
        literalOrder(slotCount, 99);
        EXPECT_EQ(afterFast, std::rand()) << slotCount;
    }
}

namespace {

// The scan's own rules, kept plain: the drawn slots of each value sit in an
// ordered set, so that a pass finds the first k at which one of the three
// tests fires by looking each test up, and the passes in which no test can
// fire are skipped. Slow, but fast enough for lists far too long for the
// step-by-step scan.
class ScanModel {
public:
    ScanModel(int slotCount, int (*next)())
        : slotCount_(slotCount), next_(next), slots_(static_cast<size_t>(slotCount), -1), holders_(slots_.size()) {}

    std::vector<int> fill() {
        for (i_ = 0; i_ < slotCount_; ++i_) {
            put(i_, draw());
            scan();
        }
        return slots_;
    }

private:
    static constexpr int kNever = 1 << 30;

    int draw() { return next_() % slotCount_; }
    int at(int slot) const { return slots_[static_cast<size_t>(slot)]; }
    const std::set<int>& holdersOf(int value) const { return holders_[static_cast<size_t>(value)]; }

    void scan() {
        int j = 0;
        int k = 0;
        while (j < slotCount_) {
            const int fired = firstFiring(j, k);
            if (fired != kNever) {
                put(fired, draw());
                j = 0;
                k = fired + 1;
            } else {
                j = nextPassThatMayFire(j + 1);
                k = 0;
            }
        }
    }

    // Test 1: slot k equals slot i; test 2: slot k equals slot j; test 3:
    // slot j equals slot i. Slot k must be drawn and differ from i and j.
    int firstFiring(int j, int from) const {
        if (j == i_) return kNever;
        int first = firstOther(holdersOf(at(i_)), from, j);
        if (at(j) > -1) first = std::min(first, firstOther(holdersOf(at(j)), from, j));
        if (at(j) == at(i_)) first = std::min(first, firstDrawnOther(from, j));
        return first;
    }

    // Slots 0 to i are the drawn ones.
    int firstDrawnOther(int from, int j) const {
        for (int k = from; k <= i_; ++k)
            if (k != i_ && k != j) return k;
        return kNever;
    }

    // The lowest of slots at or after from that is neither i nor j.
    int firstOther(const std::set<int>& slots, int from, int j) const {
        for (auto slot = slots.lower_bound(from); slot != slots.end(); ++slot)
            if (*slot != i_ && *slot != j) return *slot;
        return kNever;
    }

    // Every test needs two drawn slots with one value: a pass can fire only
    // over such a slot j, or, when slot i has a twin, over any j.
    int nextPassThatMayFire(int from) const {
        if (shared_.count(i_) != 0) return std::min(from == i_ ? from + 1 : from, slotCount_);
        const auto next = shared_.lower_bound(from);
        return next == shared_.end() ? slotCount_ : *next;
    }

    void put(int slot, int value) {
        if (at(slot) > -1) leave(slot);
        std::set<int>& holders = holders_[static_cast<size_t>(value)];
        holders.insert(slot);
        if (holders.size() > 1) shared_.insert(holders.begin(), holders.end());
        slots_[static_cast<size_t>(slot)] = value;
    }

    void leave(int slot) {
        std::set<int>& holders = holders_[static_cast<size_t>(at(slot))];
        holders.erase(slot);
        shared_.erase(slot);
        if (holders.size() == 1) shared_.erase(*holders.begin());
    }

    int slotCount_;
    int (*next_)();
    int i_ = 0;
    std::vector<int> slots_;
    std::vector<std::set<int>> holders_;  // per value: the drawn slots holding it
    std::set<int> shared_;                // drawn slots whose value another one holds
};

struct Run {
    std::vector<int> order;
    int nextDraw;  // the generator's value after the run: equal if both drew alike
};

Run modelRun(int slotCount, int (*next)(), unsigned seed) {
    std::srand(seed);
    std::vector<int> order = ScanModel(slotCount, next).fill();
    return {order, next()};
}

Run literalRun(int slotCount, int (*next)(), unsigned seed) {
    std::vector<int> order(static_cast<size_t>(slotCount));
    std::srand(seed);
    scanStepByStep(order.data(), slotCount, next);
    return {order, next()};
}

Run fastRun(int slotCount, const RandomSource& random, unsigned seed) {
    std::vector<int> order(static_cast<size_t>(slotCount));
    std::srand(seed);
    fillOrder(order.data(), slotCount, random);
    return {order, random.next()};
}

void expectSameRun(const Run& actual, const Run& expected, int slotCount, unsigned seed) {
    EXPECT_EQ(actual.order, expected.order) << "slotCount " << slotCount << " seed " << seed;
    EXPECT_EQ(actual.nextDraw, expected.nextDraw) << "draws differ, slotCount " << slotCount << " seed " << seed;
}

}  // namespace

// The reference model, checked against the literal scan it stands in for.
TEST(ReferenceScanModel, DrawsAsTheLiteralStepByStepScan) {
    for (int (*next)() : {rand32, biased})
        for (int slotCount = 0; slotCount <= 40; ++slotCount)
            for (unsigned seed = 1; seed <= 25; ++seed)
                expectSameRun(modelRun(slotCount, next, seed), literalRun(slotCount, next, seed), slotCount, seed);
}

TEST(FillOrder, MatchesTheScanForLongLists) {
    const RandomSource fewValuesMostly{biased, RAND_MAX / 4 + 1LL};
    const struct {
        int slotCount;
        const RandomSource& random;
        unsigned seed;
    } cases[] = {
        {1000, kRuntime, 11},
        {4096, kRuntime, 12},
        {20000, kRuntime, 13},
        {20000, kRuntime, 14},
        {50000, kRuntime, 1},  // slot 0's value comes up again late: nearly every slot is redrawn
        {117659, kRuntime, 20261214},
        {700, fewValuesMostly, 15},
        {2500, fewValuesMostly, 16},
    };
    for (const auto& c : cases)
        expectSameRun(fastRun(c.slotCount, c.random, c.seed), modelRun(c.slotCount, c.random.next, c.seed), c.slotCount, c.seed);
}

TEST(FillOrder, GivesEveryIndexOnceForEverySize) {
    for (int slotCount : {1, 2, 3, 4, 5, 10, 1000, 40000})
        for (unsigned seed : {1u, 2u, 3u, 1234567u}) EXPECT_TRUE(isPermutation(fastOrder(slotCount, seed))) << slotCount;
    EXPECT_EQ(fastOrder(1, 5), std::vector<int>{0});
}

TEST(FillOrder, TwoTermsComeInBothOrders) {
    std::set<std::vector<int>> seen;
    for (unsigned seed = 1; seed <= 50; ++seed) seen.insert(fastOrder(2, seed));
    EXPECT_EQ(seen, (std::set<std::vector<int>>{{0, 1}, {1, 0}}));
}

TEST(FillOrder, ListsLargerThanTheGeneratorStillGetAnOrder) {
    const RandomSource small{sixteenValues, 16};
    for (int slotCount : {17, 100, 5000}) {
        std::vector<int> order(static_cast<size_t>(slotCount));
        fillOrder(order.data(), slotCount, small);
        EXPECT_TRUE(isPermutation(order)) << slotCount;
    }
}

TEST(ShuffleList, LeavesSlotsBeyondTheSizeAlone) {
    std::vector<int> order(13, 77);
    shuffleList(order.data(), 10);
    EXPECT_TRUE(isPermutation(std::vector<int>(order.begin(), order.begin() + 10)));
    EXPECT_EQ(std::vector<int>(order.begin() + 10, order.end()), std::vector<int>(3, 77));

    std::vector<int> untouched(3, 77);
    shuffleList(untouched.data(), 0);
    EXPECT_EQ(untouched, std::vector<int>(3, 77));
}

namespace {

std::time_t secondA() { return 1765700000; }
std::time_t secondB() { return 1765700001; }

std::vector<int> shuffledAt(SecondsClock clock) {
    std::vector<int> order(500);
    shuffleList(order.data(), 500, clock);
    return order;
}

}  // namespace

TEST(ShuffleList, IsSeededFromTheClocksSecond) {
    // The same second again, after another draw has moved the generator on.
    const std::vector<int> first = shuffledAt(secondA);
    shuffledAt(secondB);
    EXPECT_EQ(shuffledAt(secondA), first);
    EXPECT_NE(shuffledAt(secondA), shuffledAt(secondB));
    // The clock's second is the seed: the same order as the fill seeded by hand.
    EXPECT_EQ(shuffledAt(secondB), fastOrder(500, static_cast<unsigned>(secondB())));
}
