// The console layer as the unit tests see it: no terminal is touched, so
// that running the tests never recolours the terminal they run in, and every
// attribute the code sets is kept for the tests to read.
#pragma once

#include <vector>

// Every attribute set since the last clear, in order.
std::vector<int>& attributesSet();
