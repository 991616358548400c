// The console layer on Linux and macOS: ANSI escape sequences for colours and
// clearing, the line editor under std::cin when input and output are both a
// terminal, a one-key read, and the terminal put back as it was on every
// ending and every suspend. Here the run and the services; the signals, the
// key reader, the output kept and the edited input stream each have their
// own file.
#include "terminal.h"
#include "terminal_common.h"
#include "terminal_posix_internal.h"

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <string>
#include <utility>

#include <unistd.h>

#include "caret_notation.h"

namespace {

constexpr char kClear[] = "\x1b[H\x1b[2J";       // home, erase the screen
constexpr char kClearScrollback[] = "\x1b[3J";  // and its scrollback, as "cls" empties the console's buffer

// The console of the run, for the services; null before and after it.
ConsoleState* running = nullptr;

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

// While editing: one key from what was typed, ahead of time or now, or
// none within timeoutMs (below 0: no end). What a stop or a resize took
// away meanwhile is shown again.
Wake nextKey(ConsoleState& console, char* key, int timeoutMs) {
    for (;;) {
        DecodedKey decoded;
        std::string_view bytes;
        const Wake wake = readKey(console, decoded, bytes, timeoutMs);
        if (wake == Wake::Key && key && !bytes.empty()) *key = bytes.front();
        if (wake == Wake::Resumed) writeAll(shownAfterResume(console));
        if (wake == Wake::Resized) writeAll(shownAfterResize(console));
        if (wake == Wake::Key || wake == Wake::Ended || wake == Wake::TimedOut) return wake;
    }
}

bool takeOneKey(ConsoleState& console, char* key) {
    std::cout << kKeyPrompt << std::flush;
    return nextKey(console, key, -1) == Wake::Key;
}

// --- Deciding once ---

Terminal detect() {
    Terminal t;
    t.tty = ::isatty(STDOUT_FILENO) != 0;
    t.output = isCapableTerminal(t.tty, std::getenv("TERM"));
    t.input = saveInputModes();
    t.colours = t.output && coloursAllowed(std::getenv("NO_COLOR"));
    t.editing = t.output && t.input;
    const char* lcAll = std::getenv("LC_ALL");
    const char* lcCtype = std::getenv("LC_CTYPE");
    const char* lang = std::getenv("LANG");
    t.utf8 = readsUtf8(lcAll, lcCtype, lang);
    t.c1 = c1ControlsOf(lcAll, lcCtype, lang);
    return t;
}

// What only a capable terminal's description tells.
ScreenCapabilities screenOf(const Terminal& t) {
    return t.output ? screenCapabilitiesOf(std::getenv("TERM")) : ScreenCapabilities{};
}

void emitAttribute(int attribute) {
    std::cout << sgrSequence(attribute) << std::flush;
    signalFlags.coloursUsed = 1;
}

// Default colours change the text already on screen where the terminal
// supports it; the attribute covers what is written next everywhere.
void setWindowColours(const Terminal& t) {
    if (!t.colours) return;
    signalFlags.windowColoursSet = 1;
    std::cout << kBlackOnWhiteWindow;
    signalFlags.attribute = kWindowAttribute;
    emitAttribute(kWindowAttribute);
}

// The interactive screens begin with the first thing drawn in colour or the
// first screen cleared: the alternate screen is entered and the window given
// its colours only then, so that a program that only answers (its help, a
// refusal, statistics) leaves its words on the shell's own screen.
void beginScreens(ConsoleState& console) {
    if (console.screensBegun) return;
    console.screensBegun = true;
    if (console.terminal.output) enterAlternateScreen();
    setWindowColours(console.terminal);
}

}  // namespace

ConsoleRun::ConsoleRun() : state_(std::make_unique<ConsoleState>()) {
    ConsoleState& console = *state_;
    console.terminal = detect();
    const ScreenCapabilities screen = screenOf(console.terminal);
    console.terminal.wrapsAtOnce = screen.wrapsAtOnce;
    const Terminal& t = console.terminal;
    prepareAlternateScreen(screen);
    if (t.output || t.input) watchEndings();
    if (t.output) startKeepingOutput(console);
    if (t.editing) startEditing(console);
    running = &console;
}

// What is still buffered goes out through the console's layout before the
// terminal goes back and the streams get their own buffers again.
ConsoleRun::~ConsoleRun() {
    std::cout.flush();
    restoreTerminal();
    running = nullptr;
    if (state_->ownOutputBuffer != nullptr) std::cout.rdbuf(state_->ownOutputBuffer);
    if (state_->ownInputBuffer != nullptr) std::cin.rdbuf(state_->ownInputBuffer);
}

std::string clearingSequence(bool colours) {
    // Erasing fills with the current background, so erase in the window's.
    // The alternate screen has no scrollback of its own, and tmux takes
    // erasing it as erasing the shell's.
    const char* scrollback = signalFlags.onAlternateScreen ? "" : kClearScrollback;
    return (colours ? sgrSequence(kWindowAttribute) : "") + kClear + scrollback;
}

void setTextAttribute(int attribute) {
    if (running == nullptr || running->screensEnded) return;
    beginScreens(*running);
    signalFlags.attribute = attribute;
    if (running->terminal.colours) emitAttribute(attribute);
}

void clearScreen() {
    if (running == nullptr || !running->terminal.output || running->screensEnded) return;
    beginScreens(*running);
    const bool colours = running->terminal.colours;
    std::cout << clearingSequence(colours);
    if (colours) std::cout << sgrSequence(signalFlags.attribute);
    std::cout << std::flush;
    beginScreen(*running);
}

void endScreens() {
    if (running == nullptr || running->screensEnded) return;
    running->screensEnded = true;
    if (!running->screensBegun) return;
    std::cout.flush();
    leaveScreens();
}

bool waitForKey(char* key) {
    if (running == nullptr || !running->terminal.input) return takeOneCharacter(key);
    const bool pressed = running->terminal.editing ? takeOneKey(*running, key) : readOneKey(key);
    std::cout << '\n';
    return pressed;
}

KeyWait waitForKeyWithin(int milliseconds) {
    if (running == nullptr || !running->terminal.editing) return KeyWait::Ended;
    std::cout.flush();
    switch (nextKey(*running, nullptr, std::max(0, milliseconds))) {
    case Wake::Key: return KeyWait::Pressed;
    case Wake::TimedOut: return KeyWait::TimeUp;
    default: return KeyWait::Ended;
    }
}

std::string visibleText(const std::string& text) {
    return running != nullptr && running->terminal.tty ? visibleControls(text, running->terminal.c1) : text;
}

bool personAtConsole() { return running != nullptr && running->terminal.input && running->terminal.output; }

bool outputAtConsole() { return running != nullptr && running->terminal.output; }

void expectReply(Reply reply) {
    if (running != nullptr) running->editing.reply = reply;
}

void completeFrom(CompletionNames names) {
    if (running != nullptr) running->editing.completionNames = std::move(names);
}
