// Which process made a temporary file, on Linux and macOS: its number and,
// where /proc tells it, its start.
#include "temporary_files.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include <unistd.h>

namespace {

// The start of a process, in clock ticks since boot, from Linux's
// /proc/PID/stat (its 22nd field, counted after the name in parentheses,
// which may hold blanks); 0 where there is no such file.
unsigned long long startOf(unsigned long long process) {
    std::ifstream in("/proc/" + std::to_string(process) + "/stat");
    std::string line;
    std::getline(in, line);
    const size_t nameEnd = line.rfind(')');
    if (nameEnd == std::string::npos) return 0;
    std::istringstream fields(line.substr(nameEnd + 1));
    std::string field;
    int number = 2;  // the name's
    while (number < 22 && fields >> field) ++number;
    return number == 22 ? std::strtoull(field.c_str(), nullptr, 10) : 0;
}

std::string programName() {
#if defined(__APPLE__) || defined(__FreeBSD__) || defined(__NetBSD__) || defined(__OpenBSD__)
    std::string name = ::getprogname();
#else
    std::string name = program_invocation_short_name;
#endif
    std::replace(name.begin(), name.end(), '.', '_');  // the dot ends the name in a temporary name
    return name;
}

}  // namespace

ProcessStamp thisProcess() {
    const auto id = static_cast<unsigned long long>(::getpid());
    return {programName(), id, startOf(id)};
}

bool processRunning(const ProcessStamp& process) {
    // Number 0 and -1 would mean a whole group of processes to kill(2).
    if (process.id == 0 || process.id > static_cast<unsigned long long>(INT_MAX)) return false;
    if (::kill(static_cast<pid_t>(process.id), 0) != 0 && errno == ESRCH) return false;
    return startOf(process.id) == process.start;
}
