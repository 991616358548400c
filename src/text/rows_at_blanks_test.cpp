#include "rows_at_blanks.h"

#include <gtest/gtest.h>

TEST(RowsAtBlanks, BreakAtTheLastBlankThatFitsAndNeverCutAWord) {
    const std::string word40(40, 'w');
    const std::string word90(90, 'x');
    const struct {
        std::string text;
        std::vector<std::string> rows;
    } cases[] = {
        {"", {""}},
        {"short text", {"short text"}},
        {std::string(80, 'a'), {std::string(80, 'a')}},
        {word40 + " " + word40.substr(1), {word40 + " " + word40.substr(1)}},
        {word40 + " " + word40, {word40, word40}},
        {word40 + " " + word40 + " end", {word40, word40 + " end"}},
        {"a " + word90 + " b", {"a", word90, "b"}},
        {word90, {word90}},
        {"A line end after the last record (line 2): brevlin-check --fix notes/saved.txt mends it",
         {"A line end after the last record (line 2): brevlin-check --fix notes/saved.txt", "mends it"}},
    };
    for (const auto& c : cases) EXPECT_EQ(rowsAtBlanks(c.text, 80), c.rows) << c.text;
}
