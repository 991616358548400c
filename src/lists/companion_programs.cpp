/*
 * Gathers PATH, the current folder and the platform, and passes them with this program's own
 * folder to companionCommand.
 */
#include "companion_programs.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "program_file.h"

CommandSearch commandSearchHere() {
    CommandSearch search;
    const char* path = std::getenv("PATH");
    // getenv gives null for an unset variable, which a string cannot be assigned from.
    if (path) search.searchPath = path;
    std::error_code error;
    search.currentFolder = std::filesystem::current_path(error).string();
#ifdef _WIN32
    search.windows = true;
#endif
    return search;
}

std::string companionCommandHere(const std::string& companion) {
    const std::string program = programFile();
    const std::string folder = program.empty() ? std::string() : std::filesystem::path(program).parent_path().string();
    return companionCommand(companion, folder, commandSearchHere(), executableIdentity);
}
