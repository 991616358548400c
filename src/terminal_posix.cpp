// The console layer on Linux and macOS: ANSI escape sequences for colours and
// clearing, a one-key read in non-canonical mode, and the terminal put back as
// it was on every ending.
#include "terminal.h"
#include "terminal_common.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <iostream>

#include <termios.h>
#include <unistd.h>

namespace {

// The attribute the console starts with and clears in ("Color F0").
constexpr int kWindowAttribute = 0xF0;

struct Terminal {
    bool output = false;   // standard output is a capable terminal
    bool input = false;    // standard input is a terminal
    bool colours = false;  // colours may be shown
};

// Read from signal handlers, so kept as plain globals.
termios savedInputModes{};
volatile std::sig_atomic_t coloursUsed = 0;
volatile std::sig_atomic_t windowColoursSet = 0;
volatile std::sig_atomic_t keyModeActive = 0;
int currentAttribute = kWindowAttribute;

void writeRaw(const char* bytes) {
    size_t left = std::strlen(bytes);
    while (left > 0) {
        const ssize_t written = ::write(STDOUT_FILENO, bytes, left);
        if (written <= 0) return;
        bytes += written;
        left -= static_cast<size_t>(written);
    }
}

// Async-signal-safe: only write(2) and tcsetattr(3).
void restoreTerminal() {
    if (keyModeActive) {
        ::tcsetattr(STDIN_FILENO, TCSANOW, &savedInputModes);
        keyModeActive = 0;
    }
    if (coloursUsed) writeRaw("\x1b[0m");
    if (windowColoursSet) writeRaw("\x1b]110\x07\x1b]111\x07");
    coloursUsed = 0;
    windowColoursSet = 0;
}

void restoreAtExit() {
    std::cout.flush();
    restoreTerminal();
}

// Put the terminal back, then end as the signal would have.
void restoreAndRaise(int signalNumber) {
    restoreTerminal();
    std::signal(signalNumber, SIG_DFL);
    std::raise(signalNumber);
}

Terminal detect() {
    Terminal t;
    t.output = isCapableTerminal(::isatty(STDOUT_FILENO) != 0, std::getenv("TERM"));
    t.input = ::isatty(STDIN_FILENO) != 0 && ::tcgetattr(STDIN_FILENO, &savedInputModes) == 0;
    t.colours = t.output && coloursAllowed(std::getenv("NO_COLOR"));
    if (t.output || t.input) {
        std::atexit(restoreAtExit);
        for (int signalNumber : {SIGINT, SIGTERM, SIGHUP}) std::signal(signalNumber, restoreAndRaise);
    }
    return t;
}

const Terminal& terminal() {
    static const Terminal t = detect();
    return t;
}

void emitAttribute(int attribute) {
    std::cout << sgrSequence(attribute) << std::flush;
    coloursUsed = 1;
}

// Reads one byte from the terminal; false when nothing more can be read.
bool readByte(unsigned char& byte) {
    for (;;) {
        const ssize_t got = ::read(STDIN_FILENO, &byte, 1);
        if (got == 1) return true;
        if (got < 0 && errno == EINTR) continue;
        return false;
    }
}

// Drops up to count bytes, fewer if the input runs dry first.
void dropBytes(int count) {
    unsigned char byte = 0;
    while (count-- > 0 && readByte(byte)) continue;
}

// The bytes that follow the first byte of one key press: the rest of an escape
// sequence (arrows, function keys) or of a UTF-8 character.
void consumeRestOfKey(unsigned char first, termios& keyMode) {
    if (first == 0x1B) {
        // An escape sequence arrives at once; a lone Escape does not continue.
        keyMode.c_cc[VMIN] = 0;
        keyMode.c_cc[VTIME] = 1;
        ::tcsetattr(STDIN_FILENO, TCSANOW, &keyMode);
        dropBytes(16);
        return;
    }
    dropBytes((first >= 0xF0) ? 3 : (first >= 0xE0) ? 2 : (first >= 0xC0) ? 1 : 0);
}

bool readOneKey() {
    termios keyMode = savedInputModes;
    keyMode.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
    keyMode.c_cc[VMIN] = 1;
    keyMode.c_cc[VTIME] = 0;
    keyModeActive = 1;
    ::tcsetattr(STDIN_FILENO, TCSANOW, &keyMode);
    // Prompt only once a key press can no longer be echoed.
    std::cout << kKeyPrompt << std::flush;
    unsigned char first = 0;
    const bool pressed = readByte(first);
    if (pressed) consumeRestOfKey(first, keyMode);
    ::tcsetattr(STDIN_FILENO, TCSANOW, &savedInputModes);
    keyModeActive = 0;
    return pressed;
}

}  // namespace

void setTextAttribute(int attribute) {
    currentAttribute = attribute;
    if (terminal().colours) emitAttribute(attribute);
}

void setWindowColours() {
    if (!terminal().colours) return;
    // Default colours change the text already on screen where the terminal
    // supports it; the attribute covers what is written next everywhere.
    windowColoursSet = 1;
    std::cout << "\x1b]10;#000000\x07\x1b]11;#ffffff\x07";
    currentAttribute = kWindowAttribute;
    emitAttribute(kWindowAttribute);
}

void clearScreen() {
    if (!terminal().output) return;
    // Erasing fills with the current background, so erase in the window's.
    if (terminal().colours) std::cout << sgrSequence(kWindowAttribute);
    std::cout << "\x1b[H\x1b[2J\x1b[3J";
    if (terminal().colours) std::cout << sgrSequence(currentAttribute);
    std::cout << std::flush;
}

bool waitForKey() {
    if (!terminal().input) return takeOneCharacter();
    const bool pressed = readOneKey();
    std::cout << '\n';
    // The terminal is gone: no read on standard input can succeed either.
    if (!pressed) std::cin.setstate(std::ios::eofbit | std::ios::failbit);
    return pressed;
}
