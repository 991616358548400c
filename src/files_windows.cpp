// Replacing a file on Windows: WriteFile, FlushFileBuffers and MoveFileEx,
// which replaces the old file in one step. Windows has no permission bits to
// keep; a read-only file refuses to be replaced.
#include "files.h"

#include <windows.h>

namespace {

bool writeAll(HANDLE file, const std::string& bytes) {
    const char* next = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        const DWORD chunk = left > 0x40000000 ? 0x40000000 : static_cast<DWORD>(left);
        DWORD written = 0;
        if (!WriteFile(file, next, chunk, &written, nullptr) || written == 0) return false;
        next += written;
        left -= written;
    }
    return true;
}

bool writeSynced(const std::string& path, const std::string& bytes) {
    const HANDLE file =
        CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    const bool written = writeAll(file, bytes) && FlushFileBuffers(file);
    return CloseHandle(file) && written;
}

}  // namespace

bool replaceFile(const std::string& path, const std::string& bytes) {
    const std::string target = followLinks(path);
    // Named after the process, so that two programs replacing the same file
    // at once never write into one new file. One left by a killed process of
    // the same number is stale: nothing else can be writing it.
    const std::string temporary = target + "." + std::to_string(GetCurrentProcessId()) + ".tmp";
    DeleteFileA(temporary.c_str());
    if (writeSynced(temporary, bytes) &&
        MoveFileExA(temporary.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return true;
    DeleteFileA(temporary.c_str());
    return false;
}
