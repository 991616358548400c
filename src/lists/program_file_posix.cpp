// Linux tells through /proc; elsewhere the program's file is found from
// argv[0] as the shell found it.
#include "program_file.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <sys/stat.h>
#include <unistd.h>

#include "companion_programs.h"

namespace {

// Made at the first call and empty until noteProgramArgument fills it.
std::string& programArgument() {
    static std::string argument;
    return argument;
}

}  // namespace

// A null argument, which argv[0] is when argc is 0, is kept as an empty string.
void noteProgramArgument(const char* argument) { programArgument() = argument ? argument : ""; }

std::string programFile() {
    std::error_code error;
    const std::filesystem::path file = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) return file.string();
    // Reached when /proc/self/exe cannot be read; relies on noteProgramArgument having run.
    const std::string found = programFileFromArgument(programArgument(), commandSearchHere(), executableIdentity);
    if (found.empty()) return {};
    const std::filesystem::path canonical = std::filesystem::weakly_canonical(found, error);
    // weakly_canonical clears the error left by read_symlink when it succeeds, so this tells of
    // the second call alone.
    return error ? std::string() : canonical.string();
}

std::optional<FileIdentity> executableIdentity(const std::string& path) {
    struct stat status;
    // status is filled only when stat succeeds, so the file type is tested after it.
    if (path.empty() || stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode) || access(path.c_str(), X_OK) != 0)
        return std::nullopt;
    return FileIdentity{static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino)};
}
