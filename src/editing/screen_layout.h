// Where written text lands in a window of a given width, as a terminal puts
// it: characters fill a row, a character that does not fit starts the next
// one, and a row filled to its last column leaves the cursor there until the
// next character comes (the deferred wrap).
#pragma once

#include <string_view>

// A place on the screen, counted from where a text began.
struct ScreenPoint {
    int row = 0;
    int column = 0;  // equals the width while a wrap is deferred
};

bool operator<(const ScreenPoint& a, const ScreenPoint& b);

// Where the cursor shows when it stands at `at`: after a deferred wrap, at
// the start of the next row.
ScreenPoint shownAt(ScreenPoint at, int columns);

// Rows `columns` wide shown in a window `window` columns wide. A narrower
// window folds each row onto several of its own, as a terminal wraps it (a
// row of 80 takes two at 50: 50 then 30); 0 or a wider window shows each
// row as it is.
struct Fold {
    int columns = 80;
    int window = 0;
};

// Where a character of this width is drawn when the cursor stands at `at`,
// in columns of its row: one that would straddle the window's edge starts
// the window's next row, the cells it skips counted in its row.
ScreenPoint placeOf(ScreenPoint at, int width, Fold fold);

// The cursor after a character of this width written at `at`.
ScreenPoint after(ScreenPoint at, int width, Fold fold);

// Whether the window wraps by itself after the rows' last column: each row
// takes whole rows of the window.
bool wrapsAtRowEnd(Fold fold);

// Whether a text that ends at `at` leaves the terminal's cursor waiting at
// the window's last column, inside its row.
bool atFoldEdge(ScreenPoint at, Fold fold);

// Where the cursor shows in the window when it stands at `at` of the rows,
// every row before at.row being full, counted in the window's rows.
ScreenPoint windowPoint(ScreenPoint at, Fold fold);

// The cursor after output written from the start of a row: escape sequences
// take no room, a tab goes to the next multiple of eight, other control
// bytes take none.
ScreenPoint pointAfterOutput(std::string_view output, bool utf8, int columns);
