// Linux tells through /proc; elsewhere the program's file stays unknown.
#include "program_file.h"

#include <filesystem>
#include <system_error>

std::string programFile() {
    std::error_code error;
    const std::filesystem::path file = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : file.string();
}
