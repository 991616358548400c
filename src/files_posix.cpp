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

namespace {

// Writes the new file beside path and hands it to moveInPlace, which puts
// it at path or fails.
bool placeThrough(const std::string& path, const NewContentWriter& writeNew,
                  bool (*moveInPlace)(const char* from, const char* to)) {
    const EndingSignalsHeld held;
    const std::string target = followLinks(path);
    // Named after the process, so that two programs replacing the same file
    // at once never write into one new file. One left by a killed process of
    // the same number is stale: nothing else can be writing it.
    const std::string temporary = target + "." + std::to_string(::getpid()) + ".tmp";
    ::unlink(temporary.c_str());
    if (createExclusively(temporary) && writeNew(temporary) && syncWithPermissionsOf(temporary, target) &&
        moveInPlace(temporary.c_str(), target.c_str()))
        return true;
    ::unlink(temporary.c_str());
    return false;
}

bool renameOver(const char* from, const char* to) { return ::rename(from, to) == 0; }

// link(2) fails where anything, even a dangling link, has the name.
// Once linked the file is in place: the name beside it goes either way.
bool linkAsNew(const char* from, const char* to) {
    if (::link(from, to) != 0) return false;
    ::unlink(from);
    return true;
}

}  // namespace

bool replaceFileThrough(const std::string& path, const NewContentWriter& writeNew) {
    return placeThrough(path, writeNew, renameOver);
}

bool createFileThrough(const std::string& path, const NewContentWriter& writeNew) {
    return placeThrough(path, writeNew, linkAsNew);
}
