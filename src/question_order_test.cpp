/*
 * Checks fillOrder and shuffleList against a plain reference, scanStepByStep. Both fills draw from
 * the one std::rand state, so each is seeded alike just before it runs; equal orders then mean
 * that the faster fill redrew the same slots in the same sequence. Other tests ask only for a
 * permutation, where sizes are large or the generator is small.
 */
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
// The sum is made in long long because RAND_MAX may be the largest int.
const RandomSource kRuntime{rand32, RAND_MAX + 1LL};

std::vector<int> fastOrder(int lSize, unsigned seed) {
    std::vector<int> order(static_cast<size_t>(lSize));
    std::srand(seed);
    fillOrder(order.data(), lSize, kRuntime);
    return order;
}

std::vector<int> literalOrder(int lSize, unsigned seed) {
    std::vector<int> order(static_cast<size_t>(lSize));
    std::srand(seed);
    scanStepByStep(order.data(), lSize);
    return order;
}

// Once sorted, each value must equal its index, so a duplicate, a gap or a value out of range
// shows: {0, 2, 2} fails at index 1.
bool isPermutation(std::vector<int> order) {
    std::sort(order.begin(), order.end());
    for (size_t i = 0; i < order.size(); ++i)
        if (order[i] != static_cast<int>(i)) return false;
    return true;
}

// A generator with only 16 values, far fewer than the lists it orders.
unsigned smallState = 1;
// Unsigned arithmetic wraps without harm, and the mask keeps results from 0 to 15. The state runs
// on from call to call.
int sixteenValues() {
    smallState = smallState * 1103515245u + 12345u;
    return static_cast<int>((smallState >> 16) & 15u);
}

}  // namespace

TEST(FillOrder, MatchesTheStepByStepScanForSmallLists) {
    for (int lSize = 0; lSize <= 64; ++lSize) {
        // Two slots are filled by a branch of their own, with one draw and no scan.
        if (lSize == 2) continue;
        for (unsigned seed = 1; seed <= 60; ++seed)
            ASSERT_EQ(fastOrder(lSize, seed), literalOrder(lSize, seed)) << "lSize " << lSize << " seed " << seed;
    }
}

TEST(FillOrder, MatchesTheStepByStepScanForLargerLists) {
    for (int lSize : {150, 333})
        for (unsigned seed : {7u, 2024u})
            ASSERT_EQ(fastOrder(lSize, seed), literalOrder(lSize, seed)) << "lSize " << lSize << " seed " << seed;
}

// Three draws in four come from 0 to 3, so that values are often held by
// three or more slots at once; the fourth can be any index.
int biased() {
    // For example 10 leaves remainder 2 and gives 2, while 12 leaves 0 and gives 3. The largest
    // result is RAND_MAX / 4, hence the range of RAND_MAX / 4 + 1 passed below.
    const int value = std::rand();
    return value % 4 == 0 ? value / 4 : value % 4;
}

TEST(FillOrder, MatchesTheStepByStepScanWhenClashesCrowd) {
    for (int lSize : {3, 4, 5, 8, 13, 21, 34})
        for (unsigned seed = 1; seed <= 200; ++seed) {
            std::vector<int> fast(static_cast<size_t>(lSize)), literal(static_cast<size_t>(lSize));
            std::srand(seed);
            fillOrder(fast.data(), lSize, RandomSource{biased, RAND_MAX / 4 + 1LL});
            std::srand(seed);
            scanStepByStep(literal.data(), lSize, biased);
            ASSERT_EQ(fast, literal) << "lSize " << lSize << " seed " << seed;
        }
}

TEST(FillOrder, MakesTheSameNumberOfDrawsAsTheScan) {
    // The next value from the generator tells whether both used it alike.
    for (int lSize : {3, 17, 64}) {
        // The order is thrown away; only the state the generator is left in matters here.
        fastOrder(lSize, 99);
        const int afterFast = std::rand();
        literalOrder(lSize, 99);
        EXPECT_EQ(afterFast, std::rand()) << lSize;
    }
}

TEST(FillOrder, GivesEveryIndexOnceForEverySize) {
    for (int lSize : {1, 2, 3, 4, 5, 10, 1000, 40000})
        for (unsigned seed : {1u, 2u, 3u, 1234567u}) EXPECT_TRUE(isPermutation(fastOrder(lSize, seed))) << lSize;
    EXPECT_EQ(fastOrder(1, 5), std::vector<int>{0});
}

TEST(FillOrder, TwoTermsComeInBothOrders) {
    std::set<std::vector<int>> seen;
    for (unsigned seed = 1; seed <= 50; ++seed) seen.insert(fastOrder(2, seed));
    EXPECT_EQ(seen, (std::set<std::vector<int>>{{0, 1}, {1, 0}}));
}

// Sizes above 16 make drawIndex combine draws: two for 17 and 100, as 16 * 16 is 256, and four for
// 5000, as 4096 is still too few.
TEST(FillOrder, ListsLargerThanTheGeneratorStillGetAnOrder) {
    const RandomSource small{sixteenValues, 16};
    for (int lSize : {17, 100, 5000}) {
        std::vector<int> order(static_cast<size_t>(lSize));
        fillOrder(order.data(), lSize, small);
        EXPECT_TRUE(isPermutation(order)) << lSize;
    }
}

TEST(ShuffleList, LeavesSlotsBeyondTheSizeAlone) {
    // 77 is no index below 10, so a slot that was skipped or overrun would show.
    std::vector<int> order(13, 77);
    shuffleList(order.data(), 10);
    EXPECT_TRUE(isPermutation(std::vector<int>(order.begin(), order.begin() + 10)));
    EXPECT_EQ(std::vector<int>(order.begin() + 10, order.end()), std::vector<int>(3, 77));

    std::vector<int> untouched(3, 77);
    // Size 0 seeds the generator but draws nothing and writes no slot.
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
    EXPECT_EQ(shuffledAt(secondA), shuffledAt(secondA));
    EXPECT_NE(shuffledAt(secondA), shuffledAt(secondB));
    // The clock's second is the seed: the same order as the fill seeded by hand.
    EXPECT_EQ(shuffledAt(secondB), fastOrder(500, static_cast<unsigned>(secondB())));
}
