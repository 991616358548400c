/*
 * Works out which file a shell would run for a name and, from that, a short text that starts the
 * companion beside the program. companionCommand probes the companion there and compares its
 * identity with that of the file commandOnSearchPath finds. Equal identities allow the bare name;
 * otherwise below tries a path from the current folder before the full one is used. Paths are
 * compared as plain text, so a link is recognised only through the identity the probe returns.
 */
#include "companion_command.h"

#include "command_words.h"

namespace {

// Joined by hand, so that a Windows path reads the same on every system.
bool isSeparator(char c, bool windows) { return c == '/' || (windows && c == '\\'); }

// The size is tested first, so that path[1] and path[2] exist when they are read.
bool isAbsolute(const std::string& path, bool windows) {
    if (windows) return (path.size() > 2 && path[1] == ':' && isSeparator(path[2], true)) || path.rfind("\\\\", 0) == 0;
    return !path.empty() && path[0] == '/';
}

std::string joined(const std::string& folder, const std::string& name, bool windows) {
    if (folder.empty()) return name;
    if (isSeparator(folder.back(), windows)) return folder + name;
    return folder + (windows ? '\\' : '/') + name;
}

std::string executableName(const std::string& command, bool windows) { return windows ? command + ".exe" : command; }

// A folder from PATH or argv[0] as the shell takes it: relative ones from the
// current folder.
std::string fromCurrentFolder(const std::string& path, const CommandSearch& search) {
    return isAbsolute(path, search.windows) ? path : joined(search.currentFolder, path, search.windows);
}

// Keeps the last character, so that the root "/" does not become an empty path. below calls back()
// on the result, so the folder given to it must not be empty.
std::string withoutTrailingSeparators(std::string path, bool windows) {
    while (path.size() > 1 && isSeparator(path.back(), windows)) path.pop_back();
    return path;
}

// The part of path below folder ("" for folder itself); none when path is
// not inside it.
std::optional<std::string> below(const std::string& path, const std::string& folder, bool windows) {
    const std::string top = withoutTrailingSeparators(folder, windows);
    if (path.compare(0, top.size(), top) != 0) return std::nullopt;
    if (path.size() == top.size()) return std::string();
    // Only a root still ends in a separator here, and the rest follows at once: "/build/x" below
    // "/" is "build/x".
    if (isSeparator(top.back(), windows)) return path.substr(top.size());
    // With the folder "/src", "/src2/build" passes the prefix test but has '2' where a separator
    // must stand.
    if (!isSeparator(path[top.size()], windows)) return std::nullopt;
    return path.substr(top.size() + 1);
}

}  // namespace

std::string commandOnSearchPath(const std::string& command, const CommandSearch& search, const ExecutableProbe& probe) {
    const std::string name = executableName(command, search.windows);
    // The command prompt runs a program of the current folder before PATH's.
    if (search.windows && probe(joined(search.currentFolder, name, true))) return joined(search.currentFolder, name, true);
    const char entrySeparator = search.windows ? ';' : ':';
    size_t start = 0;
    // The <= lets an empty entry after a final separator count: in "/usr/bin:", 9 characters long,
    // start reaches 9 and the entry is "". An empty PATH likewise holds one empty entry.
    while (start <= search.searchPath.size()) {
        size_t end = search.searchPath.find(entrySeparator, start);
        if (end == std::string::npos) end = search.searchPath.size();
        const std::string entry = search.searchPath.substr(start, end - start);
        // An empty entry with the current folder "/src" becomes "/src/", and the second join then
        // adds no further separator.
        const std::string file = joined(fromCurrentFolder(entry, search), name, search.windows);
        if (probe(file)) return file;
        start = end + 1;
    }
    return {};
}

std::string programFileFromArgument(const std::string& argument, const CommandSearch& search,
                                    const ExecutableProbe& probe) {
    if (argument.empty()) return {};
    for (const char c : argument)
        if (isSeparator(c, search.windows)) return fromCurrentFolder(argument, search);
    return commandOnSearchPath(argument, search, probe);
}

std::string companionCommand(const std::string& companion, const std::string& programFolder,
                             const CommandSearch& search, const ExecutableProbe& probe) {
    if (programFolder.empty()) return companion;
    const std::string beside = joined(programFolder, executableName(companion, search.windows), search.windows);
    const std::optional<FileIdentity> besideIdentity = probe(beside);
    if (!besideIdentity) return companion;
    const std::string found = commandOnSearchPath(companion, search, probe);
    // Identities are compared, not paths, so a link on PATH to the same file still earns the bare
    // name.
    if (!found.empty() && probe(found) == besideIdentity) return companion;
    // Without ".exe", which the probe needed but the command prompt adds by itself.
    const std::string besideTyped = joined(programFolder, companion, search.windows);
    const std::optional<std::string> relative = below(besideTyped, search.currentFolder, search.windows);
    if (!relative) return commandWord(besideTyped, search.windows);
    // The leading dot keeps a lone file name from being looked up along PATH, where another
    // program may answer to it.
    return commandWord(std::string(search.windows ? ".\\" : "./") + *relative, search.windows);
}
