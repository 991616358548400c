#include "runtime_random.h"

#include <cstdlib>

#if defined(__GLIBC__)

#include <stdlib.h>

// glibc's rand() is random() on a state of 128 bytes behind a lock taken at
// every call; random_r on a state of the same size draws the same values
// without the lock, four times faster.
namespace {

char state[128];
random_data generator;

}  // namespace

void seedRuntimeRandom(unsigned seed) {
    generator = {};  // initstate_r writes into a state it was given before
    initstate_r(seed, state, sizeof state, &generator);
}

int nextRuntimeRandom() {
    int32_t value = 0;
    random_r(&generator, &value);
    return value;
}

#else

void seedRuntimeRandom(unsigned seed) { std::srand(seed); }

int nextRuntimeRandom() { return std::rand(); }

#endif
