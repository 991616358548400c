#include "terminal_session.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <iterator>
#include <stdexcept>
#include <string>

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#if __has_include(<pty.h>)
#include <pty.h>  // Linux
#elif __has_include(<util.h>)
#include <util.h>  // macOS, NetBSD, OpenBSD
#else
#include <libutil.h>  // FreeBSD
#endif

#include "harness.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr unsigned short kRows = 30;

void sendAll(int fd, const void* bytes, size_t size) {
    if (write(fd, bytes, size) != static_cast<ssize_t>(size)) _exit(125);
}

// Replaces this process with the program the session is for.
[[noreturn]] void execProgram(const std::string& command) {
    if (command.empty()) execBrevlin();
    execl("/bin/sh", "sh", "-c", ("exec " + command).c_str(), static_cast<char*>(nullptr));
    _exit(127);
}

// Ends this process the way status says brevlin ended.
[[noreturn]] void endAsWell(int status) {
    if (WIFSIGNALED(status)) {
        signal(WTERMSIG(status), SIG_DFL);
        kill(getpid(), WTERMSIG(status));
    }
    _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 125);
}

// What a shell with job control does for a command in the foreground: a
// process group of its own, given the terminal, then each change of its
// state reported (to the test, here) until it ends.
[[noreturn]] void startAsAShellWould(int report, const std::string& command) {
    const pid_t child = fork();
    if (child == 0) {
        close(report);
        setpgid(0, 0);
        signal(SIGTTOU, SIG_IGN);  // taking the terminal from the background
        tcsetpgrp(STDIN_FILENO, getpid());
        signal(SIGTTOU, SIG_DFL);
        execProgram(command);
    }
    setpgid(child, child);
    signal(SIGTTOU, SIG_IGN);
    tcsetpgrp(STDIN_FILENO, child);
    sendAll(report, &child, sizeof child);
    int status = 0;
    while (waitpid(child, &status, WUNTRACED | WCONTINUED) == child) {
        sendAll(report, &status, sizeof status);
        if (WIFEXITED(status) || WIFSIGNALED(status)) endAsWell(status);
    }
    _exit(125);
}

void limitResources(size_t memoryLimit, size_t coreLimit) {
    const rlimit core{coreLimit, coreLimit};  // by default SIGQUIT and SIGABRT leave no core file behind
    setrlimit(RLIMIT_CORE, &core);
    if (coreLimit > 0) {
        // AddressSanitizer turns core files off at its start unless told not to.
        const char* asan = std::getenv("ASAN_OPTIONS");
        setenv("ASAN_OPTIONS", ((asan != nullptr ? std::string(asan) + ":" : "") + "disable_coredump=0").c_str(), 1);
    }
    if (memoryLimit == 0) return;
    const rlimit memory{memoryLimit, memoryLimit};
    setrlimit(RLIMIT_AS, &memory);
}

void setEnvironment(const SessionOptions& options) {
    setenv("TERM", options.term.c_str(), 1);
    if (options.noColor) setenv("NO_COLOR", "1", 1);
    else unsetenv("NO_COLOR");
    if (!options.locale.empty()) setenv("LC_ALL", options.locale.c_str(), 1);
    if (options.noLocale)
        for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) unsetenv(name);
}

// The modes a new pseudo-terminal has, as stty -a shows them.
termios freshModes() {
    termios modes{};
    int master = -1;
    int slave = -1;
    if (openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) throw std::runtime_error("openpty failed");
    tcgetattr(slave, &modes);
    close(slave);
    close(master);
    return modes;
}

bool readFully(int fd, void* bytes, size_t size, Clock::time_point deadline) {
    pollfd watched{fd, POLLIN, 0};
    if (poll(&watched, 1, remainingMs(deadline)) <= 0) return false;
    return read(fd, bytes, size) == static_cast<ssize_t>(size);
}

}  // namespace

TerminalSession::TerminalSession(const std::string& folder, SessionOptions options) {
    int piped[2] = {-1, -1};
    if (options.outputPiped && pipe(piped) != 0) throw std::runtime_error("pipe failed");
    int status[2] = {-1, -1};
    if (options.jobControl && pipe(status) != 0) throw std::runtime_error("pipe failed");
    winsize size{};
    size.ws_row = kRows;
    size.ws_col = options.columns;
    startModes_ = freshModes();
    pid_ = forkpty(&master_, nullptr, &startModes_, &size);
    if (pid_ < 0) throw std::runtime_error("forkpty failed");
    if (pid_ == 0) {
        if (chdir(folder.c_str()) != 0) _exit(126);
        if (options.outputPiped) {
            dup2(piped[1], STDOUT_FILENO);
            close(piped[0]);
            close(piped[1]);
        }
        setEnvironment(options);
        limitResources(options.memoryLimit, options.coreLimit);
        if (options.jobControl) {
            close(status[0]);
            startAsAShellWould(status[1], options.command);
        }
        execProgram(options.command);
    }
    fcntl(master_, F_SETFL, O_NONBLOCK);
    if (options.outputPiped) {
        close(piped[1]);
        outputPipe_ = piped[0];
    }
    brevlin_ = pid_;
    if (options.jobControl) {
        close(status[1]);
        statusPipe_ = status[0];
        if (!readFully(statusPipe_, &brevlin_, sizeof brevlin_, Clock::now() + std::chrono::seconds(10)))
            throw std::runtime_error("no brevlin started");
    }
}

