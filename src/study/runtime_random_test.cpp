/*
 * Draws from both generators in step after equal seeds, the smallest and largest included,
 * stopping at the first difference.
 */
#include "runtime_random.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>

TEST(RuntimeRandom, DrawsWhatStdRandDrawsAfterTheSameSeed) {
    for (unsigned seed : {0u, 1u, 42u, 1765700000u, UINT_MAX}) {
        std::srand(seed);
        seedRuntimeRandom(seed);
        for (int draw = 0; draw < 2000; ++draw) ASSERT_EQ(nextRuntimeRandom(), std::rand()) << seed << " " << draw;
    }
}
