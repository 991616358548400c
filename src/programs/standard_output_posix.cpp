// The standard descriptors on Linux and macOS.
#include "standard_output.h"

#include <cerrno>
#include <csignal>

#include <fcntl.h>
#include <unistd.h>

void holdStandardDescriptors() {
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        // open(2) takes the lowest free number: this one, the lower ones being open.
        if (::open("/dev/null", O_RDONLY) != fd) return;
    }
}

bool standardOutputObeysControlBytes() { return ::isatty(STDOUT_FILENO) == 1; }

void keepRunningWhenOutputCloses() { std::signal(SIGPIPE, SIG_IGN); }
