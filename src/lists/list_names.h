// The names brevlin-import gives the lists it writes, which brevlin-check
// names too when it tells an export.
#pragma once

#include <string>

// Where brevlin-import writes the list of input when no OUTPUT is given:
// notes/NAME.txt, NAME being input's base name without its extension made
// a name that Brevlin's prompt can take (reachableListName).
std::string defaultListPath(const std::string& input);

// The name as Brevlin's list prompt can take it: it reads one word, so
// blanks and control characters become _, and "exit" in any case, which
// ends Brevlin, gets a _ after it.
std::string reachableListName(std::string name);
