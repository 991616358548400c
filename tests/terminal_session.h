// Runs the built brevlin at a pseudo-terminal: its output read, its keys
// typed, its terminal modes looked at.
#pragma once

#include <string>
#include <sys/types.h>

// How a session at a pseudo-terminal is set up.
struct SessionOptions {
    bool noColor = false;      // NO_COLOR=1 in the environment
    bool outputPiped = false;  // standard output a pipe, only input at the terminal
    unsigned short columns = 80;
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
    void type(const std::string& keys);
    // Waits for the child to end; returns its wait status.
    int wait(int timeoutMs = 10000);
    // Local mode flags of the terminal as the child left them.
    unsigned long localModes() const;
    const std::string& output() const { return output_; }
    pid_t pid() const { return pid_; }

private:
    void readAvailable(int timeoutMs);
    int master_ = -1;
    int outputPipe_ = -1;  // where the output is read when it is piped
    pid_t pid_ = -1;
    std::string output_;
    size_t seen_ = 0;
};
