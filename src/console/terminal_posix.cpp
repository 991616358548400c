// The console layer on Linux and macOS: ANSI escape sequences for colours and
// clearing, the line editor under std::cin when input and output are both a
// terminal, a one-key read, and the terminal put back as it was on every
// ending and every suspend. Here the four services; the signals, the key
// reader, the output kept and the edited input stream each have their own
// file.
#include "terminal.h"
#include "terminal_common.h"
#include "terminal_posix_internal.h"

#include <cstdlib>
#include <iostream>
#include <string>

#include <unistd.h>

#include "caret_notation.h"

namespace {

constexpr char kClear[] = "\x1b[H\x1b[2J\x1b[3J";  // home, erase the screen and its scrollback

// With only input at a terminal: the key mode for this read alone, so that
// the kernel's line editing serves every other read.
bool readOneKey(char* key) {
    setInputMode(kKeys);
    // Prompt only once a key press can no longer be echoed.
    std::cout << kKeyPrompt << std::flush;
    const bool pressed = readKeyPress(key);
    setSavedInputModes();
    return pressed;
}

// While editing: one key from what was typed, ahead of time or now.
bool takeOneKey(const Terminal& t, char* key) {
    std::cout << kKeyPrompt << std::flush;
    for (;;) {
        DecodedKey decoded;
        std::string_view bytes;
        switch (readKey(decoded, bytes, t.utf8)) {
        case Wake::Key:
            if (key && !bytes.empty()) *key = bytes.front();
            return true;
        case Wake::Ended: return false;
        case Wake::Resumed: writeAll(kFromRowStart + lineOutputAgain(t.colours)); break;
        case Wake::Resized: break;
        }
    }
}

// --- Deciding once ---

Terminal detect() {
    Terminal t;
    t.output = isCapableTerminal(::isatty(STDOUT_FILENO) != 0, std::getenv("TERM"));
    t.input = saveInputModes();
    t.colours = t.output && coloursAllowed(std::getenv("NO_COLOR"));
    t.editing = t.output && t.input;
    const char* lcAll = std::getenv("LC_ALL");
    const char* lcCtype = std::getenv("LC_CTYPE");
    const char* lang = std::getenv("LANG");
    t.utf8 = readsUtf8(lcAll, lcCtype, lang);
    t.c1 = c1ControlsOf(lcAll, lcCtype, lang);
    if (t.output || t.input) watchEndings();
    if (t.output) startKeepingOutput(t);
    if (t.editing) startEditing(t);
    return t;
}

const Terminal& terminal() {
    static const Terminal t = detect();
    return t;
}

void emitAttribute(int attribute) {
    std::cout << sgrSequence(attribute) << std::flush;
    noteColoursUsed();
}

}  // namespace

std::string clearingSequence(bool colours) {
    // Erasing fills with the current background, so erase in the window's.
    return (colours ? sgrSequence(kWindowAttribute) : "") + kClear;
}

void setTextAttribute(int attribute) {
    noteAttribute(attribute);
    if (terminal().colours) emitAttribute(attribute);
}

void setWindowColours() {
    if (!terminal().colours) return;
    // Default colours change the text already on screen where the terminal
    // supports it; the attribute covers what is written next everywhere.
    noteWindowColoursSet();
    std::cout << kBlackOnWhiteWindow;
    noteAttribute(kWindowAttribute);
    emitAttribute(kWindowAttribute);
}

void clearScreen() {
    if (!terminal().output) return;
    std::cout << clearingSequence(terminal().colours);
    if (terminal().colours) std::cout << sgrSequence(attributeInForce());
    std::cout << std::flush;
    beginScreen();
}

bool waitForKey(char* key) {
    const Terminal& t = terminal();
    if (!t.input) return takeOneCharacter(key);
    const bool pressed = t.editing ? takeOneKey(t, key) : readOneKey(key);
    std::cout << '\n';
    // The terminal is gone: no read on standard input can succeed either.
    if (!pressed) std::cin.setstate(std::ios::eofbit | std::ios::failbit);
    return pressed;
}

std::string visibleText(const std::string& text) {
    return terminal().output ? visibleControls(text, terminal().c1) : text;
}

bool personAtConsole() { return terminal().input && terminal().output; }
