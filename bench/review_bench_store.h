// The list of 100,000 records and the database of 200,000 cards with
// 1,000,000 reviews that the review benchmarks start sessions on.
#pragma once

#include <string>

const std::string kList = "/tmp/brevlin-bench-review-list.txt";
const std::string kFull = "/tmp/brevlin-bench-review-full.sqlite3";

// Makes them, once a run.
void makeFullStore();
