// What the platform files of the console layer share, kept pure so that it
// is tested without a console.
#pragma once

#include <string>

// The SGR escape sequence that shows a console attribute on an ANSI terminal.
std::string sgrSequence(int attribute);

// Whether a terminal of this TERM can take escape sequences.
bool isCapableTerminal(bool isTty, const char* term);

// Whether NO_COLOR (given its value, or null) leaves colours on.
bool coloursAllowed(const char* noColor);

// What the wait for a key prints first.
extern const char kKeyPrompt[];

// The wait for a key when input is not a console: one character from the
// same stream as every other read, so that nothing typed ahead is lost.
bool takeOneCharacter();
