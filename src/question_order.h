// The random order in which a study mode asks its questions.
#pragma once

#include <ctime>

// A source of random values from 0 to range - 1.
struct RandomSource {
    int (*next)();
    long long range;
};

// The calendar time in whole seconds.
using SecondsClock = std::time_t (*)();
std::time_t currentSecond();

// Fills list[0] to list[slotCount - 1] with a random order of 0 to slotCount - 1,
// from the runtime's generator seeded with the clock's second, so that two
// draws in the same second give the same order.
void shuffleList(int list[], int slotCount, SecondsClock clock = currentSecond);

// The same order from a given source: each slot is drawn in turn, and a slot
// drawn earlier that clashes is drawn again, as a scan over triples of slots
// finds the clashes, until all drawn slots differ.
void fillOrder(int list[], int slotCount, const RandomSource& random);
