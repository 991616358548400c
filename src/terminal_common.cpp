/*
 * Turns console attributes into ANSI colour sequences, judges from TERM and NO_COLOR whether they
 * may be used, and waits for a key through std::cin.
 */
#include "terminal_common.h"

#include <cstring>
#include <iostream>

namespace {

// Console attributes count blue 1, green 2, red 4; ANSI counts red 1, green 2,
// blue 4.
int ansiColour(int nibble) {
    return ((nibble & 4) ? 1 : 0) + ((nibble & 2) ? 2 : 0) + ((nibble & 1) ? 4 : 0);
}

bool isBright(int nibble) { return (nibble & 8) != 0; }

}  // namespace

std::string sgrSequence(int attribute) {
    // For 0x1F the foreground is 15, bright white, 90 + 7; the background is 1, blue, which ANSI
    // counts as 4, so 40 + 4: the sequence ends in 97;44m.
    const int foreground = attribute & 0x0F;
    const int background = (attribute >> 4) & 0x0F;
    const int fg = (isBright(foreground) ? 90 : 30) + ansiColour(foreground);
    const int bg = (isBright(background) ? 100 : 40) + ansiColour(background);
    return "\x1b[" + std::to_string(fg) + ";" + std::to_string(bg) + "m";
}

bool isCapableTerminal(bool isTty, const char* term) {
    // A TERM that is not set, null here, does not rule a terminal out.
    return isTty && !(term != nullptr && std::strcmp(term, "dumb") == 0);
}

bool coloursAllowed(const char* noColor) { return noColor == nullptr || noColor[0] == '\0'; }

const char kKeyPrompt[] = "Press any key to continue . . . ";

bool takeOneCharacter() {
    std::cout << kKeyPrompt;
    // Takes a single character, so the rest of a typed line stays for the next read.
    const bool taken = std::cin.get() != std::char_traits<char>::eof();
    std::cout << '\n';
    return taken;
}
