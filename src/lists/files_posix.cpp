// Replacing files on Linux and macOS: a new file made with O_EXCL and
// O_NOFOLLOW and written through its own descriptor, fsync(2), rename(2),
// under the flock(2) of the file replaced.
#include "files.h"
#include "large_buffers.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <filesystem>
#include <stdexcept>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#if defined(__linux__)
#include <sys/xattr.h>
#endif

#include "temporary_files.h"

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

// An open file, closed when it goes out of scope or given another.
class Descriptor {
public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    ~Descriptor() { reset(-1); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    void reset(int fd) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = fd;
    }

private:
    int fd_;
};

// The outcome of a write, a sync or a cut that failed, from its errno.
Rewrite failedWrite() { return errno == ENOSPC || errno == EDQUOT ? Rewrite::DiskFull : Rewrite::Failed; }

// Takes the lock that Brevlin's programs, and writers that honour it, take
// before they change a file. A file system that keeps no such locks has none
// to take.
bool lock(int fd, int operation) {
    while (::flock(fd, operation) != 0)
        if (errno != EINTR) return errno == ENOLCK || errno == EOPNOTSUPP;
    return true;
}

// Opens a regular file to read without ever blocking; -1 for anything else.
int openRegularToRead(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    struct stat status {};
    if (fd >= 0 && (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode))) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Reads up to bytes.size() bytes from the start of the open file; the bytes
// are cut to what it held.
bool readFromStart(int fd, std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const size_t chunk = std::min<size_t>(bytes.size() - done, size_t{1} << 30);
        const ssize_t got = ::pread(fd, &bytes[done], chunk, static_cast<off_t>(done));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return false;
        if (got == 0) break;  // cut short meanwhile
        done += static_cast<size_t>(got);
    }
    bytes.resize(done);
    return true;
}

// What one write puts in a file whole, whatever signal comes.
constexpr size_t kPage = 4096;

size_t nameMaxIn(const std::string& folder) {
    const long nameMax = ::pathconf(folder.c_str(), _PC_NAME_MAX);
    return nameMax > 0 ? static_cast<size_t>(nameMax) : 255;
}

// A new file beside another, made exclusively and never through a link:
// whatever someone put at its name makes the making fail. It is removed
// when it goes out of scope, unless it was renamed or kept.
class NewFile {
public:
    NewFile(const std::string& beside, const char* kind, mode_t mode) {
        const std::filesystem::path besidePath(beside);
        const std::string name =
            temporaryName(besidePath.filename().string(), thisProcess(), kind, nameMaxIn(folderOf(beside)));
        path_ = (besidePath.parent_path() / name).string();
        fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        error_ = errno;
    }
    ~NewFile() {
        if (fd_ < 0) return;
        ::close(fd_);
        if (!kept_) ::unlink(path_.c_str());
    }
    NewFile(const NewFile&) = delete;
    NewFile& operator=(const NewFile&) = delete;

    bool made() const { return fd_ >= 0; }
    // Whether the folder refused the new file, being no folder this user may write.
    bool refusedByFolder() const { return fd_ < 0 && (error_ == EACCES || error_ == EPERM); }
    int fd() const { return fd_; }
    const std::string& path() const { return path_; }
    void keep() { kept_ = true; }

    // Puts what was written on disk.
    bool synced() const { return ::fsync(fd_) == 0; }

    // Renames the synced file over target, once sure that its name still
    // leads to it: a file swapped in at the name is never renamed.
    bool moveOver(const std::string& target) {
        if (!underItsName() || ::rename(path_.c_str(), target.c_str()) != 0) return false;
        kept_ = true;
        return placedAsFile(target);
    }

    // The same, but gives the file the name target as well, which fails
    // where anything, even a dangling link, has that name; its own name goes
    // when it goes out of scope.
    Rewrite linkAs(const std::string& target) {
        if (!underItsName()) return Rewrite::Failed;
        if (::link(path_.c_str(), target.c_str()) != 0) return errno == EEXIST ? Rewrite::Taken : Rewrite::Failed;
        return placedAsFile(target) ? Rewrite::Done : Rewrite::Failed;
    }

