// The console layer on Linux and macOS: ANSI escape sequences for colours and
// clearing, the line editor under std::cin when input and output are both a
// terminal, a one-key read, and the terminal put back as it was on every
// ending and every suspend.
#include "terminal.h"
#include "terminal_common.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <streambuf>
#include <string>
#include <string_view>

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include "caret_notation.h"
#include "key_decoding.h"
#include "line_editor.h"
#include "screen_layout.h"

namespace {

// Every escape sequence this file writes, besides the colours (sgrSequence)
// and what the line editor writes.
constexpr char kResetAttributes[] = "\x1b[0m";
constexpr char kTerminalsOwnColours[] = "\x1b]110\x07\x1b]111\x07";
constexpr char kBlackOnWhiteWindow[] = "\x1b]10;#000000\x07\x1b]11;#ffffff\x07";
constexpr char kClear[] = "\x1b[H\x1b[2J\x1b[3J";  // home, erase the screen and its scrollback
constexpr char kFromRowStart[] = "\r\x1b[J";        // erase from the start of the cursor's row down

// The attribute the console starts with and clears in ("Color F0").
constexpr int kWindowAttribute = 0xF0;
// The rest of an escape sequence arrives at once; a lone Escape does not
// continue.
constexpr int kEscapeWaitMs = 100;
constexpr int kDefaultColumns = 80;

struct Terminal {
    bool output = false;   // standard output is a capable terminal
    bool input = false;    // standard input is a terminal
    bool colours = false;  // colours may be shown
    bool editing = false;  // both are: Brevlin edits input lines itself
    bool utf8 = false;     // the user's locale encodes characters in UTF-8
};

// The input modes Brevlin sets, indices into inputModes.
enum InputMode {
    kKeys,       // no echo, no line editing by the kernel, one key at a time
    kRestOfKey,  // the same, a read waiting at most a tenth of a second
    kInputModeCount,
};

// --- State that signal handlers read, so kept as plain globals ---

termios savedInputModes{};
termios inputModes[kInputModeCount]{};
volatile std::sig_atomic_t modeInForce = -1;  // an InputMode; -1 while the modes are as saved
volatile std::sig_atomic_t coloursUsed = 0;
volatile std::sig_atomic_t windowColoursSet = 0;
volatile std::sig_atomic_t currentAttribute = kWindowAttribute;
volatile std::sig_atomic_t resumed = 0;  // continued after a stop: a read shows itself again
volatile std::sig_atomic_t resized = 0;  // the window changed its size
int wakePipe[2] = {-1, -1};              // a signal writes a byte to end the wait of a read

// Async-signal-safe.
void writeAll(const char* bytes, size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(STDOUT_FILENO, bytes, size);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return;
        bytes += written;
        size -= static_cast<size_t>(written);
    }
}

void writeAll(const char* text) { writeAll(text, std::strlen(text)); }
void writeAll(const std::string& text) { writeAll(text.data(), text.size()); }

// --- Endings and suspending: async-signal-safe, only write(2), tcsetattr(3)
// and the signal calls ---

void putTerminalBack() {
    if (modeInForce >= 0) ::tcsetattr(STDIN_FILENO, TCSANOW, &savedInputModes);
    if (coloursUsed) writeAll(kResetAttributes);
    if (windowColoursSet) writeAll(kTerminalsOwnColours);
}

void takeTerminalAgain() {
    if (modeInForce >= 0) ::tcsetattr(STDIN_FILENO, TCSANOW, &inputModes[modeInForce]);
    if (windowColoursSet) writeAll(kBlackOnWhiteWindow);
    if (coloursUsed) {
        char sgr[kSgrSize];
        writeAll(sgr, formatSgr(currentAttribute, sgr));
    }
}

// Every ending goes through here; a second call changes nothing.
void restoreTerminal() {
    putTerminalBack();
    modeInForce = -1;
    coloursUsed = 0;
    windowColoursSet = 0;
}

void restoreAtExit() {
    std::cout.flush();
    restoreTerminal();
}

// A full pipe holds a wake already, so a write that fails loses nothing.
void wakeTheRead() {
    if (wakePipe[1] < 0) return;
    const char byte = 0;
    [[maybe_unused]] const ssize_t written = ::write(wakePipe[1], &byte, 1);
}

void onSignal(int signalNumber, void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(signalNumber, &action, nullptr);
}

