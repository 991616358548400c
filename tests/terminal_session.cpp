#include "terminal_session.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <stdexcept>

#include <poll.h>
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

}  // namespace

TerminalSession::TerminalSession(const std::string& folder, SessionOptions options) {
    int piped[2] = {-1, -1};
    if (options.outputPiped && pipe(piped) != 0) throw std::runtime_error("pipe failed");
    winsize size{};
    size.ws_row = 30;
    size.ws_col = options.columns;
    pid_ = forkpty(&master_, nullptr, nullptr, &size);
    if (pid_ < 0) throw std::runtime_error("forkpty failed");
    if (pid_ == 0) {
        if (chdir(folder.c_str()) != 0) _exit(126);
        if (options.outputPiped) {
            dup2(piped[1], STDOUT_FILENO);
            close(piped[0]);
            close(piped[1]);
        }
        setenv("TERM", "xterm-256color", 1);
        if (options.noColor) setenv("NO_COLOR", "1", 1);
        else unsetenv("NO_COLOR");
        execBrevlin();
    }
    if (options.outputPiped) {
        close(piped[1]);
        outputPipe_ = piped[0];
    }
}

TerminalSession::~TerminalSession() {
    if (pid_ > 0 && waitpid(pid_, nullptr, WNOHANG) == 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    if (outputPipe_ >= 0) close(outputPipe_);
    if (master_ >= 0) close(master_);
}

void TerminalSession::readAvailable(int timeoutMs) {
    pollfd fd{outputPipe_ >= 0 ? outputPipe_ : master_, POLLIN, 0};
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
    if (write(master_, keys.data(), keys.size()) != static_cast<ssize_t>(keys.size()))
        throw std::runtime_error("typing failed");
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

unsigned long TerminalSession::localModes() const {
    termios modes{};
    tcgetattr(master_, &modes);
    return modes.c_lflag;
}
