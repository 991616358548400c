/*
 * Works out where characters land in rows of fixed width, and where those rows show once a
 * narrower window folds them. Positions stay in row columns throughout; windowPoint alone converts
 * them to window rows. Measuring output runs each printable character through after, which relies
 * on placeOf for wrapping.
 */
#include "screen_layout.h"

#include "characters.h"
#include "console_rows.h"

namespace {

bool folds(Fold fold) { return fold.window > 0 && fold.window < fold.columns; }

}  // namespace

bool operator<(const ScreenPoint& a, const ScreenPoint& b) {
    return a.row != b.row ? a.row < b.row : a.column < b.column;
}

ScreenPoint placeOf(ScreenPoint at, int width, Fold fold) {
    if (width <= 0) return at;
    // A character of width 2 at column 49 in a window of 50 would straddle the edge, so it moves
    // to column 50. This comes before the row-end check, since the move can itself push the
    // character past the row.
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
    return fold.window <= 0 || (fold.window <= fold.columns && fold.columns % fold.window == 0);
}

bool atFoldEdge(ScreenPoint at, Fold fold) {
    return folds(fold) && at.column > 0 && at.column < fold.columns && at.column % fold.window == 0;
}

ScreenPoint windowPoint(ScreenPoint at, Fold fold) {
    if (!folds(fold)) return at;
    // Rounded up, as a partly filled window row still takes a whole one: 80 columns at 30 take
    // three.
    const int rowsPerRow = (fold.columns + fold.window - 1) / fold.window;
    return {at.row * rowsPerRow + at.column / fold.window, at.column % fold.window};
}

ScreenPoint shownAt(ScreenPoint at, int columns) { return at.column >= columns ? ScreenPoint{at.row + 1, 0} : at; }

ScreenPoint pointAfterOutput(std::string_view output, bool utf8, int columns) {
    ScreenPoint at;
    for (size_t i = 0; i < output.size();) {
        // Unsigned, or bytes from 0x80 up could compare as negative and be skipped as control
        // bytes.
        const unsigned char byte = static_cast<unsigned char>(output[i]);
        size_t length = 1;
        if (byte == kEscape) {
            length = escapeLength(output.substr(i));
            if (length == 0) length = output.size() - i;  // an unfinished one takes the rest
        } else if (byte == '\t') {
            at.column = columnAfterTab(at.column, columns);
        } else if (byte >= 0x20 && byte != 0x7F) {
            length = characterLength(output.substr(i), utf8);
            at = after(at, characterWidth(output.substr(i, length), utf8), Fold{columns, 0});
        }
        i += length;
    }
    return at;
}
