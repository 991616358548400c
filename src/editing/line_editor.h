// The editing of one input line, kept apart from the terminal: keys in; the
// text, the cursor and the bytes that update the screen out. The prompt is
// already on the screen; only the typed text is drawn, on as many rows as it
// takes, in the colour in force.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "caret_notation.h"
#include "key_decoding.h"
#include "screen_layout.h"

// One change of the text, kept to be undone: the bytes inserted at `at`
// replaced the bytes removed, with the cursor at `cursor` before.
struct TextChange {
    size_t at = 0;
    std::string removed;
    size_t inserted = 0;
    size_t cursor = 0;
};

// Where a character of the text is shown: its byte offset and the point
// after the characters before it.
struct ShownCharacter {
    size_t offset = std::string::npos;  // npos when none is known
    ScreenPoint at;
};

// What of the line the screen shows. Screen points count rows from the
// prompt's last row, where the text begins, in rows `columns` wide; the bytes
// written move the cursor in the window's own rows.
struct ShownLine {
    int columns = 80;              // width of the rows the text is laid out in
    int window = 0;                // the window's width; a narrower one folds each row, 0 is as wide
    int startColumn = 0;           // where the text begins; columns when the prompt filled its row
    std::string text;              // the text as the screen shows it
    ScreenPoint end;               // where the shown text ends
    ShownCharacter lastCharacter;  // the last character written, to find where it began
    ScreenPoint cursor;            // where the terminal's cursor stands
};

// The lines entered earlier, oldest first, that Up and Down recall; kept by
// the caller, one for each kind of line it reads.
using History = std::vector<std::string>;

// One line being typed, and apart from it what of it the screen shows.
struct LineEditor {
    bool utf8 = false;                 // characters are UTF-8 sequences, else single bytes
    C1Controls c1 = C1Controls::None;  // the C1 controls typed, drawn visibly as this character set holds them
    // The terminal holds its wrap at the last column (xenl): a full row is
    // ended by a row break of the editor's own, never by the wrap.
    bool breaksFullRows = false;
    std::string text;                  // the bytes typed, handed over as they are
    size_t cursor = 0;                 // byte offset in text where the next character goes
    std::string killed;                // the text last removed by Ctrl-U, Ctrl-K, Ctrl-W or Alt-d
    std::vector<TextChange> changes;   // this line's changes, the last at the back, for undoing
    size_t recalled = 0;               // the history entry being edited; the history's size for a new line
    std::string draft;                 // the new line, kept while an earlier one is recalled
    ShownLine shown;
};

enum class LineEvent {
    Editing,     // the line goes on
    Entered,     // Enter: the line is complete
    InputEnded,  // Ctrl-D on an empty line
    ShowAgain,   // Ctrl-L: the prompt and the line are to be shown anew
};

// Acts on one key; keyBytes are the bytes of a Text key.
LineEvent applyKey(LineEditor& editor, const History& history, Key key, std::string_view keyBytes);

// Begins an empty line after a prompt that ends at startColumn of a window
// this wide. Returns the bytes that put the cursor where typing begins.
std::string startLine(LineEditor& editor, const History& history, int columns, int startColumn);

// Draws the whole text, the prompt having just been written anew.
std::string drawAgain(LineEditor& editor, int columns, int startColumn);

// After the window changed width and the terminal rewrapped what it showed:
// the bytes that take the cursor to the start of the prompt, promptRows above
// the text's first row, and erase from there down.
std::string eraseAfterResize(LineEditor& editor, int columns, int startColumn, int promptRows);

// The bytes that bring the screen from what it shows to the text and the
// cursor, writing only what changed.
std::string refresh(LineEditor& editor);

// Ends the line: the screen brought up to date, the cursor on the row after
// the line, the line kept in the history. The text stays until the next start.
std::string finishLine(LineEditor& editor, History& history);
