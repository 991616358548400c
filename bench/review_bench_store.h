// The list of 100,000 records and the database of 200,000 cards with
// 1,000,000 reviews that the review benchmarks start sessions on.
#pragma once

#include <string>

// Files of this run alone, removed when it ends.
extern const std::string kList;
extern const std::string kFull;

// Makes them, once a run.
void makeFullStore();
