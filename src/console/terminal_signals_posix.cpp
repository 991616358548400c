// Signal handling of the POSIX console layer: every ending and every suspend
// puts the terminal back as it was; a resize or a resume wakes a read.
//
// Async-signal-safe: everything a handler reaches here. The handlers read only
// plain globals and volatile sig_atomic_t flags, build nothing on the heap
// (the SGR sequence goes into a local buffer), and call only write(2),
// tcsetattr(3), sigaction(2), sigprocmask(2) and raise(3), which POSIX lists
// as safe in a handler. A crash may come from a corrupted heap or an
// overflowed stack: the handlers run on a stack of their own and touch
// neither. errno is saved and put back where the interrupted
// code may read it. Nothing else in the program may be called from them:
// std::cout, malloc and locks are not safe there.
#include "terminal_posix_internal.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <iostream>

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include "terminal_common.h"

namespace {

constexpr char kResetAttributes[] = "\x1b[0m";
constexpr char kTerminalsOwnColours[] = "\x1b]110\x07\x1b]111\x07";
// The handlers' own stack: enough for their few calls, static so that a
// crash needs no allocation.
constexpr size_t kHandlerStackSize = 64 * 1024;
alignas(16) char handlerStack[kHandlerStackSize];

// Written before any handler is set, read by them.
termios savedInputModes{};
termios inputModes[kInputModeCount]{};
// smcup and rmcup, as C strings: empty without an alternate screen, or with
// one longer than any terminal's.
constexpr size_t kScreenSwitchSize = 64;
char enterAlternate[kScreenSwitchSize] = "";
char leaveAlternate[kScreenSwitchSize] = "";

void writeText(const char* text) { writeAll(text, std::strlen(text)); }

void putScreenBack() {
    if (signalFlags.coloursUsed) writeText(kResetAttributes);
    if (signalFlags.windowColoursSet) writeText(kTerminalsOwnColours);
    // Last, so that the shell's screen comes back with what was in force
    // when it was left.
    if (signalFlags.onAlternateScreen) writeText(leaveAlternate);
}

void putTerminalBack() {
    if (signalFlags.modeInForce >= 0) ::tcsetattr(STDIN_FILENO, TCSANOW, &savedInputModes);
    putScreenBack();
}

void takeTerminalAgain() {
    if (signalFlags.modeInForce >= 0) ::tcsetattr(STDIN_FILENO, TCSANOW, &inputModes[signalFlags.modeInForce]);
    if (signalFlags.onAlternateScreen) writeText(enterAlternate);
    if (signalFlags.windowColoursSet) writeText(kBlackOnWhiteWindow);
    if (signalFlags.coloursUsed) {
        char sgr[kSgrSize];
        writeAll(sgr, formatSgr(signalFlags.attribute, sgr));
    }
}

// Not a handler: at exit the stream is flushed before the terminal goes back.
void restoreAtExit() {
    std::cout.flush();
    restoreTerminal();
}

// A full pipe holds a wake already, so a write that fails loses nothing.
void wakeTheRead() {
    if (signalFlags.wakePipe[1] < 0) return;
    const char byte = 0;
    [[maybe_unused]] const ssize_t written = ::write(signalFlags.wakePipe[1], &byte, 1);
}

void onSignal(int signalNumber, void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART | SA_ONSTACK;
    ::sigaction(signalNumber, &action, nullptr);
}

// Every signal whose default action ends the program, crashes included.
// SIGKILL cannot be caught; SIGSTOP and SIGTSTP stop, SIGCHLD, SIGURG and
// SIGWINCH are ignored, SIGCONT continues.
constexpr int kEndingSignals[] = {
    SIGHUP, SIGINT, SIGQUIT, SIGILL, SIGTRAP, SIGABRT, SIGBUS, SIGFPE, SIGUSR1, SIGSEGV, SIGUSR2, SIGPIPE,
    SIGALRM, SIGTERM, SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF, SIGSYS,
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
#ifdef SIGPOLL
    SIGPOLL,
#endif
#ifdef SIGPWR
    SIGPWR,
#endif
#ifdef SIGEMT
    SIGEMT,
#endif
};

// Put the terminal back, then end as the signal would have: the signal is
// blocked until the handler returns, then the default action takes it, with
// its own status and core. A crash returns to the faulting instruction, which
// faults again into that default action.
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
    signalFlags.resumed = 1;
    wakeTheRead();
    errno = savedErrno;
}

void noteResize(int) {
    const int savedErrno = errno;
    signalFlags.resized = 1;
    signalFlags.widthChanged = 1;
    wakeTheRead();
    errno = savedErrno;
}

