// What one character is on the screen: how many bytes make it and how many
// columns it takes. Under a UTF-8 locale a character is what a user sees as
// one (graphemes.h): a letter with its marks, an emoji sequence, a flag; a
// byte that is no valid UTF-8 stands alone. Otherwise every byte is one, as
// in a single-byte code page.
#pragma once

#include <cstddef>
#include <string_view>

#include "utf8.h"

// The byte that starts every escape sequence, written or typed.
constexpr char kEscape = '\x1b';

// Bytes of the character at the start of text (not empty); a sequence left
// unfinished counts byte by byte.
size_t characterLength(std::string_view text, bool utf8);

// Where the character that ends at `end` starts.
size_t previousCharacterStart(std::string_view text, size_t end, bool utf8);

// A position at or before `at` where a character starts, found reading back
// only to the nearest two ASCII characters in a row.
size_t characterStartAtOrBefore(std::string_view text, size_t at, bool utf8);

// Columns of one printable character (its bytes, as characterLength gives
// them), as terminals draw it: 2 for East Asian wide and fullwidth
// characters and emoji, 0 for a combining mark on its own, 1 otherwise.
int characterWidth(std::string_view character, bool utf8);
