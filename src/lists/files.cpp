/*
 * Answers questions about paths, using error codes so that a failed lookup gives a plain result
 * instead of an exception.
 */
#include "files.h"

#include <filesystem>
#include <system_error>

bool isRegularFile(const std::string& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

std::string followLinks(const std::string& path) {
    std::error_code error;
    if (!std::filesystem::is_symlink(path, error) || !isRegularFile(path)) return path;
    const std::filesystem::path target = std::filesystem::canonical(path, error);
    return error ? path : target.string();
}

std::string folderOf(const std::string& path) {
    const std::string folder = std::filesystem::path(path).parent_path().string();
    // "notes/a.txt" gives "notes"; "a.txt" gives ".".
    return folder.empty() ? "." : folder;
}