// Put the terminal back, then end as the signal would have.
void endBySignal(int signalNumber) {
    restoreTerminal();
    onSignal(signalNumber, SIG_DFL);
    std::raise(signalNumber);
}

// Ctrl-Z: the terminal as it was while the program is stopped; on SIGCONT
// the mode and colours back, and a read in progress shows itself again.
void suspend(int) {
    const int savedErrno = errno;  // the interrupted code may be about to read it
    putTerminalBack();
    onSignal(SIGTSTP, SIG_DFL);
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGTSTP);
    std::raise(SIGTSTP);
    ::sigprocmask(SIG_UNBLOCK, &stop, nullptr);  // stopped here until continued
    onSignal(SIGTSTP, suspend);
    takeTerminalAgain();
    resumed = 1;
    wakeTheRead();
    errno = savedErrno;
}

void noteResize(int) {
    const int savedErrno = errno;
    resized = 1;
    wakeTheRead();
    errno = savedErrno;
}

void setInputMode(InputMode mode) {
    modeInForce = mode;
    ::tcsetattr(STDIN_FILENO, TCSANOW, &inputModes[mode]);
}

void setSavedInputModes() {
    modeInForce = -1;
    ::tcsetattr(STDIN_FILENO, TCSANOW, &savedInputModes);
}

// Only what a read of single keys needs changes: signals and output
// processing stay as the user has them.
void prepareInputModes() {
    termios keys = savedInputModes;
    keys.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO | IEXTEN));
    keys.c_cc[VMIN] = 1;
    keys.c_cc[VTIME] = 0;
    inputModes[kKeys] = keys;
    keys.c_cc[VMIN] = 0;
    keys.c_cc[VTIME] = 1;
    inputModes[kRestOfKey] = keys;
}

void watchEndings() {
    std::atexit(restoreAtExit);
    for (int signalNumber : {SIGINT, SIGTERM, SIGHUP, SIGPIPE, SIGQUIT, SIGABRT}) onSignal(signalNumber, endBySignal);
    onSignal(SIGTSTP, suspend);
}

// --- The state kept between reads ---

// Everything the line editing keeps from one read to the next. Made on first
// use and never destroyed, since the console is used from the first static
// object to the last flush.
struct EditingState {
    LineEditor editor;                          // the line being edited and the lines before it
    std::string lineOutput;                     // written since the last line feed, carriage return or
                                                // clearing, escape sequences included: the prompt
    int lineStartAttribute = kWindowAttribute;  // the colour in force where that line began
    std::string typed;                          // bytes read from the terminal, not all used yet
    size_t typedTaken = 0;                      // how many of them are used
};

EditingState& editing() {
    static EditingState& state = *new EditingState;
    return state;
}

// --- What has been written on the current line ---

// A line begun after a resume is all on the screen: it needs no showing anew.
void beginOutputLine() {
    editing().lineOutput.clear();
    editing().lineStartAttribute = currentAttribute;
    resumed = 0;
}

void keepOutput(const char* bytes, size_t size) {
    for (size_t i = size; i > 0; --i) {
        if (bytes[i - 1] == '\n' || bytes[i - 1] == '\r') {
            beginOutputLine();
            bytes += i;
            size -= i;
            break;
        }
    }
    editing().lineOutput.append(bytes, size);
}

// In front of std::cout's own buffer: everything passes through unchanged
// and the current line is kept.
class LineKeeper : public std::streambuf {
public:
    explicit LineKeeper(std::streambuf* out) : out_(out) {}

protected:
    int_type overflow(int_type c) override {
        if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
        const char byte = traits_type::to_char_type(c);
        keepOutput(&byte, 1);
        return out_->sputc(byte);
    }
    std::streamsize xsputn(const char* bytes, std::streamsize count) override {
        keepOutput(bytes, static_cast<size_t>(count));
        return out_->sputn(bytes, count);
    }
    int sync() override { return out_->pubsync(); }

private:
    std::streambuf* out_;
};

int windowColumns() {
    winsize size{};
    if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
    return kDefaultColumns;
}

// --- Keys from the terminal ---

std::string_view untaken() { return std::string_view(editing().typed).substr(editing().typedTaken); }

bool readTyped() {
    EditingState& state = editing();
    state.typed.erase(0, state.typedTaken);
    state.typedTaken = 0;
    char chunk[4096];
    for (;;) {
        const ssize_t got = ::read(STDIN_FILENO, chunk, sizeof chunk);
        if (got > 0) {
            state.typed.append(chunk, static_cast<size_t>(got));
            return true;
        }
        if (got < 0 && errno == EINTR) continue;
        return false;  // the terminal is gone
    }
}

