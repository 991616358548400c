// Without utf8proc (the Windows build) only A to Z are folded.
#include "case_folding.h"
#include "unicase.h"

std::string unicaseFolded(std::string_view text) { return lettersInLowerCase(std::string(text)); }