    // Puts the folder's names on disk, the new file's among them.
    static void syncFolder(const std::string& folder) {
        const Descriptor opened(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (opened.get() >= 0) ::fsync(opened.get());
    }

private:
    bool underItsName() const {
        struct stat written {};
        struct stat named {};
        return ::fstat(fd_, &written) == 0 && ::lstat(path_.c_str(), &named) == 0 &&
               written.st_dev == named.st_dev && written.st_ino == named.st_ino;
    }

    // A link swapped in between the check and the move has just been put in
    // place: take it away, so that no later write follows it.
    static bool placedAsFile(const std::string& target) {
        struct stat placed {};
        if (::lstat(target.c_str(), &placed) == 0 && S_ISLNK(placed.st_mode)) {
            ::unlink(target.c_str());
            return false;
        }
        syncFolder(folderOf(target));
        return true;
    }

    std::string path_;
    int fd_ = -1;
    int error_ = 0;
    bool kept_ = false;
};

bool writeAll(int fd, const std::string& bytes) {
    for (size_t done = 0; done < bytes.size();) {
        const ssize_t wrote = ::pwrite(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote <= 0) return false;
        done += static_cast<size_t>(wrote);
    }
    return true;
}

// Writes bytes over the whole file, in place, and syncs it.
bool overwrite(int fd, const std::string& bytes) {
    return writeAll(fd, bytes) && ::ftruncate(fd, static_cast<off_t>(bytes.size())) == 0 && ::fsync(fd) == 0;
}

// Whether the open file holds exactly these bytes.
bool holds(int fd, const std::string& bytes) {
    char chunk[1 << 16];
    for (size_t done = 0;;) {
        const ssize_t got = ::pread(fd, chunk, sizeof chunk, static_cast<off_t>(done));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return false;
        if (got == 0) return done == bytes.size();
        const auto size = static_cast<size_t>(got);
        if (bytes.compare(done, size, chunk, size) != 0) return false;
        done += size;
    }
}

// For a file whose readers take only its first line, in a folder that
// takes no new file: the line and a line end written over the start of the
// open file in one write of at most a page (which a kill does not cut), then
// the rest cut off. Readers wait for the lock held meanwhile; a reader after
// a kill between the two finds the new line ended; a write cut short puts the
// old start back.
Rewrite writeFirstLineInPlace(int fd, const std::string& line) {
    const std::string ended = line + '\n';
    if (line.find('\n') != std::string::npos || ended.size() > kPage) return Rewrite::Failed;
    std::string oldStart(ended.size(), '\0');
    if (!readFromStart(fd, oldStart)) return Rewrite::Failed;
    const ssize_t wrote = ::pwrite(fd, ended.data(), ended.size(), 0);
    if (wrote != static_cast<ssize_t>(ended.size())) {
        const Rewrite outcome = failedWrite();
        if (wrote > 0 && !writeAll(fd, oldStart)) return Rewrite::Failed;
        return outcome;
    }
    return ::ftruncate(fd, static_cast<off_t>(line.size())) == 0 && ::fsync(fd) == 0 ? Rewrite::Done : failedWrite();
}

// Opens the regular file at target to be replaced, under its lock, or tells
// why it may not be: anything but a regular file (never opened, but for one
// swapped in meanwhile), a file without write permission (even root leaves a
// file made read-only on purpose alone).
Rewrite openToReplace(const std::string& target, Descriptor& file, struct stat& status) {
    if (::lstat(target.c_str(), &status) != 0) return Rewrite::Failed;
    if (!S_ISREG(status.st_mode)) return Rewrite::NotRegular;
    file.reset(::open(target.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (file.get() < 0) {
        if (errno == EACCES || errno == EPERM || errno == EROFS) return Rewrite::ReadOnly;
        return errno == ELOOP ? Rewrite::NotRegular : Rewrite::Failed;
    }
    if (::fstat(file.get(), &status) != 0) return Rewrite::Failed;
    if (!S_ISREG(status.st_mode)) return Rewrite::NotRegular;
    if ((status.st_mode & 0222) == 0) return Rewrite::ReadOnly;
    return lock(file.get(), LOCK_EX) ? Rewrite::Done : Rewrite::Failed;
}

#if defined(__linux__)

// The names of a file's extended attributes, its ACL among them
// ("system.posix_acl_access"); false when they cannot be listed.
bool attributeNames(int fd, std::vector<std::string>& names) {
    const ssize_t size = ::flistxattr(fd, nullptr, 0);
    if (size < 0) return errno == ENOTSUP;  // a file system without them
    std::string list(static_cast<size_t>(size), '\0');
    const ssize_t got = ::flistxattr(fd, &list[0], list.size());
    if (got < 0) return false;
    list.resize(static_cast<size_t>(got));
    for (size_t at = 0; at < list.size();) {
        const size_t end = std::min(list.find('\0', at), list.size());
        names.push_back(list.substr(at, end - at));
        at = end + 1;
    }
    return true;
}

bool copyAttribute(int from, int to, const std::string& name) {
    const ssize_t size = ::fgetxattr(from, name.c_str(), nullptr, 0);
    if (size < 0) return false;
    std::string value(static_cast<size_t>(size), '\0');
    const ssize_t got = ::fgetxattr(from, name.c_str(), &value[0], value.size());
    return got >= 0 && ::fsetxattr(to, name.c_str(), value.data(), static_cast<size_t>(got), 0) == 0;
}

// Gives the file to exactly the extended attributes of the file from, those
// it was born with (an ACL inherited from the folder) dropped.
bool copyExtendedAttributes(int from, int to) {
    std::vector<std::string> kept;
    std::vector<std::string> born;
    if (!attributeNames(from, kept) || !attributeNames(to, born)) return false;
    for (const std::string& name : born)
        if (std::find(kept.begin(), kept.end(), name) == kept.end() && ::fremovexattr(to, name.c_str()) != 0)
            return false;
    return std::all_of(kept.begin(), kept.end(), [&](const std::string& name) { return copyAttribute(from, to, name); });
}

#else

// Extended attributes are copied on Linux only; elsewhere a file is
// rewritten in place, which keeps them.
bool copyExtendedAttributes(int, int) { return false; }

#endif

// Replaces target by a new file with the bytes and everything the old file
// is: owner, group, mode, extended attributes, once the old file is found
// still to hold oldBytes. Failed, with target as it was, where that cannot
// be (an owner this user cannot give).
Rewrite replaceKeepingAll(const std::string& target, int old, const struct stat& oldStatus,
                          const std::string& oldBytes, const std::string& bytes) {
    NewFile file(target, "tmp", 0600);
    struct stat made {};
    if (!file.made()) return Rewrite::Failed;
    if (!writeAll(file.fd(), bytes)) return failedWrite();
    if (::fstat(file.fd(), &made) != 0 ||
        ((made.st_uid != oldStatus.st_uid || made.st_gid != oldStatus.st_gid) &&
         ::fchown(file.fd(), oldStatus.st_uid, oldStatus.st_gid) != 0) ||
        ::fchmod(file.fd(), oldStatus.st_mode & 07777) != 0 || !copyExtendedAttributes(old, file.fd()))
        return Rewrite::Failed;
    if (!file.synced()) return failedWrite();
    if (!holds(old, oldBytes)) return Rewrite::ChangedMeanwhile;
    return file.moveOver(target) ? Rewrite::Done : Rewrite::Failed;
}

// Writes the bytes over the open file once a copy of its old text is synced
// beside it and the file is found still to hold it; should that fail half
// way, the old text is written back, or else its copy kept.
Rewrite rewriteInPlace(const std::string& target, int fd, const std::string& oldBytes, const std::string& newBytes,
                       std::string& keptCopy) {
    NewFile copy(target, "old", 0600);
    if (!copy.made()) return Rewrite::Failed;
    if (!writeAll(copy.fd(), oldBytes) || !copy.synced()) return failedWrite();
    NewFile::syncFolder(folderOf(target));
    if (!holds(fd, oldBytes)) return Rewrite::ChangedMeanwhile;
    if (overwrite(fd, newBytes)) return Rewrite::Done;
    const Rewrite failure = failedWrite();
    if (overwrite(fd, oldBytes)) return failure;
    copy.keep();
    keptCopy = copy.path();
    return Rewrite::OldTextKept;
}

}  // namespace

bool readAsOpened(const std::string& path, std::string& bytes) {
    const Descriptor file(openRegularToRead(path));
    struct stat status {};
    if (file.get() < 0 || ::fstat(file.get(), &status) != 0) return false;
    if (static_cast<unsigned long long>(status.st_size) > bytes.max_size()) throw std::length_error("file too large");
    const auto size = static_cast<size_t>(status.st_size);
    bytes.reserve(size);
    preferHugePages(bytes.data(), size);
    bytes.resize(size);
    return readFromStart(file.get(), bytes);
}

bool readStart(const std::string& path, size_t limit, std::string& bytes) {
    const Descriptor file(openRegularToRead(path));
    if (file.get() < 0 || !lock(file.get(), LOCK_SH)) return false;
    bytes.assign(limit, '\0');
    return readFromStart(file.get(), bytes);
}

Rewrite replaceFile(const std::string& path, const std::string& bytes, InPlace inPlace) {
    const std::string target = followLinks(path);
    struct stat old {};
    if (::lstat(target.c_str(), &old) != 0 && errno == ENOENT) {
        // A file another writer puts there meanwhile is replaced, as it
        // would have been had it come a moment sooner.
        const Rewrite created = createFile(target, bytes);
        if (created != Rewrite::Taken || ::lstat(target.c_str(), &old) != 0) return created;
    }
    Descriptor file;
    const Rewrite opened = openToReplace(target, file, old);
    if (opened != Rewrite::Done) return opened;
    const EndingSignalsHeld held;
    removeStaleNewFiles(folderOf(target));
    NewFile made(target, "tmp", 0600);
    if (!made.made() && made.refusedByFolder())
        return inPlace == InPlace::FirstLine ? writeFirstLineInPlace(file.get(), bytes) : Rewrite::FolderRefuses;
    if (!made.made()) return Rewrite::Failed;
    if (!writeAll(made.fd(), bytes) || !made.synced()) return failedWrite();
    return ::fchmod(made.fd(), old.st_mode & 0777) == 0 && made.moveOver(target) ? Rewrite::Done : Rewrite::Failed;
}

Rewrite createFile(const std::string& path, const std::string& bytes) {
    const EndingSignalsHeld held;
    removeStaleNewFiles(folderOf(path));
    NewFile file(path, "tmp", 0666);
    if (!file.made()) return file.refusedByFolder() ? Rewrite::FolderRefuses : Rewrite::Failed;
    if (!writeAll(file.fd(), bytes) || !file.synced()) return failedWrite();
    return file.linkAs(path);
}

Rewrite rewriteFile(const std::string& path, const std::string& oldBytes, const std::string& newBytes,
                    std::string& keptCopy) {
    const std::string target = followLinks(path);
    Descriptor list;
    struct stat old {};
    const Rewrite opened = openToReplace(target, list, old);
    if (opened != Rewrite::Done) return opened;
    const EndingSignalsHeld held;
    removeStaleNewFiles(folderOf(target));
    // A rename would leave the other names of a hard-linked file the old text.
    if (old.st_nlink == 1) {
        const Rewrite replaced = replaceKeepingAll(target, list.get(), old, oldBytes, newBytes);
        if (replaced == Rewrite::Done || replaced == Rewrite::ChangedMeanwhile) return replaced;
    }
    return rewriteInPlace(target, list.get(), oldBytes, newBytes, keptCopy);
}

bool appendLines(const std::string& path, const std::string& lines) {
    const Descriptor file(::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666));
    struct stat status {};
    if (file.get() < 0 || ::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode)) return false;
    char last = '\n';
    const Descriptor reading(status.st_size > 0 ? openRegularToRead(path) : -1);
    if (status.st_size > 0 && (reading.get() < 0 || ::pread(reading.get(), &last, 1, status.st_size - 1) != 1))
        return false;
    const std::string bytes = (last == '\n' ? "" : "\n") + lines;
    for (size_t done = 0; done < bytes.size();) {
        const ssize_t wrote = ::write(file.get(), bytes.data() + done, bytes.size() - done);
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote <= 0) return false;
        done += static_cast<size_t>(wrote);
    }
    return ::fsync(file.get()) == 0;
}