enum class Wake { Key, Resumed, Resized, Ended };

// What the signals since the last look ask of a read: a resume, which shows
// the read anew whatever the size, or a resize.
Wake signalTaken() {
    const Wake wake = resumed ? Wake::Resumed : Wake::Resized;
    resumed = 0;
    resized = 0;
    return wake;
}

// What ended a wait for input: bytes, a signal, the time, or the terminal.
enum class Readiness { Bytes, Signal, TimedOut, Ended };

// timeoutMs below 0 waits without end.
Readiness waitForInput(int timeoutMs) {
    pollfd watched[2] = {{STDIN_FILENO, POLLIN, 0}, {wakePipe[0], POLLIN, 0}};
    const int ready = ::poll(watched, 2, timeoutMs);
    if (ready < 0) return errno == EINTR ? Readiness::Signal : Readiness::Ended;
    if (ready == 0) return Readiness::TimedOut;
    if (watched[1].revents != 0) {
        // Emptied each time: what the signals ask is in their flags, which a
        // new output line may have cleared already.
        char wakes[64];
        while (::read(wakePipe[0], wakes, sizeof wakes) > 0) continue;
        return Readiness::Signal;
    }
    return readTyped() ? Readiness::Bytes : Readiness::Ended;
}

Wake take(const DecodedKey& key, std::string_view& bytes) {
    bytes = untaken().substr(0, key.length);
    editing().typedTaken += key.length;
    return Wake::Key;
}

// The next key, or what came first: a resume, a resize, the terminal gone.
// A signal that interrupts the wait is never taken as a key.
Wake readKey(DecodedKey& key, std::string_view& bytes, bool utf8) {
    for (;;) {
        if (resumed || resized) return signalTaken();
        if (!untaken().empty()) {
            key = decodeKey(untaken(), utf8, true);
            if (key.length > 0) return take(key, bytes);
        }
        switch (waitForInput(untaken().empty() ? -1 : kEscapeWaitMs)) {
        case Readiness::Bytes:
        case Readiness::Signal: break;
        case Readiness::TimedOut: key = decodeKey(untaken(), utf8, false); return take(key, bytes);
        case Readiness::Ended: return Wake::Ended;
        }
    }
}

bool keyWaiting(bool utf8) { return !untaken().empty() && decodeKey(untaken(), utf8, true).length > 0; }

// --- Editing a line ---

// The current line's output again, in the colours it was written in.
std::string lineOutputAgain(bool colours) {
    return (colours ? sgrSequence(editing().lineStartAttribute) : "") + editing().lineOutput;
}

ScreenPoint promptEnd(int columns, bool utf8) { return pointAfterOutput(editing().lineOutput, utf8, columns); }

// Writes the prompt and the line anew once lead has made room for them.
void showLineAgain(const Terminal& t, const std::string& lead) {
    const int columns = windowColumns();
    const int startColumn = promptEnd(columns, t.utf8).column;
    writeAll(lead + lineOutputAgain(t.colours) + drawAgain(editing().editor, columns, startColumn));
}

void showLineAfterResize(const Terminal& t) {
    const int columns = windowColumns();
    const ScreenPoint prompt = promptEnd(columns, t.utf8);
    showLineAgain(t, eraseAfterResize(editing().editor, columns, prompt.column, prompt.row));
}

std::string clearingSequence(bool colours) {
    // Erasing fills with the current background, so erase in the window's.
    return (colours ? sgrSequence(kWindowAttribute) : "") + kClear;
}

// Edits one line; false when input ends (Ctrl-D on an empty line, or the
// terminal is gone).
bool editLine(const Terminal& t, std::string& line) {
    std::cout.flush();
    resized = 0;  // the width is read now
    const int columns = windowColumns();
    writeAll(startLine(editing().editor, columns, promptEnd(columns, t.utf8).column));
    for (;;) {
        // Keys already typed are all taken in before the screen is updated
        // once: a long paste costs one update per read.
        if (!keyWaiting(t.utf8)) writeAll(refresh(editing().editor));
        DecodedKey key;
        std::string_view bytes;
        switch (readKey(key, bytes, t.utf8)) {
        case Wake::Key: break;
        case Wake::Resumed: showLineAgain(t, kFromRowStart); continue;
        case Wake::Resized: showLineAfterResize(t); continue;
        case Wake::Ended: return false;
        }
        switch (applyKey(editing().editor, key.key, bytes)) {
        case LineEvent::Editing: break;
        case LineEvent::Entered:
            writeAll(finishLine(editing().editor));
            beginOutputLine();
            line = editing().editor.text;
            return true;
        case LineEvent::InputEnded: return false;
        case LineEvent::ShowAgain: showLineAgain(t, clearingSequence(t.colours)); break;
        }
    }
}

