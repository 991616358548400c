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

TEST(CaretNotation, C1ControlsShowByTheLocalesCharacterSet) {
    const std::string csi8 = "\xc2\x9b" "31m";  // U+009B, the 8-bit CSI, in UTF-8
    const struct {
        std::string text;
        C1Controls c1;
        std::string shown;
    } cases[] = {
        {csi8, C1Controls::Utf8, "<U+009B>31m"},
        {"\xc2\x80\xc2\x9f\xc2\xa0", C1Controls::Utf8, "<U+0080><U+009F>\xc2\xa0"},  // U+00A0 is no control
        {"\xc3\xa9\xe2\x80\x9c", C1Controls::Utf8, "\xc3\xa9\xe2\x80\x9c"},       // é, and a quote whose bytes hold 0x9C
        {"\xc2", C1Controls::Utf8, "\xc2"},
        {"\x9b" "31m\x9d" "0;x\x9c", C1Controls::SingleBytes, "M-^[31mM-^]0;xM-^\\"},
        {"\x80\x9f\xa0\xe9", C1Controls::SingleBytes, "M-^@M-^_\xa0\xe9"},
        {"\x9b\xc2\x9b", C1Controls::None, "\x9b\xc2\x9b"},
        {"\x1b\xc2\x9b", C1Controls::Utf8, "^[<U+009B>"},
        {"\x1b\x9b", C1Controls::SingleBytes, "^[M-^["},
        // Stray bytes that are no UTF-8, beside sequences whose own bytes
        // hold 0x80 to 0x9F.
        {"a\x9b" "31m", C1Controls::Utf8, "aM-^[31m"},
        {"\xe6\x97\xa5\x9d\xe2\x80\x9c", C1Controls::Utf8, "\xe6\x97\xa5M-^]\xe2\x80\x9c"},
        {"\xe2\x80", C1Controls::Utf8, "\xe2M-^@"},  // cut short: its last byte stands alone
        // U+009B in UTF-8 under a locale of single bytes: its 0x9B shown.
        {"\xc2\x9b", C1Controls::SingleBytes, "\xc2M-^["},
    };
    for (const auto& c : cases) EXPECT_EQ(visibleControls(c.text, c.c1), c.shown) << testing::PrintToString(c.text);
}
