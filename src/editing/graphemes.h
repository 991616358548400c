// Where the characters of a UTF-8 text break and how wide terminals draw
// them. Built with utf8proc, a character is a grapheme cluster (a letter and
// its combining marks, an emoji with its modifiers and joiners, a flag);
// without it, every code point is a character of its own.
#pragma once

#include <cstdint>
#include <string>

// Whether a character ends between two code points; state, 0 at the start
// of a text, carries what came before.
bool breaksBetween(char32_t before, char32_t after, std::int32_t& state);

// Whether a character ends between two code points whatever came before
// them: not where earlier code points may join them (emoji joined by ZWJ,
// regional indicators paired into flags).
bool breaksRegardless(char32_t before, char32_t after);

// Columns of one character made of these code points.
int characterWidthOf(const std::u32string& codePoints);
