#include "drawn_characters.h"

#include <gtest/gtest.h>

#include <string>

#include "locale_characters.h"

namespace {

// A locale as LANG names it, and how the editor reads under it.
struct Locale {
    const char* lang;
    bool utf8() const { return readsUtf8(nullptr, nullptr, lang); }
    C1Controls c1() const { return c1ControlsOf(nullptr, nullptr, lang); }
};

const Locale kUtf8{"en_US.UTF-8"};
const Locale kC{"C"};
const Locale kPosix{"POSIX"};
const Locale kUnset{nullptr};
const Locale kLatin1{"en_US.ISO-8859-1"};
const Locale kKoi8{"ru_RU.KOI8-R"};

}  // namespace

TEST(DrawnCharacters, EachCharacterIsDrawnVisiblyOrAsItIsUnderEachLocale) {
    const struct {
        Locale locale;
        std::string character;
        std::string drawn;
        int width;
    } cases[] = {
        // U+009B, the 8-bit CSI, and the other ends of the C1 range.
        {kUtf8, "\xc2\x9b", "<U+009B>", 8},
        {kUtf8, "\xc2\x80", "<U+0080>", 8},
        {kUtf8, "\xc2\x9f", "<U+009F>", 8},
        {kC, "\xc2\x9b", "<U+009B>", 8},
        {kPosix, "\xc2\x9d", "<U+009D>", 8},
        {kUnset, "\xc2\x9b", "<U+009B>", 8},
        {kLatin1, "\x9b", "M-^[", 4},
        {kLatin1, "\x80", "M-^@", 4},
        {kLatin1, "\x9f", "M-^_", 4},
        // A lone byte 0x80 to 0x9F, no UTF-8, which some terminals obey as
        // C1; and under KOI8-R, where a terminal may obey it too.
        {kUtf8, "\x9b", "M-^[", 4},
        {kC, "\x90", "M-^P", 4},
        {kKoi8, "\x9b", "M-^[", 4},
        // Neighbours that are no controls: NBSP, a Latin-1 letter, KOI8-R's
        // letters.
        {kUtf8, "\xc2\xa0", "\xc2\xa0", 1},
        {kUtf8, "\xc3\xa9", "\xc3\xa9", 1},
        {kLatin1, "\xa0", "\xa0", 1},
        {kLatin1, "\xe9", "\xe9", 1},
        {kKoi8, "\xc1", "\xc1", 1},
        // C0 controls and DEL, in every locale, and the tab.
        {kUtf8, "\x1b", "^[", 2},
        {kC, "\x07", "^G", 2},
        {kLatin1, "\x7f", "^?", 2},
        {kKoi8, "\r", "^M", 2},
        {kUtf8, "\t", "^I", 2},
        {kLatin1, "\t", "^I", 2},
        // What was drawn as it is before stays so.
        {kUtf8, "a", "a", 1},
        {kUtf8, "\xe6\x97\xa5", "\xe6\x97\xa5", 2},
        {kUtf8, "e\xcc\x81", "e\xcc\x81", 1},
    };
    for (const auto& c : cases) {
        const std::string what = testing::PrintToString(c.character) + " under " + (c.locale.lang ? c.locale.lang : "no locale");
        std::string drawn;
        appendDrawn(drawn, c.character, c.locale.c1());
        EXPECT_EQ(drawn, c.drawn) << what;
        EXPECT_EQ(drawnWidth(c.character, c.locale.utf8(), c.locale.c1()), c.width) << what;
    }
}

TEST(DrawnCharacters, ATextIsDrawnCharacterByCharacter) {
    const struct {
        Locale locale;
        std::string text;
        std::string drawn;
    } cases[] = {
        {kUtf8, "a\xc2\x9b" "31mb", "a<U+009B>31mb"},
        {kUtf8, "\xe2\x80\x9c" "x\xe2\x80\x9d", "\xe2\x80\x9c" "x\xe2\x80\x9d"},  // quotes whose bytes hold 0x9C, 0x9D
        {kC, "\xc2\x9b\xc2\x9b", "<U+009B><U+009B>"},
        {kLatin1, "caf\xe9\x9b" "2J", "caf\xe9M-^[2J"},
        {kKoi8, "\x9b\xc2\x9b", "M-^[\xc2M-^["},  // a terminal may obey 0x9B here too
        {kUtf8, "a\x9b" "2Jb", "aM-^[2Jb"},
        {kUtf8, "a\tb", "a^Ib"},
        {kUtf8, "", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(drawnText(c.text, c.locale.utf8(), c.locale.c1()), c.drawn) << testing::PrintToString(c.text);
}
