// Which collection of an Anki package to read, and the few protobuf facts
// the newer collections keep. Pure.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The collection entry to read and how it is stored.
struct CollectionEntry {
    std::string name;         // empty: the package holds none Brevlin reads
    bool zstd = false;        // compressed with zstd (schema 18)
    uint64_t packageVersion;  // from meta; 0 where there is none
};

// The newest collection among the package's entry names, as its meta entry
// (a protobuf whose field 1 is the package version) says when present:
// version 1 collection.anki2, 2 collection.anki21, 3 collection.anki21b.
// Without meta, the newest entry present. A version above 3 is newer than
// any Brevlin knows: no entry.
CollectionEntry chosenCollection(const std::vector<std::string>& names, const std::optional<std::string>& meta);

// The value of the varint field number field in a protobuf message; nullopt
// where it is absent or the message is malformed. A repeated field gives
// its last value, as protobuf readers take it.
std::optional<uint64_t> protobufVarint(std::string_view message, uint32_t field);

// Whether an entry name could reach outside a folder it were unpacked into:
// absolute, holding a .. part, a backslash or a drive letter. Anki writes
// only plain names.
bool isPathLikeEntryName(std::string_view name);
