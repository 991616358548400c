// The output kept at a POSIX terminal: everything std::cout writes passes
// through here, laid out for an 80-column console whatever the window's
// width, and what the current row and the screen since its clearing hold is
// kept, so that a prompt or the whole screen can be shown again.
#include "terminal_posix_internal.h"

#include <algorithm>
#include <iostream>
#include <memory>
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

int readWindowColumns() {
    winsize size{};
    if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
    return kConsoleColumns;
}

// A terminal that wraps at once, in a window whose rows end where the
// console's do (80 columns, or 40), has already started the next row when a
// row fills; any other needs the row break, so that no two rows are held as
// one wrapped line.
std::string_view rowBreak(ConsoleState& console) {
    const int columns = windowColumns(console);
    const bool rowsEndTogether = columns <= kConsoleColumns && kConsoleColumns % columns == 0;
    return console.terminal.wrapsAtOnce && rowsEndTogether ? "" : kRowBreak;
}

// A resumed read need not show a line begun after the resume: it is all on
// the screen, unless the alternate screen has been left and entered again,
// which shows all of it anew.
void startLineKept(KeptOutput& output) {
    output.line.clear();
    output.lineStartAttribute = signalFlags.attribute;
    if (!signalFlags.onAlternateScreen) signalFlags.resumed = 0;
}

// From the start of the row the output stands in, wrapped or not.
void keepLine(KeptOutput& output, std::string_view sent) {
    if (output.rows.newRow) {
        startLineKept(output);
        sent.remove_prefix(output.rows.rowStart);
    }
    output.line.append(sent);
}

// Every write to std::cout at a terminal.
std::string laidOut(ConsoleState& console, std::string_view bytes) {
    KeptOutput& output = console.output;
    keepWritten(output.screen, bytes, kKeptScreenLimit);
    std::string sent = withRowBreaks(output.rows, bytes, console.terminal.utf8, rowBreak(console));
    keepLine(output, sent);
    signalFlags.cursorAtRowStart = output.rows.column == 0 || output.rows.wrapped ? 1 : 0;
    return sent;
}

}  // namespace

void startKeepingOutput(ConsoleState& console) {
    watchResizes();
    beginOutputLine(console);
    console.ownOutputBuffer = std::cout.rdbuf();
    console.outputBuffer = std::make_unique<RewrittenOutput>(
        console.ownOutputBuffer, [&console](std::streambuf&, std::string_view bytes) { return laidOut(console, bytes); });
    std::cout.rdbuf(console.outputBuffer.get());
}

int windowColumns(ConsoleState& console) {
    int& columns = console.output.windowColumns;
    if (signalFlags.widthChanged || columns == 0) {
        signalFlags.widthChanged = 0;
        columns = readWindowColumns();
    }
    return columns;
}

int editingColumns(ConsoleState& console) { return std::min(windowColumns(console), kConsoleColumns); }

void beginOutputLine(ConsoleState& console) {
    startLineKept(console.output);
    console.output.rows = ConsoleRows{};
    signalFlags.cursorAtRowStart = 1;
}

void keepEnteredLine(ConsoleState& console, const std::string& text) {
    keepWritten(console.output.screen, text + "\n", kKeptScreenLimit);
}

void beginScreen(ConsoleState& console) {
    beginOutputLine(console);
    console.output.screen = KeptScreen{};
    console.output.screenStartAttribute = signalFlags.attribute;
}

ScreenPoint promptEnd(const ConsoleState& console, int columns) {
    return pointAfterOutput(console.output.line, console.terminal.utf8, columns);
}

std::string lineOutputAgain(const ConsoleState& console) {
    return (console.terminal.colours ? sgrSequence(console.output.lineStartAttribute) : "") + console.output.line;
}

std::string screenAgain(ConsoleState& console) {
    const bool colours = console.terminal.colours;
    ConsoleRows rows;
    return clearingSequence(colours) + (colours ? sgrSequence(console.output.screenStartAttribute) : "") +
           withRowBreaks(rows, keptAgain(console.output.screen), console.terminal.utf8, rowBreak(console));
}

std::string shownAfterResume(ConsoleState& console) {
    return signalFlags.onAlternateScreen ? screenAgain(console) : kFromRowStart + lineOutputAgain(console);
}

std::string shownAfterResize(ConsoleState& console) {
    return signalFlags.onAlternateScreen ? screenAgain(console) : "";
}
