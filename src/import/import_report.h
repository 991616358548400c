// What an import tells a person: its findings, those of a kind that stands
// on many lines said once, and the counts of its closing line. Pure.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "import.h"

// The most findings said without --verbose: a screenful.
constexpr size_t kFindingsOnAScreen = 20;

// The findings, in line order, as a person reads them: those of a kind that
// stands on several lines said once, where it first stands, with how many
// lines (notes, in a package) and the first few; every other as it is. Past
// limit, the warnings after the first are cut and a last one says how many.
// Errors are never cut.
std::vector<Finding> summarizedFindings(const std::vector<Finding>& findings, bool notes, size_t limit);

// The closing line's counts: "214 notes read, 25 written to deck.txt as 31
// records, 189 left out: 180 with no text in the chosen columns, ...".
// Every row read is written or left out, each reason of leaving out counted
// once, the commonest first.
std::string importedCounts(const Imported& imported, const std::string& output);
