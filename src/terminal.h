// The console layer: the four services Brevlin asks of a text console.
// Each platform has its own file; all keep one contract, so that the program
// behaves the same at a terminal and in a script.
#pragma once

#include <string>

// Sets the colour of what is written next (a Windows console attribute:
// foreground in the low four bits, background in the next four).
void setTextAttribute(int attribute);

// Turns the whole window black on bright white.
void setWindowColours();

// Erases the screen and its scrollback, cursor to the top left.
void clearScreen();

// Prints "Press any key to continue . . . ", waits for one key and ends the
// line. Returns false when input has ended and no key can be read.
bool waitForKey();

// Pure helpers, shared by the platform files and tested directly.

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
