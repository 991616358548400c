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
        // Characters of several code points, and no two ASCII bytes in a row.
        "cafe\xcc\x81", "e\xcc\x81\xcc\xa3" "e", "\xe6\x97\xa5" "e\xcc\x81\xe6\x9c\xac",
        "\xf0\x9f\x91\xa8\xe2\x80\x8d\xf0\x9f\x91\xa9\xe2\x80\x8d\xf0\x9f\x91\xa7!",
        "\xf0\x9f\x87\xa9\xf0\x9f\x87\xaa\xf0\x9f\x87\xab\xf0\x9f\x87\xb7\xf0\x9f\x87\xae",
        "\xf0\x9f\x91\x8d\xf0\x9f\x8f\xbd\xe2\x80\x8d", "\xcc\x81" "a\xff\xcc\x81",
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

TEST(Characters, UnderUtf8ACharacterIsALetterWithItsMarksAnEmojiSequenceOrAFlag) {
    if (!BREVLIN_UTF8PROC) GTEST_SKIP() << "built without utf8proc: every code point is a character";
    const struct {
        std::string text;
        size_t length;  // of the first character
    } cases[] = {
        {"e\xcc\x81x", 3},                                    // e, combining acute
        {"e\xcc\x81\xcc\xa3x", 5},                            // and a dot below
        {"\xf0\x9f\x91\x8d\xf0\x9f\x8f\xbd!", 8},             // thumbs up, skin tone
        {"\xf0\x9f\x91\xa8\xe2\x80\x8d\xf0\x9f\x91\xa9\xe2\x80\x8d\xf0\x9f\x91\xa7", 18},  // a family by ZWJ
        {"\xf0\x9f\x87\xa9\xf0\x9f\x87\xaa\xf0\x9f\x87\xab", 8},  // a flag, then a lone indicator
        {"\xe2\x9d\xa4\xef\xb8\x8f", 6},                        // heart as an emoji
        {"\xe1\x84\x80\xe1\x85\xa1\xe1\x86\xa8", 9},             // Hangul jamo
        {"a\xf0\x9f\x91\x8d", 1},
        {"\t\xcc\x81", 1},                                     // no mark on a control
        {"e\xff", 1},
        {"\r\n", 2},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(characterLength(c.text, true), c.length) << testing::PrintToString(c.text);
        EXPECT_EQ(characterLength(c.text, false), 1u) << testing::PrintToString(c.text);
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
        {"e\xcc\x81", true, 1},                                   // e and a combining acute
        {"\xf0\x9f\x91\x8d\xf0\x9f\x8f\xbd", true, 2},              // thumbs up, skin tone
        {"\xf0\x9f\x91\xa8\xe2\x80\x8d\xf0\x9f\x91\xa9\xe2\x80\x8d\xf0\x9f\x91\xa7", true, 2},  // not 6
        {"\xf0\x9f\x87\xa9\xf0\x9f\x87\xaa", true, 2},              // a flag
        {"\xe2\x9d\xa4\xef\xb8\x8f", true, 2},                       // heart as an emoji
        {"\xe2\x9d\xa4", true, 1},                                   // heart as text
        {"\xe1\x84\x80\xe1\x85\xa1", true, 2},                       // Hangul jamo
    };
    for (const auto& c : cases) {
        // Without utf8proc no character is made of several code points.
        if (!BREVLIN_UTF8PROC && c.utf8 && utf8Length(c.character) < c.character.size()) continue;
        EXPECT_EQ(characterWidth(c.character, c.utf8), c.width) << testing::PrintToString(c.character);
    }
}

TEST(Characters, WithoutUtf8procEveryCodePointIsACharacter) {
    if (BREVLIN_UTF8PROC) GTEST_SKIP() << "built with utf8proc: a character is a grapheme cluster";
    const struct {
        std::string text;
        size_t length;  // of the first character
        int width;      // of the first character
    } cases[] = {
        {"e\xcc\x81x", 1, 1},                                    // e, then its combining acute
        {"\xcc\x81x", 2, 0},                                      // the mark alone takes no column
        {"\xf0\x9f\x91\x8d\xf0\x9f\x8f\xbd", 4, 2},             // thumbs up, then the skin tone
        {"\xf0\x9f\x91\xa8\xe2\x80\x8d\xf0\x9f\x91\xa9", 4, 2},  // a man, then ZWJ
        {"\xe2\x80\x8d\xf0\x9f\x91\xa9", 3, 0},                   // ZWJ alone
        {"\xf0\x9f\x87\xa9\xf0\x9f\x87\xaa", 4, 1},             // half a flag: one regional indicator
        {"\xe2\x9d\xa4\xef\xb8\x8f", 3, 1},                       // the heart as text, then VS16
        {"\xe1\x84\x80\xe1\x85\xa1", 3, 2},                       // a leading Hangul jamo
        {"\xe6\x97\xa5\xe6\x9c\xac", 3, 2},                       // 日
    };
    for (const auto& c : cases) {
        EXPECT_EQ(characterLength(c.text, true), c.length) << testing::PrintToString(c.text);
        EXPECT_EQ(characterWidth(c.text.substr(0, c.length), true), c.width) << testing::PrintToString(c.text);
    }
}
