#include "database_place.h"

#include <filesystem>
#include <system_error>

#include <windows.h>

namespace {

std::string utf8Of(const std::wstring& text) {
    if (text.empty()) return "";
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr,
                                         nullptr);
    std::string bytes(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), bytes.data(), size, nullptr, nullptr);
    return bytes;
}

}  // namespace

std::string defaultDatabasePath() {
    const wchar_t* local = _wgetenv(L"LOCALAPPDATA");
    if (!local || !*local) return "";
    return utf8Of(local) + "\\Brevlin\\reviews.sqlite3";
}

// The user's profile folders are private already: what is made in them
// inherits their access list.
bool makePrivateDatabase(const std::string& path, bool withFolders, std::string& reason) {
    if (!withFolders) return true;
    std::error_code error;
    const auto folder = std::filesystem::u8path(path).parent_path();
    std::filesystem::create_directories(folder, error);
    if (error) reason = folder.u8string() + ": " + error.message();
    return !error;
}

PlaceHolds placeHolds(const std::string& path) {
    const DWORD attributes = GetFileAttributesW(std::filesystem::u8path(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return GetLastError() == ERROR_FILE_NOT_FOUND ? PlaceHolds::Nothing : PlaceHolds::Other;
    const DWORD notPlain = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DEVICE;
    return (attributes & notPlain) == 0 ? PlaceHolds::RegularFile : PlaceHolds::Other;
}

// Access lists decide on Windows; a read-only attribute is what a user sets.
bool writableHere(const std::string& path) {
    const DWORD attributes = GetFileAttributesW(std::filesystem::u8path(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) == 0;
}

std::string hostName() {
    wchar_t name[MAX_COMPUTERNAME_LENGTH + 1] = {};
    DWORD size = MAX_COMPUTERNAME_LENGTH + 1;
    if (!GetComputerNameW(name, &size)) return "";
    return utf8Of(std::wstring(name, size));
}
