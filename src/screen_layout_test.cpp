#include "screen_layout.h"

#include <gtest/gtest.h>

#include <string>

TEST(ScreenLayout, WhereOutputLeavesTheCursor) {
    const struct {
        std::string output;
        int columns;
        bool utf8;
        ScreenPoint end;
    } cases[] = {
        {"", 80, true, {0, 0}},
        {"Name: ", 80, true, {0, 6}},
        {"\x1b[94;107mName: \x1b[30;107m", 80, true, {0, 6}},           // colours take no room
        {"\x1b]10;#000000\x07\x1b]11;#ffffff\x07" "ab", 80, true, {0, 2}},  // nor window colours
        {"\x1b]0;title\x1b\\ab", 80, true, {0, 2}},                     // OSC ended by ESC backslash
        {std::string(80, 'x'), 80, true, {0, 80}},                      // the wrap deferred
        {std::string(81, 'x'), 80, true, {1, 1}},
        {std::string(400, '-') + "What: ", 80, true, {5, 6}},           // five full bands, then a prompt
        {"a\tb", 80, true, {0, 9}},
        {"abcdefgh\t", 80, true, {0, 16}},
        {std::string(78, 'x') + "\t", 80, true, {0, 79}},               // a tab stops at the last column
        {"caf\xc3\xa9", 80, true, {0, 4}},
        {"caf\xc3\xa9", 80, false, {0, 5}},
        {"\xe6\x97\xa5\xe6\x9c\xac", 80, true, {0, 4}},
        {std::string(79, 'x') + "\xe6\x97\xa5", 80, true, {1, 2}},      // a wide character that does not fit
    };
    for (const auto& c : cases) {
        const ScreenPoint end = pointAfterOutput(c.output, c.utf8, c.columns);
        EXPECT_EQ(end.row, c.end.row) << testing::PrintToString(c.output);
        EXPECT_EQ(end.column, c.end.column) << testing::PrintToString(c.output);
    }
}
