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

// Where a character of this width is drawn when the cursor stands at `at`.
ScreenPoint placeOf(ScreenPoint at, int width, int columns);

// The cursor after a character of this width written at `at`.
ScreenPoint after(ScreenPoint at, int width, int columns);

// Where the cursor shows when it stands at `at`: after a deferred wrap, at
// the start of the next row.
ScreenPoint shownAt(ScreenPoint at, int columns);

// The cursor after output written from the start of a row: escape sequences
// take no room, a tab goes to the next multiple of eight, other control
// bytes take none.
ScreenPoint pointAfterOutput(std::string_view output, bool utf8, int columns);
