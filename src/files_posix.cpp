// Replacing a file on Linux and macOS: write(2), fsync(2) and rename(2),
// which replaces the old file in one step.
#include "files.h"

#include <cerrno>
#include <csignal>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The signals that end the program when its window closes or the user
// interrupts it wait while a file is replaced, so that they never leave the
// new file behind half done; they take effect once it is renamed or removed.
class EndingSignalsHeld {
public:
    EndingSignalsHeld() {
        sigset_t held;
        sigemptyset(&held);
        for (int signalNumber : {SIGHUP, SIGINT, SIGTERM, SIGQUIT}) sigaddset(&held, signalNumber);
        sigprocmask(SIG_BLOCK, &held, &previous_);
    }
    ~EndingSignalsHeld() { sigprocmask(SIG_SETMASK, &previous_, nullptr); }
    EndingSignalsHeld(const EndingSignalsHeld&) = delete;
    EndingSignalsHeld& operator=(const EndingSignalsHeld&) = delete;

private:
    sigset_t previous_;
};

bool writeAll(int fd, const std::string& bytes) {
    const char* next = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, next, left);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        next += written;
        left -= static_cast<size_t>(written);
    }
    return true;
}

// Creates the file at path with the bytes on disk, and the permission bits
// of the file it replaces, if there is one.
bool writeSynced(const std::string& path, const std::string& bytes, const std::string& replaced) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    struct stat old {};
    const bool permissionsKept = ::stat(replaced.c_str(), &old) != 0 || ::fchmod(fd, old.st_mode & 07777) == 0;
    const bool written = permissionsKept && writeAll(fd, bytes) && ::fsync(fd) == 0;
    return ::close(fd) == 0 && written;
}

}  // namespace

bool replaceFile(const std::string& path, const std::string& bytes) {
    const EndingSignalsHeld held;
    const std::string target = followLinks(path);
    // Named after the process, so that two programs replacing the same file
    // at once never write into one new file. One left by a killed process of
    // the same number is stale: nothing else can be writing it.
    const std::string temporary = target + "." + std::to_string(::getpid()) + ".tmp";
    ::unlink(temporary.c_str());
    if (writeSynced(temporary, bytes, target) && ::rename(temporary.c_str(), target.c_str()) == 0) return true;
    ::unlink(temporary.c_str());
    return false;
}
