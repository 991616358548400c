// Which process made a temporary file, on Windows: its number and its
// creation time.
#include "temporary_files.h"

#include <windows.h>

namespace {

unsigned long long creationTime(HANDLE process) {
    FILETIME created;
    FILETIME exited;
    FILETIME kernel;
    FILETIME user;
    if (!GetProcessTimes(process, &created, &exited, &kernel, &user)) return 0;
    return (static_cast<unsigned long long>(created.dwHighDateTime) << 32) | created.dwLowDateTime;
}

std::string programName() {
    char path[MAX_PATH];
    const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string name(path, length);
    name.erase(0, name.find_last_of("\\/") + 1);
    const size_t extension = name.rfind('.');
    if (extension != std::string::npos) name.erase(extension);
    for (char& c : name)
        if (c == '.') c = '_';  // the dot ends the name in a temporary name
    return name;
}

}  // namespace

ProcessStamp thisProcess() { return {programName(), GetCurrentProcessId(), creationTime(GetCurrentProcess())}; }

bool processRunning(const ProcessStamp& process) {
    if (process.id > 0xFFFFFFFFull) return false;
    const HANDLE handle = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(process.id));
    // Another user's process may refuse to be looked at: it runs.
    if (handle == nullptr) return GetLastError() == ERROR_ACCESS_DENIED;
    DWORD exitCode = 0;
    const bool running = GetExitCodeProcess(handle, &exitCode) && exitCode == STILL_ACTIVE &&
                         creationTime(handle) == process.start;
    CloseHandle(handle);
    return running;
}
