#include "folding.h"

#include "case_folding.h"

std::string foldedCharacter(std::string_view character) { return lettersInLowerCase(std::string(character)); }
