// Vocabulary lists made at random from the pieces that the loader's rules
// turn on, for tests that hold two readings of the same file side by side.
#pragma once

#include <random>
#include <string>

// Up to six lines such as "a|1", "", "note", "|x", "b|", "x|y|z", with LF or
// CR LF line ends, sometimes a byte-order mark first, sometimes line ends
// after the last line.
std::string generatedList(std::mt19937& generator);
