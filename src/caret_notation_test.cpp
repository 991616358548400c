#include "caret_notation.h"

#include <gtest/gtest.h>

TEST(CaretNotation, ControlBytesShowAsCaretAndLetter) {
    const struct {
        std::string text;
        std::string shown;
    } cases[] = {
        {"Paris", "Paris"},
        {"\x1b]0;owned\x07", "^[]0;owned^G"},
        {"\x1b[?1049h", "^[[?1049h"},
        {"over\rwrite", "over^Mwrite"},
        {std::string("a\0b", 3), "a^@b"},
        {"\x01\x1a\x1c\x1f", "^A^Z^\\^_"},
        {"del\x7f", "del^?"},
        {"tab\tand\nline feed", "tab\tand\nline feed"},
        {"caf\xc3\xa9 \xe9 \x80\x9b", "caf\xc3\xa9 \xe9 \x80\x9b"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(caretNotation(c.text), c.shown) << testing::PrintToString(c.text);
}
