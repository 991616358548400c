// Anki's packages (.apkg, and whole collections as .colpkg): a zip holding
// an SQLite collection. Read from memory; no entry name ever becomes a path.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "anki_collection.h"
#include "import.h"

// Largest collection read, once decompressed: past it a package is taken
// for a zip or zstd bomb.
constexpr uint64_t kLargestCollection = uint64_t{256} << 20;

// The package's newest collection, read, with its cards and review log
// when history is asked for. False, with an error naming what
// is wrong, for a package that is damaged, hostile, or not built in.
bool readAnkiPackage(const std::string& bytes, Collection& collection, std::vector<Finding>& findings,
                     bool history = false);

// The entries of the package's newest collection, as the options choose
// them, and how many notes gave none. Nothing, with an error naming what is
// wrong, for a package that is damaged, hostile, or not built in.
std::vector<Entry> ankiPackageEntries(const std::string& bytes, const ImportOptions& options,
                                      std::vector<Finding>& findings, LeftOut& notesLeftOut);
