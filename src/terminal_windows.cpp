// The console layer on Windows: the console's own text attributes and the
// command interpreter's "Color F0", "cls" and "pause", used only when the
// program is attached to a console; in a console wider than 80 columns, the
// rows of an 80-column one.
#include "terminal.h"
#include "terminal_common.h"

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <streambuf>
#include <string>

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include "console_rows.h"

namespace {

bool isConsole(DWORD standardHandle) {
    DWORD mode = 0;
    return GetConsoleMode(GetStdHandle(standardHandle), &mode) != 0;
}

// In front of std::cout's own buffer: in a console buffer wider than 80
// columns, a line end before a character past the 80th column. The console
// echoes typed lines itself, so the column is taken from the console before
// each write, what is buffered flushed first.
class EightyColumns : public std::streambuf {
public:
    explicit EightyColumns(std::streambuf* out) : out_(out) {}

protected:
    int_type overflow(int_type c) override {
        if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
        const char byte = traits_type::to_char_type(c);
        return pass(&byte, 1) ? c : traits_type::eof();
    }
    std::streamsize xsputn(const char* bytes, std::streamsize count) override {
        return pass(bytes, static_cast<size_t>(count)) ? count : 0;
    }
    int sync() override { return out_->pubsync(); }

private:
    bool pass(const char* bytes, size_t size) {
        out_->pubsync();
        CONSOLE_SCREEN_BUFFER_INFO info{};
        const bool wide = GetConsoleScreenBufferInfo(GetStdHandle(STD_OUTPUT_HANDLE), &info) != 0 &&
                          info.dwSize.X > kConsoleColumns;
        std::string sent(bytes, size);
        if (wide) {
            rows_.column = std::min<int>(info.dwCursorPosition.X, kConsoleColumns);
            // The stream's text mode makes the line end CR LF.
            sent = withRowBreaks(rows_, sent, GetConsoleOutputCP() == CP_UTF8, "\n");
        }
        const auto length = static_cast<std::streamsize>(sent.size());
        return out_->sputn(sent.data(), length) == length;
    }

    std::streambuf* out_;
    ConsoleRows rows_;
};

bool outputIsConsole() {
    static const bool console = isConsole(STD_OUTPUT_HANDLE);
    // Never destroyed: std::cout uses it until the very end.
    static const bool laidOut = console && std::cout.rdbuf(new EightyColumns(std::cout.rdbuf())) != nullptr;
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

bool waitForKey() {
    if (!inputIsConsole()) return takeOneCharacter();
    runCommand("pause");
    return true;
}

// The console edits lines and keeps their history itself.
void expectReply(Reply) {}

// The console shows control bytes as glyphs of its own.
std::string visibleText(const std::string& text) { return text; }
