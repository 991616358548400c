#include "command_words.h"

std::string commandWord(const std::string& path, bool windows) {
    // A backslash is a folder separator to the command prompt, an escape to a
    // POSIX shell.
    const std::string plain =
        std::string("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_./-+:") + (windows ? "\\" : "");
    if (!path.empty() && path.find_first_not_of(plain) == std::string::npos) return path;
    // The command prompt has no escape for a quote inside quotes; a path
    // holding one is rare enough to be left to the person.
    if (windows) return '"' + path + '"';
    std::string quoted = "'";
    for (const char c : path) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}
