/*
 * Checks the colour mapping and the start-up decisions on plain arguments, so neither the
 * environment nor a terminal affects the results. The larger tests walk a table of inputs and
 * expected answers, and name the failing row's inputs.
 */
#include "terminal_common.h"

#include <gtest/gtest.h>


// 0x36 has foreground 6, red and green, hence 33, and background 3, blue and green, hence 46. The
// bright bit moves the bases from 30 to 90 and from 40 to 100.
TEST(SgrSequence, MapsEachNibbleWithRedAndBlueSwapped) {
    const struct {
        int attribute;
        const char* sequence;
    } cases[] = {
        {0x00, "\x1b[30;40m"}, {0x4E, "\x1b[93;41m"}, {0x36, "\x1b[33;46m"}, {0x1F, "\x1b[97;44m"},
        {0xF9, "\x1b[94;107m"}, {0xEC, "\x1b[91;103m"},
    };
    for (const auto& c : cases) EXPECT_EQ(sgrSequence(c.attribute), c.sequence) << std::hex << c.attribute;
}

TEST(ConsoleDecision, CapableTerminalNeedsTtyAndNotDumb) {
    // An unset TERM does not count against a terminal.
    EXPECT_TRUE(isCapableTerminal(true, "xterm-256color"));
    EXPECT_TRUE(isCapableTerminal(true, nullptr));
    EXPECT_FALSE(isCapableTerminal(true, "dumb"));
    EXPECT_FALSE(isCapableTerminal(false, "xterm"));
}

TEST(ConsoleDecision, NoColorOnlyWhenSetAndNotEmpty) {
    EXPECT_TRUE(coloursAllowed(nullptr));
    EXPECT_TRUE(coloursAllowed(""));
    EXPECT_FALSE(coloursAllowed("1"));
    // The value's meaning is not read: even "no" turns colours off.
    EXPECT_FALSE(coloursAllowed("no"));
}

TEST(ConsoleDecision, Utf8InputFromTheFirstOfLcAllLcCtypeAndLangThatIsSet) {
    // An empty variable is passed over like an unset one, and the first one set decides alone: a
    // Latin-1 LC_CTYPE beats a UTF-8 LANG. C, POSIX and nothing set count as UTF-8, but a name
    // without a character set, such as en_US, does not.
    const struct {
        const char* lcAll;
        const char* lcCtype;
        const char* lang;
        bool utf8;
    } cases[] = {
        {nullptr, nullptr, "en_US.UTF-8", true},    {nullptr, nullptr, "C.utf8", true},
        {nullptr, "UTF-8", nullptr, true},          {"C", nullptr, "en_US.ISO-8859-1", true},
        {"", "", "de_DE.utf-8", true},              {nullptr, "de_DE.ISO-8859-1", "en_US.UTF-8", false},
        {nullptr, nullptr, nullptr, true},          {"POSIX", nullptr, nullptr, true},
        {"", "", "", true},                         {nullptr, nullptr, "ru_RU.KOI8-R", false},
        {nullptr, nullptr, "en_US", false},         {"en_US.ISO-8859-15@euro", nullptr, nullptr, false},
        {"C.UTF-8", nullptr, nullptr, true},
    };
    // Null becomes "-" in the message, since a null char pointer must not be streamed.
    for (const auto& c : cases)
        EXPECT_EQ(readsUtf8(c.lcAll, c.lcCtype, c.lang), c.utf8)
            << (c.lcAll ? c.lcAll : "-") << " " << (c.lcCtype ? c.lcCtype : "-") << " " << (c.lang ? c.lang : "-");
}

// Every locale that is not UTF-8 may have its terminal obey the bytes 0x80
// to 0x9F, whatever its character set draws there.
TEST(ConsoleDecision, C1ControlsAreCharactersUnderUtf8AndBytesUnderEveryOtherLocale) {
    // LC_ALL set to C outranks a LANG of en_US, which alone would give SingleBytes.
    const struct {
        const char* lcAll;
        const char* lang;
        C1Controls c1;
    } cases[] = {
        {nullptr, "en_US.ISO-8859-1", C1Controls::SingleBytes}, {"de_DE.iso88591", nullptr, C1Controls::SingleBytes},
        {nullptr, "en_US", C1Controls::SingleBytes},            {nullptr, "ru_RU.KOI8-R", C1Controls::SingleBytes},
        {"ja_JP.eucJP", nullptr, C1Controls::SingleBytes},      {nullptr, "zh_CN.GB18030", C1Controls::SingleBytes},
        {nullptr, "en_US.UTF-8", C1Controls::Utf8},             {"C", "en_US", C1Controls::Utf8},
        {nullptr, nullptr, C1Controls::Utf8},                   {"POSIX", nullptr, C1Controls::Utf8},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c1ControlsOf(c.lcAll, nullptr, c.lang), c.c1) << (c.lcAll ? c.lcAll : "-") << " " << (c.lang ? c.lang : "-");
}
