/*
 * Checks completion and column listing against exact expected results. The completion cases run as
 * one table over a single unsorted list of names, so the expected lists also prove the sorting.
 * The listing cases compare whole strings, so a stray blank at a row's end fails them.
 */
#include "name_completion.h"

#include <gtest/gtest.h>

namespace {

using Names = std::vector<std::string>;

TEST(Completion, AddsWhatEveryFittingNameShares) {
    const Names names{"german", "geography", "capitals", "computing", "elements"};
    // The cursor, not the text's end, bounds the word: "elements" at 1 completes "e" and still
    // adds "lements". "G" fits nothing because case counts.
    const struct {
        const char* text;
        size_t cursor;
        std::string added;
        Names fitting;
    } cases[] = {
        {"", 0, "", {"capitals", "computing", "elements", "geography", "german"}},
        {"e", 1, "lements", {"elements"}},
        {"g", 1, "e", {"geography", "german"}},
        {"ge", 2, "", {"geography", "german"}},
        {"germ", 4, "an", {"german"}},
        {"german", 6, "", {"german"}},
        {"x", 1, "", {}},
        {"G", 1, "", {}},
        {"my c", 4, "", {"capitals", "computing"}},
        {"cap and more", 3, "itals", {"capitals"}},
        {"elements", 1, "lements", {"elements"}},
    };
    for (const auto& c : cases) {
        const Completion found = completion(c.text, c.cursor, names);
        EXPECT_EQ(found.added, c.added) << c.text << " at " << c.cursor;
        EXPECT_EQ(found.fitting, c.fitting) << c.text << " at " << c.cursor;
    }
}

TEST(NameColumns, ListDownTheColumnsInTheWindowsWidth) {
    const Names names{"a", "bb", "ccc", "dddd", "e"};
    EXPECT_EQ(nameColumns(names, 80, true), "a     bb    ccc   dddd  e\n");
    // Columns are 4 + 2 = 6 wide, so 17 holds three and five names need two rows; 12 holds two,
    // which takes three rows.
    EXPECT_EQ(nameColumns(names, 17, true), "a     ccc   e\nbb    dddd\n");
    EXPECT_EQ(nameColumns(names, 12, true), "a     dddd\nbb    e\nccc\n");
    EXPECT_EQ(nameColumns(names, 3, true), "a\nbb\nccc\ndddd\ne\n");
    EXPECT_EQ(nameColumns({}, 80, true), "");
}

TEST(NameColumns, AlignByTheColumnsANameTakesNotItsBytes) {
    // "é" is two bytes and one column; "日本" six bytes and four columns.
    const Names names{"caf\xC3\xA9", "\xE6\x97\xA5\xE6\x9C\xAC", "ab"};
    EXPECT_EQ(nameColumns(names, 80, true), "caf\xC3\xA9  \xE6\x97\xA5\xE6\x9C\xAC  ab\n");
    // Without UTF-8 every byte is a column.
    EXPECT_EQ(nameColumns(names, 80, false), "caf\xC3\xA9   \xE6\x97\xA5\xE6\x9C\xAC  ab\n");
}

}  // namespace
