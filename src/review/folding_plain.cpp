#include "folding.h"

#include "case_folding.h"

std::string foldedCharacter(std::string_view text) { return lettersInLowerCase(std::string(text)); }

std::string caseFolded(std::string_view text) { return lettersInLowerCase(std::string(text)); }
