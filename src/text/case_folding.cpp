#include "case_folding.h"

// Not std::toupper: a locale set by anyone must never fold more than a to z.
char upperCase(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

std::string lettersInCapitals(std::string text) {
    for (char& c : text) c = upperCase(c);
    return text;
}

std::string lettersInLowerCase(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}
