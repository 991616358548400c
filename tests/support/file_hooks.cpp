// Loaded into a program under test with LD_PRELOAD, to put it at the worst
// instant of a file's replacement every time rather than by chance:
// - BREVLIN_HOOK_RENAMED=NAME and BREVLIN_HOOK_LINK_TO=PATH: right after the
//   program renames a file to a file named NAME, a link to PATH is put
//   there, as someone sharing the folder could do;
// - BREVLIN_HOOK_KILL_AFTER_WRITE=NAME: right after the program writes to a
//   file named NAME, it is killed.
#include <csignal>
#include <cstdlib>
#include <string>

#include <dlfcn.h>
#include <unistd.h>

namespace {

// Whether the last part of path is name.
bool named(const std::string& path, const char* name) {
    const size_t slash = path.rfind('/');
    return path.compare(slash == std::string::npos ? 0 : slash + 1, std::string::npos, name) == 0;
}

std::string pathOf(int fd) {
    char path[4096];
    const ssize_t size = readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), path, sizeof path);
    return size > 0 ? std::string(path, static_cast<size_t>(size)) : std::string();
}

template <typename Function>
Function real(const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" int rename(const char* from, const char* to) {
    static const auto renameFile = real<int (*)(const char*, const char*)>("rename");
    const int result = renameFile(from, to);
    const char* name = std::getenv("BREVLIN_HOOK_RENAMED");
    const char* linkTo = std::getenv("BREVLIN_HOOK_LINK_TO");
    if (result == 0 && name != nullptr && linkTo != nullptr && named(to, name)) {
        const std::string link = std::string(to) + ".hooked-link";
        if (symlink(linkTo, link.c_str()) != 0 || renameFile(link.c_str(), to) != 0) std::abort();
    }
    return result;
}

extern "C" ssize_t pwrite(int fd, const void* bytes, size_t size, off_t offset) {
    static const auto writeAt = real<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite");
    const ssize_t wrote = writeAt(fd, bytes, size, offset);
    const char* name = std::getenv("BREVLIN_HOOK_KILL_AFTER_WRITE");
    if (name != nullptr && named(pathOf(fd), name)) kill(getpid(), SIGKILL);
    return wrote;
}
