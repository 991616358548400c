#include "command_words.h"

std::string commandWord(const std::string& path, bool windows) {
    static const char kPlain[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_./-+\\:";
    if (!path.empty() && path.find_first_not_of(kPlain) == std::string::npos) return path;
    // The command prompt has no escape for a quote inside quotes; a path
    // holding one is rare enough to be left to the person.
    if (windows) return '"' + path + '"';
    std::string quoted = "'";
    for (const char c : path) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}
