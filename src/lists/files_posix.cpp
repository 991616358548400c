// Replacing files on Linux and macOS: a new file made with O_EXCL and
// O_NOFOLLOW and written through its own descriptor, fsync(2), rename(2).
#include "files.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <filesystem>
#include <vector>

#include <fcntl.h>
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

// An open file, closed when it goes out of scope.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

std::string folderOf(const std::string& path) {
    const std::string folder = std::filesystem::path(path).parent_path().string();
    return folder.empty() ? "." : folder;
}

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

    // Syncs the file and renames it over target, once sure that its name
    // still leads to it: a file swapped in at the name is never renamed.
    bool moveOver(const std::string& target) {
        if (!syncedUnderItsName() || ::rename(path_.c_str(), target.c_str()) != 0) return false;
        kept_ = true;
        return placedAsFile(target);
    }

    // The same, but gives the file the name target as well, which fails
    // where anything, even a dangling link, has that name; its own name goes
    // when it goes out of scope.
    bool linkAs(const std::string& target) {
        return syncedUnderItsName() && ::link(path_.c_str(), target.c_str()) == 0 && placedAsFile(target);
    }

    // Puts the folder's names on disk, the new file's among them.
    static void syncFolder(const std::string& folder) {
        const Descriptor opened(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (opened.get() >= 0) ::fsync(opened.get());
    }

private:
    bool syncedUnderItsName() const {
        struct stat written {};
        struct stat named {};
        return ::fsync(fd_) == 0 && ::fstat(fd_, &written) == 0 && ::lstat(path_.c_str(), &named) == 0 &&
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

// For a folder this user may not write: the file itself, if it is a regular
// file that can be written, gets the bytes in place.
bool writeInPlace(const std::string& path, const std::string& bytes) {
    const Descriptor file(::open(path.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat status {};
    return file.get() >= 0 && ::fstat(file.get(), &status) == 0 && S_ISREG(status.st_mode) &&
           overwrite(file.get(), bytes);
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
// is: owner, group, mode, extended attributes. False, with target as it
// was, where that cannot be (an owner this user cannot give).
bool replaceKeepingAll(const std::string& target, int old, const struct stat& oldStatus, const std::string& bytes) {
    NewFile file(target, "tmp", 0600);
    struct stat made {};
    return file.made() && writeAll(file.fd(), bytes) && ::fstat(file.fd(), &made) == 0 &&
           ((made.st_uid == oldStatus.st_uid && made.st_gid == oldStatus.st_gid) ||
            ::fchown(file.fd(), oldStatus.st_uid, oldStatus.st_gid) == 0) &&
           ::fchmod(file.fd(), oldStatus.st_mode & 07777) == 0 && copyExtendedAttributes(old, file.fd()) &&
           file.moveOver(target);
}

// Writes the bytes over the open file once a copy of its old text is synced
// beside it; should that fail half way, the old text is written back, or
// else its copy kept.
Rewrite rewriteInPlace(const std::string& target, int fd, const std::string& oldBytes, const std::string& newBytes,
                       std::string& keptCopy) {
    NewFile copy(target, "old", 0600);
    if (!copy.made() || !writeAll(copy.fd(), oldBytes) || ::fsync(copy.fd()) != 0) return Rewrite::kFailed;
    NewFile::syncFolder(folderOf(target));
    if (overwrite(fd, newBytes)) return Rewrite::kDone;
    if (overwrite(fd, oldBytes)) return Rewrite::kFailed;
    copy.keep();
    keptCopy = copy.path();
    return Rewrite::kOldTextKept;
}

}  // namespace

bool replaceFile(const std::string& path, const std::string& bytes) {
    const EndingSignalsHeld held;
    const std::string target = followLinks(path);
    removeStaleNewFiles(folderOf(target));
    // The bits of the file replaced: a link's target that is not replaced
    // (a device, a folder) gives none.
    struct stat old {};
    const bool replacesRegular = ::lstat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode);
    NewFile file(target, "tmp", replacesRegular ? 0600 : 0666);
    if (!file.made()) return file.refusedByFolder() && replacesRegular && writeInPlace(target, bytes);
    return writeAll(file.fd(), bytes) && (!replacesRegular || ::fchmod(file.fd(), old.st_mode & 0777) == 0) &&
           file.moveOver(target);
}

bool createFile(const std::string& path, const std::string& bytes) {
    const EndingSignalsHeld held;
    removeStaleNewFiles(folderOf(path));
    NewFile file(path, "tmp", 0666);
    return file.made() && writeAll(file.fd(), bytes) && file.linkAs(path);
}

Rewrite rewriteFile(const std::string& path, const std::string& oldBytes, const std::string& newBytes,
                    std::string& keptCopy) {
    const EndingSignalsHeld held;
    const std::string target = followLinks(path);
    const Descriptor list(::open(target.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    const int openError = errno;
    struct stat old {};
    if (list.get() < 0) return openError == EACCES || openError == EPERM || openError == EROFS ? Rewrite::kReadOnly
                                                                                                 : Rewrite::kFailed;
    if (::fstat(list.get(), &old) != 0 || !S_ISREG(old.st_mode)) return Rewrite::kFailed;
    // Made read-only on purpose: even root leaves it alone.
    if ((old.st_mode & 0222) == 0) return Rewrite::kReadOnly;
    if (!holds(list.get(), oldBytes)) return Rewrite::kChangedMeanwhile;
    removeStaleNewFiles(folderOf(target));
    // A rename would leave the other names of a hard-linked file the old text.
    if (old.st_nlink == 1 && replaceKeepingAll(target, list.get(), old, newBytes)) return Rewrite::kDone;
    return rewriteInPlace(target, list.get(), oldBytes, newBytes, keptCopy);
}
