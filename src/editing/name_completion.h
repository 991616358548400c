// Completing a name typed at a prompt, as a shell completes file names. Pure.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

struct Completion {
    std::string added;                 // what all fitting names add to the word, to insert at the cursor
    std::vector<std::string> fitting;  // the names the word begins, sorted
};

// The word before the cursor (back to a blank or the line's start) among
// names.
Completion completion(std::string_view text, size_t cursor, const std::vector<std::string>& names);

// The names, as they are to be shown, in rows of columns two blanks apart,
// as a shell lists them, in a window this wide; each row ends with a line
// feed. A name is as wide as the columns its characters take.
std::string nameColumns(const std::vector<std::string>& names, int width, bool utf8);
