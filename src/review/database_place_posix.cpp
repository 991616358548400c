#include "database_place.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool makeFolders(const std::string& folder, std::string& reason) {
    for (size_t slash = folder.find('/', 1); ; slash = folder.find('/', slash + 1)) {
        const std::string part = folder.substr(0, slash);
        if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
            reason = part + ": " + std::strerror(errno);
            return false;
        }
        if (slash == std::string::npos) return true;
    }
}

}  // namespace

std::string defaultDatabasePath() {
    const char* state = std::getenv("XDG_STATE_HOME");
    // A relative XDG path is to be ignored, as the XDG rules say.
    if (state && state[0] == '/') return std::string(state) + "/brevlin/reviews.sqlite3";
    const char* home = std::getenv("HOME");
    if (!home || !*home) return "";
    return std::string(home) + "/.local/state/brevlin/reviews.sqlite3";
}

bool makePrivateDatabase(const std::string& path, bool withFolders, std::string& reason) {
    const size_t slash = path.rfind('/');
    if (withFolders && slash != std::string::npos && slash > 0 && !makeFolders(path.substr(0, slash), reason))
        return false;
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd >= 0) return close(fd) == 0;
    if (errno == EEXIST) return true;
    reason = path + ": " + std::strerror(errno);
    return false;
}

PlaceHolds placeHolds(const std::string& path) {
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0) return errno == ENOENT ? PlaceHolds::Nothing : PlaceHolds::Other;
    return S_ISREG(status.st_mode) ? PlaceHolds::RegularFile : PlaceHolds::Other;
}

bool writableHere(const std::string& path) {
    const size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    return ::access(path.c_str(), W_OK) == 0 && ::access(folder.c_str(), W_OK | X_OK) == 0;
}

std::string hostName() {
    char name[256] = {};
    if (gethostname(name, sizeof name - 1) != 0) return "";
    return name;
}
