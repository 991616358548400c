// The one case folding Brevlin knows: the letters a to z, whatever the locale.
#pragma once

#include <string>

// The letter in capitals if it is one of a to z; any other byte unchanged.
char upperCase(char c);

// Every letter a to z in capitals; every other byte, those above 127
// included, unchanged.
std::string lettersInCapitals(std::string text);

// Every letter A to Z in small letters, every other byte unchanged: for
// names that are told apart without regard to case (tags, keys, locales).
std::string lettersInLowerCase(std::string text);
