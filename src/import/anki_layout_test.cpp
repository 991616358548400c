/*
 * Checks the choice of collection, the varint reader and the path test with tables of cases. Each
 * loop hands a case to one function and compares the result with the value beside it, using EXPECT
 * so that one failing case does not hide the later ones. The messages are raw protobuf bytes
 * written as hex escapes.
 */
#include "anki_layout.h"

#include <gtest/gtest.h>

namespace {

using Names = std::vector<std::string>;

// Version 1 picks collection.anki2 even where collection.anki21b is present, so meta outranks the
// newest name. Where meta asks for an entry the package lacks, no older one is taken instead.
TEST(AnkiLayout, ReadsTheNewestCollectionThePackageNames) {
    const Names current = {"meta", "collection.anki21b", "collection.anki2", "media"};
    const Names older = {"meta", "collection.anki21", "collection.anki2", "media"};
    const Names legacy = {"collection.anki21", "collection.anki2", "media"};
    const struct {
        Names names;
        std::optional<std::string> meta;
        std::string chosen;
        bool zstd;
    } cases[] = {
        {current, std::string("\x08\x03"), "collection.anki21b", true},
        {older, std::string("\x08\x02"), "collection.anki21", false},
        {legacy, std::nullopt, "collection.anki21", false},
        {{"collection.anki2"}, std::nullopt, "collection.anki2", false},
        {{"collection.anki2", "collection.anki21b"}, std::nullopt, "collection.anki21b", true},
        {current, std::string("\x08\x01"), "collection.anki2", false},
        // meta names what the zip lacks, or a version Brevlin does not know
        {older, std::string("\x08\x03"), "", false},
        {current, std::string("\x08\x04"), "", false},
        {current, std::string(""), "", false},
        {{"media", "0"}, std::nullopt, "", false},
    };
    for (const auto& c : cases) {
        const CollectionEntry entry = chosenCollection(c.names, c.meta);
        EXPECT_EQ(entry.name, c.chosen) << c.chosen;
        EXPECT_EQ(entry.zstd, c.zstd) << c.chosen;
    }
}

TEST(AnkiLayout, ReadsAVarintFieldOfAProtobufMessage) {
    // Lengths are given because a string built from a literal alone stops at the first zero byte,
    // as in 08 00. Literals are split before abc, whose letters would be read as more hex digits.
    // Key 0x19 is field 3 with eight bytes, 0x25 field 4 with four, and 0x0B has wire type 3,
    // which is refused.
    const struct {
        std::string message;
        uint32_t field;
        std::optional<uint64_t> value;
    } cases[] = {
        {std::string("\x08\x01", 2), 1, 1},
        {std::string("\x08\x00", 2), 1, 0},
        {"", 1, std::nullopt},
        {std::string("\x08\xAC\x02", 3), 1, 300},
        // other fields of every wire type passed over
        {std::string("\x12\x03" "abc" "\x08\x01", 7), 1, 1},
        {std::string("\x19" "12345678" "\x25" "1234" "\x08\x05", 16), 1, 5},
        {std::string("\x10\x07\x08\x02", 4), 2, 7},
        // a repeated field gives its last value
        {std::string("\x08\x01\x08\x02", 4), 1, 2},
        // malformed: a length past the end, a varint cut short, an unknown wire type
        {std::string("\x12\x09" "abc\x08\x01", 7), 1, std::nullopt},
        {std::string("\x08\x80", 2), 1, std::nullopt},
        {std::string("\x0B\x08\x01", 3), 1, std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(protobufVarint(c.message, c.field), c.value) << c.message.size();
}

// a..b stays plain because .. counts as a whole part, while C:x is caught by the colon in second
// place.
TEST(AnkiLayout, TellsEntryNamesThatCouldReachOutsideAFolder) {
    const struct {
        std::string name;
        bool pathLike;
    } cases[] = {
        {"collection.anki21b", false}, {"meta", false},  {"0", false},        {"a..b", false},
        {"../../x", true},             {"a/../b", true}, {"/etc/passwd", true}, {"..", true},
        {"a\\b", true},                {"C:x", true},    {"", true},
    };
    for (const auto& c : cases) EXPECT_EQ(isPathLikeEntryName(c.name), c.pathLike) << c.name;
}

}  // namespace
