// How the line editor draws the characters typed: typed and pasted text is
// data too, so a control character in it is shown as visibleControls shows
// it (a tab as ^I as well, so that every character takes columns of its
// own), never sent for the terminal to act on. The bytes typed stay as they
// are; only what is drawn differs.
#pragma once

#include <string>
#include <string_view>

#include "caret_notation.h"

// Writes what shows one character (as characterLength gives it).
void appendDrawn(std::string& out, std::string_view character, C1Controls c1);

// The columns that appendDrawn's bytes take.
int drawnWidth(std::string_view character, bool utf8, C1Controls c1);

// Every character of the text as appendDrawn shows it.
std::string drawnText(std::string_view text, bool utf8, C1Controls c1);
