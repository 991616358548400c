// Replacing a file on Windows: a new file, FlushFileBuffers and MoveFileEx,
// which replaces the old file in one step. Windows has no permission bits to
// keep; a read-only file refuses to be replaced.
#include "files.h"

#include <windows.h>

namespace {

// Makes the new file, which must not exist yet.
bool createExclusively(const std::string& path) {
    const HANDLE file =
        CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    return file != INVALID_HANDLE_VALUE && CloseHandle(file);
}

// Puts the written file on disk.
bool flushToDisk(const std::string& path) {
    const HANDLE file =
        CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    const bool flushed = FlushFileBuffers(file) != 0;
    return CloseHandle(file) && flushed;
}

}  // namespace

namespace {

// Writes the new file beside path and moves it there with these MoveFileEx
// flags.
bool placeThrough(const std::string& path, const NewContentWriter& writeNew, DWORD moveFlags) {
    const std::string target = followLinks(path);
    // Named after the process, so that two programs replacing the same file
    // at once never write into one new file. One left by a killed process of
    // the same number is stale: nothing else can be writing it.
    const std::string temporary = target + "." + std::to_string(GetCurrentProcessId()) + ".tmp";
    DeleteFileA(temporary.c_str());
    if (createExclusively(temporary) && writeNew(temporary) && flushToDisk(temporary) &&
        MoveFileExA(temporary.c_str(), target.c_str(), moveFlags | MOVEFILE_WRITE_THROUGH))
        return true;
    DeleteFileA(temporary.c_str());
    return false;
}

}  // namespace

bool replaceFileThrough(const std::string& path, const NewContentWriter& writeNew) {
    return placeThrough(path, writeNew, MOVEFILE_REPLACE_EXISTING);
}

// Without MOVEFILE_REPLACE_EXISTING the move fails where a file exists.
bool createFileThrough(const std::string& path, const NewContentWriter& writeNew) {
    return placeThrough(path, writeNew, 0);
}
