// The console layer on Windows: the console's own text attributes and the
// command interpreter's "Color F0", "cls" and "pause", used only when the
// program is attached to a console; in a console wider than 80 columns, the
// rows of an 80-column one.
#include "terminal.h"
#include "terminal_common.h"

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <conio.h>
#include <windows.h>

#include "console_rows.h"

// What the run decided at its start.
struct ConsoleState {
    bool outputIsConsole = false;
    bool inputIsConsole = false;
    bool colours = false;
    ConsoleRows rows;  // where the output stands in its 80-column row
    std::unique_ptr<std::streambuf> outputBuffer;  // in front of std::cout's own
    std::streambuf* ownOutputBuffer = nullptr;     // std::cout's, put back at the end
};

namespace {

// The console of the run, for the services; null before and after it.
ConsoleState* running = nullptr;

bool isConsole(DWORD standardHandle) {
    DWORD mode = 0;
    return GetConsoleMode(GetStdHandle(standardHandle), &mode) != 0;
}

// In a console buffer wider than 80 columns, a line end before a character
// past the 80th column. The console echoes typed lines itself, so the column
// is taken from the console before each write, what is buffered flushed first.
std::string inEightyColumns(ConsoleRows& rows, std::streambuf& out, std::string_view bytes) {
    out.pubsync();
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (GetConsoleScreenBufferInfo(GetStdHandle(STD_OUTPUT_HANDLE), &info) == 0 || info.dwSize.X <= kConsoleColumns)
        return std::string(bytes);
    rows.column = std::min<int>(info.dwCursorPosition.X, kConsoleColumns);
    // The stream's text mode makes the line end CR LF.
    return withRowBreaks(rows, bytes, GetConsoleOutputCP() == CP_UTF8, "\n");
}

// Everything written so far must show before the console changes.
void runCommand(const char* command) {
    std::cout.flush();
    std::system(command);
}

}  // namespace

ConsoleRun::ConsoleRun() : state_(std::make_unique<ConsoleState>()) {
    ConsoleState& console = *state_;
    console.outputIsConsole = isConsole(STD_OUTPUT_HANDLE);
    console.inputIsConsole = isConsole(STD_INPUT_HANDLE);
    console.colours = console.outputIsConsole && coloursAllowed(std::getenv("NO_COLOR"));
    if (console.outputIsConsole) {
        console.ownOutputBuffer = std::cout.rdbuf();
        console.outputBuffer = std::make_unique<RewrittenOutput>(
            console.ownOutputBuffer,
            [&console](std::streambuf& out, std::string_view bytes) { return inEightyColumns(console.rows, out, bytes); });
        std::cout.rdbuf(console.outputBuffer.get());
    }
    running = &console;
    if (console.colours) runCommand("Color F0");
}

ConsoleRun::~ConsoleRun() {
    std::cout.flush();
    running = nullptr;
    if (state_->ownOutputBuffer != nullptr) std::cout.rdbuf(state_->ownOutputBuffer);
}

void setTextAttribute(int attribute) {
    if (running == nullptr || !running->colours) return;
    std::cout.flush();
    SetConsoleTextAttribute(GetStdHandle(STD_OUTPUT_HANDLE), static_cast<WORD>(attribute));
}

// The console keeps no screen of its own to leave: the words after it are
// written in the window's colours.
void endScreens() {
    if (running == nullptr || !running->colours) return;
    setTextAttribute(0xF0);
    running->colours = false;
}

void clearScreen() {
    if (running != nullptr && running->outputIsConsole) runCommand("cls");
}

bool waitForKey(char* key) {
    if (running == nullptr || !running->inputIsConsole) return takeOneCharacter(key);
    if (!key) {
        runCommand("pause");
        return true;
    }
    std::cout << kKeyPrompt << std::flush;
    *key = static_cast<char>(_getch());
    std::cout << '\n';
    return true;
}

KeyWait waitForKeyWithin(int milliseconds) {
    if (running == nullptr || !running->inputIsConsole || !running->outputIsConsole) return KeyWait::Ended;
    std::cout.flush();
    const ULONGLONG until = GetTickCount64() + static_cast<ULONGLONG>(std::max(0, milliseconds));
    while (_kbhit() == 0) {
        if (GetTickCount64() >= until) return KeyWait::TimeUp;
        Sleep(20);
    }
    // An arrow or a function key comes as two codes, the first 0 or 0xE0.
    const int code = _getch();
    if (code == 0 || code == 0xE0) _getch();
    return KeyWait::Pressed;
}

// The console edits lines and keeps their history itself.
void expectReply(Reply) {}

// The console shows control bytes as glyphs of its own.
std::string visibleText(const std::string& text) { return text; }

bool personAtConsole() { return running != nullptr && running->inputIsConsole && running->outputIsConsole; }

bool outputAtConsole() { return running != nullptr && running->outputIsConsole; }

// The Windows console edits lines itself, with a completion of its own.
void completeFrom(CompletionNames) {}
