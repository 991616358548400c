/*
 * Checks the record rules on lists held in memory. Tables of small lists go through both
 * vocabularyFrom and recordCount, and random lists, which have no written answer, must get the
 * same count from both. LineReader, foldRecords and byteOrderMarkLength also have tables of their
 * own, so that a broken rule can be traced to the line reading, the folding or the mark. As one
 * loop runs many cases, failure messages carry the case's name or bytes.
 */
#include "list_records.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "generated_lists.h"
#include "loaded_entries.h"
#include "vocabulary.h"

namespace {

using Entries = std::vector<std::string>;

// Brings a loaded and a refused list into one form, so that a table row can be compared without
// first asking which it is; a refused row expects no terms and no definitions.
LoadedEntries read(const std::string& bytes) { return entriesOf(vocabularyFrom(bytes)); }

// A line without a bar ends no record, so its text and line feed stay in front of the next term:
// in "a|1\n\nb|2" the second record starts at the blank line, and its term is "\nb".
TEST(RecordRules, AcceptOrRefuseAListAndSplitItsRecords) {
    // Longer than 65,535 bytes, the most a 16-bit length could tell.
    const std::string longDefinition(70000, 'x');
    const struct {
        const char* name;
        std::string bytes;
        bool accepted;
        Entries terms;  // of an accepted list
        Entries definitions;
    } cases[] = {
        {"two records", "a|1\nb|2", true, {"a", "b"}, {"1", "2"}},
        {"line feed after the last", "a|1\nb|2\n", false, {}, {}},
        {"CR LF line ends", "a|1\r\nb|2", true, {"a", "b"}, {"1", "2"}},
        {"CR LF after the last", "a|1\r\nb|2\r\n", false, {}, {}},
        {"a lone CR is a character", "a|1\rb|2", true, {"a"}, {"1\rb|2"}},
        {"CR before CR LF", "a|1\r\r\nb|2", true, {"a", "b"}, {"1\r", "2"}},
        {"CR as the last byte", "a|1\r", true, {"a"}, {"1\r"}},
        {"empty line joins the next term", "a|1\n\nb|2", true, {"a", "\nb"}, {"1", "2"}},
        {"line without a bar joins the next term", "a|1\nnote\nb|2", true, {"a", "note\nb"}, {"1", "2"}},
        {"bar inside a definition", "a|x|y", true, {"a"}, {"x|y"}},
        {"empty definition before the last", "a|\nb|2", true, {"a", "b"}, {"", "2"}},
        {"empty last definition", "a|1\nb|", false, {}, {}},
        {"no bar in the last line", "a|1\nb", false, {}, {}},
        {"no bar at all", "ab", false, {}, {}},
        {"empty list", "", false, {}, {}},
        {"empty term", "|1", true, {""}, {"1"}},
        {"blanks are kept", " a | 1 ", true, {" a "}, {" 1 "}},
        {"NUL bytes are characters", std::string("a\0|1\0", 5), true, {std::string("a\0", 2)},
         {std::string("1\0", 2)}},
        {"byte-order mark dropped", "\xEF\xBB\xBF" "a|1", true, {"a"}, {"1"}},
        {"byte-order mark only at the start", "a|1\n\xEF\xBB\xBF" "b|2", true, {"a", "\xEF\xBB\xBF" "b"}, {"1", "2"}},
        {"byte-order mark alone", "\xEF\xBB\xBF", false, {}, {}},
        {"a long line", "a|" + longDefinition + "\r\nb|2", true, {"a", "b"}, {longDefinition, "2"}},
    };
    for (const auto& c : cases) {
        // c.bytes is const and keeps its CR LF and byte-order mark, so the count below scans the
        // bytes as written, not the folded text.
        const LoadedEntries outcome = read(c.bytes);
        EXPECT_EQ(outcome.accepted, c.accepted) << c.name;
        EXPECT_EQ(outcome.terms, c.terms) << c.name;
        EXPECT_EQ(outcome.definitions, c.definitions) << c.name;
        // The count, from the bytes as read, by the loader's own scan.
        const std::optional<size_t> count = c.accepted ? std::optional<size_t>(c.terms.size()) : std::nullopt;
        EXPECT_EQ(recordCount(c.bytes), count) << c.name;
    }
}

// Lists made at random, CR LF and byte-order marks among them: counted as
// read, as many records as the loader loads from the folded text.
TEST(RecordCount, IsTheLoadersOnTheBytesAsRead) {
    // The fixed seed starts the same sequence in every run, and the one generator is carried
    // through the rounds so that each draws further along it.
    std::mt19937 generator(24);
    for (int round = 0; round < 3000; ++round) {
        const std::string bytes = generatedList(generator);
        const std::optional<Vocabulary> loaded = vocabularyFrom(bytes);
        const std::optional<size_t> count = loaded ? std::optional<size_t>(loaded->size()) : std::nullopt;
        // Two empty optionals are equal, so a list the loader refuses must be refused by the count
        // as well, not counted as 0.
        ASSERT_EQ(recordCount(bytes), count) << ::testing::PrintToString(bytes);
    }
}

TEST(LineReader, TakesACrBeforeALineFeedForPartOfTheLineEnd) {
    using Lines = std::vector<std::pair<std::string, std::string>>;
    const struct {
        const char* name;
        std::string text;
        Lines lines;  // each line's text and ending
    } cases[] = {
        {"empty text", "", {{"", ""}}},
        {"no line end", "a|1", {{"a|1", ""}}},
        {"line feeds", "a\nb", {{"a", "\n"}, {"b", ""}}},
        {"CR LF", "a\r\nb", {{"a", "\r\n"}, {"b", ""}}},
        {"a final line end, then an empty line", "a\r\n", {{"a", "\r\n"}, {"", ""}}},
        {"a lone CR is text", "a\rb\r", {{"a\rb\r", ""}}},
        {"a CR before CR LF is text", "a\r\r\n", {{"a\r", "\r\n"}, {"", ""}}},
        {"CR LF alone", "\r\n\n", {{"", "\r\n"}, {"", "\n"}, {"", ""}}},
    };
    for (const auto& c : cases) {
        Lines lines;
        size_t start = 0;
        Line line;
        // The lines are views into c.text, which outlives the loop; they are copied into strings
        // for the comparison.
        for (LineReader reader(c.text); reader.next(line);) {
            EXPECT_EQ(line.start, start) << c.name;
            // The ending starts right where the text stops, even when it is empty: the last line's
            // ending is a view at the end of the text, not one without data.
            EXPECT_EQ(line.ending.data(), line.text.data() + line.text.size()) << c.name;
            start = line.start + line.text.size() + line.ending.size();
            lines.emplace_back(line.text, line.ending);
        }
        // Lines and endings together cover the text without gap or overlap: "a\r\n" gives a line
        // at 0 of 1 + 2 bytes, then an empty one at 3, the size of the text.
        EXPECT_EQ(start, c.text.size()) << c.name;
        EXPECT_EQ(lines, c.lines) << c.name;
    }
}

// Ends count folded bytes. In the third case "x\n" takes 2 and "a|1" ends at 5; its line feed and
// the blank line's make 7, and the 5 bytes of "b|2\rc" end at 12. The line "x" has no bar and so
// adds no end.
TEST(FoldRecords, FoldsCrLfInPlaceAndEndsRecordsInTheFoldedText) {
    const struct {
        std::string bytes;
        std::string folded;
        std::vector<size_t> ends;  // past the byte-order mark
    } cases[] = {
        {"a|1\r\nb|2", "a|1\nb|2", {3, 7}},
        {"\xEF\xBB\xBF" "a|1\r\r\nb|2", "\xEF\xBB\xBF" "a|1\r\nb|2", {4, 8}},
        {"x\r\na|1\r\n\r\nb|2\rc", "x\na|1\n\nb|2\rc", {5, 12}},
        {"a|1\nb|2", "a|1\nb|2", {3, 7}},
    };
    for (const auto& c : cases) {
        // A copy, since foldRecords rewrites and shortens the string it is given.
        std::string bytes = c.bytes;
        std::vector<size_t> ends;
        EXPECT_TRUE(foldRecords(bytes, ends)) << ::testing::PrintToString(c.bytes);
        EXPECT_EQ(bytes, c.folded) << ::testing::PrintToString(c.bytes);
        EXPECT_EQ(ends, c.ends) << ::testing::PrintToString(c.bytes);
    }
}

TEST(RecordRules, FindTheBarAndTheLineEndAtEveryPlaceInAWord) {
    // Bytes above 127 beside '|' and the line feed, at every offset within eight bytes.
    for (size_t termLength = 0; termLength <= 17; ++termLength)
        for (size_t definitionLength = 1; definitionLength <= 17; ++definitionLength) {
            const std::string term(termLength, '\xFF');
            const std::string definition(definitionLength, '\x80');
            // "\x7C" is the bar itself. It belongs to the second definition, as the first bar of
            // the line has already ended the term, and it keeps that definition from being empty,
            // and the list from being refused, when termLength is 0.
            const LoadedEntries outcome = read(term + "|" + definition + "\n" + definition + "|" + term + "\x7C");
            ASSERT_TRUE(outcome.accepted) << termLength << ' ' << definitionLength;
            EXPECT_EQ(outcome.terms, (Entries{term, definition})) << termLength << ' ' << definitionLength;
            EXPECT_EQ(outcome.definitions, (Entries{definition, term + "|"})) << termLength << ' ' << definitionLength;
        }
}

TEST(RecordRules, AVocabularyKeepsItsEntriesWhenMoved) {
    // Short lists live inside the string object itself: a move copies them elsewhere.
    std::optional<Vocabulary> loaded = vocabularyFrom("a|1");
    ASSERT_TRUE(loaded);
    const Vocabulary moved = std::move(*loaded);
    *loaded = *vocabularyFrom("zz|99");
    // The vocabulary moved from holds another list by now, so entries still pointing into it could
    // not be relied on to read "a" and "1".
    EXPECT_EQ(moved.term(0), "a");
    EXPECT_EQ(moved.definition(0), "1");
}

// A text shorter than the mark, such as its first two bytes or none, is compared at its own length
// and gives 0.
TEST(ByteOrderMarkLength, CountsOnlyAWholeMarkAtTheStart) {
    const struct {
        std::string bytes;
        size_t length;
    } cases[] = {{"\xEF\xBB\xBF" "a", 3}, {"\xEF\xBB\xBF", 3}, {"\xEF\xBB", 0}, {"a\xEF\xBB\xBF", 0}, {"", 0}};
    for (const auto& c : cases) EXPECT_EQ(byteOrderMarkLength(c.bytes), c.length) << c.bytes;
}

}  // namespace
