// Paths written into commands that a person copies to a shell. Pure.
#pragma once

#include <string>

// The path as one word of a command line: as it is when it is plain, else
// quoted ('...' for a POSIX shell, "..." for the Windows command prompt).
std::string commandWord(const std::string& path, bool windows = false);
