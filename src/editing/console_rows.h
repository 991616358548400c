// The rows of an 80-column console, kept over output written piece by piece:
// where the 80th column of a row has been written, the next character starts
// a new row. A window of another width is made to behave so by a row break
// put in before that character. Pure: the console layer feeds it.
#pragma once

#include <string>
#include <string_view>

constexpr int kConsoleColumns = 80;

// Where the output stands, and what of it a write has left unfinished.
struct ConsoleRows {
    int column = 0;              // 0 to kConsoleColumns; kConsoleColumns once a row is full
    std::string pending;         // the start of a character or escape sequence cut by a write
    size_t rowStart = 0;         // where in the bytes last sent the last row began, when newRow
    bool newRow = false;         // whether a row began within the bytes last sent
    // Without a row break: the terminal went to the next row by itself when
    // the row filled, so a line feed before the next character would leave
    // a blank row.
    bool wrapped = false;
};

// Bytes of the escape sequence at the start of text (which starts with ESC),
// or 0 while it is unfinished: CSI up to its final byte, OSC up to BEL or ESC
// backslash, any other escape two bytes.
size_t escapeLength(std::string_view text);

// The column a tab moves the cursor to in rows `columns` wide: the next
// multiple of eight, never past the last column.
int columnAfterTab(int column, int columns);

// The bytes to send for bytes written: unchanged, but for rowBreak put in
// wherever a character would go past the 80th column. An empty rowBreak is
// for a terminal that has gone to the next row by itself after the 80th
// column (it wraps at once, and its rows end where the console's do): the
// column is only followed, and the line feed of a line end right after a
// full row is left out, as the row has ended already.
std::string withRowBreaks(ConsoleRows& rows, std::string_view bytes, bool utf8, std::string_view rowBreak);
