// Replacing files on Windows: a new file made with CREATE_NEW and written
// through its own handle, FlushFileBuffers, then MoveFileEx, under the
// LockFileEx of the file replaced; a mended list goes through ReplaceFile,
// which keeps the old file's security descriptor, attributes and streams.
// Only a file on disk is replaced; a read-only one is left alone.
#include "files.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>

#include <windows.h>

#include "temporary_files.h"

namespace {

// An open file, closed when it goes out of scope.
class Handle {
public:
    explicit Handle(HANDLE handle = INVALID_HANDLE_VALUE) : handle_(handle) {}
    ~Handle() { reset(INVALID_HANDLE_VALUE); }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    bool valid() const { return handle_ != INVALID_HANDLE_VALUE; }
    HANDLE get() const { return handle_; }
    void reset(HANDLE handle) {
        if (valid()) CloseHandle(handle_);
        handle_ = handle;
    }

private:
    HANDLE handle_;
};

// The outcome of a write or a flush that failed, from its error.
Rewrite failedWrite() {
    const DWORD error = GetLastError();
    return error == ERROR_DISK_FULL || error == ERROR_HANDLE_DISK_FULL ? Rewrite::DiskFull : Rewrite::Failed;
}

// Locks the whole file, shared or exclusive, waiting for whoever holds it.
bool lock(HANDLE file, DWORD flags) {
    OVERLAPPED whole{};
    return LockFileEx(file, flags, 0, MAXDWORD, MAXDWORD, &whole) != 0;
}

// Opens a file on disk to read, however others have it open; an invalid
// handle for anything else (a device, a pipe, a folder).
HANDLE openDiskFileToRead(const std::string& path) {
    const HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE && GetFileType(file) != FILE_TYPE_DISK) {
        CloseHandle(file);
        return INVALID_HANDLE_VALUE;
    }
    return file;
}

