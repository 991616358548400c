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
//
// Why it must equal the literal scan draw for draw (tests/support/literal_order.cpp),
// though it finds the clashes far faster: the order is what a user meets, and
// it depends only on the second and the number of terms. Any other way of
// repairing clashes, even one as random, would redraw other slots or use the
// values in another sequence, and so ask the questions of a given second in
// another order than Brevlin always has.
void fillOrder(int list[], int slotCount, const RandomSource& random);
