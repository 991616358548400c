// Runs the built brevlin at a pseudo-terminal: its output read, its keys
// typed, its terminal modes looked at.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <sys/types.h>
#include <sys/wait.h>
#include <termios.h>

#include "harness.h"

// How a session at a pseudo-terminal is set up.
struct SessionOptions {
    bool noColor = false;      // NO_COLOR=1 in the environment
    bool outputPiped = false;  // standard output a pipe, only input at the terminal
    unsigned short columns = 80;
    std::string locale;        // LC_ALL for brevlin; empty leaves the environment as it is
    bool noLocale = false;     // LC_ALL, LC_CTYPE and LANG unset
    std::string term = "xterm-256color";  // TERM for brevlin
    // Brevlin started as a shell with job control starts a command: in a
    // process group of its own, in the terminal's foreground, its parent in
    // the same session. Only then does Ctrl-Z stop it: the kernel never
    // stops a process group that no shell could continue.
    bool jobControl = false;
    size_t memoryLimit = 0;    // bytes of address space brevlin may use; 0 for no limit
    size_t coreLimit = 0;      // bytes of a core file brevlin may leave in its folder
    std::string command;       // another program to start, as a shell takes it; empty for brevlin
};

// A child on a pseudo-terminal: its output read, its keys typed.
class TerminalSession {
public:
    // Starts brevlin in folder on a new pseudo-terminal.
    explicit TerminalSession(const std::string& folder, SessionOptions options = {});
    ~TerminalSession();
    TerminalSession(const TerminalSession&) = delete;
    TerminalSession& operator=(const TerminalSession&) = delete;

    // Reads until text appears after the end of the last text waited for,
    // or time runs out.
    bool waitFor(const std::string& text, int timeoutMs = 10000);
    // Where the output after the last text waited for begins.
    size_t mark() const { return seen_; }
    // Types keys, reading the output meanwhile, so that a long paste never
    // waits on output nobody reads.
    void type(const std::string& keys);
    // Waits for the child to end; returns its wait status.
    int wait(int timeoutMs = 10000);
    // With job control: waits until brevlin is stopped, or continued.
    bool waitUntilStopped(int timeoutMs = 10000);
    bool waitUntilContinued(int timeoutMs = 10000);
    // The processor time brevlin has used so far, in seconds; negative where
    // the system does not tell.
    double cpuSeconds() const;
    // Local mode flags of the terminal as the child left them.
    unsigned long localModes() const;
    // Whether every mode of the terminal (stty -a) is as it was at the start.
    bool modesAsAtStart() const;
    // Gives the window a new width, as a user dragging its edge would.
    void resize(unsigned short columns);
    // Closes the reading end of piped output, as a pager that quits does.
    void closeOutput();
    const std::string& output() const { return output_; }
    // Brevlin's process, to signal.
    pid_t pid() const { return brevlin_; }

private:
    void readAvailable(int timeoutMs);
    int outputFd() const { return outputPipe_ >= 0 ? outputPipe_ : master_; }
    bool waitForStatus(bool (*wanted)(int status), int timeoutMs);
    int master_ = -1;
    int outputPipe_ = -1;  // where the output is read when it is piped
    int statusPipe_ = -1;  // with job control: brevlin's pid, then each change of its state
    pid_t pid_ = -1;       // the child: brevlin, or the shell that started it
    pid_t brevlin_ = -1;
    termios startModes_{};
    std::string output_;
    size_t seen_ = 0;
};

// What Brevlin writes at a terminal, as the tests look for it.
inline const std::string kWindowColours = "\x1b]10;#000000\x07\x1b]11;#ffffff\x07";
inline const std::string kNormal = "\x1b[30;107m";
inline const std::string kInput = "\x1b[94;107m";
inline const std::string kSystem = "\x1b[37;107m";
inline const std::string kMessage = "\x1b[32;107m";
inline const std::string kNotification = "\x1b[35;107m";
inline const std::string kUrgent = "\x1b[91;107m";
inline const std::string kWarning = "\x1b[91;103m";
inline const std::string kHeader = "\x1b[97;44m";
inline const std::string kCategory = "\x1b[97;104m";
// Clearing on the alternate screen, which has no scrollback to erase.
inline const std::string kClear = "\x1b[H\x1b[2J";
// Clearing where the terminal has no alternate screen: the scrollback too.
inline const std::string kClearWithScrollback = kClear + "\x1b[3J";
// The alternate screen as xterm-256color, the sessions' terminal, enters and
// leaves it; a brevlin built without terminfo knows of no terminal that has one.
#if BREVLIN_TERMINFO
inline const std::string kEnterAlternate = "\x1b[?1049h\x1b[22;0;0t";
inline const std::string kLeaveAlternate = "\x1b[?1049l\x1b[23;0;0t";
#else
inline const std::string kEnterAlternate;
inline const std::string kLeaveAlternate;
#endif
// How brevlin clears the sessions' terminal.
inline const std::string kClearing = kEnterAlternate.empty() ? kClearWithScrollback : kClear;
// The row break the console writes between a full row and the next, as the
// terminal receives it (the driver turns its line feed into CR LF).
inline const std::string kRowBreak = "\r\r\n";
// The colours put back, then the shell's screen.
inline const std::string kRestore = "\x1b[0m\x1b]110\x07\x1b]111\x07" + kLeaveAlternate;
inline const std::string kMenuPrompt = "Please enter your choice in numeric value: ";
inline const std::string kNamePrompt = "(no spaces): ";
inline const std::string kKeyPrompt = "Press any key to continue . . . ";
// Keys as the sessions' terminal sends them.
inline const std::string kLeft = "\x1b[D";

// The terminal as the user had it: the kernel edits lines and echoes them.
inline bool restored(const TerminalSession& session) {
    const unsigned long modes = session.localModes();
    return (modes & ICANON) != 0 && (modes & ECHO) != 0;
}

// The mode Brevlin edits lines in: no echo and no line editing by the
// kernel, its signal keys kept.
inline bool editing(const TerminalSession& session) {
    const unsigned long modes = session.localModes();
    return (modes & (ICANON | ECHO)) == 0 && (modes & ISIG) != 0;
}

// Waits for brevlin to end by this signal, and for the terminal as the user
// had it.
inline void expectEndedBySignal(TerminalSession& session, int signalNumber, int timeoutMs = 10000) {
    const int status = session.wait(timeoutMs);
    ASSERT_TRUE(WIFSIGNALED(status)) << signalNumber;
    EXPECT_EQ(WTERMSIG(status), signalNumber);
    EXPECT_TRUE(restored(session)) << signalNumber;
}

// Waits for brevlin to exit with status 0, and for the terminal as the user
// had it.
inline void expectExitedCleanly(TerminalSession& session) {
    const int status = session.wait();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(restored(session));
}

// Every test at a pseudo-terminal is in this one suite, so that the runs
// where no POSIX terminal is (brevlin.exe under wine) leave them out at once.
class AtATerminal : public ::testing::Test {
protected:
    void SetUp() override {
        sandbox.writeList("animals", "cat|Katze\ndog|Hund");
        sandbox.writeList("broken", "a|1\n");
        sandbox.writeList("capitals", "Portugal|Lisbon");
        sandbox.writeList("german", "hello|hallo");
    }

    Sandbox sandbox;
};
