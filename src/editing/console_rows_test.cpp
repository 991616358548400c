/*
 * Checks the bytes withRowBreaks sends and the column it is left at, both with a visible row break
 * and with an empty one. Tables of cases go through sent, which feeds the pieces to one
 * ConsoleRows, so that state carried from write to write is tested too. Each case begins with a
 * fresh ConsoleRows.
 */
#include "console_rows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Exactly one full row: one more character of any width has to start the next.
const std::string x80(80, 'x');

// Feeds the pieces one write each; returns every byte sent.
std::string sent(ConsoleRows& rows, const std::vector<std::string>& pieces, bool utf8, const std::string& rowBreak) {
    std::string out;
    for (const std::string& piece : pieces) out += withRowBreaks(rows, piece, utf8, rowBreak);
    return out;
}

}  // namespace

// With a break given, a full row stays at column 80 until a character with width follows. So 400
// dashes get four breaks among them and the fifth only before "What: ". A tab from column 78 stops
// at 79, and the y after it fills the row without a break. A backspace from 80 counts from 79 and
// lands on 78, so the y ends at 79.
TEST(ConsoleRows, ARowBreakComesBeforeTheCharacterPastThe80thColumn) {
    // Literals are split after a hex escape where a hex digit follows, as in "\x07" "ab", since
    // the escape would take in the a and b too.
    const struct {
        const char* what;
        std::vector<std::string> pieces;
        bool utf8;
        std::string sent;  // with "|" as the row break
        // After the last piece; 80 is a full row still waiting, 0 a row just begun.
        int column;
    } cases[] = {
        {"a short row", {"Name: "}, true, "Name: ", 6},
        {"a full row waits for its next character", {x80}, true, x80, 80},
        {"which starts a new row", {x80 + "y"}, true, x80 + "|y", 1},
        {"a line end after a full row is no new row", {x80 + "\n" + "y"}, true, x80 + "\ny", 1},
        {"nor is a carriage return", {x80 + "\r"}, true, x80 + "\r", 0},
        {"colours take no room", {"\x1b[94;107m" + x80 + "\x1b[30;107m"}, true, "\x1b[94;107m" + x80 + "\x1b[30;107m", 80},
        {"window colours neither", {"\x1b]10;#000000\x07" "ab"}, true, "\x1b]10;#000000\x07" "ab", 2},
        {"clearing homes the cursor", {"abc\x1b[H\x1b[2J"}, true, "abc\x1b[H\x1b[2J", 0},
        {"five bands in a row", {std::string(400, '-') + "What: "}, true,
         std::string(80, '-') + "|" + std::string(80, '-') + "|" + std::string(80, '-') + "|" +
             std::string(80, '-') + "|" + std::string(80, '-') + "|What: ",
         6},
        {"a character is one column under UTF-8", {std::string(79, 'x') + "\xc3\xa9" "a"}, true,
         std::string(79, 'x') + "\xc3\xa9|a", 1},
        {"a byte is one otherwise", {std::string(79, 'x') + "\xc3\xa9"}, false, std::string(79, 'x') + "\xc3|\xa9", 1},
        {"a wide character that does not fit", {std::string(79, 'x') + "\xe6\x97\xa5"}, true,
         std::string(79, 'x') + "|\xe6\x97\xa5", 2},
        {"a character cut by a write", {std::string(79, 'x') + "\xe6\x97", "\xa5"}, true,
         std::string(79, 'x') + "|\xe6\x97\xa5", 2},
        {"an escape sequence cut by a write", {x80 + "\x1b[9", "4m", "y"}, true, x80 + "\x1b[94m|y", 1},
        {"a tab stops at the last column", {std::string(78, 'x') + "\t" + "y"}, true, std::string(78, 'x') + "\ty", 80},
        {"a backspace from a full row", {x80 + "\b" + "y"}, true, x80 + "\by", 79},
    };
    for (const auto& c : cases) {
        ConsoleRows rows;
        EXPECT_EQ(sent(rows, c.pieces, c.utf8, "|"), c.sent) << c.what;
        EXPECT_EQ(rows.column, c.column) << c.what;
    }
}

// The 200 spaces fill two rows and leave 40, so the last row begins 160 spaces after the opening
// colour sequence, and "What: " brings the column to 46. rowStart is an index into the bytes sent,
// which can be used on written only because both are the same here.
TEST(ConsoleRows, WithoutARowBreakTheBytesStayAsWrittenAndRowsAreStillFound) {
    const std::string written = "\x1b[97;44m" + std::string(200, ' ') + "\x1b[30;107mWhat: ";
    ConsoleRows rows;
    EXPECT_EQ(withRowBreaks(rows, written, true, ""), written);
    EXPECT_TRUE(rows.newRow);
    EXPECT_EQ(written.substr(rows.rowStart), std::string(40, ' ') + "\x1b[30;107mWhat: ");
    EXPECT_EQ(rows.column, 46);
    // Goes from column 46 to 50, within the row, so newRow has to be cleared again.
    withRowBreaks(rows, "more", true, "");
    EXPECT_FALSE(rows.newRow);
}

// A terminal that has gone to the next row by itself after a full row: a line
// feed before the next character would leave a blank row, so it is left out.
TEST(ConsoleRows, WhereTheTerminalWrappedItselfTheLineEndAfterAFullRowIsLeftOut) {
    // Colours and a carriage return leave wrapped set, so the line feed after them is dropped; a
    // cursor home, a further character or the first line feed clears it, and the next line feed is
    // sent.
    const struct {
        const char* what;
        std::vector<std::string> pieces;
        std::string sent;
        int column;
    } cases[] = {
        {"a line feed", {x80 + "\n" + "y"}, x80 + "y", 1},
        {"a line end after colours", {x80 + "\x1b[30;107m\r\n" + "y"}, x80 + "\x1b[30;107m\ry", 1},
        {"in a later write", {x80, "\n", "y"}, x80 + "y", 1},
        {"only the first of two", {x80 + "\n\n" + "y"}, x80 + "\ny", 1},
        {"not after a character", {x80 + "y\n"}, x80 + "y\n", 0},
        {"not after a short row", {"ab\n"}, "ab\n", 0},
        {"not after clearing", {x80 + "\x1b[H\n"}, x80 + "\x1b[H\n", 0},
    };
    for (const auto& c : cases) {
        ConsoleRows rows;
        EXPECT_EQ(sent(rows, c.pieces, true, ""), c.sent) << c.what;
        EXPECT_EQ(rows.column, c.column) << c.what;
    }
    // With a row break the line end stays.
    ConsoleRows rows;
    EXPECT_EQ(sent(rows, {x80 + "\n" + "y"}, true, "|"), x80 + "\ny");
}
