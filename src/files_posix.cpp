// Replacing a file on Linux and macOS: a new file, fsync(2) and rename(2),
// which replaces the old file in one step.
#include "files.h"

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

// Makes the new file, which must not exist yet: a file or link of the same
// name that someone else put there is never written through.
bool createExclusively(const std::string& path) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    return fd >= 0 && ::close(fd) == 0;
}

// Puts the written file on disk with the permission bits of the file it
// replaces, if there is one.
bool syncWithPermissionsOf(const std::string& path, const std::string& replaced) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat old {};
    const bool permissionsKept = ::stat(replaced.c_str(), &old) != 0 || ::fchmod(fd, old.st_mode & 07777) == 0;
    const bool synced = permissionsKept && ::fsync(fd) == 0;
    return ::close(fd) == 0 && synced;
}

}  // namespace

bool replaceFileThrough(const std::string& path, const NewContentWriter& writeNew) {
    const EndingSignalsHeld held;
    const std::string target = followLinks(path);
    // Named after the process, so that two programs replacing the same file
    // at once never write into one new file. One left by a killed process of
    // the same number is stale: nothing else can be writing it.
    const std::string temporary = target + "." + std::to_string(::getpid()) + ".tmp";
    ::unlink(temporary.c_str());
    if (createExclusively(temporary) && writeNew(temporary) && syncWithPermissionsOf(temporary, target) &&
        ::rename(temporary.c_str(), target.c_str()) == 0)
        return true;
    ::unlink(temporary.c_str());
    return false;
}