// Reads up to bytes.size() bytes from the start of the open file; the bytes
// are cut to what it held.
bool readFromStart(HANDLE file, std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size() - done, size_t{1} << 30));
        DWORD got = 0;
        if (!ReadFile(file, &bytes[done], chunk, &got, nullptr)) return false;
        if (got == 0) break;  // cut short meanwhile
        done += got;
    }
    bytes.resize(done);
    return true;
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
    Rewrite write(const std::string& bytes) {
        if (!writeAll(handle_, bytes) || !FlushFileBuffers(handle_)) return failedWrite();
        return close() ? Rewrite::Done : Rewrite::Failed;
    }

    // Moves the written file to target. Another process that has target
    // open for a moment (a reader, a second import) makes the move fail for
    // that moment, so it is tried again for a while.
    bool moveTo(const std::string& target, DWORD flags) {
        for (int attempt = 0; attempt < 100; ++attempt) {
            if (MoveFileExA(path_.c_str(), target.c_str(), flags | MOVEFILE_WRITE_THROUGH)) {
                kept_ = true;
                return true;
            }
            const DWORD error = GetLastError();
            if (error != ERROR_ACCESS_DENIED && error != ERROR_SHARING_VIOLATION) return false;
            Sleep(20);
        }
        return false;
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

// For a file whose readers take only its first line, in a folder that
// takes no new file: the line and a line end written over the start of the
// open file in one write, then the rest cut off. Readers wait for the lock
// held meanwhile; a write cut short puts the old start back.
Rewrite writeFirstLineInPlace(HANDLE file, const std::string& line) {
    const std::string ended = line + '\n';
    if (line.find('\n') != std::string::npos || ended.size() > 4096) return Rewrite::Failed;
    std::string oldStart(ended.size(), '\0');
    if (!rewind(file) || !readFromStart(file, oldStart)) return Rewrite::Failed;
    DWORD wrote = 0;
    if (!rewind(file) || !WriteFile(file, ended.data(), static_cast<DWORD>(ended.size()), &wrote, nullptr) ||
        wrote != ended.size()) {
        const Rewrite outcome = failedWrite();
        if (wrote > 0 && (!rewind(file) || !writeAll(file, oldStart))) return Rewrite::Failed;
        return outcome;
    }
    LARGE_INTEGER end{};
    end.QuadPart = static_cast<LONGLONG>(line.size());
    return SetFilePointerEx(file, end, nullptr, FILE_BEGIN) && SetEndOfFile(file) && FlushFileBuffers(file)
               ? Rewrite::Done
               : failedWrite();
}

// Opens the file on disk at target to be replaced, under its lock, or tells
// why it may not be: anything but a file on disk (a folder, a device, a
// pipe, a link to none), a read-only file.
Rewrite openToReplace(const std::string& target, Handle& file, BY_HANDLE_FILE_INFORMATION& information) {
    const DWORD attributes = GetFileAttributesA(target.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return Rewrite::Failed;
    if ((attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) != 0) return Rewrite::NotRegular;
    if ((attributes & FILE_ATTRIBUTE_READONLY) != 0) return Rewrite::ReadOnly;
    file.reset(CreateFileA(target.c_str(), GENERIC_READ | GENERIC_WRITE,
                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                           FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (!file.valid()) return GetLastError() == ERROR_ACCESS_DENIED ? Rewrite::ReadOnly : Rewrite::Failed;
    if (GetFileType(file.get()) != FILE_TYPE_DISK || !GetFileInformationByHandle(file.get(), &information) ||
        (information.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) != 0)
        return Rewrite::NotRegular;
    return lock(file.get(), LOCKFILE_EXCLUSIVE_LOCK) ? Rewrite::Done : Rewrite::Failed;
}

// Whether nothing at all has the name path.
bool nothingAt(const std::string& path) {
    if (GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES) return false;
    const DWORD error = GetLastError();
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

Rewrite rewriteInPlace(const std::string& target, HANDLE file, const std::string& oldBytes,
                       const std::string& newBytes, std::string& keptCopy) {
    NewFile copy(target, "old");
    if (!copy.made()) return Rewrite::Failed;
    const Rewrite copied = copy.write(oldBytes);
    if (copied != Rewrite::Done) return copied;
    if (!holds(file, oldBytes)) return Rewrite::ChangedMeanwhile;
    if (overwrite(file, newBytes)) return Rewrite::Done;
    const Rewrite failure = failedWrite();
    if (overwrite(file, oldBytes)) return failure;
    copy.keep();
    keptCopy = copy.path();
    return Rewrite::OldTextKept;
}

// Replaces target by a new file with the bytes through ReplaceFile, which
// keeps what the old file is, once the old file is found still to hold
// oldBytes.
Rewrite replaceKeepingAll(const std::string& target, HANDLE old, const std::string& oldBytes,
                          const std::string& newBytes) {
    NewFile file(target, "tmp");
    if (!file.made()) return Rewrite::Failed;
    const Rewrite written = file.write(newBytes);
    if (written != Rewrite::Done) return written;
    if (!holds(old, oldBytes)) return Rewrite::ChangedMeanwhile;
    if (!ReplaceFileA(target.c_str(), file.path().c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr))
        return Rewrite::Failed;
    file.keep();
    return Rewrite::Done;
}

}  // namespace

bool readAsOpened(const std::string& path, std::string& bytes) {
    const Handle file(openDiskFileToRead(path));
    LARGE_INTEGER size{};
    if (!file.valid() || !GetFileSizeEx(file.get(), &size) || size.QuadPart < 0) return false;
    if (static_cast<unsigned long long>(size.QuadPart) > bytes.max_size()) throw std::length_error("file too large");
    bytes.resize(static_cast<size_t>(size.QuadPart));
    return readFromStart(file.get(), bytes);
}

bool readStart(const std::string& path, size_t limit, std::string& bytes) {
    const Handle file(openDiskFileToRead(path));
    if (!file.valid() || !lock(file.get(), 0)) return false;
    bytes.assign(limit, '\0');
    return readFromStart(file.get(), bytes);
}

Rewrite replaceFile(const std::string& path, const std::string& bytes, InPlace inPlace) {
    const std::string target = followLinks(path);
    if (nothingAt(target)) {
        // A file another writer puts there meanwhile is replaced, as it
        // would have been had it come a moment sooner.
        const Rewrite created = createFile(target, bytes);
        if (created != Rewrite::Taken) return created;
    }
    Handle old;
    BY_HANDLE_FILE_INFORMATION information{};
    const Rewrite opened = openToReplace(target, old, information);
    if (opened != Rewrite::Done) return opened;
    removeStaleNewFiles(folderOf(target));
    NewFile file(target, "tmp");
    if (!file.made() && file.refusedByFolder())
        return inPlace == InPlace::FirstLine ? writeFirstLineInPlace(old.get(), bytes) : Rewrite::FolderRefuses;
    if (!file.made()) return Rewrite::Failed;
    const Rewrite written = file.write(bytes);
    if (written != Rewrite::Done) return written;
    // The lock goes with the handle: Windows moves no file over one that is open.
    old.reset(INVALID_HANDLE_VALUE);
    return file.moveTo(target, MOVEFILE_REPLACE_EXISTING) ? Rewrite::Done : Rewrite::Failed;
}

// Without MOVEFILE_REPLACE_EXISTING the move fails where a file exists.
Rewrite createFile(const std::string& path, const std::string& bytes) {
    removeStaleNewFiles(folderOf(path));
    NewFile file(path, "tmp");
    if (!file.made()) return file.refusedByFolder() ? Rewrite::FolderRefuses : Rewrite::Failed;
    const Rewrite written = file.write(bytes);
    if (written != Rewrite::Done) return written;
    if (file.moveTo(path, 0)) return Rewrite::Done;
    return nothingAt(path) ? Rewrite::Failed : Rewrite::Taken;
}

Rewrite rewriteFile(const std::string& path, const std::string& oldBytes, const std::string& newBytes,
                    std::string& keptCopy) {
    const std::string target = followLinks(path);
    Handle list;
    BY_HANDLE_FILE_INFORMATION information{};
    const Rewrite opened = openToReplace(target, list, information);
    if (opened != Rewrite::Done) return opened;
    removeStaleNewFiles(folderOf(target));
    // A new file would leave the other names of a hard-linked file the old text.
    if (information.nNumberOfLinks == 1) {
        const Rewrite replaced = replaceKeepingAll(target, list.get(), oldBytes, newBytes);
        if (replaced == Rewrite::Done || replaced == Rewrite::ChangedMeanwhile) return replaced;
    }
    return rewriteInPlace(target, list.get(), oldBytes, newBytes, keptCopy);
}

bool appendLines(const std::string& path, const std::string& lines) {
    const Handle file(CreateFileA(path.c_str(), FILE_APPEND_DATA | GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    LARGE_INTEGER size{};
    if (!file.valid() || GetFileType(file.get()) != FILE_TYPE_DISK || !GetFileSizeEx(file.get(), &size)) return false;
    char last = '\n';
    if (size.QuadPart > 0) {
        LARGE_INTEGER before{};
        before.QuadPart = size.QuadPart - 1;
        DWORD got = 0;
        if (!SetFilePointerEx(file.get(), before, nullptr, FILE_BEGIN) || !ReadFile(file.get(), &last, 1, &got, nullptr) ||
            got != 1)
            return false;
    }
    // Writes with FILE_APPEND_DATA alone go to the end, wherever the read left the pointer.
    const std::string bytes = (last == '\n' ? "" : "\n") + lines;
    LARGE_INTEGER end{};
    return SetFilePointerEx(file.get(), end, nullptr, FILE_END) && writeAll(file.get(), bytes) &&
           FlushFileBuffers(file.get());
}
