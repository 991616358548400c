// The file this program runs from, to find what was installed beside it.
// Each platform has its own.
#pragma once

#include <optional>
#include <string>

#include "companion_command.h"

// Keeps the program's argv[0], for a system that does not tell where the
// program's file is. Called once, first thing in main.
void noteProgramArgument(const char* argument);

// The program's own file; empty where it cannot be told.
std::string programFile();

// Which file path is, when it is an executable regular file (after links);
// none otherwise.
std::optional<FileIdentity> executableIdentity(const std::string& path);
