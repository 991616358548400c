// The question order filled literally step by step, the cost of every triple
// scan paid in full: the reference the fast fill is checked and measured
// against.
#pragma once

#include <cstdlib>

// After each draw, every triple of slots (i, j, k) is scanned; a clash
// redraws slot k with next() % slotCount and sends j back to 0.
void scanStepByStep(int list[], int slotCount, int (*next)() = std::rand);
