// Replacing files on Windows: a new file made with CREATE_NEW and written
// through its own handle, FlushFileBuffers, then MoveFileEx; a mended list
// goes through ReplaceFile, which keeps the old file's security descriptor,
// attributes and streams. A read-only file is left alone.
#include "files.h"

#include <algorithm>
#include <filesystem>

#include <windows.h>

#include "temporary_files.h"

namespace {

// An open file, closed when it goes out of scope.
class Handle {
public:
    explicit Handle(HANDLE handle) : handle_(handle) {}
    ~Handle() {
        if (valid()) CloseHandle(handle_);
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    bool valid() const { return handle_ != INVALID_HANDLE_VALUE; }
    HANDLE get() const { return handle_; }

private:
    HANDLE handle_;
};

std::string folderOf(const std::string& path) {
    const std::string folder = std::filesystem::path(path).parent_path().string();
    return folder.empty() ? "." : folder;
}

bool writeAll(HANDLE file, const std::string& bytes) {
    for (size_t done = 0; done < bytes.size();) {
        const DWORD size = static_cast<DWORD>(std::min<size_t>(bytes.size() - done, 1u << 30));
        DWORD wrote = 0;
        if (!WriteFile(file, bytes.data() + done, size, &wrote, nullptr) || wrote == 0) return false;
        done += wrote;
    }
    return true;
}

bool rewind(HANDLE file) {
    LARGE_INTEGER start{};
    return SetFilePointerEx(file, start, nullptr, FILE_BEGIN) != 0;
}

// Writes bytes over the whole file, in place, and flushes it to disk.
bool overwrite(HANDLE file, const std::string& bytes) {
    return rewind(file) && writeAll(file, bytes) && SetEndOfFile(file) && FlushFileBuffers(file);
}

// Whether the open file holds exactly these bytes.
bool holds(HANDLE file, const std::string& bytes) {
    if (!rewind(file)) return false;
    char chunk[1 << 16];
    for (size_t done = 0;;) {
        DWORD got = 0;
        if (!ReadFile(file, chunk, sizeof chunk, &got, nullptr)) return false;
        if (got == 0) return done == bytes.size();
        if (bytes.compare(done, got, chunk, got) != 0) return false;
        done += got;
    }
}

// A new file beside another, made exclusively: whatever someone put at its
// name makes the making fail. It is removed when it goes out of scope,
// unless it was moved or kept.
class NewFile {
public:
    NewFile(const std::string& beside, const char* kind) {
        const std::filesystem::path besidePath(beside);
        path_ = (besidePath.parent_path() / temporaryName(besidePath.filename().string(), thisProcess(), kind, MAX_PATH - 1))
                    .string();
        handle_ = CreateFileA(path_.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        error_ = GetLastError();
        made_ = handle_ != INVALID_HANDLE_VALUE;
    }
    ~NewFile() {
        close();
        if (made_ && !kept_) DeleteFileA(path_.c_str());
    }
    NewFile(const NewFile&) = delete;
    NewFile& operator=(const NewFile&) = delete;

    bool made() const { return made_; }
    bool refusedByFolder() const { return !made_ && error_ == ERROR_ACCESS_DENIED; }
    HANDLE handle() const { return handle_; }
    const std::string& path() const { return path_; }
    void keep() { kept_ = true; }

    // Writes the bytes, flushes them to disk and closes the file, which
    // Windows will then move.
    bool write(const std::string& bytes) {
        const bool written = writeAll(handle_, bytes) && FlushFileBuffers(handle_);
        return close() && written;
    }

private:
    bool close() {
        if (handle_ == INVALID_HANDLE_VALUE) return true;
        const bool closed = CloseHandle(handle_) != 0;
        handle_ = INVALID_HANDLE_VALUE;
        return closed;
    }

    std::string path_;
    HANDLE handle_ = INVALID_HANDLE_VALUE;
    DWORD error_ = 0;
    bool made_ = false;
    bool kept_ = false;
};

// For a folder this user may not write: the file itself, if it can be
// written, gets the bytes in place.
bool writeInPlace(const std::string& path, const std::string& bytes) {
    const Handle file(
        CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    return file.valid() && GetFileType(file.get()) == FILE_TYPE_DISK && overwrite(file.get(), bytes);
}

Rewrite rewriteInPlace(const std::string& target, HANDLE file, const std::string& oldBytes,
                       const std::string& newBytes, std::string& keptCopy) {
    NewFile copy(target, "old");
    if (!copy.made() || !copy.write(oldBytes)) return Rewrite::kFailed;
    if (overwrite(file, newBytes)) return Rewrite::kDone;
    if (overwrite(file, oldBytes)) return Rewrite::kFailed;
    copy.keep();
    keptCopy = copy.path();
    return Rewrite::kOldTextKept;
}

}  // namespace

bool replaceFile(const std::string& path, const std::string& bytes) {
    const std::string target = followLinks(path);
    removeStaleNewFiles(folderOf(target));
    NewFile file(target, "tmp");
    if (!file.made()) return file.refusedByFolder() && writeInPlace(target, bytes);
    if (!file.write(bytes) ||
        !MoveFileExA(file.path().c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return false;
    file.keep();
    return true;
}

// Without MOVEFILE_REPLACE_EXISTING the move fails where a file exists.
bool createFile(const std::string& path, const std::string& bytes) {
    removeStaleNewFiles(folderOf(path));
    NewFile file(path, "tmp");
    if (!file.made() || !file.write(bytes) ||
        !MoveFileExA(file.path().c_str(), path.c_str(), MOVEFILE_WRITE_THROUGH))
        return false;
    file.keep();
    return true;
}

Rewrite rewriteFile(const std::string& path, const std::string& oldBytes, const std::string& newBytes,
                    std::string& keptCopy) {
    const std::string target = followLinks(path);
    const DWORD attributes = GetFileAttributesA(target.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return Rewrite::kFailed;
    if ((attributes & FILE_ATTRIBUTE_READONLY) != 0) return Rewrite::kReadOnly;
    const Handle list(CreateFileA(target.c_str(), GENERIC_READ | GENERIC_WRITE,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                  FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (!list.valid()) return GetLastError() == ERROR_ACCESS_DENIED ? Rewrite::kReadOnly : Rewrite::kFailed;
    BY_HANDLE_FILE_INFORMATION information{};
    if (GetFileType(list.get()) != FILE_TYPE_DISK || !GetFileInformationByHandle(list.get(), &information))
        return Rewrite::kFailed;
    if (!holds(list.get(), oldBytes)) return Rewrite::kChangedMeanwhile;
    removeStaleNewFiles(folderOf(target));
    // A new file would leave the other names of a hard-linked file the old text.
    if (information.nNumberOfLinks == 1) {
        NewFile file(target, "tmp");
        if (file.made() && file.write(newBytes) &&
            ReplaceFileA(target.c_str(), file.path().c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr,
                         nullptr)) {
            file.keep();
            return Rewrite::kDone;
        }
    }
    return rewriteInPlace(target, list.get(), oldBytes, newBytes, keptCopy);
}