// std::cin's buffer at a terminal: when a read needs more, one line is
// edited and handed over with its line feed.
class EditedInput : public std::streambuf {
public:
    explicit EditedInput(const Terminal& t) : terminal_(t) {}

protected:
    int_type underflow() override {
        if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
        if (!editLine(terminal_, line_)) return traits_type::eof();
        line_ += '\n';
        setg(line_.data(), line_.data(), line_.data() + line_.size());
        return traits_type::to_int_type(line_[0]);
    }

private:
    const Terminal terminal_;
    std::string line_;
};

void startEditing(const Terminal& t) {
    if (::pipe(wakePipe) == 0) {
        for (int end : wakePipe) {
            ::fcntl(end, F_SETFL, O_NONBLOCK);
            ::fcntl(end, F_SETFD, FD_CLOEXEC);
        }
    }
    editing().editor.utf8 = t.utf8;
    beginOutputLine();
    // Never destroyed: std::cout and std::cin use them until the very end.
    std::cout.rdbuf(new LineKeeper(std::cout.rdbuf()));
    std::cin.rdbuf(new EditedInput(t));
    onSignal(SIGWINCH, noteResize);
    // For the whole run, so that keys typed while Brevlin is busy are
    // neither echoed nor lost.
    setInputMode(kKeys);
}

// --- The one-key wait ---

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
void consumeRestOfKey(unsigned char first) {
    if (first == 0x1B) {
        setInputMode(kRestOfKey);
        dropBytes(16);
        return;
    }
    dropBytes((first >= 0xF0) ? 3 : (first >= 0xE0) ? 2 : (first >= 0xC0) ? 1 : 0);
}

// With only input at a terminal: the key mode for this read alone, so that
// the kernel's line editing serves every other read.
bool readOneKey() {
    setInputMode(kKeys);
    // Prompt only once a key press can no longer be echoed.
    std::cout << kKeyPrompt << std::flush;
    unsigned char first = 0;
    const bool pressed = readByte(first);
    if (pressed) consumeRestOfKey(first);
    setSavedInputModes();
    return pressed;
}

// While editing: one key from what was typed, ahead of time or now.
bool takeOneKey(const Terminal& t) {
    std::cout << kKeyPrompt << std::flush;
    for (;;) {
        DecodedKey key;
        std::string_view bytes;
        switch (readKey(key, bytes, t.utf8)) {
        case Wake::Key: return true;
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
    t.input = ::isatty(STDIN_FILENO) != 0 && ::tcgetattr(STDIN_FILENO, &savedInputModes) == 0;
    t.colours = t.output && coloursAllowed(std::getenv("NO_COLOR"));
    t.editing = t.output && t.input;
    t.utf8 = isUtf8Locale(std::getenv("LC_ALL"), std::getenv("LC_CTYPE"), std::getenv("LANG"));
    if (t.input) prepareInputModes();
    if (t.output || t.input) watchEndings();
    if (t.editing) startEditing(t);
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
    std::cout << kBlackOnWhiteWindow;
    currentAttribute = kWindowAttribute;
    emitAttribute(kWindowAttribute);
}

void clearScreen() {
    if (!terminal().output) return;
    std::cout << clearingSequence(terminal().colours);
    if (terminal().colours) std::cout << sgrSequence(currentAttribute);
    std::cout << std::flush;
    if (terminal().editing) beginOutputLine();
}

bool waitForKey() {
    const Terminal& t = terminal();
    if (!t.input) return takeOneCharacter();
    const bool pressed = t.editing ? takeOneKey(t) : readOneKey();
    std::cout << '\n';
    // The terminal is gone: no read on standard input can succeed either.
    if (!pressed) std::cin.setstate(std::ios::eofbit | std::ios::failbit);
    return pressed;
}

std::string visibleText(const std::string& text) { return terminal().output ? caretNotation(text) : text; }
