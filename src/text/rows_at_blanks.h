// Our own texts broken into rows at blanks, for a console of a fixed width. Pure.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

// A text in rows of at most width bytes, broken at blanks (the blank at a
// break dropped); a word longer than a row keeps a row of its own, whole.
std::vector<std::string> rowsAtBlanks(const std::string& text, size_t width);
