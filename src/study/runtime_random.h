// The runtime's random generator, as std::srand and std::rand give it, at the
// cost of its arithmetic: a question order over a large list takes millions
// of draws.
#pragma once

// Seeds the generator as std::srand(seed) does.
void seedRuntimeRandom(unsigned seed);

// The next value, the one std::rand would give after the same seed and the
// same number of draws: from 0 to RAND_MAX.
int nextRuntimeRandom();
