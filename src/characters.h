// What one character is on the screen: how many bytes make it and how many
// columns it takes. Under a UTF-8 locale a character is one UTF-8 sequence;
// otherwise every byte is one, as in a single-byte code page.
#pragma once

#include <cstddef>
#include <string_view>

// Bytes of the UTF-8 character that bytes start with: 1 for a byte that
// starts no valid sequence, 0 when bytes end inside a sequence valid so far.
size_t utf8Length(std::string_view bytes);

// Bytes of the character at the start of text (not empty); a sequence left
// unfinished counts byte by byte.
size_t characterLength(std::string_view text, bool utf8);

// Where the character that ends at `end` starts.
size_t previousCharacterStart(std::string_view text, size_t end, bool utf8);

// A position at or before `at` where a character starts, found without
// reading text from its beginning.
size_t characterStartAtOrBefore(std::string_view text, size_t at, bool utf8);

// Columns of one printable character (its bytes, as characterLength gives
// them): 2 for East Asian wide and fullwidth characters and emoji, 0 for
// combining marks, 1 otherwise.
int characterWidth(std::string_view character, bool utf8);
