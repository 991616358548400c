/*
 * Follows a cursor over a grid of fixed width, so that a caller knows the row and column written
 * text ends at. pointAfterOutput walks the bytes and passes each printable character to after,
 * which asks placeOf where it is drawn and then adds its width. A Fold whose window is narrower
 * than its columns cuts a row into pieces of window width; windowPoint turns a position in the
 * uncut rows into one in the window.
 */
#include "screen_layout.h"

#include "characters.h"

namespace {

constexpr char kEscape = '\x1b';
constexpr char kBell = '\x07';

// Bytes of the escape sequence at the start of text: CSI up to its final
// byte, OSC up to BEL or ESC backslash, any other escape two bytes.
size_t escapeLength(std::string_view text) {
    if (text.size() < 2) return text.size();
    size_t end = 2;
    if (text[1] == '[') {
        while (end < text.size() && (text[end] < 0x40 || text[end] > 0x7E)) ++end;
        // A sequence cut off by the end of the text takes all that is left, so its parameters
        // never count as printed characters.
        return end < text.size() ? end + 1 : end;
    }
    if (text[1] == ']') {
        while (end < text.size() && text[end] != kBell && text[end] != kEscape) ++end;
        if (end < text.size() && text[end] == kEscape) ++end;  // the ESC of ESC backslash
        return end < text.size() ? end + 1 : end;
    }
    return 2;
}

ScreenPoint afterTab(ScreenPoint at, int columns) {
    if (at.column >= columns - 1) return at;
    const int stop = (at.column / 8 + 1) * 8;
    // With 80 columns, column 75 gives stop 80, which is held to 79: a tab never causes a wrap.
    at.column = stop < columns - 1 ? stop : columns - 1;
    return at;
}

bool folds(Fold fold) { return fold.window > 0 && fold.window < fold.columns; }

}  // namespace

bool operator<(const ScreenPoint& a, const ScreenPoint& b) {
    return a.row != b.row ? a.row < b.row : a.column < b.column;
}

ScreenPoint placeOf(ScreenPoint at, int width, Fold fold) {
    // A character of no width must not trigger a deferred wrap, so it stays where the cursor is.
    if (width <= 0) return at;
    // The fold is tested before the row end, since the move can itself reach the end. With window
    // 40, columns 80 and width 2, column 39 moves to 40, while column 79 moves to 80 and then to
    // the next row.
    if (folds(fold) && at.column % fold.window + width > fold.window)
        at.column = (at.column / fold.window + 1) * fold.window;
    if (at.column + width > fold.columns) return {at.row + 1, 0};
    return at;
}

ScreenPoint after(ScreenPoint at, int width, Fold fold) {
    ScreenPoint place = placeOf(at, width, fold);
    place.column += width;
    return place;
}

bool wrapsAtRowEnd(Fold fold) {
    // 80 columns fill windows of 40 exactly, but in windows of 30 the last piece is only 20 wide,
    // so the result is false.
    return fold.window <= 0 || (fold.window <= fold.columns && fold.columns % fold.window == 0);
}

bool atFoldEdge(ScreenPoint at, Fold fold) {
    return folds(fold) && at.column > 0 && at.column < fold.columns && at.column % fold.window == 0;
}

ScreenPoint windowPoint(ScreenPoint at, Fold fold) {
    if (!folds(fold)) return at;
    // Rounded up, as a partly filled piece still takes a window row: 100 columns in a window of 40
    // take 3, so row 1, column 85 becomes row 5, column 5.
    const int rowsPerRow = (fold.columns + fold.window - 1) / fold.window;
    return {at.row * rowsPerRow + at.column / fold.window, at.column % fold.window};
}

ScreenPoint shownAt(ScreenPoint at, int columns) { return at.column >= columns ? ScreenPoint{at.row + 1, 0} : at; }

ScreenPoint pointAfterOutput(std::string_view output, bool utf8, int columns) {
    ScreenPoint at;
    for (size_t i = 0; i < output.size();) {
        const unsigned char byte = static_cast<unsigned char>(output[i]);
        size_t length = 1;
        if (byte == kEscape) {
            length = escapeLength(output.substr(i));
        } else if (byte == '\t') {
            at = afterTab(at, columns);
        } else if (byte >= 0x20 && byte != 0x7F) {
            length = characterLength(output.substr(i), utf8);
            // A window of 0 turns folding off, leaving only the wrap at columns.
            at = after(at, characterWidth(output.substr(i, length), utf8), Fold{columns, 0});
        }
        i += length;
    }
    return at;
}