TerminalSession::~TerminalSession() {
    if (pid_ > 0 && waitpid(pid_, nullptr, WNOHANG) == 0) {
        if (brevlin_ != pid_) kill(brevlin_, SIGKILL);
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    if (statusPipe_ >= 0) close(statusPipe_);
    if (outputPipe_ >= 0) close(outputPipe_);
    if (master_ >= 0) close(master_);
}

void TerminalSession::readAvailable(int timeoutMs) {
    pollfd fd{outputFd(), POLLIN, 0};
    if (poll(&fd, 1, timeoutMs) <= 0) return;
    char chunk[4096];
    const ssize_t got = read(fd.fd, chunk, sizeof chunk);
    if (got > 0) output_.append(chunk, static_cast<size_t>(got));
}

bool TerminalSession::waitFor(const std::string& text, int timeoutMs) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    size_t found;
    while ((found = output_.find(text, seen_)) == std::string::npos) {
        if (remainingMs(deadline) == 0) return false;
        readAvailable(remainingMs(deadline));
    }
    seen_ = found + text.size();
    return true;
}

void TerminalSession::type(const std::string& keys) {
    const auto deadline = Clock::now() + std::chrono::seconds(60);
    for (size_t sent = 0; sent < keys.size();) {
        if (remainingMs(deadline) == 0) throw std::runtime_error("typing timed out");
        const ssize_t written = write(master_, keys.data() + sent, keys.size() - sent);
        if (written > 0) sent += static_cast<size_t>(written);
        else if (errno != EAGAIN) throw std::runtime_error("typing failed");
        if (sent < keys.size()) readAvailable(10);
    }
}

int TerminalSession::wait(int timeoutMs) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    int status = 0;
    while (waitpid(pid_, &status, WNOHANG) == 0) {
        if (remainingMs(deadline) == 0) return -1;
        readAvailable(20);
    }
    for (size_t before = 0; before != output_.size();) {
        before = output_.size();
        readAvailable(50);
    }
    pid_ = -1;
    return status;
}

bool TerminalSession::waitForStatus(bool (*wanted)(int status), int timeoutMs) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (remainingMs(deadline) > 0) {
        int status = 0;
        if (readFully(statusPipe_, &status, sizeof status, Clock::now() + std::chrono::milliseconds(20))) {
            if (wanted(status)) return true;
        } else {
            readAvailable(0);  // a stop may be waiting on a write to the terminal
        }
    }
    return false;
}

bool TerminalSession::waitUntilStopped(int timeoutMs) {
    return waitForStatus([](int status) { return WIFSTOPPED(status); }, timeoutMs);
}

bool TerminalSession::waitUntilContinued(int timeoutMs) {
    return waitForStatus([](int status) { return WIFCONTINUED(status); }, timeoutMs);
}

double TerminalSession::cpuSeconds() const {
    clockid_t clock{};
    timespec used{};
    if (clock_getcpuclockid(brevlin_, &clock) != 0 || clock_gettime(clock, &used) != 0) return -1;
    return static_cast<double>(used.tv_sec) + static_cast<double>(used.tv_nsec) / 1e9;
}

unsigned long TerminalSession::localModes() const {
    termios modes{};
    tcgetattr(master_, &modes);
    return modes.c_lflag;
}

bool TerminalSession::modesAsAtStart() const {
    termios modes{};
    if (tcgetattr(master_, &modes) != 0) return false;
    return modes.c_iflag == startModes_.c_iflag && modes.c_oflag == startModes_.c_oflag &&
           modes.c_cflag == startModes_.c_cflag && modes.c_lflag == startModes_.c_lflag &&
           std::equal(std::begin(modes.c_cc), std::end(modes.c_cc), std::begin(startModes_.c_cc)) &&
           cfgetispeed(&modes) == cfgetispeed(&startModes_) && cfgetospeed(&modes) == cfgetospeed(&startModes_);
}

void TerminalSession::resize(unsigned short columns) {
    winsize size{};
    size.ws_row = kRows;
    size.ws_col = columns;
    ioctl(master_, TIOCSWINSZ, &size);
}

void TerminalSession::closeOutput() {
    close(outputPipe_);
    outputPipe_ = -1;
}
