// Texts the tests expect on screen, written out once as a user would see them.
#pragma once

#include <string>

// A coloured band as redirected output shows it: the text, padded with blanks
// to 80 characters, never cut.
inline std::string band(const std::string& text) {
    return text.size() >= 80 ? text : text + std::string(80 - text.size(), ' ');
}

// The five bands of the banner, spelled out as the user reads them.
inline std::string expectedBanner() {
    return band("") + band(" Brevlin v" BREVLIN_VERSION) + std::string(80, '-') +
           band(" Written by the Brevlin team, completed 14 December 2026") + band("");
}

inline const std::string kMenuRows =
    "****************************************\n"
    "* Main Menu                            *\n"
    "****************************************\n"
    "1. Practice Terms (Using Keywords)\n"
    "2. Practice Terms (Using Definitions)\n"
    "3. Take a quiz\n"
    "4. Take test (all terms)\n"
    "5. Exit Program\n";
