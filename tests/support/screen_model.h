// A terminal screen for the tests: it takes the bytes a terminal would
// receive and keeps the characters on each row and the cursor, so that a
// test can read what a user would see. It knows only what Brevlin writes:
// printable text (a letter and its marks, an emoji sequence or a flag in one
// cell), CR, LF, BS, cursor moves, erasing, the alternate screen (xterm's
// mode 1049), and sequences that change no cell (colours, window colours).
#pragma once

#include <string>
#include <string_view>
#include <vector>

class ScreenModel {
public:
    // deferredWrap: after a character in the last column the cursor stays
    // there until the next one, as xterm, tmux and most terminals do;
    // otherwise it moves to the next row at once.
    ScreenModel(int columns, int rows, bool deferredWrap = true);

    void write(std::string_view bytes);

    // The characters of one row, blanks at its end removed.
    std::string row(int index) const;
    // Every row from the first to the cursor's, each ended by a line feed.
    std::string rowsToCursor() const;
    int cursorRow() const { return row_; }
    int cursorColumn() const { return column_; }
    // Where the last printable character was drawn.
    int lastDrawnRow() const { return drawnRow_; }
    int lastDrawnColumn() const { return drawnColumn_; }
    // Whether the cursor waits at the last column for the wrap.
    bool wrapPending() const { return pending_; }
    bool onAlternateScreen() const { return alternate_; }
    // Whether the row went on into the next by the terminal's own wrap, so
    // that the terminal holds the two as one line (and a resize reflows them).
    bool wrappedIntoNext(int index) const { return wrapped_[static_cast<size_t>(index)]; }

private:
    size_t escape(std::string_view bytes);
    size_t cluster(std::string_view bytes);
    void attachToCellBeforeCursor(std::string_view mark);
    void print(std::string_view character, int width);
    void lineFeed();
    void switchScreen(bool toAlternate);
    void wrap();
    void eraseFrom(int row, int column, int toRow);

    int columns_;
    int rows_;
    bool deferredWrap_;
    std::vector<std::vector<std::string>> cells_;  // "" for the right half of a wide character
    int row_ = 0;
    int column_ = 0;
    bool pending_ = false;
    int drawnRow_ = -1;
    int drawnColumn_ = -1;
    std::vector<bool> wrapped_;  // per row: wrapped into the next
    bool alternate_ = false;
    std::vector<bool> mainWrapped_;
    std::vector<std::vector<std::string>> mainCells_;  // the main screen while the alternate one is shown
    int savedRow_ = 0;
    int savedColumn_ = 0;
};

// The bytes as a terminal receives them from a program that wrote these:
// the terminal driver turns every line feed into CR LF.
std::string asSentToTerminal(std::string_view written);
