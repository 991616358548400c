#include "terminal.h"

#include <gtest/gtest.h>

#include "whiteboard.h"

TEST(SgrSequence, MapsEveryPaletteColour) {
    const struct {
        int attribute;
        const char* sequence;
    } cases[] = {
        {NORMAL, "\x1b[30;107m"},       {INPUT, "\x1b[94;107m"},   {SYSTEM, "\x1b[37;107m"},
        {MESSAGE, "\x1b[32;107m"},      {NOTIFICATION, "\x1b[35;107m"}, {URGENT, "\x1b[91;107m"},
        {WARNING, "\x1b[91;103m"},      {HEADER, "\x1b[97;44m"},   {CATEGORY, "\x1b[97;104m"},
        {0x00, "\x1b[30;40m"},          {0x4E, "\x1b[93;41m"},     {0x36, "\x1b[33;46m"},
    };
    for (const auto& c : cases) EXPECT_EQ(sgrSequence(c.attribute), c.sequence) << std::hex << c.attribute;
}

TEST(ConsoleDecision, CapableTerminalNeedsTtyAndNotDumb) {
    EXPECT_TRUE(isCapableTerminal(true, "xterm-256color"));
    EXPECT_TRUE(isCapableTerminal(true, nullptr));
    EXPECT_FALSE(isCapableTerminal(true, "dumb"));
    EXPECT_FALSE(isCapableTerminal(false, "xterm"));
}

TEST(ConsoleDecision, NoColorOnlyWhenSetAndNotEmpty) {
    EXPECT_TRUE(coloursAllowed(nullptr));
    EXPECT_TRUE(coloursAllowed(""));
    EXPECT_FALSE(coloursAllowed("1"));
    EXPECT_FALSE(coloursAllowed("no"));
}
