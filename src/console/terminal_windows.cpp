// The console layer on Windows: the console's own text attributes and the
// command interpreter's "Color F0", "cls" and "pause", used only when the
// program is attached to a console; in a console wider than 80 columns, the
// rows of an 80-column one.
#include "terminal.h"
#include "terminal_common.h"

#include <algorithm>
#include <cstdlib>
#include <iostream>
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

namespace {

bool isConsole(DWORD standardHandle) {
    DWORD mode = 0;
    return GetConsoleMode(GetStdHandle(standardHandle), &mode) != 0;
}

// In a console buffer wider than 80 columns, a line end before a character
// past the 80th column. The console echoes typed lines itself, so the column
// is taken from the console before each write, what is buffered flushed first.
std::string inEightyColumns(std::streambuf& out, std::string_view bytes) {
    static ConsoleRows rows;
    out.pubsync();
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (GetConsoleScreenBufferInfo(GetStdHandle(STD_OUTPUT_HANDLE), &info) == 0 || info.dwSize.X <= kConsoleColumns)
        return std::string(bytes);
    rows.column = std::min<int>(info.dwCursorPosition.X, kConsoleColumns);
    // The stream's text mode makes the line end CR LF.
    return withRowBreaks(rows, bytes, GetConsoleOutputCP() == CP_UTF8, "\n");
}

bool outputIsConsole() {
    static const bool console = isConsole(STD_OUTPUT_HANDLE);
    // Never destroyed: std::cout uses it until the very end.
    static const bool laidOut = console && std::cout.rdbuf(new RewrittenOutput(std::cout.rdbuf(), inEightyColumns)) != nullptr;
    return console && laidOut;
}

bool inputIsConsole() {
    static const bool console = isConsole(STD_INPUT_HANDLE);
    return console;
}

bool coloursShown() {
    static const bool shown = outputIsConsole() && coloursAllowed(std::getenv("NO_COLOR"));
    return shown;
}

// Everything written so far must show before the console changes.
void runCommand(const char* command) {
    std::cout.flush();
    std::system(command);
}

}  // namespace

void setTextAttribute(int attribute) {
    if (!coloursShown()) return;
    std::cout.flush();
    SetConsoleTextAttribute(GetStdHandle(STD_OUTPUT_HANDLE), static_cast<WORD>(attribute));
}

void setWindowColours() {
    if (coloursShown()) runCommand("Color F0");
}

void clearScreen() {
    if (outputIsConsole()) runCommand("cls");
}

bool waitForKey(char* key) {
    if (!inputIsConsole()) return takeOneCharacter(key);
    if (!key) {
        runCommand("pause");
        return true;
    }
    std::cout << kKeyPrompt << std::flush;
    *key = static_cast<char>(_getch());
    std::cout << '\n';
    return true;
}

// The console edits lines and keeps their history itself.
void expectReply(Reply) {}

// The console shows control bytes as glyphs of its own.
std::string visibleText(const std::string& text) { return text; }

bool personAtConsole() {
    static const bool person = inputIsConsole() && outputIsConsole();
    return person;
}

// The Windows console edits lines itself, with a completion of its own.
void completeFrom(CompletionNames) {}