// Only what a read of single keys needs changes: signals and output
// processing stay as the user has them. Keys arrive as the terminal sends
// them, carriage returns too (a Wyse's F1 ends in one); either ends a line.
void prepareInputModes() {
    termios keys = savedInputModes;
    keys.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO | IEXTEN));
    keys.c_iflag &= static_cast<tcflag_t>(~ICRNL);
    keys.c_cc[VMIN] = 1;
    keys.c_cc[VTIME] = 0;
    inputModes[kKeys] = keys;
    keys.c_cc[VMIN] = 0;
    keys.c_cc[VTIME] = 1;
    inputModes[kRestOfKey] = keys;
}

}  // namespace

SignalFlags signalFlags;

void writeAll(const char* bytes, size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(STDOUT_FILENO, bytes, size);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return;
        bytes += written;
        size -= static_cast<size_t>(written);
    }
}

void writeAll(const std::string& text) { writeAll(text.data(), text.size()); }

bool saveInputModes() {
    if (::isatty(STDIN_FILENO) == 0 || ::tcgetattr(STDIN_FILENO, &savedInputModes) != 0) return false;
    prepareInputModes();
    return true;
}

void setInputMode(InputMode mode) {
    signalFlags.modeInForce = mode;
    ::tcsetattr(STDIN_FILENO, TCSANOW, &inputModes[mode]);
}

void setSavedInputModes() {
    signalFlags.modeInForce = -1;
    ::tcsetattr(STDIN_FILENO, TCSANOW, &savedInputModes);
}

void prepareAlternateScreen(const ScreenCapabilities& screen) {
    if (screen.enterAlternate.size() >= kScreenSwitchSize || screen.leaveAlternate.size() >= kScreenSwitchSize) return;
    screen.enterAlternate.copy(enterAlternate, screen.enterAlternate.size());
    enterAlternate[screen.enterAlternate.size()] = '\0';
    screen.leaveAlternate.copy(leaveAlternate, screen.leaveAlternate.size());
    leaveAlternate[screen.leaveAlternate.size()] = '\0';
}

// No signal between the switch and its flag: an ending leaves exactly the
// screen entered.
void enterAlternateScreen() {
    if (enterAlternate[0] == '\0') return;
    sigset_t all;
    sigset_t before;
    sigfillset(&all);
    ::sigprocmask(SIG_BLOCK, &all, &before);
    writeText(enterAlternate);
    signalFlags.onAlternateScreen = 1;
    ::sigprocmask(SIG_SETMASK, &before, nullptr);
}

void watchEndings() {
    stack_t stack{};
    stack.ss_sp = handlerStack;
    stack.ss_size = sizeof handlerStack;
    ::sigaltstack(&stack, nullptr);
    std::atexit(restoreAtExit);
    for (int signalNumber : kEndingSignals) onSignal(signalNumber, endBySignal);
#ifdef SIGRTMIN
    for (int signalNumber = SIGRTMIN; signalNumber <= SIGRTMAX; ++signalNumber) onSignal(signalNumber, endBySignal);
#endif
    onSignal(SIGTSTP, suspend);
}

void watchResizes() {
    int* wakePipe = signalFlags.wakePipe;
    if (::pipe(wakePipe) == 0) {
        for (int end : {wakePipe[0], wakePipe[1]}) {
            ::fcntl(end, F_SETFL, O_NONBLOCK);
            ::fcntl(end, F_SETFD, FD_CLOEXEC);
        }
    }
    onSignal(SIGWINCH, noteResize);
}

void leaveScreens() {
    sigset_t all;
    sigset_t before;
    sigfillset(&all);
    ::sigprocmask(SIG_BLOCK, &all, &before);
    if (!signalFlags.cursorAtRowStart) writeText("\n");
    signalFlags.cursorAtRowStart = 1;
    putScreenBack();
    signalFlags.coloursUsed = 0;
    signalFlags.windowColoursSet = 0;
    signalFlags.onAlternateScreen = 0;
    ::sigprocmask(SIG_SETMASK, &before, nullptr);
}

void restoreTerminal() {
    if (!signalFlags.cursorAtRowStart) writeText("\n");
    signalFlags.cursorAtRowStart = 1;
    putTerminalBack();
    signalFlags.modeInForce = -1;
    signalFlags.coloursUsed = 0;
    signalFlags.windowColoursSet = 0;
    signalFlags.onAlternateScreen = 0;
}

Wake takeSignal() {
    const Wake wake = signalFlags.resumed ? Wake::Resumed : Wake::Resized;
    signalFlags.resumed = 0;
    signalFlags.resized = 0;
    return wake;
}
