// The output kept at a POSIX terminal: everything std::cout writes passes
// through here, laid out for an 80-column console whatever the window's
// width, and what the current row and the screen since its clearing hold is
// kept, so that a prompt or the whole screen can be shown again.
#include "terminal_posix_internal.h"

#include <algorithm>
#include <iostream>
#include <string>

#include <sys/ioctl.h>
#include <unistd.h>

#include "console_rows.h"
#include "kept_screen.h"
#include "terminal_common.h"

namespace {

// Several screens, colours included: enough for Ctrl-L, bounded for a list
// of megabyte definitions.
constexpr size_t kKeptScreenLimit = 64 * 1024;
constexpr char kRowBreak[] = "\r\n";

// Made on first use and never destroyed, since the console is used from the
// first static object to the last flush.
struct OutputState {
    bool utf8 = false;
    int windowColumns = 0;                      // 0 until read, and after a resize
    ConsoleRows rows;                           // where the output stands in its 80-column row
    std::string line;                           // written since the last line feed, carriage return,
                                                // row break or clearing, escape sequences included
    int lineStartAttribute = kWindowAttribute;  // the colour in force where that line began
    KeptScreen screen;                          // written since the last clearing, as written
    int screenStartAttribute = kWindowAttribute;
};

OutputState& output() {
    static OutputState& state = *new OutputState;
    return state;
}

int readWindowColumns() {
    winsize size{};
    if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
    return kConsoleColumns;
}

// A window exactly 80 columns wide wraps by itself: the bytes stay as written.
std::string_view rowBreak() { return windowColumns() == kConsoleColumns ? "" : kRowBreak; }

// A resumed read need not show a line begun after the resume: it is all on
// the screen.
void startLineKept() {
    output().line.clear();
    output().lineStartAttribute = attributeInForce();
    forgetResume();
}

// From the start of the row the output stands in, wrapped or not.
void keepLine(std::string_view sent) {
    const ConsoleRows& rows = output().rows;
    if (rows.newRow) {
        startLineKept();
        sent.remove_prefix(rows.rowStart);
    }
    output().line.append(sent);
}

// Every write to std::cout at a terminal.
std::string laidOut(std::streambuf&, std::string_view bytes) {
    OutputState& state = output();
    keepWritten(state.screen, bytes, kKeptScreenLimit);
    std::string sent = withRowBreaks(state.rows, bytes, state.utf8, rowBreak());
    keepLine(sent);
    noteCursorAtRowStart(state.rows.column == 0);
    return sent;
}

}  // namespace

void startKeepingOutput(const Terminal& t) {
    output().utf8 = t.utf8;
    watchResizes();
    beginOutputLine();
    // Never destroyed: std::cout uses it until the very end.
    std::cout.rdbuf(new RewrittenOutput(std::cout.rdbuf(), laidOut));
}

int windowColumns() {
    if (takeWidthChange() || output().windowColumns == 0) output().windowColumns = readWindowColumns();
    return output().windowColumns;
}

int editingColumns() { return std::min(windowColumns(), kConsoleColumns); }

void beginOutputLine() {
    startLineKept();
    output().rows = ConsoleRows{};
    noteCursorAtRowStart(true);
}

void keepEnteredLine(const std::string& text) { keepWritten(output().screen, text + "\n", kKeptScreenLimit); }

void beginScreen() {
    beginOutputLine();
    output().screen = KeptScreen{};
    output().screenStartAttribute = attributeInForce();
}

ScreenPoint promptEnd(int columns) { return pointAfterOutput(output().line, output().utf8, columns); }

std::string lineOutputAgain(bool colours) {
    return (colours ? sgrSequence(output().lineStartAttribute) : "") + output().line;
}

std::string screenAgain(bool colours) {
    ConsoleRows rows;
    return clearingSequence(colours) + (colours ? sgrSequence(output().screenStartAttribute) : "") +
           withRowBreaks(rows, keptAgain(output().screen), output().utf8, rowBreak());
}
