// How a command a person copies to a shell names one of Brevlin's companion
// programs (brevlin-check, brevlin-import), so that it runs as typed: by its
// bare name only where the shell would find that very program. Pure: the
// file system is asked through the probe.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

// Which file a path leads to: the device (the volume) and the inode (the
// file index), equal for two paths to one file.
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t file = 0;
    bool operator==(const FileIdentity& other) const { return device == other.device && file == other.file; }
};

// What a path is when it is an executable regular file; none otherwise.
using ExecutableProbe = std::function<std::optional<FileIdentity>(const std::string& path)>;

// Where the shell looks for a command.
struct CommandSearch {
    std::string searchPath;     // PATH's value
    std::string currentFolder;  // absolute
    bool windows = false;       // the command prompt: ; between entries, .exe, the current folder first
};

// The file the shell runs for a bare command name: the first executable along
// PATH (an empty entry, or a relative one, is taken from the current folder);
// empty when there is none.
std::string commandOnSearchPath(const std::string& command, const CommandSearch& search, const ExecutableProbe& probe);

// The running program's file from its argv[0], as the shell found it: a name
// with a separator is a path from the current folder, a bare name the file
// found along PATH. Empty when it cannot be told.
std::string programFileFromArgument(const std::string& argument, const CommandSearch& search,
                                    const ExecutableProbe& probe);

// The companion beside the running program, as a person types it: its bare
// name when the shell finds that same file along PATH; else its path, from
// the current folder when it is inside it (./build/brevlin-check), absolute
// otherwise, quoted where the shell would split or expand it. The bare name
// too when the program's folder is unknown or holds no such companion.
std::string companionCommand(const std::string& companion, const std::string& programFolder,
                             const CommandSearch& search, const ExecutableProbe& probe);
