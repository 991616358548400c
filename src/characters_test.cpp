#include "characters.h"

#include <gtest/gtest.h>

#include <string>

TEST(Characters, Utf8LengthOfEachKindOfSequence) {
    const struct {
        std::string bytes;
        size_t length;
    } cases[] = {
        {"a", 1},
        {"\xc3\xa9x", 2},            // é
        {"\xe6\x97\xa5", 3},         // 日
        {"\xf0\x9f\x98\x80", 4},     // 😀
        {"\xc3", 0},                 // cut short: more may come
        {"\xe6\x97", 0},
        {"\xc3x", 1},                // broken: the lead alone
        {"\xa9", 1},                 // a continuation byte alone
        {"\xff", 1},                 // never in UTF-8
        {"\xc0\xaf", 1},             // overlong
        {"\xe0\x80\xaf", 1},         // overlong
        {"\xed\xa0\x80", 1},         // a surrogate
        {"\xf4\x90\x80\x80", 1},     // past U+10FFFF
    };
    for (const auto& c : cases) EXPECT_EQ(utf8Length(c.bytes), c.length) << testing::PrintToString(c.bytes);
}

TEST(Characters, ABrokenSequenceCountsByteByByte) {
    EXPECT_EQ(characterLength("\xc3", true), 1u);
    EXPECT_EQ(characterLength("\xc3\xa9", false), 1u);
}

TEST(Characters, PreviousCharacterStartAgreesWithReadingForward) {
    const std::string samples[] = {
        "caf\xc3\xa9", "\xe6\x97\xa5\xe6\x9c\xac", "a\xf0\x9f\x98\x80" "b", "\xc3\xc3\xa9", "a\xa9\xa9",
        "\xf0\x90\x80\x80\x80", "\xe2\x82\xac\xac", "x\xe2\x82" "y",
    };
    for (const std::string& text : samples) {
        for (const bool utf8 : {true, false}) {
            std::vector<size_t> starts;
            for (size_t at = 0; at < text.size(); at += characterLength(text.substr(at), utf8)) starts.push_back(at);
            for (size_t i = 0; i < starts.size(); ++i) {
                const size_t end = i + 1 < starts.size() ? starts[i + 1] : text.size();
                EXPECT_EQ(previousCharacterStart(text, end, utf8), starts[i]) << testing::PrintToString(text);
                for (size_t at = starts[i]; at < end; ++at)
                    EXPECT_EQ(characterStartAtOrBefore(text, at, utf8), starts[i]) << testing::PrintToString(text);
            }
        }
    }
}

TEST(Characters, WidthsOfNarrowWideAndCombiningCharacters) {
    const struct {
        std::string character;
        bool utf8;
        int width;
    } cases[] = {
        {"a", true, 1},
        {"\xc3\xa9", true, 1},          // é
        {"\xe6\x97\xa5", true, 2},      // 日
        {"\xea\xb0\x80", true, 2},      // 가
        {"\xef\xbc\xa1", true, 2},      // fullwidth A
        {"\xf0\x9f\x98\x80", true, 2},  // 😀
        {"\xcc\x81", true, 0},          // combining acute accent
        {"\xe2\x82\xac", true, 1},      // €
        {"\xe9", false, 1},             // é in Latin-1
    };
    for (const auto& c : cases)
        EXPECT_EQ(characterWidth(c.character, c.utf8), c.width) << testing::PrintToString(c.character);
}
