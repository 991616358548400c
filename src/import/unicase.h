// Anki names its collation of names unicase: text compared without regard
// to case. A collection that declares it cannot be read without a collation
// of that name.
#pragma once

#include <string>
#include <string_view>

// The text case folded: by Unicode's full case folding where the build has
// utf8proc, the letters A to Z alone where it has not, or where the text is
// no UTF-8.
std::string unicaseFolded(std::string_view text);

