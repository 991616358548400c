#include "program_file.h"

#include <vector>
#include <windows.h>

// Windows always tells the program's file; argv[0] is not needed.
void noteProgramArgument(const char*) {}

std::string programFile() {
    // Grown until the whole path fits: paths may be longer than MAX_PATH.
    std::vector<wchar_t> wide(MAX_PATH);
    DWORD length = 0;
    while ((length = GetModuleFileNameW(nullptr, wide.data(), static_cast<DWORD>(wide.size()))) == wide.size())
        wide.resize(wide.size() * 2);
    if (length == 0) return {};
    // The program's paths are in the ANSI code page: a name it cannot hold
    // is left unknown rather than guessed.
    BOOL lossy = FALSE;
    const int size = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(), static_cast<int>(length), nullptr,
                                         0, nullptr, &lossy);
    if (size <= 0 || lossy) return {};
    std::string path(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(), static_cast<int>(length), &path[0], size, nullptr,
                        nullptr);
    return path;
}

std::optional<FileIdentity> executableIdentity(const std::string& path) {
    const HANDLE file = CreateFileA(path.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) return std::nullopt;
    BY_HANDLE_FILE_INFORMATION information;
    const bool known = GetFileInformationByHandle(file, &information) != 0;
    CloseHandle(file);
    if (!known || (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) return std::nullopt;
    return FileIdentity{information.dwVolumeSerialNumber,
                        (static_cast<std::uint64_t>(information.nFileIndexHigh) << 32) | information.nFileIndexLow};
}
