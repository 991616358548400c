/*
 * Checks the layout arithmetic with tables of positions, widths and windows. One test feeds whole
 * strings to pointAfterOutput, while the others call the folding functions directly, mostly on
 * rows of 80 columns. Rows and columns are compared separately because ScreenPoint defines an
 * ordering but no equality.
 */
#include "screen_layout.h"

#include <gtest/gtest.h>

#include <string>

TEST(ScreenLayout, WhereOutputLeavesTheCursor) {
    // A full row ends at column 80 of the same row, and the next character moves on: 400 dashes
    // end at {4, 80}, so the prompt after them starts row 5 and ends at {5, 6}. One literal is
    // split after \x07 because the letters a and b would otherwise be read as more hex digits.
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
        // PrintToString escapes the control bytes, so a failure message does not send them raw to
        // the terminal.
        EXPECT_EQ(end.row, c.end.row) << testing::PrintToString(c.output);
        EXPECT_EQ(end.column, c.end.column) << testing::PrintToString(c.output);
    }
}

TEST(ScreenLayout, RowsOf80FoldedIntoANarrowerWindow) {
    const struct {
        const char* what;
        // Serves both as the cursor before the character for placeOf and as the point windowPoint
        // converts. So a wide character at 49 in a window of 50 is drawn at 50, while the cursor
        // itself still shows at 49.
        ScreenPoint at;
        int width;
        Fold fold;
        ScreenPoint place;   // where the character is drawn, in columns of its row
        ScreenPoint window;  // where the cursor shows at `at`, in the window's rows
    } cases[] = {
        {"as wide as the rows", {0, 79}, 1, {80, 0}, {0, 79}, {0, 79}},
        {"a wider window", {1, 79}, 1, {80, 120}, {1, 79}, {1, 79}},
        {"the first window row", {0, 20}, 1, {80, 50}, {0, 20}, {0, 20}},
        {"the window's edge", {0, 50}, 1, {80, 50}, {0, 50}, {1, 0}},
        {"the second window row: 30 more", {0, 79}, 1, {80, 50}, {0, 79}, {1, 29}},
        {"a full row of 80 takes two at 50", {1, 3}, 1, {80, 50}, {1, 3}, {2, 3}},
        {"three at 30", {2, 61}, 1, {80, 30}, {2, 61}, {8, 1}},
        {"two at 40, exactly", {1, 40}, 1, {80, 40}, {1, 40}, {3, 0}},
        {"rows above the text", {-1, 0}, 1, {80, 30}, {-1, 0}, {-3, 0}},
        {"a wide character at the window's edge", {0, 49}, 2, {80, 50}, {0, 50}, {0, 49}},
        {"at the last window row's edge", {0, 59}, 2, {80, 30}, {0, 60}, {1, 29}},
        {"at the row's end", {0, 79}, 2, {80, 50}, {1, 0}, {1, 29}},
        {"a wide character that fits", {0, 48}, 2, {80, 50}, {0, 48}, {0, 48}},
        {"no width", {0, 49}, 0, {80, 50}, {0, 49}, {0, 49}},
    };
    for (const auto& c : cases) {
        const ScreenPoint place = placeOf(c.at, c.width, c.fold);
        EXPECT_EQ(place.row, c.place.row) << c.what;
        EXPECT_EQ(place.column, c.place.column) << c.what;
        // The cursor must advance from where the character was drawn, not from where it stood:
        // from 49 with width 2 it ends at 52, not 51.
        EXPECT_EQ(after(c.at, c.width, c.fold).column, c.place.column + c.width) << c.what;
        const ScreenPoint window = windowPoint(c.at, c.fold);
        EXPECT_EQ(window.row, c.window.row) << c.what;
        EXPECT_EQ(window.column, c.window.column) << c.what;
    }
}

// The edge counts strictly inside a row. Column 80 of 80 is a multiple of 40 yet gives false, as
// does column 0, and a window that folds nothing has no such edge.
TEST(ScreenLayout, TextEndingAtTheWindowsEdgeInsideARow) {
    const struct {
        ScreenPoint end;
        Fold fold;
        bool atEdge;
    } cases[] = {
        {{0, 50}, {80, 50}, true},  {{0, 30}, {80, 30}, true},  {{2, 60}, {80, 30}, true},
        {{0, 0}, {80, 50}, false},  {{0, 49}, {80, 50}, false}, {{0, 80}, {80, 40}, false},  // the row's own end
        {{0, 50}, {80, 0}, false},  {{0, 40}, {80, 120}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(atFoldEdge(c.end, c.fold), c.atEdge) << c.end.row << "," << c.end.column << " in " << c.fold.window;
}

// A window wraps by itself when its width divides 80: 16 gives five full rows, but 50 leaves a
// last one of 30 that never reaches the window's edge. A window wider than the row does not wrap
// there either, while 0 stands for one as wide as the rows.
TEST(ScreenLayout, WindowsThatWrapRowsOf80ByThemselves) {
    const struct {
        int window;
        bool wraps;
    } cases[] = {{0, true}, {80, true}, {40, true}, {20, true}, {16, true},
                 {50, false}, {30, false}, {79, false}, {81, false}, {120, false}, {160, false}};
    for (const auto& c : cases) EXPECT_EQ(wrapsAtRowEnd(Fold{80, c.window}), c.wraps) << c.window;
}
